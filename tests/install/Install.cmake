# The game as `cmake --install` lays it out: installed once into a scratch
# DESTDIR (a fixture), started from there, its desktop files validated, and
# the scratch folder removed.
set(_install_root "${CMAKE_BINARY_DIR}/install-test/root")
set(_install_prefix "/opt/ashen-td2")
add_test(NAME install.setup COMMAND sh -c "rm -rf \"$1\" && DESTDIR=\"$1\" \"$0\" --install \"$2\" --prefix \"$3\""
  "${CMAKE_COMMAND}" "${_install_root}" "${CMAKE_BINARY_DIR}" "${_install_prefix}")
add_test(NAME install.cleanup COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_install_root}")
set_tests_properties(install.setup PROPERTIES FIXTURES_SETUP installed)
set_tests_properties(install.cleanup PROPERTIES FIXTURES_CLEANUP installed)
add_test(NAME install.runs_from_the_installed_tree
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/run_installed.sh" "${_install_root}${_install_prefix}" bin/ashen-td2)
add_test(NAME install.desktop_files_validate
  COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/validate_installed.sh" "${_install_root}${_install_prefix}" "${ASHEN_TD2_APP_ID}")
set_tests_properties(install.runs_from_the_installed_tree install.desktop_files_validate
  PROPERTIES FIXTURES_REQUIRED installed TIMEOUT 300)
# Skipped (with the reason) where the validators are not installed.
set_tests_properties(install.desktop_files_validate PROPERTIES SKIP_RETURN_CODE 77)
