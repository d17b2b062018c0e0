/*
 * Draws PDF pages through a cairo surface that streams its output to a file descriptor or into a
 * string. Text is decoded one code point at a time, looked up in a glyph cache kept per face, and
 * placed glyph by glyph from unhinted advances, so measuring and drawing agree. Cairo keeps its
 * faults in a status instead of reporting them call by call; check() turns them into a RunError
 * when the document is opened, at each new page and at the finish. The drawing calls do not begin
 * a page themselves, so begin_page comes first and finish or abandon last.
 */
#include "report/pdf_document.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <cerrno>
#include <unordered_map>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/run_error.hpp"

namespace shared {

namespace {

// Glyphs are looked up and measured once per face in a font of this size, without hinting, so
// that widths scale exactly to any size.
constexpr double measuring_size = 1000;

struct Glyph {
    // Index and advance both stay 0 when the lookup fails; such a character takes no room in the
    // line.
    unsigned long index = 0;
    double advance = 0;  // at size 1
};

// One face of the document: the cairo face pango found, and its glyphs as they are asked for.
struct Face {
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* measure = nullptr;
    double ascent = 0, descent = 0;  // at size 1
    std::array<Glyph, 128> ascii{};
    // Tells a slot not yet looked up from a glyph whose advance really is 0.
    std::array<bool, 128> ascii_known{};
    std::unordered_map<char32_t, Glyph> others;
};

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives C3 A9: the top bits 0xE9 >> 6 = 3 go into the lead byte, the low six bits
        // 0x29 into the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of UTF-8 text from `at`, which moves past it; a byte that begins no valid
// character reads as U+FFFD, so that cairo is never given text it refuses.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // 80 to BF only continue a character, and C0 and C1 could only begin an overlong form, so
    // these get length 0. They and a sequence cut off by the end of the text use up one byte, and
    // reading goes on at the next.
    const int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(at + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead is skipped: the byte that broke the sequence may begin a character of
            // its own and is read next.
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    // Two-byte forms need no test here, since C0 and C1 were turned away as leads. A sequence
    // refused below has been passed whole, so it leaves a single U+FFFD.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

}  // namespace

PageSize page_size(platform::Paper paper) {
    // A4 comes to about 595.28 x 841.89 points, Letter to 612 x 792.
    if (paper == platform::Paper::a4) return {210 * points_per_mm, 297 * points_per_mm};
    return {8.5 * points_per_inch, 11 * points_per_inch};
}

std::string cp437_text(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Printable ASCII is the same in both encodings; control bytes and the upper half go
        // through the glyph table. One byte may become several, so the reserved size is only a
        // lower bound.
        if (byte < 0x80 && byte >= 0x20) out += c;
        else out += platform::cp437_glyph(byte);
    }
    return out;
}

// Cairo holds the address of this object as the closure of write_out, so it may not be copied or
// moved; it lives behind a unique_ptr, and moving a PdfDocument leaves it where it is.
struct PdfDocument::State {
    bool in_memory = false;
    int fd = -1;
    std::string name;        // of the file, for the error report
    int write_errno = 0;     // of the write that failed
    bool dropped = false;    // abandoned: nothing more is written
    std::string bytes;       // of an in-memory document

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    cairo_font_options_t* options = nullptr;
    PangoFontMap* font_map = nullptr;
    PangoContext* context = nullptr;
    std::array<Face, 4> faces;  // mono, mono bold, sans, sans bold
    std::array<bool, 4> loaded{};

    bool page_open = false;
    int pages = 0;
    bool finished = false;
    // The fault that stopped the document: cairo keeps no more of it, so every later step
    // (a retry too) fails the same way.
    std::optional<platform::RunError> failure;

    // Kept between texts: the font set on the context, the buffers of one text.
    const Face* set_face = nullptr;
    double set_size = 0, set_scale = 0;
    std::string clean;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        dropped = dropped || !finished;  // a document not finished is not completed on the way out
        for (Face& f : faces) {
            if (f.measure) cairo_scaled_font_destroy(f.measure);
            if (f.face) cairo_font_face_destroy(f.face);
        }
        if (cr) cairo_destroy(cr);
        // Destroying a surface that was not finished makes cairo finish it, which calls write_out
        // again. The dropped flag must therefore be set before this, and the members write_out
        // uses must still be alive.
        if (surface) cairo_surface_destroy(surface);
        if (options) cairo_font_options_destroy(options);
        if (context) g_object_unref(context);
        if (font_map) g_object_unref(font_map);
    }

    static cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
        auto& st = *static_cast<State*>(closure);
        // Reports success so that cairo can run through its ending without a fault while the bytes
        // are thrown away.
        if (st.dropped) return CAIRO_STATUS_SUCCESS;
        if (st.in_memory) {
            st.bytes.append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        }
        while (length > 0) {
            const ssize_t n = ::write(st.fd, data, length);
            if (n < 0) {
                if (errno == EINTR) continue;
                // Cairo passes on only a general write error, so the errno is kept here for
                // check() to name the real cause.
                st.write_errno = errno;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            // A write may take less than it was given: if 1000 of 4096 bytes went out, the loop
            // goes on with the other 3096.
            data += n;
            length -= static_cast<unsigned int>(n);
        }
        return CAIRO_STATUS_SUCCESS;
    }

