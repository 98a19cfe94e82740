// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// EXPECT_THROW_MSG(statement, type, message): statement throws exactly
// type, and its what() equals message.

#ifndef MORVANE_TESTS_SUPPORT_EXPECT_THROW_MSG_H_
#define MORVANE_TESTS_SUPPORT_EXPECT_THROW_MSG_H_

#include <string>

#include "gtest/gtest.h"

// The flag is set in the handler and checked after the try block, so a statement that returns
// normally fails the test, naming the statement and the type. The handler binds by reference, so a
// class derived from type also matches, while an unrelated exception leaves the macro uncaught.
// The do-while makes the whole a single statement.
#define EXPECT_THROW_MSG(statement, type, message)                     \
  do {                                                                 \
    bool morvane_caught = false;                                       \
    try {                                                              \
      statement;                                                       \
    } catch (const type& e) {                                          \
      morvane_caught = true;                                           \
      EXPECT_EQ(std::string(message), e.what());                       \
    }                                                                  \
    EXPECT_TRUE(morvane_caught) << #statement " did not throw " #type; \
  } while (false)

#endif  // MORVANE_TESTS_SUPPORT_EXPECT_THROW_MSG_H_
