/// \file
/// QNimbTabBar: the tab strip as a Qt 6 widget. It owns one TNimbTabs with the default skin,
/// shown through the framework's hosted screen (nimbtabs/backend/Host.h): Qt's pointer, wheel,
/// key, enter and leave, focus and resize events take the strip's own way in, the hit test
/// before every pointer message included, and the strip's pixels are painted straight from its
/// buffer. The widget has QTabBar's members, signals and properties with QTabBar's documented
/// behaviour (the current tab's rules on insert and remove, currentChanged as often as QTabBar
/// emits it, tabCloseRequested, tabMoved, tabBarClicked ...), so a program written for QTabBar
/// changes the class name; strip() gives the TNimbTabs itself for everything beyond (skins,
/// fonts, the add button, tab states), and the widget adds Qt signals for the strip's own
/// events.
///
///    auto* Bar = new QNimbTabBar(Window);
///    Bar->setTabsClosable(true);
///    Bar->addTab(QIcon::fromTheme("text-x-generic"), "Notes");
///    QObject::connect(Bar, &QNimbTabBar::tabCloseRequested, Bar, &QNimbTabBar::removeTab);
///    QObject::connect(Bar, &QNimbTabBar::currentChanged, Stack, &QStackedWidget::setCurrentIndex);
///
/// QNimbTabWidget (QNimbTabWidget.h) puts a bar over a stack of pages, as QTabWidget does.
///
/// The strip is drawn in device pixels: it is scaled to the widget's devicePixelRatio (96 times
/// the ratio pixels per inch, the skin's sheets for that density, ChangeScale) and again when
/// the ratio changes, such as on a move to another screen, and Qt shows its pixels one to one.
/// The strip's own measures (MaxTabWidth, the sheets, the tabs' places) are therefore device
/// pixels; the widget's size, size hints, stripHeight and the positions of Qt's events are Qt's
/// logical pixels. A program that gives the strip sheets of its own through ApplySkin or
/// LoadSkin gets them for the strip's density.
///
/// Menus and hints are Qt's: with strip()->SetShowHint(true) the bar shows a tab's full
/// caption as a tooltip where the tab cuts it short.
///
/// The first QNimbTabBar makes the hosted screen the framework's (Application->SetBackend), so
/// a Qt program shows the framework's forms only through these widgets; the framework's text
/// then leaves the process's fontconfig configuration to Qt. Everything runs on the GUI thread.
/// The signals come while the strip handles an event: a receiver that wants the bar gone
/// calls deleteLater, never delete.
#pragma once

#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <nimbtabs/platform/Export.h>

#include <memory>

namespace nimb {

class TNimbTabs;

/// A Qt widget that shows one TNimbTabs strip with the default skin and turns its events into
/// Qt signals; the file's introduction explains how it hosts the strip. Every tab index it
/// takes or gives counts from 0, as in QTabBar, and -1 stands for no tab.
class NIMB_API QNimbTabBar : public QWidget {
    Q_OBJECT
    /// The stored shape (shape, setShape).
    Q_PROPERTY(Shape shape READ shape WRITE setShape)
    /// The current tab (currentIndex, setCurrentIndex, currentChanged).
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    /// The number of tabs (count).
    Q_PROPERTY(int count READ count)
    /// Stored and reported (drawBase, setDrawBase).
    Q_PROPERTY(bool drawBase READ drawBase WRITE setDrawBase)
    /// The size icons are drawn at (iconSize, setIconSize).
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    /// Whether the strip scrolls its tabs (usesScrollButtons, setUsesScrollButtons).
    Q_PROPERTY(bool usesScrollButtons READ usesScrollButtons WRITE setUsesScrollButtons)
    /// Where long captions are cut (elideMode, setElideMode).
    Q_PROPERTY(Qt::TextElideMode elideMode READ elideMode WRITE setElideMode)
    /// Whether close buttons ask (tabsClosable, setTabsClosable).
    Q_PROPERTY(bool tabsClosable READ tabsClosable WRITE setTabsClosable)
    /// The tab made current on removal (selectionBehaviorOnRemove).
    Q_PROPERTY(SelectionBehavior selectionBehaviorOnRemove READ selectionBehaviorOnRemove WRITE
                   setSelectionBehaviorOnRemove)
    /// Whether tabs can be dragged to other places (isMovable, setMovable).
    Q_PROPERTY(bool movable READ isMovable WRITE setMovable)
    /// Whether tabs share the whole width (expanding, setExpanding).
    Q_PROPERTY(bool expanding READ expanding WRITE setExpanding)
    /// Stored and reported (documentMode, setDocumentMode).
    Q_PROPERTY(bool documentMode READ documentMode WRITE setDocumentMode)
    /// Hidden with fewer than two tabs (autoHide, setAutoHide).
    Q_PROPERTY(bool autoHide READ autoHide WRITE setAutoHide)
    /// A drag held over a tab makes it current (changeCurrentOnDrag).
    Q_PROPERTY(bool changeCurrentOnDrag READ changeCurrentOnDrag WRITE setChangeCurrentOnDrag)
    /// Whether tabs slide to their new places (isAnimated, setAnimated).
    Q_PROPERTY(bool animated READ isAnimated WRITE setAnimated)
    /// Whether a card opens below a tab the pointer rests on (tabCardsEnabled).
    Q_PROPERTY(bool tabCardsEnabled READ tabCardsEnabled WRITE setTabCardsEnabled)

