// A Qt main window with tabbed pages, written as one writes it with QTabWidget: the tab widget
// is QNimbTabWidget and its bar QNimbTabBar, and the lines that use them are QTabWidget's and
// QTabBar's. A click shows a tab's page, a close button asks and the program removes the tab,
// and the strip's own add button (an extra QTabWidget does not have) adds a tab with a page of
// its own, up to eight tabs.
//
//   qt-tabs            the window, with the strip in its stretch style
//   qt-tabs --scroll   the strip scrolls (usesScrollButtons), with twelve tabs and the band to drag
//
// It prints "current N", "added N" and "deleting N" (0-based) as the tabs change.
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/qt/QNimbTabWidget.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

using nimb::QNimbTabBar;
using nimb::QNimbTabWidget;

namespace {

// One colour a page, so each page is told apart at a glance (and by a screenshot).
const QColor PageColours[] = {QColor(0xF4, 0xD0, 0xA8), QColor(0xB8, 0xDC, 0xB0),
                              QColor(0xA8, 0xC8, 0xEC), QColor(0xE4, 0xB4, 0xD8)};

// Fills Page with the label of page Number.
void FillPage(QWidget* Page, int Number) {
    auto* Layout = new QVBoxLayout(Page);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto* Label = new QLabel(QString("Page %1").arg(Number), Page);
    Label->setAlignment(Qt::AlignCenter);
    Label->setAutoFillBackground(true);
    QPalette P = Label->palette();
    P.setColor(QPalette::Window, PageColours[(Number - 1) % 4]);
    Label->setPalette(P);
    Layout->addWidget(Label);
}

} // namespace

int main(int argc, char** argv) {
    // Our switches are read before Qt opens the display, so a wrong one fails plainly; Qt's
    // own (-platform ...) go to Qt.
    bool Scroll = false;
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--scroll") == 0) {
            Scroll = true;
        } else if (std::strncmp(argv[I], "--", 2) == 0) {
            std::fprintf(stderr, "usage: qt-tabs [--scroll] [Qt's options]\n");
            return 2;
        }
    }
    QApplication App(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QMainWindow Window;
    Window.setWindowTitle("NimbTabs Qt example");
    auto* Central = new QWidget(&Window);
    auto* Layout = new QVBoxLayout(Central);
    Layout->setContentsMargins(0, 6, 0, 0);
    auto* Tabs = new QNimbTabWidget(Central);
    Layout->addWidget(Tabs);
    Window.setCentralWidget(Central);

    Tabs->setTabsClosable(true);
    Tabs->tabBar()->setUsesScrollButtons(Scroll);
    QObject::connect(Tabs, &QNimbTabWidget::tabCloseRequested, [Tabs](int Index) {
        std::printf("deleting %d\n", Index);
        delete Tabs->widget(Index); // the page goes, and its tab with it
    });
    QObject::connect(Tabs, &QNimbTabWidget::currentChanged,
                     [](int Index) { std::printf("current %d\n", Index); });

    int PagesMade = 0;
    auto Caption = [&](int Index) {
        ++PagesMade;
        Tabs->setTabText(Index, QString("Tab %1").arg(PagesMade));
        // The strip's own icons, through strip(): the default skin's four.
        Tabs->tabBar()->strip()->Tabs()->GetItem(Index)->Picture()->SetGraphic(
            &nimb::DefaultTabIcon((PagesMade - 1) % nimb::DefaultTabIconCount));
    };
    for (int I = 0; I < (Scroll ? 12 : 4); ++I) {
        auto* Page = new QWidget;
        FillPage(Page, PagesMade + 1);
        Caption(Tabs->addTab(Page, QString()));
    }
    // The add button is the strip's: the widget gives the new tab an empty page to fill.
    const int MaxTabs = Scroll ? 12 : 8;
    QObject::connect(Tabs->tabBar(), &QNimbTabBar::tabAddRequested,
                     [MaxTabs](int Count, bool* Allow) { *Allow = Count < MaxTabs; });
    QObject::connect(Tabs->tabBar(), &QNimbTabBar::tabAdded, [&](int Index) {
        FillPage(Tabs->widget(Index), PagesMade + 1);
        Caption(Index);
        std::printf("added %d\n", Index);
    });
    Tabs->tabBar()->strip()->SetFirstTab(0);

    Window.resize(480, 240);
    Window.show();
    return App.exec();
}
