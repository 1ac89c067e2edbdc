// nimbtabs-skin: a skin designer's tool.
//
//   nimbtabs-skin render SKIN_FOLDER -o SHEET.png [--scale S] [--tabs N] [--style
//   stretch|scroll|fit]
//                 [--width W]
//       draws a contact sheet of the strip in the skin, one labelled row per look: tabs plain,
//       selected and hot; close buttons plain, hot and pressed; the add button and the tab
//       list plain, hot and pressed; psScroll with the band's thumb; no tabs; long captions.
//       The tabs carry the icons drawn for the scale. The sheet is W pixels
//       wide (default 492 at scale 1, multiplied by the scale) and RowCount rows of a label
//       line and a strip tall.
//   nimbtabs-skin check SKIN_FOLDER
//       validates a skin folder: files present, frame counts, sizes, the @2x set, skin.ini's
//       settings; prints every problem as "FILE: problem".
//
// SKIN_FOLDER "default" names the built-in skin. Exit status: 0 done (check: no problem),
// 1 a problem with the skin or the output file, 2 a usage error.
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/Png.h>
#include <nimbtabs/platform/Scaling.h>

#include "StripPrivate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

const char* const Usage =
    "Usage: nimbtabs-skin render SKIN_FOLDER -o SHEET.png [--scale S] [--tabs N]\n"
    "                            [--style stretch|scroll|fit] [--width W] [--states] [--side]\n"
    "       nimbtabs-skin check SKIN_FOLDER\n"
    "SKIN_FOLDER 'default' names the built-in skin.\n";

int UsageError(const std::string& Problem) {
    if (!Problem.empty())
        std::fprintf(stderr, "nimbtabs-skin: %s\n", Problem.c_str());
    std::fputs(Usage, stderr);
    std::fputs("Try 'nimbtabs-skin --help' for more information.\n", stderr);
    return 2;
}

void PrintHelp() {
    std::fputs(Usage, stdout);
    std::fputs(
        "\n"
        "A skin designer's tool: checks a skin folder and draws a contact sheet of the strip\n"
        "in it.\n"
        "\n"
        "Commands:\n"
        "  check SKIN_FOLDER       validate the folder: the five sheets present as regular\n"
        "                          files, their frame counts and sizes, each sheet's fit with\n"
        "                          the others and with its @2x partner (naming the wrong one),\n"
        "                          the optional tablist.png, sidetabs.png (as high as\n"
        "                          tabs.png's frames), modified.png and busy.png,\n"
        "                          skin.ini's settings; every problem is printed as\n"
        "                          \"FILE: problem\".\n"
        "  render SKIN_FOLDER -o SHEET.png\n"
        "                          draw a labelled contact sheet: tabs plain, selected and hot;\n"
        "                          close buttons plain, hot and pressed; the add button and\n"
        "                          the tab list in their three looks; psScroll with the thumb;\n"
        "                          no tabs; long captions.\n"
        "\n"
        "Options of render:\n"
        "  -o SHEET.png            where to write the sheet (required)\n"
        "  --scale S               draw at scale S, 0.5 to 4 (default 1)\n"
        "  --tabs N                N tabs in each row, 1 to 50\n"
        "  --style STYLE           stretch, scroll or fit\n"
        "  --width W               the sheet's width in pixels, 100 to 8192 (default 492 times\n"
        "                          the scale)\n"
        "  --states                add a row with the tabs' states: a pinned tab, unsaved-changes\n"
        "                          dots, a spinner (its first frame) and two colour groups\n"
        "  --side                  add a column of tabs down the left (tabs plain, selected\n"
        "                          and hot, the add button below them), drawn with the\n"
        "                          optional sidetabs.png, or with tabs.png without it\n"
        "  -h, --help              show this help and exit\n"
        "\n"
        "Exit status:\n"
        "  0  done (check: no problem found)\n"
        "  1  a problem with the skin or the output file\n"
        "  2  the command line is not understood\n",
        stdout);
}

// A strip whose hover fields the sheet sets directly, to show each look without a pointer.
class TSheetStrip : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;
    void SetLooks(int HotTab, int HotClose, int PressedClose, ETabState AddButton) {
        TNimbTabsPrivate& S = TNimbTabsPrivate::Of(*this);
        S.FHotTab = HotTab;
        S.FHotCloseButton = HotClose;
        S.FPressedCloseButton = PressedClose;
        S.FAddButtonState = AddButton;
        // The tab list stands at the right end in the add button's look.
        S.FTabListState = AddButton;
    }
    int32_t TabHeight() const { return TNimbTabsPrivate::Of(*this).FTabHeight; }
    int32_t BandHeight() const { return TNimbTabsPrivate::Of(*this).FBottomHeight; }
};

