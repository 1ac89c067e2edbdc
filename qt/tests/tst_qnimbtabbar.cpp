// QNimbTabBar on Qt's in-memory platform (QT_QPA_PLATFORM=offscreen): the pointer, the wheel,
// keys and focus as Qt delivers them, the signals, the band drag's hold on the pointer, the
// pixels against the strip's own render, timers and the process's font configuration.
#include "BarFixture.h"

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <memory>

using namespace nimb;
using namespace nimb::qttest;

namespace {

// A window with a bar over a page stack kept in step through the signals, as a program would
// wire them, and an edit to take the focus.
struct TWindow {
    QWidget Top;
    QNimbTabBar* Bar;
    QStackedWidget* Stack;
    QLineEdit* Edit;
    // Counts pages ever made and is not lowered when one goes, so a page keeps the name it was
    // born with: closing the third of four leaves pages 1, 2 and 4.
    int PagesMade = 0;

    explicit TWindow(int Tabs = 4) {
        auto* Layout = new QVBoxLayout(&Top);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->setSpacing(0);
        Bar = new QNimbTabBar(&Top);
        Stack = new QStackedWidget(&Top);
        Edit = new QLineEdit(&Top);
        Layout->addWidget(Bar);
        Layout->addWidget(Stack);
        Layout->addWidget(Edit);
        // The page goes in at the tab's own index, which keeps both orders equal. tabAdded comes
        // before currentChanged, so the page already exists when the stack is told to show it.
        QObject::connect(Bar, &QNimbTabBar::tabAdded, Stack, [this](int Index) {
            auto* Page = new QLabel(QString("page %1").arg(++PagesMade));
            Page->setObjectName(Page->text());
            Stack->insertWidget(Index, Page);
        });
        // The tab still stands in the strip when this signal comes, so Index names the same place
        // in both. Deleting the page takes it out of the stack at once, before the later tabs move
        // down.
        QObject::connect(Bar, &QNimbTabBar::tabDeleting, Stack,
                         [this](int Index) { delete Stack->widget(Index); });
        QObject::connect(Bar, &QNimbTabBar::currentChanged, Stack,
                         &QStackedWidget::setCurrentIndex);
        // The tabs come after the connections, or the first ones would have no page. Each add
        // selects the new tab, so a window of four starts with index 3 selected.
        for (int I = 0; I < Tabs; ++I)
            Bar->strip()->AddTab();
        // Tab places depend on the bar's width, so the size is set and the window shown before a
        // test reads them. Away from the screen's corner, global and widget positions differ, and
        // a mix-up of the two shows.
        Top.resize(StripWidth, 120);
        Top.move(40, 30);
        Top.show();
        // QVERIFY would merely return from this constructor and let the test run on with a window
        // that is not ready; qFatal ends the run instead.
        if (!QTest::qWaitForWindowExposed(&Top))
            qFatal("the test window was not exposed");
    }

    TTNimbItem* Tab(int I) const { return Bar->strip()->Tabs()->GetItem(I); }
    // Where tab I stands in the strip, as a program asks.
    TRect Place(int I) const { return Bar->strip()->TabRect(I); }
    QPoint TabCentre(int I) const { return {Place(I).Left + Place(I).Width() / 2, 10}; }
    QPoint CloseButtonCentre(int I) const {
        return qttest::CloseButtonCentre(*Bar->strip(), Place(I).Right);
    }
    QPoint AddButtonCentre() const {
        const TNimbTabs* S = Bar->strip();
        return {Place(Bar->count() - 1).Right + S->AddButtonX() + S->AddButtonBitmap()->Width() / 2,
                10};
    }
    QPoint BandPoint(int X) const { return {X, Bar->height() - 2}; }
    // The index of the first tab laid out in the run.
    int FirstTab() const { return FirstLaidOutTab(*Bar); }
    QImage Shot() const { return qttest::Shot(*Bar); }
};

// Collects the region of every paint event of the widgets it filters.
struct TPaints : QObject {
    // The union of the regions since the filter was made; it is not cleared, so a test that wants
    // one change makes a fresh filter after earlier paints have been processed.
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(Event)->region();
        // False passes the event on, so the widget still paints as it would without the filter.
        return false;
    }
};

// Cuts a column of the image at full height, so a tab is compared from the top edge down through
// the band.
QImage Region(const QImage& Image, int Left, int Width) {
    return Image.copy(Left, 0, Width, Image.height());
}

} // namespace

