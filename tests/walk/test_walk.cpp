// The walk's runs: a long one on a fixed seed, a shorter one on a fresh seed each time, and the
// step lists of the faults earlier walks found, kept so that each fault stays fixed.
//
//   NIMB_WALK_STEPS  how many steps the fixed-seed walk takes (default 200000)
//   NIMB_WALK_SEED   the seed of both walks (default: 35 for the fixed one, a fresh one for
//                    the other)
//   NIMB_WALK_REPLAY a file of step rows as a failure prints them: Walk.Replay replays it
//   NIMB_WALK_TRACE  set: every step is printed with the strips' tabs after it
//
// A walk runs in episodes of EpisodeSteps steps, each on a world built afresh and closed at its
// end, with a seed of its own drawn from the walk's; a failure prints the walk's seed, the
// episode's, and the shortest step list found that fails in the same way, as rows for the
// table of kept lists below.
#include "Walk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>

using namespace walk;

namespace {

constexpr size_t EpisodeSteps = 400;
// The replays shrinking may spend on one failure.
constexpr int ShrinkBudget = 4000;

uint64_t EnvNumber(const char* Name, uint64_t Default) {
    const char* S = std::getenv(Name);
    return S && *S ? std::strtoull(S, nullptr, 10) : Default;
}

void Walk(uint64_t Seed, uint64_t Steps) {
    std::printf("walk: seed %llu, %llu steps (NIMB_WALK_SEED=%llu to replay)\n",
                static_cast<unsigned long long>(Seed), static_cast<unsigned long long>(Steps),
                static_cast<unsigned long long>(Seed));
    std::mt19937_64 Episodes(Seed);
    for (uint64_t Done = 0; Done < Steps; Done += EpisodeSteps) {
        const uint64_t EpisodeSeed = Episodes();
        const TSteps List =
            RandomSteps(EpisodeSeed, size_t(std::min<uint64_t>(EpisodeSteps, Steps - Done)));
        const TOutcome Out = Replay(List);
        if (!Out.Failed)
            continue;
        const TSteps Short = Shrink(List, Out, ShrinkBudget);
        const TOutcome Again = Replay(Short);
        FAIL() << "walk seed " << Seed << ", episode seed " << EpisodeSeed << ": after step "
               << Out.Step << " (" << List[Out.Step < List.size() ? Out.Step : 0].Op
               << "): " << Out.Check << ": " << Out.Message << "\nshortest list found ("
               << Short.size() << " steps), failing at its step " << Again.Step << " with "
               << Again.Check << ": " << Again.Message << "\n"
               << Printed(Short);
    }
}

} // namespace

// The shortest step lists of the faults walks have found, each named after what went wrong.
struct TKeptList {
    const char* Name;
    TSteps Steps;
};
std::ostream& operator<<(std::ostream& Out, const TKeptList& L) {
    return Out << L.Name;
}

