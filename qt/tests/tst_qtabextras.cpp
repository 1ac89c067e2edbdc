// What QNimbTabBar and QNimbTabWidget have beyond QTabBar and QTabWidget, on Qt's in-memory
// platform: the strip's tab states as Qt members, setSkin and the slides. Each state is one row
// of the same table: set, heard, seen, carried along with its tab, cleared, and ignored out of
// range.
#include "BarFixture.h"

#include <nimbtabs/qt/QNimbTabWidget.h>

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>

#include <QAccessible>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace nimb;
using namespace nimb::qttest;

namespace {

// The colour the group-colour row paints with.
const QColor Band(200, 40, 40);

// Turns tab state State of tab Index on or off through the widget's forwarding members.
void SetState(QNimbTabWidget& W, const QString& State, int Index, bool On) {
    if (State == "pinned")
        W.setTabPinned(Index, On);
    else if (State == "modified")
        W.setTabModified(Index, On);
    else if (State == "busy")
        W.setTabBusy(Index, On);
    else if (State == "group")
        W.setTabGroup(Index, On ? "Work" : "");
    else if (State == "groupColor")
        W.setTabGroupColor(Index, On ? Band : QColor());
}

// Whether tab Index holds state State, asked of the widget and of its bar, which must agree.
bool HasState(const QNimbTabWidget& W, const QString& State, int Index) {
    const QNimbTabBar& B = *W.tabBar();
    if (State == "pinned")
        return W.isTabPinned(Index) && B.isTabPinned(Index);
    if (State == "modified")
        return W.isTabModified(Index) && B.isTabModified(Index);
    if (State == "busy")
        return W.isTabBusy(Index) && B.isTabBusy(Index);
    if (State == "group")
        return W.tabGroup(Index) == "Work" && B.tabGroup(Index) == "Work";
    return W.tabGroupColor(Index) == Band && B.tabGroupColor(Index) == Band;
}

// A shown tab widget with pages A, B, C and D.
struct TTabs {
    QWidget Top;
    QNimbTabWidget* Tabs = new QNimbTabWidget(&Top);

    TTabs() {
        for (const char* T : {"A", "B", "C", "D"})
            Tabs->addTab(new QLabel(T), T);
        Tabs->setGeometry(0, 0, StripWidth, 120);
        Top.resize(StripWidth, 120);
        Top.show();
    }
    QString Page(int Index) const { return qobject_cast<QLabel*>(Tabs->widget(Index))->text(); }
    QImage Bar() { return Shot(*Tabs->tabBar()); }
};

// Writes a copy of the built-in skin's folder into Folder with its @2x sheets as the 1x ones and
// its measures doubled: the same skin, twice as tall.
bool WriteDoubleSkin(const QString& Folder) {
    const QDir From(NIMB_ASSETS_DIR "/skin/default");
    for (const QString& Name : From.entryList({"*@2x.png"}, QDir::Files)) {
        QString Plain = Name;
        Plain.remove("@2x");
        if (!QFile::copy(From.filePath(Name), Folder + "/" + Plain))
            return false;
    }
    QFile In(From.filePath("skin.ini")), Out(Folder + "/skin.ini");
    if (!In.open(QIODevice::ReadOnly) || !Out.open(QIODevice::WriteOnly))
        return false;
    const QRegularExpression Number("^(\\w+) = (-?\\d+)$");
    for (const QByteArray& Line : In.readAll().split('\n')) {
        const QRegularExpressionMatch M = Number.match(QString::fromUtf8(Line));
        Out.write(
            M.hasMatch()
                ? QString("%1 = %2").arg(M.captured(1)).arg(2 * M.captured(2).toInt()).toUtf8()
                : Line);
        Out.write("\n");
    }
    return true;
}

} // namespace

class TestQtTabExtras : public QObject {
    Q_OBJECT

