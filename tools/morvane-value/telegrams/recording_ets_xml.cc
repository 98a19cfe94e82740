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
#include "text/errors.h"
#include "text/record_time.h"
#include "xml/xml_stream.h"

namespace morvane_value {
namespace {

// What XML is parsed in at a time while more is at hand; less when the
// input has no more at hand (a live pipe), so each record is seen as it
// comes.
constexpr std::size_t kXmlChunk = 256 * 1024;

// The most XML a recording may hold without an element starting or ending
// (within one attribute value or comment, say): far above any Telegram
// element, it bounds the memory an unfinished piece of markup takes.
constexpr std::size_t kMaxXmlWithoutElement = std::size_t{16} << 20;

// Collects the Telegram elements of a CommunicationLog into records that
// are reused from one chunk to the next, their strings and bytes swapped
// with the caller's: no allocation per record once the first chunks have
// been read.
class TelegramCollector : public XmlHandler {
 public:
  void StartElement(std::string_view name, const char** attributes) override {
    ++_elements;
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
      ParseRecordHex(raw, &record);
    }
  }

  void EndElement(std::string_view) override { ++_elements; }

  bool Empty() const { return _taken == _filled; }

  // The element starts and ends seen so far.
  unsigned long Elements() const { return _elements; }

  // The oldest record not taken; !Empty().
  void Take(RawRecord* out) {
    RawRecord& record = _records[_taken++];
    out->number = record.number;
    out->cemi = record.cemi;
    out->time.swap(record.time);
    out->bytes = record.bytes;
    out->error.swap(record.error);
    if (_taken == _filled) _taken = _filled = 0;
  }

 private:
  std::vector<RawRecord> _records;  // [_taken, _filled) not yet taken
  std::size_t _taken = 0, _filled = 0;
  unsigned long _count = 0;
  unsigned long _elements = 0;
};

// Reads the XML on in into a buffer of its own and feeds expat from it.
// expat scans an unfinished token (a tag with its attributes, a comment)
// anew from its start with every piece it is given, so while no element
// has started or ended for more than kXmlChunk, the next piece waits until
// it is as long as what has been fed since: each byte is scanned a bounded
// number of times however long a token is, and kMaxXmlWithoutElement caps
// the stretch.
class EtsXmlSource final : public RecordSource {
 public:
  EtsXmlSource(RecordingInput& in, const std::string& skipped)
      : _in(in), _stream(_collector), _pending(skipped) {}

  bool Next(RawRecord* record) override {
    while (_collector.Empty()) {
      if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
      if (_done) return false;
      try {
        ReadAndFeed();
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
  // Reads what is at hand (waiting for one byte at least) and feeds expat
  // once enough has gathered, or all at the end.
  void ReadAndFeed() {
    const std::size_t held = _pending.size();
    _pending.resize(held + kXmlChunk);
    const std::size_t n = _in.ReadSome(&_pending[held], kXmlChunk);
    _pending.resize(held + n);
    if (n == 0) {
      _done = true;
      Feed(true);
      return;
    }
    const bool long_token = _without_element >= kXmlChunk;
    if (long_token) {
      if (_without_element + _pending.size() > kMaxXmlWithoutElement) {
        throw DataError("line " + std::to_string(_stream.Line()) +
                        ": more than " +
                        std::to_string(kMaxXmlWithoutElement >> 20) +
                        " MiB of XML without an element starting or ending,"
                        " the most an ETS recording may hold");
      }
      if (_pending.size() < _without_element) return;
    } else if (_pending.size() < kXmlChunk && _in.Waiting()) {
      return;
    }
    Feed(false);
  }

  void Feed(bool last) {
    const unsigned long elements = _collector.Elements();
    _stream.Feed(_pending.data(), _pending.size(), last);
    // Counted from the piece's end when an element started or ended in it.
    _without_element = _collector.Elements() != elements
                           ? 0
                           : _without_element + _pending.size();
    _pending.clear();
  }

  RecordingInput& _in;
  TelegramCollector _collector;
  XmlStream _stream;
  std::string _pending;              // read, not yet fed
  std::size_t _without_element = 0;  // fed since an element last started
                                     // or ended (about)
  bool _done = false;
  std::exception_ptr _failure;  // of the XML, thrown once the records
                                // parsed before it have been taken
};

std::unique_ptr<RecordSource> OpenEtsXml(RecordingInput& in,
                                         const std::string& skipped) {
  return std::make_unique<EtsXmlSource>(in, skipped);
}

}  // namespace

const RecordingFormat kEtsXmlRecording = {"ETS CommunicationLog XML", StartsXml,
                                          OpenEtsXml};

}  // namespace morvane_value
