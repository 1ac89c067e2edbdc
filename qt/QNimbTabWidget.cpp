// QNimbTabWidget: a QNimbTabBar over a QStackedWidget of pages, kept in step as QTabWidget
// keeps its own: the stack takes a page first and the bar its tab after, a page that leaves
// the stack takes its tab along, and the bar's current tab picks the page shown.
#include <nimbtabs/qt/QNimbTabWidget.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace nimb {

class QNimbTabWidget::TPrivate {
  public:
    QNimbTabBar* Bar = nullptr;
    QStackedWidget* Stack = nullptr;
    QHBoxLayout* Row = nullptr; // the corner widgets and the bar
    QPointer<QWidget> Left, Right;
    TabPosition Position = North;
    TabShape Shape = Rounded;
    // The widget moves pages itself: what the stack and the bar report of it is its echo.
    bool Own = false;
    bool CurrentDue = false; // the bar's currentChanged waits for a travelling page

    // Shows the page of the bar's current tab and gives the report that waited for it.
    void SettleCurrent(QNimbTabWidget* Q) {
        if (QWidget* Current = Stack->widget(Bar->currentIndex()))
            Stack->setCurrentWidget(Current);
        if (std::exchange(CurrentDue, false))
            emit Q->currentChanged(Bar->currentIndex());
    }
};

QNimbTabWidget::QNimbTabWidget(QWidget* Parent) : QWidget(Parent), d(std::make_unique<TPrivate>()) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    d->Row = new QHBoxLayout;
    d->Row->setContentsMargins(0, 0, 0, 0);
    d->Row->setSpacing(0);
    d->Bar = new QNimbTabBar(this);
    d->Row->addWidget(d->Bar, 1);
    Layout->addLayout(d->Row);
    d->Stack = new QStackedWidget(this);
    Layout->addWidget(d->Stack, 1);
    setFocusProxy(d->Bar);

    connect(d->Bar, &QNimbTabBar::currentChanged, this, [this](int Index) {
        // A tab that travels between two widgets is reported current, or gone, before its page
        // has moved: the report waits for the page, so that currentWidget answers with it.
        if (d->Stack->count() != d->Bar->count()) {
            d->CurrentDue = true;
            return;
        }
        if (Index >= 0 && Index < d->Stack->count())
            d->Stack->setCurrentIndex(Index);
        emit currentChanged(Index);
    });
    connect(d->Bar, &QNimbTabBar::tabCloseRequested, this, &QNimbTabWidget::tabCloseRequested);
    connect(d->Bar, &QNimbTabBar::tabBarClicked, this, &QNimbTabWidget::tabBarClicked);
    connect(d->Bar, &QNimbTabBar::tabBarDoubleClicked, this, &QNimbTabWidget::tabBarDoubleClicked);
    // A page the program deletes, or takes out of the stack, takes its tab along.
    connect(d->Stack, &QStackedWidget::widgetRemoved, this, [this](int Index) {
        if (d->Own)
            return;
        d->Own = true;
        d->Bar->removeTab(Index);
        d->Own = false;
        tabRemoved(Index);
    });
    // Pages move with their tabs.
    connect(d->Bar, &QNimbTabBar::tabMoved, this, [this](int From, int To) {
        QWidget* Page = d->Stack->widget(From);
        if (!Page)
            return;
        d->Own = true;
        d->Stack->removeWidget(Page);
        d->Stack->insertWidget(To, Page);
        d->Own = false;
        if (QWidget* Current = d->Stack->widget(d->Bar->currentIndex()))
            d->Stack->setCurrentWidget(Current);
    });
    // A tab dropped in from another widget's bar brings its page along (from a bare bar, it
    // gets an empty one).
    connect(d->Bar, &QNimbTabBar::tabDropped, this, [this](QNimbTabBar* Source, int From, int To) {
        auto* Other = Source ? qobject_cast<QNimbTabWidget*>(Source->parentWidget()) : nullptr;
        QWidget* Page = Other && Other->d->Bar == Source ? Other->d->Stack->widget(From) : nullptr;
        if (Page) {
            Other->d->Own = true;
            Other->d->Stack->removeWidget(Page);
            Other->d->Own = false;
        } else {
            Page = new QWidget;
            Other = nullptr;
        }
        d->Own = true;
        d->Stack->insertWidget(To, Page);
        d->Own = false;
        if (Other) {
            Other->d->SettleCurrent(Other);
            Other->tabRemoved(From);
        }
        d->SettleCurrent(this);
        tabInserted(To);
        if (Other && Other->count() == 0)
            emit Other->lastTabMovedOut();
    });
    connect(d->Bar, &QNimbTabBar::tabTornOff, this, &QNimbTabWidget::tabTornOff);
    // The strip's own extras: a tab the user adds gets an empty page, and a tab the strip
    // closes itself takes its page along and deletes it.
    connect(d->Bar, &QNimbTabBar::tabAdded, this, [this](int Index) {
        d->Own = true;
        d->Stack->insertWidget(Index, new QWidget);
        d->Own = false;
        tabInserted(Index);
    });
    connect(d->Bar, &QNimbTabBar::tabDeleting, this, [this](int Index) {
        if (d->Own)
            return;
        QWidget* Page = d->Stack->widget(Index);
        if (!Page)
            return;
        d->Own = true;
        d->Stack->removeWidget(Page);
        d->Own = false;
        Page->deleteLater();
    });
}

