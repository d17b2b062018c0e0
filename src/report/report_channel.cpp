#include "report/report_channel.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/cp437.hpp"
#include "data/own_files.hpp"
#include "platform/keys.hpp"
#include "report/list_file.hpp"
#include "report/pdf_report.hpp"
#include "screen/screen_routines.hpp"
#include "records/text.hpp"

namespace shared {

using platform::Attribute;
using platform::RunError;
namespace err = platform::error_number;

namespace {

constexpr std::string_view line_end = "\r\n";
constexpr char form_feed_char = '\f';
constexpr int abort_text_col = 30;
constexpr int bright_green = 10;
constexpr int yellow = 14;
// Lines between two looks for [F1]: a look costs a frame and a poll of the terminal, too dear for
// every line of a list of thousands, while a screenful of lines after [F1] is soon enough.
constexpr int lines_between_looks = 16;

// The print column after text held until it goes out: a line end or form feed starts again at 1.
// It is worked out only when a tab asks for it, from the characters added since it was last
// asked, so that a list of tens of thousands of lines is read once.
class HeldColumn {
public:
    int at_end(std::string_view held) const {
        for (std::size_t i = held.size(); i > seen_; --i) {
            const char c = held[i - 1];
            if (c == '\n' || c == '\r' || c == form_feed_char) {
                column_ = 1 + static_cast<int>(held.size() - i);
                seen_ = held.size();
                return column_;
            }
        }
        column_ += static_cast<int>(held.size() - seen_);
        seen_ = held.size();
        return column_;
    }
    // The held text went out: what comes next is held from the start.
    void sent(std::string_view held) {
        at_end(held);
        seen_ = 0;
    }

private:
    mutable int column_ = 1;
    mutable std::size_t seen_ = 0;
};

// The report on the console: text at the cursor in the current colour, a form feed clears.
class ScreenSink : public ReportSink {
public:
    explicit ScreenSink(platform::Screen& screen) : screen_(screen) {}
    void write(std::string_view text) override {
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\r' && c != '\n' && c != form_feed_char) continue;
            screen_.print(text.substr(start, i - start));
            if (c == '\n') screen_.new_line();
            if (c == form_feed_char) screen_.clear_print_area();
            start = i + 1;
        }
        screen_.print(text.substr(start));
    }
    int column() const override { return screen_.cursor_col(); }
    void end() override {}

private:
    platform::Screen& screen_;
};

// The report's CP437 text as the file or the printer takes it ([output] encoding).
std::string encoded(std::string_view text, platform::TextEncoding encoding) {
    return encoding == platform::TextEncoding::utf8 ? platform::cp437_text_as_utf8(text) : std::string(text);
}

// The printer of the session: the file appended to, or the print command. A line goes out in
// one write; the printer's own retry sends only the rest of a write that was cut short. A print
// command that takes PDF gets the whole report set as one PDF at its end.
class PrinterSink : public ReportSink {
public:
    PrinterSink(platform::Printer& printer, platform::TextEncoding encoding, platform::Paper paper)
        : printer_(printer), encoding_(encoding), paper_(paper), as_pdf_(printer.pdf_jobs()) {}
    void write(std::string_view text) override { held_ += text; }
    // The text is held in the files' code page (the column rule counts its characters) and
    // encoded as it goes out.
    void flush() override {
        if (held_.empty() || as_pdf_) return;
        printer_.write(encoded(held_, encoding_));
        column_.sent(held_);
        held_.clear();
    }
    int column() const override { return column_.at_end(held_); }
    void end() override { end_watched({}); }
    void end_watched(const std::function<bool()>& watch) override {
        if (as_pdf_ && !held_.empty()) {
            // Once handed to the printer the job is its own: a retry after a fault of the command
            // sends the same job again.
            printer_.write(pdf_of_report(held_, paper_));
            column_.sent(held_);
            held_.clear();
        }
        flush();
        printer_.end_report(watch);
    }
    void abandon() override {
        held_.clear();
        printer_.abandon_report();
    }
    bool is_printer() const override { return true; }
    std::string fault_text() const override { return printer_.fault_text(); }

private:
    platform::Printer& printer_;
    platform::TextEncoding encoding_;
    platform::Paper paper_;
    bool as_pdf_;
    std::string held_;
    HeldColumn column_;
};

// A list file (list_file.hpp: a new file, renamed over the one named at the end), its lines
// gathered and written in large pieces (a list of every person is tens of thousands of lines, and
// nobody watches a file line by line); a retry sends only the rest of a write that was cut short.
class FileSink : public ReportSink {
public:
    FileSink(ListFile file, platform::TextEncoding encoding) : file_(std::move(file)), encoding_(encoding) {}

