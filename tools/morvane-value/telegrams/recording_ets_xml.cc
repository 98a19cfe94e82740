// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// ETS group monitor and bus monitor exports: CommunicationLog XML whose
// Telegram elements carry Timestamp, Service and RawData (a cEMI message);
// a record is a Telegram element. Built with expat only.

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "telegrams/recording_format.h"
#include "text/record_time.h"
#include "text/errors.h"
#include "xml/xml_stream.h"

namespace morvane_value {
namespace {

// What XML is read and parsed in at a time, at most.
constexpr std::size_t kXmlChunk = 256 * 1024;

// Collects the Telegram elements of a CommunicationLog into records that
// are reused from one chunk to the next, their strings and bytes swapped
// with the caller's: no allocation per record once the first chunks have
// been read.
class TelegramCollector : public XmlHandler {
 public:
  void StartElement(std::string_view name, const char** attributes) override {
    if (name != "Telegram") return;
    if (_filled == _records.size()) _records.emplace_back();
    RawRecord& record = _records[_filled++];
    record.number = ++_count;
    record.cemi = true;
    record.error.clear();
    record.time.clear();
    if (const char* time = FindAttribute(attributes, "Timestamp")) {
      // In the record form; a time of another form as it stands.
      if (!AppendOffsetTime(time, &record.time)) record.time.assign(time);
    }
    const char* raw = FindAttribute(attributes, "RawData");
    if (raw == nullptr) {
      record.bytes.clear();
      record.error = "Telegram has no RawData";
    } else {
      ParseRecordHex(raw, record);
    }
  }

  bool Empty() const { return _taken == _filled; }

  // The oldest record not taken; !Empty().
  void Take(RawRecord& out) {
    RawRecord& record = _records[_taken++];
    out.number = record.number;
    out.cemi = record.cemi;
    out.time.swap(record.time);
    out.bytes.swap(record.bytes);
    out.error.swap(record.error);
    if (_taken == _filled) _taken = _filled = 0;
  }

 private:
  std::vector<RawRecord> _records;  // [_taken, _filled) not yet taken
  std::size_t _taken = 0, _filled = 0;
  unsigned long _count = 0;
};

class EtsXmlSource final : public RecordSource {
 public:
  EtsXmlSource(RecordingInput& in, const std::string& skipped)
      : _in(in), _stream(_collector) {
    _stream.Feed(skipped.data(), skipped.size(), false);
  }

  bool Next(RawRecord& record) override {
    while (_collector.Empty()) {
      if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
      if (_done) return false;
      try {
        // Read straight into expat's buffer.
        const std::size_t n =
            _in.ReadSome(_stream.Buffer(kXmlChunk), kXmlChunk);
        _done = n == 0;
        _stream.FeedBuffer(n, _done);
      } catch (const DataError&) {
        // The records before the fault come first.
        _failure = std::current_exception();
        _done = true;
      }
    }
    _collector.Take(record);
    return true;
  }

  bool HasBuffered() const override { return !_collector.Empty(); }

 private:
  RecordingInput& _in;
  TelegramCollector _collector;
  XmlStream _stream;
  bool _done = false;
  std::exception_ptr _failure;  // of the XML, thrown once the records
                                // parsed before it have been taken
};

std::unique_ptr<RecordSource> OpenEtsXml(RecordingInput& in,
                                         const std::string& skipped) {
  return std::make_unique<EtsXmlSource>(in, skipped);
}

}  // namespace

const RecordingFormat kEtsXmlRecording = {"ETS CommunicationLog XML",
                                          StartsXml, OpenEtsXml};

}  // namespace morvane_value
