#include "main/kirv_main.hpp"

namespace main_program {

void run_kirv(shared::Session&) {}

}  // namespace main_program
