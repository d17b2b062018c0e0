// Where a list file lands: never on one of the church's files, whatever link or second name
// leads there (each output to a file of krvlst3 and krvlst2, and the question of krvlst), and
// over a file of the user's only as a new file renamed into its place.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lists2/lists2_fixture.hpp"
#include "list_request/request_screen.hpp"

using namespace shared;
using lists2_fixture::ListsFixture;
using platform::Script;
using testing_support::TestPerson;
namespace fs = std::filesystem;

namespace {

enum class Link { symbolic, hard };

void put_link(const fs::path& folder, const std::string& to, const std::string& name, Link how) {
    if (how == Link::symbolic) fs::create_symlink(to, folder / name);
    else fs::create_hard_link(folder / to, folder / name);
}

struct Output {
    const char* what;
    ExactDecimal kind;
    bool directory = false;  // krvlst2's directory
};
const Output outputs[] = {
    {"list file", output_report_file},
    {"comma-separated file", output_csv_file},
    {"printed list as a PDF file", output_report_pdf},
    {"comma-separated file for spreadsheets", output_spreadsheet_csv},
    {"spreadsheet file", output_xlsx},
    {"labels to a file", output_label_file},
    {"comma-separated label file", output_label_file_csv},
    {"labels as a PDF file", output_label_pdf},
    {"directory to a file", output_report_file, true},
    {"directory as a PDF file", output_report_pdf, true},
};

void ask_for(ListsFixture& f, const Output& o, const std::string& file) {
    auto& r = f.request();
    r.output_kind = o.kind;
    r.show_directory = o.directory ? 1 : 0;
    r.list_order = {3, 0};
    r.output_file_name = file;
    if (r.output_kind.whole == 1) {  // labels
        r.labels_across = {1, 0};
        r.label_sheet = 'A';
        r.first_label = 1;
    }
}

// The screen's rows one after another, as a text that runs on over the rows.
std::string screen_text(const platform::Screen& s) {
    std::string text;
    for (int row = 1; row <= platform::screen_rows; ++row) text += s.row_text(row);
    return text;
}

}  // namespace

TEST(ListFileNames, AListToALinkOrASecondNameOfAChurchFileIsRefusedAndTheFileStaysAsItWas) {
    for (const Output& o : outputs)
        for (const char* church : {"MASFL.DAT", "NAM.NDX"})
            for (Link how : {Link::symbolic, Link::hard}) {
                SCOPED_TRACE(std::string(o.what) + " to a " + (how == Link::symbolic ? "symbolic" : "hard") + " link of " + church);
                ListsFixture f;
                f.add(TestPerson("ADAMS", "ANN").p2(page2::address_configuration, "01"));
                f.add(TestPerson("BAKER", "BOB").p2(page2::address_configuration, "01"));
                f.church.write_indexes(f.h.block());
                const std::string before = f.h.bytes(church);
                put_link(f.h.folder(), church, "link.out", how);
                ask_for(f, o, "link.out");
                f.run(Script{}
                          .check([&](const platform::Screen& s) {
                              EXPECT_NE(screen_text(s).find("ERROR NUMBER 75 IN LINE list file link.out: it is " + std::string(church) +
                                                      ", one of the church's files"),
                                        std::string::npos)
                                  << s.dump();
                          })
                          .type(" "),
                      o.directory ? "krvlst2" : "krvlst3");
                EXPECT_EQ(f.h.session().current_program, "KIRV");
                EXPECT_EQ(f.h.bytes(church), before);
                EXPECT_EQ(how == Link::symbolic, fs::is_symlink(f.h.folder() / "link.out"));
            }
}

