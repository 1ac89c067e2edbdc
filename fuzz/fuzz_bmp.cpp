// BMP reading: any bytes either give a bitmap that saves and reads back to the same pixels,
// or raise EInvalidGraphic and leave the bitmap as it was.
#include "FuzzCheck.h"
#include <nimbtabs/platform/ImageCodecs.h>

using namespace nimb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmap Bitmap, Before;
    FillPattern(Bitmap);
    FillPattern(Before);
    try {
        Bitmap.LoadFromBytes(Data, Size);
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(SamePixels(Bitmap, Before));
        return 0;
    }
    std::vector<uint8_t> Saved = Bitmap.SaveToBytes();
    TBitmap Again;
    Again.LoadFromBytes(Saved.data(), Saved.size());
    FUZZ_CHECK(SamePixels(Again, Bitmap));
    return 0;
}
