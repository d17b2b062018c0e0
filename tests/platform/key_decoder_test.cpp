// The keys of every terminal variant, one row per terminal or quirk.
#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using Millis = KeyDecoder::Millis;

namespace {

// The bytes are a std::string and not a char pointer because the Ctrl-Space row has a zero byte in
// the middle.
struct Row {
    const char* terminal;
    std::string bytes;
    std::vector<Key> keys;
};

// Takes out what is decided at this moment. An unfinished sequence stays in the decoder, so an
// empty result does not mean that nothing is pending.
std::vector<Key> drain(KeyDecoder& d, Millis now) {
    std::vector<Key> keys;
    while (auto k = d.next(now)) keys.push_back(*k);
    return keys;
}

// Keys are compared as text so that a failed check prints both lists in readable numbers.
std::string show(const std::vector<Key>& keys) {
    std::string out;
    for (Key k : keys) out += "(" + std::to_string(k.ch) + "," + std::to_string(k.scan) + ") ";
    return out;
}

const Key up = scan_key(scan_up), down = scan_key(scan_down), right = scan_key(scan_right), left = scan_key(scan_left);
const Key home = scan_key(scan_home), end = scan_key(scan_end), f1 = scan_key(scan_f1), f2 = scan_key(scan_f2),
          f3 = scan_key(scan_f3), f4 = scan_key(scan_f4), del = scan_key(scan_delete), ins = scan_key(scan_insert);
const Key esc = char_key(escape), cr = char_key(enter), bs = char_key(backspace);

// Two tests share these rows, one feeding the bytes at once and one feeding them singly. A new row
// must give the same keys both ways and must leave nothing waiting at its end.
const std::vector<Row> rows = {
    {"arrows, every terminal", "\x1b[A\x1b[B\x1b[C\x1b[D", {up, down, right, left}},
    {"arrows, application mode left on", "\x1bOA\x1bOB\x1bOC\x1bOD", {up, down, right, left}},
    {"Home/End, xterm", "\x1b[H\x1b[F", {home, end}},
    {"Home/End, tmux, screen, Linux console", "\x1b[1~\x1b[4~", {home, end}},
    {"Home/End, rxvt", "\x1b[7~\x1b[8~", {home, end}},
    {"Home/End, application mode", "\x1bOH\x1bOF", {home, end}},
    {"Insert, Delete, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {ins, del, scan_key(scan_page_up), scan_key(scan_page_down)}},
    {"F1-F4, xterm and tmux", "\x1bOP\x1bOQ\x1bOR\x1bOS", {f1, f2, f3, f4}},
    {"F1-F4, Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D", {f1, f2, f3, f4}},
    {"F1-F4, rxvt and PuTTY", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {f1, f2, f3, f4}},
    {"Shift-Tab, xterm", "\x1b[Z", {scan_key(scan_shift_tab)}},
    {"Shift-Tab, Linux console", "\x1b\t", {scan_key(scan_shift_tab)}},
    {"modified keys, xterm", "\x1b[1;5A\x1b[3;2~\x1b[1;2P\x1b[1;3H", {up, del, f1, home}},
    {"modified keys, rxvt", "\x1b[a\x1b[2$\x1b[7^\x1b[3@\x1bOd", {up, ins, home, del, left}},
    {"unknown sequences swallowed whole", "\x1b[200~x\x1b[?1;2cy\x1b[Iz\x1b[E1\x1b[27;5;13~2\x1bO5Z3",
     {char_key('x'), char_key('y'), char_key('z'), char_key('1'), char_key('2'), char_key('3')}},
    {"a report that looks like F3 with a row", "\x1b[24;80R", {}},
    {"broken sequence: what came before the ESC is dropped", "\x1b[1\x1b[Aq", {up, char_key('q')}},
    {"broken sequence: a control byte ends it", "\x1b[12\r", {cr}},
    {"Backspace as DEL and as BS", "\x7f\b", {bs, bs}},
    {"Enter as CR, as LF, CR LF once", "\r\n\r\n\n\r\r", {cr, cr, cr, cr, cr}},
    {"Tab and Ctrl keys arrive as their codes", "\t\x03\x1a\x10\x04", {char_key(tab), char_key(3), char_key(26),
                                                                       char_key(ctrl_p), char_key(ctrl_d)}},
    {"Ctrl-Space has no DOS key", std::string("a\0b", 3), {char_key('a'), char_key('b')}},
    {"Esc followed at once by a key", "\x1bx\x1b\x1b[A", {esc, char_key('x'), esc, up}},
    {"keypad in application mode", "\x1bOM\x1bOq\x1bOk", {cr, char_key('1'), char_key('+')}},
    {"typed UTF-8 letters", "a\xc3\xa9\xc3\x9c\xc3\x9f\xc2\xbd\xe2\x96\x91",
     {char_key('a'), char_key(130), char_key(154), char_key(225), char_key(171), char_key(176)}},
    {"typed characters without a CP437 byte are dropped", "\xe2\x82\xac\xe6\x97\xa5\xf0\x9f\x98\x80x",
     {char_key('x')}},
    {"glyphs of control bytes are not typed as controls", "\xe2\x99\xaa\xe2\x98\xba.", {char_key('.')}},
    {"malformed UTF-8 is dropped", "\xff\xc3(\x80\xc0\xafz", {char_key('('), char_key('z')}},
};

}  // namespace

TEST(KeyDecoder, EveryTerminalVariantDecodes) {
    for (const auto& row : rows) {
        KeyDecoder d;
        d.feed(row.bytes, Millis(1000));
        EXPECT_EQ(show(drain(d, Millis(1000))), show(row.keys)) << row.terminal;
        // A deadline still set here would mean that the decoder holds back bytes it should have
        // decoded or dropped, even if the keys so far are right.
        EXPECT_FALSE(d.deadline()) << row.terminal << ": something is left waiting";
    }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeTheSame) {
    for (const auto& row : rows) {
        KeyDecoder d;
        std::vector<Key> keys;
        Millis now(1000);
        for (char c : row.bytes) {
            // Keys are asked for after each single byte, so the decoder often has to answer in the
            // middle of a sequence without giving up what it has.
            d.feed(std::string_view(&c, 1), now);
            for (Key k : drain(d, now)) keys.push_back(k);
            // The steps must stay well below the waits: the ten bytes of ESC [27;5;13~ take 18 ms
            // here, while a begun sequence is given 150 ms.
            now += Millis(2);
        }
        EXPECT_EQ(show(keys), show(row.keys)) << row.terminal;
    }
}

TEST(KeyDecoder, ALoneEscBecomesEscAfterAShortWait) {
    KeyDecoder d;
    d.feed("\x1b", Millis(1000));
    EXPECT_EQ(d.deadline(), Millis(1000) + KeyDecoder::lone_escape_wait);
    // One millisecond early there is no key yet; at exactly the deadline the Esc comes out.
    EXPECT_FALSE(d.next(Millis(1000) + KeyDecoder::lone_escape_wait - Millis(1)));
    EXPECT_EQ(d.next(Millis(1000) + KeyDecoder::lone_escape_wait), esc);
    EXPECT_FALSE(d.deadline());
}

// A terminal sends a key's sequence in one write: an ESC that ends a read after other bytes is
// the Esc key at once; an ESC alone waits, and a begun sequence waits longer.
TEST(KeyDecoder, AnEscAtTheEndOfAReadWithOtherBytesNeedsNoWait) {
    struct Case {
        const char* read;
        std::vector<Key> keys;   // decoded at once
        bool waits;              // something left to decide after a wait
    } cases[] = {
        {"a\x1b", {char_key('a'), esc}, false},
        {"\x1b\x1b", {esc, esc}, false},
        {"\x1bOP", {scan_key(scan_f1)}, false},
        {"\x1b", {}, true},
        {"x\x1b[", {char_key('x')}, true},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        // Each case is one read, since where a read ends is what decides. The ESC in "a, ESC" is a
        // key at once, but ESC [ after an x still waits, because a sequence has begun.
        d.feed(c.read, Millis(1000));
        EXPECT_EQ(show(drain(d, Millis(1000))), show(c.keys)) << c.read;
        EXPECT_EQ(d.deadline().has_value(), c.waits) << c.read;
    }
}

TEST(KeyDecoder, EscThenKeysAfterTheWaitAreTypedKeys) {
    // Nobody asked for a key in between: the time the bytes came decides.
    KeyDecoder d;
    d.feed("\x1b", Millis(1000));
    // 40 ms is past the wait for a lone ESC. The same three bytes in one read would be the up
    // arrow.
    d.feed("[A", Millis(1040));
    EXPECT_EQ(show(drain(d, Millis(1040))), show({esc, char_key('['), char_key('A')}));
}

TEST(KeyDecoder, ABegunSequenceWaitsLongerThenIsDropped) {
    KeyDecoder d;
    d.feed("\x1b[", Millis(1000));
    EXPECT_EQ(d.deadline(), Millis(1000) + KeyDecoder::sequence_wait);
    // A further byte does not start the wait anew: the sequence began at 1000 and ends at 1150,
    // although this byte came at 1100.
    d.feed("1", Millis(1100));
    EXPECT_FALSE(d.next(Millis(1149)));
    EXPECT_EQ(d.deadline(), Millis(1000) + KeyDecoder::sequence_wait) << "the wait runs from the ESC";
    // The begun ESC [1 is dropped without giving an Esc, a bracket or a 1.
    EXPECT_FALSE(d.next(Millis(1150)));
    EXPECT_FALSE(d.deadline());
    // With the beginning forgotten, the ~ that would have made this Home is an ordinary typed
    // character.
    d.feed("~", Millis(1200));
    EXPECT_EQ(show(drain(d, Millis(1200))), show({char_key('~')}));
}

TEST(KeyDecoder, CrAndALateLfAreTwoEnters) {
    KeyDecoder d;
    d.feed("\r", Millis(1000));
    // Half a second is too long for one CR LF pair, which would count as a single Enter when it
    // arrives together.
    d.feed("\n", Millis(1500));
    EXPECT_EQ(show(drain(d, Millis(1500))), show({cr, cr}));
}

TEST(KeyDecoder, DiscardForgetsKeysAndPartialInput) {
    KeyDecoder d;
    // Leaves two kinds of things to forget: the finished keys a and b, and the start of a Home
    // sequence.
    d.feed("ab\x1b[1", Millis(1000));
    d.discard();
    EXPECT_FALSE(d.next(Millis(2000)));
    EXPECT_FALSE(d.deadline());
    d.feed("~", Millis(2000));
    // Had the partial ESC [1 survived, this would come out as Home.
    EXPECT_EQ(d.next(Millis(2000)), char_key('~'));
}
