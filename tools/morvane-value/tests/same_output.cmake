# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# In a cross build given a host build's tool (MORVANE_VALUE_HOST_TOOL), the
# case same-output-as-host runs project and log on the fixture projects and
# recordings with both, the target's under the emulator, and compares what
# they print byte for byte (same_output.py). Included by CMakeLists.txt.

set(MORVANE_VALUE_HOST_TOOL "" CACHE FILEPATH
    "A host build's morvane-value, whose output a cross build's tests compare with the target's")
if(NOT CMAKE_CROSSCOMPILING OR NOT MORVANE_VALUE_HOST_TOOL)
  return()
endif()
set(same_output_emulator)
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
  list(APPEND same_output_emulator "--emulator=${word}")
endforeach()
add_test(NAME morvane-value:same-output-as-host
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/same_output.py"
          --host "${MORVANE_VALUE_HOST_TOOL}" ${same_output_emulator}
          --data "${CMAKE_CURRENT_SOURCE_DIR}/data"
          --fixtures "${PROJECT_SOURCE_DIR}/../shared/fixtures/knxproj"
          "$<TARGET_FILE:morvane-value>")
