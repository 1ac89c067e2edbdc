// QNimbTabBar and QNimbTabWidget against Qt's own QTabBar and QTabWidget: each table row is a
// script of calls run on both, and ours must give Qt's answers (the current index and the
// signals after every step, the virtuals a subclass sees), besides the answers Qt's reference
// documentation names. On Qt's in-memory platform (QT_QPA_PLATFORM=offscreen).
#include "BarFixture.h"
#include <nimbtabs/qt/QNimbTabWidget.h>

#include <nimbtabs/NimbTabs.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <type_traits>

using nimb::QNimbTabBar;
using nimb::QNimbTabWidget;
using namespace nimb::qttest;

namespace {

// A bar that notes the virtuals QTabBar calls, and every signal, in one log.
template <class Base> struct TRecorder : Base {
    // Holds what happened since it was last emptied. Run gets this same list by reference and
    // clears it before each step, so an entry belongs to exactly one step of the script.
    QStringList Log;
    TRecorder() {
        // The connections are made in the constructor, before a script can add a tab, so the
        // signal for the first tab becoming current is in the log too.
        QObject::connect(this, &Base::currentChanged,
                         [this](int I) { Log << QString("current %1").arg(I); });
        QObject::connect(this, &Base::tabMoved,
                         [this](int F, int T) { Log << QString("moved %1 %2").arg(F).arg(T); });
    }
    // The entry is written before the base handler is called, so whatever the base handler sets
    // off is logged after it. The order of virtuals and signals is part of what the tests compare,
    // so both recorders must log at the same point.
    void tabInserted(int I) override {
        Log << QString("inserted %1").arg(I);
        Base::tabInserted(I);
    }
    void tabRemoved(int I) override {
        Log << QString("removed %1").arg(I);
        Base::tabRemoved(I);
    }
};

// A page widget or none, for the script's widget half.
template <class W>
constexpr bool IsWidget = std::is_base_of_v<QTabWidget, W> || std::is_base_of_v<QNimbTabWidget, W>;

// Runs Script on Target, one step a word group separated by ';':
//   add T | ins I T | rm I | mv F T | cur I | rule left|right|prev | clear | del I | page I
//   | dis I | en I | hide I | show I
// (clear, del and page for the widgets: clear, the page of tab I deleted, or made current;
// the last four disable, enable, hide or show tab I)
// and answers the log: each step's signals and virtuals, then "= current, count, texts", each
// text marked "-" for a disabled tab and "~" for a hidden one.
template <class T> QStringList Run(T& Target, const QString& Script, QStringList& Log) {
    // One line is answered per step, in the form "step: log = current [texts] page". For "add a;
    // add b; cur 1" the third line is "cur 1: current 1 = 1 [a b] b" on a widget; on a bar the
    // page part at the end is empty. Two such lists can be compared whole, and the first line that
    // differs names the step at fault.
    QStringList Out;
    // Splitting at ';' leaves a blank before most steps, hence the trimming below. An empty script
    // gives no steps and leaves the target as it was, which the row "as set" of the tab button
    // test relies on.
    for (const QString& Step : Script.split(';', Qt::SkipEmptyParts)) {
        const QStringList W = Step.trimmed().split(' ');
        // Log has to be the target's own list for the lines to show signals. A caller with a plain
        // bar passes a list of its own, which then stays empty.
        Log.clear();
        // The branches use if constexpr because bars and widgets have different addTab signatures,
        // and the call for the other kind would not compile. A page is a QLabel that carries the
        // text of its tab, so a page can later be matched to its tab by comparing the two texts.
        if (W[0] == "add") {
            if constexpr (IsWidget<T>)
                Target.addTab(new QLabel(W[1]), W[1]);
            else
                Target.addTab(W[1]);
        } else if (W[0] == "ins") {
            // The index goes through as written, negative or past the end, because the handling of
            // such indexes is one of the things compared.
            if constexpr (IsWidget<T>)
                Target.insertTab(W[1].toInt(), new QLabel(W[2]), W[2]);
            else
                Target.insertTab(W[1].toInt(), W[2]);
        } else if (W[0] == "rm") {
            Target.removeTab(W[1].toInt());
        } else if (W[0] == "mv") {
            // On a widget this step calls nothing, but it still writes its line to the answer.
            // Rows that use mv are therefore given to the bars alone.
            if constexpr (!IsWidget<T>)
                Target.moveTab(W[1].toInt(), W[2].toInt());
        } else if (W[0] == "cur") {
            Target.setCurrentIndex(W[1].toInt());
        } else if (W[0] == "rule") {
            // The rule is a property of the bar, so a widget is asked for its bar and a bar stands
            // for itself. The two returns have different types, which works only because if
            // constexpr drops one of them before the return type is deduced.
            auto* Bar = [&] {
                if constexpr (IsWidget<T>)
                    return Target.tabBar();
                else
                    return &Target;
            }();
            using B = std::remove_pointer_t<decltype(Bar)>;
            // Any word other than left and right selects the previous-tab rule, so a misspelt rule
            // in a script is not reported. The enumerators are taken from B, which names Qt's or
            // our own enum to suit the bar.
            Bar->setSelectionBehaviorOnRemove(W[1] == "left"    ? B::SelectLeftTab
                                              : W[1] == "right" ? B::SelectRightTab
                                                                : B::SelectPreviousTab);
        } else if (W[0] == "clear") {
            if constexpr (IsWidget<T>)
                Target.clear();
        } else if (W[0] == "del") {
            // This deletes the page behind the widget's back, without removeTab, so the widget has
            // to notice the loss by itself. An index with no page gives a null pointer, and
            // deleting that does nothing.
            if constexpr (IsWidget<T>)
                delete Target.widget(W[1].toInt());
        } else if (W[0] == "page") {
            // An index out of range, as in "page 7", hands a null pointer to setCurrentWidget,
            // which must leave the current page alone.
            if constexpr (IsWidget<T>)
                Target.setCurrentWidget(Target.widget(W[1].toInt()));
        } else if (W[0] == "dis" || W[0] == "en") {
            Target.setTabEnabled(W[1].toInt(), W[0] == "en");
        } else if (W[0] == "hide" || W[0] == "show") {
            Target.setTabVisible(W[1].toInt(), W[0] == "show");
        }
        // The state is read after the step has finished, flags included. With b disabled and c
        // both disabled and hidden, the texts read "a b- c-~".
        QStringList Texts;
        for (int I = 0; I < Target.count(); ++I)
            Texts << Target.tabText(I) + (Target.isTabEnabled(I) ? "" : "-") +
                         (Target.isTabVisible(I) ? "" : "~");
        QString Page;
        if constexpr (IsWidget<T>) {
            // With no current page the cast gives null and the line ends in "-". Since a page
            // bears the text of its tab, a widget whose stack and bar disagree shows up here even
            // when its index is right.
            auto* L = qobject_cast<QLabel*>(Target.currentWidget());
            Page = L ? L->text() : "-";
        }
        Out << QString("%1: %2 = %3 [%4] %5")
                   .arg(Step.trimmed(), Log.join(", "))
                   .arg(Target.currentIndex())
                   .arg(Texts.join(' '), Page);
    }
    return Out;
}

// The counterpart of TRecorder for the widgets. It is a template of its own because QTabWidget has
// no tabMoved signal, so TRecorder's constructor would not compile on it. The entries are worded
// the same, and Run reads both logs alike.
template <class Base> struct TWidgetRecorder : Base {
    QStringList Log;
    TWidgetRecorder() {
        QObject::connect(this, &Base::currentChanged,
                         [this](int I) { Log << QString("current %1").arg(I); });
    }
    void tabInserted(int I) override {
        Log << QString("inserted %1").arg(I);
        Base::tabInserted(I);
    }
    void tabRemoved(int I) override {
        Log << QString("removed %1").arg(I);
        Base::tabRemoved(I);
    }
};

// The scripts of the selection rules, shared by the bars and the widgets.
void SelectionRows() {
    // The columns have to exist before the first row, so a caller that wants more rows calls this
    // function first and then adds its own with the same two values.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("current"); // the current index at the end, as the reference says
    QTest::newRow("the first tab becomes current") << "add a" << 0;
    QTest::newRow("later tabs keep the current one") << "add a; add b; add c" << 0;
    // With b current at 1, x at 0 gives x a b c and moves b to 2; y at 2 then gives x a y b c and
    // moves b to 3. An insert at the current index itself also pushes the current tab on.
    QTest::newRow("inserting before the current keeps its tab")
        << "add a; add b; add c; cur 1; ins 0 x; ins 2 y" << 3;
    // Both inserts land at the end, giving a x y. The closing "cur 2" ends at 2 only if both tabs
    // were really added.
    QTest::newRow("inserting out of range appends") << "add a; ins -4 x; ins 9 y; cur 2" << 2;
    QTest::newRow("out-of-range indexes are ignored") << "add a; add b; cur 5; cur -1; cur 1" << 1;
    QTest::newRow("the current index again is no change") << "add a; add b; cur 1; cur 1" << 1;
    QTest::newRow("removing before the current keeps its tab")
        << "add a; add b; add c; cur 2; rm 0" << 1;
    QTest::newRow("removing after the current changes nothing")
        << "add a; add b; add c; cur 0; rm 2" << 0;
    QTest::newRow("removing out of range does nothing") << "add a; rm 3; rm -1" << 0;
    // Removing b at 1 lets c slide into its place, so the index stays 1 while the tab under it
    // changes. With the last tab removed, as in the next row, there is nothing to the right and
    // the index falls from 2 to 1.
    QTest::newRow("right: the right neighbour") << "add a; add b; add c; cur 1; rm 1" << 1;
    QTest::newRow("right: the last tab goes left") << "add a; add b; add c; cur 2; rm 2" << 1;
    // Removing c makes b current at 1, so the "cur 1" that follows changes nothing, and removing b
    // ends on a at 0.
    QTest::newRow("left: the left neighbour")
        << "rule left; add a; add b; add c; cur 2; rm 2; cur 1; rm 1" << 0;
    QTest::newRow("left: the first tab goes right") << "rule left; add a; add b; cur 0; rm 0" << 0;
    // The tabs are visited in the order a, d, b, c. Removing c goes back to b at 1; removing b
    // goes back to d, which by then has slid from 3 to 1 in a d.
    QTest::newRow("previous: back through the history")
        << "rule prev; add a; add b; add c; add d; cur 3; cur 1; cur 2; rm 2; rm 1" << 1;
    // From a the script goes to c, then x pushes everything up by one, and "cur 1" is a again.
    // Removing a must lead back to c, now at 2 in x b c. A history that kept bare indexes without
    // shifting them on insert and remove would name the wrong tab.
    QTest::newRow("previous: a history moved by inserts")
        << "rule prev; add a; add b; add c; cur 2; ins 0 x; cur 1; rm 1" << 2;
    // The tab before c was b, and the first removal takes b away while c is current. When c goes
    // too there is no previous tab left and none to the right, so a at 0 is what remains.
    QTest::newRow("previous: the previous tab gone falls back to the right")
        << "rule prev; add a; add b; add c; cur 1; cur 2; rm 1; rm 1" << 0;
    // An emptied bar answers -1. The next row shows that the first tab after that is made current,
    // just as on a new bar.
    QTest::newRow("the last tab leaves") << "add a; add b; rm 0; rm 0" << -1;
    QTest::newRow("a tab added to an emptied bar is current") << "add a; rm 0; add b" << 0;
}

// The scripts of disabled and hidden tabs, shared by the bars and the widgets.
void AvailabilityRows() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("current");
    // Disabling or hiding the current tab looks forward first and backward only when nothing after
    // it can be used, which the next row shows: with c at 2 disabled, b at 1 is taken.
    QTest::newRow("disabling the current tab makes the next current")
        << "add a; add b; add c; cur 1; dis 1" << 2;
    QTest::newRow("with none after, the one before") << "add a; add b; add c; cur 2; dis 2" << 1;
    QTest::newRow("disabling another tab changes nothing") << "add a; add b; dis 1; en 1" << 0;
    // From b at 1 the search forward skips c, which is disabled, and stops at d. A tab has to be
    // both enabled and shown to be picked this way.
    QTest::newRow("hiding the current tab passes a disabled one")
        << "add a; add b; add c; add d; cur 1; dis 2; hide 1" << 3;
    // The first hide moves the current index to 1. After the second there is no tab to go to, so
    // the index stays on a hidden tab instead of becoming -1.
    QTest::newRow("with every tab hidden the current stays") << "add a; add b; hide 0; hide 1" << 1;
    // The three hides leave the current index on the hidden c at 2. The script ends at 0, the one
    // tab shown, although its last step touched only c.
    QTest::newRow("enabling a hidden tab while the current is hidden")
        << "add a; add b; add c; hide 0; hide 1; hide 2; show 0; en 2" << 0;
    // Hiding a skips the disabled b and goes to c; hiding c finds nothing and stays at 2. Enabling
    // b gives the bar its first usable tab, and the current index moves there.
    QTest::newRow("enabling a tab while the current is hidden")
        << "add a; add b; add c; dis 1; hide 0; hide 2; en 1" << 1;
    // The checks for disabled and hidden tabs hold for choices the bar makes itself. An explicit
    // setCurrentIndex is obeyed for a disabled tab, and in the next row for a hidden one.
    QTest::newRow("a disabled tab can be made current by the program")
        << "add a; add b; dis 1; cur 1" << 1;
    QTest::newRow("a hidden tab made current by the program") << "add a; add b; hide 1; cur 1" << 1;
    // Removal is looser than disabling: the neighbour is taken even if it is disabled. Here b
    // slides to 0 and becomes current while disabled.
    QTest::newRow("right: removing may make a disabled tab current")
        << "add a; add b; add c; cur 0; dis 1; rm 0" << 0;
    // After the removal the tabs are a, c and d with c hidden, and the expected 1 is c itself, not
    // d at 2. The next row differs because nothing to the right is shown, and there the choice
    // goes back to a.
    QTest::newRow("right: a hidden neighbour before a shown tab is taken")
        << "add a; add b; add c; add d; cur 1; hide 2; rm 1" << 1;
    QTest::newRow("right: with none shown after, the one before")
        << "add a; add b; add c; add d; cur 1; hide 2; hide 3; rm 1" << 0;
    QTest::newRow("left: removing passes a hidden tab")
        << "rule left; add a; add b; add c; cur 2; hide 1; rm 2" << 0;
    // The previous tab c is disabled but still taken, at 1 once b is gone. A hidden previous tab
    // is treated differently: in the next row d is passed over for the right neighbour c, also at
    // 1.
    QTest::newRow("previous: a disabled previous tab may be current")
        << "rule prev; add a; add b; add c; cur 2; cur 1; dis 2; rm 1" << 1;
    QTest::newRow("previous: a hidden previous tab gives way to the right neighbour")
        << "rule prev; add a; add b; add c; add d; cur 3; cur 1; hide 3; rm 1" << 1;
    // Hiding a makes b current at 1, and x at 0 pushes it to 2. Hidden tabs keep their index and
    // are counted like the others.
    QTest::newRow("inserting keeps the current tab with hidden ones")
        << "add a; add b; hide 0; ins 0 x" << 2;
    QTest::newRow("out of range changes nothing") << "add a; dis 5; hide -1; en 3; show 9" << 0;
}