  public:
    /// Where the tabs stand, as QTabBar::Shape. The bar stores and reports the shape; it draws
    /// its tabs along the top edge (RoundedNorth) whatever the shape.
    enum Shape {
        RoundedNorth,    ///< tabs above the pages
        RoundedSouth,    ///< tabs below the pages
        RoundedWest,     ///< tabs left of the pages
        RoundedEast,     ///< tabs right of the pages
        TriangularNorth, ///< tabs above the pages, triangular in QTabBar
        TriangularSouth, ///< tabs below the pages, triangular in QTabBar
        TriangularWest,  ///< tabs left of the pages, triangular in QTabBar
        TriangularEast   ///< tabs right of the pages, triangular in QTabBar
    };
    Q_ENUM(Shape)
    /// A side of a tab, as QTabBar::ButtonPosition.
    enum ButtonPosition {
        LeftSide, ///< before the caption
        RightSide ///< after the caption
    };
    Q_ENUM(ButtonPosition)
    /// Which tab becomes current when the current one is removed, as
    /// QTabBar::SelectionBehavior.
    enum SelectionBehavior {
        SelectLeftTab,    ///< the tab left of it (the first tab when it was the first)
        SelectRightTab,   ///< the tab right of it (the last tab when it was the last)
        SelectPreviousTab ///< the tab that was current before it, else as SelectRightTab
    };
    Q_ENUM(SelectionBehavior)

    /// Makes a bar with an empty strip in the default skin, a child of Parent; it takes the
    /// keyboard focus on a click or Tab and is as tall as stripHeight.
    explicit QNimbTabBar(QWidget* Parent = nullptr);
    /// Frees the strip and its hosted form, letting the pointer go if a drag held it.
    ~QNimbTabBar() override;

    /// The strip, for every property and for AddTab, DeleteTab and the tabs themselves. Its
    /// OnTabChange, OnDeleteTab and OnCanAddTab feed this widget's signals: set them only to
    /// give the strip other handlers and the signals up.
    TNimbTabs* strip() const;
    /// The number of tabs.
    int count() const;
    /// The selected tab (0-based), or -1 for none.
    int currentIndex() const;

