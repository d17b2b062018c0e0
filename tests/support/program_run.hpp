// Running a helper program of the tests (tmux, pdftotext, pdffonts) without a shell and
// collecting what it prints.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int status = -1;     // as waitpid gives it; -1 when the program could not be started
    std::string output;  // what it wrote on its standard output (and its errors, when asked)
};

enum class ErrorOutput { left_alone, with_output };

// Runs a program (found on PATH, or by its path) without a shell, its input /dev/null.
ProgramRun run_program(const std::vector<std::string>& args, ErrorOutput errors = ErrorOutput::left_alone);

}  // namespace testing_support
