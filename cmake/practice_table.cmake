# The table of practice positions: made at build time from the tables of
# winnable positions and of fewest moves, beside whose files it lies (the
# programs look for it there), so that a build folder that reuses another's
# tables reuses this one too.
set(PRACTICE_TABLE_FILE ${winnable_table_folder}/practice-positions.tbl)
set(BUILD_TREE_PRACTICE_TABLE ${TABLE_BUILD_DIR}/practice-positions.tbl)

if(SOLITAIRE_REUSE_WINNABLE_TABLE)
  add_custom_command(
    OUTPUT ${BUILD_TREE_PRACTICE_TABLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLE_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${PRACTICE_TABLE_FILE} ${BUILD_TREE_PRACTICE_TABLE}
    COMMENT "Linking the reused table of practice positions"
    VERBATIM)
  add_custom_target(practice_table ALL DEPENDS ${BUILD_TREE_PRACTICE_TABLE})
else()
  add_custom_command(
    OUTPUT ${PRACTICE_TABLE_FILE}
    COMMAND make_practice_table ${WINNABLE_TABLE_FILE} ${FEWEST_TABLE_FILE} ${PRACTICE_TABLE_FILE}
    DEPENDS make_practice_table ${WINNABLE_TABLE_FILE} ${FEWEST_TABLE_FILE}
    COMMENT "Listing the practice positions by level (about half a minute)"
    VERBATIM)
  add_custom_target(practice_table ALL DEPENDS ${PRACTICE_TABLE_FILE})
  add_dependencies(practice_table fewest_table)
endif()

foreach(program solitaire solitaire-solve)
  if(TARGET ${program})
    add_dependencies(${program} practice_table)
  endif()
endforeach()
install(FILES ${PRACTICE_TABLE_FILE} DESTINATION ${TABLE_INSTALL_DIR})
