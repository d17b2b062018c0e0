// krvretm: a set read back as the live data.
#include <gtest/gtest.h>

#include "archive_fixture.hpp"
