# ctest runs a GoogleTest program once per test suite, not once per test:
# under the sanitizers a test program takes a few tenths of a second just to
# start (the window's tests most), which over some four hundred tests was
# more than a third of the sanitized run.
#
# The suites are listed when ctest runs (as gtest_discover_tests does in
# PRE_TEST mode), so building a test program never runs it. Each entry is
# named after its suite ("SolveCli", "Seeds/StressTest"), its
# cost is its number of tests times the program's weight (1 unless given:
# a program whose tests take seconds each says so), so that ctest starts
# the long ones first on a fresh build, and it carries the given
# properties (time limit, labels, environment).
#
#   gtest_suites(<target> [WEIGHT <n>] [PROPERTIES <name> <value>...])

set(GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(gtest_suites target)
  cmake_parse_arguments(S "" "WEIGHT" "PROPERTIES" ${ARGN})
  if(NOT S_WEIGHT)
    set(S_WEIGHT 1)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(GENERATE OUTPUT ${base}_suites_include.cmake CONTENT
"set(GTEST_SUITES_EXE \"$<TARGET_FILE:${target}>\")
set(GTEST_SUITES_LIST \"${base}_suites.cmake\")
set(GTEST_SUITES_PROPERTIES \"${S_PROPERTIES}\")
set(GTEST_SUITES_WEIGHT ${S_WEIGHT})
if(NOT EXISTS \"\${GTEST_SUITES_EXE}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
else()
  # Listed again when the program or its properties (this file) changed.
  if(NOT EXISTS \"\${GTEST_SUITES_LIST}\" OR \"\${GTEST_SUITES_EXE}\" IS_NEWER_THAN \"\${GTEST_SUITES_LIST}\"
     OR \"${base}_suites_include.cmake\" IS_NEWER_THAN \"\${GTEST_SUITES_LIST}\")
    include(\"${GTEST_SUITES_SCRIPT}\")
    gtest_suites_write_list()
  endif()
  include(\"\${GTEST_SUITES_LIST}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()

# Run by ctest through the include file above: lists the program's tests
# and writes one add_test per suite into the list file.
macro(gtest_suites_write_list)
  execute_process(COMMAND "${GTEST_SUITES_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${GTEST_SUITES_EXE} --gtest_list_tests failed (${result}):\n${errors}")
  endif()
  # "Suite." or "Prefix/Suite." starts a suite, an indented line is one of
  # its tests. Comments ("  # GetParam() = ...") go before the listing is
  # split into lines, as they may hold brackets or semicolons.
  string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]+$" AND NOT suite STREQUAL "")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  set(out "")
  foreach(suite IN LISTS suites)
    math(EXPR cost_${suite} "${count_${suite}} * ${GTEST_SUITES_WEIGHT}")
    string(APPEND out "add_test([==[${suite}]==] \"${GTEST_SUITES_EXE}\" [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES COST ${cost_${suite}} ${GTEST_SUITES_PROPERTIES})\n")
  endforeach()
  file(WRITE "${GTEST_SUITES_LIST}" "${out}")
endmacro()
