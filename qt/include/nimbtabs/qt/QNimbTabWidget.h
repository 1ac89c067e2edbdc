/// \file
/// QNimbTabWidget: a QNimbTabBar over a stack of pages, with QTabWidget's members. A program
/// written for QTabWidget changes the class name:
///
///    auto* Tabs = new nimb::QNimbTabWidget(Window);
///    Tabs->addTab(new QTextEdit, "Notes");
///    Tabs->setTabsClosable(true);
///    QObject::connect(Tabs, &nimb::QNimbTabWidget::tabCloseRequested, Tabs,
///                     &nimb::QNimbTabWidget::removeTab);
///
/// The pages live in a QStackedWidget; the page of the current tab shows. As in QTabWidget,
/// removeTab and clear leave the pages to the program (hidden, not deleted; still children of
/// the stack until the program gives them another parent), and a page the program deletes
/// takes its tab with it. A tab the user adds or
/// closes through the strip's own extras (its add button, its close buttons without
/// tabsClosable) gets an empty page, or takes its page along and deletes it later. With
/// tabBar()->strip()->SetAllowDragOut(true) on two widgets, a tab dragged from one to the other
/// takes its page along (the target bar's tabDropped tells the program); one released over no
/// bar is torn off (tabTornOff), and the program may give it a window of its own, where
/// moveTabTo takes it with its page. A widget whose last tab leaves so emits lastTabMovedOut:
///
///    connect(Tabs, &QNimbTabWidget::tabTornOff, [=](int Index, QPoint At) {
///        auto* Window = new EditorWindow; // a window with a QNimbTabWidget, tabs()
///        Tabs->moveTabTo(Index, Window->tabs());
///        Window->move(At);
///        Window->show();
///    });
///    connect(Tabs, &QNimbTabWidget::lastTabMovedOut, Window, &QWidget::close);
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/qt/QNimbTabBar.h>

#include <QIcon>
#include <QWidget>

#include <memory>

namespace nimb {

/// A tab bar over a stack of pages with QTabWidget's members; the file's introduction explains
/// how the pages follow their tabs. Every tab index counts from 0, as in QTabWidget, and -1
/// stands for no tab.
class NIMB_API QNimbTabWidget : public QWidget {
    Q_OBJECT
    /// Where the tabs stand (tabPosition, setTabPosition).
    Q_PROPERTY(TabPosition tabPosition READ tabPosition WRITE setTabPosition)
    /// The stored shape of the tabs (tabShape, setTabShape).
    Q_PROPERTY(TabShape tabShape READ tabShape WRITE setTabShape)
    /// The size icons are drawn at (the bar's iconSize).
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    /// Where long captions are cut (the bar's elideMode).
    Q_PROPERTY(Qt::TextElideMode elideMode READ elideMode WRITE setElideMode)
    /// Whether the tabs scroll (the bar's usesScrollButtons).
    Q_PROPERTY(bool usesScrollButtons READ usesScrollButtons WRITE setUsesScrollButtons)
    /// The current page's index (currentIndex, setCurrentIndex, currentChanged).
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    /// The number of pages (count).
    Q_PROPERTY(int count READ count)
    /// Whether the close buttons ask (tabsClosable, setTabsClosable).
    Q_PROPERTY(bool tabsClosable READ tabsClosable WRITE setTabsClosable)
    /// Whether tabs can be dragged to other places (isMovable, setMovable).
    Q_PROPERTY(bool movable READ isMovable WRITE setMovable)
    /// Stored and reported by the bar (documentMode, setDocumentMode).
    Q_PROPERTY(bool documentMode READ documentMode WRITE setDocumentMode)
    /// The bar hidden with fewer than two tabs (tabBarAutoHide, setTabBarAutoHide).
    Q_PROPERTY(bool tabBarAutoHide READ tabBarAutoHide WRITE setTabBarAutoHide)

  public:
    /// Where the tabs stand, as QTabWidget::TabPosition. The widget stores and reports it; the
    /// tabs stand above the pages (North) whatever it says.
    enum TabPosition {
        North, ///< above the pages
        South, ///< below the pages
        West,  ///< left of the pages
        East   ///< right of the pages
    };
    Q_ENUM(TabPosition)
    /// The shape of the tabs, as QTabWidget::TabShape. The widget stores and reports it; the
    /// skin gives the tabs their shape.
    enum TabShape {
        Rounded,   ///< rounded tabs
        Triangular ///< triangular tabs in QTabWidget
    };
    Q_ENUM(TabShape)

