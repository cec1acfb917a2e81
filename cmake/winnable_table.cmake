# The table of winnable positions: made once at build time by a tool that
# runs on the build machine, installed with the programs, and found by them
# at run time in the data folder beside their own folder
# (tables/table_places.h). The tool is built in tablemaker/.
include(GNUInstallDirs)

set(WINNABLE_TABLE_NAME winnable-positions.tbl)
set(TABLE_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/solitaire-vorlix)
# The one path the programs carry: the tables' folder as seen from the
# programs' folder ("../share/solitaire-vorlix"). The build tree keeps the
# installed layout, so the same path leads from build/app to the build's
# own tables.
file(RELATIVE_PATH TABLE_FOLDER_FROM_PROGRAMS ${CMAKE_INSTALL_PREFIX}/${SOLITAIRE_PROGRAM_DIR}
     ${CMAKE_INSTALL_PREFIX}/${TABLE_INSTALL_DIR})
get_target_property(programs_build_dir solitaire-solve BINARY_DIR)
cmake_path(ABSOLUTE_PATH TABLE_FOLDER_FROM_PROGRAMS BASE_DIRECTORY ${programs_build_dir} NORMALIZE
           OUTPUT_VARIABLE TABLE_BUILD_DIR)
set(BUILD_TREE_TABLE ${TABLE_BUILD_DIR}/${WINNABLE_TABLE_NAME})

set(SOLITAIRE_REUSE_WINNABLE_TABLE "" CACHE FILEPATH
  "a table of winnable positions made by another build folder, used instead of making one here")

if(SOLITAIRE_REUSE_WINNABLE_TABLE)
  # The sanitized build reuses the release build's file (the Makefile says
  # where): the tool takes a minute or two and its output is the same. A
  # link in this build's data folder leads its programs there.
  set(WINNABLE_TABLE_FILE ${SOLITAIRE_REUSE_WINNABLE_TABLE})
  add_custom_command(
    OUTPUT ${BUILD_TREE_TABLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLE_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${WINNABLE_TABLE_FILE} ${BUILD_TREE_TABLE}
    COMMENT "Linking the reused table of winnable positions"
    VERBATIM)
else()
  set(WINNABLE_TABLE_FILE ${BUILD_TREE_TABLE})
  add_custom_command(
    OUTPUT ${WINNABLE_TABLE_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLE_BUILD_DIR}
    COMMAND make_winnable_table ${WINNABLE_TABLE_FILE}
    DEPENDS make_winnable_table
    COMMENT "Finding every winnable position (about a minute)"
    VERBATIM)
endif()
add_custom_target(winnable_table ALL DEPENDS ${BUILD_TREE_TABLE})

target_compile_definitions(tables PRIVATE TABLE_FOLDER_FROM_PROGRAMS="${TABLE_FOLDER_FROM_PROGRAMS}")
if(SOLITAIRE_SANITIZE)
  # The tools' own copy of the reading side (tables/CMakeLists.txt).
  target_compile_definitions(tables_for_tools PRIVATE TABLE_FOLDER_FROM_PROGRAMS="${TABLE_FOLDER_FROM_PROGRAMS}")
endif()
# The programs need the file to run, packaging too.
foreach(program solitaire solitaire-solve)
  if(TARGET ${program})
    add_dependencies(${program} winnable_table)
  endif()
endforeach()
install(FILES ${WINNABLE_TABLE_FILE} DESTINATION ${TABLE_INSTALL_DIR})