QNimbTabWidget::~QNimbTabWidget() {
    // The pages go with the stack, after the bar: neither hears of the other any more.
    disconnect(d->Stack, nullptr, this, nullptr);
    disconnect(d->Bar, nullptr, this, nullptr);
}

int QNimbTabWidget::addTab(QWidget* Page, const QString& Label) {
    return insertTab(-1, Page, QIcon(), Label);
}

int QNimbTabWidget::addTab(QWidget* Page, const QIcon& Icon, const QString& Label) {
    return insertTab(-1, Page, Icon, Label);
}

int QNimbTabWidget::insertTab(int Index, QWidget* Page, const QString& Label) {
    return insertTab(Index, Page, QIcon(), Label);
}

int QNimbTabWidget::insertTab(int Index, QWidget* Page, const QIcon& Icon, const QString& Label) {
    if (!Page)
        return -1;
    d->Own = true;
    const int At = d->Stack->insertWidget(Index, Page);
    d->Own = false;
    d->Bar->insertTab(At, Icon, Label);
    tabInserted(At);
    return At;
}

void QNimbTabWidget::removeTab(int Index) {
    // The stack lets the page go and its widgetRemoved removes the tab.
    if (QWidget* Page = d->Stack->widget(Index))
        d->Stack->removeWidget(Page);
}

int QNimbTabWidget::moveTabTo(int Index, QNimbTabWidget* Target, int TargetIndex) {
    // The target's bar hears tabDropped and takes the page from this widget's stack.
    return d->Bar->moveTabTo(Index, Target ? Target->d->Bar : nullptr, TargetIndex);
}

void QNimbTabWidget::clear() {
    while (count())
        removeTab(0);
}

QWidget* QNimbTabWidget::widget(int Index) const {
    return d->Stack->widget(Index);
}

int QNimbTabWidget::indexOf(const QWidget* Page) const {
    return Page ? d->Stack->indexOf(Page) : -1;
}

QWidget* QNimbTabWidget::currentWidget() const {
    return d->Stack->currentWidget();
}

int QNimbTabWidget::currentIndex() const {
    return d->Bar->currentIndex();
}

int QNimbTabWidget::count() const {
    return d->Bar->count();
}

QString QNimbTabWidget::tabText(int Index) const {
    return d->Bar->tabText(Index);
}

void QNimbTabWidget::setTabText(int Index, const QString& Label) {
    d->Bar->setTabText(Index, Label);
}

QIcon QNimbTabWidget::tabIcon(int Index) const {
    return d->Bar->tabIcon(Index);
}

void QNimbTabWidget::setTabIcon(int Index, const QIcon& Icon) {
    d->Bar->setTabIcon(Index, Icon);
}

QString QNimbTabWidget::tabToolTip(int Index) const {
    return d->Bar->tabToolTip(Index);
}

void QNimbTabWidget::setTabToolTip(int Index, const QString& Tip) {
    d->Bar->setTabToolTip(Index, Tip);
}

QString QNimbTabWidget::tabWhatsThis(int Index) const {
    return d->Bar->tabWhatsThis(Index);
}

void QNimbTabWidget::setTabWhatsThis(int Index, const QString& Text) {
    d->Bar->setTabWhatsThis(Index, Text);
}

bool QNimbTabWidget::isTabEnabled(int Index) const {
    return d->Bar->isTabEnabled(Index);
}

void QNimbTabWidget::setTabEnabled(int Index, bool Enabled) {
    if (QWidget* Page = widget(Index))
        Page->setEnabled(Enabled);
    d->Bar->setTabEnabled(Index, Enabled);
}

bool QNimbTabWidget::isTabVisible(int Index) const {
    return d->Bar->isTabVisible(Index);
}

void QNimbTabWidget::setTabVisible(int Index, bool Visible) {
    d->Bar->setTabVisible(Index, Visible);
    // A tab shown while the current one is hidden becomes current, as in QTabWidget (its bar
    // alone leaves the current tab where it is).
    if (Visible && d->Bar->isTabVisible(Index) && !d->Bar->isTabVisible(currentIndex()))
        d->Bar->setCurrentIndex(Index);
}

QNimbTabWidget::TabShape QNimbTabWidget::tabShape() const {
    return d->Shape;
}

void QNimbTabWidget::setTabShape(TabShape Shape) {
    d->Shape = Shape;
}

QSize QNimbTabWidget::iconSize() const {
    return d->Bar->iconSize();
}