    ///@{
    /// Adds a tab with caption Text (and Icon) after the last one and answers its index; as
    /// QTabBar, the current tab stays current, and the first tab becomes current. No
    /// tabAddRequested is asked and no tabAdded is emitted: tabInserted is called.
    int addTab(const QString& Text);
    int addTab(const QIcon& Icon, const QString& Text);
    ///@}
    ///@{
    /// Inserts a tab with caption Text (and Icon) at Index, or after the last one when Index is
    /// out of range, and answers its index. The current tab stays current (its index moves
    /// with it, without currentChanged); the first tab becomes current. tabInserted is called.
    int insertTab(int Index, const QString& Text);
    int insertTab(int Index, const QIcon& Icon, const QString& Text);
    ///@}
    /// Removes tab Index (out of range: nothing). Removing the current tab makes the tab that
    /// selectionBehaviorOnRemove names current (-1 when none is left); removing one before it
    /// keeps it current at its new index; currentChanged reports either. tabDeleting comes
    /// first, tabRemoved last.
    void removeTab(int Index);
    /// Moves tab From to position To (both in range, else nothing): tabMoved, then
    /// currentChanged when the current tab's index changed.
    void moveTab(int From, int To);

    /// Moves tab Index into bar Target at TargetIndex (out of range: after its last tab) and
    /// answers where it landed there, or -1 when Index names no tab or there is no Target.
    /// The tab takes its caption, icon, data, What's This text, accessible name and states
    /// along; this bar reports it as removed (currentChanged as removeTab reports it), Target
    /// selects it and emits tabDropped, so a QNimbTabWidget takes its page along. Target this
    /// bar moves the tab as moveTab does. The way to give a torn-off tab (tabTornOff) a window
    /// of its own.
    int moveTabTo(int Index, QNimbTabBar* Target, int TargetIndex = -1);

    /// Tab Index's caption; empty out of range.
    QString tabText(int Index) const;
    /// Sets tab Index's caption (out of range: nothing).
    void setTabText(int Index, const QString& Text);
    /// The icon given to tab Index with setTabIcon or addTab; none out of range.
    QIcon tabIcon(int Index) const;
    /// Sets tab Index's icon: drawn at iconSize, at the widget's devicePixelRatio from the
    /// icon's best size, as the tab's picture (a null icon clears it).
    void setTabIcon(int Index, const QIcon& Icon);
    /// Tab Index's tooltip: the strip's own hint of the tab; empty out of range.
    QString tabToolTip(int Index) const;
    /// Sets tab Index's tooltip, shown when the pointer rests on the tab (also with the strip's
    /// ShowHint off) and given to screen readers as the tab's description.
    void setTabToolTip(int Index, const QString& Tip);
    /// Tab Index's "What's This?" text; empty out of range.
    QString tabWhatsThis(int Index) const;
    /// Sets tab Index's "What's This?" text, shown in What's This mode over the tab.
    void setTabWhatsThis(int Index, const QString& Text);
    /// The colour tab Index's text was given with setTabTextColor; invalid when none was, and
    /// out of range.
    QColor tabTextColor(int Index) const;
    /// Draws tab Index's caption in Color (its alpha is not used); an invalid colour draws it in
    /// the bar's own caption colour again.
    void setTabTextColor(int Index, const QColor& Color);
    /// The program's data for tab Index, kept by the bar beside the strip's Data and Tag; an
    /// invalid QVariant out of range.
    QVariant tabData(int Index) const;
    /// Sets the program's data for tab Index.
    void setTabData(int Index, const QVariant& Data);
    /// The name Qt's accessibility gives tab Index in place of its caption; empty when none
    /// was set, and out of range.
    QString accessibleTabName(int Index) const;
    /// Sets the name Qt's accessibility gives tab Index (empty: its caption again).
    void setAccessibleTabName(int Index, const QString& Name);
    /// Where tab Index stands, in logical pixels; empty out of range, for a hidden tab, and
    /// while the tab is scrolled out of the run.
    QRect tabRect(int Index) const;

