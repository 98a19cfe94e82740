# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Test that the manual page documents every command the tool's --help
# lists, so that a new command cannot ship without its paragraph, and that
# each of them prints its own usage for COMMAND --help:
#   cmake -DTOOL=<morvane-value> [-DEMULATOR=<list>] -DPAGE=<morvane-value.1> -P this

execute_process(COMMAND ${EMULATOR} "${TOOL}" --help
  OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help exited with ${status}")
endif()
file(READ "${PAGE}" page)

# The flags a command takes stand before its name: [--json] [--show-keys].
string(REGEX MATCHALL "morvane-value( \\[--[a-z-]+\\])* [a-z][a-z0-9-]*" uses "${help}")
set(missing "")
set(commands "")
foreach(use IN LISTS uses)
  string(REGEX REPLACE ".* " "" command "${use}")
  list(APPEND commands "${command}")
  # A hyphen in a command may be written \- in roff (pdt\-size).
  string(REPLACE "-" "\\\\?-" pattern "${command}")
  if(NOT page MATCHES "\n\\.B ${pattern}[ \n]")
    list(APPEND missing "${command}")
  endif()
endforeach()
list(REMOVE_DUPLICATES commands)
if(NOT commands)
  message(FATAL_ERROR "no command found in the output of --help:\n${help}")
endif()
foreach(command IN LISTS commands)
  execute_process(COMMAND ${EMULATOR} "${TOOL}" "${command}" --help
    OUTPUT_VARIABLE own RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR
     NOT own MATCHES "^Usage: morvane-value( \\[--[a-z-]+\\])* ${command}[ \n]")
    message(FATAL_ERROR "${TOOL} ${command} --help exited with ${status} "
                        "and printed no usage of ${command}:\n${own}")
  endif()
endforeach()
if(missing)
  list(REMOVE_DUPLICATES missing)
  message(FATAL_ERROR "the manual page ${PAGE} has no '.B <command>' paragraph for: ${missing}")
endif()
message(STATUS "manual page documents: ${commands}")
