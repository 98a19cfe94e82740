// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Parsing archive members as XML, and finding them by name.

#include "projects/archive_xml.h"

#include <cstring>

#include "projects/limits.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

namespace {

// Feeds a member to expat in pieces that end where markup starts, so that
// expat never holds an unfinished tag, comment, CDATA section or
// processing instruction and scans each byte of the member once (it scans
// an unfinished token anew with every piece it is given). The markup that
// is not finished yet waits here, at most kMaxMarkupBytes of it.
class MarkupFeeder {
 public:
  explicit MarkupFeeder(XmlStream* stream) : _stream(stream) {}

  void Take(const char* data, std::size_t size) {
    std::size_t start = kNone;  // where in data the unfinished markup began
    for (std::size_t i = 0; i < size; ++i) {
      const char c = data[i];
      if (c == '\n' ? !_after_cr : c == '\r') ++_line;
      _after_cr = c == '\r';
      if (_state == State::kText) {
        if (c == '<') {
          _state = State::kOpen;
          start = i;
          _length = 1;
          _markup_line = _line;
        }
        continue;
      }
      if (++_length > kMaxMarkupBytes) {
        throw DataError("line " + std::to_string(_markup_line) +
                        ": a tag, comment or CDATA section of more than " +
                        SizeText(kMaxMarkupBytes) +
                        ", the most a project file's markup may take");
      }
      Step(c);
    }
    if (_state == State::kText) {
      Flush(data, size);
    } else if (start != kNone) {
      Flush(data, start);
      _pending.assign(data + start, size - start);
    } else {
      _pending.append(data, size);
    }
  }

  void Finish() {
    Feed(_pending.data(), _pending.size(), true);
    _pending.clear();
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  enum class State {
    kText,
    kOpen,
    kBang,
    kTag,
    kQuoted,
    kComment,
    kCdata,
    kPi
  };

  // One byte of markup, after its '<'.
  void Step(char c) {
    switch (_state) {
      case State::kOpen:
        if (c == '!') {
          _state = State::kBang;
          _bang.clear();
        } else if (c == '?') {
          _state = State::kPi;
          _run = 0;
        } else {
          _state = State::kTag;
          Step(c);
        }
        break;
      case State::kBang: {
        static constexpr std::string_view kComment = "--", kCdata = "[CDATA[";
        _bang.push_back(c);
        if (_bang == kComment) {
          _state = State::kComment;
          _run = 0;
        } else if (_bang == kCdata) {
          _state = State::kCdata;
          _run = 0;
        } else if (kComment.compare(0, _bang.size(), _bang) != 0 &&
                   kCdata.compare(0, _bang.size(), _bang) != 0) {
          _state = State::kTag;  // a declaration: a tag for what is cut here
          Step(c);
        }
        break;
      }
      case State::kTag:
        if (c == '"' || c == '\'') {
          _state = State::kQuoted;
          _quote = c;
        } else if (c == '>') {
          _state = State::kText;
        }
        break;
      case State::kQuoted:
        if (c == _quote) _state = State::kTag;
        break;
      case State::kComment:  // ends with -->
      case State::kCdata:    // ends with ]]>
        if (c == (_state == State::kComment ? '-' : ']')) {
          ++_run;
        } else {
          if (c == '>' && _run >= 2) _state = State::kText;
          _run = 0;
        }
        break;
      case State::kPi:  // ends with ?>
        if (c == '>' && _run == 1) _state = State::kText;
        _run = c == '?' ? 1 : 0;
        break;
      case State::kText:
        break;
    }
  }

  // Feeds what waits and then data[0, size).
  void Flush(const char* data, std::size_t size) {
    if (!_pending.empty()) {
      _pending.append(data, size);
      Feed(_pending.data(), _pending.size(), false);
      _pending.clear();
    } else if (size != 0) {
      Feed(data, size, false);
    }
  }

  // One piece to expat as it is, however long (within the member's cap).
  void Feed(const char* data, std::size_t size, bool last) {
    if (size == 0) {
      _stream->Feed(data, 0, last);
      return;
    }
    char* buffer = _stream->Buffer(size);
    std::memcpy(buffer, data, size);
    _stream->FeedBuffer(size, last);
  }

  XmlStream* _stream;
  State _state = State::kText;
  std::string _pending;  // the unfinished markup, from its '<'
  std::string _bang;     // what follows "<!", while it may start -- or [CDATA[
  std::size_t _length = 0;  // the bytes of the markup being read
  unsigned _run = 0;        // the '-', ']' or '?' just before
  char _quote = '"';
  unsigned long _line = 1, _markup_line = 1;
  bool _after_cr = false;
};

}  // namespace

void ParseMember(const ZipArchive& archive, const std::string& member,
                 XmlHandler& handler) {
  const std::string label = archive.Label() + ": " + EscapeForTerminal(member);
  XmlStream stream(handler);
  MarkupFeeder feeder(&stream);
  const auto labelled = [&](const auto& step) {
    try {
      step();
    } catch (const DataError& e) {
      throw DataError(label + " " + e.what());
    }
  };
  archive.Read(member, [&](const char* data, std::size_t size) {
    labelled([&] { feeder.Take(data, size); });
  });
  labelled([&] { feeder.Finish(); });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const char a = text[text.size() - tail.size() + i];
    if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != tail[i]) return false;
  }
  return true;
}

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

}  // namespace morvane_value
