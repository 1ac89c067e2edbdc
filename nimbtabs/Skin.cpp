// Skin folders: reading and checking the sheets and skin.ini, the built-in skin, and giving a
// skin to a strip at its scale.
//
// Sections:
//   1. Sheet kinds
//   2. skin.ini
//   3. Reading a folder
//   4. Sheets for a scale, and applying a skin
//   5. Scaling the strip: its measures, its skin's sheets for the density and its tab icons
#include <nimbtabs/Skin.h>

#include "DefaultSkinData.h"
#include "SkinSource.h"
#include "StripPrivate.h"
#include "TabAnimation.h"

#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Png.h>

#include <nimbtabs/platform/MulDiv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Sheet kinds
// ---------------------------------------------------------------------------------------------

const char* SkinSheetName(TSkinSheetKind Kind) {
    static const char* const Names[SkinSheetCount] = {"tabs", "buttons", "bottom", "scrollbottom",
                                                      "addbutton"};
    return Names[Kind];
}

int SkinSheetFrames(TSkinSheetKind Kind) {
    return Kind == skBottom || Kind == skScrollBottom ? 1 : 3;
}

namespace {

// The name standing for the built-in skin.
constexpr const char* BuiltInName = "default";
// Every integer setting lies in this range (TabMargin also within the tab sheet).
constexpr int32_t SettingLimit = 256;

void Add(std::vector<TSkinProblem>& Problems, const std::string& File, std::string Problem) {
    Problems.push_back({File, std::move(Problem)});
}

// ---------------------------------------------------------------------------------------------
// 2. skin.ini
// ---------------------------------------------------------------------------------------------

std::string Trim(const std::string& S) {
    size_t B = S.find_first_not_of(" \t\r"), E = S.find_last_not_of(" \t\r");
    return B == std::string::npos ? "" : S.substr(B, E - B + 1);
}

// The settings for the tabs' states have narrower ranges than the others.
bool StateSettingInRange(const std::string& Key, long V, int LineNo,
                         std::vector<TSkinProblem>& Problems) {
    long Low = 0, High = 0;
    if (Key == "PinnedTabWidth")
        Low = 1, High = SettingLimit;
    else if (Key == "GroupBandHeight")
        Low = 0, High = 16;
    else
        return true;
    if (V >= Low && V <= High)
        return true;
    Add(Problems, "skin.ini",
        Format("line %d: %s %ld is out of range (%ld to %ld)", LineNo, Key.c_str(), V, Low, High));
    return false;
}

} // namespace

void ParseSettings(const std::vector<uint8_t>& Bytes, TSkinSettings& Out,
                   std::vector<TSkinProblem>& Problems) {
    const char* File = "skin.ini";
    struct TIntKey {
        const char* Name;
        int32_t TSkinSettings::*Field;
    };
    static const TIntKey IntKeys[] = {
        {"TabMargin", &TSkinSettings::TabMargin},
        {"TextY", &TSkinSettings::TextY},
        {"CloseButtonX", &TSkinSettings::CloseButtonX},
        {"CloseButtonY", &TSkinSettings::CloseButtonY},
        {"IconX", &TSkinSettings::IconX},
        {"IconY", &TSkinSettings::IconY},
        {"AddButtonX", &TSkinSettings::AddButtonX},
        {"TabsOverlapping", &TSkinSettings::TabsOverlapping},
        {"PinnedTabWidth", &TSkinSettings::PinnedTabWidth},
        {"GroupBandHeight", &TSkinSettings::GroupBandHeight},
    };
    std::string Text(Bytes.begin(), Bytes.end());
    // Windows editors save UTF-8 with a byte order mark (and end lines with CR LF, which Trim
    // takes off): the mark is no part of the first line.
    if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        Text.erase(0, 3);
    std::vector<std::string> Seen;
    size_t Pos = 0;
    for (int LineNo = 1; Pos <= Text.size(); ++LineNo) {
        size_t End = Text.find('\n', Pos);
        if (End == std::string::npos)
            End = Text.size();
        std::string Line = Trim(Text.substr(Pos, End - Pos));
        Pos = End + 1;
        if (Line.empty() || Line[0] == ';' || Line[0] == '#')
            continue;
        if (Line == "[Skin]")
            continue;
        size_t Eq = Line.find('=');
        if (Eq == std::string::npos) {
            Add(Problems, File,
                Format("line %d: expected 'Key = Value', got '%s'", LineNo, Line.c_str()));
            continue;
        }
        std::string Key = Trim(Line.substr(0, Eq)), Value = Trim(Line.substr(Eq + 1));
        bool Duplicate = false;
        for (const std::string& S : Seen)
            Duplicate = Duplicate || S == Key;
        if (Duplicate) {
            Add(Problems, File, Format("line %d: %s is set twice", LineNo, Key.c_str()));
            continue;
        }
        Seen.push_back(Key);
        if (Key == "FontColor" || Key == "ShadowColor") {
            bool Ok = Value.size() == 7 && Value[0] == '#' &&
                      Value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!Ok) {
                Add(Problems, File,
                    Format("line %d: %s '%s' is not a colour #RRGGBB", LineNo, Key.c_str(),
                           Value.c_str()));
                continue;
            }
            uint32_t Rgb = uint32_t(std::strtoul(Value.c_str() + 1, nullptr, 16));
            // TColor keeps red in the low byte.
            TColor Colour = TColor((Rgb >> 16 & 0xFF) | (Rgb & 0xFF00) | (Rgb & 0xFF) << 16);
            if (Key == "FontColor")
                Out.FontColor = Colour;
            else
                Out.ShadowColor = Colour;
            continue;
        }
        const TIntKey* Found = nullptr;
        for (const TIntKey& K : IntKeys)
            if (Key == K.Name)
                Found = &K;
        if (!Found) {
            Add(Problems, File, Format("line %d: unknown setting '%s'", LineNo, Key.c_str()));
            continue;
        }
        char* Stop = nullptr;
        errno = 0;
        long V = std::strtol(Value.c_str(), &Stop, 10);
        if (Value.empty() || *Stop != '\0' || errno == ERANGE) {
            Add(Problems, File,
                Format("line %d: %s '%s' is not an integer", LineNo, Key.c_str(), Value.c_str()));
            continue;
        }
        // A setting with a range of its own is reported with that range alone.
        if (!StateSettingInRange(Key, V, LineNo, Problems))
            continue;
        if (V < -SettingLimit || V > SettingLimit) {
            Add(Problems, File,
                Format("line %d: %s %ld is out of range (-%d to %d)", LineNo, Key.c_str(), V,
                       SettingLimit, SettingLimit));
            continue;
        }
        Out.*(Found->Field) = int32_t(V);
    }
}

