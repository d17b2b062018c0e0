/*
 * Reads settings from INI text and writes them back in the same form. load starts from the
 * defaults, tracks the current section line by line and passes each key and value to apply, which
 * sets the matching field or leaves it alone. Unknown keys and lines without an equals sign are
 * passed over silently. to_ini writes the key names apply compares with, so the two must change
 * together.
 */
#include "platform/settings.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string trimmed(const std::string& text) {
    // The casts matter because isspace is undefined for negative char values, which bytes above
    // 127 can be. Text of blanks alone gives an empty string.
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Section and key arrive trimmed and in lower case; the value keeps its case, as paths and
// commands need it, and keyword branches lower it themselves. When a key is repeated, a later
// usable value replaces the earlier one.
void apply(Settings& s, const std::string& section, const std::string& key, const std::string& value) {
    if (section == "display" && key == "mode") {
        // Anything but mono, even an empty value, selects colour.
        s.mono_display = lower(value) == "mono";
    } else if (section == "printer" && key == "file") {
        if (!value.empty()) s.printer_file = value;
    } else if (section == "printer" && key == "command") {
        // Unlike the file name, an empty command is accepted: it is what makes the printer append
        // to its file.
        s.printer_command = value;
    } else if (section == "printer" && key == "timeout") {
        // stoi throws on text without a leading number and on overflow, and zero or less is
        // ignored, so the earlier value survives in each case. "30s" is read as 30.
        try {
            const int seconds = std::stoi(value);
            if (seconds > 0) s.printer_timeout = seconds;
        } catch (...) {
            // keep the default
        }
    } else if (section == "printer" && key == "format") {
        s.printer_pdf = lower(value) == "pdf";
    } else if (section == "pdf" && key == "paper") {
        s.pdf_paper = lower(value) == "a4" ? Paper::a4 : Paper::letter;
    } else if (section == "drives" && key == "a") {
        if (!value.empty()) s.drive_a = value;
    } else if (section == "drives" && key == "b") {
        if (!value.empty()) s.drive_b = value;
    } else if (section == "drives" && key == "capacity") {
        try {
            long long bytes = std::stoll(value);
            if (bytes > 0) s.disk_capacity = bytes;
        } catch (...) {
            // keep the default
        }
    } else if (section == "defaults" && key == "state") {
        s.default_state = value.substr(0, 2);
    } else if (section == "defaults" && key == "area_code") {
        // Three digits or nothing: a phone must never take a wrong area code.
        const bool digits = value.size() == 3 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        // "555" is kept; "5551" or "55a" empties the field, even if an earlier line had set it.
        s.default_area_code = digits ? value : "";
    } else if (section == "output" && key == "encoding") {
        const std::string v = lower(value);
        // An unrecognised name leaves the encoding as it was.
        if (v == "cp437" || v == "ibm437") s.output_encoding = TextEncoding::cp437;
        else if (v == "utf-8" || v == "utf8") s.output_encoding = TextEncoding::utf8;
    }
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file) {
    Settings s;
    std::ifstream whole(file);
    // A settings file is a few hundred bytes: past 64 KiB nothing is read (a damaged one may be of
    // any length).
    std::string head(64 * 1024, '\0');
    // If the file cannot be opened, gcount is 0, the loop below sees no lines and the defaults are
    // returned.
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Without this cut, the zero bytes left in the buffer would join the last line's value when
    // the file does not end in a line break.
    head.resize(static_cast<std::size_t>(whole.gcount()));
    std::istringstream in(head);
    std::string line, section;
    while (std::getline(in, line)) {
        // The cut applies anywhere in the line, quotes or not, so no value can contain ; or #.
        if (auto c = line.find_first_of(";#"); c != std::string::npos) line.erase(c);
        line = trimmed(line);
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            // One character cannot be both brackets, so the line has at least two and the
            // subtraction cannot wrap.
            section = lower(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Only the first equals sign splits: "command = lpr -o a=b" gives the value "lpr -o a=b".
        apply(s, section, lower(trimmed(line.substr(0, eq))), trimmed(line.substr(eq + 1)));
    }
    return s;
}

std::string Settings::to_ini() const {
    std::ostringstream out;
    // Explanations stand on lines of their own starting with ; so that load discards them. An
    // empty field is written as a key with nothing after the equals sign.
    out << "; Settings of this installation. A missing key keeps its built-in default.\n\n"
        << "[display]\n; colour or mono\nmode = " << (mono_display ? "mono" : "colour") << "\n\n"
        << "[printer]\n; reports are appended to this file in the data folder ...\nfile = " << printer_file
        << "\n; ... unless a print command is given; each report is then one job (no shell)\ncommand = "
        << printer_command
        << "\n; seconds after which a print command that has not ended is a printer fault\ntimeout = "
        << printer_timeout << "\n; text, or pdf for a print command that prints PDF (CUPS does)\nformat = "
        << (printer_pdf ? "pdf" : "text") << "\n\n"
        << "[pdf]\n; the paper of PDF files and PDF print jobs: letter or a4\npaper = "
        << (pdf_paper == Paper::a4 ? "a4" : "letter") << "\n\n"
        << "[drives]\n; folders that stand for the floppy drives A: and B:\na = " << drive_a << "\nb = " << drive_b
        << "\n; bytes of one disk\ncapacity = " << disk_capacity << "\n\n"
        << "[defaults]\n; state offered for new addresses\nstate = " << default_state
        << "\n; the church's own area code, for phones moved in without one\narea_code = " << default_area_code << "\n\n"
        << "[output]\n; list files and the printer: utf-8, or cp437 for an old printer or program\nencoding = "
        << (output_encoding == TextEncoding::cp437 ? "cp437" : "utf-8") << "\n";
    return out.str();
}

}  // namespace platform
