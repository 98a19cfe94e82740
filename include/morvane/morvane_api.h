// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// MorvaneApi is the polymorphic root of the library's programming
// interface: no data and no behaviour, only a virtual destructor, so that a
// derived object can be deleted through a MorvaneApi pointer and its dynamic
// type tested with dynamic_cast.

#ifndef MORVANE_MORVANE_API_H_
#define MORVANE_MORVANE_API_H_

#include "morvane/export.h"

namespace Morvane {

class MORVANE_EXPORT MorvaneApi {
 public:
  MorvaneApi();
  virtual ~MorvaneApi();
};

}  // namespace Morvane

#endif  // MORVANE_MORVANE_API_H_