namespace {

// ---------------------------------------------------------------------------------------------
// 3. Reading a folder
// ---------------------------------------------------------------------------------------------

TFileSource FolderSource(const std::string& Folder) {
    return [Folder](const std::string& Name) -> std::optional<std::vector<uint8_t>> {
        std::string Path = Folder + "/" + Name;
        std::error_code Error;
        if (!std::filesystem::exists(Path, Error))
            return std::nullopt;
        return ReadFileBytes(Path);
    };
}

TFileSource BuiltInSource() {
    return [](const std::string& Name) -> std::optional<std::vector<uint8_t>> {
        for (size_t I = 0; I < DefaultSkinFilesCount; ++I)
            if (Name == DefaultSkinFiles[I].Name)
                return std::vector<uint8_t>(DefaultSkinFiles[I].Data,
                                            DefaultSkinFiles[I].Data + DefaultSkinFiles[I].Size);
        return std::nullopt;
    };
}

// Reads one sheet; none (with a problem noted) when it is missing or malformed.
std::shared_ptr<const TBitmap> ReadSheet(const TFileSource& Source, const std::string& File,
                                         std::vector<TSkinProblem>& Problems) {
    try {
        std::optional<std::vector<uint8_t>> Bytes = Source(File);
        if (!Bytes) {
            Add(Problems, File, "missing");
            return nullptr;
        }
        auto Sheet = std::make_shared<TBitmap>();
        ReadPng(Bytes->data(), Bytes->size(), *Sheet);
        return Sheet;
    } catch (const EInvalidGraphic& E) {
        Add(Problems, File, E.Message());
        return nullptr;
    }
}

std::string SheetFile(TSkinSheetKind Kind, bool Double) {
    return std::string(SkinSheetName(Kind)) + (Double ? "@2x.png" : ".png");
}

// The frame and size rules one set of sheets must keep.
void CheckSet(const TSkinSheets& Set, bool Double, std::vector<TSkinProblem>& Problems) {
    for (int K = 0; K < SkinSheetCount; ++K) {
        auto Kind = TSkinSheetKind(K);
        const TBitmap* S = Set[K].get();
        if (!S)
            continue;
        int Frames = SkinSheetFrames(Kind);
        if (S->Height() % Frames != 0)
            Add(Problems, SheetFile(Kind, Double),
                Format("height %d is not a multiple of its %d frames", S->Height(), Frames));
    }
    const TBitmap *Bottom = Set[skBottom].get(), *Thumb = Set[skScrollBottom].get(),
                  *Tabs = Set[skTabs].get();
    // A band as tall as a tab is itself the wrong sheet (CheckFit names it), not the thumb.
    const bool BandFits = !Tabs || !Bottom || Bottom->Height() < SheetFrameHeight(*Tabs);
    if (Bottom && Thumb && BandFits && Thumb->Height() < Bottom->Height())
        Add(Problems, SheetFile(skScrollBottom, Double),
            Format("height %d is less than the band's %d (%s)", Thumb->Height(), Bottom->Height(),
                   SheetFile(skBottom, Double).c_str()));
}

// Whether some problem from position From on names File.
bool Named(const std::vector<TSkinProblem>& Problems, size_t From, const std::string& File) {
    for (size_t I = From; I < Problems.size(); ++I)
        if (Problems[I].File == File)
            return true;
    return false;
}

// What each sheet needs beside the tab sheet, where a sheet put in another's file shows: the
// buttons stand inside the tab row, so their frames are no taller than a tab's, and the band
// is lower than a tab. A button too tall is blamed on itself; when two or more are, the tab
// sheet is the one out of step. Sheets with problems of their own are left out.
void CheckFit(const TSkinSheets& Set, const TBitmap* TabList, bool Double, size_t From,
              std::vector<TSkinProblem>& Problems) {
    const TBitmap* Tabs = Set[skTabs].get();
    const std::string TabsFile = SheetFile(skTabs, Double);
    if (!Tabs || Tabs->Height() < 3 || Named(Problems, From, TabsFile))
        return;
    const int32_t TabFrame = SheetFrameHeight(*Tabs);
    struct TNeed {
        const TBitmap* Sheet;
        std::string File;
        int32_t Rows; // the rows it takes in the tab row: a frame, or the whole band
        bool Band;
    };
    std::vector<TNeed> TooTall;
    auto Need = [&](const TBitmap* Sheet, const std::string& File, int Frames, bool Band) {
        if (!Sheet || Named(Problems, From, File))
            return;
        const int32_t Rows = Sheet->Height() / Frames;
        if (Band ? Rows >= TabFrame : Rows > TabFrame)
            TooTall.push_back({Sheet, File, Rows, Band});
    };
    Need(Set[skButtons].get(), SheetFile(skButtons, Double), 3, false);
    Need(Set[skAddButton].get(), SheetFile(skAddButton, Double), 3, false);
    Need(TabList, Double ? "tablist@2x.png" : "tablist.png", 3, false);
    Need(Set[skBottom].get(), SheetFile(skBottom, Double), 1, true);
    if (TooTall.size() >= 2) {
        Add(Problems, TabsFile,
            Format("frames of %d rows are lower than %s's %d (the buttons and the band stand "
                   "inside the tab row)",
                   TabFrame, TooTall[0].File.c_str(), TooTall[0].Rows));
        return;
    }
    for (const TNeed& N : TooTall)
        Add(Problems, N.File,
            Format(N.Band ? "height %d is not lower than the tab frames' %d rows (%s)"
                          : "frames of %d rows are taller than the tab frames' %d (%s)",
                   N.Rows, TabFrame, TabsFile.c_str()));
}

// A 1x sheet and its @2x partner out of step. A sheet with a problem of its own is blamed
// already, and its partner is not. A sheet exactly the size of another kind's (half or twice
// that kind's partner) was put in the wrong file, and is named for it. Otherwise the @2x sheet
// is taken to be the one out of step.
void CheckPair(const TSkin& Skin, const std::string& OneFile, const TBitmap* One,
               const std::string& TwoFile, const TBitmap* Two, size_t From,
               std::vector<TSkinProblem>& Problems) {
    if (!One || !Two || (Two->Width() == 2 * One->Width() && Two->Height() == 2 * One->Height()))
        return;
    if (Named(Problems, From, OneFile) || Named(Problems, From, TwoFile))
        return;
    auto SameSize = [](const TBitmap* A, int32_t W, int32_t H) {
        return A && A->Width() == W && A->Height() == H;
    };
    // The kind whose partner sheet matches, if any.
    auto OtherKind = [&](bool OfOne) -> std::string {
        for (int K = 0; K <= SkinSheetCount; ++K) {
            const bool List = K == SkinSheetCount;
            const std::string File =
                List ? "tablist" : std::string(SkinSheetName(TSkinSheetKind(K)));
            const TBitmap* Partner = List ? (OfOne ? Skin.TabList2x : Skin.TabList1x).get()
                                          : (OfOne ? Skin.Sheets2x[K] : Skin.Sheets1x[K]).get();
            const bool Match = OfOne ? SameSize(Partner, 2 * One->Width(), 2 * One->Height())
                                     : SameSize(Partner, Two->Width() / 2, Two->Height() / 2) &&
                                           Two->Width() % 2 == 0 && Two->Height() % 2 == 0;
            if (Match && File + ".png" != OneFile)
                return File;
        }
        return {};
    };
    // Sizes alone cannot tell a swap among the 1x sheets from the same swap among the @2x
    // ones; designers draw the 1x set first, so the 1x sheet is named when both would fit.
    const std::string AsOne = OtherKind(true), AsTwo = AsOne.empty() ? OtherKind(false) : "";
    if (!AsOne.empty())
        Add(Problems, OneFile,
            Format("size %d x %d is that of the %s sheet (half %s@2x.png), not half %s's %d x %d",
                   One->Width(), One->Height(), AsOne.c_str(), AsOne.c_str(), TwoFile.c_str(),
                   Two->Width(), Two->Height()));
    if (!AsTwo.empty())
        Add(Problems, TwoFile,
            Format("size %d x %d is that of the %s sheet (twice %s.png), not twice %s's %d x %d",
                   Two->Width(), Two->Height(), AsTwo.c_str(), AsTwo.c_str(), OneFile.c_str(),
                   One->Width(), One->Height()));
    if (AsOne.empty() && AsTwo.empty())
        Add(Problems, TwoFile,
            Format("size %d x %d is not twice %s's %d x %d", Two->Width(), Two->Height(),
                   OneFile.c_str(), One->Width(), One->Height()));
}

// An optional sheet of three frames, Base.png, and at 2x exactly twice that where the skin has
// an @2x set (or a Base@2x.png of its own): the tab-list button, a column's tab faces.
void ReadOptionalSheet(const TFileSource& Source, const TSkin& Skin, const std::string& Base,
                       std::shared_ptr<const TBitmap>& Sheet1x,
                       std::shared_ptr<const TBitmap>& Sheet2x,
                       std::vector<TSkinProblem>& Problems) {
    auto Present = [&](const std::string& File) {
        try {
            return Source(File).has_value();
        } catch (const EInvalidGraphic&) {
            return true; // there but unreadable: reading it reports why
        }
    };
    const std::string One = Base + ".png", Two = Base + "@2x.png";
    const bool HasOne = Present(One), HasTwo = Present(Two);
    if (!HasOne && !HasTwo)
        return;
    if (!HasOne) {
        Add(Problems, One, "missing (" + Two + " needs its 1x sheet)");
        return;
    }
    Sheet1x = ReadSheet(Source, One, Problems);
    if (!HasTwo && Skin.Has2x())
        Add(Problems, Two, "missing (the skin has an @2x set)");
    if (HasTwo)
        Sheet2x = ReadSheet(Source, Two, Problems);
    for (auto [Sheet, File] : {std::pair{Sheet1x.get(), One}, {Sheet2x.get(), Two}})
        if (Sheet && Sheet->Height() % 3 != 0)
            Add(Problems, File,
                Format("height %d is not a multiple of its 3 frames", Sheet->Height()));
}

// The state sheets are each optional. The dot is one frame, the spinner square frames; both
// stay small, as they are drawn inside a tab.
constexpr int32_t StateSheetLimit = 64;
constexpr int32_t SpinnerFrameLimit = 64;

void CheckStateSheet(const TBitmap& S, bool Busy, const std::string& File, int32_t Scale,
                     std::vector<TSkinProblem>& Problems) {
    const int32_t Limit = StateSheetLimit * Scale;
    if (S.Width() <= 0 || S.Height() <= 0) {
        Add(Problems, File, "is empty");
        return;
    }
    if (!Busy) {
        if (S.Width() > Limit || S.Height() > Limit)
            Add(Problems, File,
                Format("size %d x %d is larger than %d x %d", S.Width(), S.Height(), Limit, Limit));
        return;
    }
    if (S.Width() > Limit)
        Add(Problems, File, Format("width %d is more than %d", S.Width(), Limit));
    else if (S.Height() % S.Width() != 0)
        Add(Problems, File,
            Format("height %d is not a multiple of its square frames' %d", S.Height(), S.Width()));
    else if (S.Height() / S.Width() < 2 || S.Height() / S.Width() > SpinnerFrameLimit)
        Add(Problems, File,
            Format("%d frames are not 2 to %d", S.Height() / S.Width(), SpinnerFrameLimit));
}

void ReadStateSheets(const TFileSource& Source, TSkin& Skin, std::vector<TSkinProblem>& Problems) {
    struct TKind {
        const char* Name;
        std::shared_ptr<const TBitmap> TSkinStateSheets::*Field;
        bool Busy;
    };
    static const TKind Kinds[] = {{"modified", &TSkinStateSheets::Modified, false},
                                  {"busy", &TSkinStateSheets::Busy, true}};
    for (const TKind& K : Kinds) {
        const std::string One = std::string(K.Name) + ".png", Two = std::string(K.Name) + "@2x.png";
        auto Present = [&](const std::string& File) {
            try {
                return Source(File).has_value();
            } catch (const EInvalidGraphic&) {
                return true; // there but unreadable: reading it reports why
            }
        };
        if (!Present(One)) {
            if (Present(Two))
                Add(Problems, Two, Format("has no 1x partner %s", One.c_str()));
            continue;
        }
        auto Sheet1 = ReadSheet(Source, One, Problems);
        if (Sheet1)
            CheckStateSheet(*Sheet1, K.Busy, One, 1, Problems);
        Skin.States1x.*(K.Field) = Sheet1;
        // The @2x partner follows the five sheets' set: needed when they are there, twice the
        // size. Without the set a stray partner is passed over, as the 1x sheets are scaled.
        if (!Skin.Has2x())
            continue;
        auto Sheet2 = ReadSheet(Source, Two, Problems);
        if (Sheet1 && Sheet2 &&
            (Sheet2->Width() != 2 * Sheet1->Width() || Sheet2->Height() != 2 * Sheet1->Height()))
            Add(Problems, Two,
                Format("size %d x %d is not twice %s's %d x %d", Sheet2->Width(), Sheet2->Height(),
                       One.c_str(), Sheet1->Width(), Sheet1->Height()));
        else if (Sheet2)
            CheckStateSheet(*Sheet2, K.Busy, Two, 2, Problems);
        Skin.States2x.*(K.Field) = Sheet2;
    }
}

} // namespace

