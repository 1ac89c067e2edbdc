/// \file
/// QNimbTabBar: the tab strip as a Qt 6 widget. It owns one TNimbTabs with the default skin,
/// shown through the framework's hosted screen (nimbtabs/backend/Host.h): Qt's pointer, wheel,
/// key, enter and leave, focus and resize events take the strip's own way in, the hit test
/// before every pointer message included, and the strip's pixels are painted straight from its
/// buffer. strip() gives the TNimbTabs itself for every property (paint style, close buttons,
/// skins, fonts, tabs); the widget adds Qt signals for the strip's events.
///
///    auto* Bar = new QNimbTabBar(Window);
///    Bar->strip()->SetShowCloseButtons(true);
///    QObject::connect(Bar, &QNimbTabBar::currentChanged, Stack, &QStackedWidget::setCurrentIndex);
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

#include <QMenu>
#include <QWidget>
#include <nimbtabs/platform/Export.h>

#include <memory>

namespace nimb {

class TNimbTabs;

/// A Qt widget that shows one TNimbTabs strip with the default skin and turns its events into
/// Qt signals; the file's introduction explains how it hosts the strip.
class NIMB_API QNimbTabBar : public QWidget {
    Q_OBJECT

  public:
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
    /// Selects tab Index (0-based; -1 selects none, anything past the last tab the last).
    void setCurrentIndex(int Index);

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

    /// As tall as stripHeight; as wide as the tabs at their widest with the add button, in
    /// logical pixels rounded up so that none of the strip's device pixels is cut.
    QSize sizeHint() const override;
    /// As tall as stripHeight; as wide as the add button when it shows, else no width at all.
    QSize minimumSizeHint() const override;

  signals:
    /// The strip reports a selection: a click on a tab, a key, an added or deleted tab, or the
    /// program's own SetSelectedTab (also of the tab already selected). Index is 0-based, -1
    /// for none. As with QTabBar, the current tab stays current while others close: when one
    /// before it goes, currentChanged follows the removal with its new index.
    void currentChanged(int Index);
    /// Tab Index (0-based) is about to go: it still stands in the strip.
    void tabDeleting(int Index);
    /// A tab is asked for (the add button, or AddTab) while the strip has Count tabs; clear
    /// *Allow to refuse it. Emitted by canAddTab.
    void tabAddRequested(int Count, bool* Allow);
    /// The user asks to close tab Index (0-based): its close button, a middle click, Delete
    /// or a screen reader; clear *Allow to keep it (an editor asks to save first). Emitted by
    /// canCloseTab; the strip's DeleteTab from code is not asked.
    void tabCloseRequested(int Index, bool* Allow);
    /// A tab was added at Index (0-based) through AddTab or the add button; currentChanged for
    /// it follows.
    void tabAdded(int Index);
    /// Tab SourceIndex of bar Source was dropped into this bar, where it now stands at
    /// TargetIndex (both 0-based), selected; the strips' currentChanged signals came first.
    /// Needs strip()->SetAllowDragOut(true) on both bars.
    void tabDropped(nimb::QNimbTabBar* Source, int SourceIndex, int TargetIndex);
    /// Tab Index (0-based), dragged out of the bar, was released over no bar at global
    /// position GlobalPos; the tab stays until the program moves it (strip()->MoveTabTo).
    void tabTornOff(int Index, QPoint GlobalPos);
    /// Tab Index (0-based) was double-clicked; the first click selected it. (A double click on
    /// the empty strip adds a tab when the strip's AddOnDoubleClick is on.)
    void tabDoubleClicked(int Index);

  protected:
    /// Asked before every add; the default answer is that of the tabAddRequested signal's
    /// receivers (true when none refuses).
    virtual bool canAddTab(int Count);
    /// Asked before the user closes tab Index (0-based); the default answer is that of the
    /// tabCloseRequested signal's receivers (true when none refuses).
    virtual bool canCloseTab(int Index);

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
    class TPrivate;
    std::unique_ptr<TPrivate> d;
};

} // namespace nimb
