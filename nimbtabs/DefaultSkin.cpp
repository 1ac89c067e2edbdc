// The default skin: the sheets and icons of assets/, embedded by the build, and the settings the
// demo window's form gives its strip for them.
#include "StripPrivate.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/MulDiv.h>

#include "DefaultSkinData.h"
#include "SkinSource.h"

#include <array>
#include <cstring>
#include <memory>

namespace nimb {

namespace {

const TEmbeddedFile& SkinFile(const char* Name) {
    for (size_t I = 0; I < DefaultSkinFilesCount; ++I)
        if (std::strcmp(DefaultSkinFiles[I].Name, Name) == 0)
            return DefaultSkinFiles[I];
    // The build embeds every file named here; reaching this is a build fault.
    throw EInvalidGraphic(Format("The default skin has no file '%s'", Name));
}

void LoadSkinFile(TGraphic& Into, const char* Name) {
    const TEmbeddedFile& File = SkinFile(Name);
    Into.LoadFromBytes(File.Data, File.Size);
}

} // namespace

void ApplyDefaultSkin(TNimbTabs* Strip) {
    if (!Strip)
        throw EInvalidOperation("ApplyDefaultSkin needs a strip");

    // Decoded once; every strip takes its own copies through the sheet writers.
    struct TSheets {
        TBitmap Tabs, Buttons, Bottom, ScrollBottom, AddButton, TabList;
        TSheets() {
            LoadSkinFile(TabList, "tablist.bmp");
            LoadSkinFile(Tabs, "tabs.bmp");
            LoadSkinFile(Buttons, "buttons.bmp");
            LoadSkinFile(Bottom, "bottom.bmp");
            LoadSkinFile(ScrollBottom, "scrollbottom.bmp");
            LoadSkinFile(AddButton, "addbutton.bmp");
        }
    };
    static const TSheets Sheets;

    TFont Font;
    Font.SetName("Segoe UI");
    Font.SetHeight(-12);
    Font.SetCharset(RUSSIAN_CHARSET);
    Font.SetColor(5853252);

    Strip->SetTabsBitmap(&Sheets.Tabs);
    Strip->SetButtonsBitmap(&Sheets.Buttons);
    Strip->SetBottomBitmap(&Sheets.Bottom);
    Strip->SetScrollBottomBitmap(&Sheets.ScrollBottom);
    Strip->SetAddButtonBitmap(&Sheets.AddButton);
    Strip->SetTabListBitmap(&Sheets.TabList);
    Strip->SetFont(&Font);
    Strip->SetTabMargin(7);
    Strip->SetTextY(2);
    Strip->SetCloseButtonX(4);
    Strip->SetCloseButtonY(1);
    Strip->SetIconX(3);
    Strip->SetIconY(4);
    Strip->SetAddButtonX(-5);
    Strip->SetTabsOverlapping(5);
    Strip->SetTextShadowColor(clWhite);
    Strip->SetTextShadow(true);
    Strip->SetShowAddButton(true);
    // A strip drawn at another scale takes the skin's sheets and settings for it.
    if (int32_t Ppi = Strip->SkinPixelsPerInch(); Ppi != 96) {
        ApplySkin(Strip, BuiltInSkin());
        Strip->Font()->SetHeight(MulDiv(-12, Ppi, 96));
    }
    // The tabs' states are drawn from the built-in skin's sheets; at 1x here (ApplySkin above
    // gave them for any other scale).
    if (Strip->SkinPixelsPerInch() == 96) {
        const std::shared_ptr<const TSkin>& Skin = BuiltInSkin();
        ApplyStateSheets(Strip, Skin->States1x, Skin->Settings.PinnedTabWidth,
                         Skin->Settings.GroupBandHeight);
    }
    // The strip's sheets are the built-in skin's from here on, so a later ChangeScale takes
    // that skin's drawn sheets for the new density.
    Strip->SetSkin(BuiltInSkin());
    // The sheets set the tab height the layout works from.
    Strip->ChangingTabWidth();
    Strip->Invalidate();
}

const TIcon& DefaultTabIcon(int Index) {
    if (Index < 0 || Index >= DefaultTabIconCount)
        throw EListError(Format("Default tab icon index out of bounds (%d)", Index));
    static const std::array<std::unique_ptr<TIcon>, DefaultTabIconCount> Icons = [] {
        std::array<std::unique_ptr<TIcon>, DefaultTabIconCount> Loaded;
        const char* Names[DefaultTabIconCount] = {"tab1.ico", "tab2.ico", "tab3.ico", "tab4.ico"};
        for (int I = 0; I < DefaultTabIconCount; ++I) {
            Loaded[I] = std::make_unique<TIcon>();
            LoadSkinFile(*Loaded[I], Names[I]);
        }
        return Loaded;
    }();
    return *Icons[Index];
}

bool SamePixels(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    for (int32_t Y = 0; Y < A.Height(); ++Y)
        if (std::memcmp(A.ScanLine(Y), B.ScanLine(Y), size_t(A.Width()) * 4) != 0)
            return false;
    return true;
}

const TIcon* DefaultTabIconSizesFor(const TIcon& Icon) {
    for (int K = 0; K < DefaultTabIconCount; ++K)
        if (SamePixels(Icon.Image(), DefaultTabIcon(K).Image()))
            return &DefaultTabIconSizes(K);
    return nullptr;
}

const TIcon& DefaultTabIconSizes(int Index) {
    if (Index < 0 || Index >= DefaultTabIconCount)
        throw EListError(Format("Default tab icon index out of bounds (%d)", Index));
    static const std::array<std::unique_ptr<TIcon>, DefaultTabIconCount> Icons = [] {
        std::array<std::unique_ptr<TIcon>, DefaultTabIconCount> Loaded;
        const char* Names[DefaultTabIconCount] = {"tab1-sizes.ico", "tab2-sizes.ico",
                                                  "tab3-sizes.ico", "tab4-sizes.ico"};
        for (int I = 0; I < DefaultTabIconCount; ++I) {
            Loaded[I] = std::make_unique<TIcon>();
            LoadSkinFile(*Loaded[I], Names[I]);
        }
        return Loaded;
    }();
    return *Icons[Index];
}

} // namespace nimb