    void write(std::string_view text) override { held_ += text; }
    void flush() override {
        if (!out_.empty() || held_.size() >= batch_size) send_held();
    }
    int column() const override { return column_.at_end(held_); }
    void end() override {
        if (ended_) return;
        send_held();
        ended_ = true;
        file_.finish();
    }
    // After a fault that ends the program nothing more goes out, and the file named stays as it was.
    void abandon() override {
        held_.clear();
        out_.clear();
        sent_ = 0;
        ended_ = true;
    }

private:
    static constexpr std::size_t batch_size = 64 * 1024;

    // The text held goes out encoded ([output] encoding; the column rule counts the code page's
    // characters); what a write cut short left of it goes first at a retry.
    void send_held() {
        for (;;) {
            if (out_.empty()) {
                if (held_.empty()) return;
                column_.sent(held_);
                if (encoding_ == platform::TextEncoding::utf8 && !platform::is_ascii(held_))
                    out_ = platform::cp437_text_as_utf8(held_);
                else
                    out_.swap(held_);
                held_.clear();
                sent_ = 0;
            }
            std::string_view rest = std::string_view(out_).substr(sent_);
            while (!rest.empty()) {
                const ssize_t n = ::write(file_.fd(), rest.data(), rest.size());
                if (n < 0) {
                    if (errno == EINTR) continue;
                    platform::throw_errno(errno, "write list file");
                }
                rest.remove_prefix(static_cast<std::size_t>(n));
                sent_ += static_cast<std::size_t>(n);
            }
            out_.clear();
            sent_ = 0;
        }
    }

    ListFile file_;
    bool ended_ = false;
    platform::TextEncoding encoding_;
    HeldColumn column_;
    std::string held_;      // the text not yet written, in the code page
    std::string out_;       // held text encoded, on its way out
    std::size_t sent_ = 0;  // of out_, the bytes a write cut short did get out
};

// The printer file may be a link (to a printer), but never one of the church's files: the
// reports would be appended to it.
void refuse_church_file_as_printer(const Session& s) {
    if (s.printer.to_command()) return;
    const auto church = church_file_behind(s.folder, s.printer.file(), platform::default_printer_file);
    if (church)
        throw RunError(err::path_file_access,
                       "printer file " + s.printer.file().filename().string() + ": it is " + *church + ", one of the church's files");
}

}  // namespace

void MemorySink::write(std::string_view text) {
    if (fail_times_ > 0) {
        --fail_times_;
        throw RunError(fail_number_, "memory printer");
    }
    text_ += text;
}

int MemorySink::column() const {
    const std::size_t end = text_.find_last_of("\r\n\f");
    return 1 + static_cast<int>(end == std::string::npos ? text_.size() : text_.size() - end - 1);
}

bool is_printer_fault(int error_number) {
    switch (error_number) {
        case err::device_timeout:
        case err::device_fault:
        case err::out_of_paper:
        case err::device_io:
        case err::device_unavailable:
        case 72:  // disk media error
            return true;
        default: return false;
    }
}

ReportLook report_look(const Session& s, int scheme) {
    ReportLook look;
    look.prompt_scheme = scheme;
    look.normal = s.block.colours.on(scheme, role::normal, role::background);
    look.highlight = s.block.colours.on(scheme, role::highlight, role::background);
    return look;
}

ReportChannel::ReportChannel(Session& s, std::unique_ptr<ReportSink> sink, ReportLook look)
    : s_(&s), sink_(std::move(sink)), look_(std::move(look)) {}

ReportChannel::ReportChannel(ReportChannel&& other) noexcept
    : s_(other.s_),
      sink_(std::move(other.sink_)),
      look_(std::move(other.look_)),
      state_(other.state_),
      indicator_shown_(other.indicator_shown_),
      closed_(other.closed_),
      failed_fatally_(other.failed_fatally_),
      job_stopped_(other.job_stopped_),
      lines_on_page_(other.lines_on_page_),
      page_(other.page_),
      lines_since_look_(other.lines_since_look_),
      pause_when_full_(other.pause_when_full_),
      first_unseen_row_(other.first_unseen_row_),
      stopped_(other.stopped_),
      before_leaving_(std::move(other.before_leaving_)) {
    other.closed_ = true;
}

