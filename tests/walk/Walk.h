// A model-checked walk over every way tabs move between strips, forms and the desktop. A walk is a
// list of steps; each step names an operation of the table in Walk.cpp and carries raw numbers
// that the operation reads against the world as it finds it (which strip, which tab, where), so
// that any part of a list is still a list that can be replayed: what shrinking needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace walk {

// One step: the operation's name as the table gives it, and four numbers the operation reads
// as it likes.
struct TStep {
    std::string Op;
    uint32_t A = 0, B = 0, C = 0, D = 0;
};
using TSteps = std::vector<TStep>;

// What replaying a list of steps found: nothing (Failed false), or the first step after which
// the world and its model disagreed, with what disagreed.
struct TOutcome {
    bool Failed = false;
    size_t Step = 0;     // the failing step, counted from 0
    std::string Check;   // which check failed: a short name, the same for the same fault
    std::string Message; // what it saw
};

// A run of Count steps drawn from Seed.
TSteps RandomSteps(uint64_t Seed, size_t Count);

// Builds the world afresh, replays Steps, checking after each one, and at the end closes every
// form and checks that nothing the world made is left. The first call of the program also runs
// a short warm-up of its own first, so that what the libraries make once and keep is not
// taken for a leak.
TOutcome Replay(const TSteps& Steps);

// The shortest list found, by removing steps, that still fails the same check as Steps does;
// at most Budget replays are spent.
TSteps Shrink(const TSteps& Steps, const TOutcome& Failure, int Budget);

// Steps as C++ rows, ready to be pasted into a table of kept lists.
std::string Printed(const TSteps& Steps);

// The operations' names, in the table's order.
std::vector<std::string> OperationNames();

} // namespace walk
