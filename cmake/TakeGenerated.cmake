# Copies what another build of the same tree generated into this build: the
# partial manifest MANIFEST and every file it lists, from the folder FROM to
# the folder TO. That build's generating step leaves the file STAMP beside
# them when it ends; until then this waits (at most TIMEOUT seconds, an hour
# by default), so that two builds started together draw the art only once.
#   cmake -DFROM=<folder> -DTO=<folder> -DMANIFEST=<name> -DSTAMP=<name> -P TakeGenerated.cmake
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 3600)
endif()
set(_waited 0)
while(NOT EXISTS "${FROM}/${STAMP}")
  if(_waited GREATER_EQUAL TIMEOUT)
    message(FATAL_ERROR "${FROM}/${STAMP} did not appear within ${TIMEOUT} s: the build that generates ${MANIFEST} has not run")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 5)
  math(EXPR _waited "${_waited} + 5")
endwhile()
file(READ "${FROM}/${MANIFEST}" _records)
string(JSON _count LENGTH "${_records}")
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  string(JSON _path GET "${_records}" ${_i} path)
  get_filename_component(_folder "${TO}/${_path}" DIRECTORY)
  file(MAKE_DIRECTORY "${_folder}")
  file(COPY_FILE "${FROM}/${_path}" "${TO}/${_path}")
endforeach()
# The manifest last: the step's output, newer than every file it lists.
file(COPY_FILE "${FROM}/${MANIFEST}" "${TO}/${MANIFEST}")
file(TOUCH "${TO}/${MANIFEST}")
