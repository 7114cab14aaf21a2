# A screen reads its layout values by key (gui/Views.h: views::sub, num,
# integer, str, has) and a key its table does not hold reads as 0, an empty
# text or an empty record, silently. Run as a script,
#   cmake -DSOURCES=<folder> -DTABLES=<folder> [-DEXTRA=<folder>] -P LayoutKeys.cmake
# it takes every quoted key of such a read in the screens named below and
# fails, naming file, line and key, on one that none of the screen's tables
# holds at any depth (the tables are the JSON documents <name>.json of TABLES
# or EXTRA) and that is none of the common keys of a record. A file below SOURCES that reads keys but is not named here fails
# too, so a new screen says which tables it reads.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/SourceChecks.cmake")

# Each reader, relative to SOURCES, and the tables it reads.
set(VELTMARK_LAYOUT_READERS
  "gui/ScreenTitle.cpp=ScrTitle,Version"
  "gui/ScreenMap.cpp=ScrMap"
  "gui/ScreenStatistic.cpp=ScrStatistic"
  "gui/ScreenMissionMenu.cpp=ScrMissionMenu"
  "gui/ScreenSettings.cpp=ScrSettings"
  "gui/SettingsSliders.cpp=SettingsSliders"
  "gui/ScreenMessage.cpp=ScrMessageNightLevel,ScrMessageSkullGift"
  "gui/ScreenYesNoMessage.cpp=ScrMessageAdSafeGem,ScrMessageAdExtraXP"
  "gui/ScreenSkills.cpp=ScrSkills,WndYesNo"
  "gui/ScreenBadges.cpp=ScrBadges"
  "gui/ScreenInAppPurchase.cpp=ScrInAppPurchase"
  "gui/ScreenInAppMessage.cpp=ScrInAppMessage"
  "gui/InAppMessageElem.cpp=ScrInAppMessage"
  "gui/ScreenGrimoralia.cpp=ScrGrimoralia,GrimoraliaData,TowersStats,UnitStats,BuildingStats,Abilities"
  "gui/ScreenGrimoraliaSheets.cpp=ScrGrimoralia,GrimoraliaData,TowersStats,UnitStats,BuildingStats,Abilities"
  "gui/ScreenGrimoraliaShelves.cpp=ScrGrimoralia,GrimoraliaData,TowersStats,UnitStats,BuildingStats,Abilities")

# The common keys of a layout record, which the shared helpers read from any
# record, present or not (a button without a caption has no text box).
set(VELTMARK_LAYOUT_COMMON_KEYS x y type id textX textY textWidth textHeight textFont width height
  backLeftMargin backTopMargin backRightMargin backBottomMargin windowBackId hit_zone multiline options)

set(_veltmark_layout_read "views::(sub|num|integer|str|has)\\(")

# Sets _held_<table>_<key> for every key of the table's document.
macro(_veltmark_layout_keys table)
  set(_document "")
  foreach(_folder IN ITEMS "${TABLES}" "${EXTRA}")
    if(_folder AND EXISTS "${_folder}/${table}.json")
      set(_document "${_folder}/${table}.json")
    endif()
  endforeach()
  if(NOT _document)
    message(FATAL_ERROR "Layout keys: no table ${table}.json in ${TABLES} or ${EXTRA}")
  endif()
  file(READ "${_document}" _json)
  string(REGEX MATCHALL "\"[^\"]+\"[ \t\r\n]*:" _keys "${_json}")
  foreach(_key IN LISTS _keys)
    string(REGEX REPLACE "^\"([^\"]+)\".*" "\\1" _key "${_key}")
    set("_held_${table}_${_key}" TRUE)
  endforeach()
endmacro()

function(veltmark_check_layout_keys sources)
  get_filename_component(sources "${sources}" ABSOLUTE)
  foreach(_key IN LISTS VELTMARK_LAYOUT_COMMON_KEYS)
    set(_common_${_key} TRUE)
  endforeach()
  set(_faults "")
  set(_reads 0)
  set(_named "")
  set(_loaded "")
  foreach(_reader IN LISTS VELTMARK_LAYOUT_READERS)
    string(REGEX REPLACE "=.*" "" _file "${_reader}")
    string(REGEX REPLACE ".*=" "" _tables "${_reader}")
    string(REPLACE "," ";" _tables "${_tables}")
    list(APPEND _named "${_file}")
    foreach(_table IN LISTS _tables)
      if(NOT _table IN_LIST _loaded)
        _veltmark_layout_keys("${_table}")
        list(APPEND _loaded "${_table}")
      endif()
    endforeach()
    if(NOT EXISTS "${sources}/${_file}")
      list(APPEND _faults "${_file}: named as a reader of layout keys but missing")
      continue()
    endif()
    veltmark_matching_lines("${sources}/${_file}" "${_veltmark_layout_read}" _lines)
    foreach(_entry IN LISTS _lines)
      string(REGEX REPLACE "\\|.*" "" _number "${_entry}")
      string(REGEX REPLACE "^[0-9]+\\|" "" _line "${_entry}")
      # The key is the last argument of a read: a quoted word before its
      # closing parenthesis.
      string(REGEX MATCHALL ",[ \t]*\"[^\"]+\"\\)" _quoted "${_line}")
      foreach(_key IN LISTS _quoted)
        string(REGEX REPLACE "^,[ \t]*\"([^\"]+)\"\\)$" "\\1" _key "${_key}")
        math(EXPR _reads "${_reads} + 1")
        set(_held "${_common_${_key}}")
        foreach(_table IN LISTS _tables)
          if(_held_${_table}_${_key})
            set(_held TRUE)
            break()
          endif()
        endforeach()
        if(NOT _held)
          string(REPLACE ";" ", " _shown_tables "${_tables}")
          list(APPEND _faults "${_file}:${_number}: the key \"${_key}\" is in no table it reads (${_shown_tables})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # Every other file that reads keys must be named above.
  file(GLOB_RECURSE _files RELATIVE "${sources}" "${sources}/*.cpp" "${sources}/*.h")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    if(_file IN_LIST _named OR _file STREQUAL "gui/Views.h")
      continue()
    endif()
    file(STRINGS "${sources}/${_file}" _reading REGEX "${_veltmark_layout_read}[^)]*\"")
    if(_reading)
      list(APPEND _faults "${_file}: reads layout keys but names no table in cmake/LayoutKeys.cmake")
    endif()
  endforeach()
  if(_reads EQUAL 0)
    message(FATAL_ERROR "Layout keys: found no read of a key below ${sources}")
  endif()
  veltmark_fail_on_faults("Layout keys" ${_faults})
  list(LENGTH _named _reader_count)
  message(STATUS "Layout keys: ${_reads} quoted keys read by ${_reader_count} files, each held by a table it reads")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCES OR NOT TABLES)
    message(FATAL_ERROR "usage: cmake -DSOURCES=<folder> -DTABLES=<folder> [-DEXTRA=<folder>] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  veltmark_check_layout_keys("${SOURCES}")
endif()
