// ICO reading, PNG-compressed images included: any bytes either give an icon that saves and
// reads back to the same pixels, or raise EInvalidGraphic and leave the icon as it was.
#include "FuzzCheck.h"
#include <nimbtabs/platform/ImageCodecs.h>

using namespace nimb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TIcon Icon;
    FillPattern(Icon.Image());
    TBitmap Before;
    FillPattern(Before);
    try {
        Icon.LoadFromBytes(Data, Size);
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(SamePixels(Icon.Image(), Before));
        return 0;
    }
    // Every pixel read is premultiplied, so the straight-alpha file form keeps it exactly.
    std::vector<uint8_t> Saved = Icon.SaveToBytes();
    TIcon Again;
    Again.LoadFromBytes(Saved.data(), Saved.size());
    FUZZ_CHECK(SamePixels(Again.Image(), Icon.Image()));
    return 0;
}