std::shared_ptr<const TSkin> ReadSkin(const std::string& Folder,
                                      std::vector<TSkinProblem>& Problems) {
    if (Folder == BuiltInName)
        return ReadSkinFrom(BuiltInSource(), Folder, Problems);
    std::error_code Error;
    if (!std::filesystem::is_directory(Folder, Error)) {
        Add(Problems, Folder,
            std::filesystem::exists(Folder, Error) ? "not a skin folder (not a folder)"
                                                   : "not a skin folder (no such folder)");
        return nullptr;
    }
    return ReadSkinFrom(FolderSource(Folder), Folder, Problems);
}

std::shared_ptr<const TSkin> ReadSkinFrom(const TFileSource& Source, const std::string& Name,
                                          std::vector<TSkinProblem>& Problems) {
    size_t Before = Problems.size();
    auto Skin = std::make_shared<TSkin>();
    Skin->Name = Name;
    for (int K = 0; K < SkinSheetCount; ++K)
        Skin->Sheets1x[K] = ReadSheet(Source, SheetFile(TSkinSheetKind(K), false), Problems);
    CheckSet(Skin->Sheets1x, false, Problems);

    // The @2x set is all or nothing, and each sheet exactly twice its 1x one.
    int Doubles = 0;
    for (int K = 0; K < SkinSheetCount; ++K) {
        try {
            Doubles += Source(SheetFile(TSkinSheetKind(K), true)).has_value();
        } catch (const EInvalidGraphic&) {
            ++Doubles; // there but unreadable: reading it below reports why
        }
    }
    if (Doubles > 0) {
        for (int K = 0; K < SkinSheetCount; ++K)
            Skin->Sheets2x[K] = ReadSheet(Source, SheetFile(TSkinSheetKind(K), true), Problems);
        CheckSet(Skin->Sheets2x, true, Problems);
    }
    ReadOptionalSheet(Source, *Skin, "tablist", Skin->TabList1x, Skin->TabList2x, Problems);
    ReadOptionalSheet(Source, *Skin, "sidetabs", Skin->SideTabs1x, Skin->SideTabs2x, Problems);
    // Each sheet against the others of its set, then against its partner of the other set;
    // each check blames the sheet out of step, never a good partner.
    CheckFit(Skin->Sheets1x, Skin->TabList1x.get(), false, Before, Problems);
    if (Doubles > 0)
        CheckFit(Skin->Sheets2x, Skin->TabList2x.get(), true, Before, Problems);
    for (int K = 0; K < SkinSheetCount; ++K) {
        auto Kind = TSkinSheetKind(K);
        CheckPair(*Skin, SheetFile(Kind, false), Skin->Sheets1x[K].get(), SheetFile(Kind, true),
                  Skin->Sheets2x[K].get(), Before, Problems);
    }
    CheckPair(*Skin, "tablist.png", Skin->TabList1x.get(), "tablist@2x.png", Skin->TabList2x.get(),
              Before, Problems);
    // A column's rows are the tab frames' height: its faces must be drawn that high. A tab sheet
    // with a problem of its own, in either set, is no measure.
    const bool TabsNamed = Named(Problems, Before, SheetFile(skTabs, false)) ||
                           Named(Problems, Before, SheetFile(skTabs, true));
    for (bool Double : {false, true}) {
        if (TabsNamed)
            break;
        const TBitmap* Side = (Double ? Skin->SideTabs2x : Skin->SideTabs1x).get();
        const TBitmap* Tabs = (Double ? Skin->Sheets2x : Skin->Sheets1x)[skTabs].get();
        const std::string File = Double ? "sidetabs@2x.png" : "sidetabs.png";
        if (Side && Tabs && !Named(Problems, Before, File) && Side->Height() % 3 == 0 &&
            Tabs->Height() % 3 == 0 && SheetFrameHeight(*Side) != SheetFrameHeight(*Tabs))
            Add(Problems, File,
                Format("frames of %d rows are not the tab frames' %d (%s)", SheetFrameHeight(*Side),
                       SheetFrameHeight(*Tabs), SheetFile(skTabs, Double).c_str()));
    }
    CheckPair(*Skin, "sidetabs.png", Skin->SideTabs1x.get(), "sidetabs@2x.png",
              Skin->SideTabs2x.get(), Before, Problems);

    ReadStateSheets(Source, *Skin, Problems);

    try {
        std::optional<std::vector<uint8_t>> Ini = Source("skin.ini");
        if (!Ini)
            Add(Problems, "skin.ini", "missing");
        else
            ParseSettings(*Ini, Skin->Settings, Problems);
    } catch (const EInvalidGraphic& E) {
        Add(Problems, "skin.ini", E.Message());
    }
    // A tab sheet that is wrong itself is named already: the margin is not measured on it.
    if (const TBitmap* Tabs = Skin->Sheets1x[skTabs].get();
        Tabs && !Named(Problems, Before, SheetFile(skTabs, false))) {
        int32_t Margin = Skin->Settings.TabMargin;
        if (Margin < 0 || 2 * Margin > Tabs->Width())
            Add(Problems, "skin.ini",
                Format("TabMargin %d is out of range (0 to half the tab sheet's width, %d)", Margin,
                       Tabs->Width() / 2));
    }
    if (Problems.size() != Before)
        return nullptr;
    return Skin;
}

