// Where the programs find the tables that the build makes and the package
// installs. One folder holds them all: the data folder beside the running
// program's own folder (build/share/solitaire-vorlix for
// build/app/solitaire, /usr/share/solitaire-vorlix for
// /usr/games/solitaire), and no other, so that a program copied elsewhere
// never reads another build's tables. The environment variable
// SOLITAIRE_WINNABLE_TABLE names the winnable table's file instead; the
// folder is then that file's folder.
#pragma once

#include <string>
#include <string_view>

namespace sol {

inline constexpr const char* winnableTableVariable = "SOLITAIRE_WINNABLE_TABLE";

// The folder that holds the tables, without a trailing slash.
[[nodiscard]] std::string tableFolder();

// The table file of that name in that folder.
[[nodiscard]] std::string tableFile(std::string_view fileName);

// The table of winnable positions: the variable's file when it is set,
// else tableFile of the table's own name.
[[nodiscard]] std::string winnableTablePath();

// The table file of that name beside another table file: the tables made
// from the table of winnable positions lie beside the file it was loaded
// from, wherever that is.
[[nodiscard]] std::string tableBeside(const std::string& tablePath, std::string_view fileName);

}  // namespace sol
