// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading group addresses and links from 0.xml.

#include "projects/installation_reader.h"

#include "projects/limits.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

std::string Attribute(const char** attributes, std::string_view name) {
  const char* value = FindAttribute(attributes, name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

void InstallationReader::StartElement(std::string_view name,
                                      const char** attributes) {
  // A depth, raised here and lowered in EndElement; a GroupAddress element counts only while it is
  // above zero.
  if (name == "GroupAddresses") {
    ++_in_group_addresses;
  } else if (name == "GroupAddress" && _in_group_addresses > 0) {
    const char* address = FindAttribute(attributes, "Address");
    const std::string where =
        "line " + std::to_string(Line()) + ": GroupAddress";
    if (address == nullptr) throw DataError(where + " has no Address");
    const std::string_view text(address);
    unsigned long long raw = 0;
    // The bound of 0xFFFF is what makes the narrowing to 16 bits below lossless.
    if (ParseUnsigned(text, 0xFFFF, &raw) != NumberStatus::kOk) {
      throw DataError(where + " has Address " +
                      QuoteForTerminal(text.substr(0, 20)) +
                      ", not a number 0 to 65535");
    }
    // Tested before the push, so equality is enough: the list grows by one at a time and stops at
    // the limit.
    if (_installation->group_addresses.size() == kMaxProjectGroupAddresses) {
      throw DataError(where + ": more than " +
                      std::to_string(kMaxProjectGroupAddresses) +
                      " group addresses, the most a project may have");
    }
    ProjectGroupAddress ga;
    ga.id = Attribute(attributes, "Id");
    ga.raw = static_cast<std::uint16_t>(raw);
    ga.name = Attribute(attributes, "Name");
    ga.dpt = Attribute(attributes, "DatapointType");
    _installation->group_addresses.push_back(std::move(ga));
  } else if (name == "DeviceInstance") {
    // Held for the objects inside this device and cleared at its end, so that none takes the
    // program of an earlier device.
    _hardware_program = Attribute(attributes, "Hardware2ProgramRefId");
  } else if (name == "ComObjectInstanceRef") {
    _in_object = true;
    // The object is only prepared here; AddLinks stores it with its first link, so objects without
    // links never reach the installation.
    _object_kept = false;
    _object_links = 0;
    _object = LinkedObjectRef();
    _object.hardware_program = _hardware_program;
    _object.ref_id = Attribute(attributes, "RefId");
    _object.dpt = Attribute(attributes, "DatapointType");
    // Links come from this attribute or from Send and Receive elements inside the object; both add
    // to the same object and count against the same limit.
    AddLinks(Attribute(attributes, "Links"));
  } else if (_in_object && (name == "Send" || name == "Receive")) {
    AddLinks(Attribute(attributes, "GroupAddressRefId"));
  }
}

void InstallationReader::EndElement(std::string_view name) {
  if (name == "GroupAddresses") {
    --_in_group_addresses;
  } else if (name == "ComObjectInstanceRef") {
    _in_object = false;
  } else if (name == "DeviceInstance") {
    _hardware_program.clear();
  }
}

// Splits ids at white space and appends one link per id; an empty or blank list adds nothing. For
// "A B" the first pass takes [0, 1) and the second starts at 2, where end is npos: substr then
// stops at the end of the text, and the next search from npos ends the loop.
void InstallationReader::AddLinks(const std::string& ids) {
  std::size_t at = 0;
  while ((at = ids.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
    const std::size_t end = ids.find_first_of(" \t\r\n", at);
    const auto where = [this] {
      return "line " + std::to_string(Line()) + ": ";
    };
    if (_object_links == kMaxLinksPerObject) {
      throw DataError(where() + "a communication object with more than " +
                      std::to_string(kMaxLinksPerObject) +
                      " links, the most accepted");
    }
    if (_installation->links.size() == kMaxProjectLinks) {
      throw DataError(where() + "more than " +
                      std::to_string(kMaxProjectLinks) +
                      " links to group addresses, the most a project may have");
    }
    // Must come before the link is appended, whose index is objects.size() - 1: with two objects
    // stored already, this one becomes index 2, and its later links reuse that index.
    if (!_object_kept) {
      _installation->objects.push_back(_object);
      _object_kept = true;
    }
    ++_object_links;
    _installation->links.push_back(
        {_installation->objects.size() - 1, ids.substr(at, end - at)});
    at = end;
  }
}

}  // namespace morvane_value