TEST(ListFileNames, KrvlstRefusesTheNameOfALinkOrASecondNameOfAChurchFile) {
    ListsFixture f;
    put_link(f.h.folder(), "SYSFL.DAT", "soft.csv", Link::symbolic);
    put_link(f.h.folder(), "SYSFL.DAT", "hard.csv", Link::hard);
    fs::create_directories(f.h.folder() / "elsewhere");
    fs::create_symlink(f.h.folder() / "SYSFL.DAT", f.h.folder() / "elsewhere" / "list.csv");
    for (const char* name : {"soft.csv", "hard.csv", "elsewhere/list.csv"})
        EXPECT_EQ(list_request::output_file_refusal(f.h.session(), name),
                  "That leads to SYSFL.DAT, one of the church's own files: choose another name.")
            << name;
    EXPECT_EQ(list_request::output_file_refusal(f.h.session(), "persons.csv"), std::nullopt);
}

// The list goes to a new file renamed over the one named: a second name of the old file keeps
// the old list, and a link of the user's to his list leads to the new one.
TEST(ListFileNames, AListOverAFileOfTheUsersIsANewFileInItsPlace) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN"));
    testing_support::write_file_bytes(f.h.folder() / "persons.csv", "last week's list");
    fs::create_hard_link(f.h.folder() / "persons.csv", f.h.folder() / "kept.csv");
    fs::create_directories(f.h.folder() / "lists");
    testing_support::write_file_bytes(f.h.folder() / "lists" / "2026.csv", "last year's list");
    fs::create_symlink("lists/2026.csv", f.h.folder() / "current.csv");
    for (const char* name : {"persons.csv", "current.csv"}) {
        ask_for(f, outputs[1], name);
        f.run(Script{}.check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? "); }).type("N"),
              "krvlst3");
    }
    EXPECT_NE(f.h.bytes("persons.csv").find("ADAMS"), std::string::npos);
    EXPECT_EQ(f.h.bytes("kept.csv"), "last week's list");
    EXPECT_TRUE(fs::is_symlink(f.h.folder() / "current.csv"));
    EXPECT_NE(testing_support::read_file_bytes(f.h.folder() / "lists" / "2026.csv").find("ADAMS"), std::string::npos);
    for (const auto& e : fs::directory_iterator(f.h.folder()))
        EXPECT_NE(e.path().filename().string().front(), '.') << "a new file left: " << e.path();
}

// A list named as a pipe (to another program) goes into the pipe; nothing is renamed over it.
// The test holds the pipe's reading end open, so the list fits in the pipe's buffer and is read
// once krvlst3 is done.
TEST(ListFileNames, AListToAPipeIsWrittenIntoItAndThePipeStays) {
    ListsFixture f;
    f.add(TestPerson("ADAMS", "ANN"));
    const fs::path pipe = f.h.folder() / "to-printer";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reading = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reading, 0);
    ask_for(f, outputs[1], "to-printer");
    f.run(Script{}.check([](const platform::Screen& s) { EXPECT_EQ(s.text_at(25, 1, 19), "More lists/labels? "); }).type("N"),
          "krvlst3");
    std::string read_back(65536, '\0');
    const ssize_t n = ::read(reading, read_back.data(), read_back.size());
    ::close(reading);
    read_back.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_NE(read_back.find("ADAMS"), std::string::npos);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// The printer file may lead to a printer, but never to a church's file.
TEST(ListFileNames, APrinterFileThatIsALinkOrASecondNameOfAChurchFileIsRefused) {
    for (Link how : {Link::symbolic, Link::hard}) {
        ListsFixture f;
        f.add(TestPerson("ADAMS", "ANN"));
        f.church.write_indexes(f.h.block());
        const std::string before = f.h.bytes("MASFL.DAT");
        put_link(f.h.folder(), "MASFL.DAT", "LPT1.PRN", how);
        ask_for(f, outputs[0], "");
        f.request().output_kind = output_printer;
        f.run(Script{}
                  .check([](const platform::Screen& s) {
                      EXPECT_NE(screen_text(s).find("IN LINE printer file LPT1.PRN: it is MASFL.DAT, one of the church's files"),
                                std::string::npos)
                          << s.dump();
                  })
                  .type(" "),
              "krvlst3");
        EXPECT_EQ(f.h.bytes("MASFL.DAT"), before);
    }
}
