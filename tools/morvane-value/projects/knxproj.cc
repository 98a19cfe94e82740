// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Finding the project in the archive, reading it, and the types of group
// addresses from their linked communication objects.

#include "projects/knxproj.h"

#include <map>
#include <optional>
#include <set>

#include "errors.h"
#include "text/escape.h"
#include "projects/application_reader.h"
#include "projects/installation_reader.h"
#include "projects/linked_types.h"
#include "projects/project_password.h"
#include "projects/zip_archive.h"

namespace morvane_value {
namespace {

bool EndsWithIgnoringCase(const std::string& text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != tail[i]) return false;
  }
  return true;
}

// The first member whose name is folder + file, compared ignoring case
// (ETS 4 writes Project.xml).
std::optional<std::string> FindMember(const std::set<std::string>& names,
                                      const std::string& folder,
                                      std::string_view file) {
  for (const std::string& name : names) {
    if (name.size() == folder.size() + file.size() &&
        name.compare(0, folder.size(), folder) == 0 &&
        EndsWithIgnoringCase(name, file)) {
      return name;
    }
  }
  return std::nullopt;
}

// Feeds member to handler; errors of the XML or the handler name the member.
void ParseMember(const ZipArchive& archive, const std::string& member,
                 XmlHandler& handler) {
  const std::string label = archive.Label() + ": " + EscapeForTerminal(member);
  XmlStream stream(handler);
  auto feed = [&](const char* data, std::size_t size, bool last) {
    try {
      stream.Feed(data, size, last);
    } catch (const DataError& e) {
      throw DataError(label + " " + e.what());
    }
  };
  archive.Read(member, [&](const char* data, std::size_t size) {
    feed(data, size, false);
  });
  feed(nullptr, 0, true);
}

class ProjectInformationReader : public XmlHandler {
 public:
  ProjectInformationReader(bool& found, std::string& style)
      : _found(found), _style(style) {}
  void StartElement(std::string_view name, const char** attributes) override {
    if (name != "ProjectInformation" || _found) return;
    _found = true;
    const char* style = FindAttribute(attributes, "GroupAddressStyle");
    if (style == nullptr) {
      throw DataError("line " + std::to_string(Line()) +
                      ": ProjectInformation has no GroupAddressStyle");
    }
    _style = style;
  }

 private:
  bool& _found;
  std::string& _style;
};

std::string ShortId(const std::string& id) {
  const std::size_t bar = id.rfind('_');
  return bar == std::string::npos ? id : id.substr(bar + 1);
}

// The types the linked objects give the group addresses that name none.
std::map<std::size_t, std::string> TypesFromLinks(
    const ZipArchive& archive, const std::set<std::string>& names,
    const Installation& installation) {
  std::map<std::string, std::size_t> by_id;
  for (std::size_t i = 0; i < installation.group_addresses.size(); ++i) {
    const ProjectGroupAddress& ga = installation.group_addresses[i];
    if (ga.id.empty() || !DptIdFromEts(ga.dpt).empty()) continue;
    by_id.emplace(ga.id, i);
    by_id.emplace(ShortId(ga.id), i);
  }
  struct Pending {
    std::size_t ga;
    const ObjectLink* link;
    std::string program, ref;  // the application program, the full ref id
  };
  std::vector<Pending> pending;
  std::map<std::string, std::map<std::string, std::string>> hardware;  // by manufacturer
  std::map<std::string, std::set<std::string>> wanted;  // by program
  for (const ObjectLink& link : installation.links) {
    const auto ga = by_id.find(link.group_address);
    if (ga == by_id.end()) continue;
    Pending p{ga->second, &link, "", ""};
    if (DptIdFromEts(link.dpt).empty() && !link.ref_id.empty()) {
      const std::string manufacturer =
          link.hardware_program.substr(0, link.hardware_program.find('_'));
      auto programs = hardware.find(manufacturer);
      if (programs == hardware.end()) {
        programs = hardware.emplace(manufacturer, std::map<std::string, std::string>()).first;
        const std::string member = manufacturer + "/Hardware.xml";
        if (!manufacturer.empty() && names.count(member) != 0) {
          HardwareReader reader(programs->second);
          ParseMember(archive, member, reader);
        }
      }
      const auto program = programs->second.find(link.hardware_program);
      if (link.ref_id.rfind("M-", 0) == 0) {
        p.ref = link.ref_id;
        p.program = p.ref.substr(0, p.ref.find("_O-"));
      } else if (program != programs->second.end()) {
        p.program = program->second;
        p.ref = p.program + "_" + link.ref_id;
      }
      if (!p.program.empty()) wanted[p.program].insert(p.ref);
    }
    pending.push_back(std::move(p));
  }
  std::map<std::string, ObjectInfo> refs, objects;
  for (const auto& [program, ids] : wanted) {
    const std::string member =
        program.substr(0, program.find('_')) + "/" + program + ".xml";
    if (names.count(member) == 0) continue;
    ApplicationReader reader(ids, refs, objects);
    ParseMember(archive, member, reader);
  }
  std::map<std::size_t, LinkedTypes> collected;
  for (const Pending& p : pending) {
    LinkedObject object;
    object.instance_dpt = p.link->dpt;
    const auto ref = refs.find(p.ref);
    if (ref != refs.end()) {
      object.ref_dpt = ref->second.dpt;
      object.object_size = ref->second.size;
      const auto com = objects.find(ref->second.ref_id);
      if (com != objects.end()) {
        object.object_dpt = com->second.dpt;
        if (object.object_size.empty()) object.object_size = com->second.size;
      }
    }
    collected[p.ga].Add(object);
  }
  std::map<std::size_t, std::string> types;
  for (const auto& [ga, linked] : collected) {
    const std::string type = linked.Result();
    if (!type.empty()) types.emplace(ga, type);
  }
  return types;
}

}  // namespace

