// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The keyring's XML read with expat (no DTD, no entities), its signature
// and keys with OpenSSL's libcrypto: PBKDF2-HMAC-SHA256, SHA-256 and
// AES-128-CBC.

#include "projects/keyring_reader.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "projects/keyring_base64.h"
#include "telegrams/address.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/message_words.h"
#include "text/numbers.h"
#include "xml/xml_stream.h"

namespace morvane_value {
namespace {

// Turns keyring XML into a Keyring in two stages. ReadKeyringFile feeds the stream in chunks to
// KeyringXml, which in one pass stores the values of the elements it knows and appends every
// element to signed_bytes. OpenKeyring then has the key added to those bytes and their hash
// compared with the stored signature, and only on a match are the keys decrypted and merged with
// the senders. The Created text serves twice: it is part of the signed bytes and the source of the
// IV. Errors found in elements get a line number from KeyringXml and the label from
// ReadKeyringFile.
constexpr char kSalt[] = "1.keyring.ets.knx.org";
constexpr int kIterations = 65536;
constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void CryptoFailed() {
  throw DataError("cannot open the keyring (libcrypto failed)");
}

// The first 16 bytes of SHA-256 of size bytes at data.
std::array<unsigned char, 16> Sha256Head(const void* data, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1 ||
      length < 16) {
    CryptoFailed();
  }
  std::array<unsigned char, 16> head;
  std::copy(digest, digest + 16, head.begin());
  return head;
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
  }
};

// One key of the keyring: AES-128-CBC, no padding.
SecureKey DecryptKey(const KeyringKey& key,
                     const std::array<unsigned char, 16>& iv,
                     const std::array<unsigned char, 16>& encrypted) {
  const std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(
      EVP_CIPHER_CTX_new());
  SecureKey plain{};
  int written = 0, last = 0;
  // With padding on, decryption would hold back the last block and check its final bytes as
  // padding, which a raw key would hardly ever satisfy. With it off, all 16 bytes come out of
  // EVP_DecryptUpdate and EVP_DecryptFinal_ex adds none.
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                         key.bytes.data(), iv.data()) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
      EVP_DecryptUpdate(context.get(), plain.data(), &written, encrypted.data(),
                        static_cast<int>(encrypted.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1 ||
      written + last != static_cast<int>(plain.size())) {
    CryptoFailed();
  }
  return plain;
}

// A name or value as the signature takes it: one length byte, the bytes.
void AppendSigned(std::string_view text, std::string* out) {
  *out += static_cast<char>(text.size());
  out->append(text.data(), text.size());
}

// The reader of the XML, element by element.
class KeyringXml : public XmlHandler {
 public:
  explicit KeyringXml(KeyringFile* file) : _file(file) {}

  void StartElement(std::string_view name, const char** attributes) override {
    // Taken before the push, after which back() is this element itself; a copy, because the push
    // can move the strings of _open.
    const std::string parent = _open.empty() ? "" : _open.back();
    _open.emplace_back(name);
    // Comes before the dispatch and covers elements that no branch below handles, since the
    // signature spans them too.
    Sign(name, attributes);
    if (_open.size() == 1) {
      Root(name, attributes);
    } else if (name == "Group" && parent == "Interface") {
      InterfaceGroup(attributes);
    } else if (name == "Group" && parent == "GroupAddresses") {
      KeyedGroup(attributes);
    } else if (name == "Device" && parent == "Devices") {
      Device(attributes);
    }
  }

  void EndElement(std::string_view) override {
    _file->signed_bytes += '\x02';
    _open.pop_back();
  }

  bool SawRoot() const { return _root; }

 private:
  std::string At() const { return "line " + std::to_string(Line()) + ": "; }

  // The element's part of the signed bytes.
  void Sign(std::string_view name, const char** attributes) {
    // The views point into the parser's attributes, which are valid only during this call, so
    // nothing may stay from the element before.
    _sorted.clear();
    for (const char** a = attributes; *a != nullptr; a += 2) {
      const std::string_view attribute = a[0];
      if (attribute == "xmlns" || attribute == "Signature") continue;
      _sorted.emplace_back(attribute, a[1]);
    }
    // Sorting compares bytes and puts a prefix first: Created, CreatedBy, Project. The order of
    // attributes in the file therefore does not affect the signature.
    std::sort(_sorted.begin(), _sorted.end());
    std::string* out = &_file->signed_bytes;
    *out += '\x01';
    // A length has to fit the one byte AppendSigned writes, where 256 would turn into 0. For
    // example, a Device with only IndividualAddress 1.1.1 gives, with its numbers in hexadecimal,
    // 01, 06 Device, 11 IndividualAddress, 05 1.1.1, and 02 when it ends.
    CheckLength(name, name, "name");
    AppendSigned(name, out);
    for (const auto& [attribute, value] : _sorted) {
      CheckLength(name, attribute, "attribute name");
      CheckLength(name, value,
                  std::string("attribute ") + std::string(attribute));
      AppendSigned(attribute, out);
      AppendSigned(value, out);
    }
  }

