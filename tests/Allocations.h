// Counts the allocations a piece of code makes: the test program replaces the global operator
// new with one that counts the calls made on this thread while the counter is armed.
#pragma once

#include <utility>

void ArmAllocationCounter();
// Stops counting and returns the number of allocations since the counter was armed.
long DisarmAllocationCounter();

// The allocations Body makes. Body must not itself report failures (an assertion allocates):
// record what it sees and check it afterwards.
template <typename F> long AllocationsDuring(F&& Body) {
    struct TGuard {
        ~TGuard() {
            if (Armed)
                DisarmAllocationCounter();
        }
        bool Armed = true;
    } Guard;
    ArmAllocationCounter();
    std::forward<F>(Body)();
    Guard.Armed = false;
    return DisarmAllocationCounter();
}
