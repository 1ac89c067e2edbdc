// The demo window's strip for benchmarks, read from the demo's own form resource: 492 x 28,
// the default skin, four tabs with icons, shadowed captions. It sits at the origin, so its
// client and screen coordinates agree.
#pragma once

#include "Unit1.h"

#include <memory>

using namespace nimb;

template <typename TStrip = TNimbTabs> std::unique_ptr<TStrip> DemoStrip() {
    auto S = std::make_unique<TStrip>(nullptr);
    ReadDemoStrip(S.get());
    S->SetBounds(0, 0, S->Width(), S->Height());
    return S;
}
