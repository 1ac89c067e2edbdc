// What every fuzz target shares: a check that stops the run with a message, so that libFuzzer
// records the input as a crash, and a comparison of two bitmaps.
#pragma once

#include <nimbtabs/platform/Graphics.h>

#include <cstdio>
#include <cstdlib>

using namespace nimb;

#define FUZZ_CHECK(Condition)                                                                      \
    do {                                                                                           \
        if (!(Condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #Condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline bool SamePixels(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    for (int32_t Y = 0; Y < A.Height(); ++Y)
        for (int32_t X = 0; X < A.Width(); ++X)
            if (A.Pixel(X, Y) != B.Pixel(X, Y))
                return false;
    return true;
}

// A small bitmap with a recognisable pattern, to show that a failed read left it alone.
inline void FillPattern(TBitmap& B) {
    B.SetSize(3, 2);
    for (int32_t Y = 0; Y < 2; ++Y)
        for (int32_t X = 0; X < 3; ++X)
            B.SetPixel(X, Y, 0x80402010u + uint32_t(Y * 3 + X));
}