    /// Whether tab Index may be selected by the user; false out of range, true by default.
    bool isTabEnabled(int Index) const;
    /// Enables or disables tab Index (out of range: nothing). A disabled tab is drawn with a
    /// dimmed caption, and no click, key, tab list entry or screen reader makes it current; its
    /// close button still shows but requests nothing. Disabling the current tab makes the first
    /// enabled, visible tab after it current, else the last one before it (currentChanged);
    /// enabling a tab while the current one is hidden makes the first such tab from it current.
    /// setCurrentIndex still selects a disabled tab, as in QTabBar.
    void setTabEnabled(int Index, bool Enabled);
    /// Whether tab Index shows; false out of range, true by default.
    bool isTabVisible(int Index) const;
    /// Shows or hides tab Index (out of range: nothing). A hidden tab takes no room, its tab
    /// buttons hide with it, keys and the tab list pass it by, and tabRect is empty; hiding the
    /// current tab moves the current index as disabling it does. It stays current only while no
    /// other tab can be.
    void setTabVisible(int Index, bool Visible);

    /// Places Widget in tab Index on side Position, moving with the tab (out of range:
    /// nothing). The bar takes Widget as its child and keeps room for it at its size hint,
    /// beside the caption (LeftSide before the icon, RightSide before the close button); the
    /// widget hides while its tab is hidden, pinned or scrolled out of the run. A widget there
    /// before is hidden, not deleted; none (nullptr) takes the room back. A tab's widgets are
    /// deleted with the tab when it is removed, and go along when it moves to another bar.
    void setTabButton(int Index, ButtonPosition Position, QWidget* Widget);
    /// The widget set with setTabButton on side Position of tab Index. With tabsClosable and
    /// no widget set there, RightSide answers the tab's close button: a button whose click()
    /// requests the close as a click on the strip's button does (tabCloseRequested; nothing
    /// for a disabled tab). None otherwise and out of range.
    QWidget* tabButton(int Index, ButtonPosition Position) const;

    /// The stored shape; see Shape.
    Shape shape() const;
    /// Stores the shape (RoundedNorth by default).
    void setShape(Shape Value);
    /// Whether the tabs' close buttons ask (tabCloseRequested) instead of closing; false by
    /// default.
    bool tabsClosable() const;
    /// Shows the close buttons (the strip's ShowCloseButtons) and makes them, the Delete key
    /// and, with the strip's CloseOnMiddleClick, a middle click emit tabCloseRequested instead
    /// of deleting the tab; false hides them.
    void setTabsClosable(bool Closable);
    /// Whether a tab can be dragged to another place (the strip's AllowReorder); false by
    /// default.
    bool isMovable() const;
    /// Lets the user drag tabs to other places; each drop emits tabMoved.
    void setMovable(bool Movable);
    /// Whether the strip scrolls its tabs (its psScroll or psFit style) rather than
    /// squeezing them all in (psStretch, the default).
    bool usesScrollButtons() const;
    /// true: the strip's psScroll style (psFit stays psFit); false: psStretch.
    void setUsesScrollButtons(bool UseButtons);
    /// Where a caption too long for its tab is cut: Qt::ElideRight by default (the bar's tabs
    /// keep their widths, so a caption does not widen its tab as under QTabBar's
    /// Qt::ElideNone, a style's usual default).
    Qt::TextElideMode elideMode() const;
    /// Cuts long captions at their end (Qt::ElideRight), start (Qt::ElideLeft) or middle
    /// (Qt::ElideMiddle) with an ellipsis, or at their room's end without one (Qt::ElideNone):
    /// the strip's CaptionElide.
    void setElideMode(Qt::TextElideMode Mode);
    /// Whether the tabs widen to share the bar's whole width; false by default, where the
    /// strip's tabs are at most its MaxTabWidth wide.
    bool expanding() const;
    /// Widens the tabs to share the bar's whole width (never narrower than they were; in the
    /// psScroll style only while they all fit). While it is on, the bar sets the strip's
    /// MaxTabWidth as the width changes, and tabSizeHint answers the width from before; off
    /// puts that width back.
    void setExpanding(bool Enabled);
    /// The size tab icons are drawn at, in logical pixels; 16 x 16 by default.
    QSize iconSize() const;
    /// Sets the size tab icons are drawn at (each side clamped to 0 .. MaxIconSize; an empty
    /// size draws no icons), drawing the icons of setTabIcon again.
    void setIconSize(const QSize& Size);
    /// The largest side setIconSize takes, in logical pixels.
    static constexpr int MaxIconSize = 1024;
    /// Stored and reported; the strip always draws its band under the tabs. true by default.
    bool drawBase() const;
    /// Stores whether the base is drawn.
    void setDrawBase(bool DrawTheBase);
    /// Stored and reported; the strip looks the same in either mode. false by default.
    bool documentMode() const;
    /// Stores the document mode.
    void setDocumentMode(bool Set);
    /// Whether the bar hides itself while it has fewer than two tabs; false by default.
    bool autoHide() const;
    /// Turns hiding with fewer than two tabs on (hiding or showing the bar at once) or off
    /// (showing it).
    void setAutoHide(bool Hide);
    /// Whether a drag of any kind held over a tab makes it current; false by default.
    bool changeCurrentOnDrag() const;
    /// Turns changing the current tab under a drag on or off.
    void setChangeCurrentOnDrag(bool Change);
    /// Which tab becomes current when the current one is removed; SelectRightTab by default.
    SelectionBehavior selectionBehaviorOnRemove() const;
    /// Sets which tab becomes current when the current one is removed.
    void setSelectionBehaviorOnRemove(SelectionBehavior Behavior);