class TestQNimbTabBar : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Qt sets up fontconfig for itself before any strip exists.
        QFontDatabase::families();
        // Kept as an address to compare at the end of the run. It has to be read before the first
        // bar is made, since a bar's text could already have replaced the configuration.
        FontConfigBefore = FcConfigGetCurrent();
    }

    void hoverLightsATabAndLeavingPutsItOut() {
        TWindow W;
        const QImage Before = W.Shot();
        QTest::mouseMove(W.Bar, W.TabCentre(0));
        const QImage Hot = W.Shot();
        const int L = W.Place(0).Left, Wd = W.Place(0).Width();
        QVERIFY2(Region(Hot, L, Wd) != Region(Before, L, Wd), "the tab under the pointer is lit");
        // The other unselected tab stays as it was.
        QCOMPARE(Region(Hot, W.Place(1).Left + 6, 40), Region(Before, W.Place(1).Left + 6, 40));
        // Moving onto the edit makes the pointer leave the bar; the shot must then match the first
        // one pixel for pixel, with no trace of the light.
        QTest::mouseMove(W.Edit);
        QCOMPARE(W.Shot(), Before);
    }

    // Qt reports no pointer motion when a window moves under a still pointer: the bar hears the
    // move of its window, and the hover follows to what lies under the pointer now.
    void hoverFollowsAWindowMovedUnderAStillPointer() {
        TWindow W;
        const QImage Before = W.Shot();
        QTest::mouseMove(W.Bar, W.TabCentre(1));
        const int Stride = W.Place(2).Left - W.Place(1).Left;
        const int L1 = W.Place(1).Left + 6, L2 = W.Place(2).Left + 6;
        QVERIFY2(Region(W.Shot(), L1, 40) != Region(Before, L1, 40), "tab 1 is lit");
        W.Top.move(W.Top.pos() - QPoint(Stride, 0));
        QTRY_VERIFY2(Region(W.Shot(), L2, 40) != Region(Before, L2, 40),
                     "tab 2, under the pointer now, is lit");
        QCOMPARE(Region(W.Shot(), L1, 40), Region(Before, L1, 40));
    }

    void hoverRepaintsOnlyTheTwoTabs() {
        TWindow W;
        QTest::mouseMove(W.Bar, W.TabCentre(1));
        // Flushes the paint for lighting tab 1, so the filter installed next sees just the step
        // from tab 1 to tab 2.
        QApplication::processEvents();
        TPaints Paints;
        W.Bar->installEventFilter(&Paints);
        QTest::mouseMove(W.Bar, W.TabCentre(2));
        QApplication::processEvents();
        W.Bar->removeEventFilter(&Paints);
        QVERIFY2(!Paints.Painted.isEmpty(), "the hover change was painted");
        // TRect's Right lies one past the last column, while a QRect made of two points includes
        // both, hence the - 1: a tab that ends at 360 has 359 as its last column.
        const QRect Tabs(QPoint(W.Place(1).Left, 0),
                         QPoint(W.Place(2).Right - 1, W.Bar->height() - 1));
        // Taking the two tabs away from what was painted must leave nothing; any remainder is a
        // repaint outside them.
        QCOMPARE(Paints.Painted.subtracted(Tabs), QRegion());
    }

    // Qt's accessibility sees a page tab list whose tabs are page tabs named by their captions,
    // the selected one selected, and "Press" selects a tab on the next turn of the loop. (The
    // offscreen platform has no accessibility bridge, so the events are checked on the bus by
    // the AT-SPI checker, over the Qt example.)
    void accessibleTabsAndTheirActions() {
        TWindow W;
        W.Tab(2)->SetCaption("Documents");
        QAccessibleInterface* Bar = QAccessible::queryAccessibleInterface(W.Bar);
        QVERIFY(Bar);
        QCOMPARE(Bar->role(), QAccessible::PageTabList);
        // At least four, not exactly: the test relies on the tabs being the first children, in
        // strip order, and leaves room for others after them.
        QVERIFY(Bar->childCount() >= 4);
        for (int I = 0; I < 4; ++I) {
            QAccessibleInterface* Tab = Bar->child(I);
            QVERIFY(Tab);
            QCOMPARE(Tab->role(), QAccessible::PageTab);
            QCOMPARE(Tab->text(QAccessible::Name), QString::fromStdString(W.Tab(I)->Caption()));
            QCOMPARE(Tab->state().selected, I == W.Bar->currentIndex());
            QCOMPARE(Bar->indexOfChild(Tab), I);
            QCOMPARE(Tab->parent(), Bar);
            // Accessible rectangles are in screen coordinates, so the tab's corner goes through
            // mapToGlobal while its size stays as it is.
            const TRect R = W.Place(I);
            QCOMPARE(Tab->rect(), QRect(W.Bar->mapToGlobal(QPoint(R.Left, R.Top)),
                                        QSize(R.Width(), R.Height())));
        }
        QAccessibleActionInterface* Press = Bar->child(2)->actionInterface();
        QVERIFY(Press);
        QCOMPARE(Press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        const int Before = W.Bar->currentIndex();
        Press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(W.Bar->currentIndex(), Before); // the client has its reply first
        QTRY_COMPARE(W.Bar->currentIndex(), 2);
        QVERIFY(Bar->child(2)->state().selected);
        // A closed tab's interface answers as invalid.
        QAccessibleInterface* Gone = Bar->child(2);
        // The id is taken while the interface lives. After DeleteTab the pointer Gone may dangle,
        // so the check looks the id up instead, and a null answer means it is no longer
        // registered.
        const QAccessible::Id Id = QAccessible::uniqueId(Gone);
        W.Bar->strip()->DeleteTab(2);
        QCOMPARE(QAccessible::accessibleInterface(Id), nullptr);
        // The former tab 3 has moved down to place 2, so the child there must carry that tab's
        // caption and not the closed one's.
        QCOMPARE(Bar->child(2)->text(QAccessible::Name),
                 QString::fromStdString(W.Tab(2)->Caption()));
    }

    // Smooth movement, turned on through strip(), runs on Qt's timers: a closed tab's slide
    // ends on the pixels the bar draws at rest.
    void animationRunsOnQtTimers() {
        TWindow W;
        if (Application->ReducedMotion())
            QSKIP("the desktop asks for reduced motion");
        TNimbTabs* S = W.Bar->strip();
        S->SetAnimate(true);
        const QImage Before = W.Bar->grab().toImage();
        S->DeleteTab(1);
        QVERIFY(S->Animating());
        // The first frame draws the tabs where they stood, the closing one at its full width.
        const QImage First = W.Bar->grab().toImage();
        QTRY_VERIFY_WITH_TIMEOUT(!S->Animating(), 2000);
        const QImage Last = W.Bar->grab().toImage();
        QVERIFY(Last != Before);
        QVERIFY(First != Last);
        S->SetAnimate(false);
        S->Invalidate();
        QCOMPARE(W.Bar->grab().toImage(), Last);
    }

    // A busy tab reads busy to Qt's accessibility, and stops once it is loaded.
    void accessibleBusyTab() {
        TWindow W;
        QAccessibleInterface* Bar = QAccessible::queryAccessibleInterface(W.Bar);
        QVERIFY(Bar);
        QVERIFY(!Bar->child(1)->state().busy);
        W.Tab(1)->SetBusy(true);
        QVERIFY(Bar->child(1)->state().busy);
        QVERIFY(!Bar->child(0)->state().busy);
        W.Tab(1)->SetBusy(false);
        QVERIFY(!Bar->child(1)->state().busy);
    }

    // Qt hears the bar named "Tabs" without a name of its own; each tab's description says
    // what the eye reads off it and ends with its place among the tabs (Qt 6.4 passes no
    // object attributes on), and a pinned tab has no close button.
    void accessibleNamesPlacesAndPins() {
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        QAccessibleInterface* Bar = QAccessible::queryAccessibleInterface(W.Bar);
        QVERIFY(Bar);
        QCOMPARE(Bar->text(QAccessible::Name), QString("Tabs"));
        W.Bar->setAccessibleName("Documents");
        QCOMPARE(Bar->text(QAccessible::Name), QString("Documents"));
        QCOMPARE(Bar->child(2)->text(QAccessible::Description), QString("3 of 4"));
        QCOMPARE(Bar->child(1)->childCount(), 1);
        W.Tab(1)->SetPinned(true);
        W.Tab(1)->SetModified(true); // the tab that was first stands second now
        QCOMPARE(Bar->child(0)->text(QAccessible::Description), QString("Pinned, 1 of 4"));
        QCOMPARE(Bar->child(0)->childCount(), 0);
        QCOMPARE(Bar->child(1)->text(QAccessible::Description), QString("Unsaved changes, 2 of 4"));
        QCOMPARE(Bar->child(1)->childCount(), 1);
    }

    void clickSelectsAndEmitsOnce() {
        TWindow W;
        // Made after the window, so the selections reported while the four tabs were added are not
        // counted. The click then moves the selection from 3 to 1.
        QSignalSpy Changed(W.Bar, &QNimbTabBar::currentChanged);
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.TabCentre(1));
        QCOMPARE(Changed.count(), 1);
        QCOMPARE(Changed.at(0).at(0).toInt(), 1);
        QCOMPARE(W.Bar->currentIndex(), 1);
        QCOMPARE(W.Stack->currentIndex(), 1);
        // A second click on the selected tab selects nothing anew.
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.TabCentre(1));
        QCOMPARE(Changed.count(), 1);
    }

    void closeButtonDeletesTheTabAndItsPage() {
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        // Selects a tab other than the one about to be closed, so the close of tab 2 has to act on
        // the tab under the pointer and not on the selected one.
        W.Bar->setCurrentIndex(0);
        QSignalSpy Deleting(W.Bar, &QNimbTabBar::tabDeleting);
        QTest::mouseMove(W.Bar, W.CloseButtonCentre(2));
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.CloseButtonCentre(2));
        QCOMPARE(Deleting.count(), 1);
        QCOMPARE(Deleting.at(0).at(0).toInt(), 2);
        QCOMPARE(W.Bar->count(), 3);
        QCOMPARE(W.Stack->count(), 3);
        QStringList Pages;
        for (int I = 0; I < W.Stack->count(); ++I)
            Pages << W.Stack->widget(I)->objectName();
        QCOMPARE(Pages, QStringList({"page 1", "page 2", "page 4"}));
        // Closing shifts the places after it, so the stack and the bar are compared with each
        // other rather than with a fixed index.
        QCOMPARE(W.Stack->currentIndex(), W.Bar->currentIndex());
    }

    void closeAsksTheHostAndKeepsTheCurrentTab_data() {
        QTest::addColumn<bool>("allow");
        QTest::newRow("refused") << false;
        QTest::newRow("allowed") << true;
    }
    void closeAsksTheHostAndKeepsTheCurrentTab() {
        QFETCH(bool, allow);
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        W.Bar->strip()->SetHideCloseButton(false);
        W.Bar->setCurrentIndex(2);
        QStringList Heard;
        auto State = [&W] { return QString(" of %1").arg(W.Bar->count()); };
        QObject::connect(W.Bar, &QNimbTabBar::tabAboutToClose, [&](int Index, bool* Allow) {
            Heard << QString("close %1").arg(Index) + State();
            *Allow = allow;
        });
        QObject::connect(W.Bar, &QNimbTabBar::tabDeleting,
                         [&](int Index) { Heard << QString("deleting %1").arg(Index) + State(); });
        QObject::connect(W.Bar, &QNimbTabBar::currentChanged,
                         [&](int Index) { Heard << QString("current %1").arg(Index) + State(); });
        QTest::mouseMove(W.Bar, W.CloseButtonCentre(0));
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.CloseButtonCentre(0));
        // The current tab's page stays: its index drops once the closed tab has gone.
        QCOMPARE(Heard, allow ? QStringList({"close 0 of 4", "deleting 0 of 4", "current 1 of 3"})
                              : QStringList({"close 0 of 4"}));
        QCOMPARE(W.Stack->currentWidget()->objectName(), QString("page 3"));
        QCOMPARE(W.Bar->count(), allow ? 3 : 4);
    }

    void theCurrentTabStaysInView() {
        TWindow W;
        W.Bar->strip()->SetPaintStyle(psScroll);
        W.Bar->strip()->SetMaxTabWidth(200);
        W.Bar->setCurrentIndex(3);
        QVERIFY(!W.Place(3).IsEmpty());
        QVERIFY(W.Place(3).Right <= W.Bar->strip()->Width());
        // A narrower window keeps it in view too.
        W.Top.resize(300, 120);
        QTRY_COMPARE(W.Bar->strip()->Width(), 300);
        QVERIFY(!W.Place(3).IsEmpty());
        QVERIFY(W.Place(3).Right <= W.Bar->strip()->Width());
    }

    void addButtonAsksTheHost_data() {
        QTest::addColumn<bool>("allow");
        QTest::newRow("refused") << false;
        QTest::newRow("allowed") << true;
    }
    void addButtonAsksTheHost() {
        QFETCH(bool, allow);
        TWindow W(2);
        QSignalSpy Asked(W.Bar, &QNimbTabBar::tabAddRequested);
        QSignalSpy Added(W.Bar, &QNimbTabBar::tabAdded);
        QSignalSpy Changed(W.Bar, &QNimbTabBar::currentChanged);
        // Connected after the window's own two adds, so they are not refused. With no context
        // object the lambda is called directly inside the emit, which it must be, as Allow is read
        // as soon as the emit returns.
        QObject::connect(W.Bar, &QNimbTabBar::tabAddRequested,
                         [allow](int, bool* Allow) { *Allow = allow; });
        QTest::mouseMove(W.Bar, W.AddButtonCentre());
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, W.AddButtonCentre());
        QCOMPARE(Asked.count(), 1);
        QCOMPARE(Asked.at(0).at(0).toInt(), 2);
        QCOMPARE(W.Bar->count(), allow ? 3 : 2);
        QCOMPARE(W.Stack->count(), W.Bar->count());
        QCOMPARE(Added.count(), allow ? 1 : 0);
        QCOMPARE(Changed.count(), allow ? 1 : 0);
        // Two tabs start with index 1 selected. An allowed add lands at index 2 and is selected; a
        // refused one leaves the selection alone.
        QCOMPARE(W.Bar->currentIndex(), allow ? 2 : 1);
    }

    void aSubclassDecidesAddsItself() {
        struct TCapped : QNimbTabBar {
            // Count is the number of tabs before the add, so 0, 1 and 2 pass and 3 is refused: of
            // the five calls below, three make a tab. The base version emits tabAddRequested, so
            // with this override the signal stays silent.
            bool canAddTab(int Count) override { return Count < 3; }
        } Bar;
        QSignalSpy Asked(&Bar, &QNimbTabBar::tabAddRequested);
        QSignalSpy Added(&Bar, &QNimbTabBar::tabAdded);
        for (int I = 0; I < 5; ++I)
            Bar.strip()->AddTab();
        QCOMPARE(Bar.count(), 3);
        QCOMPARE(Added.count(), 3);
        QCOMPARE(Asked.count(), 0);
    }

    void wheelScrollsByATabANotchInScrollStyle() {
        TWindow W(12);
        W.Bar->strip()->SetPaintStyle(psScroll);
        // The adds selected the last tab, so the strip is set back to the start to give the scroll
        // steps a known origin.
        W.Bar->strip()->SetFirstTab(0);
        QCOMPARE(W.FirstTab(), 0);
        const QPoint At = W.TabCentre(1);
        auto Turn = [&](int DeltaY) {
            // Qt counts 120 units of angle to a wheel notch, so -240 is two notches. From first
            // tab 0 the turns below give 0 + 1 = 1, 1 + 2 = 3 and 3 - 1 = 2.
            QWheelEvent E(At, W.Bar->mapToGlobal(At), {}, {0, DeltaY}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(W.Bar, &E);
        };
        Turn(-120); // toward the user: later tabs
        QCOMPARE(W.FirstTab(), 1);
        Turn(-240);
        QCOMPARE(W.FirstTab(), 3);
        Turn(120);
        QCOMPARE(W.FirstTab(), 2);
    }

    void bandDragMovesTheThumbAndHoldsThePointerUntilRelease() {
        TWindow W(12);
        W.Bar->strip()->SetPaintStyle(psScroll);
        W.Bar->strip()->SetFirstTab(0);
        const QImage Before = W.Shot();
        QTest::mousePress(W.Bar, Qt::LeftButton, {}, W.BandPoint(2));
        QVERIFY(W.Bar->pointerConfined());
        // The widget must hold Qt's mouse grab for the drag, or moves outside it would go to other
        // widgets.
        QCOMPARE(QWidget::mouseGrabber(), W.Bar);
        QTest::mouseMove(W.Bar, W.BandPoint(StripWidth - 20));
        QVERIFY(W.FirstTab() > 0);
        const int NearEnd = W.FirstTab();
        const QImage After = W.Shot();
        // The band is as tall as the bottom sheet, so its top row is the bar's height less that.
        // Comparing a few rows there shows the thumb without the tabs above, which change too as
        // the strip scrolls.
        const int BandTop = W.Bar->height() - W.Bar->strip()->BottomBitmap()->Height();
        QVERIFY2(After.copy(0, BandTop, StripWidth, 4) != Before.copy(0, BandTop, StripWidth, 4),
                 "the thumb moved");

        // Out of the band, below and right of the widget: the pointer is put back in the band.
        QTest::mouseMove(W.Bar, QPoint(StripWidth + 50, 90));
        QApplication::processEvents();
        const QPoint Held = W.Bar->mapFromGlobal(QCursor::pos());
        QVERIFY2(Held.y() > W.Bar->height() - W.Bar->strip()->BottomBitmap()->Height() &&
                     Held.y() < W.Bar->height() && Held.x() >= 0 && Held.x() < StripWidth,
                 qPrintable(QString("the pointer at %1,%2").arg(Held.x()).arg(Held.y())));
        // The strip followed the pointer to the band's right end: the last tab is in view.
        QVERIFY(W.FirstTab() >= NearEnd);
        QVERIFY(!W.Place(W.Bar->count() - 1).IsEmpty());

        QTest::mouseRelease(W.Bar, Qt::LeftButton, {}, W.BandPoint(StripWidth - 1));
        QVERIFY(!W.Bar->pointerConfined());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // The hold lies with the screen that all bars share, so one left behind would reach past
        // this test.
        QCOMPARE(HostScreen()->Confined(), nullptr);
        // Free again: a pointer put outside stays there.
        QCursor::setPos(W.Bar->mapToGlobal(QPoint(StripWidth + 50, 90)));
        QApplication::processEvents();
        QCOMPARE(W.Bar->mapFromGlobal(QCursor::pos()), QPoint(StripWidth + 50, 90));
    }

    void bandDragLetsThePointerGo_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("focus loss") << "focus";
        QTest::newRow("destruction") << "destroy";
    }
    void bandDragLetsThePointerGo() {
        QFETCH(QString, how);
        TWindow W(12);
        W.Bar->strip()->SetPaintStyle(psScroll);
        // The bar has to own the focus first; otherwise giving it to the edit would take nothing
        // from the bar.
        W.Bar->setFocus();
        QTest::mousePress(W.Bar, Qt::LeftButton, {}, W.BandPoint(2));
        QCOMPARE(QWidget::mouseGrabber(), W.Bar);
        if (how == "focus") {
            W.Edit->setFocus();
            QVERIFY(!W.Bar->pointerConfined());
        } else {
            // The bar goes in the middle of a drag, outside any of its signals. Its parent forgets
            // it, so the window does not free it twice, and W.Bar must not be used from here on.
            delete W.Bar;
        }
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(HostScreen()->Confined(), nullptr);
        // Brings the button up, so that the press does not carry over into the next test.
        QTest::mouseRelease(W.Edit, Qt::LeftButton);
    }

    void bandDragEndsWhereverTheButtonComesUp_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("released over the page") << "page";
        QTest::newRow("released outside the window") << "outside";
        QTest::newRow("a move with the button up") << "move";
    }
    void bandDragEndsWhereverTheButtonComesUp() {
        QFETCH(QString, how);
        TWindow W(12);
        W.Bar->strip()->SetPaintStyle(psScroll);
        W.Bar->strip()->SetFirstTab(0);
        QTest::mousePress(W.Bar, Qt::LeftButton, {}, W.BandPoint(2));
        QTest::mouseMove(W.Bar, W.BandPoint(StripWidth / 2));
        QVERIFY(W.FirstTab() > 0);
        // Qt gives the release to the widget that grabbed the pointer, wherever it comes.
        const QPoint Off = how == "page"      ? W.Bar->mapFrom(&W.Top, W.Edit->geometry().center())
                           : how == "outside" ? QPoint(-30, 400)
                                              : W.BandPoint(StripWidth - 20);
        // In the "move" row no release ever arrives: the move itself says that no button is down,
        // and the strip must end the drag on that alone. The other rows send a real release, at
        // the edit's centre or left of the window.
        QMouseEvent E(how == "move" ? QEvent::MouseMove : QEvent::MouseButtonRelease, Off,
                      W.Bar->mapToGlobal(Off), how == "move" ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W.Bar, &E);
        QVERIFY(!W.Bar->pointerConfined());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(HostScreen()->Confined(), nullptr);
        // Over the band with no button held nothing scrolls.
        const int First = W.FirstTab();
        QTest::mouseMove(W.Bar, W.BandPoint(StripWidth - 5));
        QTest::mouseMove(W.Bar, W.BandPoint(2));
        QCOMPARE(W.FirstTab(), First);
        QTest::mouseRelease(W.Edit, Qt::LeftButton);
    }

    void keysReachTheFocusedStrip() {
        TWindow W;
        W.Bar->setCurrentIndex(1);
        W.Bar->setFocus();
        QVERIFY(W.Bar->hasFocus());
        // Starts counting after the selection of tab 1. Right goes 1 to 2, Home to 0 and Ctrl+Tab
        // 0 to 1, which makes three signals.
        QSignalSpy Changed(W.Bar, &QNimbTabBar::currentChanged);
        QTest::keyClick(W.Bar, Qt::Key_Right);
        QCOMPARE(W.Bar->currentIndex(), 2);
        QTest::keyClick(W.Bar, Qt::Key_Home);
        QCOMPARE(W.Bar->currentIndex(), 0);
        QTest::keyClick(W.Bar, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(W.Bar->currentIndex(), 1);
        QCOMPARE(Changed.count(), 3);
    }

    void grabEqualsTheStripsOwnRender() {
        TWindow W;
        W.Bar->strip()->SetShowCloseButtons(true);
        W.Bar->setCurrentIndex(1);

        // The same strip on a form of its own, painted into memory.
        TForm Form(nullptr);
        Form.SetClientSize(W.Bar->width(), W.Bar->height());
        auto* Strip = new TNimbTabs(&Form);
        Strip->SetParent(&Form);
        Strip->SetBounds(0, 0, W.Bar->width(), W.Bar->height());
        ApplyDefaultSkin(Strip);
        for (int I = 0; I < 4; ++I)
            Strip->AddTab();
        Strip->SetShowCloseButtons(true);
        // The strip counts its selection from 1 and the widget from 0, so 2 here is the tab that
        // setCurrentIndex(1) chose above.
        Strip->SetSelectedTab(2);
        Form.PaintAll();

        const QImage Shot = W.Shot();
        QCOMPARE(Shot.size(), QSize(Form.ClientWidth(), Form.ClientHeight()));
        // Colours are compared without their top byte, which is no part of the visible colour.
        // Counting the pixels instead of stopping at the first tells a failure how far the two
        // renders part.
        int Differ = 0;
        for (int Y = 0; Y < Shot.height(); ++Y)
            for (int X = 0; X < Shot.width(); ++X)
                if ((Shot.pixel(X, Y) & 0xFFFFFF) != (Form.Surface()->Pixel(X, Y) & 0xFFFFFF))
                    ++Differ;
        QCOMPARE(Differ, 0);
    }

    void sizeHintComesFromTheSkin() {
        TWindow W;
        QCOMPARE(W.Bar->sizeHint().height(), DefaultSkinStripHeight);
        QCOMPARE(W.Bar->height(), DefaultSkinStripHeight);
        // A loose lower bound, 4 * 60 = 240, so that a change of the skin's tab width need not
        // change the test.
        QVERIFY(W.Bar->sizeHint().width() >= 4 * 60);
    }

    void timersRunOnQtsTimer() {
        TWindow W;
        TTimer Timer(nullptr);
        int Fired = 0;
        Timer.OnTimer = [&](TObject*) { ++Fired; };
        // The timer runs without being enabled by hand. The wait below turns Qt's event loop,
        // which is what lets it fire.
        Timer.SetInterval(5);
        QTRY_VERIFY_WITH_TIMEOUT(Fired >= 3, 2000);
        Timer.SetEnabled(false);
        const int Now = Fired;
        // Fifty milliseconds are ten intervals, ample for a tick that outlived SetEnabled(false)
        // to show up.
        QTest::qWait(50);
        QCOMPARE(Fired, Now);
    }

    void aCutCaptionIsQtsTooltipAndTabAtNamesTabs() {
        TWindow W;
        const std::string Long = "A caption far too long for any tab to show";
        W.Tab(1)->SetCaption(Long);
        // Sends the help event itself, so the test does not depend on Qt's hover delay or on where
        // the pointer rests.
        auto Ask = [&](QPoint At) {
            QHelpEvent Help(QEvent::ToolTip, At, W.Bar->mapToGlobal(At));
            QApplication::sendEvent(W.Bar, &Help);
        };
        Ask(W.TabCentre(1));
        QVERIFY2(!QToolTip::isVisible(), "hints are off until asked for");
        W.Bar->strip()->SetShowHint(true);
        Ask(W.TabCentre(1));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromStdString(Long));
        Ask(W.TabCentre(0)); // a caption that fits has none
        // Qt may take a tooltip down a moment after it is told to, so this is polled.
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(W.Bar->tabAt(W.TabCentre(0)), 0);
        QCOMPARE(W.Bar->tabAt(W.TabCentre(2)), 2);
        QCOMPARE(W.Bar->tabAt(QPoint(W.Bar->width() - 1, 10)), -1);
        // The tooltip belongs to the application, not to the window, and could otherwise still
        // show in the next test.
        QToolTip::hideText();
    }

    // The tabs' states, set through strip(): each repaints its own tab only, the spinner turns
    // on Qt's timer, a tab's own hint is Qt's tooltip, and a pinned tab is narrow and first.
    void tabStatesThroughTheStrip() {
        TWindow W;
        W.Bar->strip()->SetShowHint(true);
        QApplication::processEvents();
        TPaints Paints;
        const QImage Before = W.Shot();
        // Installed after the Before shot and removed before the After shot, since a grab paints
        // the whole bar and would hide a repaint that is too wide.
        W.Bar->installEventFilter(&Paints);
        W.Tab(2)->SetModified(true);
        W.Tab(2)->SetColor(clRed);
        QApplication::processEvents();
        W.Bar->removeEventFilter(&Paints);
        const QRect Own(QPoint(W.Place(2).Left, 0),
                        QPoint(W.Place(2).Right - 1, W.Bar->height() - 1));
        QVERIFY2(!Paints.Painted.isEmpty(), "the states were painted");
        QCOMPARE(Paints.Painted.subtracted(Own), QRegion());
        const QImage After = W.Shot();
        // The tab's colour shows in its top row. A QRgb keeps red above green and blue, so pure
        // red reads 0xFF0000 once the alpha is masked off.
        QCOMPARE(After.pixel(W.TabCentre(2).x(), 0) & 0xFFFFFF, 0xFF0000u);
        QCOMPARE(Region(After, W.Place(0).Left, W.Place(0).Width()),
                 Region(Before, W.Place(0).Left, W.Place(0).Width()));

        W.Tab(1)->SetBusy(true);
        QVERIFY(W.Bar->strip()->BusyTimerRunning());
        // Frame 2 needs the timer to have fired more than once, so a spinner that merely starts
        // does not pass.
        QTRY_VERIFY_WITH_TIMEOUT(W.Bar->strip()->BusyFrame() >= 2, 2000);
        W.Tab(1)->SetBusy(false);
        QVERIFY(!W.Bar->strip()->BusyTimerRunning());

        W.Tab(3)->SetHint("Four");
        QHelpEvent Help(QEvent::ToolTip, W.TabCentre(3), W.Bar->mapToGlobal(W.TabCentre(3)));
        QApplication::sendEvent(W.Bar, &Help);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Four"));
        QToolTip::hideText();

        TTNimbItem* Last = W.Tab(3);
        // Pinning moves the item to the front, so Tab(0) must now give the very object that was
        // Tab(3).
        Last->SetPinned(true);
        QCOMPARE(W.Tab(0), Last);
        QCOMPARE(W.Place(0).Width(), W.Bar->strip()->PinnedTabWidth());
    }

    void theProcessKeepsQtsFontConfiguration() {
        TWindow W;
        W.Shot(); // captions drawn
        QVERIFY(FontConfigBefore != nullptr);
        QCOMPARE(FcConfigGetCurrent(), FontConfigBefore);
        // Too late once text has been drawn.
        QVERIFY(!KeepProcessFontConfig());
    }

    // Two bars in one window, both letting tabs out: a tab pulled down out of the upper bar
    // goes by Qt's drag and drop and is dropped into the lower one between its tabs 1 and 2,
    // the insertion marker showing on the way.
    void aTabDragsBetweenTwoBars() {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("Qt's offscreen platform has no drag and drop: qt_widget_drag runs this on X");
        QWidget Top;
        auto* Layout = new QVBoxLayout(&Top);
        auto* A = new QNimbTabBar(&Top);
        auto* B = new QNimbTabBar(&Top);
        Layout->addWidget(A);
        Layout->addSpacing(40);
        Layout->addWidget(B);
        for (QNimbTabBar* Bar : {A, B}) {
            for (int I = 0; I < 4; ++I)
                Bar->strip()->AddTab();
            Bar->strip()->SetAllowDragOut(true);
        }
        Top.resize(StripWidth, 160);
        Top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Top));
        TTNimbItem* Moved = A->strip()->Tabs()->GetItem(0);
        // Travels with the item, so that the value found after the drop shows the tab kept its
        // data.
        Moved->SetTag(7);
        QSignalSpy Dropped(B, &QNimbTabBar::tabDropped);
        QSignalSpy TornOff(A, &QNimbTabBar::tabTornOff);

        const TRect Tab0 = A->strip()->TabRect(0), Tab2 = B->strip()->TabRect(2);
        // Ten pixels into tab 2 is near its left edge, so the tab lands before it, at index 2.
        const QPoint Press(Tab0.Left + 20, 10), Over(Tab2.Left + 10, 10);
        // DropIndex is -1 when no marker shows, so -2 stands apart as a timer step that never ran.
        int MarkerSeen = -2;
        // Qt's drag runs a loop of its own: the steps over the lower bar come from a timer.
        QTimer::singleShot(50, [&] {
            QTest::mouseMove(&Top, B->mapTo(&Top, Over));
            QTest::qWait(20);
            // Read before the release, as the drop takes the marker away and DropIndex goes back
            // to -1.
            MarkerSeen = B->strip()->DropIndex();
            QTest::mouseRelease(&Top, Qt::LeftButton, {}, B->mapTo(&Top, Over));
        });
        QTest::mousePress(A, Qt::LeftButton, {}, Press);
        // The first move stays near the press; the second goes 80 pixels down, out of the bar,
        // which is what turns the press into Qt's drag.
        QTest::mouseMove(A, Press + QPoint(0, 10));
        QTest::mouseMove(A, Press + QPoint(0, 80));
        QTRY_COMPARE(Dropped.count(), 1);
        QCOMPARE(MarkerSeen, 2);
        QCOMPARE(Dropped[0][0].value<QNimbTabBar*>(), A);
        QCOMPARE(Dropped[0][1].toInt(), 0);
        QCOMPARE(Dropped[0][2].toInt(), 2);
        // A drop on a bar and a tear-off exclude each other: the second is for a release over no
        // bar.
        QCOMPARE(TornOff.count(), 0);
        QCOMPARE(A->count(), 3);
        QCOMPARE(B->count(), 5);
        QCOMPARE(B->strip()->Tabs()->GetItem(2), Moved);
        QCOMPARE(B->currentIndex(), 2);
        QCOMPARE(Moved->Tag(), intptr_t(7));
        QCOMPARE(B->strip()->DropIndex(), -1);
    }

    // The tab list opens as a QMenu below its button: every tab with its icon, the selected
    // one checked; choosing one selects it through the strip.
    void theTabListIsAQMenu() {
        TWindow W;
        W.Tab(2)->SetCaption("Documents");
        W.Bar->strip()->SetShowTabList(true);
        // Selected before the spy is made, so the one signal counted further down is the menu's
        // choice.
        W.Bar->setCurrentIndex(1);
        QSignalSpy Changed(W.Bar, &QNimbTabBar::currentChanged);
        const int ButtonWidth = W.Bar->strip()->TabListBitmap()->Width();
        QTest::mouseClick(W.Bar, Qt::LeftButton, {}, QPoint(StripWidth - ButtonWidth / 2, 12));
        QMenu* Menu = W.Bar->tabList();
        QVERIFY(Menu);
        QTRY_VERIFY(Menu->isVisible());
        const QList<QAction*> Actions = Menu->actions();
        QCOMPARE(Actions.size(), 4);
        QCOMPARE(Actions[2]->text(), QString("Documents"));
        for (int I = 0; I < 4; ++I) {
            QCOMPARE(Actions[I]->isChecked(), I == 1);
            // An empty icon is accepted just where the tab has no picture of its own.
            QVERIFY(!Actions[I]->icon().isNull() || W.Tab(I)->Picture()->Graphic() == nullptr);
        }
        QCOMPARE(Menu->pos(),
                 W.Bar->mapToGlobal(QPoint(StripWidth - ButtonWidth, W.Bar->height())));
        // Opening the list must not select anything; the selection waits for the choice.
        QVERIFY(Changed.isEmpty());
        Actions[2]->trigger();
        QCOMPARE(Changed.size(), 1);
        QCOMPARE(Changed[0][0].toInt(), 2);
        QCOMPARE(W.Bar->currentIndex(), 2);
        Menu->close();
        // Ctrl+Shift+A opens it from the keyboard.
        W.Bar->setFocus();
        QTest::keyClick(W.Bar, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(W.Bar->tabList());
        QTRY_VERIFY(W.Bar->tabList()->isVisible());
        W.Bar->tabList()->close();
    }

    // A double click on a tab is tabDoubleClicked; on the empty strip, with AddOnDoubleClick,
    // it adds a tab through tabAddRequested.
    void doubleClicksReachTheSignals() {
        TWindow W;
        // Four tabs of at most 80 take 320 of the 492 pixels, so the point at 452 used below falls
        // on the empty strip and not on a tab.
        W.Bar->strip()->SetMaxTabWidth(80);
        QSignalSpy Double(W.Bar, &QNimbTabBar::tabDoubleClicked);
        QSignalSpy Added(W.Bar, &QNimbTabBar::tabAdded);
        QTest::mouseDClick(W.Bar, Qt::LeftButton, {}, W.TabCentre(2));
        QCOMPARE(Double.size(), 1);
        QCOMPARE(Double[0][0].toInt(), 2);
        const QPoint Empty(StripWidth - 40, 10);
        QTest::mouseDClick(W.Bar, Qt::LeftButton, {}, Empty);
        QCOMPARE(Added.size(), 0);
        W.Bar->strip()->SetAddOnDoubleClick(true);
        QTest::mouseDClick(W.Bar, Qt::LeftButton, {}, Empty);
        QCOMPARE(Added.size(), 1);
        QCOMPARE(W.Bar->count(), 5);
        // Still one: double clicks on the empty strip are not reported as a tab's, whether or not
        // they add one.
        QCOMPARE(Double.size(), 1);
    }

  private:
    // Borrowed from fontconfig for comparison and not released here.
    FcConfig* FontConfigBefore = nullptr;
};

// Makes the QApplication and runs the slots. The class with Q_OBJECT lives in this source file, so
// its moc output has to be included after it.
QTEST_MAIN(TestQNimbTabBar)
#include "tst_qnimbtabbar.moc"
