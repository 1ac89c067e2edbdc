// PNG encoding (PngEncode.h). cairo's own writer lets libpng try all five row filters on every
// row and keep the best guess, which costs more than the compression itself and, on pictures of
// controls (flat faces, thin lines, text), rarely makes files smaller than rows left unfiltered:
// every row here goes unfiltered into one zlib stream at its default level. The colour type and
// the straight colours are cairo's, so the decoded pixels are the same.
#include "PngEncode.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace nimb {

namespace {

void PutBE32(std::vector<uint8_t>& Out, uint32_t V) {
    const uint8_t B[4] = {uint8_t(V >> 24), uint8_t(V >> 16), uint8_t(V >> 8), uint8_t(V)};
    Out.insert(Out.end(), B, B + 4);
}

// A chunk's length, type, data and the CRC over type and data.
void PutChunk(std::vector<uint8_t>& Out, const char* Type, const uint8_t* Data, size_t Size) {
    PutBE32(Out, uint32_t(Size));
    const size_t Start = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    if (Size)
        Out.insert(Out.end(), Data, Data + Size);
    PutBE32(Out, uint32_t(crc32(0, Out.data() + Start, uInt(Size + 4))));
}

bool AllOpaque(const uint8_t* Bits, int32_t Width, int32_t Height, int32_t Stride) {
    for (int32_t Y = 0; Y < Height; ++Y) {
        const uint8_t* Row = Bits + size_t(Y) * size_t(Stride);
        for (int32_t X = 0; X < Width; ++X) {
            uint32_t P;
            std::memcpy(&P, Row + size_t(X) * 4, 4);
            if (P >> 24 != 0xFF)
                return false;
        }
    }
    return true;
}

// One row as PNG bytes after its filter byte (0, none): RGB, or RGBA turned back into straight
// alpha with cairo's rounding (a transparent pixel is all zeros).
void PackRow(const uint8_t* Src, int32_t Width, bool Opaque, uint8_t* Out) {
    for (int32_t X = 0; X < Width; ++X) {
        uint32_t P;
        std::memcpy(&P, Src + size_t(X) * 4, 4);
        const uint32_t A = P >> 24, R = P >> 16 & 0xFF, G = P >> 8 & 0xFF, B = P & 0xFF;
        if (Opaque) {
            Out[0] = uint8_t(R);
            Out[1] = uint8_t(G);
            Out[2] = uint8_t(B);
            Out += 3;
            continue;
        }
        if (A == 0) {
            std::memset(Out, 0, 4);
        } else {
            Out[0] = uint8_t((R * 255 + A / 2) / A);
            Out[1] = uint8_t((G * 255 + A / 2) / A);
            Out[2] = uint8_t((B * 255 + A / 2) / A);
            Out[3] = uint8_t(A);
        }
        Out += 4;
    }
}

} // namespace

std::vector<uint8_t> EncodePng(const uint8_t* Bits, int32_t Width, int32_t Height, int32_t Stride) {
    if (!Bits || Width <= 0 || Height <= 0 || Stride < Width * 4)
        return {};
    const bool Opaque = AllOpaque(Bits, Width, Height, Stride);
    const size_t RowBytes = 1 + size_t(Width) * (Opaque ? 3 : 4);

    std::vector<uint8_t> Out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> Header;
    PutBE32(Header, uint32_t(Width));
    PutBE32(Header, uint32_t(Height));
    // 8 bits a sample, RGB (2) or RGBA (6), compression and filter method 0, no interlace.
    const uint8_t Rest[] = {8, uint8_t(Opaque ? 2 : 6), 0, 0, 0};
    Header.insert(Header.end(), Rest, Rest + sizeof Rest);
    PutChunk(Out, "IHDR", Header.data(), Header.size());
    // A white background, 16 bits a sample.
    const uint8_t White[] = {0, 0xFF, 0, 0xFF, 0, 0xFF};
    PutChunk(Out, "bKGD", White, sizeof White);

    z_stream Z{};
    if (deflateInit(&Z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    std::vector<uint8_t> Row(RowBytes), Data, Buffer(64 * 1024);
    int Status = Z_OK;
    for (int32_t Y = 0; Y < Height && Status == Z_OK; ++Y) {
        PackRow(Bits + size_t(Y) * size_t(Stride), Width, Opaque, Row.data() + 1);
        Z.next_in = Row.data();
        Z.avail_in = uInt(RowBytes);
        const int Flush = Y + 1 == Height ? Z_FINISH : Z_NO_FLUSH;
        // Row's bytes go in whole; the output is taken a buffer at a time.
        do {
            Z.next_out = Buffer.data();
            Z.avail_out = uInt(Buffer.size());
            Status = deflate(&Z, Flush);
            Data.insert(Data.end(), Buffer.data(), Buffer.data() + (Buffer.size() - Z.avail_out));
        } while (Status == Z_OK && (Z.avail_out == 0 || Z.avail_in > 0));
        if (Status == Z_BUF_ERROR && Z.avail_in == 0 && Flush == Z_NO_FLUSH)
            Status = Z_OK; // nothing more to take out before the next row
    }
    deflateEnd(&Z);
    if (Status != Z_STREAM_END)
        return {};
    // Chunks of at most a mebibyte keep each length and CRC well inside 32 bits.
    constexpr size_t MaxChunk = size_t(1) << 20;
    for (size_t At = 0; At < Data.size(); At += MaxChunk)
        PutChunk(Out, "IDAT", Data.data() + At, std::min(MaxChunk, Data.size() - At));
    PutChunk(Out, "IEND", nullptr, 0);
    return Out;
}

} // namespace nimb
