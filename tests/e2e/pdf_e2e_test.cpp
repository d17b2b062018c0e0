// The PDF files through a real terminal: on a sample church, the typeset directory and labels on
// a sheet of 30 written from krvlst, then opened as a reader of them would: pdfinfo (the pages
// and their size) and pdftoppm (the first label sheet rendered, ink inside every label cell). The
// pages rendered are the README's pictures: KIRV_UPDATE_PICTURES=1 writes them into docs/pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kirv_login.hpp"
#include "kirv_sample_church.hpp"
#include "lists/label_sheets.hpp"
#include "support/harness.hpp"
#include "support/pdf_reading.hpp"
#include "tmux_session.hpp"

using testing_support::TmuxSession;

namespace {

constexpr long sample_size = 300;

// A request to a file from the first screen of krvlst: the output's keys, the name of the file.
void choose_file_output(TmuxSession& kirv, std::string_view which, std::string_view name) {
    ASSERT_TRUE(kirv.wait_for("Where should the list go?"));
    kirv.send_text("C");
    ASSERT_TRUE(kirv.wait_for("Which file?"));
    kirv.send_text(which);
    ASSERT_TRUE(kirv.wait_for("Name of the file to write:"));
    kirv.send_text(name);
    kirv.send_key("Enter");
}

// The first page of a PDF as a PNG picture of the README, when asked for.
void keep_picture(const std::filesystem::path& pdf, const std::string& name) {
    const char* update = std::getenv("KIRV_UPDATE_PICTURES");
    if (!update || std::string(update) != "1") return;
    const std::filesystem::path root = std::filesystem::path(KIRV_SOURCE_DIR) / "docs" / "pictures";
    std::filesystem::create_directories(root);
    const auto made = testing_support::run_program(
        {"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf.string(), (root / name).string()});
    EXPECT_EQ(made.status, 0) << name;
}

}  // namespace

TEST(PdfThroughTmux, TheTypesetDirectoryAndASheetOfLabelsFromKrvlst) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::TempFolder folder;
    tools::write_sample_church(folder.path(), sample_size);
    TmuxSession kirv({.command = {KIRV_BINARY}, .folder = folder.path(), .environment = {}});

    ASSERT_TRUE(testing_support::open_lists(kirv, tools::sample_master_password, "122226"));

    // The directory, in name order, of everybody.
    choose_file_output(kirv, "D", "DIRECTORY");
    ASSERT_TRUE(kirv.wait_for("In what order?"));
    kirv.send_text("2");
    ASSERT_TRUE(kirv.wait_for("Which persons?"));
    kirv.send_text("A");
    kirv.send_key("Enter");
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    ASSERT_TRUE(kirv.wait_for("DIRECTORY.pdf"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("More lists? [Y/N]:"));
    kirv.send_text("Y");

    // The same persons on sheets of 30 labels, from the first label, couples combined.
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_text("O");
    choose_file_output(kirv, "L", "LABELS");
    ASSERT_TRUE(kirv.wait_for("Change the request, or run it:"));
    kirv.send_text("K");
    ASSERT_TRUE(kirv.wait_for("Which sheet of labels?"));
    kirv.send_text("A");
    ASSERT_TRUE(kirv.wait_for("First label on the sheet (1-30):"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("An alignment page first"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("The last line of each label:"));
    kirv.send_text("0");
    ASSERT_TRUE(kirv.wait_for("One label per person"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("Sheet of 30: 2-5/8 x 1 in, Letter"));
    kirv.send_key("Enter");
    ASSERT_TRUE(kirv.wait_for("More lists/labels? [Y/N]:"));
    kirv.send_text("N");
    ASSERT_TRUE(kirv.wait_for("ENTER personal info"));
    ASSERT_TRUE(testing_support::leave_kirv(kirv));

    const auto directory = folder.path() / "DIRECTORY.pdf";
    const auto book = testing_support::pdf_info(directory);
    EXPECT_GE(book.pages, 3);
    EXPECT_NEAR(book.width, 612, 0.5);
    EXPECT_NEAR(book.height, 792, 0.5);
    const auto first_page = testing_support::pdf_page_image(directory, 1);
    EXPECT_GT(first_page.ink(0, 0, 612, 792, 612), 0);
    keep_picture(directory, "directory-page");

    const auto labels = folder.path() / "LABELS.pdf";
    const auto sheets = testing_support::pdf_info(labels);
    EXPECT_GE(sheets.pages, 2);
    EXPECT_NEAR(sheets.width, 612, 0.5);
    EXPECT_NEAR(sheets.height, 792, 0.5);
    // The first sheet is full: every cell holds a label's ink.
    const shared::LabelSheetStock& stock = *shared::label_sheet_stock('A');
    const auto sheet = testing_support::pdf_page_image(labels, 1, 144);
    for (int position = 1; position <= stock.per_sheet(); ++position) {
        const shared::LabelCell c = shared::label_cell(stock, position);
        EXPECT_GT(sheet.ink(c.x, c.y, c.width, c.height, 612), 20) << "label " << position;
    }
    keep_picture(labels, "label-sheet");
}