    /// Makes an empty tab widget, a child of Parent.
    explicit QNimbTabWidget(QWidget* Parent = nullptr);
    /// Deletes the pages still in it, as any parent does.
    ~QNimbTabWidget() override;

    ///@{
    /// Adds Page with caption Label (and Icon) after the last tab and answers its index; the
    /// first page becomes current. No page (-1) adds nothing.
    int addTab(QWidget* Page, const QString& Label);
    int addTab(QWidget* Page, const QIcon& Icon, const QString& Label);
    ///@}
    ///@{
    /// Inserts Page with caption Label (and Icon) at Index (out of range: after the last) and
    /// answers its index; the current page stays current. No page (-1) adds nothing.
    int insertTab(int Index, QWidget* Page, const QString& Label);
    int insertTab(int Index, QWidget* Page, const QIcon& Icon, const QString& Label);
    ///@}
    /// Removes tab Index and its page, which is not deleted (out of range: nothing).
    void removeTab(int Index);
    /// Moves tab Index with its page into Target at TargetIndex (out of range: after its last
    /// tab), as a drag between the two does, and answers where it landed, or -1 when Index
    /// names no tab or there is no Target. Target selects it; this widget shows the page of
    /// the tab its bar makes current, and emits lastTabMovedOut when it was the last tab.
    /// Target this widget moves the tab and its page within it. For a tab torn off
    /// (tabTornOff): make a window with a QNimbTabWidget of its own and move the tab there.
    int moveTabTo(int Index, QNimbTabWidget* Target, int TargetIndex = -1);
    /// Removes every tab, deleting no page.
    void clear();

    /// The page of tab Index, or none out of range.
    QWidget* widget(int Index) const;
    /// The index of Page's tab, or -1.
    int indexOf(const QWidget* Page) const;
    /// The current page, or none.
    QWidget* currentWidget() const;
    /// The current tab's index, or -1.
    int currentIndex() const;
    /// The number of tabs.
    int count() const;

    /// Tab Index's caption (the bar's tabText).
    QString tabText(int Index) const;
    /// Sets tab Index's caption.
    void setTabText(int Index, const QString& Label);
    /// Tab Index's icon (the bar's tabIcon).
    QIcon tabIcon(int Index) const;
    /// Sets tab Index's icon.
    void setTabIcon(int Index, const QIcon& Icon);
    /// Tab Index's tooltip (the bar's tabToolTip).
    QString tabToolTip(int Index) const;
    /// Sets tab Index's tooltip.
    void setTabToolTip(int Index, const QString& Tip);
    /// Tab Index's "What's This?" text (the bar's tabWhatsThis).
    QString tabWhatsThis(int Index) const;
    /// Sets tab Index's "What's This?" text.
    void setTabWhatsThis(int Index, const QString& Text);

    /// Whether tab Index's page can be chosen (the bar's isTabEnabled); false out of range.
    bool isTabEnabled(int Index) const;
    /// Enables or disables tab Index and its page, as QTabWidget does with the page's
    /// QWidget::setEnabled; the current tab moves off a disabled one (the bar's setTabEnabled).
    void setTabEnabled(int Index, bool Enabled);
    /// Whether tab Index shows (the bar's isTabVisible); false out of range.
    bool isTabVisible(int Index) const;
    /// Shows or hides tab Index (the bar's setTabVisible); the page of the tab made current in
    /// its place shows.
    void setTabVisible(int Index, bool Visible);

    /// Whether tab Index is pinned (the bar's isTabPinned).
    bool isTabPinned(int Index) const;
    /// Pins or unpins tab Index; its page moves with it (the bar's setTabPinned).
    void setTabPinned(int Index, bool Pinned);
    /// Whether tab Index shows the unsaved-changes mark (the bar's isTabModified).
    bool isTabModified(int Index) const;
    /// Shows or clears tab Index's unsaved-changes mark (the bar's setTabModified).
    void setTabModified(int Index, bool Modified);
    /// Whether tab Index is busy (the bar's isTabBusy).
    bool isTabBusy(int Index) const;
    /// Starts or stops tab Index's spinner (the bar's setTabBusy).
    void setTabBusy(int Index, bool Busy);
    /// The name of tab Index's group (the bar's tabGroup).
    QString tabGroup(int Index) const;
    /// Names tab Index's group (the bar's setTabGroup).
    void setTabGroup(int Index, const QString& Group);
    /// The colour of tab Index's group band, invalid for none (the bar's tabGroupColor).
    QColor tabGroupColor(int Index) const;
    /// Sets the colour of tab Index's group band (the bar's setTabGroupColor).
    void setTabGroupColor(int Index, const QColor& Color);

