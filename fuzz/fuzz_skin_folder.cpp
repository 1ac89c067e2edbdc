// A whole skin folder from elsewhere, its files packed into one input: records of a byte that
// picks the file name, a 32-bit little-endian length and that many bytes (cut at the input's
// end). Any input either gives a skin whose 1x sheets are all there, or problems that each name
// a file of the folder.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::map<std::string, std::vector<uint8_t>> Files;
    size_t At = 0;
    while (At + 5 <= Size) {
        const std::string Name = Names[Data[At] % NameCount];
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
    } else {
        FUZZ_CHECK(!Problems.empty());
        for (const TSkinProblem& P : Problems)
            FUZZ_CHECK(Files.count(P.File) ||
                       std::find(std::begin(Names), std::end(Names), P.File) != std::end(Names));
    }
    return 0;
}