// What a bar answers of its tabs' text colours over one sequence of calls.
template <typename TBar> QList<QColor> TextColors() {
    // The answers come in this order: a tab with no colour set, the coloured tab, two indexes out
    // of range, both places after the coloured tab has moved from 1 to 2, and the colour taken
    // back with an invalid QColor. The write to index 5 must leave no trace in them.
    TBar Bar;
    for (const char* T : {"a", "b", "c"})
        Bar.addTab(T);
    QList<QColor> Seen;
    Seen << Bar.tabTextColor(0);
    Bar.setTabTextColor(1, QColor(200, 10, 20));
    Bar.setTabTextColor(5, Qt::red);
    Seen << Bar.tabTextColor(1) << Bar.tabTextColor(5) << Bar.tabTextColor(-1);
    Bar.moveTab(1, 2);
    Seen << Bar.tabTextColor(1) << Bar.tabTextColor(2);
    Bar.setTabTextColor(2, QColor());
    Seen << Bar.tabTextColor(2);
    return Seen;
}

} // namespace

// A test with a slot of the same name ending in _data runs once for each row that slot adds. The
// class has no fields: each test builds its own bars, so a test can be run alone or moved without
// regard to the others.
class TestQtTabApi : public QObject {
    Q_OBJECT

  private slots:
    void selectionFollowsQTabBar_data() {
        SelectionRows();
        // From b at 1, the move to 3 gives a c d b; moving a to 2 gives c d a b and leaves b at 3.
        // The last two moves, onto itself and out of range, must change nothing and report
        // nothing.
        QTest::newRow("moving the current tab")
            << "add a; add b; add c; add d; cur 1; mv 1 3; mv 0 2; mv 3 3; mv 0 9" << 3;
        // The current tab a is not the one moved, yet its index changes: c moved to the front
        // pushes a to 1, and moving c back returns it to 0.
        QTest::newRow("moving around the current tab")
            << "add a; add b; add c; mv 2 0; mv 0 2" << 0;
    }
    void selectionFollowsQTabBar() {
        QFETCH(QString, script);
        QFETCH(int, current);
        TRecorder<QTabBar> Theirs;
        TRecorder<QNimbTabBar> Ours;
        // Qt's bar runs the script first and its answers are the expected ones. The fixed index
        // checked afterwards is a second witness, so a script that both bars answer alike but not
        // as the row says still fails.
        const QStringList Expected = Run(Theirs, script, Theirs.Log);
        const QStringList Got = Run(Ours, script, Ours.Log);
        QCOMPARE(Got, Expected);
        QCOMPARE(Ours.currentIndex(), current);
        // The bar and the strip under it each answer for the current tab. Checking both catches a
        // bar that updates its own answer but not the strip that draws and handles the tabs.
        QCOMPARE(Ours.strip()->SelectedIndex(), current);
    }

