// QNimbTabBar on a dense screen: Qt's offscreen platform scaled by QT_SCALE_FACTOR (2 when the
// environment names none; ctest runs it at 2 and 1.5, and on the 1x and 2x screens of
// two-screens.json). The strip draws the skin's sheets for the density in device pixels, Qt
// shows them 1:1, and positions cross between Qt's logical pixels and the strip's device pixels
// both ways.
#include "BarFixture.h"

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using namespace nimb;
using namespace nimb::qttest;

namespace {

int Round(double V) {
    return int(std::lround(V));
}

// A window with a bar over a page, as a program lays it out.
struct TWindow {
    QWidget Top;
    QNimbTabBar* Bar;

    explicit TWindow(int Tabs = 4) {
        auto* Layout = new QVBoxLayout(&Top);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->setSpacing(0);
        Bar = new QNimbTabBar(&Top);
        Layout->addWidget(Bar);
        Layout->addWidget(new QLabel("page", &Top));
        for (int I = 0; I < Tabs; ++I)
            Bar->strip()->AddTab();
        Top.resize(StripWidth, 120);
        Top.move(40, 30);
        Top.show();
        if (!QTest::qWaitForWindowExposed(&Top))
            qFatal("the test window was not exposed");
    }

    double Ratio() const { return Bar->devicePixelRatioF(); }
    // Device pixels of the strip to Qt's logical ones, and the strip's own measures.
    QPoint Logical(int X, int Y) const { return {Round(X / Ratio()), Round(Y / Ratio())}; }
    // Where tab I stands in the strip, as a program asks.
    TRect Place(int I) const { return Bar->strip()->TabRect(I); }
    QPoint TabCentre(int I) const {
        return Logical(Place(I).Left + Place(I).Width() / 2, Bar->strip()->Height() / 3);
    }
    QPoint CloseButtonCentre(int I) const {
        const QPoint P = qttest::CloseButtonCentre(*Bar->strip(), Place(I).Right);
        return Logical(P.x(), P.y());
    }
    int BandTop() const { return Bar->strip()->Height() - Bar->strip()->BottomBitmap()->Height(); }
    int FirstTab() const { return FirstLaidOutTab(*Bar); }
    QImage Shot() const { return qttest::Shot(*Bar); }
};

// Drops the moves the platform makes up when the pointer is put somewhere.
struct TDropEchoes : QObject {
    bool eventFilter(QObject*, QEvent* Event) override {
        return Event->type() == QEvent::MouseMove &&
               static_cast<QMouseEvent*>(Event)->source() == Qt::MouseEventSynthesizedByQt;
    }
};

// The 1x strip's measures, from a strip of its own.
struct TOneX {
    TForm Form{nullptr};
    TNimbTabs* Strip;
    TOneX() : Strip(new TNimbTabs(&Form)) {
        Strip->SetParent(&Form);
        ApplyDefaultSkin(Strip);
    }
    int Width(int Tabs) const {
        return Tabs * Strip->MaxTabWidth() - (Tabs - 1) * Strip->TabsOverlapping() +
               Strip->AddButtonBitmap()->Width();
    }
};

// How many of the bar's pixels differ from those of the same strip (4 tabs, close buttons, the
// second selected) scaled to the bar's density on a form of its own, painted into memory; -1
// when the sizes differ.
int PixelsAgainstOwnRender(const TWindow& W) {
    const double R = W.Ratio();
    const QSize Device(Round(W.Bar->width() * R), Round(W.Bar->height() * R));
    TForm Form(nullptr);
    Form.SetClientSize(Device.width(), Device.height());
    auto* Strip = new TNimbTabs(&Form);
    Strip->SetParent(&Form);
    ApplyDefaultSkin(Strip);
    Strip->ChangeScale(Round(96 * R), 96);
    Strip->SetBounds(0, 0, Device.width(), Device.height());
    for (int I = 0; I < 4; ++I)
        Strip->AddTab();
    Strip->SetShowCloseButtons(true);
    Strip->SetSelectedTab(2);
    Form.PaintAll();

    const QImage Shot = W.Shot();
    if (Shot.size() != Device)
        return -1;
    int Differ = 0;
    for (int Y = 0; Y < Shot.height(); ++Y)
        for (int X = 0; X < Shot.width(); ++X)
            if ((Shot.pixel(X, Y) & 0xFFFFFF) != (Form.Surface()->Pixel(X, Y) & 0xFFFFFF))
                ++Differ;
    return Differ;
}

} // namespace

