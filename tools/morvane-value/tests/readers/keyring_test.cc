// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Keyrings: the ETS 5 and 6 keyrings of the shared fixtures read to the
// keys, senders and sequence numbers they hold; wrong passwords and
// changed copies refused alike, changes the signature does not cover
// accepted; hostile and malformed files refused with their cause; the
// password file read within bounds; keys opening the fixtures' secured
// telegrams.

#include "projects/keyring.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hex_bytes.h"
#include "projects/keyring_base64.h"
#include "projects/keyring_password.h"
#include "projects/keyring_reader.h"
#include "records/secure_record.h"
#include "secure_seal.h"
#include "telegrams/address.h"
#include "telegrams/frame.h"
#include "text/errors.h"

#ifndef MORVANE_KEYRING_FIXTURES
#error "MORVANE_KEYRING_FIXTURES names the folder of the keyring fixtures"
#endif

namespace morvane_value {
namespace {

// Checks keyring handling from end to end, mostly by text: a keyring goes through the reader, a
// key is derived from the password, and the opened result is turned back into strings that are
// compared with tables. Refusals are compared by their full message, so wording, label and line
// number are all part of what is pinned down. Two sources feed the tests, fixture files (a missing
// one skips the test) and small keyrings built in memory. Later tests use the opened keys on
// sealed telegrams, where the order of calls on one decryptor decides what counts as a replay. The
// password tests share one environment variable, which is cleared around each of them.
std::string FixturePath(const std::string& name) {
  return std::string(MORVANE_KEYRING_FIXTURES) + "/" + name;
}

// The bytes of a fixture; the test is skipped without the fixtures.
#define READ_FIXTURE(name, into)                                  \
  std::string into;                                               \
  do {                                                            \
    std::ifstream file(FixturePath(name), std::ios::binary);      \
    if (!file) GTEST_SKIP() << FixturePath(name) << " not found"; \
    into.assign(std::istreambuf_iterator<char>(file),             \
                std::istreambuf_iterator<char>());                \
  } while (false)

// Reads first and opens second, so a file that cannot be parsed is refused whatever the password
// is. The label is what error messages start with, which is why the expected texts below begin
// with "k.knxkeys: ".
Keyring OpenText(const std::string& text, const std::string& password,
                 const std::string& label = "k.knxkeys") {
  std::istringstream in(text);
  const KeyringFile file = ReadKeyringFile(in, label);
  return OpenKeyring(file, DeriveKeyringKey(password));
}

// The message OpenText throws, or "" when it throws nothing.
std::string FailureOf(const std::string& text, const std::string& password) {
  // Only DataError is turned into text. Any other exception leaves this function and fails the
  // calling test, so a refusal of the wrong type is not mistaken for an expected one.
  try {
    OpenText(text, password);
  } catch (const DataError& e) {
    return e.what();
  }
  // An empty result means the keyring opened. The callers compare with a message that is not
  // empty, so a keyring accepted by mistake fails the comparison.
  return "";
}

// Gives upper case digits without separators, the form the keys have in the fixture table.
std::string Hex(const SecureKey& key) {
  std::string text;
  static const char kDigits[] = "0123456789ABCDEF";
  for (unsigned char b : key) {
    // High half first, then the low half: 0x2C gives '2' and then 'C'.
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// Joins the senders with single blanks in the order the group holds them, so a comparison checks
// their order and duplicates as well. A group without senders gives "".
std::string Senders(const KeyringGroup& group) {
  std::string text;
  for (std::uint16_t sender : group.senders) {
    if (!text.empty()) text += ' ';
    text += FormatIndividualAddress(sender);
  }
  return text;
}

// Addresses are kept as text in the three-level style, because the test formats the parsed address
// and compares strings.
struct ExpectedGroup {
  const char* address;
  const char* key;  // "" for a key that is there but not checked
  const char* senders;
};
struct ExpectedDevice {
  const char* address;
  // Wider than 32 bits because sequence numbers go up to 281474976710655. 0 is a real value here,
  // as for 1.1.0 in one fixture, and differs from having none.
  long long sequence_number;  // -1 for none
};
// An empty list is an expectation too: the keyring must then hold no groups, or no devices, at
// all.
struct ExpectedKeyring {
  const char* file;
  const char* password;
  const char* project;
  std::vector<ExpectedGroup> groups;
  std::vector<ExpectedDevice> devices;
};

// Shared by the test of the contents and the test of wrong passwords. Groups and devices are
// compared by position, so each list must stand in the order the opened keyring has them.
const std::vector<ExpectedKeyring>& Fixtures() {
  static const std::vector<ExpectedKeyring> kFixtures = {
      {"SecureTest.knxkeys",
       "test",
       "SecureTest",
       {{"0/4/0", "DFDF23A59FBB40404091D1C162087E8B", "4.0.1 4.0.9 5.0.1"},
        {"0/4/3", "182C0B0764D29D7A9D58618C4760A80F", "4.0.9"},
        {"0/4/4", "528C737E67CEC46FFB3EF057978EBFFF", "4.0.9"},
        {"0/4/5", "57D4A72E9C69AE061F420022B1E69CAC", ""}},
       {{"4.0.0", 155806720116},
        {"4.0.9", 155806854915},
        {"5.0.0", 146212262858}}},
      {"keyring.knxkeys",
       "pwd",
       "KeyringTest",
       {{"1/1/1", "E14343050F4377E3159B90AFE0228216", "1.1.1 1.1.12"}},
       {{"1.1.0", 108}, {"1.1.10", -1}, {"1.1.11", -1}}},
      {"testcase.knxkeys",
       "password",
       "Why do you care?",
       {},
       {{"1.0.0", 133294561196}}},
      {"special_chars_secure_tunnel.knxkeys",
       "test",
       "Project name with special chars "
       "\xC3\xA4\xC3\xBC\xC3\xB6\xC3\x84\xC3\x9C"
       "\xC3\x96\xC3\x9F\xC3\xA1\xC3\xA2\xC3\xA9\xC3\xA8\xC3\xAA?()|{}",
       {},
       {{"1.0.1", -1}}},
      {"DataSecure_only_one_interface.knxkeys",
       "test",
       "DataSecure_only",
       {{"0/0/1", "", "1.0.1 1.0.2"},
        {"0/0/3", "", "1.0.1 1.0.2"},
        {"31/7/255", "", ""}},
       {}},
      {"DataSecure_usb.knxkeys",
       "test",
       "DataSecure_only",
       {{"31/7/255", "", "1.0.4"}},
       {}},
      {"knxultimate-secure-test.knxkeys",
       "passwordprogetto",
       "Secure Test",
       {{"1/1/1", "512AC68AF6B1E7ECA66D1B45944D74E9",
         "1.1.1 1.1.252 1.1.253 1.1.254 1.1.255"},
        {"1/1/2", "DCB605A08E721A3E67F466BEE35BAF5B",
         "1.1.1 1.1.252 1.1.253 1.1.254 1.1.255"}},
       {{"1.1.0", 242724394462}, {"1.1.1", 240662586791}}},
      {"knxultimate-secure-test-enertex.knxkeys",
       "passwordprogetto",
       "Secure Test",
       {{"1/1/1", "512AC68AF6B1E7ECA66D1B45944D74E9",
         "1.1.1 1.1.248 1.1.249 1.1.250 1.1.251 1.1.252 1.1.253 1.1.254 "
         "1.1.255"},
        {"1/1/2", "DCB605A08E721A3E67F466BEE35BAF5B",
         "1.1.1 1.1.248 1.1.249 1.1.250 1.1.251 1.1.252 1.1.253 1.1.254 "
         "1.1.255"}},
       {{"1.1.0", 0}, {"1.1.1", 240662586460}}},
  };
  return kFixtures;
}

TEST(Keyring, FixturesHoldTheirKeysSendersAndSequenceNumbers) {
  for (const ExpectedKeyring& expected : Fixtures()) {
    SCOPED_TRACE(expected.file);
    // The skip inside the macro returns from the whole test, so the first fixture that is missing
    // also ends the loop for those after it.
    READ_FIXTURE(expected.file, text);
    const Keyring keyring = OpenText(text, expected.password);
    EXPECT_EQ(keyring.project, expected.project);
    // Must stop the test on a mismatch, since the loop uses one index for both lists and would run
    // past the shorter one.
    ASSERT_EQ(keyring.groups.size(), expected.groups.size());
    for (std::size_t i = 0; i < expected.groups.size(); ++i) {
      const KeyringGroup& group = keyring.groups[i];
      const ExpectedGroup& want = expected.groups[i];
      EXPECT_EQ(FormatGroupAddress(group.address, AddressStyle::kThreeLevel),
                want.address);
      // Every group in the table is expected to have a key, even where its value is not compared.
      // Stopping here also protects the dereference below.
      ASSERT_TRUE(group.key) << want.address;
      if (*want.key) {
        EXPECT_EQ(Hex(*group.key), want.key) << want.address;
      }
      EXPECT_EQ(Senders(group), want.senders) << want.address;
      // Compares pointers, not contents: the lookup has to return the element inside
      // keyring.groups itself, not an equal one elsewhere.
      EXPECT_EQ(keyring.FindGroup(group.address), &group);
    }
    ASSERT_EQ(keyring.devices.size(), expected.devices.size());
    for (std::size_t i = 0; i < expected.devices.size(); ++i) {
      const KeyringDevice& device = keyring.devices[i];
      EXPECT_EQ(FormatIndividualAddress(device.address),
                expected.devices[i].address);
      // A device without a SequenceNumber must have no value, which is not the same as 0.
      if (expected.devices[i].sequence_number < 0) {
        EXPECT_FALSE(device.sequence_number);
      } else {
        // The cast is exact because negative numbers took the other branch. A device that lacks
        // its number fails here too, as an empty optional equals no number.
        EXPECT_EQ(
            device.sequence_number,
            static_cast<std::uint64_t>(expected.devices[i].sequence_number));
      }
      EXPECT_EQ(keyring.FindDevice(device.address), &device);
    }
    // 0x7777 is group 14/7/119 and 0xFFFF is device 15.15.255. No fixture lists either, so both
    // lookups must end in a null pointer.
    EXPECT_EQ(keyring.FindGroup(0x7777), nullptr);
    EXPECT_EQ(keyring.FindDevice(0xFFFF), nullptr);
  }
}

// The table leaves the key of 31/7/255 unchecked in both fixtures. Here the two exports check each
// other: the key is decrypted from each file and must come out the same.
TEST(Keyring, TheSameGroupInTwoExportsHasOneKey) {
  READ_FIXTURE("DataSecure_only_one_interface.knxkeys", project);
  READ_FIXTURE("DataSecure_usb.knxkeys", usb);
  const Keyring a = OpenText(project, "test"), b = OpenText(usb, "test");
  // 0xFFFF read as a group is 31/7/255: five bits of 31, three bits of 7, eight bits of 255. A
  // missing group stops the test before it is dereferenced.
  ASSERT_NE(a.FindGroup(0xFFFF), nullptr);
  ASSERT_NE(b.FindGroup(0xFFFF), nullptr);
  EXPECT_EQ(*a.FindGroup(0xFFFF)->key, *b.FindGroup(0xFFFF)->key);
}

TEST(Keyring, WrongPasswordsAreRefused) {
  for (const ExpectedKeyring& expected : Fixtures()) {
    SCOPED_TRACE(expected.file);
    READ_FIXTURE(expected.file, text);
    std::istringstream in(text);
    // Parsed once for all passwords, because reading needs no password; only the derived key
    // changes between the checks.
    const KeyringFile file = ReadKeyringFile(in, "k.knxkeys");
    // The right password has to match first. Otherwise the refusals below would prove nothing, as
    // a signature that never matches would pass them all.
    EXPECT_TRUE(SignatureMatches(file, DeriveKeyringKey(expected.password)));
    // Near misses of the right password: for "pwd" the list has "pwd " and "wd", so neither
    // trimming blanks nor dropping a character may be tolerated. Taking the substring from 1 needs
    // a password of at least one character, which each table entry has.
    for (const std::string& wrong :
         {std::string(), std::string("wrong"),
          std::string(expected.password) + " ",
          std::string(expected.password).substr(1), std::string("TEST")}) {
      SCOPED_TRACE("'" + wrong + "'");
      // Checked at both levels: the signature comparison itself, and the message a caller gets
      // when opening the keyring.
      EXPECT_FALSE(SignatureMatches(file, DeriveKeyringKey(wrong)));
      EXPECT_EQ(FailureOf(text, wrong),
                "k.knxkeys: wrong password, or the keyring was changed");
    }
  }
}

TEST(Keyring, ChangesTheSignatureCoversAreRefused) {
  READ_FIXTURE("SecureTest.knxkeys", text);
  // from | to: one change each; every one must be refused like a wrong
  // password.
  static const struct {
    // The changed values stay well formed, so that the signature is what refuses them and not a
    // parser check. The key ending in "lw==" becomes "lA==": the last byte goes from 0x97 to 0x94
    // and the length stays 16 bytes. One case only doubles a blank in Senders, which shows that
    // the text of a value is signed as written.
    const char* from;
    const char* to;
  } kChanges[] = {
      {"Senders=\"4.0.9 5.0.1\"", "Senders=\"4.0.9 5.0.2\""},
      {"Senders=\"4.0.9 5.0.1\"", "Senders=\"4.0.9  5.0.1\""},
      {"SequenceNumber=\"155806854915\"", "SequenceNumber=\"155806854916\""},
      {"Project=\"SecureTest\"", "Project=\"SecureTesT\""},
      {"CreatedBy=\"ETS 5.7.7 (Build 1428)\"",
       "CreatedBy=\"ETS 5.7.8 (Build 1428)\""},
      {"Created=\"2023-01-30T19:17:06\"", "Created=\"2023-01-30T19:17:07\""},
      {"Key=\"B8nWiBBMs/wH3I3aYKmHlw==\"", "Key=\"B8nWiBBMs/wH3I3aYKmHlA==\""},
      {"<Group Address=\"1029\" Key=\"+OAsRnyeACX+bUeja9r6mg==\" />", ""},
      {"<Device IndividualAddress=\"4.0.9\" ToolKey",
       "<Device IndividualAddress=\"4.0.9\" Extra=\"\" ToolKey"},
      {"<Devices>", "<Devices><Device IndividualAddress=\"4.0.10\" />"},
      {"Signature=\"4SLrRPMpwFql5ytGzPjeBw==\"",
       "Signature=\"4SLrRPMpwFql5ytGzPjeBA==\""},
      {"<Interface IndividualAddress=\"5.0.2\"",
       "<Interface IndividualAddress=\"5.0.12\""},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.from);
    // Each case starts from the untouched text, so that changes do not add up and each one is
    // shown to be enough by itself.
    std::string changed = text;
    const std::size_t at = changed.find(c.from);
    // If the fixture no longer held this text, nothing would be changed and the case would test
    // the wrong thing, so the test stops.
    ASSERT_NE(at, std::string::npos);
    // Only the first occurrence is replaced. The length is that of the old text, so an empty
    // replacement removes an element and a longer one adds to it.
    changed.replace(at, std::string(c.from).size(), c.to);
    EXPECT_EQ(FailureOf(changed, "test"),
              "k.knxkeys: wrong password, or the keyring was changed");
  }
}

TEST(Keyring, ChangesOutsideTheSignatureAreAccepted) {
  READ_FIXTURE("SecureTest.knxkeys", text);
  // The signature covers elements and attributes, not their order, the
  // text between them, comments, the declaration or the namespace.
  static const struct {
    // The first case reorders the attributes, adds blanks and a line break between them, and
    // writes an end tag instead of the short form, all in one change.
    const char* from;
    const char* to;
  } kChanges[] = {
      {"<Device IndividualAddress=\"4.0.9\" "
       "ToolKey=\"Ov+HnCVh/87jokTrsRnlfw==\" "
       "SequenceNumber=\"155806854915\" />",
       "<Device SequenceNumber=\"155806854915\"   "
       "ToolKey=\"Ov+HnCVh/87jokTrsRnlfw==\"\n"
       " IndividualAddress=\"4.0.9\"></Device>"},
      {"<GroupAddresses>", "<GroupAddresses>text <!-- a comment -->"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", ""},
      {"\xEF\xBB\xBF", ""},
      {"xmlns=\"http://knx.org/xml/keyring/1\"",
       "xmlns=\"http://knx.org/xml/keyring/2\""},
      {"Signature=\"4SLrRPMpwFql5ytGzPjeBw==\" ", ""},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.from);
    std::string changed = text;
    const std::size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, std::string(c.from).size(), c.to);
    // True only for the case that takes the Signature out. It is put back directly behind
    // "<Keyring ", which is 9 characters long, because a root without a Signature is refused
    // before any comparison.
    if (std::string(c.from).rfind("Signature=", 0) == 0) {
      // Moved, not removed.
      changed.insert(changed.find("<Keyring ") + 9,
                     "Signature=\"4SLrRPMpwFql5ytGzPjeBw==\" ");
    }
    // Opening throws when the signature does not match, so getting past this line is the main
    // check. The lines below make sure the contents survived the change too.
    const Keyring keyring = OpenText(changed, "test");
    // 0x4009 is device 4.0.9 and 0x0400 is group 0/4/0, the entries whose values the fixture table
    // also lists.
    ASSERT_NE(keyring.FindDevice(0x4009), nullptr);
    EXPECT_EQ(keyring.FindDevice(0x4009)->sequence_number, 155806854915u);
    EXPECT_EQ(Hex(*keyring.FindGroup(0x0400)->key),
              "DFDF23A59FBB40404091D1C162087E8B");
  }
}

// A keyring of one group around the given parts, with whatever signature.
std::string Minimal(const std::string& root_attributes,
                    const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Keyring " +
         root_attributes + " xmlns=\"http://knx.org/xml/keyring/1\">" + body +
         "</Keyring>";
}

TEST(Keyring, MalformedFilesAreRefusedWithTheirCause) {
  // The signature is taken from another keyring and does not fit these bodies. The cases still
  // expect their own cause, so the contents must be checked before the signature is, or each of
  // them would read "wrong password".
  const std::string good_root =
      "Project=\"P\" Created=\"2023-01-30T19:17:06\" "
      "Signature=\"4SLrRPMpwFql5ytGzPjeBw==\"";
  // 24 characters that decode to 16 bytes. The malformed keys below are mostly cut or altered from
  // it.
  const std::string key = "B8nWiBBMs/wH3I3aYKmHlw==";
  // One byte more than the longest length allowed. It serves both as an attribute value and as an
  // element name, since the limit holds for both.
  static const std::string kLong(256, 'x');
  const struct {
    // Many cases sit right at a limit. 20 characters of Base64 are valid but give 15 bytes, 21
    // cannot be complete groups of four, and 281474976710656 is 2^48, one above the largest
    // sequence number. Address 1024 is 4 * 256, the same group as 0/4/0, so listing both is a
    // duplicate. A line break inside a Key is reported as ' ' because XML turns it into a blank in
    // attribute values.
    std::string text;
    std::string message;
  } kCases[] = {
      {"", "k.knxkeys: line 1: malformed XML: no element found"},
      {"not XML at all", "k.knxkeys: line 1: malformed XML: syntax error"},
      {"\x89PNG\r\n\x1A\n",
       "k.knxkeys: line 1: malformed XML: not well-formed (invalid token)"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE Keyring [<!ENTITY a "
       "\"aaaa\">]>\n<Keyring/>",
       "k.knxkeys: line 2: document type declarations are not accepted"},
      {"<KNX xmlns=\"http://knx.org/xml/project/20\"/>",
       "k.knxkeys: line 1: not a keyring (the root element is 'KNX', not "
       "Keyring)"},
      // Cut off inside a tag, and with a tag inside a value.
      {"<?xml version=\"1.0\"?>\n<Keyring " + good_root +
           "><GroupAddresses><Group Address=\"1",
       "k.knxkeys: line 2: malformed XML: unclosed token"},
      {Minimal(good_root, "<GroupAddresses><Group Address=\"1"),
       "k.knxkeys: line 2: malformed XML: not well-formed (invalid token)"},
      {Minimal(good_root, "<Devices>"),
       "k.knxkeys: line 2: malformed XML: mismatched tag"},
      {Minimal("Created=\"x\"", ""),
       "k.knxkeys: line 2: Keyring has no Signature"},
      {Minimal("Signature=\"4SLrRPMpwFql5ytGzPjeBw==\"", ""),
       "k.knxkeys: line 2: Keyring has no Created"},
      {Minimal("Created=\"x\" Signature=\"4SLrRPMpwFql5ytGzPjeB\"", ""),
       "k.knxkeys: line 2: the Signature is cut-short Base64 (21 characters)"},
      {Minimal("Created=\"x\" Signature=\"4SLrRPMpwFql5ytGzPjeBw\"", ""),
       "k.knxkeys: line 2: the Signature is cut-short Base64 (22 characters)"},
      {Minimal("Created=\"x\" Signature=\"4SLrRPMpwFql5ytGzPje\"", ""),
       "k.knxkeys: line 2: the Signature has 15 bytes, not 16"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" /></GroupAddresses>"),
       "k.knxkeys: line 2: Group has no Key"},
      {Minimal(good_root, "<GroupAddresses><Group Key=\"" + key +
                              "\" /></GroupAddresses>"),
       "k.knxkeys: line 2: Group has no Address"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"B8nWiBBMs/wH3I3aYKmHl\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 is cut-short Base64 (21 "
       "characters)"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"B8nWiBBMs/wH3I3aYKmHlw\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 is cut-short Base64 (22 "
       "characters)"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"B8nWiBBMs/wH3I3aYKmH%w==\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 is not Base64 ('%' is no "
       "Base64 character)"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"B8nWiBBMs/wH3I3aYKmH\r\nlw==\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 is not Base64 (' ' is no "
       "Base64 character)"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1\" "
               "Key=\"AAAAAAAAAAAAAAAAAAAAAA==\" />"
               "<Group Address=\"1024\" Key=\"B8nWiBBMs/wH3I3aYKmHl\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 is cut-short Base64 (21 "
       "characters)"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"AAAAAAAAAAAAAAAAAAAA\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 has 15 bytes, not 16"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 has 32 bytes, not 16"},
      {Minimal(good_root,
               "<GroupAddresses><Group Address=\"1024\" "
               "Key=\"B8nWiBBMs/wH3I3aYKmHl===\" />"
               "</GroupAddresses>"),
       "k.knxkeys: line 2: the Key of Group 0/4/0 is malformed Base64 padding"},
      {Minimal(good_root, "<GroupAddresses><Group Address=\"70000\" Key=\"" +
                              key + "\" /></GroupAddresses>"),
       "k.knxkeys: line 2: Group has Address '70000', not a group address"},
      {Minimal(good_root, "<GroupAddresses><Group Address=\"1024\" Key=\"" +
                              key +
                              "\" />"
                              "<Group Address=\"0/4/0\" Key=\"" +
                              key + "\" /></GroupAddresses>"),
       "k.knxkeys: line 2: Group 0/4/0 is listed twice"},
      {Minimal(good_root,
               "<Interface><Group Address=\"1024\" Senders=\"4.0.9 4.0.x\" "
               "/></Interface>"),
       "k.knxkeys: line 2: the Senders of Group 0/4/0 hold '4.0.x', not an "
       "individual address"},
      {Minimal(good_root, "<Interface><Group Senders=\"4.0.9\" /></Interface>"),
       "k.knxkeys: line 2: Group has no Address"},
      {Minimal(good_root, "<Devices><Device SequenceNumber=\"1\" /></Devices>"),
       "k.knxkeys: line 2: Device has no IndividualAddress"},
      {Minimal(good_root,
               "<Devices><Device IndividualAddress=\"16.0.0\" /></Devices>"),
       "k.knxkeys: line 2: Device has IndividualAddress '16.0.0', not an "
       "individual address"},
      {Minimal(good_root,
               "<Devices><Device IndividualAddress=\"1.1.1\" "
               "SequenceNumber=\"281474976710656\" />"
               "</Devices>"),
       "k.knxkeys: line 2: Device 1.1.1 has SequenceNumber '281474976710656', "
       "not a number 0 "
       "to 281474976710655"},
      {Minimal(good_root,
               "<Devices><Device IndividualAddress=\"1.1.1\" "
               "SequenceNumber=\"-1\" /></Devices>"),
       "k.knxkeys: line 2: Device 1.1.1 has SequenceNumber '-1', not a number "
       "0 to "
       "281474976710655"},
      {Minimal(good_root,
               "<Devices><Device IndividualAddress=\"1.1.1\" /><Device "
               "IndividualAddress=\"1.1.1\" />"
               "</Devices>"),
       "k.knxkeys: line 2: Device 1.1.1 is listed twice"},
      {Minimal(good_root, "<Interface><Group Address=\"1\" Senders=\"" + kLong +
                              "\" /></Interface>"),
       "k.knxkeys: line 2: the attribute Senders of Group has 256 bytes, more "
       "than the 255 a "
       "keyring's signature covers"},
      {Minimal(good_root, "<" + kLong + " />"),
       "k.knxkeys: line 2: the name of " + kLong +
           " has 256 bytes, more than the 255 a "
           "keyring's signature covers"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FailureOf(c.text, "test"), c.message);
  }
}

// A keyring that never ends: its root, then blanks without end.
class EndlessKeyring : public std::streambuf {
 public:
  // The root element is the first read area, so the reader sees a plausible keyring start before
  // underflow is called for the first time.
  EndlessKeyring()
      : _head(
            "<Keyring Created=\"c\" Signature=\"AAAAAAAAAAAAAAAAAAAAAA==\">") {
    setg(&_head[0], &_head[0], &_head[0] + _head.size());
  }
  // Counts the blanks handed out, without the root element. The test uses it to see how far the
  // reader went before it gave up.
  std::uint64_t given = 0;

 protected:
  // Never reports the end of the file, so only the reader's own limit can stop it. Each call
  // supplies 65536 blanks and returns the first one without consuming it, as the stream buffer
  // contract asks.
  int_type underflow() override {
    _blanks.assign(1 << 16, ' ');
    given += _blanks.size();
    setg(&_blanks[0], &_blanks[0], &_blanks[0] + _blanks.size());
    return traits_type::to_int_type(' ');
  }

 private:
  // Members rather than locals because the read area points into them and must stay valid between
  // calls.
  std::string _head, _blanks;
};

TEST(Keyring, AFileBeyondTheCapIsRefused) {
  EndlessKeyring endless;
  std::istream in(&endless);
  try {
    // A reader without a limit would not return from here at all. One that returns normally is
    // caught by the failure on the next line.
    ReadKeyringFile(in, "k");
    ADD_FAILURE() << "read without end";
  } catch (const DataError& e) {
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(e.what(), "k: more than the 64 MiB a keyring may have");
  }
  // Leaves room for two refills of 65536 bytes beyond the cap, since a reader that works in blocks
  // may notice the excess only after taking one more.
  EXPECT_LE(endless.given, kKeyringFileCap + (1 << 17));
}

TEST(Keyring, LongestValuesAndInterfaceOnlyGroups) {
  // 255 bytes are signed as they are; a group only an interface names has
  // senders and no key; senders are merged over interfaces.
  std::string senders;
  while (senders.size() + 8 <= 255) senders += "15.15.25 ";
  // The entry with its blank has 9 characters. The loop stops after 28 of them at 252, and 3
  // blanks fill up to 255, so this also covers trailing blanks in Senders.
  senders += std::string(255 - senders.size(), ' ');
  ASSERT_EQ(senders.size(), 255u);
  const std::string text = Minimal(
      "Created=\"c\" Signature=\"AAAAAAAAAAAAAAAAAAAAAA==\"",
      "<Interface><Group Address=\"2\" Senders=\"" + senders +
          "\" /></Interface>"
          "<Interface><Group Address=\"2\" Senders=\"1.1.1 15.15.25\" />"
          "<Group Address=\"3\" Senders=\"\" /></Interface>");
  std::istringstream in(text);
  const KeyringFile file = ReadKeyringFile(in, "k");
  // Decrypts without going through the signature check, because the Signature in this text is made
  // up; the last line of the test confirms that it does not match.
  const Keyring keyring = DecryptKeyring(file, DeriveKeyringKey("test"));
  // Group 2 appears in two interfaces but counts once, and group 3 is the second.
  ASSERT_EQ(keyring.groups.size(), 2u);
  EXPECT_FALSE(keyring.groups[0].key);
  // The 28 repeats of 15.15.25 and the one in the second interface become a single sender, and
  // 1.1.1 comes before it although it was read later.
  EXPECT_EQ(Senders(keyring.groups[0]), "1.1.1 15.15.25");
  // Empty Senders are allowed: the group is still listed, with no senders.
  EXPECT_EQ(Senders(keyring.groups[1]), "");
  EXPECT_FALSE(SignatureMatches(file, DeriveKeyringKey("test")));
}

TEST(Keyring, TheKeysOpenTheSecuredTelegrams) {
  READ_FIXTURE("SecureTest.knxkeys", text);
  const Keyring keyring = OpenText(text, "test");
  KeyringDecryptor decryptor(keyring);
  const std::vector<unsigned char> response =
      Bytes("03f110002446cfef4ac085e7092ab062b44d");
  // Source, destination and extended frame format. They go into the check of the MAC, so the same
  // bytes opened under another frame do not have to match.
  const SecureFrame from_409{0x4009, 0x0400, 0};
  SecureResult result =
      decryptor.Open(from_409, response.data(), response.size());
  // Stops here if the telegram did not open, as the plain APDU is only meaningful after that.
  ASSERT_EQ(result.status, SecureStatus::kOpened);
  EXPECT_EQ(result.apdu, Bytes("00 40 74 29 29"));
  // The same bytes to a group without its key, and to one without key.
  EXPECT_EQ(
      decryptor.Open({0x4009, 0x0403, 0}, response.data(), response.size())
          .status,
      SecureStatus::kMacMismatch);
  // 0x0401 is 0/4/1, which the keyring does not list. 0x0403 above is listed with a different key,
  // so there the MAC is computed and fails.
  EXPECT_EQ(
      decryptor.Open({0x4009, 0x0401, 0}, response.data(), response.size())
          .status,
      SecureStatus::kNoKey);
  // The second successful opening of the same telegram by the same decryptor: its sequence number
  // is no longer above the last one, so it is a replay.
  EXPECT_TRUE(
      decryptor.Open(from_409, response.data(), response.size()).replay);

  // Seeded with the keyring's sequence numbers, 4.0.9 must go above its
  // 155806854915: the response does, a telegram with that number does not.
  KeyringDecryptor live(keyring);
  // Without this call a new decryptor knows no earlier numbers and takes the first telegram of
  // each sender as new.
  live.SeedFromDevices();
  // The response carries 0x2446CFEF4A, which is 155806854986 and so 71 above the number the
  // keyring has for 4.0.9.
  EXPECT_FALSE(live.Open(from_409, response.data(), response.size()).replay);
  KeyringDecryptor seeded(keyring);
  seeded.SeedFromDevices();
  // Sealed with exactly the number in the keyring, to test the border: equal is not above.
  const std::vector<unsigned char> old = SealSecureApdu(
      from_409, Bytes("00 80 01"), 155806854915, *keyring.groups[0].key);
  result = seeded.Open(from_409, old.data(), old.size());
  // A replay still opens. The flag stands beside the status, so callers have to look at both.
  EXPECT_EQ(result.status, SecureStatus::kOpened);
  EXPECT_TRUE(result.replay);
  KeyringDecryptor unseeded(keyring);
  // The same telegram without seeding is new, which shows that the seeding alone made it a replay.
  EXPECT_FALSE(unseeded.Open(from_409, old.data(), old.size()).replay);
}

// A cEMI L_Data.ind of apdu from source to destination (a group), ctrl1
// and ctrl2 as given.
std::vector<unsigned char> Cemi(unsigned char ctrl1, unsigned char ctrl2,
                                std::uint16_t source, std::uint16_t destination,
                                const std::vector<unsigned char>& apdu) {
  // The message code of L_Data.ind, then a length of 0 for the additional information, so the
  // control fields follow directly.
  std::vector<unsigned char> cemi = {0x29, 0x00, ctrl1, ctrl2};
  // Source before destination, high byte first: 0x1101 is written as 11 01.
  for (const std::uint16_t address : {source, destination}) {
    cemi.push_back(static_cast<unsigned char>(address >> 8));
    cemi.push_back(static_cast<unsigned char>(address));
  }
  // The length field leaves out the TPCI byte, so an APDU of 15 bytes is written as 14. The APDU
  // must hold at least one byte, or the subtraction would wrap round.
  cemi.push_back(static_cast<unsigned char>(apdu.size() - 1));
  cemi.insert(cemi.end(), apdu.begin(), apdu.end());
  return cemi;
}

// Records of frames opened one after the other: what the frame's control
// fields and TPCI give the MAC, the replay check across records, and the
// secure APDUs that are bad records.
TEST(Keyring, SecureRecordsOpenedAndMarked) {
  READ_FIXTURE("SecureTest.knxkeys", text);
  const Keyring keyring = OpenText(text, "test");
  const SecureKey& key = *keyring.groups[0].key;  // 0/4/0
  const std::uint16_t from = 0x1101, to = 0x0400;
  // A group write with the data 0C 1A, the two bytes the opened records are compared with further
  // down.
  const std::vector<unsigned char> write = Bytes("00 80 0C 1A");
  // Extended frame format 1 in the second control field; a TPCI with its
  // high bits set; an empty plain APDU.
  const std::vector<unsigned char> format1 =
      SealSecureApdu({from, to, 1}, write, 10, key);
  const std::vector<unsigned char> tagged =
      SealSecureApdu({from, to, 0}, write, 11, key, 0x10, 0x01);
  const std::vector<unsigned char> empty =
      SealSecureApdu({from, to, 0}, {}, 12, key);
  const std::vector<unsigned char> plain =
      SealSecureApdu({from, to, 0}, write, 13, key);
  static const struct {
    const char* what;
    // The second control byte decides how a frame is opened. 0xE1 has frame format 1 in its low
    // four bits and 0xE0 has 0, while 0x60 has the top bit clear and makes the destination an
    // individual address.
    std::vector<unsigned char> cemi;
    // What the opener returns. A failed MAC and a replay are still good records that carry a mark;
    // false is for secure APDUs that cannot be read as a record.
    bool good;
    SecureMark mark;
    // Also kept for a failed MAC. It is 0 where the record was left alone or refused.
    std::uint64_t sequence;
    const char* error;
  } kCases[] = {
      {"frame format 1, as the frame says", Cemi(0x3C, 0xE1, from, to, format1),
       true, SecureMark::kDecrypted, 10, ""},
      {"frame format 1, the frame says 0", Cemi(0x3C, 0xE0, from, to, format1),
       true, SecureMark::kMacFailed, 10, ""},
      {"the TPCI's high bits", Cemi(0xBC, 0xE0, from, to, tagged), true,
       SecureMark::kDecrypted, 11, ""},
      {"the same sequence number again", Cemi(0xBC, 0xE0, from, to, tagged),
       true, SecureMark::kReplay, 11, ""},
      {"a lower one", Cemi(0x3C, 0xE1, from, to, format1), true,
       SecureMark::kReplay, 10, ""},
      {"to an individual address", Cemi(0xBC, 0x60, from, to, plain), true,
       SecureMark::kNone, 0, ""},
      {"no plain APDU", Cemi(0xBC, 0xE0, from, to, empty), false,
       SecureMark::kNone, 0,
       "secure APDU whose plain APDU is none: no TPCI byte"},
      {"cut short",
       Cemi(0xBC, 0xE0, from, to, Bytes("03 F1 10 00 00 00 00 00 0E 00 00 00")),
       false, SecureMark::kNone, 0,
       "secure APDU shorter than its header and MAC"},
      {"tool access, algorithm 1, service 2",
       Cemi(0xBC, 0xE0, from, to,
            Bytes("03 F1 92 00 00 00 00 00 0F 00 80 00 00 00 00")),
       false, SecureMark::kNone, 0,
       "secure APDU of an unknown service (not S-A_Data)"},
  };
  // One opener for all cases, so their order matters. Sequence number 10 is opened first and 11
  // next; after that 11 again and 10 again are both replays. The case with the failed MAC does not
  // keep 11 from being accepted.
  SecureRecordOpener opener(keyring, false);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, so that a mark or number of an earlier one cannot show up in a
    // later check.
    TelegramRecord record;
    std::string error;
    ASSERT_TRUE(
        ParseCemiFrame(c.cemi.data(), c.cemi.size(), &record.frame, &error))
        << error;
    EXPECT_EQ(opener.Open(&record, &error), c.good);
    EXPECT_EQ(record.secure, c.mark);
    EXPECT_EQ(record.sequence, c.sequence);
    if (!c.good) {
      EXPECT_EQ(error, c.error);
    } else if (c.mark == SecureMark::kDecrypted ||
               c.mark == SecureMark::kReplay) {
      // In both of these cases the telegram in the record has been replaced by the plain one, even
      // for a replay. With a failed MAC nothing is asserted about its contents.
      EXPECT_EQ(record.frame.telegram.service, Telegram::Service::kWrite);
      EXPECT_EQ(record.frame.telegram.data.ToVector(), Bytes("0C 1A"));
    }
  }

  // A live bus: the keyring's sequence numbers count, 4.0.9's 155806854915
  // among them.
  const std::vector<unsigned char> old =
      SealSecureApdu({0x4009, to, 0}, write, 155806854915, key);
  // The same frame goes through two new openers, so the second argument is the only difference:
  // the number from the keyring makes the frame a replay only when it is true.
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "seeded" : "not seeded");
    SecureRecordOpener seeded(keyring, live);
    TelegramRecord record;
    std::string error;
    const std::vector<unsigned char> cemi = Cemi(0xBC, 0xE0, 0x4009, to, old);
    ASSERT_TRUE(
        ParseCemiFrame(cemi.data(), cemi.size(), &record.frame, &error));
    ASSERT_TRUE(seeded.Open(&record, &error));
    EXPECT_EQ(record.secure,
              live ? SecureMark::kReplay : SecureMark::kDecrypted);
  }
}

