// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What a manufacturer's files say about communication objects: Hardware.xml
// maps a Hardware2Program to its application program, and an application
// program (M-XXXX/M-XXXX_A-*.xml) holds ComObjects and the ComObjectRefs
// that refine them, each with an optional DatapointType and ObjectSize.

#ifndef MORVANE_VALUE_PROJECTS_APPLICATION_READER_H_
#define MORVANE_VALUE_PROJECTS_APPLICATION_READER_H_

#include <map>
#include <set>
#include <string>

#include "xml/xml_stream.h"

namespace morvane_value {

// Hardware2Program Id -> ApplicationProgramRef RefId.
class HardwareReader : public XmlHandler {
 public:
  explicit HardwareReader(std::map<std::string, std::string>* programs)
      : _programs(programs) {}
  void StartElement(std::string_view name, const char** attributes) override;

 private:
  std::map<std::string, std::string>* _programs;
  std::string _current;
};

struct ObjectInfo {
  std::string ref_id;  // ComObjectRef: the ComObject it refines
  std::string dpt;
  std::string size;
};

// Every ComObject, and the ComObjectRefs in wanted, by Id.
class ApplicationReader : public XmlHandler {
 public:
  ApplicationReader(const std::set<std::string>& wanted,
                    std::map<std::string, ObjectInfo>* refs,
                    std::map<std::string, ObjectInfo>* objects)
      : _wanted(wanted), _refs(refs), _objects(objects) {}
  void StartElement(std::string_view name, const char** attributes) override;

 private:
  const std::set<std::string>& _wanted;
  std::map<std::string, ObjectInfo>* _refs;
  std::map<std::string, ObjectInfo>* _objects;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_APPLICATION_READER_H_
