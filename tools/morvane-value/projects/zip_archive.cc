// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// ZipArchive on libzip.

#include "projects/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

[[noreturn]] void Refuse(const std::string& label, int code) {
  if (code == ZIP_ER_EXISTS) {
    throw DataError(label +
                    ": not a usable zip archive: two of its members "
                    "have the same name");
  }
  // The file itself was opened: these come from offsets and sizes in the
  // archive's directory that lead nowhere (such as a size of 4 GiB that
  // promises a zip64 field which is not there).
  if (code == ZIP_ER_NOENT || code == ZIP_ER_SEEK || code == ZIP_ER_READ ||
      code == ZIP_ER_EOF) {
    throw DataError(label +
                    ": not a zip archive, or cut short (its directory "
                    "points to data that is not there)");
  }
  if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) {
    throw DataError(label + ": not a zip archive, or cut short (" +
                    ErrorText(code) + ")");
  }
  throw DataError(label + ": " + ErrorText(code));
}

}  // namespace

ZipArchive::ZipArchive(zip* archive, std::vector<unsigned char> bytes,
                       std::string label)
    : _archive(archive),
      _bytes(std::move(bytes)),
      _label(EscapeForTerminal(label)) {}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : _archive(other._archive),
      _bytes(std::move(other._bytes)),
      _label(std::move(other._label)) {
  other._archive = nullptr;
}

ZipArchive::~ZipArchive() {
  if (_archive != nullptr) zip_discard(_archive);
}

ZipArchive ZipArchive::OpenFile(const std::string& path) {
  // Whether the file can be read at all is asked first: libzip gives the
  // same codes for a file it cannot open and for offsets in the archive
  // that lead nowhere.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw DataError("cannot read " + EscapeForTerminal(path) + ": " +
                    std::strerror(errno));
  }
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    throw DataError("cannot read " + EscapeForTerminal(path) + ": " +
                    std::strerror(EISDIR));
  }
  // A device or a pipe (/dev/null, a shell's <(...)) cannot be an
  // archive libzip reads: it seeks to the directory at the end.
  if (fstat(fileno(file), &status) == 0 && !S_ISREG(status.st_mode)) {
    std::fclose(file);
    throw DataError(EscapeForTerminal(path) +
                    ": not an ETS project export (not a regular file)");
  }
  int code = 0;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
  if (source == nullptr) {
    std::fclose(file);
    code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    Refuse(EscapeForTerminal(path), code);
  }
  zip* archive =
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    Refuse(EscapeForTerminal(path), code);
  }
  zip_error_fini(&error);
  return ZipArchive(archive, {}, path);
}

ZipArchive ZipArchive::OpenBytes(std::vector<unsigned char> bytes,
                                 const std::string& label) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source =
      zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    Refuse(EscapeForTerminal(label), code);
  }
  zip* archive =
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    Refuse(EscapeForTerminal(label), code);
  }
  zip_error_fini(&error);
  return ZipArchive(archive, std::move(bytes), label);
}

std::vector<std::string> ZipArchive::Names() const {
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(_archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(_archive, static_cast<zip_uint64_t>(i), 0);
    if (name != nullptr) names.emplace_back(name);
  }
  return names;
}

bool ZipArchive::IsEncrypted(const std::string& member) const {
  zip_stat_t st;
  return zip_stat(_archive, member.c_str(), 0, &st) == 0 &&
         (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
         st.encryption_method != ZIP_EM_NONE;
}

bool ZipArchive::IsAes(const std::string& member) const {
  zip_stat_t st;
  if (zip_stat(_archive, member.c_str(), 0, &st) != 0 ||
      (st.valid & ZIP_STAT_ENCRYPTION_METHOD) == 0) {
    return false;
  }
  return st.encryption_method == ZIP_EM_AES_128 ||
         st.encryption_method == ZIP_EM_AES_192 ||
         st.encryption_method == ZIP_EM_AES_256;
}

void ZipArchive::SetPassword(const std::string& password) {
  zip_set_default_password(_archive, password.c_str());
}

void ZipArchive::Read(
    const std::string& member,
    const std::function<void(const char*, std::size_t)>& sink) const {
  const std::string where = _label + ": " + EscapeForTerminal(member);
  zip_stat_t st;
  if (zip_stat(_archive, member.c_str(), 0, &st) != 0) {
    throw DataError(where + " is missing");
  }
  if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > kMemberCap) {
    throw DataError(where + " would be " + std::to_string(st.size >> 20) +
                    " MiB uncompressed, more than the " +
                    std::to_string(kMemberCap >> 20) + " MiB accepted");
  }
  zip_file_t* file = zip_fopen(_archive, member.c_str(), 0);
  if (file == nullptr) {
    const int code = zip_error_code_zip(zip_get_error(_archive));
    if (code == ZIP_ER_NOPASSWD) {
      throw DataError(_label +
                      " is protected: give its password with "
                      "--password-file FILE or "
                      "MORVANE_PROJECT_PASSWORD");
    }
    if (code == ZIP_ER_WRONGPASSWD) {
      throw DataError(_label + ": wrong password");
    }
    throw DataError(where + ": " + ErrorText(code));
  }
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, &zip_fclose);
  const bool encrypted = IsEncrypted(member);
  // Traditional encryption checks one byte of the password only: with a
  // wrong password that passes, a stored member reads as garbage that
  // only its CRC at the end shows as such. So what the sink refuses of
  // such a member waits until the rest is read and its CRC checked.
  const bool weak = encrypted && !IsAes(member);
  std::exception_ptr refused;
  std::vector<char> buffer(64 * 1024);
  std::uint64_t total = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      const int code = zip_error_code_zip(zip_file_get_error(file));
      // Traditional encryption checks one byte of the password only; a
      // wrong one mostly shows as garbage that fails to inflate or its CRC.
      if (encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_COMPRESSED_DATA)) {
        throw DataError(_label + ": wrong password");
      }
      if (code == ZIP_ER_CRC || code == ZIP_ER_EOF ||
          code == ZIP_ER_COMPRESSED_DATA) {
        throw DataError(where + " is damaged or cut short (" + ErrorText(code) +
                        ")");
      }
      throw DataError(where + ": " + ErrorText(code));
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kMemberCap) {
      throw DataError(where + " holds more than the " +
                      std::to_string(kMemberCap >> 20) +
                      " MiB accepted uncompressed");
    }
    if (refused) continue;
    try {
      sink(buffer.data(), static_cast<std::size_t>(n));
    } catch (const DataError&) {
      if (!weak) throw;
      refused = std::current_exception();
    }
  }
  if (refused) std::rethrow_exception(refused);
}

std::vector<unsigned char> ZipArchive::ReadAll(
    const std::string& member) const {
  std::vector<unsigned char> bytes;
  Read(member, [&bytes](const char* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
  });
  return bytes;
}

}  // namespace morvane_value
