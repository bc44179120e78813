// Counts calls of operator new while gCountNew is set, to show that a path
// allocates nothing. Defines the program's global operator new and delete:
// include it in exactly one source file of a program.
#pragma once

#include <cstdlib>
#include <new>

bool gCountNew;
long gNewCount;

void* operator new(std::size_t size) {
  if (gCountNew) ++gNewCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // this new is malloc
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