AddressMap LoadProject(const std::string& path,
                       const std::optional<std::string>& password) {
  const ZipArchive outer = ZipArchive::OpenFile(path);
  const std::vector<std::string> listed = outer.Names();
  const std::set<std::string> names(listed.begin(), listed.end());

  // P-XXXX/project.xml, or the protected P-XXXX.zip.
  std::optional<ZipArchive> inner;
  std::string folder;
  for (const std::string& name : listed) {
    if (name.rfind("P-", 0) != 0) continue;
    const std::size_t slash = name.find('/');
    if (slash != std::string::npos &&
        EndsWithIgnoringCase(name, "/project.xml") &&
        name.size() == slash + 12) {
      folder = name.substr(0, slash + 1);
      break;
    }
    if (slash == std::string::npos && EndsWithIgnoringCase(name, ".zip")) {
      inner.emplace(ZipArchive::OpenBytes(outer.ReadAll(name), path));
      break;
    }
  }
  if (folder.empty() && !inner) {
    throw DataError(outer.Label() + ": no project in the archive (neither "
                    "P-XXXX/project.xml nor P-XXXX.zip)");
  }
  const ZipArchive& project = inner ? *inner : outer;
  std::set<std::string> project_names = names;
  if (inner) {
    const std::vector<std::string> inner_names = inner->Names();
    project_names = std::set<std::string>(inner_names.begin(), inner_names.end());
    const std::optional<std::string> sample =
        FindMember(project_names, "", "0.xml");
    if (password && sample && inner->IsEncrypted(*sample)) {
      inner->SetPassword(inner->IsAes(*sample) ? Ets6ArchivePassword(*password)
                                               : *password);
    }
  }
  const std::optional<std::string> project_xml =
      FindMember(project_names, folder, "project.xml");
  const std::optional<std::string> installation_xml =
      FindMember(project_names, folder, "0.xml");
  if (!project_xml) {
    throw DataError(outer.Label() + ": the project has no project.xml");
  }
  if (!installation_xml) {
    throw DataError(outer.Label() + ": the project has no 0.xml");
  }

  bool found = false;
  std::string style_name;
  ProjectInformationReader information(found, style_name);
  ParseMember(project, *project_xml, information);
  if (!found) {
    throw DataError(outer.Label() + ": " + EscapeForTerminal(*project_xml) +
                    " has no ProjectInformation");
  }
  AddressMap map;
  if (!ParseAddressStyle(style_name, map.style)) {
    throw DataError(outer.Label() + ": " + EscapeForTerminal(*project_xml) +
                    ": unknown GroupAddressStyle " +
                    QuoteForTerminal(style_name.substr(0, 20)));
  }

  Installation installation;
  InstallationReader reader(installation);
  ParseMember(project, *installation_xml, reader);
  const std::map<std::size_t, std::string> linked =
      TypesFromLinks(outer, names, installation);
  for (std::size_t i = 0; i < installation.group_addresses.size(); ++i) {
    ProjectGroupAddress& ga = installation.group_addresses[i];
    GroupAddressEntry entry;
    entry.raw = ga.raw;
    entry.name = std::move(ga.name);
    entry.dpt = DptIdFromEts(ga.dpt);
    if (!entry.dpt.empty()) {
      entry.dpt_source = DptSource::kGroupAddress;
    } else if (const auto type = linked.find(i); type != linked.end()) {
      entry.dpt = type->second;
      entry.dpt_source = DptSource::kLinked;
    }
    map.Add(std::move(entry));
  }
  return map;
}

}  // namespace morvane_value
