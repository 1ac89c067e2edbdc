/// \file
/// Integer scaling as the classic frameworks do it.
#pragma once

#include <cstdint>

namespace nimb {

/// Number * Numerator / Denominator in 64 bits, rounded to the nearest integer with halves away
/// from zero; -1 when Denominator is 0, as the platform's MulDiv answers.
constexpr int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator) {
    if (Denominator == 0)
        return -1;
    int64_t N = int64_t(Number) * Numerator, D = Denominator;
    bool Negative = (N < 0) != (D < 0);
    uint64_t AN = N < 0 ? uint64_t(-N) : uint64_t(N), AD = D < 0 ? uint64_t(-D) : uint64_t(D);
    uint64_t Q = (2 * AN + AD) / (2 * AD);
    return int32_t(Negative ? -int64_t(Q) : int64_t(Q));
}

} // namespace nimb