// The parts take 4, 4 and 8 bits, so 4.0.9 is 0x4009 and the largest address is 15.15.255. Up to
// three digits are read per part, leading zeros included: "001.01.009" is accepted, "0001.1.1" is
// not.
TEST(Keyring, IndividualAddresses) {
  static const struct {
    const char* text;
    int raw;  // -1: refused
  } kCases[] = {
      {"1.1.1", 0x1101}, {"15.15.255", 0xFFFF},  {"0.0.0", 0},
      {"4.0.9", 0x4009}, {"001.01.009", 0x1109}, {"16.0.0", -1},
      {"0.16.0", -1},    {"0.0.256", -1},        {"1.1", -1},
      {"1.1.1.1", -1},   {"1..1", -1},           {"", -1},
      {"a.b.c", -1},     {"1.1.1 ", -1},         {"+1.1.1", -1},
      {"0001.1.1", -1},  {"1.1.", -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::uint16_t raw = 0;
    EXPECT_EQ(ParseIndividualAddress(c.text, &raw), c.raw >= 0);
    // The output is compared only after success; what it holds after a refusal is left open.
    if (c.raw >= 0) {
      EXPECT_EQ(raw, c.raw);
    }
  }
}

// Only the one canonical spelling of some bytes is accepted. "AB==" would give the byte 00 with
// the bits 0001 left over, while encoding 00 gives "AA==", so it is refused as malformed padding.
TEST(Keyring, Base64) {
  static const struct {
    const char* text;
    const char* hex;      // what it decodes to
    const char* problem;  // or why not
  } kCases[] = {
      {"", "", ""},
      {"AA==", "00", ""},
      {"AAE=", "00 01", ""},
      {"AAEC", "00 01 02", ""},
      {"+/+/", "FB FF BF", ""},
      {"B8nWiBBMs/wH3I3aYKmHlw==",
       "07 C9 D6 88 10 4C B3 FC 07 DC 8D DA 60 A9 87 97", ""},
      {"AA=", "", "cut-short Base64 (3 characters)"},
      {"AAA", "", "cut-short Base64 (3 characters)"},
      {"A===", "", "malformed Base64 padding"},
      {"====", "", "malformed Base64 padding"},
      {"AA=A", "", "malformed Base64 padding"},
      {"AB==", "", "malformed Base64 padding"},  // bits beyond the byte
      {"AAF=", "", "malformed Base64 padding"},
      {"AA==AA==", "", "malformed Base64 padding"},
      {"AA-_", "", "not Base64 ('-' is no Base64 character)"},
      {"AA\xC3\xA4", "", "not Base64 ('\\xC3' is no Base64 character)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Filled beforehand to show that decoding replaces what was there, and empties it on failure,
    // rather than appending.
    std::vector<unsigned char> bytes = {1, 2, 3};
    EXPECT_EQ(DecodeBase64(c.text, &bytes), c.problem);
    if (*c.problem == '\0') {
      EXPECT_EQ(bytes, *c.hex ? Bytes(c.hex) : std::vector<unsigned char>());
      // Encoding the result must give the input back, which holds because spellings that are not
      // canonical are refused.
      EXPECT_EQ(EncodeBase64(bytes.data(), bytes.size()), c.text);
    } else {
      EXPECT_TRUE(bytes.empty());
    }
  }
}

// Gives each test an environment without the password variable and a way to write password files.
class KeyringPasswordTest : public ::testing::Test {
 protected:
  // Cleared before the test as well, because the variable may be set where the tests are started
  // and would then replace the expected missing password.
  void SetUp() override { unsetenv(kKeyringPasswordVariable); }
  void TearDown() override { unsetenv(kKeyringPasswordVariable); }

  std::string Write(const std::string& bytes) {
    // The process's own names: the cases run in parallel.
    const std::string path = ::testing::TempDir() + "keyring_password_" +
                             std::to_string(getpid()) + "_" +
                             std::to_string(_written++) + ".txt";
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // written and closed before its path is returned. Binary mode keeps "\r\n" as it is.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

 private:
  // Keeps the files of one test apart. Each test has its own fixture object and starts at 0 again.
  int _written = 0;
};

TEST_F(KeyringPasswordTest, FirstLineOfTheFileElseTheEnvironment) {
  static const struct {
    // The limit is 4096 bytes for the line, not for the file: text after the line break may
    // follow, and a line may also end with the file.
    std::string bytes;
    std::string password;
  } kCases[] = {
      {"test\n", "test"},
      {"test", "test"},
      {"test\r\nsecond line\n", "test"},
      {"  spaces kept \n", "  spaces kept "},
      {"\n", ""},
      {"", ""},
      {"p\xC3\xA4ss\n", "p\xC3\xA4ss"},
      {std::string(4096, 'a') + "\nmore", std::string(4096, 'a')},
      {std::string(4096, 'a'), std::string(4096, 'a')},
      {std::string(4095, 'a') + "\r\n", std::string(4095, 'a')},
  };
  for (const auto& c : kCases) {
    // Shortened, since some of these files have more than 4000 bytes.
    SCOPED_TRACE(c.bytes.substr(0, 20));
    // An empty file or an empty first line is an empty password, not a missing one.
    EXPECT_EQ(KeyringPassword(Write(c.bytes)), c.password);
  }
  // Neither a file nor the variable is given, so there is no password at all, which callers must
  // be able to tell from an empty one.
  EXPECT_EQ(KeyringPassword(""), std::nullopt);
  setenv(kKeyringPasswordVariable, "from the environment", 1);
  EXPECT_EQ(KeyringPassword(""), "from the environment");
  // The variable is still set here, so this also checks that the file comes first.
  EXPECT_EQ(KeyringPassword(Write("from the file\n")), "from the file");
}

TEST_F(KeyringPasswordTest, RefusedFiles) {
  // One byte over the limit, with a proper line end.
  const std::string long_line = Write(std::string(4097, 'a') + "\n");
  // Has no line end at all, so the limit must apply while reading and not only once a whole line
  // was found.
  const std::string endless = Write(std::string(100000, 'a'));
  static const struct {
    std::string path;
    std::string message;
  } kCases[] = {
      {long_line, "the first line of the keyring password file " + long_line +
                      " is longer than 4096 bytes"},
      {endless, "the first line of the keyring password file " + endless +
                    " is longer than 4096 bytes"},
      {::testing::TempDir() + "none/password.txt",
       "cannot read the keyring password file " + ::testing::TempDir() +
           "none/password.txt: No such file or directory"},
      {"/", "cannot read the keyring password file /: Is a directory"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    try {
      KeyringPassword(c.path);
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // The expected message is a std::string, so this compares the text and not pointers.
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST_F(KeyringPasswordTest, LoadKeyringNeedsAPassword) {
  // Needed for its skip: without the fixture the tests below would fail for lack of a file rather
  // than for the password.
  READ_FIXTURE("keyring.knxkeys", text);
  const std::string path = FixturePath("keyring.knxkeys");
  try {
    // The fixture has cleared the variable and the file name is empty, so no source of a password
    // is left. The message must name both ways to give one.
    LoadKeyring(path, "");
    ADD_FAILURE() << "loaded without a password";
  } catch (const DataError& e) {
    EXPECT_EQ(e.what(),
              path +
                  ": give the keyring's password with "
                  "--keyring-password-file FILE or MORVANE_KEYRING_PASSWORD");
  }
  setenv(kKeyringPasswordVariable, "pwd", 1);
  EXPECT_EQ(LoadKeyring(path, "").project, "KeyringTest");
  try {
    // Blanks in a password file are kept, so "pwd " is wrong while the variable still holds the
    // right one. The refusal proves that the file was used.
    LoadKeyring(path, Write("pwd \n"));
    ADD_FAILURE() << "the file did not win over the environment";
  } catch (const DataError& e) {
    EXPECT_EQ(e.what(), path + ": wrong password, or the keyring was changed");
  }
  try {
    // The variable still gives a password, so the missing keyring is the only thing left to
    // report.
    LoadKeyring(path + ".none", "");
    ADD_FAILURE() << "loaded a file that is not there";
  } catch (const DataError& e) {
    EXPECT_EQ(e.what(), "cannot open the keyring " + path +
                            ".none: No such file or directory");
  }
}

}  // namespace
}  // namespace morvane_value
