/*
 * Runs the programs of the suite one after another on a single session. A program leaves by
 * exception: start_program throws the next name and end_run throws the end, so the stack unwinds
 * and local objects are destroyed before the loop in run_in_turn goes on. When that loop returns,
 * run_programs makes the checkpoint.
 */
#include "runner/runner.hpp"

#include <cctype>

#include "platform/run_error.hpp"
#include "records/journal.hpp"

namespace shared {

const ProgramEntry* find_program(std::span<const ProgramEntry> programs, std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const auto& p : programs)
        if (same(p.name, name)) return &p;
    return nullptr;
}

void start_program(Session& session, std::string_view name) {
    if (!find_program(session.programs, name))
        throw platform::RunError(platform::error_number::file_not_found, "start " + std::string(name));
    // The name is copied into the exception because the view may point at storage of the calling
    // program, which is gone once the stack has unwound.
    throw ProgramSwitch{std::string(name)};
}

void end_run() { throw RunEnded{}; }

namespace {

int run_in_turn(Session& session, std::string_view first) {
    std::string name(first);
    for (;;) {
        const ProgramEntry* program = find_program(session.programs, name);
        if (!program) return 1;
        // Counted before main is called, so the first program already sees 1, which fresh_start
        // tests for.
        ++session.programs_started;
        session.current_program = program->name;
        try {
            program->main(session);
            return session.exit_status;
        } catch (const ProgramSwitch& next) {
            name = next.name;
        } catch (const RunEnded&) {
            return session.exit_status;
        }
    }
}

}  // namespace

int run_programs(Session& session, std::string_view first) {
    session.exit_status = 0;
    // The status is settled before the checkpoint, so a failed checkpoint adds a closing message
    // but leaves the status as it was.
    const int status = run_in_turn(session, first);
    // Every run ends with the files it wrote on the disk and the journal empty.
    try {
        checkpoint(session.folder);
    } catch (const platform::RunError& e) {
        // The journal stays: the next start makes its actions again.
        if (session.closing_message.empty()) session.closing_message = "kirv: error " + std::to_string(e.number()) + " in line " + e.location();
    }
    return status;
}

}  // namespace shared