  void CheckLength(std::string_view element, std::string_view text,
                   const std::string& what) const {
    if (text.size() <= 255) return;
    throw DataError(At() + "the " + what + " of " + EscapeForTerminal(element) +
                    " has " + std::to_string(text.size()) +
                    " bytes, more than the 255 a keyring's signature covers");
  }

  const char* Required(const char** attributes, std::string_view element,
                       std::string_view attribute) const {
    const char* value = FindAttribute(attributes, attribute);
    if (value == nullptr) {
      throw DataError(At() + std::string(element) + " has no " +
                      std::string(attribute));
    }
    return value;
  }

  // Base64 of exactly 16 bytes.
  std::array<unsigned char, 16> Bytes16(const char* text,
                                        const std::string& what) {
    // _decoded is overwritten by each call, so the bytes are copied out. Valid Base64 of another
    // length, such as 20 characters, passes the decoder and is refused by the size check.
    const std::string problem = DecodeBase64(text, &_decoded);
    if (!problem.empty()) throw DataError(At() + what + " is " + problem);
    if (_decoded.size() != 16) {
      throw DataError(At() + what + " has " + ByteCount(_decoded.size()) +
                      ", not 16");
    }
    std::array<unsigned char, 16> bytes;
    std::copy(_decoded.begin(), _decoded.end(), bytes.begin());
    return bytes;
  }

  std::uint16_t GroupAddress(const char** attributes) const {
    const char* text = Required(attributes, "Group", "Address");
    std::uint16_t raw = 0;
    AddressStyle style;
    if (!ParseGroupAddress(text, &raw, &style)) {
      throw DataError(At() + "Group has Address " + QuoteForTerminal(text) +
                      ", not a group address");
    }
    return raw;
  }

  void Root(std::string_view name, const char** attributes) {
    if (name != "Keyring") {
      throw DataError(At() + "not a keyring (the root element is " +
                      QuoteForTerminal(name) + ", not Keyring)");
    }
    _root = true;
    if (const char* project = FindAttribute(attributes, "Project")) {
      _file->project = project;
    }
    if (const char* by = FindAttribute(attributes, "CreatedBy")) {
      _file->created_by = by;
    }
    // Kept as text and never parsed: the IV is hashed from these exact bytes, so a reformatted
    // date would decrypt the keys wrongly.
    _file->created = Required(attributes, "Keyring", "Created");
    _file->signature =
        Bytes16(Required(attributes, "Keyring", "Signature"), "the Signature");
  }

  void InterfaceGroup(const char** attributes) {
    const std::uint16_t group = GroupAddress(attributes);
    // The entry is made even when Senders is absent, so the address still reaches the keyring,
    // without a key if GroupAddresses has none. Several interfaces naming one group add to the
    // same set.
    std::set<std::uint16_t>& senders = _file->senders[group];
    const char* list = FindAttribute(attributes, "Senders");
    if (list == nullptr) return;
    const std::string_view text = list;
    // Runs of spaces are skipped, and end stops on a space or at the end of the text. Tabs and
    // line breaks written in the attribute arrive as spaces, since XML parsers normalise them.
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t end = text.find(' ', i);
      if (end == std::string_view::npos) end = text.size();
      std::uint16_t sender = 0;
      if (!ParseIndividualAddress(text.substr(i, end - i), &sender)) {
        throw DataError(At() + "the Senders of Group " +
                        FormatGroupAddress(group, AddressStyle::kThreeLevel) +
                        " hold " + QuoteForTerminal(text.substr(i, end - i)) +
                        ", not an individual address");
      }
      senders.insert(sender);
      i = end;
    }
  }

  void KeyedGroup(const char** attributes) {
    const std::uint16_t group = GroupAddress(attributes);
    const std::string name =
        FormatGroupAddress(group, AddressStyle::kThreeLevel);
    // An address may have only one key here, while interfaces may name it repeatedly.
    if (!_keyed.insert(group).second) {
      throw DataError(At() + "Group " + name + " is listed twice");
    }
    _file->keys.push_back({group, Bytes16(Required(attributes, "Group", "Key"),
                                          "the Key of Group " + name)});
  }

  void Device(const char** attributes) {
    const char* text = Required(attributes, "Device", "IndividualAddress");
    KeyringDevice device;
    if (!ParseIndividualAddress(text, &device.address)) {
      throw DataError(At() + "Device has IndividualAddress " +
                      QuoteForTerminal(text) + ", not an individual address");
    }
    const std::string name = FormatIndividualAddress(device.address);
    if (!_devices.insert(device.address).second) {
      throw DataError(At() + "Device " + name + " is listed twice");
    }
    // An absent number stays nullopt, unlike 0, so SeedFromDevices skips the device.
    if (const char* number = FindAttribute(attributes, "SequenceNumber")) {
      unsigned long long value = 0;
      if (ParseUnsigned(number, kMaxSequenceNumber, &value) !=
          NumberStatus::kOk) {
        throw DataError(At() + "Device " + name + " has SequenceNumber " +
                        QuoteForTerminal(number) + ", not a number 0 to " +
                        std::to_string(kMaxSequenceNumber));
      }
      device.sequence_number = value;
    }
    if (const char* serial = FindAttribute(attributes, "SerialNumber")) {
      device.serial_number = serial;
    }
    _file->devices.push_back(std::move(device));
  }

  KeyringFile* _file;
  std::vector<std::string> _open;  // the elements open, outermost first
  bool _root = false;
  // The addresses seen so far, in two sets because a group and a device may share a raw number:
  // 2/1/1 and 1.1.1 are both 4353.
  std::set<std::uint16_t> _keyed, _devices;
  // Reused from one element to the next.
  std::vector<std::pair<std::string_view, std::string_view>> _sorted;
  std::vector<unsigned char> _decoded;
};

}  // namespace

