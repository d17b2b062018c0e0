// The login every end-to-end test of kirv goes through: the password at the title screen, then
// today's date taken with Enter, or another date typed after N.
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

}  // namespace testing_support
