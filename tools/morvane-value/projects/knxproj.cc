// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Finding the project in the archive and reading its address style and
// group addresses.

#include "projects/knxproj.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "projects/archive_xml.h"
#include "projects/installation_reader.h"
#include "projects/linked_objects.h"
#include "projects/project_password.h"
#include "projects/zip_archive.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

// Turns a project export into an AddressMap. Both Load functions open the export as a ZipArchive
// and pass it to ReadProject, which asks FindProject where the project lies, reads the address
// style from project.xml and then the group addresses and links from 0.xml. An address without a
// usable type of its own takes the one TypesFromLinks works out, if there is one. The export must
// stay open throughout, even when the project itself is read from the archive inside it.
class ProjectInformationReader : public XmlHandler {
 public:
  ProjectInformationReader(bool* found, std::string* style)
      : _found(found), _style(style) {}
  void StartElement(std::string_view name, const char** attributes) override {
    // The first ProjectInformation counts; later ones are passed over, even when they lack the
    // attribute.
    if (name != "ProjectInformation" || *_found) return;
    *_found = true;
    const char* style = FindAttribute(attributes, "GroupAddressStyle");
    if (style == nullptr) {
      throw DataError("line " + std::to_string(Line()) +
                      ": ProjectInformation has no GroupAddressStyle");
    }
    *_style = style;
  }

 private:
  // Both point to variables of the caller, which must outlive the parse.
  bool* _found;
  std::string* _style;
};

// Where the project lies: a folder P-XXXX/ of the export, or the archive
// P-XXXX.zip inside it (protected, with password when given).
struct ProjectMembers {
  // When this is set, folder is empty and names lists the members of inner, so a name found there
  // must be read from inner and not from the export.
  std::optional<ZipArchive> inner;  // set for a protected project
  std::string folder;               // "P-XXXX/", or "" inside inner
  std::set<std::string> names;      // the members of inner, or of the export
};

// Walks listed in order and stops at the first member that marks a project, so a further project
// in the same export is not looked at.
ProjectMembers FindProject(const std::string& path, const ZipArchive& outer,
                           const std::vector<std::string>& listed,
                           const std::optional<std::string>& password) {
  ProjectMembers found;
  for (const std::string& name : listed) {
    if (name.rfind("P-", 0) != 0) continue;
    const std::size_t slash = name.find('/');
    // The size test demands that "/project.xml" follows the first slash: "P-0001/project.xml" has
    // its slash at 6 and 18 characters in all. A project.xml in a deeper folder is longer and does
    // not match.
    if (slash != std::string::npos && name.size() == slash + 12 &&
        EndsWithIgnoringCase(name, "/project.xml")) {
      found.folder = name.substr(0, slash + 1);
      found.names.insert(listed.begin(), listed.end());
      return found;
    }
    if (slash == std::string::npos && EndsWithIgnoringCase(name, ".zip")) {
      // The inner archive is held in memory and labelled with path, so messages about it name the
      // export and not P-XXXX.zip.
      found.inner.emplace(ZipArchive::OpenBytes(outer.ReadAll(name), path));
      const std::vector<std::string> inner_names = found.inner->Names();
      found.names.insert(inner_names.begin(), inner_names.end());
      const std::optional<std::string> sample =
          FindMember(found.names, "", "0.xml");
      // The encryption of 0.xml decides the form of the password: AES takes the derived one, any
      // other method the password as given. Without a password none is set, and reading an
      // encrypted member later fails with a message that asks for one.
      if (password && sample && found.inner->IsEncrypted(*sample)) {
        found.inner->SetPassword(found.inner->IsAes(*sample)
                                     ? Ets6ArchivePassword(*password)
                                     : *password);
      }
      return found;
    }
  }
  throw DataError(outer.Label() +
                  ": no project in the archive (neither "
                  "P-XXXX/project.xml nor P-XXXX.zip)");
}

AddressStyle ReadAddressStyle(const ZipArchive& project,
                              const std::string& member) {
  bool found = false;
  std::string name;
  ProjectInformationReader information(&found, &name);
  ParseMember(project, member, information);
  const std::string where = project.Label() + ": " + EscapeForTerminal(member);
  // found tells a member without the element from one whose style is unknown; name could be empty
  // in both cases.
  if (!found) throw DataError(where + " has no ProjectInformation");
  AddressStyle style;
  if (!ParseAddressStyle(name, &style)) {
    throw DataError(where + ": unknown GroupAddressStyle " +
                    QuoteForTerminal(name.substr(0, 20)));
  }
  return style;
}

// A group address as a warning names it: 'Name' (Id).
std::string Described(const ProjectGroupAddress& ga) {
  // Cut at 80 bytes to keep the warning short; a name of exactly 80 bytes is shown whole, without
  // the dots.
  std::string text = QuoteForTerminal(ga.name.substr(0, 80));
  if (ga.name.size() > 80) text += "...";
  if (!ga.id.empty())
    text += " (" + EscapeForTerminal(ga.id.substr(0, 80)) + ")";
  return text;
}

