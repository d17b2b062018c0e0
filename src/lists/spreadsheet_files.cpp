#include "lists/spreadsheet_files.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "lists/list_texts.hpp"
#include "platform/run_error.hpp"

namespace shared {

namespace {

// Columns are sized to their longest cell, within these bounds (in characters).
constexpr double narrowest_column = 6;
constexpr double widest_column = 50;

std::size_t characters_of(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string spreadsheet_csv_row(const std::vector<std::string>& cells) {
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += ',';
        append_csv_field(row, cells[i], CsvQuoting::line_breaks_too);
    }
    return row;
}

struct XlsxSink::Workbook {
    std::string name;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* text = nullptr;
    lxw_format* heading = nullptr;
    lxw_row_t rows = 0;
    std::vector<std::size_t> widths;
    bool ended = false;
    std::optional<platform::RunError> failure;

    // The error of a libxlsxwriter call that failed: the system's error when it left one.
    [[noreturn]] void fail(lxw_error error, int err) {
        const int number = err != 0 ? platform::error_number_for_errno(err) : platform::error_number::out_of_memory;
        failure = platform::RunError(number, "write " + name + ": " + lxw_strerror(error));
        throw *failure;
    }
};

XlsxSink::XlsxSink(const std::filesystem::path& path, std::string_view sheet_name) : book_(std::make_unique<Workbook>()) {
    Workbook& w = *book_;
    w.name = path.filename().string();
    // The file is made for its owner only, as every list file; libxlsxwriter writes it at the end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) platform::throw_errno(errno, "open " + w.name);
    ::close(fd);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go out to a temporary file as they are written
    w.book = workbook_new_opt(path.c_str(), &options);
    if (!w.book) platform::throw_errno(errno != 0 ? errno : ENOMEM, "open " + w.name);
    w.sheet = workbook_add_worksheet(w.book, std::string(sheet_name).c_str());
    w.text = workbook_add_format(w.book);
    format_set_num_format(w.text, "@");
    w.heading = workbook_add_format(w.book);
    format_set_num_format(w.heading, "@");
    format_set_bold(w.heading);
    worksheet_freeze_panes(w.sheet, 1, 0);
}

XlsxSink::~XlsxSink() {
    if (book_ && book_->book) lxw_workbook_free(book_->book);
}

void XlsxSink::add_row(const std::vector<std::string>& cells) {
    Workbook& w = *book_;
    if (w.widths.size() < cells.size()) w.widths.resize(cells.size(), 0);
    lxw_format* format = w.rows == 0 ? w.heading : w.text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        w.widths[c] = std::max(w.widths[c], characters_of(cells[c]));
        if (cells[c].empty()) continue;
        errno = 0;
        const lxw_error e = worksheet_write_string(w.sheet, w.rows, static_cast<lxw_col_t>(c), cells[c].c_str(), format);
        if (e != LXW_NO_ERROR) w.fail(e, errno);
    }
    ++w.rows;
}

void XlsxSink::end() {
    Workbook& w = *book_;
    if (w.failure) throw *w.failure;
    if (w.ended) return;
    // Each column as wide as its longest cell, and text (what is typed into it later too).
    for (std::size_t c = 0; c < w.widths.size(); ++c) {
        const double width = std::clamp(static_cast<double>(w.widths[c]) + 2, narrowest_column, widest_column);
        worksheet_set_column(w.sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, w.text);
    }
    w.ended = true;
    lxw_workbook* book = std::exchange(w.book, nullptr);
    errno = 0;
    const lxw_error e = workbook_close(book);  // writes the file and frees the workbook
    if (e != LXW_NO_ERROR) w.fail(e, errno);
}

void XlsxSink::abandon() {
    Workbook& w = *book_;
    w.ended = true;
    if (w.book) lxw_workbook_free(std::exchange(w.book, nullptr));
}

}  // namespace shared
