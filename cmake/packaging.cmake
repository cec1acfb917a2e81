# `make package`: a Debian package of what `cmake --install` puts in place.
# The menu, icon and file-type caches are refreshed by the triggers of the
# Debian packages that own them, so the package needs no scripts of its own.

# Packaging builds only what is installed, not the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solitaire-vorlix)
set(CPACK_PACKAGE_VERSION 2.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "peg solitaire trainer and solver for the 33-hole board")
set(CPACK_PACKAGE_DESCRIPTION
    "Play jumps by dragging balls, replay a game step by step, or let the computer find solutions that end with one ball in the centre. Games are saved in 82-byte .sol files; solitaire-solve searches from the command line.")
set(CPACK_PACKAGE_CONTACT "solitaire vorlix developers <solitaire@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Qt libraries the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces fontconfig gives for Arial and for the list's arrows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
