// PNG reading: any bytes either give a bitmap that writes and reads back to the same pixels, or
// raise EInvalidGraphic and leave the bitmap as it was.
#include "FuzzCheck.h"
#include <nimbtabs/platform/Png.h>

using namespace nimb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmap Bitmap;
    FillPattern(Bitmap);
    TBitmap Before;
    FillPattern(Before);
    try {
        ReadPng(Data, Size, Bitmap);
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(SamePixels(Bitmap, Before));
        return 0;
    }
    // Every pixel read is premultiplied, so the straight-alpha file keeps it exactly.
    std::vector<uint8_t> Saved = WritePng(Bitmap);
    TBitmap Again;
    ReadPng(Saved.data(), Saved.size(), Again);
    FUZZ_CHECK(SamePixels(Again, Bitmap));
    return 0;
}
