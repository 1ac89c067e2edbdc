// The demo window's strip, built in one line: 492 x 28, the default skin, four tabs with
// their icons, the first one selected, shadowed captions and the add button.
#pragma once

#include "Probe.h"
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/User.h>

#include <memory>
#include <string>

inline std::string AssetPath(const std::string& Name) {
    return std::string(NIMB_ASSETS_DIR) + "/" + Name;
}

// Fills a strip's properties the way the demo's form resource does, then ends loading.
inline void LoadDemoSettings(TNimbTabs& S) {
    S.SetComponentStateFlag(csReading, true);
    S.SetComponentStateFlag(csLoading, true);
    S.SetBounds(0, 0, 492, 28);
    S.SetTextShadow(true);
    S.SetShowAddButton(true);
    S.Font()->SetName("Segoe UI");
    S.Font()->SetHeight(-12);
    S.Font()->SetCharset(RUSSIAN_CHARSET);
    S.Font()->SetColor(5853252);
    S.Tabs()->BeginUpdate();
    S.Tabs()->Clear();
    for (int I = 1; I <= 4; ++I) {
        auto* Tab = static_cast<TTNimbItem*>(S.Tabs()->TCollection::Add());
        Tab->SetCaption("NimbTab" + std::to_string(I));
        auto Icon = std::make_unique<TIcon>();
        LoadGraphicFromFile(*Icon, AssetPath("tab" + std::to_string(I) + ".ico"));
        Tab->Picture()->SetGraphic(Icon.get());
    }
    S.Tabs()->EndUpdate();
    S.SetSelectedTab(1);
    S.SetTabMargin(7);
    S.SetTextY(2);
    S.SetCloseButtonX(4);
    S.SetCloseButtonY(1);
    S.SetIconX(3);
    S.SetIconY(4);
    S.SetAddButtonX(-5);
    S.SetTabsOverlapping(5);
    LoadGraphicFromFile(*S.TabsBitmap(), AssetPath("tabs.bmp"));
    LoadGraphicFromFile(*S.ButtonsBitmap(), AssetPath("buttons.bmp"));
    LoadGraphicFromFile(*S.BottomBitmap(), AssetPath("bottom.bmp"));
    LoadGraphicFromFile(*S.ScrollBottomBitmap(), AssetPath("scrollbottom.bmp"));
    LoadGraphicFromFile(*S.AddButtonBitmap(), AssetPath("addbutton.bmp"));
    S.SetComponentStateFlag(csReading, false);
    S.Loaded();
}

inline std::unique_ptr<TProbeTabs> MakeDemoStrip(TComponent* Owner = nullptr) {
    auto S = std::make_unique<TProbeTabs>(Owner);
    LoadDemoSettings(*S);
    S->Invalidations = 0;
    return S;
}
