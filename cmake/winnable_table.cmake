# The table of winnable positions: made once at build time by a tool that
# runs on the build machine, installed with the programs, and found by them
# at run time (trainer/winnable_table.cpp says where they look).
include(GNUInstallDirs)

set(WINNABLE_TABLE_NAME winnable-positions.tbl)
set(WINNABLE_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/solitaire-vorlix)
set(SOLITAIRE_WINNABLE_TABLE "" CACHE FILEPATH
  "a table of winnable positions made by another build folder, used instead of making one here")

if(SOLITAIRE_WINNABLE_TABLE)
  # The sanitized build reuses the release build's file (the Makefile says
  # where): the tool takes a minute or two and its output is the same.
  set(WINNABLE_TABLE_FILE ${SOLITAIRE_WINNABLE_TABLE})
  add_custom_target(winnable_table)
else()
  set(WINNABLE_TABLE_FILE ${PROJECT_BINARY_DIR}/${WINNABLE_DATA_SUBDIR}/${WINNABLE_TABLE_NAME})
  # Plain C++ on its own sources, not the trainer library, so that it is
  # built optimised and without the sanitizers in every build folder.
  add_executable(make_winnable_table
    ${PROJECT_SOURCE_DIR}/trainer/make_winnable_table.cpp ${PROJECT_SOURCE_DIR}/trainer/winnable_sweep.cpp)
  folder_includes(make_winnable_table engine PRIVATE)
  folder_includes(make_winnable_table trainer PRIVATE)
  set_property(TARGET make_winnable_table PROPERTY COMPILE_OPTIONS -O2 -Wall -Wextra)
  set_property(TARGET make_winnable_table PROPERTY LINK_OPTIONS "")
  find_package(Threads REQUIRED)
  target_link_libraries(make_winnable_table PRIVATE Threads::Threads)
  add_custom_command(
    OUTPUT ${WINNABLE_TABLE_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/${WINNABLE_DATA_SUBDIR}
    COMMAND make_winnable_table ${WINNABLE_TABLE_FILE}
    DEPENDS make_winnable_table
    COMMENT "Finding every winnable position (about a minute)"
    VERBATIM)
  add_custom_target(winnable_table ALL DEPENDS ${WINNABLE_TABLE_FILE})
endif()

target_compile_definitions(trainer PRIVATE
  WINNABLE_DATA_SUBDIR="${WINNABLE_DATA_SUBDIR}"
  WINNABLE_INSTALLED_FILE="${CMAKE_INSTALL_FULL_DATADIR}/solitaire-vorlix/${WINNABLE_TABLE_NAME}"
  WINNABLE_BUILT_FILE="${WINNABLE_TABLE_FILE}")
# The programs need the file to run, packaging too.
foreach(program solitaire solitaire-solve)
  if(TARGET ${program})
    add_dependencies(${program} winnable_table)
  endif()
endforeach()
install(FILES ${WINNABLE_TABLE_FILE} DESTINATION ${WINNABLE_DATA_SUBDIR})