std::shared_ptr<const TSkin> ReadSkin(const std::string& Folder) {
    std::vector<TSkinProblem> Problems;
    std::shared_ptr<const TSkin> Skin = ReadSkin(Folder, Problems);
    if (!Skin) {
        const TSkinProblem& P = Problems.front();
        throw EInvalidGraphic(Format("%s: %s", P.File.c_str(), P.Problem.c_str()));
    }
    return Skin;
}

std::shared_ptr<const TSkin> BuiltInSkin() {
    static const std::shared_ptr<const TSkin> Skin = ReadSkin(BuiltInName);
    return Skin;
}

// ---------------------------------------------------------------------------------------------
// 4. Sheets for a scale, and applying a skin
// ---------------------------------------------------------------------------------------------

TSkinSheets TSkin::SheetsFor(int32_t PixelsPerInch) const {
    if (PixelsPerInch == 96)
        return Sheets1x;
    if (PixelsPerInch == 192 && Has2x())
        return Sheets2x;
    TSkinSheets Out;
    for (int K = 0; K < SkinSheetCount; ++K)
        Out[K] =
            ScaleSheetFrames(*Sheets1x[K], SkinSheetFrames(TSkinSheetKind(K)), PixelsPerInch, 96);
    return Out;
}

std::shared_ptr<const TBitmap> TSkin::TabListFor(int32_t PixelsPerInch) const {
    if (!TabList1x)
        return Name == BuiltInName ? nullptr : BuiltInSkin()->TabListFor(PixelsPerInch);
    if (PixelsPerInch == 96)
        return TabList1x;
    if (PixelsPerInch == 192 && TabList2x)
        return TabList2x;
    return ScaleSheetFrames(*TabList1x, 3, PixelsPerInch, 96);
}