// Runs for copies too, so every KeyringKey wipes its own bytes.
KeyringKey::~KeyringKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }

KeyringKey DeriveKeyringKey(std::string_view password) {
  KeyringKey key;
  // sizeof counts the terminating zero of kSalt, which is not part of the salt, hence the minus
  // one.
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(kSalt),
                        sizeof kSalt - 1, kIterations, EVP_sha256(),
                        static_cast<int>(key.bytes.size()),
                        key.bytes.data()) != 1) {
    CryptoFailed();
  }
  return key;
}

KeyringFile ReadKeyringFile(std::istream& in, const std::string& label) {
  KeyringFile file;
  file.label = label;
  KeyringXml handler(&file);
  try {
    XmlStream xml(handler);
    std::uint64_t total = 0;
    for (;;) {
      char* buffer = xml.Buffer(kChunk);
      in.read(buffer, static_cast<std::streamsize>(kChunk));
      const std::size_t got = static_cast<std::size_t>(in.gcount());
      // Reaching the end sets failbit and eofbit, which is normal here; badbit is what marks a
      // read error.
      if (in.bad()) throw DataError("cannot read the file");
      total += got;
      if (total > kKeyringFileCap) {
        throw DataError("more than the " +
                        std::to_string(kKeyringFileCap >> 20) +
                        " MiB a keyring may have");
      }
      // A read falls short only at the end of the stream. A file of exactly 128 KiB takes two full
      // chunks and a third of 0 bytes, which tells the parser that the input is over.
      const bool last = got < kChunk;
      xml.FeedBuffer(got, last);
      if (last) break;
    }
  } catch (const DataError& e) {
    throw DataError(label + ": " + e.what());
  }
  if (!handler.SawRoot()) throw DataError(label + ": not a keyring");
  // FindDevice does a binary search and needs this order; duplicates were refused while reading.
  std::sort(file.devices.begin(), file.devices.end(),
            [](const KeyringDevice& a, const KeyringDevice& b) {
              return a.address < b.address;
            });
  return file;
}

bool SignatureMatches(const KeyringFile& file, const KeyringKey& key) {
  // Works on a copy, so that the key's Base64 can go last while file stays as it was read.
  std::string bytes = file.signed_bytes;
  AppendSigned(EncodeBase64(key.bytes.data(), key.bytes.size()), &bytes);
  const std::array<unsigned char, 16> digest =
      Sha256Head(bytes.data(), bytes.size());
  // Sixteen key bytes are 24 Base64 characters, the last ones of bytes. They can be wiped only
  // after the hash has used them.
  OPENSSL_cleanse(&bytes[bytes.size() - 24], 24);
  // CRYPTO_memcmp takes the same time wherever the arrays differ.
  return CRYPTO_memcmp(digest.data(), file.signature.data(), digest.size()) ==
         0;
}

Keyring DecryptKeyring(const KeyringFile& file, const KeyringKey& key) {
  Keyring keyring;
  keyring.project = file.project;
  keyring.created_by = file.created_by;
  keyring.created = file.created;
  const std::array<unsigned char, 16> iv =
      Sha256Head(file.created.data(), file.created.size());
  // Joins both sources by address: a group may have a key, senders or both. Walking the map in key
  // order yields the sorted groups FindGroup needs, and each sender set is already sorted without
  // duplicates.
  std::map<std::uint16_t, KeyringGroup> groups;
  for (const KeyringFile::EncryptedKey& encrypted : file.keys) {
    KeyringGroup& group = groups[encrypted.group];
    group.address = encrypted.group;
    group.key = DecryptKey(key, iv, encrypted.key);
  }
  for (const auto& [address, senders] : file.senders) {
    KeyringGroup& group = groups[address];
    group.address = address;
    group.senders.insert(group.senders.end(), senders.begin(), senders.end());
  }
  keyring.groups.reserve(groups.size());
  for (auto& entry : groups) keyring.groups.push_back(std::move(entry.second));
  keyring.devices = file.devices;
  return keyring;
}

Keyring OpenKeyring(const KeyringFile& file, const KeyringKey& key) {
  // Has to come first because a wrong key makes no decryption step fail: without padding there is
  // nothing in the result to check.
  if (!SignatureMatches(file, key)) {
    throw DataError(file.label +
                    ": wrong password, or the keyring was changed");
  }
  return DecryptKeyring(file, key);
}

}  // namespace morvane_value
