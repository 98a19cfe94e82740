# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The part the consumer projects share, once they have the target
# MorvaneApi::morvaneapi: the program consumer.cc and its test.

add_executable(consumer "${CMAKE_CURRENT_LIST_DIR}/consumer.cc")
target_link_libraries(consumer PRIVATE MorvaneApi::morvaneapi)
add_test(NAME consumer COMMAND consumer)
set_tests_properties(consumer PROPERTIES PASS_REGULAR_EXPRESSION "^21.00 0C 1A")
