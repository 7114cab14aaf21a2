# The layout audit of every screen a player reaches, headless
# (e2e/LayoutAuditTest.cpp), one CTest case per test, each its own process:
#   LayoutAuditMeasures.*     the checks find the faults of screens spoiled on
#                             purpose;
#   LayoutAuditTileWindows.*  the tile windows over the HUD tests' field;
#   LayoutAudit.FrontEnd      the front end's screens, every badges page and
#   LayoutAudit.Mission       encyclopedia entry; a mission, its windows and
#                             results (label "layout").
# The two walks take about a minute and a half each in the optimised build
# and several times that under the sanitizers: a sanitizer build leaves them
# out, and CI runs them in its optimised build (ctest -L layout), which
# builds this program alone (VELTMARK_LAYOUT_AUDIT=ON without the tests).
# The faults known today are listed in e2e/layout_audit_known.txt.
find_package(GTest REQUIRED)
set(_audit_tests "${PROJECT_SOURCE_DIR}/tests")
include("${_audit_tests}/TestSupport.cmake")
add_executable(layout_audit_tests "${_audit_tests}/e2e/LayoutAuditTest.cpp")
target_include_directories(layout_audit_tests PRIVATE "${_audit_tests}")
target_link_libraries(layout_audit_tests PRIVATE veltmark_game_gui veltmark_hud veltmark_autoplay_lib
  veltmark_data veltmark_testsupport_render veltmark_atlasgen_lib veltmark_ids GTest::gtest GTest::gtest_main)
target_compile_definitions(layout_audit_tests PRIVATE VELTMARK_ASSET_DIR="${VELTMARK_ASSET_DIR}"
  VELTMARK_TEST_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/tests/artifacts"
  VELTMARK_ART_CATALOGUE="${PROJECT_SOURCE_DIR}/data/art_catalogue.txt"
  VELTMARK_ART_DIR="${CMAKE_BINARY_DIR}/src"
  VELTMARK_DEFS_DIR="${PROJECT_SOURCE_DIR}/data/defs"
  VELTMARK_DEFS_FIELD="${_audit_tests}/data/defs/field"
  VELTMARK_LAYOUT_AUDIT_KNOWN="${_audit_tests}/e2e/layout_audit_known.txt")
add_dependencies(layout_audit_tests veltmark_assets)
set(_audit_cases LayoutAuditMeasures.EachCheckFindsItsFault LayoutAuditMeasures.EachLayoutCheckFindsItsFault
  LayoutAuditTileWindows.BuildTowerBuildingAndForest LayoutAuditTileWindows.TowersOnTheLastRowOfAFullMap)
if(NOT VELTMARK_SANITIZE)
  list(APPEND _audit_cases LayoutAudit.FrontEnd LayoutAudit.Mission)
endif()
foreach(_case IN LISTS _audit_cases)
  add_test(NAME ${_case} COMMAND layout_audit_tests --gtest_filter=${_case})
  set_tests_properties(${_case} PROPERTIES TIMEOUT 400 LABELS layout
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