const TKeptList KeptLists[] = {
    // A tab that changed places in its strip (here one moved in at the end and put before the
    // last tab) was not reported: a screen reader kept the old order.
    {"ReaderHearsOfTabsThatChangePlaces",
     {
         {"tab state", 671640762u, 3931433262u, 1131540766u, 1197944771u},
         {"move by program", 1544037949u, 1770932537u, 3955836297u, 1248423255u},
     }},
    // A tab moved into a strip at a place among its pinned tabs stands after them, but the
    // strip selected the place asked for, another tab.
    {"MovedTabIsSelectedWherePinnedTabsLetItStand",
     {
         {"move by program", 1173228566u, 2133375134u, 2746885978u, 1749075216u},
     }},
    // The same tab dropped by the user: OnTabDropped named the place it was dropped at, not
    // the one it stands at.
    {"DroppedTabIsNamedWhereItStands",
     {
         {"tear off", 2383134181u, 238579473u, 1033945394u, 955996781u},
         {"tear off", 412526825u, 1056621878u, 3159532446u, 2919496853u},
         {"press and pull", 4083605120u, 3072383268u, 1265310046u, 91468012u},
         {"close by button", 1144639u, 2578691464u, 3562352321u, 1233353631u},
         {"delete by program", 3315949018u, 1653870156u, 1101536809u, 1307018716u},
         {"drag out and drop", 2175405355u, 3672790294u, 1411892776u, 3491800242u},
         {"move by program", 1443301138u, 99373721u, 276208523u, 3680467742u},
         {"drag out and drop", 997489414u, 246483518u, 2044952249u, 3309908615u},
     }},
    // A program's MoveTabTo while the user dragged a tab of the same strip moved the tab that
    // stood at the index once the drag was put back, not the one the program named.
    {"ProgramMovesTheTabItNamesDuringADrag",
     {
         {"resize", 1366555619u, 3078451386u, 2428199120u, 1026912646u},
         {"drag out and drop", 470822429u, 778894730u, 980531987u, 1056492680u},
     }},
    // MoveTabTo while a tab of the strip was dragged out counted the tabs without it, and left
    // the strip selecting one past its last tab.
    {"SelectionStaysValidWhenTheProgramMovesDuringADragOut",
     {
         {"press and pull", 2047095185u, 3585168038u, 3119873942u, 1455625814u},
         {"resize", 2092504996u, 3722281107u, 3895916572u, 951348526u},
         {"select by click", 3091786200u, 3299218023u, 1933526701u, 541569972u},
         {"add by program", 3133880947u, 1492999304u, 1260687285u, 2349060604u},
         {"drag out and drop", 1668385951u, 2846919454u, 3406619895u, 26154727u},
     }},
    // A tab moved into a strip drawn at another density kept the icon size of the strip it
    // left, beside icons drawn at the new strip's.
    {"IconTakesTheDensityOfItsNewStrip",
     {
         {"drag out and drop", 431039101u, 1788596333u, 2837498115u, 2109612110u},
         {"tear off", 3493130965u, 3960576119u, 1171132718u, 4131797941u},
         {"move by program", 2523990690u, 1924826823u, 244682827u, 3891819908u},
     }},
    // A strip scaled while one of its tabs was dragged out scaled every icon but that tab's.
    {"TabDraggedOutWhileItsStripScalesComesBackScaled",
     {
         {"tear off", 663460042u, 593381471u, 842951554u, 3267296012u},
         {"drag out and drop", 2484453835u, 2523328511u, 3193216537u, 2589699406u},
     }},
    // A form closed while the button was held down on it (here the window manager closed it
    // mid-drag): no release came, the application went on believing the button held, and the
    // next press elsewhere went to the control of an earlier one.
    {"AFormClosingUnderAHeldButtonTakesTheButtonAlong",
     {
         {"tear off", 2831142624u, 2583975010u, 2337244957u, 4026926705u},
         {"close by middle click", 2039488527u, 594943118u, 4015086223u, 2446918890u},
         {"select by click", 3622458210u, 734337891u, 4264065949u, 1108557842u},
     }},
    // A tab pressed and released below a strip that lets no tab out, without moving sideways,
    // stayed pressed: the next click on another tab selected nothing.
    {"ATabReleasedOffItsStripIsNoLongerPressed",
     {
         {"tear off", 1120240503u, 3724246224u, 4082466165u, 214899730u},
         {"drag out and drop", 2129658085u, 1719112036u, 2090193965u, 1958922280u},
         {"tear off", 3775714074u, 2695671076u, 1770917549u, 1077178979u},
         {"select by click", 3622458210u, 734337891u, 4264065949u, 1108557842u},
     }},
    // The program deleted the tab the user was dragging to another place: the strip went on
    // dragging a position past its last tab, and reported the release as a move of it.
    {"DeletingTheDraggedTabEndsTheDrag",
     {
         {"drag out and drop", 3791773120u, 548006662u, 3510309223u, 3934061069u},
         {"move by program", 348616634u, 3117695277u, 3537880570u, 2571966480u},
         {"move by program", 3433662065u, 2262807666u, 3897047806u, 2241151091u},
         {"drag out and drop", 2547406666u, 1692454361u, 3949750071u, 103734736u},
         {"add by program", 1706121168u, 3862543969u, 2654573106u, 1097888640u},
         {"press and pull", 3608364539u, 1743503575u, 83900332u, 3242072992u},
         {"pointer to", 2529276571u, 3365780843u, 3350122075u, 3371688506u},
         {"delete by program", 3440019476u, 741225062u, 3743347422u, 3974564830u},
         {"drag out and drop", 393388801u, 3148668531u, 4018900235u, 3339960991u},
     }},
    // The program deleted a tab before the one whose close button the user held down: the
    // release closed the tab after the held one.
    {"AHeldCloseButtonClosesItsOwnTabAfterADeletion",
     {
         {"tear off", 2135286031u, 267892198u, 2283220273u, 3743596214u},
         {"press close button", 2301349405u, 2140470865u, 2719866092u, 4076452654u},
         {"delete by program", 1842821341u, 2921814318u, 104292345u, 1610144609u},
         {"add by button", 2857008972u, 3020946406u, 1427355274u, 3323787280u},
     }},
    // The program pinned the tab whose close button the user held down, which moved it first:
    // the release closed the tab that took its place.
    {"AHeldCloseButtonClosesNoOtherTabWhenItsTabMoves",
     {
         {"close form", 3144769484u, 869843378u, 1827323008u, 2181874604u},
         {"tear off", 1114002770u, 1819976077u, 2654573255u, 823416569u},
         {"tear off", 1449567885u, 2625292780u, 2438917211u, 4182107351u},
         {"tear off", 2002858797u, 2781961303u, 198899089u, 3151076942u},
         {"close by program", 1770600040u, 431673392u, 1762593709u, 3660413448u},
         {"delete by program", 2264998618u, 2392333491u, 3870600633u, 2961730844u},
         {"add by button", 854105320u, 2854950588u, 2846840309u, 890684076u},
         {"drag out and drop", 3714046724u, 2266230385u, 3187169157u, 2409310677u},
         {"drag out and drop", 3303675352u, 4278849001u, 2266450388u, 1785177935u},
         {"resize", 3490549899u, 1559154134u, 4015603814u, 2130190936u},
         {"add by button", 518430600u, 3900042375u, 1813846038u, 1333224057u},
         {"add by program", 2634706329u, 3085793260u, 350080870u, 1282714375u},
         {"add by button", 1016148890u, 4217240706u, 318513330u, 1652724348u},
         {"close by button", 1535055780u, 354309621u, 3960276871u, 1386627941u},
         {"add by button", 3374743395u, 1115253407u, 689077753u, 1916738799u},
         {"add by button", 734529474u, 1708110379u, 337952793u, 3738226211u},
         {"drag out and drop", 3906643440u, 2442331789u, 2067882845u, 3858846699u},
         {"tear off", 1632759876u, 1598532236u, 543836174u, 2992847353u},
         {"add by button", 2137481404u, 578571864u, 1751702569u, 859737360u},
         {"tear off", 260699654u, 4083644977u, 3194511277u, 3263567628u},
         {"close by program", 2519646445u, 4060107694u, 976530603u, 3794828816u},
         {"close by button", 2585275308u, 3852331307u, 1376956294u, 1602115955u},
         {"close by middle click", 1993670834u, 1852225545u, 4249038035u, 2238500229u},
         {"tear off", 2612151417u, 78387118u, 1924234820u, 2519540072u},
         {"press close button", 980737832u, 3628347294u, 3479453063u, 2956690353u},
         {"tab state", 1945651852u, 120082238u, 1836726841u, 3462340264u},
         {"reorder by drag", 486122233u, 1489574474u, 2950981482u, 422069748u},
     }},
};

