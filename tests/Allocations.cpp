// The test program's global operator new and delete: plain malloc and free, with a count of
// the calls made on a thread whose counter is armed (see Allocations.h). Every form that pairs
// with a replaced delete is replaced, so the sanitizer build sees matching calls; the aligned
// forms are left to the library.
#include "Allocations.h"

#include <cstdlib>
#include <new>

// The compiler cannot see that the matching delete below frees with the same allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

thread_local bool Armed = false;
thread_local long Count = 0;

void* Allocate(std::size_t Size) noexcept {
    if (Armed)
        ++Count;
    return std::malloc(Size ? Size : 1);
}

void* AllocateOrThrow(std::size_t Size) {
    if (void* P = Allocate(Size))
        return P;
    throw std::bad_alloc();
}

} // namespace

void ArmAllocationCounter() {
    Count = 0;
    Armed = true;
}

long DisarmAllocationCounter() {
    Armed = false;
    return Count;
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
    std::free(P);
}
void operator delete[](void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
    std::free(P);
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
    std::free(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
    std::free(P);
}