    void open_surface() {
        const PageSize letter = page_size(platform::Paper::letter);
        // The Letter size is only a starting value; begin_page sets the size of each page before
        // it is drawn on.
        surface = cairo_pdf_surface_create_for_stream(&State::write_out, this, letter.width, letter.height);
        cr = cairo_create(surface);
        options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(cr, options);
        cairo_set_source_rgb(cr, 0, 0, 0);
        font_map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(font_map);
        pango_cairo_context_set_font_options(context, options);
        // Cairo objects in error ignore further calls, so one check at the end covers the steps
        // above.
        check();
    }

    // Throws the error of a write that failed, or of cairo itself.
    void check() {
        if (failure) throw *failure;
        cairo_status_t status = cr ? cairo_status(cr) : CAIRO_STATUS_SUCCESS;
        if (status == CAIRO_STATUS_SUCCESS && surface) status = cairo_surface_status(surface);
        // The errno of a failed write goes before cairo's status, which would be set as well but
        // could not tell a full disk from another fault.
        if (write_errno != 0)
            failure = platform::RunError(platform::error_number_for_errno(write_errno), "write " + name);
        else if (status != CAIRO_STATUS_SUCCESS)
            failure = platform::RunError(platform::error_number::out_of_memory,
                                         "PDF " + name + ": " + cairo_status_to_string(status));
        if (failure) throw *failure;
    }

    Face& face(const PdfFont& font) {
        // Mono takes slots 0 and 1, sans 2 and 3, the bold one second: sans bold is 2 + 1 = 3.
        const std::size_t k = (font.face == Typeface::mono ? 0 : 2) + (font.bold ? 1 : 0);
        Face& f = faces[k];
        if (loaded[k]) return f;
        loaded[k] = true;
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, font.face == Typeface::mono ? "DejaVu Sans Mono" : "DejaVu Sans");
        pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(description, measuring_size * PANGO_SCALE);
        PangoFont* found = pango_font_map_load_font(font_map, context, description);
        pango_font_description_free(description);
        if (found) {
            cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(found));
            // The scaled font belongs to the pango font released just below, so the face needs a
            // reference of its own.
            if (scaled) f.face = cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled));
            g_object_unref(found);
        }
        // Reached when pango gives no usable font: cairo's generic family stands in, so a face is
        // there to measure and draw with.
        if (!f.face) f.face = cairo_toy_font_face_create(font.face == Typeface::mono ? "monospace" : "sans-serif",
                                                          CAIRO_FONT_SLANT_NORMAL,
                                                          font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, measuring_size, measuring_size);
        cairo_matrix_init_identity(&identity);
        f.measure = cairo_scaled_font_create(f.face, &size, &identity, options);
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(f.measure, &extents);
        // Brought down to size 1: 900 measured at size 1000 is kept as 0.9 and gives 9 points at
        // font size 10.
        f.ascent = extents.ascent / measuring_size;
        f.descent = extents.descent / measuring_size;
        return f;
    }

    Glyph lookup(Face& f, char32_t c) {
        std::string one;
        append_utf8(one, c);
        cairo_glyph_t* found = nullptr;
        int count = 0;
        Glyph g;
        if (cairo_scaled_font_text_to_glyphs(f.measure, 0, 0, one.data(), static_cast<int>(one.size()), &found, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count >= 1) {
            g.index = found[0].index;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(f.measure, found, 1, &extents);
            g.advance = extents.x_advance / measuring_size;
        }
        // The array was allocated by cairo, because it was given a null pointer, and must go back
        // through cairo's own free.
        cairo_glyph_free(found);
        return g;
    }

    // Looks a character up on its first use only. The reference stays good while more glyphs are
    // added: the array is fixed, and an unordered_map does not move its elements when it grows.
    const Glyph& glyph(Face& f, char32_t c) {
        if (c < 128) {
            if (!f.ascii_known[c]) {
                f.ascii[c] = lookup(f, c);
                f.ascii_known[c] = true;
            }
            return f.ascii[c];
        }
        auto it = f.others.find(c);
        if (it == f.others.end()) it = f.others.emplace(c, lookup(f, c)).first;
        return it->second;
    }
};