class KeptList : public testing::TestWithParam<TKeptList> {};

TEST_P(KeptList, StillPasses) {
    const TOutcome Out = Replay(GetParam().Steps);
    EXPECT_FALSE(Out.Failed) << "after step " << Out.Step << ": " << Out.Check << ": "
                             << Out.Message;
}

INSTANTIATE_TEST_SUITE_P(Walk, KeptList, testing::ValuesIn(KeptLists),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Walk, FixedSeed) {
    Walk(EnvNumber("NIMB_WALK_SEED", 35), EnvNumber("NIMB_WALK_STEPS", 200000));
}

TEST(Walk, FreshSeed) {
    Walk(EnvNumber("NIMB_WALK_SEED", std::random_device()()), 20000);
}

// Replays a list as a failure prints it, one row a line: {"operation", A, B, C, D},
TEST(Walk, Replay) {
    const char* File = std::getenv("NIMB_WALK_REPLAY");
    if (!File || !*File)
        GTEST_SKIP() << "NIMB_WALK_REPLAY names no file of steps";
    std::ifstream In(File);
    ASSERT_TRUE(In) << "cannot read " << File;
    const std::regex Row(R"re(\{\s*"([^"]+)",\s*(\d+)u?,\s*(\d+)u?,\s*(\d+)u?,\s*(\d+)u?\s*\})re");
    TSteps List;
    for (std::string Line; std::getline(In, Line);) {
        std::smatch M;
        if (std::regex_search(Line, M, Row))
            List.push_back({M[1], uint32_t(std::stoul(M[2])), uint32_t(std::stoul(M[3])),
                            uint32_t(std::stoul(M[4])), uint32_t(std::stoul(M[5]))});
    }
    ASSERT_FALSE(List.empty()) << File << " holds no step rows";
    const TOutcome Out = Replay(List);
    EXPECT_FALSE(Out.Failed) << "after step " << Out.Step << ": " << Out.Check << ": "
                             << Out.Message;
}
