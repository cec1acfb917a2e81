#include "help/help_lines.h"

#include <array>

namespace sol::help {

namespace {
#include "help_lines.inc"
}  // namespace

std::span<const std::string_view> builtInHelpLines() { return helpLines; }

}  // namespace sol::help
