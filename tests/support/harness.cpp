/*
 * Gives each test a private folder and drives the suite in it from scripted keys. key_script turns
 * text into a script, the Harness constructor hands it to the console and ties console, settings,
 * printer and block into one session, and run starts programs on that session. stub_programs
 * changes the session's program list, so it has to come before the run it is meant for.
 */
#include "support/harness.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_names.hpp"
#include "programs.hpp"

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kirv-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in pattern with the name it chose, so pattern holds the real
    // path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string read_file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

platform::Script key_script(std::string_view text) {
    platform::Script script;
    while (!text.empty()) {
        if (text.front() == '{') {
            const auto end = text.find('}');
            const std::string_view name = text.substr(1, end - 1);
            if (name == "wait") script.check([](const platform::Screen&) {});
            else script.key(name);
            text.remove_prefix(end + 1);
        } else {
            // With no further brace, find gives npos, which min cuts to the rest of the text:
            // "SMITH{Enter}" types five characters, then presses Enter.
            const auto end = std::min(text.find('{'), text.size());
            script.type(text.substr(0, end));
            text.remove_prefix(end);
        }
    }
    return script;
}

Harness::Harness(platform::Script script, platform::Date today)
    : console_(std::move(script), today),
      printer_(folder_.path(), settings_),
      session_(block_, console_, settings_, folder_.path(), printer_, suite_programs()) {}

std::filesystem::path Harness::file(std::string_view name) const {
    return platform::resolve_file(folder_.path(), name);
}

namespace {
void stop_here(shared::Session&) { shared::end_run(); }
}  // namespace

Harness& Harness::stub_programs(std::initializer_list<std::string_view> names) {
    if (programs_.empty()) programs_.assign(session_.programs.begin(), session_.programs.end());
    for (auto name : names) {
        // Dropping the old entry first leaves one entry per stubbed name, also when a name is
        // stubbed twice.
        std::erase_if(programs_, [&](const shared::ProgramEntry& p) { return p.name == name; });
        programs_.push_back({name, stop_here});
    }
    session_.programs = programs_;
    return *this;
}

int Harness::run(std::string_view first) {
    try {
        return shared::run_programs(session_, first);
    } catch (const platform::ScriptRanDry& e) {
        ADD_FAILURE() << e.what();
        return -1;
    }
}

}  // namespace testing_support