class TestQNimbTabBarDense : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        TWindow W;
        // The window opens on the first screen, 1x in two-screens.json.
        QCOMPARE(W.Ratio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }

    void theFormWorksInDevicePixelsWithTheDenseSkin() {
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        W.Bar->setCurrentIndex(1);
        const double R = W.Ratio();
        const QSize Device(Round(StripWidth * R), Round(DefaultSkinStripHeight * R));
        QCOMPARE(W.Bar->size(), QSize(StripWidth, DefaultSkinStripHeight));
        QCOMPARE(W.Bar->strip()->SkinPixelsPerInch(), Round(96 * R));
        QCOMPARE(QSize(W.Bar->strip()->Width(), W.Bar->strip()->Height()), Device);

        // Qt shows the form's pixels one to one.
        QCOMPARE(PixelsAgainstOwnRender(W), 0);
        // Dense sheets, not the 1x ones: the band is as many times taller as the screen.
        TOneX One;
        QCOMPARE(W.Bar->strip()->BottomBitmap()->Height(),
                 Round(One.Strip->BottomBitmap()->Height() * R));
    }

    void clicksAtLogicalCentresHitTheirTargets() {
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        QSignalSpy Changed(W.Bar, &QNimbTabBar::currentChanged);
        for (int I : {2, 0, 3, 1}) {
            QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.TabCentre(I));
            QCOMPARE(W.Bar->currentIndex(), I);
        }
        QCOMPARE(Changed.count(), 4);
        QSignalSpy Deleting(W.Bar, &QNimbTabBar::tabDeleting);
        QTest::mouseMove(W.Bar, W.CloseButtonCentre(2));
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.CloseButtonCentre(2));
        QCOMPARE(Deleting.count(), 1);
        QCOMPARE(Deleting.at(0).at(0).toInt(), 2);
        QCOMPARE(W.Bar->count(), 3);
    }

    void bandDragHoldsThePointerInTheBand() {
        TWindow W(12);
        W.Bar->strip()->SetPaintStyle(psScroll);
        W.Bar->strip()->SetFirstTab(0);
        const double R = W.Ratio();
        const int Band = (W.BandTop() + W.Bar->strip()->Height()) / 2;
        QTest::mousePress(W.Bar, Qt::LeftButton, {}, W.Logical(2, Band));
        QVERIFY(W.Bar->pointerConfined());
        QVERIFY(HostScreen()->Confined() != nullptr);
        // The offscreen platform answers QCursor::setPos with a move of its own that mixes
        // scaled and unscaled coordinates; the widget's own put-back is what is tested here.
        TDropEchoes Drop;
        W.Bar->installEventFilter(&Drop);
        QTest::mouseMove(W.Bar, W.Logical(W.Bar->strip()->Width() - Round(20 * R), Band));
        QVERIFY(W.FirstTab() > 0);

        // Out of the band, below and right of the widget: put back into the band, whose device
        // rows are BandTop up to the strip's height.
        QTest::mouseMove(W.Bar, QPoint(StripWidth + 50, 90));
        QApplication::processEvents();
        const QPoint Held = W.Bar->mapFromGlobal(QCursor::pos());
        const int DX = Round(Held.x() * R), DY = Round(Held.y() * R);
        QVERIFY2(DY >= W.BandTop() && DY < W.Bar->strip()->Height() && DX >= 0 &&
                     DX < W.Bar->strip()->Width(),
                 qPrintable(QString("the pointer at %1,%2 (device %3,%4)")
                                .arg(Held.x())
                                .arg(Held.y())
                                .arg(DX)
                                .arg(DY)));
        // The strip follows the pointer to the band's right end, once it is told the pointer is
        // there (a real pointer moved by the program says so): the last tab is in view.
        QTest::mouseMove(W.Bar, Held);
        QVERIFY(!W.Place(W.Bar->count() - 1).IsEmpty());
        // And back to its left end, through logical positions.
        QTest::mouseMove(W.Bar, W.Logical(0, Band));
        QCOMPARE(W.FirstTab(), 0);

        QTest::mouseRelease(W.Bar, Qt::LeftButton, {}, W.Logical(0, Band));
        QVERIFY(!W.Bar->pointerConfined());
        QCOMPARE(HostScreen()->Confined(), nullptr);
    }

    // Run with the two screens of two-screens.json (1x and 2x); skipped on one screen.
    void aWindowMovedToAnotherScreenTakesItsRatio() {
        const QList<QScreen*> Screens = QGuiApplication::screens();
        if (Screens.size() < 2 || Screens[0]->devicePixelRatio() == Screens[1]->devicePixelRatio())
            QSKIP("needs two screens of different ratios");
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        W.Bar->setCurrentIndex(1);
        const QSize Hint = W.Bar->sizeHint();
        for (QScreen* To : {Screens[1], Screens[0], Screens[1]}) {
            // Moved as a user drags it there.
            W.Top.move(To->geometry().topLeft() + QPoint(40, 30));
            QTRY_COMPARE(W.Top.screen(), To);
            const double R = To->devicePixelRatio();
            QCOMPARE(W.Ratio(), R);
            QCOMPARE(W.Bar->strip()->SkinPixelsPerInch(), Round(96 * R));
            QCOMPARE(PixelsAgainstOwnRender(W), 0);
            QCOMPARE(W.Bar->sizeHint(), Hint);
            QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.TabCentre(2));
            QCOMPARE(W.Bar->currentIndex(), 2);
            W.Bar->setCurrentIndex(1);
        }

        // A band drag under way ends with the move: its band is in the old ratio's pixels.
        W.Bar->strip()->SetPaintStyle(psScroll);
        W.Bar->setFocus();
        const int Band = (W.BandTop() + W.Bar->strip()->Height()) / 2;
        QTest::mousePress(W.Bar, Qt::LeftButton, {}, W.Logical(2, Band));
        QVERIFY(W.Bar->pointerConfined());
        W.Top.move(Screens[0]->geometry().topLeft() + QPoint(40, 30));
        QTRY_COMPARE(W.Top.screen(), Screens[0]);
        W.Shot();
        QVERIFY(!W.Bar->pointerConfined());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(HostScreen()->Confined(), nullptr);
        // The keys still reach the strip.
        QTest::keyClick(W.Bar, Qt::Key_Home);
        QCOMPARE(W.Bar->currentIndex(), 0);
        QTest::mouseRelease(W.Bar, Qt::LeftButton);
    }

    void sizeHintIsInLogicalPixels() {
        TWindow W;
        const double R = W.Ratio();
        TOneX One;
        const QSize Hint = W.Bar->sizeHint();
        QCOMPARE(Hint.height(), DefaultSkinStripHeight);
        // Wide enough for the strip's device pixels, and the 1x hint but for the rounding of
        // the scaled measures.
        const TNimbTabs* S = W.Bar->strip();
        const int Need =
            4 * S->MaxTabWidth() - 3 * S->TabsOverlapping() + S->AddButtonBitmap()->Width();
        QVERIFY(Hint.width() * R >= Need);
        QVERIFY(Hint.width() - 1 < Need / R);
        if (R == std::floor(R))
            QCOMPARE(Hint.width(), One.Width(4));
        QVERIFY(std::abs(Hint.width() - One.Width(4)) <= 2);
        QCOMPARE(W.Bar->minimumSizeHint().width(),
                 int(std::ceil(S->AddButtonBitmap()->Width() / R)));
        QCOMPARE(W.Bar->height(), DefaultSkinStripHeight);
    }
};

int main(int Argc, char** Argv) {
    // Run by hand, the test takes a 2x screen.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(Argc, Argv);
    TestQNimbTabBarDense Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#include "tst_qnimbtabbar_dpr.moc"
