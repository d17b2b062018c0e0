// The login every end-to-end test of kirv goes through: the password at the title screen, then
// today's date taken with Enter, or another date typed after N; and the way out from the master
// menu.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tmux_session.hpp"

namespace testing_support {

inline ::testing::AssertionResult log_in(TmuxSession& kirv, std::string_view password, std::string_view date = {}) {
    if (auto shown = kirv.wait_for("Enter password:"); !shown) return shown;
    kirv.send_text(password);
    if (auto shown = kirv.wait_for("Current date:"); !shown) return shown;
    if (date.empty()) {
        kirv.send_key("Enter");
    } else {
        kirv.send_text("N");
        kirv.send_text(date);
    }
    return ::testing::AssertionSuccess();
}

// Logged in on the given date, MEMBERSHIP item 5: krvlst's screen.
inline ::testing::AssertionResult open_lists(TmuxSession& kirv, std::string_view password, std::string_view date) {
    if (auto in = log_in(kirv, password, date); !in) return in;
    kirv.send_key("Enter");
    if (auto shown = kirv.wait_for("ENTER personal info"); !shown) return shown;
    kirv.send_text("5");
    return kirv.wait_for("LISTS AND LABELS");
}

// Esc at the master menu, Enter on "Exit KIRV", and kirv has ended.
inline ::testing::AssertionResult leave_kirv(TmuxSession& kirv) {
    kirv.send_key("Escape");
    if (auto shown = kirv.wait_for("Exit KIRV"); !shown) return shown;
    kirv.send_key("Enter");
    return kirv.wait_for_format("#{pane_dead}", "1");
}

}  // namespace testing_support
