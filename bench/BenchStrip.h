// The demo window's strip for benchmarks: 492 x 28, the default skin, four tabs with icons,
// shadowed captions.
#pragma once

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/ImageCodecs.h>

#include <memory>
#include <string>

inline std::string Asset(const std::string& Name) {
    return std::string(NIMB_ASSETS_DIR) + "/" + Name;
}

inline std::unique_ptr<TNimbTabs> DemoStrip() {
    auto S = std::make_unique<TNimbTabs>(nullptr);
    S->SetBounds(0, 0, 492, 28);
    for (int I = 1; I <= 4; ++I) {
        TTNimbItem* Tab = S->Tabs()->Add();
        Tab->SetCaption("NimbTab" + std::to_string(I));
        TIcon Icon;
        LoadGraphicFromFile(Icon, Asset("tab" + std::to_string(I) + ".ico"));
        Tab->Picture()->SetGraphic(&Icon);
    }
    S->SetTextShadow(true);
    S->SetShowAddButton(true);
    S->Font()->SetName("Segoe UI");
    S->Font()->SetHeight(-12);
    S->Font()->SetColor(5853252);
    S->SetSelectedTab(1);
    S->SetTabMargin(7);
    S->SetTextY(2);
    S->SetCloseButtonX(4);
    S->SetCloseButtonY(1);
    S->SetIconX(3);
    S->SetIconY(4);
    S->SetAddButtonX(-5);
    S->SetTabsOverlapping(5);
    const char* Sheets[] = {"tabs.bmp", "buttons.bmp", "bottom.bmp", "scrollbottom.bmp",
                            "addbutton.bmp"};
    TBitmap* Into[] = {S->TabsBitmap(), S->ButtonsBitmap(), S->BottomBitmap(),
                       S->ScrollBottomBitmap(), S->AddButtonBitmap()};
    for (int I = 0; I < 5; ++I)
        LoadGraphicFromFile(*Into[I], Asset(Sheets[I]));
    S->Loaded();
    return S;
}