PdfDocument::PdfDocument(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete, because the unique_ptr must be able to delete it.
PdfDocument::~PdfDocument() = default;
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

PdfDocument PdfDocument::to_file(int fd, std::string name) {
    auto st = std::make_unique<State>();
    st->name = std::move(name);
    st->fd = fd;
    // Name and descriptor are set first, since opening the surface can already call write_out and
    // check().
    st->open_surface();
    return PdfDocument(std::move(st));
}

PdfDocument PdfDocument::in_memory() {
    auto st = std::make_unique<State>();
    st->in_memory = true;
    st->name = "print job";
    st->open_surface();
    return PdfDocument(std::move(st));
}

void PdfDocument::set_title(std::string_view utf8) {
    std::string title;
    // Decoding and encoding again leaves only valid UTF-8. Cairo takes a C string, so a zero byte
    // would end the title there.
    for (std::size_t at = 0; at < utf8.size();) append_utf8(title, next_code_point(utf8, at));
    cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
}

void PdfDocument::begin_page(PageSize size) {
    State& st = *state_;
    // Showing the page hands the previous one to cairo for output, so the check after it catches a
    // failed write. The new size must come after this and before any drawing, or it would not
    // apply to the new page alone.
    if (st.page_open) cairo_show_page(st.cr);
    st.check();
    cairo_pdf_surface_set_size(st.surface, size.width, size.height);
    st.page_open = true;
    ++st.pages;
}

bool PdfDocument::page_open() const { return state_->page_open; }
int PdfDocument::pages() const { return state_->pages; }

// Does not check for faults itself; one that arises here is thrown by the next begin_page or by
// finish.
void PdfDocument::text(double x, double y, std::string_view utf8, const PdfFont& font, double horizontal_scale) {
    State& st = *state_;
    Face& f = st.face(font);
    st.clean.clear();
    st.glyphs.clear();
    st.clusters.clear();
    double pen = x;
    const double step = font.size * horizontal_scale;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = next_code_point(utf8, at);
        const std::size_t before = st.clean.size();
        append_utf8(st.clean, c);
        const Glyph& g = st.glyph(f, c);
        st.glyphs.push_back(cairo_glyph_t{g.index, pen, y});
        // Ties the bytes of each character to its one glyph, which keeps the text searchable:
        // U+00E9 is a cluster of 2 bytes and 1 glyph.
        st.clusters.push_back(cairo_text_cluster_t{static_cast<int>(st.clean.size() - before), 1});
        // At size 10 and scale 0.8 the step is 8, so an advance of 0.6 moves the pen 4.8 points.
        pen += g.advance * step;
    }
    if (st.glyphs.empty()) return;
    // The font stays set on the context from text to text and over page ends, so it is set again
    // only when face, size or scale differ.
    if (st.set_face != &f || st.set_size != font.size || st.set_scale != horizontal_scale) {
        cairo_set_font_face(st.cr, f.face);
        cairo_matrix_t m;
        // Only the x axis takes the horizontal scale; the height of the letters stays that of the
        // font size.
        cairo_matrix_init_scale(&m, step, font.size);
        cairo_set_font_matrix(st.cr, &m);
        st.set_face = &f;
        st.set_size = font.size;
        st.set_scale = horizontal_scale;
    }
    cairo_show_text_glyphs(st.cr, st.clean.data(), static_cast<int>(st.clean.size()), st.glyphs.data(),
                           static_cast<int>(st.glyphs.size()), st.clusters.data(), static_cast<int>(st.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
}

double PdfDocument::width_of(std::string_view utf8, const PdfFont& font) {
    State& st = *state_;
    Face& f = st.face(font);
    double width = 0;
    // Sums the same cached advances that text() moves its pen by; nothing is drawn, so no page
    // need be open.
    for (std::size_t at = 0; at < utf8.size();) width += st.glyph(f, next_code_point(utf8, at)).advance;
    return width * font.size;
}

double PdfDocument::mono_advance(const PdfFont& font) {
    PdfFont mono = font;
    // The caller's face is overridden but bold and size are kept. In a monospaced face M stands
    // for every character.
    mono.face = Typeface::mono;
    State& st = *state_;
    return st.glyph(st.face(mono), U'M').advance * font.size;
}

double PdfDocument::ascent(const PdfFont& font) { return state_->face(font).ascent * font.size; }
double PdfDocument::descent(const PdfFont& font) { return state_->face(font).descent * font.size; }

void PdfDocument::frame(double x, double y, double width, double height, double line_width) {
    cairo_t* cr = state_->cr;
    cairo_set_line_width(cr, line_width);
    cairo_rectangle(cr, x, y, width, height);
    cairo_stroke(cr);
}

void PdfDocument::rule(double x, double y, double width, double line_width) {
    cairo_t* cr = state_->cr;
    cairo_set_line_width(cr, line_width);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + width, y);
    cairo_stroke(cr);
}

std::string PdfDocument::finish() {
    State& st = *state_;
    // A second call writes nothing: it throws the kept failure again or returns an empty string,
    // as it does after abandon().
    if (st.finished) {
        if (st.failure) throw *st.failure;
        return {};
    }
    if (!st.page_open) begin_page(page_size(platform::Paper::letter));
    cairo_show_page(st.cr);
    st.page_open = false;
    // Writes out the rest of the document through write_out, so the descriptor must still be open
    // and set here.
    cairo_surface_finish(st.surface);
    // Set before the check, so that a retry after a failure takes the branch at the top instead of
    // finishing the surface twice.
    st.finished = true;
    st.check();
    st.fd = -1;
    return std::move(st.bytes);
}

void PdfDocument::abandon() {
    State& st = *state_;
    st.dropped = true;
    st.finished = true;
    // The caller may close the descriptor from now on; what cairo still sends on destruction is
    // discarded by write_out.
    st.fd = -1;
}

}  // namespace shared
