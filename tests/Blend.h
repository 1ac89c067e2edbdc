// The blend every skin layer goes through, one pixel at a time, for tests that work out the
// colour a layer must leave: premultiplied source over destination, truncated as the strip's
// own blend truncates.
#pragma once

#include <algorithm>
#include <cstdint>

inline uint32_t Over(uint32_t Src, uint32_t Dst) {
    const uint32_t A = Src >> 24;
    uint32_t Out = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        uint32_t S = (Src >> Shift) & 0xFF, D = (Dst >> Shift) & 0xFF;
        Out |= std::min<uint32_t>(S + D * (255 - A) / 255, 255) << Shift;
    }
    return Out;
}
