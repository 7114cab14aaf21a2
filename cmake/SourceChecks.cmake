# What the checks of the sources run as scripts share.

# Fails naming every fault on a line of its own, as compilers write theirs
# (an error message would be wrapped), and counting them under the check's
# title.
function(veltmark_fail_on_faults title)
  if(NOT ARGN)
    return()
  endif()
  foreach(_fault IN LISTS ARGN)
    message("${_fault}")
  endforeach()
  list(LENGTH ARGN _fault_count)
  message(FATAL_ERROR "${title}: ${_fault_count} fault(s), listed above")
endfunction()

# The lines of a file as a list, one element a line: list separators and
# brackets in the text become placeholders.
function(veltmark_lines_of file out)
  file(READ "${file}" _text)
  string(REPLACE ";" "<semicolon>" _text "${_text}")
  string(REPLACE "[" "<open>" _text "${_text}")
  string(REPLACE "]" "<close>" _text "${_text}")
  string(REPLACE "\n" ";" _text "${_text}")
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

# The lines of a file that match a regular expression, as "<number>|<line>"
# (numbered from 1), in the form veltmark_lines_of gives them.
function(veltmark_matching_lines file regex out)
  veltmark_lines_of("${file}" _lines)
  set(_found "")
  set(_number 0)
  foreach(_line IN LISTS _lines)
    math(EXPR _number "${_number} + 1")
    if(_line MATCHES "${regex}")
      list(APPEND _found "${_number}|${_line}")
    endif()
  endforeach()
  set(${out} "${_found}" PARENT_SCOPE)
endfunction()