std::shared_ptr<const TBitmap> TSkin::SideTabsFor(int32_t PixelsPerInch) const {
    if (!SideTabs1x || PixelsPerInch == 96)
        return SideTabs1x;
    if (PixelsPerInch == 192 && SideTabs2x)
        return SideTabs2x;
    return ScaleSheetFrames(*SideTabs1x, 3, PixelsPerInch, 96);
}

TSkinStateSheets TSkin::StatesFor(int32_t PixelsPerInch) const {
    if (PixelsPerInch == 96)
        return States1x;
    if (PixelsPerInch == 192 && Has2x())
        return States2x;
    TSkinStateSheets Out;
    if (States1x.Modified)
        Out.Modified = ScaleSheetFrames(*States1x.Modified, 1, PixelsPerInch, 96);
    // Each spinner frame is scaled on its own, so frames stay square and apart.
    if (const TBitmap* Busy = States1x.Busy.get())
        Out.Busy = ScaleSheetFrames(*Busy, std::max(Busy->Height() / std::max(Busy->Width(), 1), 1),
                                    PixelsPerInch, 96);
    return Out;
}

void LoadSkin(TNimbTabs* Strip, const std::string& Folder) {
    if (!Strip)
        throw EInvalidOperation("LoadSkin needs a strip");
    ApplySkin(Strip, ReadSkin(Folder));
}