struct TRenderOptions {
    std::string Folder, Output;
    double Scale = 1;
    int Tabs = 4;
    EPaintStyle Style = psStretch;
    int Width = 0;       // 0: 492 at the scale
    bool States = false; // a last row with the tabs' states
    bool Side = false;   // a last block with a column of tabs
};

// One row of the sheet: its label and how the strip is set up for it.
struct TRow {
    const char* Label;
    int Tabs; // -1: the chosen count
    bool CloseButtons;
    bool LongCaptions;
    EPaintStyle Style;
    int HotTab, HotClose, PressedClose;
    ETabState AddButton;
};

// The row that shows the tabs' states, and how it sets them: the first tab pinned, the second
// and the last modified, the third busy, the second and third in one colour group and the
// fourth in another.
const char* const StatesRow = "states: pinned (1), modified (2, 4), busy (3), groups (2-3, 4)";

void ShowTabStates(TNimbTabs& S) {
    TTNimbItems& Tabs = *S.Tabs();
    const int Count = Tabs.Count();
    const TColor GroupColors[] = {TColor(0xD98A3B), TColor(0x4CA85E)};
    for (int I = Count - 1; I >= 0; --I) {
        TTNimbItem* Tab = Tabs.GetItem(I);
        Tab->SetModified(I == 1 || I == 3);
        Tab->SetBusy(I == 2);
        Tab->SetColor(I == 1 || I == 2 ? GroupColors[0] : I == 3 ? GroupColors[1] : clNone);
    }
    if (Count > 0)
        Tabs.GetItem(0)->SetPinned(true);
}