  private slots:
    // Each state of the strip's tabs as a Qt member: what a screen reader hears of it (Heard
    // in the tab's description) and whether it shows on the tab (Seen).
    void aTabStateFollowsItsTab_data() {
        QTest::addColumn<QString>("State");
        QTest::addColumn<QString>("Heard");
        QTest::addColumn<bool>("Seen");
        QTest::newRow("pinned") << "pinned"
                                << "Pinned" << true;
        QTest::newRow("modified") << "modified"
                                  << "Unsaved changes" << true;
        QTest::newRow("busy") << "busy"
                              << "" << true;
        QTest::newRow("group") << "group"
                               << "Group Work" << false;
        QTest::newRow("groupColor") << "groupColor"
                                    << "" << true;
    }
    void aTabStateFollowsItsTab() {
        QFETCH(QString, State);
        QFETCH(QString, Heard);
        QFETCH(bool, Seen);
        TTabs T;
        QVERIFY(QTest::qWaitForWindowExposed(&T.Top));
        QNimbTabWidget& W = *T.Tabs;
        W.setCurrentIndex(3);
        const QImage Plain = T.Bar();
        for (int I = 0; I < 4; ++I)
            QVERIFY(!HasState(W, State, I));

        // Out of range: ignored, as QTabBar ignores its per-tab setters there.
        QSignalSpy Moved(W.tabBar(), &QNimbTabBar::tabMoved);
        QSignalSpy Current(&W, &QNimbTabWidget::currentChanged);
        for (int Bad : {-1, 4, 1000})
            SetState(W, State, Bad, true);
        QVERIFY(!HasState(W, State, -1));
        QVERIFY(!HasState(W, State, 4));
        QCOMPARE(T.Bar(), Plain);

        SetState(W, State, 2, true);
        // A pinned tab goes before the others, its page with it; the current tab stays current.
        const int At = State == "pinned" ? 0 : 2;
        if (State == "pinned") {
            QCOMPARE(Moved.count(), 1);
            QCOMPARE(Moved[0][0].toInt(), 2);
            QCOMPARE(Moved[0][1].toInt(), 0);
            QCOMPARE(W.tabText(0), QString("C"));
        } else {
            QCOMPARE(Moved.count(), 0);
        }
        QCOMPARE(T.Page(At), W.tabText(At));
        QCOMPARE(Current.count(), 0);
        QCOMPARE(W.currentIndex(), 3);
        QCOMPARE(W.tabText(3), QString("D"));
        QVERIFY(HasState(W, State, At));
        for (int I = 0; I < 4; ++I)
            if (I != At)
                QVERIFY2(!HasState(W, State, I), qPrintable(QString("tab %1").arg(I)));
        QAccessibleInterface* Tab = QAccessible::queryAccessibleInterface(W.tabBar())->child(At);
        if (!Heard.isEmpty())
            QVERIFY2(Tab->text(QAccessible::Description).contains(Heard),
                     qPrintable(Tab->text(QAccessible::Description)));
        QCOMPARE(Tab->state().busy, State == "busy");
        if (Seen)
            QVERIFY(T.Bar() != Plain);
        else
            QCOMPARE(T.Bar(), Plain);
        if (State == "groupColor") {
            const QRect R = W.tabBar()->tabRect(At);
            QCOMPARE(T.Bar().pixelColor(R.center().x(), R.top() + 1), Band);
        }

        // The state goes where its tab goes; a pinned tab stays among the pinned ones, so
        // pinning another puts it after the first.
        if (State == "pinned") {
            W.setTabPinned(3, true);
            QCOMPARE(W.tabText(1), QString("D"));
            QCOMPARE(W.currentIndex(), 1);
            QCOMPARE(Current.count(), 1);
            QVERIFY(HasState(W, State, 0) && HasState(W, State, 1));
            W.setTabPinned(0, false);
            QCOMPARE(W.tabText(1), QString("C"));
            QCOMPARE(Moved.count(), 3);
            QCOMPARE(Moved[2][0].toInt(), 0);
            QCOMPARE(Moved[2][1].toInt(), 1);
            for (int I = 0; I < 4; ++I)
                QCOMPARE(T.Page(I), W.tabText(I));
            W.setTabPinned(0, false);
            QCOMPARE(W.tabText(2), QString("A"));
        } else {
            W.tabBar()->moveTab(2, 0);
            QVERIFY(HasState(W, State, 0));
            QVERIFY(!HasState(W, State, 2));
            W.tabBar()->moveTab(0, 2);
            QCOMPARE(T.Bar(), Shot(*W.tabBar()));
        }
        for (int I = 0; I < 4; ++I)
            SetState(W, State, I, false);
        for (int I = 0; I < 4; ++I)
            QVERIFY(!HasState(W, State, I));
        if (State != "pinned")
            QTRY_COMPARE(T.Bar(), Plain);
    }