    // On the close side a widget, none (nullptr) or the close button hidden takes the tab's
    // close button away, as in QTabBar: tabButton answers the widget or none, and a click where
    // the strip's button stood requests nothing; showing the button gives it back.
    void theCloseSideTakesTheCloseButtonsPlace_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a widget in its place") << "widget";
        QTest::newRow("none in its place") << "none";
        QTest::newRow("the close button hidden") << "hide";
    }
    void theCloseSideTakesTheCloseButtonsPlace() {
        QFETCH(QString, how);
        // The same steps run on either class, with its own name for the right side passed in. The
        // bar is created by the caller and becomes a child of Top, so it is deleted when Top goes
        // out of scope; only the text of the answer leaves the lambda.
        auto Answer = [&]<class B>(B* Bar, auto Right) {
            QWidget Top;
            Bar->setParent(&Top);
            Bar->setTabsClosable(true);
            for (const char* T : {"a", "b", "c"})
                Bar->addTab(T);
            // Mine stays null for both "none" and "hide". The two are told apart by what tabButton
            // answers: nothing when null was set, but still a button when the button was merely
            // hidden.
            QWidget* Mine = how == "widget" ? new QLabel("x") : nullptr;
            if (how == "hide")
                Bar->tabButton(1, Right)->hide();
            else
                Bar->setTabButton(1, Right, Mine);
            QWidget* Now = Bar->tabButton(1, Right);
            return QString(!Now          ? "none"
                           : Now == Mine ? "the widget"
                                         : "a button") +
                   (Now && Now->isVisible() ? ", shown" : "") +
                   (Bar->tabButton(2, Right) ? "; the next has one" : "");
        };
        QCOMPARE(Answer(new QNimbTabBar, QNimbTabBar::RightSide),
                 Answer(new QTabBar, QTabBar::RightSide));
        QWidget Top;
        auto* Bar = BarWith(Top, {"a", "b", "c"});
        Bar->setTabsClosable(true);
        Bar->strip()->SetHideCloseButton(false);
        // The pointer is fetched while the close button is still in place. It is used again only
        // in the "hide" case, because in the other two setTabButton puts something else there.
        QAbstractButton* Close =
            qobject_cast<QAbstractButton*>(Bar->tabButton(1, QNimbTabBar::RightSide));
        if (how == "hide")
            Close->hide();
        else
            Bar->setTabButton(1, QNimbTabBar::RightSide,
                              how == "widget" ? new QLabel("x") : nullptr);
        QVERIFY(ShowAlone(Top, *Bar));
        QSignalSpy Spy(Bar, &QNimbTabBar::tabCloseRequested);
        // The rectangles are read once, before the clicks. A close request does not remove a tab,
        // so the tabs stay where they are and the same points serve for all the clicks.
        const nimb::TRect Second = Bar->strip()->TabRect(1), Third = Bar->strip()->TabRect(2);
        QTest::mouseClick(Bar, Qt::LeftButton, {}, CloseButtonCentre(*Bar->strip(), Second.Right));
        QCOMPARE(Spy.count(), 0);
        // The third tab still has its close button, and the same calculation of the point must hit
        // it. Without this click, the zero before it could just as well come from clicking beside
        // the buttons.
        QTest::mouseClick(Bar, Qt::LeftButton, {}, CloseButtonCentre(*Bar->strip(), Third.Right));
        QCOMPARE(Spy.count(), 1);
        if (how == "hide") {
            // Showing the button gives the strip's own close button back, while this widget itself
            // stays invisible: it stands for the drawn button and takes no place over the tab. The
            // click then reaches the strip and the count goes from 1 to 2.
            Close->show();
            QVERIFY(!Close->isVisible());
            QTest::mouseClick(Bar, Qt::LeftButton, {},
                              CloseButtonCentre(*Bar->strip(), Second.Right));
            QCOMPARE(Spy.count(), 2);
        }
    }

    // Clicks and keys on a shown bar pass over disabled and hidden tabs as QTabBar's do: the
    // current index and the signals after each, from the same flags and the same current tab.
    void pointerAndKeysPassOverAsQTabBar_data() {
        QTest::addColumn<QString>("flags"); // per tab: '.' plain, 'd' disabled, 'h' hidden
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("action"); // "click I", "left" or "right"
        // The current index after, where ours differs from QTabBar's: Qt 6.4's keys step onto
        // hidden tabs, which the user cannot see; ours pass them by. -1: as QTabBar.
        QTest::addColumn<int>("after");
        QTest::newRow("a click on a disabled tab") << ".d.." << 0 << "click 1" << -1;
        QTest::newRow("a click on an enabled tab beside one") << ".d.." << 0 << "click 2" << -1;
        QTest::newRow("right over a disabled tab") << ".d.." << 0 << "right" << -1;
        QTest::newRow("left with none before") << "d..." << 1 << "left" << -1;
        QTest::newRow("right with none after") << "..d." << 1 << "right" << -1;
        // From 0 the key has to pass 1, disabled, and 2, hidden, and land on 3. In the next row
        // nothing usable lies to the right of 1, so the index stays there.
        QTest::newRow("right over disabled and hidden tabs") << ".dh." << 0 << "right" << 3;
        QTest::newRow("right with only hidden after") << "..dh" << 1 << "right" << 1;
        QTest::newRow("left over a hidden tab") << ".h.." << 2 << "left" << 0;
    }
    void pointerAndKeysPassOverAsQTabBar() {
        QFETCH(QString, flags);
        QFETCH(int, current);
        QFETCH(QString, action);
        QFETCH(int, after);
        auto Play = [&]<class B>(B* Bar) {
            QWidget Top;
            Bar->setParent(&Top);
            for (const char* T : {"alpha", "beta", "gamma", "delta"})
                Bar->addTab(T);
            // The current tab is set before the flags. None of the rows flags its own current tab,
            // so applying the flags does not move it and each case starts where the row says.
            Bar->setCurrentIndex(current);
            for (int I = 0; I < flags.size(); ++I) {
                Bar->setTabEnabled(I, flags[I] != 'd');
                Bar->setTabVisible(I, flags[I] != 'h');
            }
            // Answered as a list and not checked with QVERIFY, because that macro returns without
            // a value and would not compile in a lambda that answers one.
            if (!ShowAlone(Top, *Bar))
                return QStringList{"not shown"};
            Bar->setFocus();
            // The signals are connected after the bar is filled, flagged and shown, so the log
            // holds just what the click or key brings about, closed by the index it ends on.
            QStringList Log;
            QObject::connect(Bar, &B::currentChanged,
                             [&](int I) { Log << QString("current %1").arg(I); });
            QObject::connect(Bar, &B::tabBarClicked,
                             [&](int I) { Log << QString("clicked %1").arg(I); });
            if (action.startsWith("click"))
                QTest::mouseClick(Bar, Qt::LeftButton, {},
                                  Bar->tabRect(action.section(' ', 1).toInt()).center());
            else
                QTest::keyClick(Bar, action == "left" ? Qt::Key_Left : Qt::Key_Right);
            Log << QString("= %1").arg(Bar->currentIndex());
            return Log;
        };
        const QStringList Ours = Play(new QNimbTabBar);
        // Where the row names an index of its own, Qt's bar is not asked, and only the last entry,
        // the final index, is checked. With -1 the whole log has to match, signals and their order
        // included.
        if (after >= 0) {
            QCOMPARE(Ours.last(), QString("= %1").arg(after));
            return;
        }
        const QStringList Theirs = Play(new QTabBar);
        QCOMPARE(Ours, Theirs);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab over the widget (as from its pages) step through the enabled
    // tabs, wrapping round, as QTabWidget's do.
    void ctrlTabStepsThroughThePages_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("current");
        QTest::newRow("to the next") << "...." << 1;
        QTest::newRow("wrapping round") << "...." << 3;
        QTest::newRow("over a disabled tab") << ".d.." << 0;
        QTest::newRow("over disabled tabs round the end") << "..dd" << 1;
    }
    void ctrlTabStepsThroughThePages() {
        QFETCH(QString, flags);
        QFETCH(int, current);
        // The four keys are two steps forward and two back. From 3 with all tabs enabled the
        // indexes run 0, 1, 0, 3; from 0 with the second tab disabled they run 2, 3, 2, 0.
        auto Steps = [&]<class W>(W& Tabs) {
            for (const char* T : {"a", "b", "c", "d"})
                Tabs.addTab(new QLabel(T), T);
            Tabs.setCurrentIndex(current);
            for (int I = 0; I < flags.size(); ++I)
                Tabs.setTabEnabled(I, flags[I] != 'd');
            QList<int> Seen;
            for (const Qt::KeyboardModifiers Mods : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                     Qt::KeyboardModifiers(Qt::ControlModifier),
                                                     Qt::ControlModifier | Qt::ShiftModifier}) {
                QTest::keyClick(&Tabs, Qt::Key_Tab, Mods);
                Seen << Tabs.currentIndex();
            }
            // The step back is tried a second time as Backtab, because Shift+Tab may arrive from
            // the platform as either key, and the widget has to treat them alike.
            QTest::keyClick(&Tabs, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            Seen << Tabs.currentIndex();
            return Seen;
        };
        QTabWidget Theirs;
        QNimbTabWidget Ours;
        QCOMPARE(Steps(Ours), Steps(Theirs));
    }

    // A tab's widgets (setTabButton): answered by tabButton, the bar's children, moving with
    // their tab, deleted with it, as QTabBar keeps them; and standing inside their tab.
    void tabButtonsFollowTheirTabs_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("leftAt");  // where the left widget's tab stands after the step
        QTest::addColumn<int>("rightAt"); // the same for the right widget; -1: deleted
        QTest::newRow("as set") << "" << 1 << 2;
        // Moving alpha to the end gives beta, gamma, delta, alpha, so the left widget's tab goes
        // from 1 to 0 and the right widget's from 2 to 1, though neither tab was itself moved.
        QTest::newRow("a tab moved past them") << "mv 0 3" << 0 << 1;
        QTest::newRow("their tabs swapped") << "mv 1 2" << 2 << 1;
        QTest::newRow("a tab inserted before them") << "ins 0 x" << 2 << 3;
        QTest::newRow("the right widget's tab removed") << "rm 2" << 1 << -1;
    }
    void tabButtonsFollowTheirTabs() {
        QFETCH(QString, step);
        QFETCH(int, leftAt);
        QFETCH(int, rightAt);
        // A check that fails in here leaves only the lambda, so the second call still runs and a
        // failure on Qt's bar does not keep ours from being tested. The parent Top deletes the bar
        // at the end.
        auto Check = [&]<class B>(B* Made, auto Left, auto Right) {
            QWidget Top;
            B& Bar = *Made;
            Bar.setParent(&Top);
            for (const char* T : {"alpha", "beta", "gamma", "delta"})
                Bar.addTab(T);
            // QPointer turns null when its widget is deleted, which is how the test can ask about
            // the right widget after its tab was removed without touching freed memory.
            QPointer<QWidget> L = new QLabel("L"), R = new QLabel("R");
            Bar.setTabButton(1, Left, L);
            Bar.setTabButton(2, Right, R);
            QCOMPARE(L->parentWidget(), &Bar);
            QVERIFY(ShowAlone(Top, Bar));
            // The bars here are plain ones that record nothing, so this list stays empty and Run
            // is used just to carry out the step.
            QStringList Log;
            Run(Bar, step, Log);
            // A widget given up with deleteLater is really deleted here, since processEvents on
            // its own does not deliver deferred deletes. The events handled after it let the bar
            // put the remaining widgets in their new places before these are measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QCOMPARE(Bar.tabButton(leftAt, Left), L.data());
            if (rightAt < 0) {
                QVERIFY(!R);
            } else {
                QCOMPARE(Bar.tabButton(rightAt, Right), R.data());
                QVERIFY(R->isVisible());
                QVERIFY(Bar.tabRect(rightAt).contains(R->geometry()));
            }
            QVERIFY(L->isVisible());
            QVERIFY(Bar.tabRect(leftAt).contains(L->geometry()));
            QCOMPARE(Bar.tabButton(9, Left), nullptr);
            // The left widget stands before the middle of its tab.
            QVERIFY(L->geometry().left() < Bar.tabRect(leftAt).center().x());
        };
        Check(new QTabBar, QTabBar::LeftSide, QTabBar::RightSide);
        Check(new QNimbTabBar, QNimbTabBar::LeftSide, QNimbTabBar::RightSide);
    }

    // A tab's widgets follow a scrolled strip: hidden while their tab is out of the run or
    // hidden, shown inside it once it is scrolled into view.
    void tabButtonsFollowAScrolledStrip() {
        QWidget Top;
        // The bar lives on the stack and is also a child of Top. Declared after Top, it is
        // destroyed first and takes itself off its parent's list; the other way round, Top would
        // try to delete an object that is not on the heap.
        QNimbTabBar Bar(&Top);
        Bar.setUsesScrollButtons(true);
        for (int I = 0; I < 30; ++I)
            Bar.addTab(QString("tab %1").arg(I));
        QPointer<QWidget> W = new QLabel("W");
        Bar.setTabButton(20, QNimbTabBar::RightSide, W);
        QVERIFY(ShowAlone(Top, Bar));
        QCoreApplication::processEvents();
        // Thirty tabs do not fit, so tab 20 starts outside the visible run. A tab outside it
        // answers an empty rectangle, and its widget has to be hidden because there is no place
        // for it.
        QVERIFY(Bar.tabRect(20).isEmpty());
        QVERIFY(!W->isVisible());
        Bar.setCurrentIndex(20);
        QCoreApplication::processEvents();
        QVERIFY(!Bar.tabRect(20).isEmpty());
        QVERIFY(W->isVisible());
        QVERIFY(Bar.tabRect(20).contains(W->geometry()));
        // The current tab is moved off 20 first. Hiding the current tab would also move the
        // selection, and the test is about the hiding alone.
        Bar.setCurrentIndex(19);
        Bar.setTabVisible(20, false);
        QCoreApplication::processEvents();
        QVERIFY(!W->isVisible());
        // Another widget in its place: the first one is hidden and left to the program.
        Bar.setTabVisible(20, true);
        auto* Other = new QLabel("O");
        Bar.setTabButton(20, QNimbTabBar::RightSide, Other);
        QCoreApplication::processEvents();
        // Being replaced differs from losing the tab: the widget is hidden but not deleted, so the
        // test still has it and deletes it itself at the end.
        QVERIFY(W && !W->isVisible());
        QVERIFY(Other->isVisible());
        delete W;
    }

    // With tabsClosable, the close side's button stands for the strip's close button: its
    // click() requests the close as QTabBar's does, and not for a disabled tab.
    void theCloseSidesButtonRequestsTheClose() {
        // The button is fetched once and clicked before and after its tab moves from 1 to 2, so
        // the expected requests are 1 and then 2. The index has to be looked up at the time of the
        // click; one stored when the button was made would answer 1 twice.
        auto Requests = [](auto& Bar, auto Side) {
            for (const char* T : {"a", "b", "c"})
                Bar.addTab(T);
            // Turned on after the tabs were added, so tabs already there have to be given their
            // buttons as well.
            Bar.setTabsClosable(true);
            QSignalSpy Spy(&Bar, &std::remove_reference_t<decltype(Bar)>::tabCloseRequested);
            auto* Button = qobject_cast<QAbstractButton*>(Bar.tabButton(1, Side));
            // An answer of -99, which is no tab's index, marks a missing button and keeps the test
            // from calling click() on null.
            if (!Button)
                return QList<int>{-99};
            Button->click();
            Bar.moveTab(1, 2);
            Button->click();
            QList<int> Out;
            for (const auto& Args : Spy)
                Out << Args.at(0).toInt();
            return Out;
        };
        QTabBar Theirs;
        QNimbTabBar Ours;
        QCOMPARE(Requests(Ours, QNimbTabBar::RightSide), Requests(Theirs, QTabBar::RightSide));
        // A fresh spy, so that the two requests made above are not counted. A click() on the
        // button of a disabled tab must not come through as a request.
        QSignalSpy Spy(&Ours, &QNimbTabBar::tabCloseRequested);
        Ours.setTabEnabled(0, false);
        qobject_cast<QAbstractButton*>(Ours.tabButton(0, QNimbTabBar::RightSide))->click();
        QCOMPARE(Spy.count(), 0);
        // Without tabsClosable and without a widget set, both sides answer null; the button exists
        // only as long as there is a close button for it to stand for.
        QNimbTabBar Plain;
        Plain.addTab("a");
        QCOMPARE(Plain.tabButton(0, QNimbTabBar::RightSide), nullptr);
        QCOMPARE(Plain.tabButton(0, QNimbTabBar::LeftSide), nullptr);
    }

    // The row added here has the same script as the one added for the widgets, with another
    // result: the bar stays on the hidden tab at 1, while the widget goes to the shown one at 0.
    // That is why it is not among the shared rows.
    void availabilityFollowsQTabBar_data() {
        AvailabilityRows();
        QTest::newRow("showing a tab while the current is hidden moves nothing")
            << "add a; add b; hide 0; hide 1; show 0" << 1;
    }
    void availabilityFollowsQTabBar() {
        QFETCH(QString, script);
        QFETCH(int, current);
        TRecorder<QTabBar> Theirs;
        TRecorder<QNimbTabBar> Ours;
        const QStringList Expected = Run(Theirs, script, Theirs.Log);
        const QStringList Got = Run(Ours, script, Ours.Log);
        QCOMPARE(Got, Expected);
        QCOMPARE(Ours.currentIndex(), current);
        QCOMPARE(Ours.strip()->SelectedIndex(), current);
    }

    // The widget goes further than its bar here: showing a while the current b is hidden makes a
    // current, so the script ends at 0.
    void availabilityFollowsQTabWidget_data() {
        AvailabilityRows();
        QTest::newRow("a tab shown while the current is hidden becomes current")
            << "add a; add b; hide 0; hide 1; show 0" << 0;
    }
    void availabilityFollowsQTabWidget() {
        QFETCH(QString, script);
        QFETCH(int, current);
        TWidgetRecorder<QTabWidget> Theirs;
        TWidgetRecorder<QNimbTabWidget> Ours;
        // On widgets each line of the answer also ends in the text of the current page, so the
        // comparison covers the page on show as well as the index.
        const QStringList Expected = Run(Theirs, script, Theirs.Log);
        const QStringList Got = Run(Ours, script, Ours.Log);
        QCOMPARE(Got, Expected);
        QCOMPARE(Ours.currentIndex(), current);
        // As QTabWidget, a disabled tab's page is disabled.
        for (int I = 0; I < Ours.count(); ++I)
            QCOMPARE(Ours.widget(I)->isEnabled(), Theirs.widget(I)->isEnabled());
    }

    void selectionFollowsQTabWidget_data() {
        SelectionRows();
        QTest::newRow("clear") << "add a; add b; add c; cur 1; clear" << -1;
        // Deleting page b leaves a c with c current at 1; deleting a leaves c at 0; d comes in at
        // 1 without being selected, and deleting its page leaves c current at 0.
        QTest::newRow("a page deleted takes its tab")
            << "add a; add b; add c; cur 1; del 1; del 0; add d; del 1" << 0;
        QTest::newRow("a current page set by widget")
            << "add a; add b; page 1; page 7; page 0" << 0;
    }
    void selectionFollowsQTabWidget() {
        QFETCH(QString, script);
        QFETCH(int, current);
        TWidgetRecorder<QTabWidget> Theirs;
        TWidgetRecorder<QNimbTabWidget> Ours;
        const QStringList Expected = Run(Theirs, script, Theirs.Log);
        const QStringList Got = Run(Ours, script, Ours.Log);
        QCOMPARE(Got, Expected);
        QCOMPARE(Ours.currentIndex(), current);
    }

    // The elide mode is given back as it was set, as QTabBar keeps it, and cuts the strip's
    // captions there.
    void elideModeAsQTabBarKeepsIt() {
        QNimbTabBar Ours;
        QTabBar Theirs;
        // Qt names the side that is cut and the strip the part of the caption, so ElideLeft pairs
        // with ceStart and ElideRight with ceEnd. ElideRight, the default checked below, comes
        // last, so that setting it is a real change from ElideNone.
        const struct {
            Qt::TextElideMode Mode;
            nimb::ECaptionElide Strip;
        } Rows[] = {{Qt::ElideLeft, nimb::ceStart},
                    {Qt::ElideMiddle, nimb::ceMiddle},
                    {Qt::ElideNone, nimb::ceNone},
                    {Qt::ElideRight, nimb::ceEnd}};
        QCOMPARE(Ours.elideMode(), Qt::ElideRight);
        for (const auto& R : Rows) {
            Ours.setElideMode(R.Mode);
            Theirs.setElideMode(R.Mode);
            QCOMPARE(Ours.elideMode(), Theirs.elideMode());
            // Read through the meta-object as well, which fails if the property is not declared or
            // its type does not convert back to Qt's enum.
            QCOMPARE(Ours.property("elideMode").value<Qt::TextElideMode>(), R.Mode);
            QCOMPARE(Ours.strip()->CaptionElide(), R.Strip);
        }
    }

    // A tab's text colour is given back as it was given and follows its tab, invalid before
    // one is and out of range, as QTabBar keeps it; the strip draws the caption in it.
    void textColorsAsQTabBarKeepsThem() {
        QCOMPARE(TextColors<QNimbTabBar>(), TextColors<QTabBar>());
        QNimbTabBar Bar;
        Bar.addTab("a");
        Bar.setTabTextColor(0, QColor(200, 10, 20));
        // The strip has a colour type of its own, so the value is checked after conversion. An
        // invalid QColor has to become clNone there, the strip's mark for no colour of its own,
        // and not some real colour.
        QCOMPARE(Bar.strip()->Tabs()->GetItem(0)->TextColor(),
                 nimb::TColor(nimb::RGB(200, 10, 20)));
        Bar.setTabTextColor(0, QColor());
        QCOMPARE(Bar.strip()->Tabs()->GetItem(0)->TextColor(), nimb::clNone);
    }

    // What the bar keeps per tab moves with its tab and goes with it.
    void perTabValuesFollowTheirTabs() {
        QNimbTabBar Bar;
        for (const char* T : {"a", "b", "c"})
            Bar.addTab(T);
        Bar.setTabData(0, 10);
        Bar.setTabData(2, QString("c's"));
        Bar.setTabToolTip(1, "Tip b");
        Bar.setTabWhatsThis(2, "What c");
        Bar.setAccessibleTabName(0, "Alpha");
        // The interface stays with Qt's accessibility code and is not deleted here. It is asked
        // for once, before the move, so its children must answer for the tabs as they stand at the
        // time of each question.
        QAccessibleInterface* Tabs = QAccessible::queryAccessibleInterface(&Bar);
        QVERIFY(Tabs);
        QCOMPARE(Tabs->child(0)->text(QAccessible::Name), QString("Alpha"));
        // A tab without an accessible name of its own answers its text, as b does here.
        QCOMPARE(Tabs->child(1)->text(QAccessible::Name), QString("b"));
        // The order goes from a b c to b c a. The values of a are now expected at 2, those of b at
        // 0 and those of c at 1.
        Bar.moveTab(0, 2);
        QCOMPARE(Tabs->child(2)->text(QAccessible::Name), QString("Alpha"));
        // A description ends with the tab's place among the tabs.
        QCOMPARE(Tabs->child(2)->text(QAccessible::Description), QString("3 of 3"));
        QCOMPARE(Tabs->child(0)->text(QAccessible::Description), QString("Tip b, 1 of 3"));
        QCOMPARE(Bar.tabText(2), QString("a"));
        QCOMPARE(Bar.tabData(2), QVariant(10));
        QCOMPARE(Bar.accessibleTabName(2), QString("Alpha"));
        QCOMPARE(Bar.tabData(1), QVariant(QString("c's")));
        QCOMPARE(Bar.tabWhatsThis(1), QString("What c"));
        QCOMPARE(Bar.tabToolTip(0), QString("Tip b"));
        QCOMPARE(Bar.strip()->Tabs()->GetItem(0)->Hint(), std::string("Tip b"));
        // Removing b leaves c and a, so the values of c are at 0. The new tab inserted there next
        // must start empty and push them to 1, not take over what the index held before.
        Bar.removeTab(0);
        QCOMPARE(Bar.tabData(0), QVariant(QString("c's")));
        Bar.insertTab(0, "new");
        QCOMPARE(Bar.tabData(0), QVariant());
        QCOMPARE(Bar.tabWhatsThis(0), QString());
        QCOMPARE(Bar.tabData(1), QVariant(QString("c's")));
        // A tab the strip adds or deletes itself keeps the records in step.
        Bar.strip()->AddTab();
        // The strip added this tab without insertTab being called on the bar. Its record must
        // exist and be empty; if the bar missed the change, the records would be shorter than the
        // row of tabs and later indexes would be off.
        QCOMPARE(Bar.tabData(3), QVariant());
        Bar.strip()->DeleteTab(0);
        QCOMPARE(Bar.tabData(0), QVariant(QString("c's")));
        QCOMPARE(Bar.tabData(1), QVariant(10));
        // Out of range: empty answers, and writes that change nothing.
        Bar.setTabData(7, 1);
        Bar.setTabText(-1, "x");
        QCOMPARE(Bar.tabData(7), QVariant());
        QCOMPARE(Bar.tabText(-1), QString());
        QCOMPARE(Bar.tabIcon(9).isNull(), true);
        QCOMPARE(Bar.tabRect(9), QRect());
    }

    // Tabs the strip deletes itself (its close buttons, the Delete key, a program's DeleteTab)
    // follow QTabBar's rules as removeTab does, and report once.
    void theStripsOwnDeletesFollowTheRules_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("after");
        QTest::addColumn<QList<int>>("reported");
        // The index is 1 before and after, yet one signal is expected, because another tab now has
        // that index. For a tab deleted after the current one nothing is reported, since neither
        // the index nor the tab changes.
        QTest::newRow("right, the current tab") << "right" << 1 << 1 << 1 << QList<int>{1};
        QTest::newRow("left, the current tab") << "left" << 2 << 2 << 1 << QList<int>{1};
        // The current tab went straight from 0 to 3, so the previous tab is the first one, and
        // deleting 3 goes back to 0.
        QTest::newRow("previous, the current tab") << "prev" << 3 << 3 << 0 << QList<int>{0};
        // Here the selected tab stays the same, but its index falls from 2 to 1, and that alone is
        // reported.
        QTest::newRow("a tab before the current") << "right" << 2 << 0 << 1 << QList<int>{1};
        QTest::newRow("a tab after the current") << "right" << 1 << 3 << 1 << QList<int>{};
        QTest::newRow("the last tab, current") << "right" << 3 << 3 << 2 << QList<int>{2};
    }
    void theStripsOwnDeletesFollowTheRules() {
        QFETCH(QString, rule);
        QFETCH(int, current);
        QFETCH(int, deleted);
        QFETCH(int, after);
        QFETCH(QList<int>, reported);
        // Each row runs twice on a new bar, first through DeleteTab and then through a click on
        // the close button, since both must follow the same rule.
        for (const bool ByProgram : {true, false}) {
            QWidget Top;
            auto* Bar = BarWith(Top, {"one", "two", "three", "four"});
            Bar->setSelectionBehaviorOnRemove(rule == "left"    ? QNimbTabBar::SelectLeftTab
                                              : rule == "right" ? QNimbTabBar::SelectRightTab
                                                                : QNimbTabBar::SelectPreviousTab);
            QVERIFY(ShowAlone(Top, *Bar));
            Bar->setCurrentIndex(current);
            // Finds the text of the tab that should end up current, read before the deletion. Tabs
            // behind the deleted one move down by one: with 1 deleted and 1 expected, that tab is
            // now at 2, "three"; with 3 deleted and 1 expected, it is already at 1, "two".
            const QString Kept = Bar->tabText(after < deleted ? after : after + 1);
            QSignalSpy Changed(Bar, &QNimbTabBar::currentChanged);
            if (ByProgram) {
                Bar->strip()->DeleteTab(deleted);
            } else {
                // The strip's own close button, under the pointer.
                Bar->strip()->SetShowCloseButtons(true);
                // QRect::right() is the last pixel inside the rectangle, so one is added to get
                // the outer edge, the form in which the strip's own rectangles give their right
                // side.
                const QPoint Close =
                    CloseButtonCentre(*Bar->strip(), Bar->tabRect(deleted).right() + 1);
                QTest::mouseMove(Bar, Close);
                QTest::mouseClick(Bar, Qt::LeftButton, {}, Close);
            }
            QCOMPARE(Bar->count(), 3);
            QCOMPARE(Bar->currentIndex(), after);
            QCOMPARE(Bar->tabText(after), Kept);
            QList<int> Got;
            for (const QList<QVariant>& Args : Changed)
                Got << Args[0].toInt();
            QCOMPARE(Got, reported);
        }
    }

    // A tab's tooltip shows as Qt's tooltip, and its What's This text in What's This mode.
    void tooltipsAndWhatsThisOverTheTabs() {
        QWidget Top;
        auto* Bar = BarWith(Top, {"one", "two", "three"});
        QVERIFY(ShowAlone(Top, *Bar));
        Bar->setTabToolTip(1, "The second");
        Bar->setTabWhatsThis(2, "The third, explained");
        // The help event is sent straight to the bar, with no waiting for the pointer to rest. It
        // carries the point in the bar's own and in screen coordinates, and the answer tells
        // whether the bar accepted it.
        auto Ask = [&](QEvent::Type Type, int Tab) {
            const QPoint At = Bar->tabRect(Tab).center();
            QHelpEvent Help(Type, At, Bar->mapToGlobal(At));
            QApplication::sendEvent(Bar, &Help);
            return Help.isAccepted();
        };
        QVERIFY(!Bar->strip()->ShowHint());
        Ask(QEvent::ToolTip, 1);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("The second"));
        Ask(QEvent::ToolTip, 0);
        // Polled, because QToolTip hides its window after a short delay and not at once.
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(Ask(QEvent::QueryWhatsThis, 2));
        // An event starts out accepted, so this answer means that the bar refused it: a tab
        // without What's This text must say so, or the What's This cursor would promise an
        // explanation that is not there.
        QVERIFY(!Ask(QEvent::QueryWhatsThis, 1));
    }

    // An icon is drawn for the widget's ratio at iconSize, from the icon's best image.
    void iconsBecomeTheTabsPictures() {
        QNimbTabBar Bar;
        Bar.addTab("a");
        // The two images differ in colour so that a single pixel tells which one was used: blue
        // for the 16-pixel image at the default icon size, red for the 64-pixel image scaled down
        // to 32.
        QPixmap Big(64, 64);
        Big.fill(Qt::red);
        QPixmap Small(16, 16);
        Small.fill(Qt::blue);
        QIcon Icon;
        Icon.addPixmap(Big);
        Icon.addPixmap(Small);
        Bar.setTabIcon(0, Icon);
        const nimb::TPicture* Picture = Bar.strip()->Tabs()->GetItem(0)->Picture();
        QCOMPARE(Picture->Width(), 16);
        QCOMPARE(Picture->Height(), 16);
        QCOMPARE(Bar.tabIcon(0).cacheKey(), Icon.cacheKey());
        auto* Image = dynamic_cast<const nimb::TIcon*>(Picture->Graphic());
        QVERIFY(Image);
        QCOMPARE(Image->Image().Pixel(8, 8), 0xFF0000FFu); // the 16-pixel image, blue
        Bar.setIconSize(QSize(32, 32));
        QCOMPARE(Picture->Width(), 32);
        // The graphic is fetched again after the size change. The picture object stays with the
        // tab, but the image in it is made anew.
        QCOMPARE(dynamic_cast<const nimb::TIcon*>(Picture->Graphic())->Image().Pixel(8, 8),
                 0xFFFF0000u);
        Bar.setIconSize(QSize(-5, 1 << 30));
        // Each side is bounded by itself: -5 becomes 0 and the huge height becomes MaxIconSize. A
        // width of 0 leaves nothing to draw, so the picture is emptied; the icon itself is kept,
        // and a usable size brings the picture back.
        QCOMPARE(Bar.iconSize(), QSize(0, QNimbTabBar::MaxIconSize));
        QCOMPARE(Picture->Graphic(), nullptr);
        Bar.setIconSize(QSize(32, 32));
        QCOMPARE(Picture->Width(), 32);
        Bar.setTabIcon(0, QIcon());
        QCOMPARE(Picture->Graphic(), nullptr);
        const int Added = Bar.addTab(Icon, "b");
        QCOMPARE(Bar.strip()->Tabs()->GetItem(Added)->Picture()->Width(), 32);
    }

    // autoHide: hidden with fewer than two tabs, as Qt's bar is.
    void autoHideFollowsTheCount() {
        QWidget TopTheirs, TopOurs;
        auto* Theirs = new QTabBar(&TopTheirs);
        auto* Ours = new QNimbTabBar(&TopOurs);
        // Runs the same call on both bars and compares them after each one. isHidden is asked and
        // not isVisible, because the parents are not shown and isVisible would be false for both
        // bars whatever autoHide does.
        auto Both = [&](auto F) {
            F(static_cast<QTabBar*>(Theirs));
            F(Ours);
            QCOMPARE(Ours->isHidden(), Theirs->isHidden());
        };
        Both([](auto* B) { B->addTab("a"); });
        Both([](auto* B) { B->setAutoHide(true); });
        QVERIFY(Ours->isHidden());
        Both([](auto* B) { B->addTab("b"); });
        QVERIFY(!Ours->isHidden());
        Both([](auto* B) { B->removeTab(0); });
        QVERIFY(Ours->isHidden());
        // Between changes of the count the program may still show it.
        Both([](auto* B) { B->show(); });
        // An ordinary event reaches the bar after the program has shown it. The bar must not apply
        // autoHide again at that point, but wait for the next change of the count.
        Both([](auto* B) {
            QMouseEvent Move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(B, &Move);
        });
        QVERIFY(!Ours->isHidden());
        Both([](auto* B) { B->hide(); });
        Both([](auto* B) { B->setAutoHide(false); });
        // Turning autoHide off shows the bar again even though the program had hidden it just
        // before, as Qt's bar does with the same calls.
        QVERIFY(!Ours->isHidden());
        QVERIFY(Ours->autoHide() == false);
    }

    void propertiesAreStoredAndMapped() {
        QNimbTabBar Bar;
        QCOMPARE(Bar.shape(), QNimbTabBar::RoundedNorth);
        Bar.setShape(QNimbTabBar::RoundedWest);
        // Reading through property() checks the declaration that Designer and style sheets depend
        // on, besides the setter. Some values here are merely stored and given back; scroll
        // buttons, movable and tabsClosable must also reach the strip.
        QCOMPARE(Bar.property("shape").value<QNimbTabBar::Shape>(), QNimbTabBar::RoundedWest);
        QCOMPARE(Bar.usesScrollButtons(), false);
        Bar.setUsesScrollButtons(true);
        QCOMPARE(Bar.strip()->PaintStyle(), nimb::psScroll);
        Bar.setUsesScrollButtons(false);
        QCOMPARE(Bar.strip()->PaintStyle(), nimb::psStretch);
        Bar.setMovable(true);
        QVERIFY(Bar.strip()->AllowReorder());
        QVERIFY(Bar.isMovable());
        Bar.setTabsClosable(true);
        QVERIFY(Bar.strip()->ShowCloseButtons());
        QCOMPARE(Bar.property("tabsClosable").toBool(), true);
        QCOMPARE(Bar.iconSize(), QSize(16, 16));
        QVERIFY(Bar.drawBase());
        Bar.setDrawBase(false);
        QVERIFY(!Bar.drawBase());
        Bar.setDocumentMode(true);
        QVERIFY(Bar.documentMode());
        Bar.setChangeCurrentOnDrag(true);
        QVERIFY(Bar.changeCurrentOnDrag());
        QCOMPARE(Bar.selectionBehaviorOnRemove(), QNimbTabBar::SelectRightTab);
        Bar.setProperty("selectionBehaviorOnRemove", QNimbTabBar::SelectPreviousTab);
        QCOMPARE(Bar.selectionBehaviorOnRemove(), QNimbTabBar::SelectPreviousTab);
    }

    // tabBarClicked comes for a press of every button, before the selection, with -1 off the
    // tabs; only the left button selects. tabBarDoubleClicked names the tab or -1.
    void clicksReachTabBarClicked_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("onTab");
        QTest::newRow("left on a tab") << Qt::LeftButton << true;
        QTest::newRow("right on a tab") << Qt::RightButton << true;
        QTest::newRow("middle on a tab") << Qt::MiddleButton << true;
        QTest::newRow("back on a tab") << Qt::BackButton << true;
        QTest::newRow("left off the tabs") << Qt::LeftButton << false;
        QTest::newRow("right off the tabs") << Qt::RightButton << false;
    }
    void clicksReachTabBarClicked() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, onTab);
        QStringList Logs[2];
        // The bar outlives this call and is deleted by the test, so it is taken off Top at the
        // end; otherwise Top would delete it on leaving the scope.
        auto Drive = [&](auto* Bar, QStringList& Log) {
            QWidget Top;
            Bar->setParent(&Top);
            for (const char* T : {"one", "two", "three"})
                Bar->addTab(T);
            QVERIFY(ShowAlone(Top, *Bar));
            using B = std::remove_pointer_t<decltype(Bar)>;
            QObject::connect(Bar, &B::tabBarClicked,
                             [&](int I) { Log << QString("click %1").arg(I); });
            QObject::connect(Bar, &B::tabBarDoubleClicked,
                             [&](int I) { Log << QString("double %1").arg(I); });
            QObject::connect(Bar, &B::currentChanged,
                             [&](int I) { Log << QString("current %1").arg(I); });
            // The second point has to lie to the right of the last tab on both bars. That is why
            // Qt's bar is told not to expand below: its tabs would otherwise stretch over that
            // point.
            const QPoint At = onTab ? Bar->tabRect(2).center() : QPoint(480, 10);
            QTest::mouseMove(Bar, At);
            QTest::mouseClick(Bar, button, {}, At);
            // Separates the single click from the double click, which brings presses of its own.
            // Without the mark, a signal that moved from one to the other could go unnoticed.
            Log << "|";
            QTest::mouseDClick(Bar, button, {}, At);
            Bar->setParent(nullptr);
        };
        auto* Theirs = new QTabBar;
        Theirs->setExpanding(false);
        Drive(Theirs, Logs[0]);
        auto* Ours = new QNimbTabBar;
        Drive(Ours, Logs[1]);
        QCOMPARE(Logs[1], Logs[0]);
        // Equal logs could both lack the signal, so the expected index, 2 on the tab or -1 off the
        // tabs, is looked for by itself.
        QVERIFY(Logs[1].contains(QString("click %1").arg(onTab ? 2 : -1)));
        delete Theirs;
        delete Ours;
    }

    // expanding: the tabs share the bar's width, and go back to their own when it is off.
    void expandingTabsShareTheWidth() {
        QWidget Top;
        auto* Bar = BarWith(Top, {"one", "two", "three"});
        QVERIFY(ShowAlone(Top, *Bar));
        const int Own = Bar->tabRect(0).width();
        const QSize Hint = Bar->sizeHint();
        // Makes sure there is room to spare first; with tabs that already filled the bar,
        // expanding could not be seen to widen them.
        QVERIFY(Bar->tabRect(2).right() < 400);
        Bar->setExpanding(true);
        QVERIFY(Bar->expanding());
        // The last tab reaches the add button (the strip shares whole pixels).
        const nimb::TNimbTabs* S = Bar->strip();
        // The tabs may use the width up to the add button and its offset. Shared in whole pixels,
        // some may be left over: four tabs in 463 pixels get 115 each and leave 3, which is the
        // slack allowed in the checks.
        const int End = Bar->width() - S->AddButtonBitmap()->Width() - S->AddButtonX();
        QVERIFY2(Bar->tabRect(2).right() + 1 >= End - 3, "the last tab reaches the end");
        QVERIFY(Bar->tabRect(0).width() > Own);
        // The size hint stays that of the tabs at their own widths. If it followed the stretched
        // tabs, a layout would be told that the bar needs the width it had merely been given.
        QCOMPARE(Bar->sizeHint(), Hint);
        Bar->addTab("four");
        QVERIFY(Bar->tabRect(3).right() + 1 >= End - 3);
        Bar->removeTab(3);
        Bar->setExpanding(false);
        QCOMPARE(Bar->tabRect(0).width(), Own);
    }

    // tabLayoutChange follows every change of the tabs' places.
    void tabLayoutChangeFollowsThePlaces() {
        struct TCounting : QNimbTabBar {
            int Changes = 0;
            void tabLayoutChange() override { ++Changes; }
        } Bar;
        int Before = Bar.Changes;
        // Answers whether a notice came since the last question and moves the mark, so each check
        // speaks for the one call before it. More than one notice for a call is accepted.
        auto Changed = [&] {
            const bool Yes = Bar.Changes > Before;
            Before = Bar.Changes;
            return Yes;
        };
        Bar.addTab("a");
        QVERIFY(Changed());
        Bar.insertTab(0, "b");
        QVERIFY(Changed());
        Bar.moveTab(0, 1);
        QVERIFY(Changed());
        Bar.setTabText(0, "longer");
        QVERIFY(Changed());
        Bar.removeTab(0);
        QVERIFY(Changed());
        // One tab is left and it is already current, so this call and the read after it move
        // nothing and must bring no notice.
        Bar.setCurrentIndex(0);
        Bar.tabText(0);
        QVERIFY(!Changed());
    }

    // A subclass's tab sizes make the bar's size hints.
    void tabSizeHintsMakeTheSizeHints() {
        // The two sizes differ from each other and are fixed, so the sums below show which of the
        // two virtuals each hint was built from.
        struct TSized : QNimbTabBar {
            QSize tabSizeHint(int) const override { return {50, 20}; }
            QSize minimumTabSizeHint(int) const override { return {30, 20}; }
        } Sized;
        QNimbTabBar Plain;
        for (QNimbTabBar* B : {static_cast<QNimbTabBar*>(&Sized), &Plain})
            for (const char* T : {"one", "two", "three"})
                B->addTab(T);
        const int Overlap = Plain.strip()->TabsOverlapping();
        const int Add =
            Plain.strip()->ShowAddButton() ? Plain.strip()->AddButtonBitmap()->Width() : 0;
        // Three tabs side by side overlap in two places, so the hint is 150 less two overlaps,
        // plus the add button if it is shown. The minimum is a plain 90 plus the button, without
        // the overlap taken off.
        QCOMPARE(Sized.sizeHint().width(), 3 * 50 - 2 * Overlap + Add);
        QCOMPARE(Sized.minimumSizeHint().width(), 3 * 30 + Add);
        QCOMPARE(Plain.sizeHint().width(), 3 * Plain.strip()->MaxTabWidth() - 2 * Overlap + Add);
        // The height of 20 from the subclass does not enter the bar's hint; the height matches
        // that of a bar without the overrides.
        QCOMPARE(Sized.sizeHint().height(), Plain.sizeHint().height());
    }

    // With tabsClosable a close button asks, and the tab stays until the program removes it.
    void closeButtonsAskWithTabsClosable() {
        QWidget Top;
        auto* Bar = BarWith(Top, {"one", "two", "three"});
        Bar->setTabsClosable(true);
        QVERIFY(ShowAlone(Top, *Bar));
        QSignalSpy Asked(Bar, &QNimbTabBar::tabCloseRequested);
        QSignalSpy Clicked(Bar, &QNimbTabBar::tabBarClicked);
        const QPoint Close = CloseButtonCentre(*Bar->strip(), Bar->tabRect(1).right() + 1);
        QTest::mouseMove(Bar, Close);
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Close);
        QCOMPARE(Asked.count(), 1);
        QCOMPARE(Asked[0][0].toInt(), 1);
        QCOMPARE(Clicked.count(), 0); // the close button's press is its own
        QCOMPARE(Bar->count(), 3);
        QCOMPARE(Bar->currentIndex(), 0);
        // The Delete key asks for the current tab.
        Bar->setFocus();
        QTest::keyClick(Bar, Qt::Key_Delete);
        // The key acts on the current tab, which is still 0 because the click on the second tab's
        // close button did not select that tab.
        QCOMPARE(Asked.count(), 2);
        QCOMPARE(Asked[1][0].toInt(), 0);
        QCOMPARE(Bar->count(), 3);
        // So does a middle click where the strip closes tabs with one.
        Bar->strip()->SetCloseOnMiddleClick(true);
        QTest::mouseClick(Bar, Qt::MiddleButton, {}, Bar->tabRect(2).center());
        QCOMPARE(Asked.count(), 3);
        QCOMPARE(Asked[2][0].toInt(), 2);
        QCOMPARE(Bar->count(), 3);
        // And a screen reader's press on the current tab's close button.
        QAccessibleInterface* List = QAccessible::queryAccessibleInterface(Bar);
        // With tabsClosable the current tab has exactly one accessible child, its close button,
        // and that button has to offer a press action to be of use to a screen reader.
        QVERIFY(List && List->child(0) && List->child(0)->childCount() == 1);
        QAccessibleInterface* CloseButton = List->child(0)->child(0);
        QVERIFY(CloseButton->actionInterface());
        CloseButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Polled, since the request need not have been made by the time doAction returns.
        QTRY_COMPARE(Asked.count(), 4);
        QCOMPARE(Asked[3][0].toInt(), 0);
        QCOMPARE(Bar->count(), 3);
        // Removing in the handler, as a program does.
        QObject::connect(Bar, &QNimbTabBar::tabCloseRequested, Bar, &QNimbTabBar::removeTab);
        QTest::mouseMove(Bar, Close + QPoint(1, 0));
        QTest::mouseClick(Bar, Qt::LeftButton, {}, Close);
        // Here the tab is removed while the strip is still handling the click that asked for it,
        // so the strip must cope with losing a tab inside its own mouse handler. "three" moves
        // from 2 to 1.
        QCOMPARE(Bar->count(), 2);
        QCOMPARE(Bar->tabText(1), QString("three"));
        // Without tabsClosable the strip's own close buttons delete, as before.
        Bar->setTabsClosable(false);
        QVERIFY(!Bar->strip()->ShowCloseButtons());
    }

    // A movable tab dragged over another lands there: tabMoved, and the current index follows.
    void dragMovesAMovableTab() {
        QWidget Top;
        auto* Bar = BarWith(Top, {"one", "two", "three"});
        QVERIFY(ShowAlone(Top, *Bar));
        QSignalSpy Moved(Bar, &QNimbTabBar::tabMoved);
        QSignalSpy Changed(Bar, &QNimbTabBar::currentChanged);
        auto Drag = [&] {
            // Both points are read before the press, because the tabs may shift under the pointer
            // while one is dragged.
            const QPoint From = Bar->tabRect(0).center(), To = Bar->tabRect(2).center();
            QTest::mouseMove(Bar, From);
            QTest::mousePress(Bar, Qt::LeftButton, {}, From);
            // The pointer goes in steps of 8 pixels, so the strip sees a continuous drag across
            // the middle tab and not a single jump. It stops 10 pixels beyond the centre of the
            // last tab.
            for (int X = From.x(); X <= To.x() + 10; X += 8)
                QTest::mouseMove(Bar, QPoint(X, From.y()));
            QTest::mouseRelease(Bar, Qt::LeftButton, {}, QPoint(To.x() + 10, From.y()));
        };
        Drag();
        QCOMPARE(Moved.count(), 0); // not movable
        Bar->setMovable(true);
        // Drops whatever the first drag may have reported, so the counts below belong to the
        // second one.
        Changed.clear();
        Drag();
        // The drag passes over "two" on its way, yet one move from 0 to 2 is reported and not one
        // for each tab crossed. The current index follows "one" with a single signal.
        QCOMPARE(Moved.count(), 1);
        QCOMPARE(Moved[0][0].toInt(), 0);
        QCOMPARE(Moved[0][1].toInt(), 2);
        QCOMPARE(Bar->tabText(2), QString("one"));
        QCOMPARE(Bar->currentIndex(), 2);
        QCOMPARE(Changed.count(), 1);
        QCOMPARE(Changed[0][0].toInt(), 2);
    }

    // changeCurrentOnDrag: a drag held over a tab makes it current.
    void aDragHeldOverATabMakesItCurrent() {
        QWidget Top;
        auto* Bar = BarWith(Top, {"one", "two", "three"});
        QVERIFY(ShowAlone(Top, *Bar));
        QMimeData Mime;
        Mime.setText("some text");
        const QPoint At = Bar->tabRect(2).center();
        // Plays a drag that enters the bar and rests on the last tab, and answers whether the bar
        // accepted it. The data object belongs to the test and outlives both events, which only
        // point to it.
        auto Hover = [&] {
            QDragEnterEvent Enter(At, Qt::CopyAction, &Mime, Qt::NoButton, {});
            QApplication::sendEvent(Bar, &Enter);
            QDragMoveEvent Move(At, Qt::CopyAction, &Mime, Qt::NoButton, {});
            QApplication::sendEvent(Bar, &Move);
            return Enter.isAccepted();
        };
        QVERIFY(!Hover());
        QTest::qWait(50);
        QCOMPARE(Bar->currentIndex(), 0);
        // Ends the refused drag properly, so that the second one begins with an enter event of its
        // own after the option is turned on.
        QDragLeaveEvent Leave;
        QApplication::sendEvent(Bar, &Leave);
        Bar->setChangeCurrentOnDrag(true);
        QVERIFY(Hover());
        // The tab is switched some time after the drag comes to rest, so the index is polled and
        // not read at once.
        QTRY_COMPARE(Bar->currentIndex(), 2);
    }

    // The tab widget: pages in a stack, kept in step with the tabs.
    void theWidgetKeepsPagesWithTheirTabs() {
        QNimbTabWidget Tabs;
        auto* A = new QLabel("A");
        auto* B = new QLabel("B");
        auto* C = new QLabel("C");
        QSignalSpy Changed(&Tabs, &QNimbTabWidget::currentChanged);
        QCOMPARE(Tabs.addTab(A, "a"), 0);
        QCOMPARE(Tabs.addTab(B, QIcon(), "b"), 1);
        QCOMPARE(Tabs.insertTab(0, C, "c"), 0);
        QCOMPARE(Tabs.indexOf(A), 1);
        QCOMPARE(Tabs.widget(0), C);
        QCOMPARE(Tabs.currentWidget(), A);
        // The one signal is from the first tab added. Inserting C before A moved the current index
        // from 0 to 1 without a signal, because the page on show stayed the same.
        QCOMPARE(Changed.count(), 1);
        Tabs.setCurrentWidget(B);
        QCOMPARE(Tabs.currentIndex(), 2);
        QCOMPARE(Tabs.tabBar()->currentIndex(), 2);
        QCOMPARE(Tabs.tabBar()->count(), 3);
        Tabs.setTabText(2, "bee");
        QCOMPARE(Tabs.tabBar()->tabText(2), QString("bee"));
        Tabs.setTabToolTip(2, "Tip");
        QCOMPARE(Tabs.tabToolTip(2), QString("Tip"));
        // A page deleted by the program takes its tab with it.
        delete C;
        // The order was c a b with B current. Without C it is a b, and B is still the page on
        // show, now at 1.
        QCOMPARE(Tabs.count(), 2);
        QCOMPARE(Tabs.tabText(0), QString("a"));
        QCOMPARE(Tabs.currentWidget(), B);
        // removeTab leaves the page to the program, hidden.
        QPointer<QLabel> Kept(A);
        Tabs.removeTab(0);
        // The pointer would be null if removeTab had deleted the page. Deleting A afterwards must
        // leave the count alone, as the widget no longer has a tab for it.
        QVERIFY(Kept);
        QCOMPARE(Tabs.indexOf(A), -1);
        QCOMPARE(Tabs.count(), 1);
        delete A;
        QCOMPARE(Tabs.count(), 1);
        QCOMPARE(Tabs.widget(5), nullptr);
        QCOMPARE(Tabs.indexOf(nullptr), -1);
        Tabs.setTabPosition(QNimbTabWidget::North);
        QCOMPARE(Tabs.tabPosition(), QNimbTabWidget::North);
        auto* Corner = new QLabel("corner");
        Tabs.setCornerWidget(Corner);
        QCOMPARE(Tabs.cornerWidget(), Corner);
        // Set without naming a corner, the widget goes to the top right one, so the top left has
        // to stay empty.
        QCOMPARE(Tabs.cornerWidget(Qt::TopLeftCorner), nullptr);
        Tabs.setTabsClosable(true);
        QVERIFY(Tabs.tabBar()->tabsClosable());
        Tabs.setMovable(true);
        QVERIFY(Tabs.isMovable());
        Tabs.setDocumentMode(true);
        QVERIFY(Tabs.documentMode());
        Tabs.setTabBarAutoHide(true);
        QVERIFY(Tabs.tabBarAutoHide());
        // One tab is left at this point, so autoHide hides the bar as soon as it is turned on.
        QVERIFY(Tabs.tabBar()->isHidden());
    }

    // Two widgets that let tabs out: a tab dragged from one to the other takes its page along.
    // Qt's drag and drop needs a platform that has it: qt_tab_api_drag runs this on X.
    void aPageTravelsWithItsTab() {
        if (QGuiApplication::platformName() == "offscreen")
            QSKIP("Qt's offscreen platform has no drag and drop: qt_tab_api_drag runs this on X");
        QWidget Top;
        auto* Layout = new QVBoxLayout(&Top);
        QNimbTabWidget* Widgets[2];
        for (QNimbTabWidget*& W : Widgets) {
            W = new QNimbTabWidget(&Top);
            Layout->addWidget(W);
            W->tabBar()->strip()->SetAllowDragOut(true);
        }
        Layout->addSpacing(40);
        for (int I = 0; I < 4; ++I) {
            Widgets[0]->addTab(new QLabel(QString("A%1").arg(I)), QString("A%1").arg(I));
            Widgets[1]->addTab(new QLabel(QString("B%1").arg(I)), QString("B%1").arg(I));
        }
        Widgets[0]->setCurrentIndex(1);
        Top.resize(492, 300);
        Top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Top));
        QNimbTabBar* A = Widgets[0]->tabBar();
        QNimbTabBar* B = Widgets[1]->tabBar();
        QWidget* Moved = Widgets[0]->widget(0);
        QSignalSpy Dropped(B, &QNimbTabBar::tabDropped);
        // The drop point lies 10 pixels inside the left edge of the third tab, so the dragged tab
        // is expected to go in before it, at 2.
        const QPoint Press = A->tabRect(0).center(), Over(B->tabRect(2).left() + 10, 10);
        // The timer is set before the press because a Qt drag runs an event loop of its own and
        // does not return to the test until the drop. The move over the other bar and the release
        // have to come from inside that loop, or the drag would not end.
        QTimer::singleShot(50, [&] {
            QTest::mouseMove(&Top, B->mapTo(&Top, Over));
            QTest::qWait(20);
            QTest::mouseRelease(&Top, Qt::LeftButton, {}, B->mapTo(&Top, Over));
        });
        QTest::mousePress(A, Qt::LeftButton, {}, Press);
        QTest::mouseMove(A, Press + QPoint(0, 10));
        // Eighty pixels down takes the pointer off the bar, which turns the press into a drag out
        // of the strip.
        QTest::mouseMove(A, Press + QPoint(0, 80));
        QTRY_COMPARE(Dropped.count(), 1);
        QCOMPARE(Widgets[0]->count(), 3);
        QCOMPARE(Widgets[1]->count(), 5);
        // The second widget now holds B0 B1 A0 B2 B3, and the page at 2 is the same object that
        // was taken from the first widget, not a copy of it.
        QCOMPARE(Widgets[1]->widget(2), Moved);
        QCOMPARE(Widgets[1]->tabText(2), QString("A0"));
        QCOMPARE(Widgets[1]->currentWidget(), Moved);
        QCOMPARE(Widgets[0]->indexOf(Moved), -1);
        // With A0 gone, A1 has moved from 1 to 0, and it is the current page there.
        QCOMPARE(Widgets[0]->currentIndex(), 0);
        QCOMPARE(qobject_cast<QLabel*>(Widgets[0]->currentWidget())->text(), QString("A1"));
        // Goes through both widgets and compares each page with its tab by text, which catches a
        // page stack whose order has drifted from the bar's even where the current page is right.
        for (QNimbTabWidget* W : Widgets)
            for (int I = 0; I < W->count(); ++I)
                QCOMPARE(qobject_cast<QLabel*>(W->widget(I))->text(), W->tabText(I));
    }

    // The widget's signals come from its bar's.
    void theWidgetForwardsTheBarsSignals() {
        QWidget Top;
        auto* Tabs = new QNimbTabWidget(&Top);
        for (const char* T : {"one", "two", "three"})
            Tabs->addTab(new QLabel(T), T);
        Tabs->setTabsClosable(true);
        Tabs->setGeometry(0, 0, 492, 120);
        Top.resize(492, 120);
        Top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Top));
        QSignalSpy Clicked(Tabs, &QNimbTabWidget::tabBarClicked);
        QSignalSpy Double(Tabs, &QNimbTabWidget::tabBarDoubleClicked);
        QSignalSpy Asked(Tabs, &QNimbTabWidget::tabCloseRequested);
        QNimbTabBar* Bar = Tabs->tabBar();
        // The point is taken in the bar's coordinates and the mouse events go to the bar, while
        // the spies listen on the widget. What they count has therefore been passed on.
        const QPoint At = Bar->tabRect(1).center();
        QTest::mouseMove(Bar, At);
        QTest::mouseClick(Bar, Qt::LeftButton, {}, At);
        QCOMPARE(Clicked.count(), 1);
        QCOMPARE(Clicked[0][0].toInt(), 1);
        QCOMPARE(Tabs->currentIndex(), 1);
        QCOMPARE(qobject_cast<QLabel*>(Tabs->currentWidget())->text(), QString("two"));
        QTest::mouseDClick(Bar, Qt::LeftButton, {}, At);
        QCOMPARE(Double.count(), 1);
        QCOMPARE(Double[0][0].toInt(), 1);
        // The signal is emitted on the bar directly, which tests the forwarding alone, without
        // depending on where a close button is drawn.
        emit Bar->tabCloseRequested(2);
        QCOMPARE(Asked.count(), 1);
        QCOMPARE(Asked[0][0].toInt(), 2);
    }
};

// Makes the main function, which sets up the application object the widgets need and runs the
// slots. The class with Q_OBJECT is defined in this source file and not in a header, so moc's
// output has to be included after it.
QTEST_MAIN(TestQtTabApi)
#include "tst_qtabapi.moc"