    // The strip's own tab states, which QTabBar lacks and a browser's or an editor's tabs
    // show, in QTabBar's manner: every setter takes a 0-based index and ignores one out of
    // range, every getter answers false, an empty string or an invalid QColor there. Each state
    // follows its tab when tabs move, and goes with it to another bar.

    /// Whether tab Index is pinned; false out of range.
    bool isTabPinned(int Index) const;
    /// Pins tab Index (drawn icon-only at the strip's PinnedTabWidth, kept before every
    /// unpinned tab, with no close button; a middle click or Delete does not close it) or
    /// unpins it. A newly pinned tab moves to the end of the pinned tabs, an unpinned one to
    /// the start of the others: the move is reported as by moveTab (tabMoved, then
    /// currentChanged when the current tab's index changed), and QNimbTabWidget's page moves
    /// with it.
    void setTabPinned(int Index, bool Pinned);
    /// Whether tab Index is marked as having unsaved changes; false out of range.
    bool isTabModified(int Index) const;
    /// Marks tab Index as having unsaved changes (a dot where its close button stands, which
    /// takes the dot's place while it shows; "Unsaved changes" for screen readers) or clears
    /// the mark.
    void setTabModified(int Index, bool Modified);
    /// Whether tab Index is busy; false out of range.
    bool isTabBusy(int Index) const;
    /// Starts (true) or stops the spinner that turns in place of tab Index's icon while the tab
    /// shows; screen readers hear the tab as busy.
    void setTabBusy(int Index, bool Busy);
    /// The name of tab Index's group; empty for none, and out of range.
    QString tabGroup(int Index) const;
    /// Names tab Index's group, which screen readers give with the tab (empty: no group). The
    /// group's colour is setTabGroupColor's.
    void setTabGroup(int Index, const QString& Group);
    /// The colour of the band along tab Index's top edge; invalid for none, and out of range.
    QColor tabGroupColor(int Index) const;
    /// Draws a band of Color along tab Index's top edge, as a group's mark (its alpha is not
    /// used); an invalid colour draws none.
    void setTabGroupColor(int Index, const QColor& Color);

    /// Reads the skin in folder Folder (skin.ini and the PNG sheets; "default" names the
    /// built-in skin) and draws the strip with it at the widget's density. Answers whether it
    /// could: a missing folder or a malformed file gives a warning (qWarning) that names the
    /// file and the problem, answers false, and leaves the skin as it was. stripHeight stays:
    /// a skin drawn for another height wants setStripHeight too.
    bool setSkin(const QString& Folder);
    /// Whether tabs slide to their new places when they are added, closed, moved or dropped in
    /// (the strip's Animate); false by default. The desktop's wish for reduced motion still
    /// keeps them still.
    bool isAnimated() const;
    /// Turns the slides on or off; off puts every sliding tab in its place at once.
    void setAnimated(bool Animated);

