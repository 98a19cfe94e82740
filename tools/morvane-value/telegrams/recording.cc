// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The table of recording formats, the choice among them, and what their
// readers share.

#include "telegrams/recording.h"

#include <algorithm>
#include <ios>
#include <string>
#include <utility>

#include "telegrams/recording_format.h"
#include "text/errors.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

#if !MORVANE_VALUE_XML
// Without expat an XML recording is still told apart, so that it is
// refused with the reason instead of read as lines of bad hex.
class XmlRefusal final : public RecordSource {
 public:
  bool Next(RawRecord&) override {
    throw DataError(LeftOutMessage("support for ETS XML recordings", "expat",
                                   "libexpat1-dev"));
  }
  bool HasBuffered() const override { return false; }
};

std::unique_ptr<RecordSource> OpenXmlRefusal(std::istream&,
                                             const std::string&) {
  return std::make_unique<XmlRefusal>();
}

const RecordingFormat kEtsXmlRefused = {"ETS CommunicationLog XML", StartsXml,
                                        OpenXmlRefusal};
#endif

// A recording in UTF-16 is refused as a whole, once, instead of read as
// lines of bad hex.
class Utf16Refusal final : public RecordSource {
 public:
  bool Next(RawRecord&) override {
    if (_told) return false;
    _told = true;
    throw DataError("the recording is UTF-16 text; save it as UTF-8");
  }
  bool HasBuffered() const override { return false; }

 private:
  bool _told = false;
};

// Whether a recording whose first two bytes (after blanks) are first and
// second is UTF-16 text: a byte-order mark, or a NUL beside the first
// character, an ASCII one.
bool StartsUtf16(int first, int second) {
  const auto ascii = [](int c) { return c > 0 && c < 0x80; };
  return (first == 0xFF && second == 0xFE) ||
         (first == 0xFE && second == 0xFF) || (first == 0 && ascii(second)) ||
         (ascii(first) && second == 0);
}

// Tried in order; the last takes any recording.
const RecordingFormat* const kRecordingFormats[] = {
#if MORVANE_VALUE_XML
    &kEtsXmlRecording,
#else
    &kEtsXmlRefused,
#endif
    &kTextRecording,
};

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsByteOrderMark(int c) { return c == 0xEF || c == 0xBB || c == 0xBF; }

}  // namespace

void ParseRecordHex(std::string_view text, RawRecord& record) {
  try {
    ParseHexPayload(text, &record.bytes);
  } catch (const DataError& e) {
    record.bytes.clear();
    record.error = e.what();
  }
}

std::size_t ReadSome(std::istream& in, char* data, std::size_t size) {
  std::streambuf* buffer = in.rdbuf();
  try {
    if (buffer->sgetc() == std::char_traits<char>::eof()) return 0;
    const std::streamsize at_hand = buffer->in_avail();
    const std::streamsize wanted =
        std::min<std::streamsize>(at_hand > 0 ? at_hand : 1,
                                  static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(buffer->sgetn(data, wanted));
  } catch (const std::ios_base::failure& e) {
    // A file buffer throws for a read that fails.
    throw DataError(ReadFailure("", e));
  }
}

RecordingReader::RecordingReader(std::istream& in) {
  // The first character after blanks and a byte-order mark tells the
  // formats apart.
  std::string skipped;
  int c = in.peek();
  for (; IsBlank(c) || (IsByteOrderMark(c) && skipped.size() < 3);
       c = in.peek()) {
    skipped += static_cast<char>(in.get());
  }
  // The second byte tells UTF-16 apart. It is looked at only when at hand
  // (but for XML), so that the first byte can always go back (XML's '<' is
  // kept with what was skipped).
  if (c != std::char_traits<char>::eof()) {
    in.get();
    const bool at_hand = in.rdbuf()->in_avail() > 0;
    if ((at_hand || c == '<') && StartsUtf16(c, in.peek())) {
      _source = std::make_unique<Utf16Refusal>();
      return;
    }
    if (c == '<') {
      skipped += '<';
    } else {
      in.unget();
    }
  }
  for (const RecordingFormat* format : kRecordingFormats) {
    if (format->detect(c)) {
      _source = format->open(in, skipped);
      return;
    }
  }
}

RecordingReader::~RecordingReader() = default;

bool RecordingReader::Next(RawRecord& record) { return _source->Next(record); }

bool RecordingReader::HasBuffered() const { return _source->HasBuffered(); }

bool RecordingReader::ParseRecord(const RawRecord& record, Frame& frame,
                                  std::string& error) {
  if (!record.error.empty()) {
    error = record.error;
    return false;
  }
  return record.cemi
             ? ParseCemiFrame(record.bytes.data(), record.bytes.size(), frame, error)
             : ParseAnyFrame(record.bytes.data(), record.bytes.size(), frame, error);
}

}  // namespace morvane_value