void ApplySkin(TNimbTabs* Strip, std::shared_ptr<const TSkin> Skin) {
    if (!Strip || !Skin)
        throw EInvalidOperation("ApplySkin needs a strip and a skin");
    // Everything that can fail comes first, so a failure leaves the strip as it was.
    int32_t Ppi = Strip->SkinPixelsPerInch();
    TSkinSheets Sheets = Skin->SheetsFor(Ppi);
    std::shared_ptr<const TBitmap> TabList = Skin->TabListFor(Ppi);
    std::shared_ptr<const TBitmap> SideTabs = Skin->SideTabsFor(Ppi);
    TSkinStateSheets States = Skin->StatesFor(Ppi);
    auto Px = [Ppi](int32_t V) { return MulDiv(V, Ppi, 96); };
    const TSkinSettings& S = Skin->Settings;

    for (int K = 0; K < SkinSheetCount; ++K)
        TNimbTabsPrivate::Of(*Strip).SetSheet(TSkinSheetKind(K), Sheets[K].get());
    if (TabList)
        Strip->SetTabListBitmap(TabList.get());
    // A skin without side-tab faces leaves a column drawing its tab sheet's.
    Strip->SetSideTabsBitmap(SideTabs.get());
    Strip->SetTabMargin(Px(S.TabMargin));
    Strip->SetTextY(Px(S.TextY));
    Strip->SetCloseButtonX(Px(S.CloseButtonX));
    Strip->SetCloseButtonY(Px(S.CloseButtonY));
    Strip->SetIconX(Px(S.IconX));
    Strip->SetIconY(Px(S.IconY));
    Strip->SetAddButtonX(Px(S.AddButtonX));
    Strip->SetTabsOverlapping(Px(S.TabsOverlapping));
    if (S.FontColor)
        Strip->Font()->SetColor(*S.FontColor);
    Strip->SetTextShadowColor(S.ShadowColor);
    ApplyStateSheets(Strip, States, Px(S.PinnedTabWidth), Px(S.GroupBandHeight));
    Strip->SetSkin(std::move(Skin));
    // The sheets set the tab height the layout works from.
    Strip->ChangingTabWidth();
    Strip->Invalidate();
}

