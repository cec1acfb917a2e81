# Read by cpack. Without dpkg-shlibdeps CPack leaves out the package's
# dependencies on the Qt libraries and says nothing: stop instead.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps not found (Debian package dpkg-dev): without it the package would not "
                      "depend on the Qt libraries it needs")
endif()