    /// The stored tab position; North by default.
    TabPosition tabPosition() const;
    /// Stores the tab position; see TabPosition.
    void setTabPosition(TabPosition Position);
    /// The stored tab shape; Rounded by default.
    TabShape tabShape() const;
    /// Stores the tab shape; see TabShape.
    void setTabShape(TabShape Shape);
    /// The bar's iconSize.
    QSize iconSize() const;
    /// Sets the bar's iconSize.
    void setIconSize(const QSize& Size);
    /// The bar's elideMode.
    Qt::TextElideMode elideMode() const;
    /// Sets the bar's elideMode.
    void setElideMode(Qt::TextElideMode Mode);
    /// The bar's usesScrollButtons.
    bool usesScrollButtons() const;
    /// Sets the bar's usesScrollButtons.
    void setUsesScrollButtons(bool UseButtons);
    /// Whether the close buttons ask (the bar's tabsClosable).
    bool tabsClosable() const;
    /// Shows close buttons that emit tabCloseRequested.
    void setTabsClosable(bool Closable);
    /// Whether tabs can be dragged to other places (the bar's movable).
    bool isMovable() const;
    /// Lets the user drag tabs to other places; their pages keep with them.
    void setMovable(bool Movable);
    /// The bar's documentMode.
    bool documentMode() const;
    /// Sets the bar's documentMode.
    void setDocumentMode(bool Set);
    /// Whether the bar hides itself with fewer than two tabs (the bar's autoHide).
    bool tabBarAutoHide() const;
    /// Sets the bar's autoHide.
    void setTabBarAutoHide(bool Enabled);

    /// Puts Widget in Corner beside the bar (Qt::TopRightCorner or Qt::TopLeftCorner; the
    /// bottom corners count as the top ones while the tabs stand above), replacing the one
    /// there, which is hidden but not deleted; none removes it.
    void setCornerWidget(QWidget* Widget, Qt::Corner Corner = Qt::TopRightCorner);
    /// The widget in Corner, or none.
    QWidget* cornerWidget(Qt::Corner Corner = Qt::TopRightCorner) const;

    /// The tab bar, for everything the widget does not forward.
    QNimbTabBar* tabBar() const;

  public slots:
    /// Makes tab Index current (out of range: ignored).
    void setCurrentIndex(int Index);
    /// Makes Page's tab current (a page not in the widget: ignored).
    void setCurrentWidget(QWidget* Page);

  signals:
    /// The current tab changed: Index, or -1 once no tab is left.
    void currentChanged(int Index);
    /// The close button of tab Index was clicked (tabsClosable): the program removes it.
    void tabCloseRequested(int Index);
    /// A press on the bar: the tab under it, or -1.
    void tabBarClicked(int Index);
    /// A double click on the bar: the tab under it, or -1.
    void tabBarDoubleClicked(int Index);

    /// Tab Index (0-based), dragged out of the bar (with tabBar()->strip()->SetAllowDragOut
    /// on), was released over no bar at global position GlobalPos; tab and page stay until the
    /// program moves them, such as into a new window with moveTabTo.
    void tabTornOff(int Index, QPoint GlobalPos);
    /// The last tab left for another QNimbTabWidget, dragged there or moved with moveTabTo:
    /// a window that holds nothing else may close now (close or deleteLater, never delete,
    /// since the signal comes while the tab is moving). removeTab and clear do not emit it.
    void lastTabMovedOut();

  protected:
    /// Called after a tab was inserted at Index.
    virtual void tabInserted(int Index);
    /// Called after tab Index was removed.
    virtual void tabRemoved(int Index);
    /// Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+Backtab) from anywhere in the widget, a page
    /// included, make the next or the previous enabled, shown tab current, wrapping round, as
    /// in QTabWidget; other keys go on to the parent.
    void keyPressEvent(QKeyEvent* Event) override;

  private:
    class TPrivate;
    std::unique_ptr<TPrivate> d;
};

} // namespace nimb