void ApplyStateSheets(TNimbTabs* Strip, const TSkinStateSheets& States, int32_t PinnedTabWidth,
                      int32_t GroupBandHeight) {
    // A skin without a sheet for a state draws nothing for it.
    const TBitmap None;
    Strip->SetModifiedBitmap(States.Modified ? States.Modified.get() : &None);
    Strip->SetBusyBitmap(States.Busy ? States.Busy.get() : &None);
    Strip->SetPinnedTabWidth(PinnedTabWidth);
    Strip->SetGroupBandHeight(GroupBandHeight);
}

// ---------------------------------------------------------------------------------------------
// 5. Scaling the strip
// ---------------------------------------------------------------------------------------------

namespace {

// Each tab's icon takes the size for the density: the built-in icons their drawn 32-pixel
// entries, others their nearest size scaled.
void ScaleTabIcons(const TTNimbItems* Tabs, int32_t PixelsPerInch) {
    for (int I = 0; I < Tabs->Count(); ++I) {
        // Tabs without an icon are left without a picture.
        if (!Tabs->GetItem(I)->Graphic())
            continue;
        TPicture* Picture = Tabs->GetItem(I)->Picture();
        auto* Icon = dynamic_cast<TIcon*>(Picture->Graphic());
        if (!Icon || Icon->Empty())
            continue;
        if (Icon->EntryCount() == 0)
            if (const TIcon* Sizes = DefaultTabIconSizesFor(*Icon)) {
                Picture->SetGraphic(Sizes);
                Icon = static_cast<TIcon*>(Picture->Graphic());
            }
        Icon->SelectSize(PixelsPerInch);
    }
}

} // namespace

