// The demo window's strip, built in one line from the demo's own form resource: 492 x 28, the
// default skin, four tabs with their icons, the first one selected, shadowed captions and the
// add button. It sits at the origin, so its client and screen coordinates agree.
#pragma once

#include "Probe.h"
#include "Unit1.h"

#include <memory>

using namespace nimb;

inline std::unique_ptr<TProbeTabs> MakeDemoStrip(TComponent* Owner = nullptr) {
    auto S = std::make_unique<TProbeTabs>(Owner);
    ReadDemoStrip(S.get());
    S->SetBounds(0, 0, S->Width(), S->Height());
    S->Invalidations = 0;
    return S;
}

// The demo strip read anew, placed at the origin of Parent and parented there; Parent owns it.
inline TProbeTabs* AddDemoStrip(TWinControl* Parent) {
    auto* S = new TProbeTabs(Parent);
    ReadDemoStrip(S);
    S->SetBounds(0, 0, S->Width(), S->Height());
    S->SetParent(Parent);
    return S;
}
