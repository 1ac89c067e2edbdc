// The walk program's global operator new and delete: plain malloc and free, with a count of the
// blocks alive (see LiveAllocations.h). Every form that pairs with a replaced delete is
// replaced, so the sanitizer build sees matching calls; the aligned forms are left to the
// library.
#include "LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The compiler cannot see that the matching delete below frees with the same allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> Live{0};

void* Allocate(std::size_t Size) noexcept {
    void* P = std::malloc(Size ? Size : 1);
    if (P)
        Live.fetch_add(1, std::memory_order_relaxed);
    return P;
}

void* AllocateOrThrow(std::size_t Size) {
    if (void* P = Allocate(Size))
        return P;
    throw std::bad_alloc();
}

void Free(void* P) noexcept {
    if (!P)
        return;
    Live.fetch_sub(1, std::memory_order_relaxed);
    std::free(P);
}

} // namespace

long LiveAllocations() {
    return Live.load(std::memory_order_relaxed);
}

void* operator new(std::size_t Size) {
    return AllocateOrThrow(Size);
}
void* operator new[](std::size_t Size) {
    return AllocateOrThrow(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    return Allocate(Size);
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
    return Allocate(Size);
}
void operator delete(void* P) noexcept {
    Free(P);
}
void operator delete[](void* P) noexcept {
    Free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    Free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    Free(P);
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
    Free(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
    Free(P);
}
