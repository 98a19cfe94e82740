// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Following links to communication objects.

#include "projects/linked_objects.h"

#include <vector>

#include "projects/address_map.h"
#include "projects/application_reader.h"
#include "projects/archive_xml.h"
#include "projects/linked_types.h"

namespace morvane_value {
namespace {

// Finds types for group addresses by following their links in stages. The first loop over the
// links notes which object each address uses and which refs are wanted of which application
// program; then each wanted program is read once, each linked object's contribution is worked out,
// and the contributions are merged per address. Group addresses and objects are known by their
// index in installation throughout, so its vectors must not change meanwhile.
std::string ShortId(const std::string& id) {
  const std::size_t bar = id.rfind('_');
  return bar == std::string::npos ? id : id.substr(bar + 1);
}

}  // namespace

std::map<std::size_t, std::string> TypesFromLinks(
    const ZipArchive& archive, const std::set<std::string>& names,
    const Installation& installation) {
  std::map<std::string, std::size_t> by_id;
  for (std::size_t i = 0; i < installation.group_addresses.size(); ++i) {
    const ProjectGroupAddress& ga = installation.group_addresses[i];
    // An address with a type of its own stays out of by_id, so its links are dropped below and
    // cause no file to be read.
    if (ga.id.empty() || !DptIdFromEts(ga.dpt).empty()) continue;
    // A link may name the address by its full id or by the part after the last underscore:
    // "P-0001-0_GA-5" is also found as "GA-5". emplace keeps the first address when two share an
    // id.
    by_id.emplace(ga.id, i);
    by_id.emplace(ShortId(ga.id), i);
  }
  // Each linked object once: its application program and full ref id.
  struct Resolved {
    bool done = false;
    std::string program, ref;
  };
  std::vector<Resolved> resolved(installation.objects.size());
  struct Pending {
    std::size_t ga;
    std::size_t object;
  };
  std::vector<Pending> pending;
  std::map<std::string, std::map<std::string, std::string>>
      hardware;                                         // by manufacturer
  std::map<std::string, std::set<std::string>> wanted;  // by program
  for (const ObjectLink& ga_link : installation.links) {
    const auto ga = by_id.find(ga_link.group_address);
    if (ga == by_id.end()) continue;
    pending.push_back({ga->second, ga_link.object});
    Resolved& p = resolved[ga_link.object];
    if (p.done) continue;
    // Set before the search, so an object that leads nowhere is not tried again for its next link.
    // It also marks the objects that contribute further down.
    p.done = true;
    const LinkedObjectRef& link = installation.objects[ga_link.object];
    // An object with a usable type of its own needs no program, because LinkedTypes::Add asks that
    // type first.
    if (DptIdFromEts(link.dpt).empty() && !link.ref_id.empty()) {
      const std::string manufacturer =
          link.hardware_program.substr(0, link.hardware_program.find('_'));
      auto programs = hardware.find(manufacturer);
      if (programs == hardware.end()) {
        // The empty map is stored before the file is looked for, so Hardware.xml is read at most
        // once per manufacturer and a missing one is remembered too.
        programs =
            hardware.emplace(manufacturer, std::map<std::string, std::string>())
                .first;
        const std::string member = manufacturer + "/Hardware.xml";
        if (!manufacturer.empty() && names.count(member) != 0) {
          HardwareReader reader(&programs->second);
          ParseMember(archive, member, reader);
        }
      }
      const auto program = programs->second.find(link.hardware_program);
      // A ref id starting with "M-" is complete and holds its program: "M-0001_A-12_O-3_R-4" gives
      // "M-0001_A-12". A short one such as "O-3_R-4" needs the program from Hardware.xml in front
      // to become the same full id.
      if (link.ref_id.rfind("M-", 0) == 0) {
        p.ref = link.ref_id;
        p.program = p.ref.substr(0, p.ref.find("_O-"));
      } else if (program != programs->second.end()) {
        p.program = program->second;
        p.ref = p.program + "_" + link.ref_id;
      }
      if (!p.program.empty()) wanted[p.program].insert(p.ref);
    }
  }
  std::map<std::string, ObjectInfo> refs, objects;
  for (const auto& [program, ids] : wanted) {
    const std::string member =
        program.substr(0, program.find('_')) + "/" + program + ".xml";
    // The path repeats the manufacturer, as in "M-0001/M-0001_A-12.xml". Without that file its
    // objects keep only what 0.xml says of them.
    if (names.count(member) == 0) continue;
    ApplicationReader reader(ids, &refs, &objects);
    ParseMember(archive, member, reader);
  }
  // What each object contributes, worked out once however many group
  // addresses it links to.
  std::vector<LinkedTypes> contributions(installation.objects.size());
  for (std::size_t i = 0; i < installation.objects.size(); ++i) {
    if (!resolved[i].done) continue;
    LinkedObject object;
    object.instance_dpt = installation.objects[i].dpt;
    const auto ref = refs.find(resolved[i].ref);
    if (ref != refs.end()) {
      object.ref_dpt = ref->second.dpt;
      object.object_size = ref->second.size;
      const auto com = objects.find(ref->second.ref_id);
      if (com != objects.end()) {
        object.object_dpt = com->second.dpt;
        // The size given at the ref goes before that of the object it refers to. The types are
        // passed on separately, and Add chooses among them.
        if (object.object_size.empty()) object.object_size = com->second.size;
      }
    }
    contributions[i].Add(object);
  }
  std::map<std::size_t, LinkedTypes> collected;
  for (const Pending& p : pending)
    collected[p.ga].Merge(contributions[p.object]);
  std::map<std::size_t, std::string> types;
  for (const auto& [ga, linked] : collected) {
    // No agreement gives an empty result, and the address is then left out of the map instead of
    // being listed without a type.
    const std::string type = linked.Result();
    if (!type.empty()) types.emplace(ga, type);
  }
  return types;
}

}  // namespace morvane_value