int Render(const TRenderOptions& O) {
    int32_t Ppi = int32_t(96 * O.Scale + 0.5);
    std::shared_ptr<const TSkin> Skin = ReadSkin(O.Folder);
    auto Px = [Ppi](int32_t V) { return MulDiv(V, Ppi, 96); };
    int32_t Width = O.Width > 0 ? O.Width : Px(492);
    int N = O.Tabs;
    const TRow Rows[] = {
        {"tabs: plain, selected (2), hot (3)", -1, false, false, O.Style, 2, -1, -1, tsNormal},
        {"close buttons: plain (2), hot (1), pressed (3)", -1, true, false, O.Style, -1, 0, 2,
         tsNormal},
        {"add button and tab list: plain", -1, false, false, O.Style, -1, -1, -1, tsNormal},
        {"add button and tab list: hot", -1, false, false, O.Style, -1, -1, -1, tsHot},
        {"add button and tab list: pressed", -1, false, false, O.Style, -1, -1, -1, tsSelected},
        {"psScroll: band with thumb", 3 * N + 6, false, false, psScroll, -1, -1, -1, tsNormal},
        {"no tabs", 0, false, false, O.Style, -1, -1, -1, tsNormal},
        {"long captions", -1, true, true, O.Style, -1, -1, -1, tsNormal},
        {StatesRow, -1, false, false, O.Style, -1, -1, -1, tsNormal},
    };
    // The states row, the last, only when asked for.
    const int RowCount = int(sizeof Rows / sizeof Rows[0]) - (O.States ? 0 : 1);

    // Strips are built first: their height comes from the skin's sheets at the scale.
    std::vector<std::unique_ptr<TSheetStrip>> Strips;
    for (int Row = 0; Row < RowCount; ++Row) {
        const TRow& R = Rows[Row];
        auto S = std::make_unique<TSheetStrip>(nullptr);
        S->ChangeScale(Ppi, 96);
        S->Font()->SetName("Segoe UI");
        S->Font()->SetHeight(Px(-12));
        ApplySkin(S.get(), Skin);
        S->SetTextShadow(true);
        S->SetShowAddButton(true);
        S->SetShowCloseButtons(R.CloseButtons);
        S->SetHideCloseButton(false);
        S->SetPaintStyle(R.Style);
        S->SetShowTabList(std::strncmp(R.Label, "add button", 10) == 0);
        int Count = R.Tabs < 0 ? N : R.Tabs;
        // Long captions are there to show how a caption is cut: only as many tabs as leave
        // each room for some of its text beside its icon and close button.
        if (R.LongCaptions)
            Count = std::clamp(Width / Px(100), 1, Count);
        // psScroll keeps every tab MaxTabWidth wide and lays out none that does not fit: on a
        // narrow sheet the row's tabs are made narrow enough for one to show beside the add
        // button.
        if (R.Style == psScroll)
            S->SetMaxTabWidth(std::min(S->MaxTabWidth(), std::max(Width / 2, 1)));
        for (int I = 0; I < Count; ++I) {
            TTNimbItem* Tab = S->Tabs()->Add();
            Tab->SetCaption(R.LongCaptions ? "A caption much longer than any tab is wide " +
                                                 std::to_string(I + 1)
                                           : "NimbTab" + std::to_string(I + 1));
            // The icons drawn for the scale: the 32-pixel entries at 2x, not 16 stretched.
            TPicture Icon;
            Icon.SetGraphic(&DefaultTabIconSizes(I % DefaultTabIconCount));
            Tab->SetPicture(&Icon);
            if (auto* Sized = dynamic_cast<TIcon*>(Tab->Picture()->Graphic()))
                Sized->SelectSize(Ppi);
        }
        S->SetSelectedTab(Count >= 2 ? 2 : Count);
        if (R.Label == StatesRow)
            ShowTabStates(*S);
        S->SetLooks(R.HotTab < Count ? R.HotTab : -1, R.HotClose < Count ? R.HotClose : -1,
                    R.PressedClose < Count ? R.PressedClose : -1, R.AddButton);
        Strips.push_back(std::move(S));
    }
    // The demo's 28 rows at 1x: the tab row and the band, overlapping by two rows.
    int32_t StripH = std::max(Strips[0]->TabHeight() + Strips[0]->BandHeight() - Px(2), 1);
    int32_t LabelH = Px(18), Gap = Px(6);
    int32_t RowH = LabelH + StripH + Gap;

    // The column: the chosen count of tabs down the left, 160 pixels wide at 1x (or the sheet's
    // width), the add button below them.
    std::unique_ptr<TSheetStrip> Column;
    int32_t ColumnW = 0, ColumnH = 0;
    if (O.Side) {
        Column = std::make_unique<TSheetStrip>(nullptr);
        Column->ChangeScale(Ppi, 96);
        Column->Font()->SetName("Segoe UI");
        Column->Font()->SetHeight(Px(-12));
        ApplySkin(Column.get(), Skin);
        Column->SetTextShadow(true);
        Column->SetShowAddButton(true);
        Column->SetTabPosition(tpLeft);
        for (int I = 0; I < N; ++I) {
            TTNimbItem* Tab = Column->Tabs()->Add();
            Tab->SetCaption("NimbTab" + std::to_string(I + 1));
            TPicture Icon;
            Icon.SetGraphic(&DefaultTabIconSizes(I % DefaultTabIconCount));
            Tab->SetPicture(&Icon);
            if (auto* Sized = dynamic_cast<TIcon*>(Tab->Picture()->Graphic()))
                Sized->SelectSize(Ppi);
        }
        ColumnW = std::min(Width, Px(160));
        ColumnH = N * Column->TabHeight() + Px(24);
        Column->SetBounds(0, 0, ColumnW, ColumnH);
        Column->SetSelectedTab(N >= 2 ? 2 : N);
        Column->SetLooks(N > 2 ? 2 : -1, -1, -1, tsNormal);
    }
    const int32_t SideH = O.Side ? LabelH + ColumnH + Gap : 0;

    TBitmap Sheet;
    Sheet.SetSize(Width, RowCount * RowH + Gap + SideH);
    for (int32_t Y = 0; Y < Sheet.Height(); ++Y)
        for (int32_t X = 0; X < Width; ++X)
            Sheet.SetPixel(X, Y, 0xFFF0F0F0);
    TCanvas& C = Sheet.Canvas();
    C.Font().SetName("Segoe UI");
    C.Font().SetHeight(Px(-11));
    C.Font().SetColor(0x333333);
    C.Brush().SetColor(0xF0F0F0);
    for (int I = 0; I < RowCount; ++I) {
        int32_t Top = Gap + I * RowH;
        C.TextOut(Px(4), Top, Rows[I].Label);
        TSheetStrip& S = *Strips[I];
        S.SetBounds(0, 0, Width, StripH);
        TOffscreen Image(Width, StripH);
        S.PaintTo(Image.DC());
        for (int32_t Y = 0; Y < StripH; ++Y)
            for (int32_t X = 0; X < Width; ++X)
                Sheet.SetPixel(X, Top + LabelH + Y, Image.Pixel(X, Y) | 0xFF000000);
    }
    if (Column) {
        const int32_t Top = Gap + RowCount * RowH;
        C.TextOut(Px(4), Top, "side tabs: plain, selected (2), hot (3)");
        TOffscreen Image(ColumnW, ColumnH);
        Column->PaintTo(Image.DC());
        for (int32_t Y = 0; Y < ColumnH; ++Y)
            for (int32_t X = 0; X < ColumnW; ++X)
                Sheet.SetPixel(X, Top + LabelH + Y, Image.Pixel(X, Y) | 0xFF000000);
    }
    SavePngFile(Sheet, O.Output);
    std::printf("%s: %d x %d, %d rows\n", O.Output.c_str(), Sheet.Width(), Sheet.Height(),
                RowCount);
    return 0;
}

