// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Splitting the command line into options and words.

#include "cli/options.h"

#include <utility>

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// The size test leaves out a bare "--", which the caller handles first, and -h counts only when it
// is the whole argument.
bool IsOption(const std::string& argument) {
  return argument == "-h" ||
         (argument.size() > 2 && argument.compare(0, 2, "--") == 0);
}

const Option* FindOption(const std::string& name,
                         std::initializer_list<const Option*> known) {
  for (const Option* option : known) {
    if (name == option->name) return option;
  }
  return nullptr;
}

}  // namespace

// The result keeps pointers into known, so those Option objects must outlive it.
SplitLine SplitArguments(const std::vector<std::string>& arguments,
                         std::initializer_list<const Option*> known) {
  SplitLine line;
  bool options_done = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!options_done && argument == "--") {
      options_done = true;
      continue;
    }
    if (options_done || !IsOption(argument)) {
      line.words.push_back(argument);
      continue;
    }
    // The first '=' splits, so --map=a=b gives the name --map and the value a=b. Without one,
    // substr takes the whole argument.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool inline_value = equals != std::string::npos;
    const Option* option = FindOption(name, known);
    // The built-in names pass with a null option. Past this check name is one of them or a known
    // option's name, so only this message has to quote it.
    if (option == nullptr && name != "-h" && name != "--help" &&
        name != "--version") {
      throw UsageError("unknown option " + QuoteForTerminal(name));
    }
    if (option == nullptr || option->value == nullptr) {
      if (inline_value) {
        throw UsageError(name + " takes no value");
      }
      if (option == nullptr) {
        (name == "--version" ? line.version : line.help) = true;
      } else {
        // Flags skip the duplicate check below: giving one twice just sets the same field to true
        // again.
        line.options.push_back({option, std::string()});
      }
      continue;
    }
    for (const GivenOption& given : line.options) {
      if (given.option == option) {
        throw UsageError(name + " is given twice");
      }
    }
    std::string value;
    if (inline_value) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument becomes the value whatever it looks like, even "--", and ++i keeps the
      // loop from reading it again as a word or option.
      value = arguments[++i];
    }
    // An empty value would read as the option left out.
    if (value.empty()) throw UsageError(name + " needs " + option->needs);
    line.options.push_back({option, std::move(value)});
  }
  return line;
}

void ApplyOptions(const std::vector<GivenOption>& given,
                  Invocation* invocation) {
  for (const GivenOption& g : given) {
    // Flag() leaves text null and WithValue() leaves flag null, so this test picks the one member
    // pointer that may be dereferenced.
    if (g.option->flag != nullptr) {
      invocation->*g.option->flag = true;
    } else {
      invocation->*g.option->text = g.value;
    }
  }
}

}  // namespace morvane_value
