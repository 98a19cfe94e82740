// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// MORVANE_EXPORT marks the classes that libmorvaneapi.so exports. The library
// is built with hidden visibility; everything it exports is marked with this
// one macro. Clients see the same attribute, so the type information of an
// exported class (needed to catch GroupValueException, or to dynamic_cast a
// MorvaneApi pointer) resolves to the library's single copy.

#ifndef MORVANE_EXPORT_H_
#define MORVANE_EXPORT_H_

#if !defined(MORVANE_EXPORT)
#if defined(__GNUC__) || defined(__clang__)
#define MORVANE_EXPORT __attribute__((visibility("default")))
#else
#define MORVANE_EXPORT
#endif
#endif

#endif  // MORVANE_EXPORT_H_
