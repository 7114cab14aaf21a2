# What `cmake --install <build> [--prefix P]` (DESTDIR honoured) puts where,
# in the GNUInstallDirs layout: the game as bin/ashen-td2; every file its
# asset manifest lists (the generated pictures, sounds, fonts and definition
# files) with the manifest itself in share/ashen-td2/, where the installed
# game looks first; the desktop entry, the icons and the AppStream metadata;
# the license and credits in share/doc/ashen-td2/. Nothing else of the build
# folder, and nothing of the tests. CPack's Debian package is made of the
# same rules (scripts/package).

# The desktop knows the game by the program's own reverse-domain identifier.
set(_entry_header "${PROJECT_SOURCE_DIR}/src/app/ApplicationEntry.h")
file(STRINGS "${_entry_header}" _package_line REGEX "PACKAGE = \"[^\"]+\"")
if(NOT _package_line MATCHES "PACKAGE = \"([^\"]+)\"")
  message(FATAL_ERROR "No PACKAGE identifier in ${_entry_header}")
endif()
set(ASHEN_TD2_APP_ID "${CMAKE_MATCH_1}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_entry_header}")
set(ASHEN_TD2_HOMEPAGE "https://veltmark.game/ashen-td2/")
# The code and the game's own recipes carry no license yet; the rest is
# that of the outside sources the data is made with (CREDITS.md).
set(ASHEN_TD2_PROJECT_LICENSE
    "LicenseRef-proprietary AND CC-BY-3.0 AND Apache-2.0 AND GPL-2.0-only AND LicenseRef-ParaType-Free-Font")

set(_install_data "${PROJECT_SOURCE_DIR}/data/install")
set(ASHEN_TD2_DESKTOP_FILE "${CMAKE_BINARY_DIR}/install/${ASHEN_TD2_APP_ID}.desktop")
set(ASHEN_TD2_METAINFO_FILE "${CMAKE_BINARY_DIR}/install/${ASHEN_TD2_APP_ID}.metainfo.xml")
configure_file("${_install_data}/ashen-td2.desktop.in" "${ASHEN_TD2_DESKTOP_FILE}" @ONLY)
configure_file("${_install_data}/ashen-td2.metainfo.xml.in" "${ASHEN_TD2_METAINFO_FILE}" @ONLY)

install(PROGRAMS "$<TARGET_FILE:ashen_td2>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME ashen-td2)
# Stripped when asked (`cmake --install --strip`, the package), as install(TARGETS)
# would: that rule cannot rename the program.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ashen-td2\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES "${ASHEN_TD2_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${ASHEN_TD2_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${_install_data}/copyright" "${PROJECT_SOURCE_DIR}/CREDITS.md"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/ashen-td2")
# The data and the icons as the build made them: read from the manifest at
# install time, so that the list is the one the game reads.
install(CODE "set(VELTMARK_DATA_FROM \"${VELTMARK_ASSET_DIR}\")
set(VELTMARK_DATA_TO \"${VELTMARK_DATA_INSTALL_DIR}\")
set(VELTMARK_ICONS_TO \"${CMAKE_INSTALL_DATADIR}/icons/hicolor\")
set(VELTMARK_APP_ID \"${ASHEN_TD2_APP_ID}\")")
install(SCRIPT "${PROJECT_SOURCE_DIR}/cmake/InstallData.cmake")

# The Debian package: ashen-td2_<version>_amd64.deb, its dependencies read
# from the shared libraries the program links (dpkg-shlibdeps, run by
# cmake/PackageDepends.cmake when cpack starts).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ashen-td2)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Veltmark)
set(CPACK_PACKAGE_CONTACT "Veltmark <ashen-td2@veltmark.game>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower-defence game: guard your gems as a dark overlord")
set(CPACK_PACKAGE_DESCRIPTION "Heroes come in waves to carry off your gems: build towers of orcs, undead
and demons, cast spells and seize buildings over a campaign of 24 levels,
each by day and by night.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ashen-td2)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# CPack's own reading of them starts `file` on every file of the package
# (about 440) to find its programs, a minute of process starts; the package
# holds one program, and that is the one read.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/install/PackageProgram.cmake"
     CONTENT "set(VELTMARK_PACKAGE_PROGRAM \"$<TARGET_FILE:ashen_td2>\")\n")
set(CPACK_VELTMARK_PROGRAM_FILE "${CMAKE_BINARY_DIR}/install/PackageProgram.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ASHEN_TD2_HOMEPAGE}")
# The pictures and sounds are compressed already: gzip packs them in seconds.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
