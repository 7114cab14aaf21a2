# Read by cpack as it starts: the Debian package's dependencies, from the
# shared libraries the game's program links, as dpkg-shlibdeps names them
# (the one program of the package; see cmake/Install.cmake).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
include("${CPACK_VELTMARK_PROGRAM_FILE}")
find_program(_shlibdeps dpkg-shlibdeps)
if(NOT _shlibdeps)
  message(FATAL_ERROR "dpkg-shlibdeps is not installed: it names the package's dependencies (package dpkg-dev)")
endif()
# dpkg-shlibdeps reads a source package's folder: an empty debian/control
# stands for one.
set(_folder "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps")
file(REMOVE_RECURSE "${_folder}")
file(WRITE "${_folder}/debian/control" "")
execute_process(COMMAND "${_shlibdeps}" --ignore-missing-info -O "${VELTMARK_PACKAGE_PROGRAM}"
                WORKING_DIRECTORY "${_folder}"
                OUTPUT_VARIABLE _found ERROR_VARIABLE _error RESULT_VARIABLE _result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${_folder}")
if(NOT _result EQUAL 0 OR NOT _found MATCHES "shlibs:Depends=(.+)")
  message(FATAL_ERROR "dpkg-shlibdeps could not name the dependencies of ${VELTMARK_PACKAGE_PROGRAM}: ${_error}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
