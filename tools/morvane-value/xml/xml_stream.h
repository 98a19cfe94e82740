// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A streaming XML reader on expat for files from outside: the caller feeds
// bytes in chunks and hears of each element's start (local name without its
// namespace prefix, attributes) and end. A document type declaration is
// refused, so no entity can be declared and expanded.

#ifndef MORVANE_VALUE_XML_XML_STREAM_H_
#define MORVANE_VALUE_XML_XML_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane_value {

class XmlStream;

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // attributes: name, value, name, value, ..., null (expat's layout), names
  // without their namespace.
  virtual void StartElement(std::string_view name, const char** attributes) = 0;
  virtual void EndElement(std::string_view name) { (void)name; }

 protected:
  // The line being parsed, for messages; 0 outside a parse.
  unsigned long Line() const;

 private:
  friend class XmlStream;
  const XmlStream* _stream = nullptr;
};

class XmlStream {
 public:
  explicit XmlStream(XmlHandler& handler);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Parses the next chunk (last: no more follow). Throws DataError with the
  // line and the cause for malformed XML or a document type declaration;
  // exceptions of the handler pass through.
  void Feed(const char* data, std::size_t size, bool last);

  // The same without a copy: the next chunk is read into Buffer(size) (at
  // most 1 GiB), then FeedBuffer parses the size bytes put there.
  char* Buffer(std::size_t size);
  void FeedBuffer(std::size_t size, bool last);

  // The line being parsed, for messages.
  unsigned long Line() const;

 private:
  // Throws for what the last parse met (parsed: expat's status was OK).
  void Check(bool parsed);

  struct Impl;
  Impl* _impl;
};

// The value of the attribute name in an attribute list as StartElement
// gets it, or null.
const char* FindAttribute(const char** attributes, std::string_view name);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_XML_XML_STREAM_H_
