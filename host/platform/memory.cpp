#include <sys/mman.h>

#include <atomic>
#include <cerrno>

#include "host/platform/platform.h"

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

namespace platform {

ReserveOutcome ReserveFixed(std::uintptr_t address, std::size_t size, int* err) {
  void* want = reinterpret_cast<void*>(address);
  void* got = mmap(want, size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == MAP_FAILED) {
    if (err) *err = errno;
    return ReserveOutcome::Refused;
  }
  if (got != want) {
    // Old kernels ignore MAP_FIXED_NOREPLACE and treat the address as a hint.
    munmap(got, size);
    if (err) *err = 0;
    return ReserveOutcome::Elsewhere;
  }
  if (err) *err = 0;
  return ReserveOutcome::Granted;
}

void* AllocateLarge(std::size_t size) {
  void* got = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (got == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(got, size, MADV_HUGEPAGE);  // a hint: refused, the small pages serve
#endif
  return got;
}

namespace {
std::atomic<std::size_t> gBlockBytes{0};
}  // namespace

void* AllocateBlock(std::size_t size) {
  if (size == 0) size = 1;
  // Populated at once: the caller fills the whole block, and one call costs
  // less than a fault per page.
  void* got = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  gBlockBytes.fetch_add(size, std::memory_order_relaxed);
  return got;
}

void ReleaseBlock(void* block, std::size_t size) {
  if (!block) return;
  if (size == 0) size = 1;
  munmap(block, size);
  gBlockBytes.fetch_sub(size, std::memory_order_relaxed);
}

std::size_t BlockBytes() { return gBlockBytes.load(std::memory_order_relaxed); }

}  // namespace platform
