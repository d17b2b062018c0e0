// Random keys through the headless back end into each program on a sample church: text, digits,
// every named key, raw escape sequences and their fragments, and pieces of UTF-8, after which the
// user leaves (Esc and Enter). Every run must end normally or wait for more keys (never crash,
// hang or let an exception escape), leave no action open in the journal, and leave files that
// pass the consistency check.
//
// The ordinary test run tries a few fixed seeds; KIRV_KEY_FUZZ_RUNS=N (runs per program),
// KIRV_KEY_FUZZ_KEYS=N (keys per run) and KIRV_KEY_FUZZ_SEED=N (the first seed) make it longer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string_view>

#include "forked_run.hpp"
#include "kirv_sample_church.hpp"
#include "member_entry/entry_fixture.hpp"
#include "records/journal.hpp"
#include "support/cut_points.hpp"
#include "support/file_checks.hpp"
#include "support/harness.hpp"

namespace {

namespace fs = std::filesystem;

long setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

const testing_support::FolderFiles& sample_church() {
    static const testing_support::FolderFiles files = [] {
        testing_support::TempFolder folder;
        fs::remove(folder.path());
        tools::write_sample_church(folder.path(), 6);
        return testing_support::files_of(folder.path());
    }();
    return files;
}

constexpr const char* named_keys[] = {
    "Enter", "Enter", "Enter", "Esc", "Backspace", "Tab", "Shift-Tab", "Up", "Down", "Left", "Right", "Home",
    "End", "PgUp", "PgDn", "Insert", "Delete", "F1", "F2", "F3", "F4", "Ctrl-P", "Ctrl-P", "Ctrl-D", "Ctrl-A",
    "Ctrl-C", "Ctrl-H", "Ctrl-Z",
};
using namespace std::literals;
constexpr std::string_view raw_pieces[] = {
    "\x1b["sv, "\x1b[1;"sv, "\x1b[1;5"sv, "\x1bO"sv, "\x1b[99~"sv, "\x1b[[A"sv, "\x1b[200~"sv, "\x1b\x1b"sv, "\x1b[3;2~"sv,
    "\xc3"sv, "\xc3\xa9"sv, "\xe2\x96"sv, "\xe2\x96\x91"sv, "\xf0\x9f\x98"sv, "\xff"sv, "\x80"sv, "\r\n"sv, "\0"sv, "\x7f"sv,
};
constexpr std::string_view text_keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz0123456789?*/-.,'";

// Keys as text with named keys in braces, one script step each.
void add_steps(std::vector<platform::Script>& keys, std::string_view text) {
    while (!text.empty()) {
        platform::Script step;
        if (text.front() == '{') {
            const auto end = text.find('}');
            step.key(text.substr(1, end - 1));
            text.remove_prefix(end + 1);
        } else {
            step.type(text.substr(0, 1));
            text.remove_prefix(1);
        }
        keys.push_back(std::move(step));
    }
}

// The keys of a whole person for member entry, of a few names (so that relatives are found and
// names repeat), sometimes naming a spouse and a child on page 2.
std::string some_person(std::mt19937& random) {
    constexpr const char* last[] = {"SMITH", "ZIMMER", "JONES", "O'NEIL"};
    constexpr const char* first[] = {"ANNA", "PAUL", "JOHN", "MARY", "LEE"};
    auto any = [&](const auto& names) { return std::string(names[random() % std::size(names)]); };
    entry_fixture::Person p{std::string(1, "AAIMPA"[random() % 6]), any(last), any(first), "", random() % 2 ? "M" : "F",
                            random() % 2 ? "M" : "S", std::string(1, "HSC"[random() % 3])};
    std::string page_two;
    if (random() % 2) page_two = entry_fixture::family(any(first));
    if (random() % 3 == 0) page_two += entry_fixture::skip(2) + entry_fixture::family(any(first));
    return entry_fixture::whole_person(p, page_two);
}

// N random keys from the seed: mostly text and digits, then named keys, then raw bytes, and now
// and then the keys of a whole person (a few of them changed), so that saves, family links and
// SORT are reached. Each is one step of the script.
std::vector<platform::Script> random_keys(unsigned seed, long count) {
    std::mt19937 random(seed);
    std::vector<platform::Script> keys;
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    while (keys.size() < static_cast<std::size_t>(count)) {
        if (pick(40) == 0) {
            std::vector<platform::Script> person;
            add_steps(person, some_person(random));
            for (auto& key : person) keys.push_back(pick(30) == 0 ? platform::Script{}.key(named_keys[pick(std::size(named_keys))]) : key);
            continue;
        }
        platform::Script key;
        const auto kind = pick(100);
        if (kind < 55) key.type(std::string(1, text_keys[pick(text_keys.size())]));
        else if (kind < 90) key.key(named_keys[pick(std::size(named_keys))]);
        else {
            const std::string_view piece = raw_pieces[pick(std::size(raw_pieces))];  // whole, or its beginning
            key.bytes(std::string(piece.substr(0, kind < 95 ? piece.size() : 1 + pick(piece.size()))));
        }
        keys.push_back(std::move(key));
    }
    keys.resize(static_cast<std::size_t>(count));
    return keys;
}

std::size_t steps_of(const platform::Script& script) {
    platform::HeadlessConsole console(script);
    try {
        for (;;) console.read_key();
    } catch (const platform::ScriptRanDry&) {
    }
    return console.steps_taken();
}

struct Program {
    const char* name;
    const char* keys;  // from the master menu to the program
};
// Member entry (and through "?" the help viewer, through Esc SORT), inquiry/edit, the code
// tables, the list requests, the special functions of KIRV, and the master menu itself.
// Then the visits, the attendance entry of the first kind and the grid of DISPLAY/edit, a list
// run from the list request (krvlst2 or krvlst3), and archive and retrieve.
const Program programs[] = {{"krvinp", "1"},
                            {"krvedi", "2"},
                            {"krvmnt", "4"},
                            {"krvlst", "5"},
                            {"special_functions", "6"},
                            {"menu", ""},
                            {"krvved", "3"},
                            {"krvatt_entry", "{Right}1"},
                            {"krvatt_grid", "{Right}4"},
                            {"list_run", "5{Enter}"},
                            {"krvarchm", "64"},
                            {"krvretm", "652026"}};

class RandomKeys : public testing::TestWithParam<Program> {};

TEST_P(RandomKeys, EveryRunEndsWithConsistentFiles) {
    const Program program = GetParam();
    const long runs = setting("KIRV_KEY_FUZZ_RUNS", 4);
    const long count = setting("KIRV_KEY_FUZZ_KEYS", 500);
    const auto first = static_cast<unsigned>(setting("KIRV_KEY_FUZZ_SEED", 1));
    for (unsigned seed = first; seed < first + static_cast<unsigned>(runs); ++seed) {
        SCOPED_TRACE(std::string(program.name) + " seed " + std::to_string(seed) + " (KIRV_KEY_FUZZ_SEED=" +
                     std::to_string(seed) + " KIRV_KEY_FUZZ_RUNS=1 repeats it)");
        testing_support::TempFolder folder;
        testing_support::lay_out(folder.path(), sample_church());
        // Each program its own keys: the seed mixed with the whole name.
        const auto keys = random_keys(seed * 7919u + static_cast<unsigned>(std::hash<std::string_view>{}(program.name)), count);
        // A run that ends before its keys do is started again (logged in, into the program) with
        // the rest, as the secretary would.
        for (std::size_t next = 0, starts = 0; next < keys.size() && starts < 1000; ++starts) {
            const platform::Script start = testing_support::key_script(std::string("PASTOR{Enter}") + program.keys);
            platform::Script script = start;
            for (std::size_t k = next; k < keys.size(); ++k) script.append(keys[k]);
            // Then the user leaves as he would (a program left in the middle, as in inquiry/edit
            // after a name was changed, has not yet put the indexes in order).
            script.append(hardening::leave_the_run());
            const auto outcome = hardening::run_kirv_in_child(folder.path(), script, {.limit = std::chrono::seconds(60)});
            using End = hardening::RunOutcome::End;
            ASSERT_TRUE(outcome.end == End::normal || outcome.end == End::keys_spent)
                << hardening::end_name(outcome.end) << " at key " << next << ": " << outcome.detail;
            ASSERT_FALSE(shared::journal_holds_actions(folder.path())) << "an action was left open";
            auto faults = testing_support::consistency_faults(folder.path());
            // A run whose keys ran out stands inside the program, maybe at a question that Esc and
            // Enter do not answer (krvedi's "Delete record #...? [Y/N]"). A rename saved there has
            // its NAM.NDX entry rekeyed in place, and krvedi starts SORT for it only when it is
            // left: the order of the name index is not due yet. Everything else must hold.
            if (outcome.end == End::keys_spent)
                std::erase_if(faults, [](const std::string& fault) {
                    return fault.starts_with("NAM.NDX entry ") && fault.ends_with(" is out of order");
                });
            ASSERT_EQ(faults, std::vector<std::string>{}) << "after key " << next;
            if (std::getenv("KIRV_KEY_FUZZ_LOG"))
                std::cerr << program.name << " seed " << seed << " start " << starts << " at key " << next << ": "
                          << hardening::end_name(outcome.end) << " after " << outcome.steps_taken << " steps "
                          << outcome.closing_message.substr(0, 80) << " | persons "
                          << testing_support::read_file_bytes(folder.path() / "SYSFL.DAT").substr(12, 6) << "\n"
                          << (std::getenv("KIRV_KEY_FUZZ_LOG") == std::string("screens") ? outcome.detail + "\n" : "");
            if (outcome.end == End::keys_spent) break;
            // The steps of the start, then one step for each random key used.
            next += std::max<std::size_t>(1, outcome.steps_taken - std::min(outcome.steps_taken, steps_of(start)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, RandomKeys, testing::ValuesIn(programs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
