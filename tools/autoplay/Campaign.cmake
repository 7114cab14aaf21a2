# The campaign's cases (label "campaign"), one CTest case per level, mode and
# player so that they run in parallel, each played by the "autoplay" program
# on the built definition files:
#   campaign_simple_<level>_<mode>  the simple player, with the skills a person holds
#                                   by then, wins (seed 1), day and night;
#   campaign_seed<n>_<level>        it wins by day with the seeds 2 to 6 too;
#   campaign_margin_<level>         it also wins by day with seed 2 on 0.8 of the gold economy;
#   campaign_noupgrade_<level>      the simple player that never upgrades (no skill),
#                                   by day: it wins the first two levels (the
#                                   first boss's armour wants upgraded towers);
#   campaign_random_<level>         the random player, by day: it wins the first two;
#   campaign_idle_<level>           the idle player loses by day;
#   campaign_<race>_<level>         the simple player (skills as above) with one race's towers only
#                                   (orc, undead, demon) wins by day (seed 1) on
#                                   one level of each chapter where every race
#                                   alone wins, so that no race falls behind;
#   campaign_steady_<level>         the steady player (ten towers, its strongest
#                                   upgraded first, no skill) wins those levels too;
#   campaign_casual_<level>         the casual player, who plays as a person new to
#                                   the game with the skills he holds by then, by day
#                                   on levels 1-6 and on a boss
#                                   level of each later chapter, each on a seed of
#                                   its own: a win, but on the bosses of levels
#                                   15, 18 and 24 only recorded (_campaign_casual_seeds);
#   campaign_outcome                joins every case's row into campaign_outcome.tsv,
#                                   prints it and draws campaign_outcome.png;
#   campaign_targets                checks the table against what the players'
#                                   strengths and the economy must show (the simple
#                                   player's towers, the casual player's gold at a
#                                   wave's start and unspent, on its boss levels and
#                                   on the others apart, the simple player's unspent
#                                   gold, the night against the day, the weaker
#                                   players' losses).
# The sanitizer build plays levels 1, 12 and 24 by day with the simple and the
# idle players, and the margin case on level 1 only, to stay within CI's time
# on two cores (the margin's gold scale takes no other code path); the
# optimised build plays them all. A case's time limit is a few times its
# length: a hang fails in minutes.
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

  # One level a chapter that each race carries alone on seed after seed.
  set(_campaign_every_race_levels 2 5 8 10 14 16 20 23)
  # The casual player's cases as level:seed:end. The seeds stay outside
  # 101-300, the seeds the balance is measured on with the sweep, so that a
  # tuning that only suits the cases' seeds shows there. The later
  # chapters' bosses of levels 15, 18 and 24 the casual player loses on one
  # seed in twenty to one in five in the sweep (seed 1 of level 15 among
  # them): one seed guards little there, and those plays are recorded for
  # the table and its checks ("any").
  set(_campaign_casual_seeds 1:1:won 2:1:won 3:1:won 4:1:won 5:1:won 6:1:won 9:1:won 12:1:won 15:1:any 18:1:any
    21:1:won 24:1:any)
  set(_campaign_tests)
  set(_campaign_rows)
  # name, expected end, then the program's arguments.
  function(_campaign_case name expect)
    set(_row "${_campaign_rows_dir}/${name}.tsv")
    add_test(NAME ${name} COMMAND autoplay ${ARGN} --row "${_row}" --expect ${expect})
    if(VELTMARK_SANITIZE)
      set(_timeout 300)
    else()
      set(_timeout 120)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS campaign TIMEOUT ${_timeout})
    set(_campaign_tests ${_campaign_tests} ${name} PARENT_SCOPE)
    set(_campaign_rows ${_campaign_rows} "${_row}" PARENT_SCOPE)
  endfunction()

  foreach(_level ${_campaign_levels})
    foreach(_mode ${_campaign_modes})
      _campaign_case(campaign_simple_${_level}_${_mode} won
        --level ${_level} --mode ${_mode} --player simple --seed 1)
    endforeach()
    if(NOT VELTMARK_SANITIZE OR _level EQUAL 1)
      _campaign_case(campaign_margin_${_level} won
        --level ${_level} --mode day --player simple --seed 2 --gold-scale 0.8)
    endif()
    _campaign_case(campaign_idle_${_level} lost
      --level ${_level} --mode day --player nothing --seed 1)
    if(NOT VELTMARK_SANITIZE)
      foreach(_seed RANGE 2 6)
        _campaign_case(campaign_seed${_seed}_${_level} won
          --level ${_level} --mode day --player simple --seed ${_seed})
      endforeach()
      # The weaker players must win the first levels (two each: the General
      # of level 3 is armoured against towers that are never upgraded);
      # later they only give rows.
      foreach(_weaker noupgrade:2 random:2)
        string(REPLACE ":" ";" _weaker "${_weaker}")
        list(GET _weaker 0 _player)
        list(GET _weaker 1 _wins)
        set(_expect any)
        if(_level LESS_EQUAL _wins)
          set(_expect won)
        endif()
        _campaign_case(campaign_${_player}_${_level} ${_expect}
          --level ${_level} --mode day --player ${_player} --seed 1)
      endforeach()
      if(_level IN_LIST _campaign_every_race_levels)
        foreach(_race orc undead demon)
          _campaign_case(campaign_${_race}_${_level} won
            --level ${_level} --mode day --player simple --races ${_race} --seed 1)
        endforeach()
        _campaign_case(campaign_steady_${_level} won
          --level ${_level} --mode day --player steady --seed 1)
      endif()
    endif()
  endforeach()

  if(NOT VELTMARK_SANITIZE)
    foreach(_case ${_campaign_casual_seeds})
      string(REPLACE ":" ";" _case "${_case}")
      list(GET _case 0 _level)
      list(GET _case 1 _seed)
      list(GET _case 2 _expect)
      _campaign_case(campaign_casual_${_level} ${_expect} --level ${_level} --mode day --player casual --seed ${_seed})
    endforeach()
  endif()

  # A row of an earlier run must not stand in for a case that wrote none.
  add_test(NAME campaign_clear_rows COMMAND "${CMAKE_COMMAND}" -E rm -f ${_campaign_rows})
  set_tests_properties(campaign_clear_rows PROPERTIES LABELS campaign FIXTURES_SETUP campaign_rows)
  set_tests_properties(${_campaign_tests} PROPERTIES FIXTURES_REQUIRED campaign_rows)
  add_test(NAME campaign_outcome
    COMMAND autoplay --join "${CMAKE_BINARY_DIR}/campaign_outcome.tsv" --chart
            "${CMAKE_BINARY_DIR}/campaign_outcome.png" ${_campaign_rows})
  set_tests_properties(campaign_outcome PROPERTIES LABELS campaign DEPENDS "${_campaign_tests}")
  if(NOT VELTMARK_SANITIZE)
    add_test(NAME campaign_targets
      COMMAND autoplay --targets "${CMAKE_BINARY_DIR}/campaign_outcome.tsv")
    set_tests_properties(campaign_targets PROPERTIES LABELS campaign DEPENDS campaign_outcome)
  endif()
endif()
