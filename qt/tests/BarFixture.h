// What the Qt widget's tests share: the hosted screen, the bar's width, where a tab's close
// button stands and which tab is laid out first, a bar's picture, and a bar shown alone at the
// top of a window.
#pragma once

#include <nimbtabs/qt/QNimbTabBar.h>

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/Forms.h>

#include <QtTest>

#include <initializer_list>

namespace nimb::qttest {

// The hosted screen the bars share, as the framework knows it.
inline THostBackend* HostScreen() {
    return dynamic_cast<THostBackend*>(Application->Backend());
}

// The bars' width in Qt's logical pixels.
constexpr int StripWidth = 492;

// The centre of the close button of a tab whose right edge is TabRight, in the strip's pixels:
// the button's column from the tab's right edge, and the middle of the sheet's first frame.
inline QPoint CloseButtonCentre(const TNimbTabs& S, int TabRight) {
    return {TabRight - S.CloseButtonX() - S.ButtonsBitmap()->Width() / 2,
            S.CloseButtonY() + S.ButtonsBitmap()->Height() / 6};
}

// The index of the first tab laid out in the run, or -1.
inline int FirstLaidOutTab(const QNimbTabBar& Bar) {
    for (int I = 0; I < Bar.count(); ++I)
        if (!Bar.strip()->TabRect(I).IsEmpty())
            return I;
    return -1;
}

// The widget as it shows, without its alpha.
inline QImage Shot(QWidget& W) {
    return W.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A bar in Top with a tab for each text; shown by ShowAlone.
inline QNimbTabBar* BarWith(QWidget& Top, std::initializer_list<const char*> Texts) {
    auto* Bar = new QNimbTabBar(&Top);
    for (const char* T : Texts)
        Bar->addTab(T);
    return Bar;
}

// Shows Bar at its own height across the top of a 492 x 60 window Top; answers whether the
// window was exposed.
inline bool ShowAlone(QWidget& Top, QWidget& Bar) {
    Bar.setGeometry(0, 0, StripWidth, Bar.sizeHint().height());
    Top.resize(StripWidth, 60);
    Top.show();
    return QTest::qWaitForWindowExposed(&Top);
}

} // namespace nimb::qttest