    /// Whether a card opens below a tab the pointer rests on (the strip's ShowTabCards): a
    /// tool-tip window with the tab's full text, its tooltip and the picture tabCardImage gives,
    /// after the strip's TabCardDelay (500 ms), then at once from tab to tab as in browsers,
    /// until the pointer leaves the bar or presses, drags, turns the wheel or types. It takes
    /// the place of the tooltip over a tab. False by default.
    bool tabCardsEnabled() const;
    /// Turns the cards on or off; off closes a card that shows.
    void setTabCardsEnabled(bool Enabled);
    /// The card while it shows, or none.
    QWidget* tabCard() const;

    /// The tab list while it is open, or none. With the strip's ShowTabList on, its button (or
    /// Ctrl+Shift+A) opens the list as a QMenu of every tab, the selected one checked;
    /// choosing one selects it (currentChanged) and scrolls it into view.
    QMenu* tabList() const;

    /// Whether the pointer is held inside this strip's band (a band drag is under way).
    bool pointerConfined() const;
    /// The tab (0-based) under widget point Pos, as a click there would find it; -1 for none.
    /// For a context menu of Qt's own: setContextMenuPolicy(Qt::CustomContextMenu) and ask
    /// tabAt in customContextMenuRequested.
    int tabAt(const QPoint& Pos) const;

    /// The height the skin is drawn for, in logical pixels: the default skin's
    /// DefaultSkinStripHeight until a program that gives the strip sheets of its own sets theirs
    /// (1 at least).
    int stripHeight() const;
    /// Sets the height the skin is drawn for, in logical pixels (clamped to 1 at least), and
    /// tells the layout that the size hints changed.
    void setStripHeight(int Height);

    /// As tall as stripHeight; as wide as the tabs at their tabSizeHint widths (overlapping
    /// as the skin has them) with the add button, in logical pixels rounded up so that none of
    /// the strip's device pixels is cut.
    QSize sizeHint() const override;
    /// As tall as stripHeight; as wide as the add button when it shows, plus what a subclass's
    /// minimumTabSizeHint asks for (the strip shares out any width, so the bar's own answer
    /// adds nothing).
    QSize minimumSizeHint() const override;

  public slots:
    /// Makes tab Index current; an Index out of range is ignored, as is the current one.
    void setCurrentIndex(int Index);

  signals:
    /// The current tab or its index changed, as QTabBar reports it: a click, a key, the
    /// program's setCurrentIndex or the strip's SetSelectedTab, a tab added by the user, a tab
    /// removed or moved; not the shift of an insertion before the current tab. Index is 0-based,
    /// -1 once no tab is left.
    void currentChanged(int Index);
    /// Tab Index (0-based) is about to go: it still stands in the strip.
    void tabDeleting(int Index);
    /// A tab is asked for (the add button, or AddTab) while the strip has Count tabs; clear
    /// *Allow to refuse it. Emitted by canAddTab.
    void tabAddRequested(int Count, bool* Allow);
    /// While tabsClosable is off, the user is about to close tab Index (0-based) through the
    /// strip's own close buttons, a middle click, Delete or a screen reader; clear *Allow to
    /// keep it (an editor asks to save first). Emitted by canCloseTab; the strip's DeleteTab
    /// from code is not asked. With tabsClosable on the bar never closes a tab itself: it
    /// emits tabCloseRequested and the program removes.
    void tabAboutToClose(int Index, bool* Allow);
    /// A tab was added at Index (0-based) through AddTab or the add button; currentChanged for
    /// it follows.
    void tabAdded(int Index);
    /// Tab SourceIndex of bar Source was dropped into this bar (which needs
    /// strip()->SetAllowDragOut(true) on both bars) or moved here by Source's moveTabTo; it now
    /// stands at TargetIndex (both 0-based), selected. The bars' currentChanged signals came
    /// first.
    void tabDropped(nimb::QNimbTabBar* Source, int SourceIndex, int TargetIndex);
    /// Tab Index (0-based), dragged out of the bar, was released over no bar at global
    /// position GlobalPos; the tab stays until the program moves it, such as into a bar of a
    /// new window with moveTabTo.
    void tabTornOff(int Index, QPoint GlobalPos);
    /// Tab Index (0-based) was double-clicked; the first click selected it. (A double click on
    /// the empty strip adds a tab when the strip's AddOnDoubleClick is on.)
    void tabDoubleClicked(int Index);
    /// With tabsClosable, the close button of tab Index was clicked (or Delete pressed on the
    /// current tab): the program removes the tab if it wants it gone.
    void tabCloseRequested(int Index);
    /// The tab at From now stands at To: dragged there (movable) or moved by moveTab.
    void tabMoved(int From, int To);
    /// A press of any button on the bar, before the bar acts on it: Index is the tab under
    /// the pointer, -1 off the tabs. Presses on the strip's own buttons (close, add, tab list)
    /// are theirs.
    void tabBarClicked(int Index);
    /// A double click of any button on the bar: Index is the tab under the pointer, -1 off
    /// the tabs; tabBarClicked for its second press follows.
    void tabBarDoubleClicked(int Index);