    // A state goes with its tab to another bar.
    void aStateTravelsWithItsTab() {
        TTabs A, B;
        A.Tabs->setTabModified(1, true);
        A.Tabs->setTabGroup(1, "Work");
        A.Tabs->setTabGroupColor(1, Band);
        A.Tabs->tabBar()->strip()->MoveTabTo(B.Tabs->tabBar()->strip(), 1, 0);
        QCOMPARE(B.Tabs->tabBar()->tabText(0), QString("B"));
        QVERIFY(B.Tabs->tabBar()->isTabModified(0));
        QCOMPARE(B.Tabs->tabBar()->tabGroup(0), QString("Work"));
        QCOMPARE(B.Tabs->tabBar()->tabGroupColor(0), Band);
        QVERIFY(!A.Tabs->tabBar()->isTabModified(1));
    }

    // moveTabTo takes a tab with its page, its record and its states to another widget (or
    // to another place in the same one), as a drag does; bad input moves nothing.
    void moveTabToTakesThePageAlong_data() {
        QTest::addColumn<int>("Index");
        QTest::addColumn<bool>("Here"); // the target is the widget itself
        QTest::addColumn<bool>("NoTarget");
        QTest::addColumn<int>("TargetIndex");
        QTest::addColumn<int>("Landed");
        QTest::newRow("to the end") << 1 << false << false << -1 << 4;
        QTest::newRow("to the front") << 1 << false << false << 0 << 0;
        QTest::newRow("past the end") << 1 << false << false << 99 << 4;
        QTest::newRow("the last tab") << 3 << false << false << 2 << 2;
        QTest::newRow("within the widget") << 1 << true << false << 3 << 3;
        QTest::newRow("no such tab") << 4 << false << false << 0 << -1;
        QTest::newRow("a negative index") << -1 << false << false << 0 << -1;
        QTest::newRow("no target") << 1 << false << true << 0 << -1;
    }
    void moveTabToTakesThePageAlong() {
        QFETCH(int, Index);
        QFETCH(bool, Here);
        QFETCH(bool, NoTarget);
        QFETCH(int, TargetIndex);
        QFETCH(int, Landed);
        TTabs A, B;
        for (int I = 0; I < 4; ++I) {
            B.Tabs->setTabText(I, QString("B%1").arg(I));
            qobject_cast<QLabel*>(B.Tabs->widget(I))->setText(B.Tabs->tabText(I));
        }
        QNimbTabWidget* Target = NoTarget ? nullptr : Here ? A.Tabs : B.Tabs;
        const int Valid = std::clamp(Index, 0, 3);
        QWidget* Page = A.Tabs->widget(Valid);
        A.Tabs->tabBar()->setTabData(Valid, 42);
        A.Tabs->setTabModified(Valid, true);
        A.Tabs->setCurrentIndex(2);
        QSignalSpy Gone(A.Tabs, &QNimbTabWidget::lastTabMovedOut);
        QSignalSpy Changed(A.Tabs, &QNimbTabWidget::currentChanged);
        // Each report finds the page of the tab it names in place.
        QStringList Mismatches;
        for (QNimbTabWidget* W : {A.Tabs, B.Tabs})
            QObject::connect(W, &QNimbTabWidget::currentChanged, W, [W, &Mismatches](int I) {
                if (W->currentWidget() != W->widget(I) || W->count() != W->tabBar()->count())
                    Mismatches << QString("%1 of %2").arg(I).arg(W->count());
            });
        QCOMPARE(A.Tabs->moveTabTo(Index, Target, TargetIndex), Landed);
        QCOMPARE(Gone.count(), 0);
        QCOMPARE(Mismatches, QStringList());
        if (Landed < 0) {
            QCOMPARE(A.Tabs->count(), 4);
            QCOMPARE(B.Tabs->count(), 4);
            QCOMPARE(A.Tabs->widget(Valid), Page);
            QCOMPARE(Changed.count(), 0);
            return;
        }
        QNimbTabWidget& To = *Target;
        QCOMPARE(To.widget(Landed), Page);
        QCOMPARE(To.tabText(Landed), QString(QChar('A' + Valid)));
        QCOMPARE(To.tabBar()->tabData(Landed).toInt(), 42);
        QVERIFY(To.isTabModified(Landed));
        for (QNimbTabWidget* W : {A.Tabs, B.Tabs})
            for (int I = 0; I < W->count(); ++I)
                QCOMPARE(qobject_cast<QLabel*>(W->widget(I))->text(), W->tabText(I));
        if (Here) {
            QCOMPARE(A.Tabs->count(), 4);
            return;
        }
        QCOMPARE(A.Tabs->count(), 3);
        QCOMPARE(B.Tabs->count(), 5);
        QCOMPARE(B.Tabs->currentIndex(), Landed);
        QCOMPARE(B.Tabs->currentWidget(), Page);
        QCOMPARE(A.Tabs->indexOf(Page), -1);
        QCOMPARE(A.Tabs->currentWidget(), A.Tabs->widget(A.Tabs->currentIndex()));
        // C was current and stays so.
        QCOMPARE(A.Tabs->tabText(A.Tabs->currentIndex()), QString("C"));
    }

