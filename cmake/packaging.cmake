# `make package`: a Debian package of what `cmake --install` puts in place.
# The menu, icon, file-type and manual-page caches are refreshed by the
# triggers of the Debian packages that own them, so the package needs no
# scripts of its own.

include(GNUInstallDirs)

# Packaging builds only what is installed, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Debian's documentation folder goes by the package's name.
set(SOLITAIRE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/solitaire-vorlix)

# The history files are written by hand: each must begin with this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in changelogTop LIMIT_COUNT 1)
if(NOT changelogTop MATCHES "^solitaire-vorlix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog.in: the first entry is not version ${PROJECT_VERSION} "
                      "(project() in CMakeLists.txt): ${changelogTop}")
endif()
file(READ ${PROJECT_SOURCE_DIR}/app/desktop/solitaire-vorlix.metainfo.xml.in metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "app/desktop/solitaire-vorlix.metainfo.xml.in: the first release is "
                      "'${CMAKE_MATCH_1}', not version ${PROJECT_VERSION} (project() in CMakeLists.txt)")
endif()

# Debian wants manual pages and the changelog compressed, without a time
# stamp in the compressed file, so that the same input gives the same
# package.
function(install_gzipped source name destination)
  set(text ${PROJECT_BINARY_DIR}/packaging/${name})
  configure_file(${source} ${text} @ONLY)
  execute_process(COMMAND gzip -9n -c ${text} OUTPUT_FILE ${text}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${text}.gz DESTINATION ${destination})
endfunction()

install_gzipped(docs/solitaire.6 solitaire.6 ${CMAKE_INSTALL_MANDIR}/man6)
install_gzipped(docs/solitaire-solve.6 solitaire-solve.6 ${CMAKE_INSTALL_MANDIR}/man6)
install_gzipped(cmake/debian/changelog.in changelog ${SOLITAIRE_DOCDIR})

configure_file(cmake/debian/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${SOLITAIRE_DOCDIR})

# Software centres list the program by this entry, named after the menu
# entry's id.
configure_file(app/desktop/solitaire-vorlix.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${SOLITAIRE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${SOLITAIRE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solitaire-vorlix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "peg solitaire trainer and solver for the 33-hole board")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Play jumps by dragging balls, replay a game step by step, or let the
computer find solutions that end with one ball in the centre, one for each
press of GO. Twelve preset start positions, or place the balls yourself.
A trainer knows every winnable position: keys show a jump that keeps the
game winnable, every ball that has one, whether the centre can still be
reached, and take moves back to the last winnable position.
Games are saved in 82-byte .sol files; finished solutions print together on
one sheet. solitaire-solve runs the same search from the command line.")
set(CPACK_PACKAGE_CONTACT ${SOLITAIRE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SOLITAIRE_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Qt libraries the programs link, found by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces fontconfig gives for Arial and for the list's arrows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# Folders and control files as Debian has them, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Checks made when `cpack` runs.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)
include(CPack)
