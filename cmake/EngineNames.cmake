# The engine and the platform know no game: no quoted text of their sources
# holds a word that names one of the game's races, spells or resources. The
# races are read from the game's race table, the spells from the game's list
# of the spells file's elements, and the resource words are given; a name the
# engine's own rules must use is allowed in exactly one file each, and
# ARCHITECTURE.md says which and why.
#   cmake -DROOT=<folder> -DFOLDERS=<folders below ROOT> -DRACES=<RACE_ID.h>
#         -DSPELLS=<SpellSupport.h> -DWORDS=<words, by ";" or ","> -DALLOWED=<file>:<word>;...
#         -P EngineNames.cmake
# Every quoted name is listed with its file, line and word, and the script
# fails; words match whole and in any case ("Skull drop" quotes skull).
cmake_minimum_required(VERSION 3.25)

foreach(_required ROOT FOLDERS RACES SPELLS)
  if(NOT ${_required})
    message(FATAL_ERROR "usage: cmake -DROOT=... -DFOLDERS=... -DRACES=... -DSPELLS=... [-DWORDS=...] "
      "[-DALLOWED=...] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()

# The quoted texts of a table's lines that match the pattern.
function(_names_of file pattern out)
  file(STRINGS "${file}" _lines REGEX "${pattern}")
  set(_names "")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Za-z0-9]+\"" _quoted "${_line}")
    foreach(_name IN LISTS _quoted)
      string(REPLACE "\"" "" _name "${_name}")
      list(APPEND _names "${_name}")
    endforeach()
  endforeach()
  set(${out} ${_names} PARENT_SCOPE)
endfunction()

_names_of("${RACES}" "static inline const std::string" _races)
# The spells: the quoted texts of the list SPELL_ELEMENTS = { ... }.
file(READ "${SPELLS}" _spell_table)
set(_spells "")
if(_spell_table MATCHES "SPELL_ELEMENTS = {([^}]*)}")
  string(REGEX MATCHALL "\"[A-Za-z0-9]+\"" _spells "${CMAKE_MATCH_1}")
  string(REPLACE "\"" "" _spells "${_spells}")
endif()
list(LENGTH _races _race_count)
list(LENGTH _spells _spell_count)
# A table read wrongly would leave nothing to look for.
if(_race_count LESS 3 OR _spell_count LESS 7)
  message(FATAL_ERROR "Engine names: read ${_race_count} races from ${RACES} and ${_spell_count} spells "
    "from ${SPELLS}")
endif()
# The words may come apart by commas too, for callers that pass the
# arguments on through a function (where an escaped ";" splits).
string(REPLACE "," ";" WORDS "${WORDS}")
set(_names ${_races} ${_spells} ${WORDS})
string(TOLOWER "${_names}" _names)
list(REMOVE_DUPLICATES _names)

set(_faults "")
set(_texts 0)
foreach(_folder IN LISTS FOLDERS)
  file(GLOB_RECURSE _sources "${ROOT}/${_folder}/*.h" "${ROOT}/${_folder}/*.cpp")
  list(SORT _sources)
  foreach(_source IN LISTS _sources)
    file(RELATIVE_PATH _shown "${ROOT}" "${_source}")
    file(READ "${_source}" _text)
    # One list entry per line: the characters CMake's lists treat apart are
    # none of a name's.
    string(REGEX REPLACE "[][;\\]" "_" _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    set(_number 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _number "${_number} + 1")
      if(_line MATCHES "^[ \t]*(//|\\*)" OR NOT _line MATCHES "\"")
        continue()
      endif()
      string(REGEX MATCHALL "\"[^\"]*\"" _quoted "${_line}")
      foreach(_literal IN LISTS _quoted)
        math(EXPR _texts "${_texts} + 1")
        string(REGEX MATCHALL "[A-Za-z0-9]+" _words "${_literal}")
        foreach(_word IN LISTS _words)
          string(TOLOWER "${_word}" _lower)
          if(NOT _lower IN_LIST _names OR "${_shown}:${_lower}" IN_LIST ALLOWED)
            continue()
          endif()
          list(APPEND _faults "${_shown}:${_number}: quotes the game's name \"${_word}\" in ${_literal}")
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_texts EQUAL 0)
  message(FATAL_ERROR "Engine names: found no quoted text under ${ROOT} (${FOLDERS})")
endif()
if(_faults)
  foreach(_fault IN LISTS _faults)
    message("${_fault}")
  endforeach()
  list(LENGTH _faults _fault_count)
  message(FATAL_ERROR "Engine names: ${_fault_count} quoted game name(s), listed above")
endif()
list(LENGTH _names _name_count)
message(STATUS "Engine names: ${_texts} quoted texts, none names one of the game's ${_name_count} names")
