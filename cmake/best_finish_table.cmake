# The table of best finishes for the positions reached from the start of
# "solitair": made at build time from the table of winnable positions,
# beside whose file it lies (the programs look for it there), as the table
# of fewest moves, so that a build folder that reuses another's table
# reuses this one too.
set(BEST_FINISH_TABLE_FILE ${winnable_table_folder}/best-finishes.tbl)
set(BUILD_TREE_BEST_FINISH_TABLE ${TABLE_BUILD_DIR}/best-finishes.tbl)

if(SOLITAIRE_REUSE_WINNABLE_TABLE)
  # Linked into this build's data folder beside the linked winnable table.
  add_custom_command(
    OUTPUT ${BUILD_TREE_BEST_FINISH_TABLE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLE_BUILD_DIR}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${BEST_FINISH_TABLE_FILE} ${BUILD_TREE_BEST_FINISH_TABLE}
    COMMENT "Linking the reused table of best finishes"
    VERBATIM)
  add_custom_target(best_finish_table ALL DEPENDS ${BUILD_TREE_BEST_FINISH_TABLE})
else()
  # The tool is built in tablemaker/, as the other two.
  add_custom_command(
    OUTPUT ${BEST_FINISH_TABLE_FILE}
    COMMAND make_best_finish_table ${WINNABLE_TABLE_FILE} ${BEST_FINISH_TABLE_FILE}
    DEPENDS make_best_finish_table ${WINNABLE_TABLE_FILE}
    COMMENT "Finding the best finish of every position reached from solitair"
    VERBATIM)
  add_custom_target(best_finish_table ALL DEPENDS ${BEST_FINISH_TABLE_FILE})
  add_dependencies(best_finish_table winnable_table)
endif()

foreach(program solitaire solitaire-solve)
  if(TARGET ${program})
    add_dependencies(${program} best_finish_table)
  endif()
endforeach()
install(FILES ${BEST_FINISH_TABLE_FILE} DESTINATION ${TABLE_INSTALL_DIR})
