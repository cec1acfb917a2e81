#include "tables/table_places.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tables/winnable_format.h"

namespace sol {

namespace {

const char* chosenWinnableFile() {
    const char* chosen = std::getenv(winnableTableVariable);
    return chosen && *chosen ? chosen : nullptr;
}

}  // namespace

std::string tableFolder() {
    namespace fs = std::filesystem;
    if (const char* chosen = chosenWinnableFile()) {
        const fs::path folder = fs::path(chosen).parent_path();
        return folder.empty() ? std::string(".") : folder.string();
    }
    // The build gives the folder as seen from the programs' folder
    // ("../share/solitaire-vorlix"), the same in the build tree and
    // installed, so no absolute path is compiled in. Should the program's
    // own path be unknown, the folder counts from the working folder.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = (error ? fs::path() : self.parent_path()) / TABLE_FOLDER_FROM_PROGRAMS;
    return folder.lexically_normal().string();
}

std::string tableFile(std::string_view fileName) { return tableFolder() + "/" + std::string(fileName); }

std::string winnableTablePath() {
    if (const char* chosen = chosenWinnableFile()) return chosen;
    return tableFile(winnable::fileName);
}

std::string tableBeside(const std::string& tablePath, std::string_view fileName) {
    return tablePath.substr(0, tablePath.find_last_of('/') + 1) + std::string(fileName);
}

}  // namespace sol