int Check(const std::string& Folder) {
    std::vector<TSkinProblem> Problems;
    std::shared_ptr<const TSkin> Skin = ReadSkin(Folder, Problems);
    for (const TSkinProblem& P : Problems)
        std::printf("%s: %s\n", P.File.c_str(), P.Problem.c_str());
    if (!Skin) {
        std::printf("%s: %zu problem%s\n", Folder.c_str(), Problems.size(),
                    Problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: a good skin (%s)\n", Folder.c_str(),
                Skin->Has2x() ? "1x and 2x sheets" : "1x sheets");
    return 0;
}

bool ParseInt(const char* Text, int Min, int Max, int& Out) {
    char* Stop = nullptr;
    long V = std::strtol(Text, &Stop, 10);
    if (!*Text || *Stop || V < Min || V > Max)
        return false;
    Out = int(V);
    return true;
}

} // namespace

int main(int Argc, char** Argv) {
    for (int I = 1; I < Argc; ++I)
        if (std::strcmp(Argv[I], "-h") == 0 || std::strcmp(Argv[I], "--help") == 0) {
            PrintHelp();
            return 0;
        }
    if (Argc < 2)
        return UsageError("");
    std::string Command = Argv[1];
    if (Command != "check" && Command != "render")
        return UsageError("unknown command '" + Command + "'");
    if (Argc < 3)
        return UsageError("'" + Command + "' needs a skin folder");
    try {
        if (Command == "check") {
            if (Argc != 3)
                return UsageError("check takes one skin folder");
            return Check(Argv[2]);
        }
        TRenderOptions O;
        O.Folder = Argv[2];
        std::vector<std::string> Given;
        for (int I = 3; I < Argc; ++I) {
            std::string A = Argv[I];
            if (std::find(Given.begin(), Given.end(), A) != Given.end())
                return UsageError("option '" + A + "' is given twice");
            Given.push_back(A);
            if (A == "--states") {
                O.States = true;
                continue;
            }
            if (A == "--side") {
                O.Side = true;
                continue;
            }
            if (I + 1 >= Argc)
                return UsageError("'" + A + "' needs a value or is unknown");
            const char* V = Argv[++I];
            if (A == "-o") {
                O.Output = V;
            } else if (A == "--scale") {
                try {
                    O.Scale = ParseScreenScale(V);
                } catch (const Exception& E) {
                    return UsageError(E.Message());
                }
            } else if (A == "--tabs") {
                if (!ParseInt(V, 1, 50, O.Tabs))
                    return UsageError(std::string("--tabs '") + V + "' is not from 1 to 50");
            } else if (A == "--width") {
                if (!ParseInt(V, 100, 8192, O.Width))
                    return UsageError(std::string("--width '") + V + "' is not from 100 to 8192");
            } else if (A == "--style") {
                if (std::strcmp(V, "stretch") == 0)
                    O.Style = psStretch;
                else if (std::strcmp(V, "scroll") == 0)
                    O.Style = psScroll;
                else if (std::strcmp(V, "fit") == 0)
                    O.Style = psFit;
                else
                    return UsageError(std::string("--style '") + V +
                                      "' is not a style of this strip (stretch, scroll, fit)");
            } else {
                return UsageError("unknown option '" + A + "'");
            }
        }
        if (O.Output.empty())
            return UsageError("render needs -o SHEET.png");
        if (!HasPngName(O.Output))
            return UsageError("the sheet is written as PNG: its name must end in .png (got '" +
                              O.Output + "')");
        return Render(O);
    } catch (const Exception& E) {
        std::fprintf(stderr, "nimbtabs-skin: %s\n", E.Message().c_str());
        return 1;
    }
}
