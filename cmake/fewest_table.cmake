# The table of fewest moves: made at build time from the table of winnable
# positions, beside whose file it lies (the programs look for it there), so
# that a build folder that reuses another's table reuses this one too.
cmake_path(GET WINNABLE_TABLE_FILE PARENT_PATH winnable_table_folder)
set(FEWEST_TABLE_FILE ${winnable_table_folder}/fewest-moves.tbl)
set(BUILD_TREE_FEWEST_TABLE ${TABLE_BUILD_DIR}/fewest-moves.tbl)

if(SOLITAIRE_REUSE_WINNABLE_TABLE)
  # Linked into this build's data folder beside the linked winnable table.
  add_custom_command(
    OUTPUT ${BUILD_TREE_FEWEST_TABLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLE_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${FEWEST_TABLE_FILE} ${BUILD_TREE_FEWEST_TABLE}
    COMMENT "Linking the reused table of fewest moves"
    VERBATIM)
  add_custom_target(fewest_table ALL DEPENDS ${BUILD_TREE_FEWEST_TABLE})
else()
  # The tool is built in tablemaker/, as the one that makes the table of
  # winnable positions.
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
install(FILES ${FEWEST_TABLE_FILE} DESTINATION ${TABLE_INSTALL_DIR})
