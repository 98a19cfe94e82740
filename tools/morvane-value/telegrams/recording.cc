// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The table of recording formats, the choice among them, and what their
// readers share.

#include "telegrams/recording.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ios>
#include <string>
#include <utility>
#include <vector>

#include "telegrams/recording_format.h"
#include "text/errors.h"
#include "text/hex.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

#if !MORVANE_VALUE_XML
// Without expat an XML recording is still told apart, so that it is
// refused with the reason instead of read as lines of bad hex.
class XmlRefusal final : public RecordSource {
 public:
  bool Next(RawRecord*) override {
    throw DataError(LeftOutMessage("support for ETS XML recordings", "expat",
                                   "libexpat1-dev"));
  }
  bool HasBuffered() const override { return false; }
};

std::unique_ptr<RecordSource> OpenXmlRefusal(RecordingInput&,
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
  bool Next(RawRecord*) override {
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

bool ParseRecordHex(std::string_view text, RawRecord* record) {
  // The common form straight into the record; any other through a vector.
  const std::size_t n =
      ParseHexPairs(text, record->bytes.data(), kMaxFrameBytes);
  if (n != 0) {
    record->bytes.resize(n);
    return true;
  }
  record->bytes.clear();
  std::vector<unsigned char> bytes;
  try {
    ParseHexPayload(text, &bytes);
  } catch (const DataError& e) {
    record->error = e.what();
    return false;
  }
  if (bytes.size() > kMaxFrameBytes) {
    record->error = ByteCount(bytes.size()) +
                    " of hex are more than any cEMI or TP1 frame holds (" +
                    ByteCount(kMaxFrameBytes) + ")";
    return true;
  }
  record->bytes.assign(bytes.data(), bytes.size());
  return true;
}

// What Peek reads ahead from a descriptor at most.
constexpr std::size_t kPeekBlock = 4096;

std::size_t RecordingInput::ReadInput(char* data, std::size_t size) {
  if (_in != nullptr) {
    std::streambuf* buffer = _in->rdbuf();
    try {
      if (buffer->sgetc() == std::char_traits<char>::eof()) return 0;
      const std::streamsize at_hand = buffer->in_avail();
      const std::streamsize wanted = std::min<std::streamsize>(
          at_hand > 0 ? at_hand : 1, static_cast<std::streamsize>(size));
      return static_cast<std::size_t>(buffer->sgetn(data, wanted));
    } catch (const std::ios_base::failure& e) {
      // A file buffer throws for a read that fails.
      throw DataError(ReadFailure("", e));
    }
  }
  for (;;) {
    const ssize_t n = ::read(_fd, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR)
      throw DataError(std::string("cannot read: ") + std::strerror(errno));
  }
}

std::size_t RecordingInput::ReadSome(char* data, std::size_t size) {
  if (_taken == _peeked.size()) return ReadInput(data, size);
  const std::size_t n = std::min(size, _peeked.size() - _taken);
  std::memcpy(data, _peeked.data() + _taken, n);
  _taken += n;
  return n;
}

int RecordingInput::Peek() {
  if (_taken == _peeked.size()) {
    _peeked.resize(kPeekBlock);
    _peeked.resize(ReadInput(&_peeked[0], kPeekBlock));
    _taken = 0;
    if (_peeked.empty()) return std::char_traits<char>::eof();
  }
  return static_cast<unsigned char>(_peeked[_taken]);
}

int RecordingInput::Get() {
  const int c = Peek();
  if (c != std::char_traits<char>::eof()) ++_taken;
  return c;
}

bool RecordingInput::Waiting() const {
  if (_taken != _peeked.size()) return true;
  if (_in != nullptr) return _in->rdbuf()->in_avail() > 0;
  pollfd ready = {_fd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

RecordingReader::RecordingReader(std::istream& in)
    : _input(std::make_unique<RecordingInput>(in)) {
  Open();
}

RecordingReader::RecordingReader(int fd)
    : _input(std::make_unique<RecordingInput>(fd)) {
  struct stat status;
  _never_waits = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  Open();
}

void RecordingReader::Open() {
  RecordingInput& in = *_input;
  // The first character after blanks and a byte-order mark tells the
  // formats apart.
  std::string skipped;
  int c = in.Peek();
  for (; IsBlank(c) || (IsByteOrderMark(c) && skipped.size() < 3);
       c = in.Peek()) {
    skipped += static_cast<char>(in.Get());
  }
  // The second byte tells UTF-16 apart, when it is at hand (it came with
  // the first, as a rule).
  const int second = in.PeekSecond();
  if (c != std::char_traits<char>::eof() && second != -1 &&
      StartsUtf16(c, second)) {
    _source = std::make_unique<Utf16Refusal>();
    return;
  }
  for (const RecordingFormat* format : kRecordingFormats) {
    if (format->detect(c)) {
      _source = format->open(in, skipped);
      return;
    }
  }
}

RecordingReader::~RecordingReader() = default;

bool RecordingReader::InputWaiting() const { return _input->Waiting(); }

bool RecordingReader::Fault(const RawRecord& record, std::string* error) {
  *error = record.error;
  return false;
}

bool RecordingReader::WholeTelegram(const RawRecord& record, Frame* frame) {
  frame->kind = Frame::Kind::kTelegram;
  frame->control = {};
  frame->telegram = record.telegram;
  return true;
}

}  // namespace morvane_value
