// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The parts of a project's 0.xml the listing needs: the group addresses
// (Id, Address, Name, DatapointType) and, per device instance, its
// application program reference and the communication objects linked to
// group addresses (Links in newer schemas, Connectors/Send/Receive with
// GroupAddressRefId in older ones).

#ifndef MORVANE_VALUE_PROJECTS_INSTALLATION_READER_H_
#define MORVANE_VALUE_PROJECTS_INSTALLATION_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "xml/xml_stream.h"

namespace morvane_value {

struct ProjectGroupAddress {
  std::string id;  // "P-0501-0_GA-1"; may be empty
  std::uint16_t raw = 0;
  std::string name;
  std::string dpt;  // the DatapointType attribute as written
};

// A communication object linked to group addresses (a ComObjectInstanceRef
// with links), kept once for all its links.
struct LinkedObjectRef {
  std::string hardware_program;  // the device's Hardware2ProgramRefId
  std::string ref_id;            // the ComObjectInstanceRef's RefId
  std::string dpt;               // its DatapointType as written
};

struct ObjectLink {
  std::size_t object = 0;     // index in Installation::objects
  std::string group_address;  // a GA id, full or short ("GA-1")
};

struct Installation {
  std::vector<ProjectGroupAddress> group_addresses;
  std::vector<LinkedObjectRef> objects;
  std::vector<ObjectLink> links;
};

// Fills installation while 0.xml is fed to it. Throws DataError for a
// group address without a readable Address, and past kMaxProjectGroupAddresses,
// kMaxLinksPerObject and kMaxProjectLinks.
class InstallationReader : public XmlHandler {
 public:
  explicit InstallationReader(Installation* installation)
      : _installation(installation) {}

  void StartElement(std::string_view name, const char** attributes) override;
  void EndElement(std::string_view name) override;

 private:
  void AddLinks(const std::string& ids);

  Installation* _installation;
  int _in_group_addresses = 0;
  std::string _hardware_program;
  bool _in_object = false;
  LinkedObjectRef _object;        // the ComObjectInstanceRef being read
  bool _object_kept = false;      // _object is installation.objects.back()
  std::size_t _object_links = 0;  // the links of _object so far
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_INSTALLATION_READER_H_