// One warning for each group address that a later one at the same address
// replaces, naming both. At most kMaxSharedWarnings, then their number.
void WarnOfSharedAddresses(const std::string& where,
                           const std::vector<ProjectGroupAddress>& addresses,
                           AddressStyle style,
                           std::vector<std::string>* warnings) {
  constexpr std::size_t kMaxSharedWarnings = 10;
  std::vector<std::size_t> order(addresses.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting by address brings equal ones together, and the stable sort keeps them in project
  // order, which is what makes the second of a pair the later one.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return addresses[a].raw < addresses[b].raw;
                   });
  std::size_t shared = 0;
  // Neighbours are compared, so three group addresses at one address count as two pairs. With k +
  // 1 on the left an empty list ends the loop at once, where size() - 1 would wrap around.
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    const ProjectGroupAddress& earlier = addresses[order[k]];
    const ProjectGroupAddress& later = addresses[order[k + 1]];
    if (earlier.raw != later.raw) continue;
    // Counting goes on past the limit for the closing line: 13 pairs give 10 warnings and then "3
    // more".
    if (++shared > kMaxSharedWarnings) continue;
    warnings->push_back(where + ": group addresses " + Described(earlier) +
                        " and " + Described(later) + " are both " +
                        FormatGroupAddress(later.raw, style) +
                        " (the later counts)");
  }
  if (shared > kMaxSharedWarnings) {
    warnings->push_back(where + ": " +
                        std::to_string(shared - kMaxSharedWarnings) +
                        " more group addresses share an address with another");
  }
}

// The map of the project export outer; path names it for the archive inside.
AddressMap ReadProject(const ZipArchive& outer, const std::string& path,
                       const std::optional<std::string>& password,
                       std::vector<std::string>* warnings) {
  const std::vector<std::string> listed = outer.Names();
  const ProjectMembers members = FindProject(path, outer, listed, password);
  // project may refer into members, which therefore has to live as long as it is used.
  const ZipArchive& project = members.inner ? *members.inner : outer;
  const std::optional<std::string> project_xml =
      FindMember(members.names, members.folder, "project.xml");
  const std::optional<std::string> installation_xml =
      FindMember(members.names, members.folder, "0.xml");
  // FindProject accepts an inner archive by its name alone and a folder by its project.xml, so
  // 0.xml may be absent in both cases and project.xml in the first.
  if (!project_xml) {
    throw DataError(outer.Label() + ": the project has no project.xml");
  }
  if (!installation_xml) {
    throw DataError(outer.Label() + ": the project has no 0.xml");
  }

  AddressMap map;
  map.style = ReadAddressStyle(project, *project_xml);
  Installation installation;
  InstallationReader reader(&installation);
  ParseMember(project, *installation_xml, reader);
  // The manufacturers' files lie in the export itself, protected or not.
  const std::map<std::size_t, std::string> linked = TypesFromLinks(
      outer, std::set<std::string>(listed.begin(), listed.end()), installation);
  // This has to come before the loop below, which moves the names out of installation.
  WarnOfSharedAddresses(
      project.Label() + ": " + EscapeForTerminal(*installation_xml),
      installation.group_addresses, map.style, warnings);
  std::vector<GroupAddressEntry> entries;
  entries.reserve(installation.group_addresses.size());
  for (std::size_t i = 0; i < installation.group_addresses.size(); ++i) {
    ProjectGroupAddress& ga = installation.group_addresses[i];
    GroupAddressEntry entry;
    entry.raw = ga.raw;
    entry.name = std::move(ga.name);
    entry.dpt = DptIdFromEts(ga.dpt);
    // The type written at the group address itself wins. TypesFromLinks skips such addresses by
    // the same test, so the two sources do not compete.
    if (!entry.dpt.empty()) {
      entry.dpt_source = DptSource::kGroupAddress;
    } else if (const auto type = linked.find(i); type != linked.end()) {
      entry.dpt = type->second;
      entry.dpt_source = DptSource::kLinked;
    }
    entries.push_back(std::move(entry));
  }
  map.AddAll(std::move(entries));
  return map;
}

}  // namespace

// path both opens the export and labels an archive inside it.
AddressMap LoadProject(const std::string& path,
                       const std::optional<std::string>& password,
                       std::vector<std::string>* warnings) {
  return ReadProject(ZipArchive::OpenFile(path), path, password, warnings);
}

// The archive takes over bytes and keeps them while it is open; label stands in for the path in
// messages, also in those about an archive inside.
AddressMap LoadProjectBytes(std::vector<unsigned char> bytes,
                            const std::string& label,
                            const std::optional<std::string>& password,
                            std::vector<std::string>* warnings) {
  return ReadProject(ZipArchive::OpenBytes(std::move(bytes), label), label,
                     password, warnings);
}

}  // namespace morvane_value
