// Whether this test program belongs to the sanitized build (tests/
// CMakeLists.txt says so for every test program there). Under the
// sanitizers the code runs at a fraction of its speed, so the tests that
// repeat big enumerations take smaller cases there, chosen to reach the
// same code paths: the sanitizers watch the paths, and the release build
// checks the full cases and their numbers.
#pragma once

namespace sol::test {

#ifdef SOLITAIRE_SANITIZED_TESTS
inline constexpr bool sanitizedBuild = true;
#else
inline constexpr bool sanitizedBuild = false;
#endif

}  // namespace sol::test