TStripMeasures TStripMeasures::Scaled(int32_t M, int32_t D) const {
    // Every measure is scaled: one added to the structure must be added here.
    static_assert(sizeof(TStripMeasures) == 14 * sizeof(int32_t));
    TStripMeasures S = *this;
    for (int32_t* P :
         {&S.FMaxTabWidth, &S.FMinTabWidth, &S.FTabMargin, &S.FTextY, &S.FCloseButtonX,
          &S.FCloseButtonY, &S.FIconX, &S.FIconY, &S.FAddButtonX, &S.FTabsOverlapping,
          &S.FDragOutDistance, &S.FPinnedTabWidth, &S.FGroupBandHeight, &S.FCloseButtonMinWidth})
        *P = MulDiv(*P, M, D);
    return S;
}

void TNimbTabsPrivate::SetSkin(std::shared_ptr<const TSkin> Value) {
    FSkin = std::move(Value);
}

void TNimbTabsPrivate::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    // Slides run in the old scale's pixels: the tabs go to their places at once.
    if (FAnimation)
        FAnimation->Stop();
    int32_t NewPpi = MulDiv(FSkinPixelsPerInch, M, D);
    // The skin the sheets come from, as recorded by whoever gave them (ApplySkin, the default
    // skin, a form that stores a skin's sheets); a sheet writer since has forgotten it.
    const std::shared_ptr<const TSkin> From = FSkin;
    TSkinSheets Sheets;
    std::shared_ptr<const TBitmap> TabList;
    if (From) {
        Sheets = From->SheetsFor(NewPpi);
        TabList = From->TabListFor(NewPpi);
    } else {
        for (int K = 0; K < SkinSheetCount; ++K)
            Sheets[K] = ScaleSheetFrames(*FSheets[K], SkinSheetFrames(TSkinSheetKind(K)), M, D);
    }
    if (!TabList && !FTabListBitmap->Empty())
        TabList = ScaleSheetFrames(*FTabListBitmap, 3, M, D);
    std::shared_ptr<const TBitmap> SideTabs = From ? From->SideTabsFor(NewPpi) : nullptr;
    if (!SideTabs && !FSideTabsBitmap->Empty())
        SideTabs = ScaleSheetFrames(*FSideTabsBitmap, 3, M, D);

    TSkinStateSheets States;
    if (From) {
        States = From->StatesFor(NewPpi);
    } else {
        States.Modified = ScaleSheetFrames(*FModifiedBitmap, 1, M, D);
        // The strip's own spinner, not a prototype's: square frames stacked from the top.
        const int Frames = FBusyBitmap->Empty() || FBusyBitmap->Width() <= 0
                               ? 1
                               : std::max(FBusyBitmap->Height() / FBusyBitmap->Width(), 1);
        States.Busy = ScaleSheetFrames(*FBusyBitmap, Frames, M, D);
    }

    Q.TCustomControl::ChangeScale(M, D);
    static_cast<TStripMeasures&>(*this) = Scaled(M, D);
    FMinColumnWidth = MulDiv(FMinColumnWidth, M, D);
    FMaxColumnWidth = MulDiv(FMaxColumnWidth, M, D);
    FExpandedWidth = MulDiv(FExpandedWidth, M, D);
    FFont->SetHeight(MulDiv(FFont->Height(), M, D));
    for (int K = 0; K < SkinSheetCount; ++K)
        FSheets[K]->Assign(Sheets[K].get());
    if (TabList)
        FTabListBitmap->Assign(TabList.get());
    if (SideTabs)
        FSideTabsBitmap->Assign(SideTabs.get());
    FModifiedBitmap->Assign(States.Modified.get());
    FBusyBitmap->Assign(States.Busy.get());
    FSkin = From;
    FSkinPixelsPerInch = NewPpi;
    ScaleTabIcons(FTabs.get(), NewPpi);
    MeasureSheets(SheetSource());
    ChangingTabWidth();
    Invalidate();
    // Strips of the same owner that borrow these sheets take their new metrics; a borrowing
    // strip scaled before this one measured the old sheets.
    if (TComponent* O = Owner())
        for (int I = 0; I < O->ComponentCount(); ++I)
            if (auto* Strip = dynamic_cast<TNimbTabs*>(O->Components(I));
                Strip && Of(Strip)->FPrototype == &Q) {
                TNimbTabsPrivate* S = Of(Strip);
                S->MeasureSheets(*this);
                S->ChangingTabWidth();
                S->Invalidate();
            }
}

} // namespace nimb
