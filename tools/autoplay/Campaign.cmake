# The campaign's cases (label "campaign"), one CTest case per level and mode
# so that they run in parallel, each played by the "autoplay" program on the
# built definition files:
#   campaign_simple_<level>_<mode>  the simple player wins (seed 1), day and night;
#   campaign_margin_<level>         it also wins by day with seed 2 on 0.8 of the gold economy;
#   campaign_idle_<level>           the idle player loses by day;
#   campaign_outcome                joins every case's row into campaign_outcome.tsv and prints it.
# The sanitizer build plays levels 1, 12 and 24 by day only, to stay within
# CI's time on two cores; the optimised build plays them all.
option(VELTMARK_CAMPAIGN "Register the campaign cases of the auto-player" ON)

if(VELTMARK_CAMPAIGN)
  enable_testing()
  set(_campaign_rows_dir "${CMAKE_BINARY_DIR}/campaign")
  file(MAKE_DIRECTORY "${_campaign_rows_dir}")
  if(VELTMARK_SANITIZE)
    set(_campaign_levels 1 12 24)
    set(_campaign_modes day)
  else()
    set(_campaign_levels)
    foreach(_level RANGE 1 24)
      list(APPEND _campaign_levels ${_level})
    endforeach()
    set(_campaign_modes day night)
  endif()

  set(_campaign_tests)
  set(_campaign_rows)
  # name, expected end, then the program's arguments.
  function(_campaign_case name expect)
    set(_row "${_campaign_rows_dir}/${name}.tsv")
    add_test(NAME ${name} COMMAND autoplay ${ARGN} --row "${_row}" --expect ${expect})
    set_tests_properties(${name} PROPERTIES LABELS campaign TIMEOUT 600)
    set(_campaign_tests ${_campaign_tests} ${name} PARENT_SCOPE)
    set(_campaign_rows ${_campaign_rows} "${_row}" PARENT_SCOPE)
  endfunction()

  foreach(_level ${_campaign_levels})
    foreach(_mode ${_campaign_modes})
      _campaign_case(campaign_simple_${_level}_${_mode} won
        --level ${_level} --mode ${_mode} --player simple --seed 1)
    endforeach()
    _campaign_case(campaign_margin_${_level} won
      --level ${_level} --mode day --player simple --seed 2 --gold-scale 0.8)
    _campaign_case(campaign_idle_${_level} lost
      --level ${_level} --mode day --player nothing --seed 1)
  endforeach()

  # A row of an earlier run must not stand in for a case that wrote none.
  add_test(NAME campaign_clear_rows COMMAND "${CMAKE_COMMAND}" -E rm -f ${_campaign_rows})
  set_tests_properties(campaign_clear_rows PROPERTIES LABELS campaign FIXTURES_SETUP campaign_rows)
  set_tests_properties(${_campaign_tests} PROPERTIES FIXTURES_REQUIRED campaign_rows)
  add_test(NAME campaign_outcome
    COMMAND autoplay --join "${CMAKE_BINARY_DIR}/campaign_outcome.tsv" ${_campaign_rows})
  set_tests_properties(campaign_outcome PROPERTIES LABELS campaign DEPENDS "${_campaign_tests}")
endif()
