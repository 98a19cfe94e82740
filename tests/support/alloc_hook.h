// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A replacement of every form of the global operator new and delete for
// test programs that count allocations or make one fail on purpose. Link
// alloc_hook.cc into the test binary (target morvane_alloc_hook); it then
// serves every allocation of the process, the library's included.
//
// Not for binaries run under valgrind (which intercepts operator new unless
// told --soname-synonyms=somalloc=nouserintercepts) or ThreadSanitizer.

#ifndef MORVANE_TESTS_SUPPORT_ALLOC_HOOK_H_
#define MORVANE_TESTS_SUPPORT_ALLOC_HOOK_H_

#include <cstddef>

namespace morvane_test {

// Number of calls of any operator new since the last ResetAllocations().
std::size_t AllocationCount();
void ResetAllocations();

// Number of blocks from operator new not yet given back to operator
// delete, counted over the whole life of the process. Equal counts before
// and after an operation mean it leaked nothing.
std::size_t LiveAllocations();

// Makes allocation number n (1-based) from now on throw std::bad_alloc
// (or return null for the nothrow forms); 0 switches failure off.
void FailAllocationAfter(std::size_t n);

// Makes every allocation of at least bytes bytes fail from now on; 0
// switches this off.
void FailAllocationsFrom(std::size_t bytes);

// Counts the allocations of a scope.
class AllocationCounter {
 public:
  AllocationCounter() { ResetAllocations(); }
  std::size_t Count() const { return AllocationCount(); }
};

// Makes the n-th allocation of a scope fail; failure is off again at exit.
class FailingAllocation {
 public:
  explicit FailingAllocation(std::size_t n) { FailAllocationAfter(n); }
  ~FailingAllocation() { FailAllocationAfter(0); }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// Makes every allocation of at least bytes bytes fail in a scope, while
// smaller ones (an exception's message, say) go through.
class FailingLargeAllocations {
 public:
  explicit FailingLargeAllocations(std::size_t bytes) {
    FailAllocationsFrom(bytes);
  }
  ~FailingLargeAllocations() { FailAllocationsFrom(0); }
  FailingLargeAllocations(const FailingLargeAllocations&) = delete;
  FailingLargeAllocations& operator=(const FailingLargeAllocations&) = delete;
};

}  // namespace morvane_test

#endif  // MORVANE_TESTS_SUPPORT_ALLOC_HOOK_H_
