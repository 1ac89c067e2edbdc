// A picture's stored property data (a class name, then the graphic's file): any bytes either
// give a picture whose data writes and reads back the same, or raise EInvalidGraphic and leave
// the picture as it was.
#include "FuzzCheck.h"
#include <nimbtabs/platform/ImageCodecs.h>

#include <cstring>

using namespace nimb;

namespace {

const TBitmap* PixelsOf(const TGraphic* G) {
    if (auto* B = dynamic_cast<const TBitmap*>(G))
        return B;
    if (auto* I = dynamic_cast<const TIcon*>(G))
        return &I->Image();
    return nullptr;
}

bool SamePicture(const TPicture& A, const TPicture& B) {
    const TGraphic *GA = A.Graphic(), *GB = B.Graphic();
    if (!GA || !GB)
        return !GA && !GB;
    return std::strcmp(GA->ClassName(), GB->ClassName()) == 0 &&
           SamePixels(*PixelsOf(GA), *PixelsOf(GB));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TBitmap Pattern;
    FillPattern(Pattern);
    TPicture Picture, Before;
    Picture.SetGraphic(&Pattern);
    Before.SetGraphic(&Pattern);
    try {
        ReadPictureData(Data, Size, Picture);
    } catch (const EInvalidGraphic&) {
        FUZZ_CHECK(SamePicture(Picture, Before));
        return 0;
    }
    std::vector<uint8_t> Written = WritePictureData(Picture);
    TPicture Again;
    ReadPictureData(Written.data(), Written.size(), Again);
    FUZZ_CHECK(SamePicture(Again, Picture));
    return 0;
}
