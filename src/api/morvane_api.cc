// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Defined here, once, so that the vtable and type information of the root
// class live in the shared object.

#include "morvane/morvane_api.h"

namespace Morvane {

MorvaneApi::MorvaneApi() = default;

MorvaneApi::~MorvaneApi() = default;

}  // namespace Morvane
