#include "index_sort/index_sort.hpp"

namespace index_sort {

void run_sort(shared::Session& session) {
    if (!shared::block_filled(session)) return;
    // The sorting itself comes with the index files.
    shared::start_program(session, session.block.return_program.empty() ? "KIRV" : session.block.return_program);
}

}  // namespace index_sort