ReportChannel::~ReportChannel() {
    if (closed_ || !sink_) return;
    try {
        // After a fault that ends the program nothing more goes out, not even the rest of the
        // text that failed; any other error leaves the report whole up to where it stopped.
        if (failed_fatally_) sink_->abandon();
        else sink_->end();
    } catch (...) {
        // The program is already on its way out with an error of its own.
    }
}

template <typename Operation>
void ReportChannel::with_retry(Operation&& op) {
    for (;;) {
        try {
            op();
            return;
        } catch (const RunError& e) {
            if (!is_printer_fault(e.number())) {
                failed_fatally_ = true;
                throw;
            }
            if (!printer_fault_prompt()) {
                sink_->abandon();
                closed_ = true;
                leave_for_main();
            }
        }
    }
}

void ReportChannel::send(std::string_view text) {
    if (text.empty() || stopped_) return;
    with_retry([&] { sink_->write(text); });
}

void ReportChannel::text(std::string_view s) { send(s); }

int ReportChannel::column() const { return sink_->column(); }

void ReportChannel::tab(int col) {
    if (column() > col) end_line();
    const int blanks = col - column();
    if (blanks > 0) send(std::string(static_cast<std::size_t>(blanks), ' '));
}

void ReportChannel::number(long long n) { send(number_text(n) + " "); }

void ReportChannel::end_line() {
    if (pause_when_full_) pause_before_scroll();
    if (stopped_) return;
    send(line_end);
    // The line goes out before the keyboard is looked at, so that a fault shows where it did
    // before a key can be taken for anything else.
    with_retry([&] { sink_->flush(); });
    ++lines_on_page_;
    if (++lines_since_look_ >= lines_between_looks) check_for_abort();
}

void ReportChannel::end_step() {
    if (++lines_since_look_ >= lines_between_looks) check_for_abort();
}

void ReportChannel::line(std::string_view s) {
    text(s);
    end_line();
}

void ReportChannel::form_feed() {
    send(std::string_view(&form_feed_char, 1));
    with_retry([&] { sink_->flush(); });  // a page often ends before the program turns to the screen
    lines_on_page_ = 0;
}

void ReportChannel::new_page() {
    if (page_ > 0) form_feed();
    lines_on_page_ = 0;
    ++page_;
}

void ReportChannel::draw_indicator() {
    auto& screen = s_->screen();
    screen.write_cells(look_.bottom_row, look_.clear_col, std::string(static_cast<std::size_t>(look_.clear_width), ' '),
                       look_.normal);
    screen.write_cells(look_.bottom_row, look_.indicator_col, look_.indicator_key, look_.highlight);
    screen.write_cells(look_.bottom_row, look_.indicator_col + static_cast<int>(look_.indicator_key.size()),
                       look_.indicator_text, look_.normal);
}

void ReportChannel::clear_bottom_row() {
    s_->screen().write_cells(look_.bottom_row, look_.clear_col,
                             std::string(static_cast<std::size_t>(look_.clear_width), ' '), look_.normal);
}

void ReportChannel::arm_abort(bool show_indicator) {
    state_ = AbortState::armed;
    lines_since_look_ = lines_between_looks - 1;  // the first line end looks, then every 16th
    indicator_shown_ = show_indicator;
    if (show_indicator) draw_indicator();
}

void ReportChannel::disarm_abort() {
    state_ = AbortState::not_armed;
    indicator_shown_ = false;
    clear_bottom_row();
}

void ReportChannel::check_for_abort() {
    lines_since_look_ = 0;
    if (state_ != AbortState::armed) return;
    with_retry([&] { sink_->flush(); });  // what is held goes out before a key is taken
    const auto key = s_->console.poll_key();
    if (key && key->is_scan(platform::scan_f1)) ask_abort();
}

