// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "support/alloc_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace morvane_test {
namespace {

// Counts requests, including those then made to fail. ResetAllocations zeroes this counter alone.
std::atomic<std::size_t> g_count{0};
// Blocks now held: raised only on success, lowered on each non-null release. It is not reset,
// because blocks still out would later take the unsigned count below zero.
std::atomic<std::size_t> g_live{0};
// Allocations left before the failing one; 0 = never fail.
std::atomic<std::size_t> g_fail_in{0};
// Allocations of at least this many bytes fail; 0 = none.
std::atomic<std::size_t> g_fail_from{0};

// Counts one allocation; true when it is the one to fail.
bool CountAndDecide() {
  g_count.fetch_add(1, std::memory_order_relaxed);
  std::size_t left = g_fail_in.load(std::memory_order_relaxed);
  // A failed exchange reloads left, so concurrent callers each take a different step of the
  // countdown and only one sees 1. Armed with 3, the calls take 3, 2 and 1; the third returns true
  // and leaves 0, which disarms the countdown.
  while (left != 0) {
    if (g_fail_in.compare_exchange_weak(left, left - 1,
                                        std::memory_order_relaxed)) {
      // Fail exactly the n-th one, then keep failing nothing.
      return left == 1;
    }
  }
  return false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  // Comes before the size check, so a request refused for its size still counts and still moves
  // the countdown.
  if (CountAndDecide()) return nullptr;
  const std::size_t fail_from = g_fail_from.load(std::memory_order_relaxed);
  if (fail_from != 0 && size >= fail_from) return nullptr;
  // malloc(0) may return null, which callers here would take for a failure.
  if (size == 0) size = 1;
  void* p = nullptr;
  // Blocks from both branches can go to std::free, so Release needs no alignment.
  if (alignment <= alignof(std::max_align_t)) {
    p = std::malloc(size);
  } else if (posix_memalign(&p, alignment, size) != 0) {
    // A failed posix_memalign need not leave a null pointer behind.
    p = nullptr;
  }
  if (p != nullptr) g_live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void Release(void* p) {
  // Deleting null is legal and must not lower the live count.
  if (p == nullptr) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

// Throws at once without calling a new handler; a retry would find the countdown disarmed and hide
// the failure.
void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Allocate(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

std::size_t AllocationCount() {
  return g_count.load(std::memory_order_relaxed);
}
std::size_t LiveAllocations() { return g_live.load(std::memory_order_relaxed); }
void ResetAllocations() { g_count.store(0, std::memory_order_relaxed); }
// Counts from 1: 1 fails the very next allocation, 0 disarms.
void FailAllocationAfter(std::size_t n) {
  g_fail_in.store(n, std::memory_order_relaxed);
}
// Unlike the countdown, this limit stays in force until set back to 0.
void FailAllocationsFrom(std::size_t bytes) {
  g_fail_from.store(bytes, std::memory_order_relaxed);
}

}  // namespace morvane_test

using morvane_test::Allocate;
using morvane_test::AllocateOrThrow;
using morvane_test::Release;

namespace {
constexpr std::size_t kDefault = alignof(std::max_align_t);
}

void* operator new(std::size_t n) { return AllocateOrThrow(n, kDefault); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n, kDefault); }
// The noexcept forms call Allocate directly, since a bad_alloc leaving them would terminate the
// program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n, kDefault);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n, kDefault);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a,
                   const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a,
                     const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size and alignment passed to the delete forms are ignored.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, std::align_val_t,
                     const std::nothrow_t&) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t,
                       const std::nothrow_t&) noexcept {
  Release(p);
}
