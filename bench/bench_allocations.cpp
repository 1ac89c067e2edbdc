// The counting global operator new behind AllocationCount().
#include "Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The compiler cannot see that the matching delete below frees with the same allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> Allocations{0};
}

long AllocationCount() {
    return Allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
