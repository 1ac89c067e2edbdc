// A whole skin folder from elsewhere, its files packed into one input: records of a byte that
// picks the file name, a 32-bit little-endian length and that many bytes (cut at the input's
// end). Any input either gives a skin whose 1x sheets are all there (and whose spinner, if any,
// has frames to step through), or problems that each name a file of the folder.
#include "FuzzCheck.h"
#include "SkinSource.h"

#include <algorithm>
#include <map>

using namespace nimb;

namespace {

const char* const Names[] = {"tabs.png",         "buttons.png",   "bottom.png",
                             "scrollbottom.png", "addbutton.png", "tabs@2x.png",
                             "buttons@2x.png",   "bottom@2x.png", "scrollbottom@2x.png",
                             "addbutton@2x.png", "skin.ini"};
constexpr size_t NameCount = sizeof Names / sizeof Names[0];
// The optional sheets of the tabs' states, picked by a name byte from 0x80 on (the seeds name
// the five sheets and skin.ini with bytes below it).
const char* const StateNames[] = {"modified.png", "busy.png", "modified@2x.png", "busy@2x.png"};
constexpr size_t StateNameCount = sizeof StateNames / sizeof StateNames[0];

bool Known(const std::string& File) {
    return std::find(std::begin(Names), std::end(Names), File) != std::end(Names) ||
           std::find(std::begin(StateNames), std::end(StateNames), File) != std::end(StateNames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::map<std::string, std::vector<uint8_t>> Files;
    size_t At = 0;
    while (At + 5 <= Size) {
        const std::string Name =
            Data[At] < 0x80 ? Names[Data[At] % NameCount] : StateNames[Data[At] % StateNameCount];
        const size_t Length = size_t(Data[At + 1]) | size_t(Data[At + 2]) << 8 |
                              size_t(Data[At + 3]) << 16 | size_t(Data[At + 4]) << 24;
        At += 5;
        const size_t Take = std::min(Length, Size - At);
        Files[Name].assign(Data + At, Data + At + Take);
        At += Take;
    }
    TFileSource Source = [&](const std::string& Name) -> std::optional<std::vector<uint8_t>> {
        auto It = Files.find(Name);
        if (It == Files.end())
            return std::nullopt;
        return It->second;
    };
    std::vector<TSkinProblem> Problems;
    std::shared_ptr<const TSkin> Skin = ReadSkinFrom(Source, "fuzz", Problems);
    if (Skin) {
        FUZZ_CHECK(Problems.empty());
        for (int K = 0; K < SkinSheetCount; ++K)
            FUZZ_CHECK(Skin->Sheets1x[K] != nullptr);
        // A spinner that passed the checks has square frames, 2 to 64 of them, that a strip can
        // step through.
        for (const TBitmap* Busy : {Skin->States1x.Busy.get(), Skin->States2x.Busy.get()})
            if (Busy)
                FUZZ_CHECK(Busy->Width() > 0 && Busy->Height() % Busy->Width() == 0 &&
                           Busy->Height() / Busy->Width() >= 2 &&
                           Busy->Height() / Busy->Width() <= 64);
    } else {
        FUZZ_CHECK(!Problems.empty());
        for (const TSkinProblem& P : Problems)
            FUZZ_CHECK(Files.count(P.File) || Known(P.File));
    }
    return 0;
}
