// A folder of its own for one test, under GoogleTest's temporary root and
// removed with everything in it at the end: tests run side by side (also a
// test beside its sanitized twin) and must never share a file.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sol::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "solitaire-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        dir = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return dir; }
    [[nodiscard]] std::string file(std::string_view name) const { return dir + "/" + std::string(name); }

private:
    std::string dir;
};

}  // namespace sol::test