// "Abort printing? [Y/N]: _" on the bottom row until Y or N (other keys are ignored); true for
// Y. The row is cleared afterwards.
bool ReportChannel::abort_question() {
    auto& screen = s_->screen();
    s_->console.beep();
    clear_bottom_row();
    screen.write_cells(look_.bottom_row, 2, look_.question, look_.normal);
    const int prompt_col = 2 + static_cast<int>(look_.question.size());
    screen.locate(look_.bottom_row, prompt_col);
    print_prompt(*s_, "[Y/N]: _", look_.prompt_scheme);
    screen.locate(look_.bottom_row, prompt_col + 7);
    char answer = 0;
    while (answer != 'Y' && answer != 'N') {
        const platform::Key key = s_->console.read_key();
        if (!key.extended()) answer = upper_case(static_cast<char>(key.ch));
    }
    screen.write_cells(look_.bottom_row, 1, std::string(79, ' '), look_.normal);
    return answer == 'Y';
}

void ReportChannel::ask_abort() {
    const bool indicator = indicator_shown_;
    disarm_abort();
    state_ = AbortState::asking;
    if (!abort_question()) {
        arm_abort(indicator);
        return;
    }
    state_ = AbortState::ended;
    // The abort text goes out on the still-open channel; only then is it closed.
    if (look_.abort_text_to_printer && sink_->is_printer()) {
        send(line_end);
        tab(abort_text_col);
        send("** REPORT ABORTED **");
        form_feed();
    }
    end_report();
    closed_ = true;
    leave_for_main();
}

// While a print command prints the job, the keys typed are dropped, and [F1] asks whether to
// stop it (Y stops it); the abort is left as it was otherwise.
std::function<bool()> ReportChannel::job_watch() {
    return [this] {
        while (const auto key = s_->console.poll_key()) {
            if (!key->is_scan(platform::scan_f1) || state_ == AbortState::ended) continue;
            const AbortState before = state_;
            state_ = AbortState::asking;
            const bool stop = abort_question();
            state_ = before;
            if (before == AbortState::armed && indicator_shown_) draw_indicator();
            if (stop) {
                job_stopped_ = true;
                return false;
            }
        }
        return true;
    };
}

// Ends the report on the sink (the job of a print command printed, or stopped from the keyboard).
void ReportChannel::end_report() {
    with_retry([&] { sink_->end_watched(job_watch()); });
}

bool ReportChannel::printer_fault_prompt() {
    auto& screen = s_->screen();
    const int row = look_.bottom_row;
    const Attribute background = static_cast<Attribute>(look_.normal & 0x70);
    screen.write_cells(row, 1, std::string(79, ' '), look_.normal);
    const std::string_view fault = "PRINTER FAULT!...FIX AND PRESS ANY KEY OR ";
    screen.write_cells(row, 1, fault, look_.normal);
    int col = 1 + static_cast<int>(fault.size());
    screen.write_cells(row, col, "[ESC] ", static_cast<Attribute>(background | bright_green));
    col += 6;
    screen.write_cells(row, col, "TO ABORT PRINTING ", static_cast<Attribute>(background | yellow));
    // What the print command said of its failure, on the row above, given back after the key.
    const std::string told = sink_->fault_text();
    const platform::ScreenImage before = screen.save();
    if (!told.empty() && row > 1) {
        screen.write_cells(row - 1, 1, std::string(80, ' '), look_.normal);
        screen.write_cells(row - 1, 1, told.substr(0, 79), look_.normal);
    }
    s_->console.beep();
    const platform::Key key = s_->console.read_key();
    if (!told.empty() && row > 1) screen.restore(before);
    screen.write_cells(row, 1, std::string(79, ' '), look_.normal);
    if (key.is(platform::escape)) return false;
    // The fault leaves the abort as it was; an armed report shows its indicator again.
    if (state_ == AbortState::armed && indicator_shown_) draw_indicator();
    return true;
}

bool ReportChannel::pause_prompt() {
    with_retry([&] { sink_->flush(); });
    auto& screen = s_->screen();
    const int row = 25;
    int col = 18;
    auto put = [&](std::string_view t, Attribute a) {
        screen.write_cells(row, col, t, a);
        col += static_cast<int>(t.size());
    };
    put("-- Press ", look_.normal);
    put("\x11\xC4\xD9 ", look_.highlight);
    put("to continue or ", look_.normal);
    put("[ESC] ", look_.highlight);
    put("to abort --", look_.normal);
    const platform::Key key = s_->console.read_key();
    first_unseen_row_ = screen.cursor_row();
    return key.is(platform::escape);
}

void ReportChannel::pause_when_full() {
    pause_when_full_ = true;
    first_unseen_row_ = s_->screen().cursor_row();
}

