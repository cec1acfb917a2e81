// The help text the program ships: the scrambled lines generated from the
// help source at build time.
#pragma once

#include <span>
#include <string_view>

namespace sol::help {

std::span<const std::string_view> builtInHelpLines();

}  // namespace sol::help
