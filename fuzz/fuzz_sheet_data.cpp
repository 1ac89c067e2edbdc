// A skin sheet's stored property data (a byte count, then a BMP file): any bytes either give
// a bitmap whose data writes and reads back the same, or raise EInvalidGraphic and leave the
// bitmap as it was.
#include "FuzzCheck.h"
#include <nimbtabs/platform/ImageCodecs.h>

using namespace nimb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmap Sheet, Before;
    FillPattern(Sheet);
    FillPattern(Before);
    try {
        ReadSheetData(Data, Size, Sheet);
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(SamePixels(Sheet, Before));
        return 0;
    }
    std::vector<uint8_t> Written = WriteSheetData(Sheet);
    TBitmap Again;
    ReadSheetData(Written.data(), Written.size(), Again);
    FUZZ_CHECK(SamePixels(Again, Sheet));
    return 0;
}
