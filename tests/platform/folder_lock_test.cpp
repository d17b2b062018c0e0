#include "platform/folder_lock.hpp"

#include <gtest/gtest.h>

#include "support/harness.hpp"

TEST(FolderLock, OneKirvPerDataFolder) {
    testing_support::TempFolder dir;
    {
        platform::FolderLock first(dir.path());
        EXPECT_TRUE(first.held());
        platform::FolderLock second(dir.path());
        EXPECT_FALSE(second.held());
    }
    platform::FolderLock again(dir.path());  // the first one ended
    EXPECT_TRUE(again.held());
}
