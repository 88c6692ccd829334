# Runs a program and passes only when it ends with exit code 0 and its output matches PATTERN.
# ctest's PASS_REGULAR_EXPRESSION alone ignores the exit code, so a program that printed what was
# looked for and then failed or crashed would pass.
#
#   cmake -DPATTERN=<regular expression> -P run_and_match.cmake -- <program> [arguments...]
if(NOT DEFINED PATTERN)
  message(FATAL_ERROR "run_and_match: no PATTERN given")
endif()
set(command "")
set(after_dashes FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_dashes)
    # A semicolon inside an argument would split it into two list items.
    string(REPLACE ";" "\\;" arg "${CMAKE_ARGV${i}}")
    list(APPEND command "${arg}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(after_dashes TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "run_and_match: no program given after --")
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}")
if(err)
  message("${err}")
endif()
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "run_and_match: the program ended with ${rc}")
endif()
if(NOT out MATCHES "${PATTERN}")
  message(FATAL_ERROR "run_and_match: the output does not match ${PATTERN}")
endif()