// A line end on the last row of the print area scrolls it, and the line on its top row goes: when
// that line was written since the last pause, the pause comes first.
void ReportChannel::pause_before_scroll() {
    const auto& screen = s_->screen();
    if (stopped_ || screen.cursor_row() < screen.print_bottom()) return;
    if (first_unseen_row_ <= screen.print_top()) {
        if (pause_prompt()) {
            stopped_ = true;
            return;
        }
        first_unseen_row_ = screen.print_bottom() + 1;  // all seen; the next line comes after the scroll
    }
    --first_unseen_row_;
}

void ReportChannel::send_job() {
    if (closed_ || !sink_->is_printer()) return;
    with_retry([&] { sink_->flush(); });
    end_report();
    if (job_stopped_) {
        closed_ = true;
        state_ = AbortState::ended;
        leave_for_main();
    }
}

void ReportChannel::close() {
    if (closed_) return;
    end_report();
    closed_ = true;
    if (job_stopped_) {
        state_ = AbortState::ended;
        leave_for_main();
    }
}

void ReportChannel::leave_for_main() {
    if (before_leaving_) before_leaving_();
    start_program(*s_, "KIRV");
}

ReportChannel open_report_channel(Session& s, std::unique_ptr<ReportSink> sink, const ReportLook& look) {
    return ReportChannel(s, std::move(sink), look);
}

ReportChannel open_report_channel(Session& s, ReportDestination where, const ReportLook& look,
                                  std::string_view file_name) {
    switch (where) {
        case ReportDestination::screen:
            return open_report_channel(s, std::make_unique<ScreenSink>(s.screen()), look);
        case ReportDestination::printer:
            refuse_church_file_as_printer(s);
            return open_report_channel(
                s, std::make_unique<PrinterSink>(s.printer, s.settings.output_encoding, s.settings.pdf_paper), look);
        case ReportDestination::file:
        case ReportDestination::pdf_file:
        case ReportDestination::utf8_file: break;
    }
    ListFile file = open_list_file(s, file_name);
    if (where == ReportDestination::pdf_file)
        return open_report_channel(s, pdf_file_sink(std::move(file), s.settings.pdf_paper), look);
    if (where == ReportDestination::utf8_file)  // the code page's bytes go out as they are: UTF-8 stays
        return open_report_channel(s, std::make_unique<FileSink>(std::move(file), platform::TextEncoding::cp437), look);
    return open_report_channel(s, std::make_unique<FileSink>(std::move(file), s.settings.output_encoding), look);
}

std::filesystem::path list_file_path(const Session& s, std::string_view name) {
    if (name == "~" || name.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        std::string folder = home ? home : "";
        if (folder.empty()) {
            // No HOME (a service, a cleared environment): the account's own home folder.
            if (const passwd* account = ::getpwuid(::getuid())) folder = account->pw_dir ? account->pw_dir : "";
        }
        if (!folder.empty()) return std::filesystem::path(folder) / std::string(name.substr(std::min<std::size_t>(2, name.size())));
    }
    const std::filesystem::path path{std::string(name)};
    return path.is_absolute() ? path : s.folder / path;
}

void show_fatal_error(Session& s, const RunError& e, const ReportLook& look) {
    auto& screen = s.screen();
    const Attribute background = static_cast<Attribute>(look.normal & 0x70);
    screen.reset_print_area();
    screen.set_colour(look.normal);
    screen.new_line();
    screen.print("ERROR NUMBER" + number_text(e.number()) + " IN LINE " + e.location() + " ");
    screen.new_line();
    screen.print("...");
    if (e.number() == err::path_file_access) {
        // What error 75 means here: a file's rights, a folder or a link in its place.
        screen.new_line();
        screen.print("PROBABLE CAUSE: the file named may not be opened or written, or is a link");
        screen.new_line();
    }
    screen.print("PRESS ");
    screen.set_colour(static_cast<Attribute>(background | bright_green));
    screen.print("[SPACE] ");
    screen.set_colour(static_cast<Attribute>(background | yellow));
    screen.print("TO CONTINUE");
    screen.set_colour(look.normal);
    s.console.beep();
    while (!s.console.read_key().is(' ')) {
    }
}

void leave_after_fatal_error(Session& s, const RunError& e, const ReportLook& look) {
    show_fatal_error(s, e, look);
    start_program(s, "KIRV");
}

}  // namespace shared
