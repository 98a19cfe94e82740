// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "morvane/morvane_api.h"

#include <memory>
#include <typeinfo>

#include "gtest/gtest.h"

namespace {

using Morvane::MorvaneApi;

class Receiver : public MorvaneApi {
 public:
  // The counter is borrowed, so it must outlive the object, whose destructor writes through it.
  explicit Receiver(int* destroyed) : destroyed_(destroyed) {}
  ~Receiver() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

class Sender : public MorvaneApi {};

TEST(MorvaneApi, DeleteThroughTheRootRunsTheDerivedDestructor) {
  int destroyed = 0;
  MorvaneApi* api = new Receiver(&destroyed);
  // This reaches ~Receiver only through a virtual destructor in the root; without one the delete
  // would be undefined behaviour.
  delete api;
  EXPECT_EQ(1, destroyed);
}

TEST(MorvaneApi, DynamicCastToTheRightAndAWrongClass) {
  int destroyed = 0;
  std::unique_ptr<MorvaneApi> api(new Receiver(&destroyed));
  EXPECT_NE(nullptr, dynamic_cast<Receiver*>(api.get()));
  EXPECT_EQ(nullptr, dynamic_cast<Sender*>(api.get()));
  const MorvaneApi& root = *api;
  // Applied to a reference to a polymorphic class, typeid yields the dynamic type, not MorvaneApi.
  EXPECT_EQ(typeid(Receiver), typeid(root));
}

}  // namespace
