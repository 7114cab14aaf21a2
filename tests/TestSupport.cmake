# The helpers that several test programs share, each compiled once into a
# library of its own that the programs link (listed among a program's sources
# it was compiled again for each one, a dozen and more times). Included by
# the tests and by the layout audit, which the optimised build makes alone.
#   veltmark_testsupport_render       asset libraries over files the tests
#                                     write, and pictures to draw
#                                     (render/RenderFixtures.h);
#   veltmark_testsupport_atlasreader  the generated atlases' pages decoded
#                                     (tools/AtlasReader.h).
# They are compiled with their own requirements only: what they link reaches
# a program's link, not its compiles, so that the programs' files compile
# with the flags they had.
include_guard(GLOBAL)
set(_support "${CMAKE_CURRENT_LIST_DIR}")
set_property(GLOBAL PROPERTY VELTMARK_TEST_SUPPORT_SOURCES "${_support}/render/RenderFixtures.cpp"
  "${_support}/tools/AtlasReader.cpp")
add_library(veltmark_testsupport_render STATIC "${_support}/render/RenderFixtures.cpp")
target_include_directories(veltmark_testsupport_render PRIVATE "${_support}")
target_link_libraries(veltmark_testsupport_render PRIVATE veltmark_display veltmark_stream)
add_library(veltmark_testsupport_atlasreader STATIC "${_support}/tools/AtlasReader.cpp")
target_include_directories(veltmark_testsupport_atlasreader PRIVATE "${_support}")
target_link_libraries(veltmark_testsupport_atlasreader PRIVATE nlohmann_json::nlohmann_json ZLIB::ZLIB)
# The reader decodes every generated page, twice over in the art tests:
# optimised in a debug build too (still under the sanitizers when they are on).
target_compile_options(veltmark_testsupport_atlasreader PRIVATE "$<$<CONFIG:Debug>:-O2>")
