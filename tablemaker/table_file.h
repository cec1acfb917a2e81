// Writing a table file made at build time: under a temporary name first,
// then renamed, so that an interrupted build never leaves a half file
// behind under the real name.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace sol {

inline bool writeTableFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string temporary = path + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace sol