  protected:
    /// Asked before every add; the default answer is that of the tabAddRequested signal's
    /// receivers (true when none refuses).
    virtual bool canAddTab(int Count);
    /// Asked before the user closes tab Index (0-based); the default answer is that of the
    /// tabAboutToClose signal's receivers (true when none refuses).
    virtual bool canCloseTab(int Index);

    /// The size tab Index asks for, in logical pixels: the strip's MaxTabWidth by stripHeight.
    /// sizeHint adds these up.
    virtual QSize tabSizeHint(int Index) const;
    /// The least size tab Index asks for, in logical pixels: the strip's MinTabWidth by
    /// stripHeight. minimumSizeHint counts what a subclass answers.
    virtual QSize minimumTabSizeHint(int Index) const;
    /// The picture tab Index's card shows, Size logical pixels (the strip's TabCardImageWidth by
    /// TabCardImageHeight), such as a thumbnail of its page; the default answers none, and the
    /// card then holds the text alone. Asked each time a card opens.
    virtual QPixmap tabCardImage(int Index, const QSize& Size) const;
    /// Called after a tab was inserted at Index (insertTab, addTab, the add button, AddTab).
    virtual void tabInserted(int Index);
    /// Called after tab Index was removed (removeTab, or a close by the user).
    virtual void tabRemoved(int Index);
    /// Called when the tabs' places change: tabs inserted, removed, moved or renamed, icons or
    /// the widget's size changed.
    virtual void tabLayoutChange();

    /// Follows a change of the devicePixelRatio before any event that carries a position, and
    /// shows the strip's hint for a cut tab as Qt's tooltip.
    bool event(QEvent* Event) override;

    ///@{
    /// One of Qt's events, handed to the strip the way the framework's own windows hand it
    /// theirs: positions turned into device pixels, the hit test before every pointer message,
    /// keys as virtual keys, a paint as the strip's buffer drawn one to one.
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    ///@}

    ///@{
    /// A tab of a bar of this application dragged over this one (Qt's drag and drop, with the
    /// MIME type TabMimeType): the strip's insertion marker shows where it would land, and the
    /// drop moves it here (MoveTabTo) when strip()->AllowDragOut() holds.
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dragLeaveEvent(QDragLeaveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    ///@}

  public:
    /// The MIME type a tab dragged out of a bar travels under; its data is the tab's position.
    static constexpr const char* TabMimeType = "application/x-nimbtabs-tab";

  private:
    // Lets go of the strip's press and carries tab PressedTab out by Qt's drag and drop.
    void DragTabOut();
    // Moves tab From into Target at To (in range), records and all; answers where it landed.
    int MoveOut(int From, QNimbTabBar* Target, int To);
    // A drag of any kind over the bar, for changeCurrentOnDrag; answers whether it took it.
    bool DragSwitch(QEvent* Event);
    class TPrivate;
    std::unique_ptr<TPrivate> d;
};

} // namespace nimb
