// The code lists of the help viewer: the items it shows (from MAINTFL.DAT, or the
// address-configuration text) in the window of screen/code_list_window.hpp; which list a topic
// asks for is in screen/help_handover.hpp.
#pragma once

#include "screen/code_list_window.hpp"
#include "screen/help_handover.hpp"

namespace help_viewer {

using ListKind = shared::HelpListKind;
using FieldBack = shared::HelpFieldBack;
using shared::address_configuration_lines;
using shared::choose_help_list;
using shared::code_list_items;
using shared::HelpList;

}  // namespace help_viewer
