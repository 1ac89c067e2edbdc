// A Qt main window with the tab strip over a stack of pages, one page a tab, kept in step
// through QNimbTabBar's signals: a click shows the tab's page, a close button takes the page
// away with the tab, the add button adds a tab with a page of its own (up to eight tabs).
//
//   qt-tabs            the window, with the strip in its stretch style
//   qt-tabs --scroll   the strip in its scroll style, with twelve tabs and the band to drag
//
// It prints "current N", "added N" and "deleting N" (0-based) as the strip reports them.
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/qt/QNimbTabBar.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

using namespace nimb;

namespace {

// One colour a page, so each page is told apart at a glance (and by a screenshot).
const QColor PageColours[] = {QColor(0xF4, 0xD0, 0xA8), QColor(0xB8, 0xDC, 0xB0),
                              QColor(0xA8, 0xC8, 0xEC), QColor(0xE4, 0xB4, 0xD8)};

QWidget* MakePage(int Number) {
    auto* Page = new QLabel(QString("Page %1").arg(Number));
    Page->setAlignment(Qt::AlignCenter);
    Page->setAutoFillBackground(true);
    QPalette P = Page->palette();
    P.setColor(QPalette::Window, PageColours[(Number - 1) % 4]);
    Page->setPalette(P);
    return Page;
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
    Layout->setSpacing(0);
    auto* Bar = new QNimbTabBar(Central);
    auto* Pages = new QStackedWidget(Central);
    Layout->addWidget(Bar);
    Layout->addWidget(Pages, 1);
    Window.setCentralWidget(Central);

    TNimbTabs* Strip = Bar->strip(); // every property of the strip
    Strip->SetShowCloseButtons(true);
    if (Scroll)
        Strip->SetPaintStyle(psScroll);

    int PagesMade = 0;
    const int MaxTabs = Scroll ? 12 : 8;
    QObject::connect(Bar, &QNimbTabBar::tabAddRequested,
                     [MaxTabs](int Count, bool* Allow) { *Allow = Count < MaxTabs; });
    QObject::connect(Bar, &QNimbTabBar::tabAdded, [&](int Index) {
        Pages->insertWidget(Index, MakePage(++PagesMade));
        Strip->Tabs()->GetItem(Index)->SetCaption("Tab " + std::to_string(PagesMade));
        Strip->Tabs()->GetItem(Index)->Picture()->SetGraphic(
            &DefaultTabIcon((PagesMade - 1) % DefaultTabIconCount));
        std::printf("added %d\n", Index);
    });
    QObject::connect(Bar, &QNimbTabBar::tabDeleting, [&](int Index) {
        delete Pages->widget(Index);
        std::printf("deleting %d\n", Index);
    });
    QObject::connect(Bar, &QNimbTabBar::currentChanged, [&](int Index) {
        Pages->setCurrentIndex(Index);
        std::printf("current %d\n", Index);
    });

    for (int I = 0; I < (Scroll ? 12 : 4); ++I)
        Strip->AddTab();
    Bar->setCurrentIndex(0);
    Strip->SetFirstTab(0); // adding scrolled the run to the last tab; show the first

    Window.resize(480, 240);
    Window.show();
    return App.exec();
}
