// Heap bytes the process has allocated and not freed, as its allocator counts
// them. Unlike resident memory, the figure does not depend on the machine
// (huge pages, a sanitizer's shadow and quarantine, the allocator's caches):
// a test compares it with a baseline taken earlier in the same process.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KSTEST_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KSTEST_SANITIZER_HEAP 1
#endif
#endif

#ifdef KSTEST_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace kstest {

// Under a sanitizer its allocator serves malloc and new (blocks waiting in
// its quarantine are not counted); otherwise glibc's, whose figure is the
// arenas' chunks in use plus the chunks mapped on their own.
inline long long HeapBytes() {
#ifdef KSTEST_SANITIZER_HEAP
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks) + static_cast<long long>(m.hblkhd);
#endif
}

}  // namespace kstest
