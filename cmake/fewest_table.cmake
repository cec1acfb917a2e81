# The table of fewest moves: made at build time from the table of winnable
# positions, beside whose file it lies (the programs look for it there), so
# that a build folder that reuses another's table reuses this one too.
cmake_path(GET WINNABLE_TABLE_FILE PARENT_PATH winnable_table_folder)
set(FEWEST_TABLE_FILE ${winnable_table_folder}/fewest-moves.tbl)

if(SOLITAIRE_WINNABLE_TABLE)
  add_custom_target(fewest_table)
else()
  # Plain C++ on its own sources, built optimised and without the
  # sanitizers, as the tool that makes the table of winnable positions.
  add_executable(make_fewest_table
    ${PROJECT_SOURCE_DIR}/trainer/make_fewest_table.cpp ${PROJECT_SOURCE_DIR}/trainer/fewest_sweep.cpp
    ${PROJECT_SOURCE_DIR}/trainer/winnable_table.cpp ${PROJECT_SOURCE_DIR}/trainer/table_mapping.cpp)
  folder_includes(make_fewest_table engine PRIVATE)
  folder_includes(make_fewest_table trainer PRIVATE)
  target_compile_definitions(make_fewest_table PRIVATE $<TARGET_PROPERTY:trainer,COMPILE_DEFINITIONS>)
  set_property(TARGET make_fewest_table PROPERTY COMPILE_OPTIONS -O2 -Wall -Wextra)
  set_property(TARGET make_fewest_table PROPERTY LINK_OPTIONS "")
  target_link_libraries(make_fewest_table PRIVATE Threads::Threads)
  add_custom_command(
    OUTPUT ${FEWEST_TABLE_FILE}
    COMMAND make_fewest_table ${WINNABLE_TABLE_FILE} ${FEWEST_TABLE_FILE}
    DEPENDS make_fewest_table ${WINNABLE_TABLE_FILE}
    COMMENT "Finding the fewest moves of every winnable position (about half a minute)"
    VERBATIM)
  add_custom_target(fewest_table ALL DEPENDS ${FEWEST_TABLE_FILE})
  add_dependencies(fewest_table winnable_table)
endif()

foreach(program solitaire solitaire-solve)
  if(TARGET ${program})
    add_dependencies(${program} fewest_table)
  endif()
endforeach()
install(FILES ${FEWEST_TABLE_FILE} DESTINATION ${WINNABLE_DATA_SUBDIR})
