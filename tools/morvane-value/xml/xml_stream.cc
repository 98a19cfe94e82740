// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// XmlStream on expat. The files read (ETS projects and exports) put their
// elements in a default namespace that changes with the ETS version, so
// names are matched by their local part: expat runs without namespace
// processing, which is faster, and a prefix ("knx:") is cut off here.

#include "xml/xml_stream.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <new>

#include "text/errors.h"

namespace morvane_value {
namespace {

// name after its prefix, if any, found in one pass.
const char* LocalPart(const char* name) {
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == ':') return c + 1;
  }
  return name;
}

}  // namespace

struct XmlStream::Impl {
  XML_Parser parser = nullptr;
  XmlHandler* handler = nullptr;
  std::exception_ptr failure;  // thrown by a callback, rethrown by Feed
  std::string refusal;         // set when a declaration is refused

  void Stop() { XML_StopParser(parser, XML_FALSE); }

  template <typename F>
  void Guard(F f) {
    if (failure || !refusal.empty()) return;
    try {
      f();
    } catch (...) {
      failure = std::current_exception();
      Stop();
    }
  }

  static void OnStart(void* data, const char* name, const char** attributes) {
    Impl* self = static_cast<Impl*>(data);
    // Cut prefixes off the attribute names in place: expat owns the array
    // but a pointer may move on within its name.
    for (const char** a = attributes; *a != nullptr; a += 2) {
      a[0] = LocalPart(a[0]);
    }
    self->Guard(
        [&] { self->handler->StartElement(LocalPart(name), attributes); });
  }
  static void OnEnd(void* data, const char* name) {
    Impl* self = static_cast<Impl*>(data);
    self->Guard([&] { self->handler->EndElement(LocalPart(name)); });
  }
  static void OnDoctype(void* data, const char*, const char*, const char*,
                        int) {
    Impl* self = static_cast<Impl*>(data);
    self->refusal = "document type declarations are not accepted";
    self->Stop();
  }
  static void OnEntity(void* data, const char*, int, const char*, int,
                       const char*, const char*, const char*, const char*) {
    Impl* self = static_cast<Impl*>(data);
    self->refusal = "entity declarations are not accepted";
    self->Stop();
  }
};

XmlStream::XmlStream(XmlHandler& handler) : _impl(new Impl) {
  _impl->handler = &handler;
  handler._stream = this;
  _impl->parser = XML_ParserCreate(nullptr);
  if (_impl->parser == nullptr) {
    delete _impl;
    throw std::bad_alloc();
  }
  XML_SetUserData(_impl->parser, _impl);
  XML_SetElementHandler(_impl->parser, &Impl::OnStart, &Impl::OnEnd);
  XML_SetStartDoctypeDeclHandler(_impl->parser, &Impl::OnDoctype);
  XML_SetEntityDeclHandler(_impl->parser, &Impl::OnEntity);
}

XmlStream::~XmlStream() {
  _impl->handler->_stream = nullptr;
  XML_ParserFree(_impl->parser);
  delete _impl;
}

unsigned long XmlStream::Line() const {
  return static_cast<unsigned long>(XML_GetCurrentLineNumber(_impl->parser));
}

unsigned long XmlHandler::Line() const {
  return _stream == nullptr ? 0 : _stream->Line();
}

void XmlStream::Feed(const char* data, std::size_t size, bool last) {
  constexpr std::size_t kMaxChunk = 1 << 20;  // expat takes an int length
  do {
    const std::size_t n = size < kMaxChunk ? size : kMaxChunk;
    const bool final_chunk = last && n == size;
    Check(XML_Parse(_impl->parser, data, static_cast<int>(n),
                    final_chunk ? XML_TRUE : XML_FALSE) == XML_STATUS_OK);
    data += n;
    size -= n;
  } while (size != 0);
}

char* XmlStream::Buffer(std::size_t size) {
  void* buffer = XML_GetBuffer(_impl->parser, static_cast<int>(size));
  if (buffer == nullptr) throw std::bad_alloc();
  return static_cast<char*>(buffer);
}

void XmlStream::FeedBuffer(std::size_t size, bool last) {
  Check(XML_ParseBuffer(_impl->parser, static_cast<int>(size),
                        last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK);
}

void XmlStream::Check(bool parsed) {
  if (_impl->failure) std::rethrow_exception(_impl->failure);
  if (!_impl->refusal.empty()) {
    throw DataError("line " + std::to_string(Line()) + ": " + _impl->refusal);
  }
  if (!parsed) {
    throw DataError("line " + std::to_string(Line()) + ": malformed XML: " +
                    XML_ErrorString(XML_GetErrorCode(_impl->parser)));
  }
}

const char* FindAttribute(const char** attributes, std::string_view name) {
  // Compared without measuring each name first.
  for (const char** a = attributes; *a != nullptr; a += 2) {
    if (std::strncmp(a[0], name.data(), name.size()) == 0 &&
        a[0][name.size()] == '\0') {
      return a[1];
    }
  }
  return nullptr;
}

}  // namespace morvane_value
