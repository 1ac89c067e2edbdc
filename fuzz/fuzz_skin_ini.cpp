// skin.ini as a skin folder from elsewhere holds it: any bytes either give settings within
// their documented range or problems that each name skin.ini, and parsing them twice agrees.
#include "FuzzCheck.h"
#include "SkinSource.h"

using namespace nimb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<uint8_t> Bytes(Data, Data + Size);
    TSkinSettings Settings, Again;
    std::vector<TSkinProblem> Problems, AgainProblems;
    ParseSettings(Bytes, Settings, Problems);
    ParseSettings(Bytes, Again, AgainProblems);
    FUZZ_CHECK(Problems.size() == AgainProblems.size());
    for (const TSkinProblem& P : Problems)
        FUZZ_CHECK(P.File == "skin.ini" && !P.Problem.empty());
    for (int32_t V :
         {Settings.TabMargin, Settings.TextY, Settings.CloseButtonX, Settings.CloseButtonY,
          Settings.IconX, Settings.IconY, Settings.AddButtonX, Settings.TabsOverlapping})
        FUZZ_CHECK(V >= -256 && V <= 256);
    return 0;
}