void QNimbTabWidget::setIconSize(const QSize& Size) {
    d->Bar->setIconSize(Size);
}

Qt::TextElideMode QNimbTabWidget::elideMode() const {
    return d->Bar->elideMode();
}

void QNimbTabWidget::setElideMode(Qt::TextElideMode Mode) {
    d->Bar->setElideMode(Mode);
}

bool QNimbTabWidget::usesScrollButtons() const {
    return d->Bar->usesScrollButtons();
}

void QNimbTabWidget::setUsesScrollButtons(bool UseButtons) {
    d->Bar->setUsesScrollButtons(UseButtons);
}

bool QNimbTabWidget::isTabPinned(int Index) const {
    return d->Bar->isTabPinned(Index);
}

void QNimbTabWidget::setTabPinned(int Index, bool Pinned) {
    d->Bar->setTabPinned(Index, Pinned);
}

bool QNimbTabWidget::isTabModified(int Index) const {
    return d->Bar->isTabModified(Index);
}

void QNimbTabWidget::setTabModified(int Index, bool Modified) {
    d->Bar->setTabModified(Index, Modified);
}

bool QNimbTabWidget::isTabBusy(int Index) const {
    return d->Bar->isTabBusy(Index);
}

void QNimbTabWidget::setTabBusy(int Index, bool Busy) {
    d->Bar->setTabBusy(Index, Busy);
}

QString QNimbTabWidget::tabGroup(int Index) const {
    return d->Bar->tabGroup(Index);
}

void QNimbTabWidget::setTabGroup(int Index, const QString& Group) {
    d->Bar->setTabGroup(Index, Group);
}

QColor QNimbTabWidget::tabGroupColor(int Index) const {
    return d->Bar->tabGroupColor(Index);
}

void QNimbTabWidget::setTabGroupColor(int Index, const QColor& Color) {
    d->Bar->setTabGroupColor(Index, Color);
}

QNimbTabWidget::TabPosition QNimbTabWidget::tabPosition() const {
    return d->Position;
}

void QNimbTabWidget::setTabPosition(TabPosition Position) {
    d->Position = Position;
}

bool QNimbTabWidget::tabsClosable() const {
    return d->Bar->tabsClosable();
}

void QNimbTabWidget::setTabsClosable(bool Closable) {
    d->Bar->setTabsClosable(Closable);
}

bool QNimbTabWidget::isMovable() const {
    return d->Bar->isMovable();
}

void QNimbTabWidget::setMovable(bool Movable) {
    d->Bar->setMovable(Movable);
}

bool QNimbTabWidget::documentMode() const {
    return d->Bar->documentMode();
}

void QNimbTabWidget::setDocumentMode(bool Set) {
    d->Bar->setDocumentMode(Set);
}

bool QNimbTabWidget::tabBarAutoHide() const {
    return d->Bar->autoHide();
}

void QNimbTabWidget::setTabBarAutoHide(bool Enabled) {
    d->Bar->setAutoHide(Enabled);
}

void QNimbTabWidget::setCornerWidget(QWidget* Widget, Qt::Corner Corner) {
    // As in QTabWidget, the bottom corners name the top ones of their side.
    const bool Right = (Corner & Qt::TopRightCorner) != 0;
    QPointer<QWidget>& Slot = Right ? d->Right : d->Left;
    if (Slot == Widget)
        return;
    if (Slot) {
        d->Row->removeWidget(Slot);
        Slot->hide();
    }
    Slot = Widget;
    if (!Widget)
        return;
    Widget->setParent(this);
    if (Right)
        d->Row->addWidget(Widget);
    else
        d->Row->insertWidget(0, Widget);
    Widget->show();
}

QWidget* QNimbTabWidget::cornerWidget(Qt::Corner Corner) const {
    return (Corner & Qt::TopRightCorner) != 0 ? d->Right : d->Left;
}

QNimbTabBar* QNimbTabWidget::tabBar() const {
    return d->Bar;
}

void QNimbTabWidget::setCurrentIndex(int Index) {
    d->Bar->setCurrentIndex(Index);
}

void QNimbTabWidget::setCurrentWidget(QWidget* Page) {
    d->Bar->setCurrentIndex(indexOf(Page));
}

void QNimbTabWidget::keyPressEvent(QKeyEvent* Event) {
    const bool Tab = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
    if (!Tab || !(Event->modifiers() & Qt::ControlModifier) || count() < 2) {
        Event->ignore();
        return;
    }
    const int Step =
        Event->key() == Qt::Key_Backtab || (Event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    int Page = currentIndex();
    for (int Pass = 0; Pass < count(); ++Pass) {
        Page = (Page + Step + count()) % count();
        if (isTabEnabled(Page) && isTabVisible(Page)) {
            setCurrentIndex(Page);
            break;
        }
    }
}

void QNimbTabWidget::tabInserted(int) {}

void QNimbTabWidget::tabRemoved(int) {}

} // namespace nimb