    // A widget whose last tab leaves for another says so once, so that its window may close;
    // a tab the program removes does not.
    void theLastTabLeavingLetsTheWindowClose() {
        TTabs A, B;
        QSignalSpy Gone(A.Tabs, &QNimbTabWidget::lastTabMovedOut);
        QObject::connect(A.Tabs, &QNimbTabWidget::lastTabMovedOut, &A.Top, &QWidget::close);
        A.Tabs->removeTab(3);
        A.Tabs->removeTab(2);
        QCOMPARE(Gone.count(), 0);
        QCOMPARE(A.Tabs->moveTabTo(0, B.Tabs), 4);
        QCOMPARE(Gone.count(), 0);
        QCOMPARE(A.Tabs->moveTabTo(0, B.Tabs, 0), 0);
        QCOMPARE(Gone.count(), 1);
        QCOMPARE(A.Tabs->count(), 0);
        QCOMPARE(A.Tabs->currentIndex(), -1);
        QVERIFY(!A.Top.isVisible());
        QCOMPARE(B.Tabs->tabText(0), QString("B"));
        QCOMPARE(qobject_cast<QLabel*>(B.Tabs->widget(0))->text(), QString("B"));
    }

    // A tab dragged out of the bar and released over no bar is torn off: the program gives it a
    // window of its own, its page goes along, and the window it left, now empty, closes.
    void aTornOffTabTakesItsPageToANewWindow() {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("Qt's offscreen platform has no drag and drop: qt_tab_extras_drag runs this");
        QWidget Top;
        auto* Tabs = new QNimbTabWidget(&Top);
        Tabs->tabBar()->strip()->SetAllowDragOut(true);
        QLabel* Page = new QLabel("only");
        Tabs->addTab(Page, "only");
        Tabs->setGeometry(0, 0, StripWidth, 200);
        Top.resize(StripWidth, 200);
        Top.move(0, 0);
        Top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Top));
        std::unique_ptr<QNimbTabWidget> Window;
        QPoint TornAt;
        QObject::connect(Tabs, &QNimbTabWidget::tabTornOff, [&](int Index, QPoint At) {
            Window = std::make_unique<QNimbTabWidget>();
            Window->tabBar()->strip()->SetAllowDragOut(true);
            TornAt = At;
            QCOMPARE(Tabs->moveTabTo(Index, Window.get()), 0);
            Window->move(At);
            Window->show();
        });
        QObject::connect(Tabs, &QNimbTabWidget::lastTabMovedOut, &Top, &QWidget::close);
        QNimbTabBar* Bar = Tabs->tabBar();
        const QPoint Press = Bar->tabRect(0).center();
        // Released far from every window; Qt's drag runs a loop of its own, so the release
        // comes from a timer.
        const QPoint Away(600, 500);
        QTimer::singleShot(50, [&] {
            QCursor::setPos(Away);
            QTest::qWait(20);
            QTest::mouseRelease(&Top, Qt::LeftButton, {}, Top.mapFromGlobal(Away));
        });
        QTest::mousePress(Bar, Qt::LeftButton, {}, Press);
        QTest::mouseMove(Bar, Press + QPoint(0, 10));
        QTest::mouseMove(Bar, Press + QPoint(0, 80));
        QTRY_VERIFY(Window != nullptr);
        QCOMPARE(TornAt, Away);
        QCOMPARE(Window->count(), 1);
        QCOMPARE(Window->widget(0), Page);
        QCOMPARE(Window->currentWidget(), Page);
        QCOMPARE(Window->tabText(0), QString("only"));
        QCOMPARE(Tabs->count(), 0);
        QVERIFY(!Top.isVisible());
    }

    // An editor asks whether to save before it closes a tab, in a dialog with a loop of its
    // own, and then deletes the page from inside the close request: the bar takes both. Rows:
    // what the question is answered with.
    void aCloseRequestMayAskFirst_data() {
        QTest::addColumn<bool>("Close");
        QTest::newRow("closed after the question") << true;
        QTest::newRow("kept after the question") << false;
    }
    void aCloseRequestMayAskFirst() {
        QFETCH(bool, Close);
        TTabs T;
        QVERIFY(QTest::qWaitForWindowExposed(&T.Top));
        QNimbTabWidget& W = *T.Tabs;
        W.setTabsClosable(true);
        W.setCurrentIndex(1);
        QPointer<QWidget> Page = W.widget(1);
        int Asked = 0;
        QObject::connect(&W, &QNimbTabWidget::tabCloseRequested, &W, [&](int Index) {
            ++Asked;
            QEventLoop Question;
            QTimer::singleShot(20, &Question, &QEventLoop::quit);
            Question.exec();
            if (Close)
                delete W.widget(Index);
        });
        QNimbTabBar* Bar = W.tabBar();
        const QPoint At = CloseButtonCentre(*Bar->strip(), Bar->tabRect(1).right() + 1);
        QTest::mouseMove(Bar, At);
        QTest::mouseClick(Bar, Qt::LeftButton, {}, At);
        QCOMPARE(Asked, 1);
        QCOMPARE(W.count(), Close ? 3 : 4);
        QCOMPARE(Page.isNull(), Close);
        QCOMPARE(W.currentIndex(), 1);
        QCOMPARE(T.Page(1), Close ? QString("C") : QString("B"));
        // The bar goes on as before: the pointer lights and clicks the tabs.
        QTest::mouseMove(Bar, Bar->tabRect(0).center());
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(0).center());
        QCOMPARE(W.currentIndex(), 0);
        QCOMPARE(W.currentWidget(), W.widget(0));
    }

    // setSkin reads a folder and draws the strip with it, or warns and keeps the skin it had.
    void setSkinTakesAFolderOrKeepsTheSkin_data() {
        QTest::addColumn<QString>("Folder"); // in the temporary folder; "default" as it is
        QTest::addColumn<bool>("Taken");
        QTest::addColumn<int>("Height"); // of the tabs' row
        QTest::addColumn<QString>("Warning");
        QTest::newRow("the built-in skin") << "default" << true << 25 << "";
        QTest::newRow("a skin twice as tall") << "double" << true << 50 << "";
        QTest::newRow("no such folder") << "missing" << false << 25 << "not a skin folder";
        QTest::newRow("a broken tab sheet") << "broken" << false << 25 << "tabs.png";
        QTest::newRow("an empty name") << "" << false << 25 << "";
    }
    void setSkinTakesAFolderOrKeepsTheSkin() {
        QFETCH(QString, Folder);
        QFETCH(bool, Taken);
        QFETCH(int, Height);
        QFETCH(QString, Warning);
        QTemporaryDir Temp;
        QVERIFY(Temp.isValid());
        QString Path = Folder == "default" || Folder.isEmpty() ? Folder : Temp.filePath(Folder);
        if (Folder == "double" || Folder == "broken") {
            QVERIFY(QDir().mkpath(Path));
            QVERIFY(WriteDoubleSkin(Path));
        }
        if (Folder == "broken") {
            QFile Tabs(Path + "/tabs.png");
            QVERIFY(Tabs.open(QIODevice::WriteOnly | QIODevice::Truncate));
            Tabs.write("not a PNG");
        }
        QWidget Top;
        QNimbTabBar* Bar = BarWith(Top, {"one", "two", "three"});
        QVERIFY(ShowAlone(Top, *Bar));
        const QImage Before = Shot(*Bar);
        if (!Taken)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^QNimbTabBar::setSkin\\(.*" +
                                                    QRegularExpression::escape(Warning)));
        QCOMPARE(Bar->setSkin(Path), Taken);
        QCOMPARE(Bar->count(), 3);
        QCOMPARE(Bar->strip()->TabRect(0).Height(), Height);
        // The bar keeps its height until the program gives it the skin's.
        QCOMPARE(Bar->stripHeight(), DefaultSkinStripHeight);
        if (!Taken || Folder == "default") {
            QCOMPARE(Shot(*Bar), Before);
            return;
        }
        QVERIFY(Shot(*Bar) != Before);
        Bar->setStripHeight(2 * DefaultSkinStripHeight);
        Bar->setGeometry(0, 0, StripWidth, Bar->sizeHint().height());
        QCOMPARE(Bar->height(), 2 * DefaultSkinStripHeight);
        QCOMPARE(Bar->tabRect(0).height(), Height);
        QCOMPARE(Bar->tabAt(Bar->tabRect(1).center()), 1);
    }

    // animated is the strip's Animate: off by default; on, a removed tab's neighbours slide
    // into its place and come to rest.
    void animatedIsTheStripsAnimate() {
        QWidget Top;
        QNimbTabBar* Bar = BarWith(Top, {"one", "two", "three", "four"});
        QVERIFY(ShowAlone(Top, *Bar));
        QVERIFY(!Bar->isAnimated());
        QCOMPARE(Bar->property("animated").toBool(), false);
        Bar->removeTab(0);
        QVERIFY(!Bar->strip()->Animating());
        QVERIFY(Bar->setProperty("animated", true));
        QVERIFY(Bar->isAnimated());
        QVERIFY(Bar->strip()->Animate());
        Bar->removeTab(0);
        QVERIFY(Bar->strip()->Animating());
        QTRY_VERIFY(!Bar->strip()->Animating());
        Bar->addTab("five");
        Bar->setAnimated(false);
        QVERIFY(!Bar->strip()->Animating());
        QVERIFY(!Bar->strip()->Animate());
    }

    // tabCardsEnabled is the strip's ShowTabCards: the card is a tool-tip window of Qt's below
    // the tab with its text, its tooltip and the subclass's picture; it follows the pointer
    // from tab to tab and goes on a press.
    void aCardShowsBelowARestedOnTab() {
        struct TPreviewBar : QNimbTabBar {
            using QNimbTabBar::QNimbTabBar;
            mutable QList<int> Asked;
            QPixmap tabCardImage(int Index, const QSize& Size) const override {
                Asked.append(Index);
                if (Index != 1)
                    return {};
                QPixmap P(Size);
                P.fill(Qt::red);
                return P;
            }
        };
        QWidget Top;
        auto* Bar = new TPreviewBar(&Top);
        for (const char* T : {"one", "two", "three"})
            Bar->addTab(T);
        Bar->setTabToolTip(1, "The second page");
        QVERIFY(ShowAlone(Top, *Bar));
        QVERIFY(!Bar->tabCardsEnabled());
        QVERIFY(Bar->setProperty("tabCardsEnabled", true));
        QVERIFY(Bar->strip()->ShowTabCards());
        QCOMPARE(Bar->strip()->TabCardDelay(), 500);
        // The pause is the strip's, stepped by its own tests; here the card opens at once.
        Bar->strip()->SetTabCardDelay(0);
        QTest::mouseMove(Bar, Bar->tabRect(1).center());
        QWidget* Card = Bar->tabCard();
        QVERIFY(Card);
        QVERIFY(Card->isWindow());
        QVERIFY(Card->windowFlags().testFlag(Qt::ToolTip));
        QCOMPARE(Card->findChild<QLabel*>("tabCardCaption")->text(), QString("two"));
        QCOMPARE(Card->findChild<QLabel*>("tabCardHint")->text(), QString("The second page"));
        const QLabel* Image = Card->findChild<QLabel*>("tabCardImage");
        QVERIFY(Image);
        QCOMPARE(Image->pixmap().size(),
                 QSize(TNimbTabs::TabCardImageWidth, TNimbTabs::TabCardImageHeight));
        QCOMPARE(Card->pos().x(), Bar->mapToGlobal(Bar->tabRect(1).topLeft()).x());
        QVERIFY(Card->pos().y() >= Bar->mapToGlobal(QPoint(0, Bar->height())).y());
        QVERIFY(!Bar->hasFocus() || QApplication::focusWidget() == Bar);
        // From tab to tab at once; the third tab has no picture and no tooltip.
        QTest::mouseMove(Bar, Bar->tabRect(2).center());
        QPointer<QWidget> Next = Bar->tabCard();
        QVERIFY(Next);
        QCOMPARE(Next->findChild<QLabel*>("tabCardCaption")->text(), QString("three"));
        QVERIFY(!Next->findChild<QLabel*>("tabCardHint"));
        QVERIFY(!Next->findChild<QLabel*>("tabCardImage"));
        QCOMPARE(Bar->Asked, (QList<int>{1, 2}));
        QTest::mousePress(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
        QVERIFY(!Bar->tabCard());
        QTest::mouseRelease(Bar, Qt::LeftButton, {}, Bar->tabRect(2).center());
        Bar->setTabCardsEnabled(false);
        QVERIFY(!Bar->strip()->ShowTabCards());
    }
};

QTEST_MAIN(TestQtTabExtras)
#include "tst_qtabextras.moc"
