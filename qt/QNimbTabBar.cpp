// QNimbTabBar: a hidden form holding the strip, shown through the hosted screen in this widget.
//
// The form works in device pixels: its client area is the widget's size times the widget's
// devicePixelRatio, the strip is scaled to that density (ChangeScale from 96 pixels per inch),
// and every position that crosses between Qt and the form is converted on the way.
//
// Sections:
//   1. The hosted screen every bar shares: its timer and messages
//   2. TPrivate: the view the hosted screen paints into and confines the pointer with
//   3. The widget: construction, signals, size hints
//   4. Qt's events, delivered as the framework's
//   5. Tabs dragged between bars: Qt's drag and drop
//   6. QTabBar's members: tabs, their texts, icons and data, the selection, the properties
//   7. The strip's own tab states, its skin and its slides
#include <nimbtabs/qt/QNimbTabBar.h>

#include "HostedStrip.h"
#include "QNimbTabBarAccessible.h"
#include "TabModel.h"

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The hosted screen every bar shares
// ---------------------------------------------------------------------------------------------

namespace {

// What tabButton answers for a tab's close button, which the strip draws itself: a button that
// is never shown and carries a program's click() to the close request.
class TCloseProxy : public QAbstractButton {
  public:
    using QAbstractButton::QAbstractButton;
    // Hiding or showing the button is heard here; the button itself stays hidden.
    void setVisible(bool Visible) override {
        if (Ready && OnShown)
            OnShown(Visible);
        QAbstractButton::setVisible(false);
    }
    std::function<void(bool Shown)> OnShown;
    bool Ready = false; // set up: a hide or show is the program's

  protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

namespace {

// The one Qt timer that serves the framework's timers: armed for the next due one.
void ArmTimer(int DelayMs) {
    static QPointer<QTimer> Timer;
    if (!Timer) {
        if (!QCoreApplication::instance())
            return;
        Timer = new QTimer(QCoreApplication::instance());
        Timer->setSingleShot(true);
        QObject::connect(Timer, &QTimer::timeout, [] {
            if (THostBackend* Screen = CurrentHostScreen())
                Screen->FireTimers();
        });
    }
    if (DelayMs < 0)
        Timer->stop();
    else
        Timer->start(DelayMs);
}

// The hosted screen every bar shares, made on first use.
THostBackend* HostScreen() {
    if (THostBackend* Screen = CurrentHostScreen())
        return Screen;
    THostScreenSetup Setup;
    Setup.OnTimersChanged = ArmTimer;
    Setup.OnShowMessage = [](const std::string& Title, const std::string& Text) {
        qWarning("%s: %s", Title.c_str(), Text.c_str());
    };
    if (const QScreen* Primary = QGuiApplication::primaryScreen()) {
        const QRect G = Primary->geometry();
        Setup.Desktop = Bounds(G.x(), G.y(), G.width(), G.height());
    }
    return SharedHostScreen(Setup);
}

// Hears the moves of the top-level window a bar sits in. Qt reports no pointer motion when a
// window moves under a still pointer, which then lies over another part of the bar.
class TWindowMoves : public QObject {
  public:
    explicit TWindowMoves(std::function<void()> OnMove) : FOnMove(std::move(OnMove)) {}
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Move)
            FOnMove();
        return false;
    }

  private:
    std::function<void()> FOnMove;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. TPrivate
// ---------------------------------------------------------------------------------------------

class QNimbTabBar::TPrivate : public THostView {
  public:
    explicit TPrivate(QNimbTabBar* Owner) : Q(Owner) {}

    // The view's origin and every position the form sees are Qt's logical positions times the
    // ratio, rounded: a device pixel's logical position comes back as that pixel.
    TPoint ViewOrigin() const override {
        const QPointF G = Q->mapToGlobal(QPointF(0, 0));
        return {Device(G.x()), Device(G.y())};
    }

    int Device(qreal Logical) const { return int(std::lround(Logical * Ratio)); }
    QPoint DeviceOf(QPointF Logical) const { return {Device(Logical.x()), Device(Logical.y())}; }
    // Logical sizes just large enough for a device size, so nothing of it is cut.
    int LogicalCeil(int64_t DevicePixels) const {
        return int(std::clamp<int64_t>(int64_t(std::ceil(double(DevicePixels) / Ratio - 1e-9)), 1,
                                       QWIDGETSIZE_MAX));
    }
    // The form's client size for the widget's.
    QSize DeviceSize() const {
        return {std::max(Device(Q->width()), 1), std::max(Device(Q->height()), 1)};
    }

    // Follows a change of the widget's devicePixelRatio (another screen, or the screen's own
    // setting): the strip is scaled from the density it has to the new one and the form takes
    // the widget's size in the new device pixels.
    void FollowRatio() {
        const qreal R = Q->devicePixelRatioF();
        if (R == Ratio || !(R > 0) || !Strip)
            return;
        // A band drag does not survive the change of coordinates: it ends as it does when the
        // focus goes, and the focus comes back.
        if (Confined) {
            SendSimple(TBackendEventKind::FocusLost);
            if (Q->hasFocus())
                SendSimple(TBackendEventKind::FocusGained);
        }
        Ratio = R;
        const int NewPpi = PixelsPerInchOf(R);
        if (NewPpi != Ppi) {
            Strip->ChangeScale(NewPpi, Ppi);
            ExpandBase = int(std::lround(double(ExpandBase) * NewPpi / Ppi));
            Ppi = NewPpi;
        }
        const QSize S = DeviceSize();
        TBackendEvent E;
        E.Kind = TBackendEventKind::Resized;
        E.Width = S.width();
        E.Height = S.height();
        Send(E);
        // The form's anchored strip followed the resize from the scaled bounds: it fills it.
        Strip->SetBounds(0, 0, S.width(), S.height());
        Expand();
        // The program's icons are drawn again for the new density, and its tab buttons keep
        // their room at it.
        for (int I = 0; I < Strip->Tabs()->Count(); ++I)
            if (const TQtTab* Tab = Record(I); Tab && !Tab->Icon.isNull())
                ApplyIcon(I);
        if (AnyButtons)
            for (int I = 0; I < Strip->Tabs()->Count(); ++I)
                ReserveButtons(I);
        Q->updateGeometry();
        Q->update();
    }

    static int PixelsPerInchOf(qreal R) {
        return int(std::clamp<long>(std::lround(96 * R), 1, 96 * 64));
    }

    void RequestPaint() override {
        Q->update();
        ScheduleButtons();
    }
    // Only the part that changed is painted again and put on the screen.
    void RequestPaintRect(const TRect& Rect) override {
        Q->update(LogicalRect(Rect));
        ScheduleButtons();
    }

    // The logical rectangle that covers device rectangle R.
    QRect LogicalRect(const TRect& R) const {
        const int L = int(std::floor(R.Left / Ratio)), T = int(std::floor(R.Top / Ratio));
        return QRect(QPoint(L, T), QPoint(int(std::ceil(R.Right / Ratio)) - 1,
                                          int(std::ceil(R.Bottom / Ratio)) - 1));
    }

    // Wraps the form's own buffer, shown as it is: opaque 0xAARRGGBB words are Qt's RGB32. Qt
    // only reads it: the writable constructor keeps setDevicePixelRatio from copying it.
    // Answers whether the buffer is another one than the image wrapped before.
    bool Wrap(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) {
        auto* Bits = reinterpret_cast<uchar*>(const_cast<uint32_t*>(Pixels));
        const bool New =
            Image.constBits() != Bits || Image.width() != Width || Image.height() != Height;
        if (New)
            Image = QImage(Bits, Width, Height, Stride, QImage::Format_RGB32);
        // Drawn 1:1 on the device.
        Image.setDevicePixelRatio(Ratio);
        return New;
    }

    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override {
        ScheduleButtons();
        Wrap(Pixels, Width, Height, Stride);
        if (!InPaint)
            Q->update();
    }

    void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                      const TRect* Rects, size_t Count) override {
        // A new buffer is shown whole; otherwise only the parts that changed are asked for.
        ScheduleButtons();
        const bool New = Wrap(Pixels, Width, Height, Stride);
        if (InPaint)
            return;
        if (New) {
            Q->update();
            return;
        }
        for (size_t I = 0; I < Count; ++I)
            Q->update(LogicalRect(Rects[I]));
    }

    bool ConfinePointer(const TRect* Rect) override {
        if (!Rect) {
            if (Confined) {
                Confined = false;
                Q->releaseMouse();
            }
            return true;
        }
        const TPoint O = ViewOrigin();
        Confinement = QRect(QPoint(Rect->Left - O.X, Rect->Top - O.Y),
                            QSize(std::max(Rect->Width(), 1), std::max(Rect->Height(), 1)));
        if (!Confined) {
            Confined = true;
            Q->grabMouse();
        }
        // A pointer outside is brought in at once.
        HoldPointer(Q->mapFromGlobal(QCursor::pos()));
        return true;
    }

    // A device position held inside the confinement while there is one.
    QPoint Held(QPoint P) const {
        if (!Confined)
            return P;
        return {std::clamp(P.x(), Confinement.left(), Confinement.right()),
                std::clamp(P.y(), Confinement.top(), Confinement.bottom())};
    }

    // The device position of Qt's pointer at Logical, held; a pointer that got out of the band
    // is put back (Qt has no confinement of its own) at a logical position inside it.
    QPoint HoldPointer(QPointF Logical) const {
        const QPoint At = DeviceOf(Logical);
        const QPoint In = Held(At);
        if (In != At) {
            auto Inside = [this](int V, int Lo, int Hi) {
                // The logical pixels whose device position lies in Lo..Hi.
                const int First = int(std::ceil((Lo - 0.5) / Ratio));
                const int Last = std::max(First, int(std::floor((Hi + 0.5) / Ratio - 1e-9)));
                return std::clamp(int(std::lround(V / Ratio)), First, Last);
            };
            const QPoint Back(Inside(In.x(), Confinement.left(), Confinement.right()),
                              Inside(In.y(), Confinement.top(), Confinement.bottom()));
            QCursor::setPos(Q->mapToGlobal(Back));
        }
        return In;
    }

    TPoint ScreenOf(QPoint Device) const {
        const TPoint O = ViewOrigin();
        return {O.X + Device.x(), O.Y + Device.y()};
    }

    void Send(TBackendEvent& Event) {
        if (!Window)
            return;
        Event.Window = Window;
        HostScreen()->Deliver(Event);
    }

    void SendPointer(TBackendEventKind Kind, QPoint Local, TShiftState Shift,
                     Qt::MouseButton Button = Qt::NoButton, int Clicks = 1) {
        TBackendEvent E;
        E.Kind = Kind;
        E.Screen = ScreenOf(Local);
        E.Shift = Shift;
        E.Button = Button == Qt::RightButton    ? TPointerButton::Right
                   : Button == Qt::MiddleButton ? TPointerButton::Middle
                                                : TPointerButton::Left;
        E.Clicks = Clicks;
        Send(E);
    }

    void SendSimple(TBackendEventKind Kind) {
        TBackendEvent E;
        E.Kind = Kind;
        Send(E);
    }

    // Watches the moves of the window the bar now sits in; a bar given another parent watches
    // its new window.
    void WatchWindow() {
        QWidget* Top = Q->window();
        if (Top == Watched)
            return;
        if (!WindowMoves)
            WindowMoves =
                std::make_unique<TWindowMoves>([this] { SendSimple(TBackendEventKind::Moved); });
        if (Watched)
            Watched->removeEventFilter(WindowMoves.get());
        Watched = Top;
        Top->installEventFilter(WindowMoves.get());
    }

    QNimbTabBar* Q;
    std::unique_ptr<TForm> Form; // the hidden form holding the strip
    TNimbTabs* Strip = nullptr;
    THostedStrip* Hosted = nullptr; // the same strip, with the bar's hooks
    THostWindow* Window = nullptr;
    QImage Image; // over the form's buffer
    bool InPaint = false;
    bool Confined = false;
    QRect Confinement;            // device pixels from the widget's origin, while Confined
    Qt::MouseButtons ButtonsDown; // pressed here and not yet released, as the strip heard it
    int PressedTab = -1;          // the tab a left press went down on, until the release
    QPoint PressedAt;             // where, in logical pixels
    qreal Ratio = 1;              // the devicePixelRatio the form is sized and the strip scaled for
    int Ppi = 96;                 // the strip's density: 96 times Ratio
    int StripHeight = DefaultSkinStripHeight; // logical
    QPointer<QWidget> Watched;                // the window whose moves WindowMoves hears
    std::unique_ptr<TWindowMoves> WindowMoves;
    int AddingAt = -1;       // the position of a tab being added, until its selection is reported
    QPointer<QMenu> TabList; // the open tab list, a QMenu of every tab
    QPointer<QFrame> Card;   // the card of the tab the pointer rests on, while it shows

    // QTabBar's side of the tabs (section 6).
    std::unique_ptr<TTabModel> Model; // the tabs' records and the current tab
    int Depth = 0;                    // steps of the bar's own under way (TStep)
    int StripEvents = 0;              // strip events being handled
    bool Pending = false;             // currentChanged is due when the outermost step ends
    bool LayoutChanged = false;       // tabLayoutChange is due then
    std::vector<int> Removed;         // tabRemoved is due then, for these tabs closed by the user
    bool ApiAdding = false;           // insertTab adds through the strip: no asking, no tabAdded
    bool ApiRemoving = false;         // removeTab deletes through the strip, and calls tabRemoved
    bool PressReported = false;       // the strip reported the press being delivered
    bool TabsClosable = false;
    bool DrawBase = true;
    bool DocumentMode = false;
    bool AutoHide = false;
    int HideCount = -1; // the tab count autoHide last followed
    bool ChangeCurrentOnDrag = false;
    bool Expanding = false;
    int ExpandBase = 0; // the strip's MaxTabWidth before expanding took it over, device pixels
    QNimbTabBar::Shape Shape = QNimbTabBar::RoundedNorth;
    QSize IconSize{16, 16};                // logical
    QTimer* SwitchTimer = nullptr;         // changeCurrentOnDrag's delay
    int SwitchTo = -1;                     // the tab it switches to
    bool AnyButtons = false;               // a tab has had a widget of the program's (setTabButton)
    bool ButtonsQueued = false;            // PlaceButtons is due on the next turn of the loop
    std::vector<QPointer<QWidget>> Placed; // the tabs' widgets as last placed

    // One step of the bar's own (an API call, one of Qt's events): what the strip reports
    // inside it is settled by QTabBar's rules and reported once, when the outermost step ends.
    struct TStep {
        explicit TStep(TPrivate& Of, bool Inserting = false) : D(Of), Inserting(Inserting) {
            ++D.Depth;
        }
        ~TStep() noexcept(false) {
            if (std::uncaught_exceptions() > Unwinding) {
                --D.Depth;
                return;
            }
            D.End(Inserting);
        }
        TStep(const TStep&) = delete;
        TStep& operator=(const TStep&) = delete;
        TPrivate& D;
        bool Inserting;
        int Unwinding = std::uncaught_exceptions();
    };

    void End(bool Inserting) {
        if (--Depth > 0 || !Strip)
            return;
        // A tab being dragged to another place moves through the positions on its way; as in
        // QTabBar, the move counts once it is dropped (OnTabMoved).
        if (Strip->Dragging())
            return;
        if (StripEvents == 0)
            Model->DeletionOver();
        const bool Changed = Model->Resolve(false, Inserting) || Pending;
        Pending = false;
        Expand();
        FollowCount();
        PlaceButtons();
        if (Changed)
            emit Q->currentChanged(Model->CurrentIndex());
        std::vector<int> Gone;
        Gone.swap(Removed);
        for (int I : Gone)
            Q->tabRemoved(I);
        if (std::exchange(LayoutChanged, false))
            Q->tabLayoutChange();
    }

    // A change of the current tab that the strip reported: now outside every step (a program
    // that calls the strip, a timer, the tab list), else when the step ends.
    void Report(bool Changed) {
        if (!Changed)
            return;
        if (Depth > 0) {
            Pending = true;
            return;
        }
        emit Q->currentChanged(Model->CurrentIndex());
        Follow();
    }

    // Outside every step, what follows the tab count (autoHide, expanding) comes on the next
    // turn of the loop: showing, hiding and laying out again are not for the middle of a
    // change of the strip's.
    void Follow() {
        if (!AutoHide && !Expanding)
            return;
        QMetaObject::invokeMethod(
            Q,
            [Bar = QPointer<QNimbTabBar>(Q)] {
                if (!Bar)
                    return;
                Bar->d->FollowCount();
                Bar->d->Expand();
            },
            Qt::QueuedConnection);
    }

    // autoHide: the bar shows with two tabs or more, hides with fewer, as the count changes
    // (so a program may still hide or show it between the changes).
    void FollowCount() {
        const int Count = Model->Count();
        if (!AutoHide || Count == HideCount)
            return;
        HideCount = Count;
        Q->setVisible(Count > 1);
    }

    // The width tabs ask for: the strip's MaxTabWidth, or what it was before expanding.
    int TabWidth() const { return Expanding ? ExpandBase : Strip->MaxTabWidth(); }

    // With expanding, the tabs share the strip's whole room, never narrower than they were: in
    // the styles that share the width the strip's MaxTabWidth becomes the room, and in psScroll
    // the room's share of a tab.
    void Expand() {
        if (!Expanding || !Strip)
            return;
        const int Count = Strip->Tabs()->Count();
        int64_t Room =
            int64_t(Strip->Width()) + int64_t(std::max(Count - 1, 0)) * Strip->TabsOverlapping();
        if (Strip->ShowAddButton())
            Room -= int64_t(Strip->AddButtonBitmap()->Width()) + Strip->AddButtonX();
        if (Strip->ShowTabList())
            Room -= Strip->TabListBitmap()->Width();
        const int64_t Want = Strip->PaintStyle() == psScroll && Count > 0 ? Room / Count : Room;
        const int Width = int(std::clamp<int64_t>(Want, std::max(ExpandBase, 1), INT32_MAX));
        if (Width != Strip->MaxTabWidth())
            Strip->SetMaxTabWidth(Width);
    }

    TTNimbItem* Item(int Index) const {
        return Index >= 0 && Index < Strip->Tabs()->Count() ? Strip->Tabs()->GetItem(Index)
                                                            : nullptr;
    }
    // The bar's record of the strip's tab Index, or none (out of range, or being deleted).
    TQtTab* Record(int Index) {
        const TTNimbItem* Tab = Item(Index);
        return Tab ? Model->Find(Tab, Index) : nullptr;
    }

    // The tabs' buttons (setTabButton): each program widget stands in the room its tab keeps
    // for it, the strip's ReservedBox, and is placed again whenever the strip repaints, since
    // every move of a tab (a scroll, a drag, a resize, a slide) repaints. A widget takes its
    // size hint, kept within its own limits, and ButtonGap more columns of the tab.
    static constexpr int ButtonGap = 3; // logical, between the widget and the caption
    static QSize ButtonSize(const QWidget* W) {
        return W->sizeHint().expandedTo(W->minimumSize()).boundedTo(W->maximumSize());
    }
    // The room tab Index keeps for its widgets, in device pixels, from their sizes now.
    void ReserveButtons(int Index) {
        TTNimbItem* Tab = Item(Index);
        const TQtTab* Own = Tab ? Record(Index) : nullptr;
        if (!Own)
            return;
        auto Room = [this](const QWidget* W) {
            return W ? Device(ButtonSize(W).width() + ButtonGap) : 0;
        };
        Tab->SetReservedWidths(Room(Own->Buttons[0]), Room(Own->Buttons[1]));
    }
    void ScheduleButtons() {
        if (!AnyButtons || ButtonsQueued)
            return;
        ButtonsQueued = true;
        QMetaObject::invokeMethod(
            Q,
            [Bar = QPointer<QNimbTabBar>(Q)] {
                if (Bar)
                    Bar->d->PlaceButtons();
            },
            Qt::QueuedConnection);
    }
    void PlaceButtons() {
        ButtonsQueued = false;
        if (!AnyButtons || !Strip)
            return;
        std::vector<QPointer<QWidget>> Now;
        for (int I = 0; I < Strip->Tabs()->Count(); ++I) {
            const TQtTab* Own = Record(I);
            if (!Own)
                continue;
            if (Own->Close)
                Now.push_back(Own->Close.data());
            for (int Side = 0; Side < 2; ++Side) {
                QWidget* W = Own->Buttons[Side];
                if (!W)
                    continue;
                Now.push_back(W);
                const TRect Box = Strip->ReservedBox(I, Side == 1);
                if (Box.IsEmpty()) {
                    W->hide();
                    continue;
                }
                const QSize S = ButtonSize(W);
                const QRect R = LogicalRect(Box);
                const int X = Side == 0 ? R.left() : R.right() + 1 - S.width();
                W->setGeometry(X, R.top() + (R.height() - S.height()) / 2, S.width(), S.height());
                W->show();
            }
        }
        // The widgets of tabs that were removed go with them, as QTabBar deletes them; those
        // that went along to another bar are its children now.
        for (const QPointer<QWidget>& W : Placed)
            if (W && W->parentWidget() == Q && std::find(Now.begin(), Now.end(), W) == Now.end()) {
                W->hide();
                W->deleteLater();
            }
        Placed = std::move(Now);
    }
    // The tab a press at Logical reports (tabBarClicked): the tab there, -1 off the tabs and,
    // as in QTabBar, on a disabled tab.
    int ClickedAt(QPoint Logical) const {
        const int Index = Q->tabAt(Logical);
        return Q->isTabEnabled(Index) ? Index : -1;
    }
    // Lets widget W go from the ones placed: the program keeps it.
    void Release(QWidget* W) {
        Placed.erase(std::remove(Placed.begin(), Placed.end(), QPointer<QWidget>(W)), Placed.end());
    }

    // Draws tab Index's QIcon at IconSize for the widget's ratio, as the tab's picture: the
    // icon's best image for the device size, with the one for 1x beside it, so the strip's own
    // scaling finds the size it needs.
    void ApplyIcon(int Index) {
        TTNimbItem* Tab = Item(Index);
        if (!Tab)
            return;
        const TQtTab* Own = Record(Index);
        const QIcon Icon = Own ? Own->Icon : QIcon();
        if (Icon.isNull() || IconSize.isEmpty()) {
            if (Tab->Graphic())
                Tab->Picture()->SetGraphic(nullptr);
            return;
        }
        auto BitmapOf = [](const QPixmap& Pixmap) {
            const QImage Image =
                Pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            auto Out = std::make_unique<TBitmap>();
            Out->SetSize(Image.width(), Image.height());
            for (int Y = 0; Y < Image.height(); ++Y)
                std::memcpy(Out->ScanLine(Y), Image.constScanLine(Y), size_t(Image.width()) * 4);
            return Out;
        };
        const std::unique_ptr<TBitmap> Device = BitmapOf(Icon.pixmap(IconSize, Ratio));
        std::vector<std::unique_ptr<TBitmap>> Entries;
        if (Ratio != 1) {
            Entries.push_back(BitmapOf(Icon.pixmap(IconSize, 1)));
            Entries.push_back(BitmapOf(Icon.pixmap(IconSize, Ratio)));
        }
        TIcon Picture;
        Picture.SetImages(*Device, std::move(Entries));
        Tab->Picture()->SetGraphic(&Picture);
    }

    // Opens the tab list as a QMenu at the strip's screen point At (device pixels): each tab's
    // icon and caption, the selected one checked; choosing one shows it through the strip.
    void ShowTabList(TPoint At) {
        delete TabList;
        auto* Menu = new QMenu(Q);
        Menu->setObjectName("tabList");
        Menu->setAttribute(Qt::WA_DeleteOnClose);
        auto* Group = new QActionGroup(Menu);
        const TTNimbItems* Tabs = Strip->Tabs();
        for (int I = 0; I < Tabs->Count(); ++I) {
            const TTNimbItem* Tab = Tabs->GetItem(I);
            // Hidden tabs are left out, disabled ones greyed, as in the strip's own list.
            if (!Tab->Visible())
                continue;
            QAction* Action =
                Menu->addAction(IconOf(Tab->Graphic()), QString::fromUtf8(Tab->Caption().c_str()));
            Action->setCheckable(true);
            Action->setChecked(I == Strip->SelectedIndex());
            Action->setActionGroup(Group);
            Action->setEnabled(Tab->Enabled());
            QObject::connect(Action, &QAction::triggered, Q, [this, I] { Strip->ShowTab(I); });
        }
        TabList = Menu;
        Menu->popup(QPointF(At.X / Ratio, At.Y / Ratio).toPoint());
    }

    // The card of tab Index below it, a tool-tip window in the palette's tool-tip colours:
    // the tab's full text, its tooltip, and the subclass's picture.
    void ShowCard(int Index) {
        delete Card;
        const TTNimbItem* Tab = Item(Index);
        if (!Tab)
            return;
        auto* Frame =
            new QFrame(Q, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                              Qt::WindowTransparentForInput);
        Frame->setObjectName("tabCard");
        Frame->setAttribute(Qt::WA_ShowWithoutActivating);
        Frame->setAttribute(Qt::WA_DeleteOnClose);
        Frame->setFrameShape(QFrame::Box);
        Frame->setBackgroundRole(QPalette::ToolTipBase);
        Frame->setForegroundRole(QPalette::ToolTipText);
        Frame->setAutoFillBackground(true);
        auto* Column = new QVBoxLayout(Frame);
        Column->setContentsMargins(8, 8, 8, 8);
        Column->setSpacing(4);
        const QSize Size(TNimbTabs::TabCardImageWidth, TNimbTabs::TabCardImageHeight);
        const QPixmap Picture = Q->tabCardImage(Index, Size);
        const int TextWidth = Picture.isNull() ? 320 : Size.width();
        auto AddText = [&](const char* Name, const QString& Text) {
            auto* Label = new QLabel(Text, Frame);
            Label->setObjectName(Name);
            Label->setWordWrap(true);
            Label->setForegroundRole(QPalette::ToolTipText);
            Label->setMaximumWidth(TextWidth);
            Column->addWidget(Label);
        };
        AddText("tabCardCaption", QString::fromStdString(Tab->Caption()));
        if (!Tab->Hint().empty())
            AddText("tabCardHint", QString::fromStdString(Tab->Hint()));
        if (!Picture.isNull()) {
            auto* Label = new QLabel(Frame);
            Label->setObjectName("tabCardImage");
            // At the size the bar named, in the picture's own density.
            QPixmap Shown = Picture.scaled(Size * Picture.devicePixelRatio(), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
            Shown.setDevicePixelRatio(Picture.devicePixelRatio());
            Label->setPixmap(Shown);
            Column->addWidget(Label);
        }
        Frame->adjustSize();
        // Below the tab, two pixels under the bar, kept on its screen.
        QPoint At = Q->mapToGlobal(QPoint(Q->tabRect(Index).left(), Q->height() + 2));
        if (const QScreen* Screen = Q->screen()) {
            const QRect Room = Screen->availableGeometry();
            At.setX(std::max(Room.left(), std::min(At.x(), Room.right() + 1 - Frame->width())));
            if (At.y() + Frame->height() > Room.bottom() + 1)
                At.setY(Q->mapToGlobal(QPoint(0, 0)).y() - Frame->height() - 2);
        }
        Frame->move(At);
        Card = Frame;
        Frame->show();
    }

    // A tab's picture as a Qt icon: the skin's premultiplied pixels, as they are.
    static QIcon IconOf(const TGraphic* Graphic) {
        const TBitmap* Image = nullptr;
        if (auto* Icon = dynamic_cast<const TIcon*>(Graphic))
            Image = &Icon->Image();
        else
            Image = dynamic_cast<const TBitmap*>(Graphic);
        if (!Image || Image->Empty())
            return {};
        QImage Out(Image->Width(), Image->Height(), QImage::Format_ARGB32_Premultiplied);
        for (int32_t Y = 0; Y < Image->Height(); ++Y)
            std::memcpy(Out.scanLine(Y), Image->ScanLine(Y), size_t(Image->Width()) * 4);
        return QIcon(QPixmap::fromImage(Out));
    }
};

// ---------------------------------------------------------------------------------------------
// 3. The widget
// ---------------------------------------------------------------------------------------------

QNimbTabBar::QNimbTabBar(QWidget* Parent) : QWidget(Parent), d(std::make_unique<TPrivate>(this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tabs dragged out of another bar may land here (section 5).
    setAcceptDrops(true);
    // Every paint covers the whole widget with the form's opaque pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    InstallQtAccessibility();

    THostBackend* Screen = HostScreen();
    // A throw from here on frees the form with d.
    d->Form = std::make_unique<TForm>(nullptr);
    d->Hosted = new THostedStrip(d->Form.get());
    d->Strip = d->Hosted;
    d->Model = std::make_unique<TTabModel>(d->Strip);
    d->Strip->SetParent(d->Form.get());
    ApplyDefaultSkin(d->Strip);
    d->Strip->SetAnchors({akLeft, akTop, akRight, akBottom});
    // The strip's events become QTabBar's signals; the selection they report is settled by
    // QTabBar's rules first (section 6).
    d->Strip->OnTabChange = [this](TObject*) {
        const int Count = d->Strip->Tabs()->Count();
        const int Added = d->AddingAt >= 0 && Count == d->AddingAt + 1 ? d->AddingAt : -1;
        d->AddingAt = -1;
        if (Added >= 0)
            emit tabAdded(Added);
        if (d->Model->Quiet)
            return;
        ++d->StripEvents;
        bool Changed = false;
        try {
            Changed = d->Model->Resolve(true, false);
        } catch (...) {
            --d->StripEvents;
            throw;
        }
        --d->StripEvents;
        d->Report(Changed);
        if (!Changed && d->Depth == 0)
            d->Follow();
        if (Added >= 0) {
            tabInserted(Added);
            d->LayoutChanged = true;
        }
    };
    // The strip names the tab 1-based.
    d->Strip->OnDeleteTab = [this](TObject*, int Index) {
        emit tabDeleting(Index - 1);
        d->Model->Deleting(Index - 1);
        d->LayoutChanged = true;
        if (d->Depth > 0 && !d->ApiRemoving)
            d->Removed.push_back(Index - 1);
    };
    d->Strip->OnCanAddTab = [this](TObject*, int Count, bool& CanAdd) {
        d->Model->DeletionOver();
        CanAdd = d->ApiAdding || canAddTab(Count);
        d->AddingAt = CanAdd && !d->ApiAdding ? Count : -1;
    };
    // Every close the user asks for (a close button, a middle click, Delete, a screen reader)
    // comes here. With tabsClosable the bar only asks, as QTabBar does, and the program
    // removes; otherwise the program may keep the tab.
    d->Strip->OnCanCloseTab = [this](TObject*, int Index, bool& CanClose) {
        if (d->TabsClosable) {
            CanClose = false;
            emit tabCloseRequested(Index);
            return;
        }
        CanClose = canCloseTab(Index);
    };
    // As QTabBar: the current tab stays current while others close, and stays in view.
    d->Strip->SetKeepSelectedTab(true);
    d->Strip->SetKeepSelectedInView(true);
    d->Strip->OnTabDblClick = [this](TObject*, int Index) { emit tabDoubleClicked(Index); };
    d->Strip->OnTabMoved = [this](TObject*, int From, int To) {
        d->LayoutChanged = true;
        emit tabMoved(From, To);
    };
    d->Hosted->OnPress = [this](int Index, bool OnButton) {
        d->PressReported = true;
        // As in QTabBar, a press on a disabled tab is a press off the tabs.
        if (!OnButton)
            emit tabBarClicked(isTabEnabled(Index) ? Index : -1);
    };
    // The tab list opens as Qt's own menu, in the style of the program around it.
    // The strip keeps the cards' timing; the card itself is a window of Qt's.
    d->Strip->OnTabCardPopup = [this](TObject*, int Index, bool& Handled) {
        Handled = true;
        if (Index >= 0)
            d->ShowCard(Index);
        else if (d->Card)
            d->Card->close();
    };
    d->Strip->OnTabListPopup = [this](TObject*, TPoint At, bool& Handled) {
        Handled = true;
        d->ShowTabList(At);
    };
    d->Ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
    d->Ppi = TPrivate::PixelsPerInchOf(d->Ratio);
    d->Strip->ChangeScale(d->Ppi, 96);
    resize(sizeHint());
    const int W = d->DeviceSize().width(), H = d->DeviceSize().height();
    // The form takes the view's size first, so the anchored strip is not stretched by it.
    d->Form->SetClientSize(W, H);
    d->Strip->SetBounds(0, 0, W, H);
    d->Window = Screen->Embed(d->Form.get(), d.get(), W, H);
    // Showing the form gave it the framework's focus; Qt decides who has it.
    if (!hasFocus())
        d->SendSimple(TBackendEventKind::FocusLost);
    if (auto* Other = qobject_cast<QNimbTabBar*>(QApplication::focusWidget()))
        if (Other != this)
            Other->d->SendSimple(TBackendEventKind::FocusGained);
}

QNimbTabBar::~QNimbTabBar() {
    // The strip frees the pointer as it goes, while the view still exists to let it go.
    d->Form.reset();
    d->Strip = nullptr;
    d->Window = nullptr;
    d->ConfinePointer(nullptr);
}

TNimbTabs* QNimbTabBar::strip() const {
    return d->Strip;
}

int QNimbTabBar::count() const {
    return d->Strip->Tabs()->Count();
}

int QNimbTabBar::currentIndex() const {
    return d->Strip->SelectedTab() - 1;
}

void QNimbTabBar::setCurrentIndex(int Index) {
    if (Index < 0 || Index >= count() || Index == currentIndex())
        return;
    TPrivate::TStep Step(*d);
    d->Strip->SetSelectedIndex(Index);
}

int QNimbTabBar::stripHeight() const {
    return d->StripHeight;
}

void QNimbTabBar::setStripHeight(int Height) {
    Height = std::clamp(Height, 1, QWIDGETSIZE_MAX);
    if (Height == d->StripHeight)
        return;
    d->StripHeight = Height;
    updateGeometry();
}

QMenu* QNimbTabBar::tabList() const {
    return d->TabList;
}

bool QNimbTabBar::pointerConfined() const {
    return d->Confined;
}

int QNimbTabBar::tabAt(const QPoint& Pos) const {
    // At ratio 1 a logical point is its device pixel: no rounding on the pointer's path.
    if (d->Ratio == 1)
        return d->Strip->TabAt({Pos.x(), Pos.y()});
    return d->Strip->TabAt({d->Device(Pos.x()), d->Device(Pos.y())});
}

bool QNimbTabBar::canCloseTab(int Index) {
    bool Allow = true;
    emit tabAboutToClose(Index, &Allow);
    return Allow;
}

bool QNimbTabBar::canAddTab(int Count) {
    bool Allow = true;
    emit tabAddRequested(Count, &Allow);
    return Allow;
}

QSize QNimbTabBar::sizeHint() const {
    // The strip's measures are device pixels: a tab that asks for the bar's own answer counts
    // with the strip's exact width, one that asks for another with that in device pixels.
    const TNimbTabs* S = d->Strip;
    const int Count = S->Tabs()->Count();
    const int64_t Tabs = std::max(Count, 1);
    const int64_t Own = std::max(d->TabWidth(), 0);
    int64_t W = -(Tabs - 1) * std::clamp(S->TabsOverlapping(), 0, d->TabWidth());
    if (Count == 0)
        W += Own;
    const QSize Default = QNimbTabBar::tabSizeHint(0);
    for (int I = 0; I < Count; ++I) {
        const QSize Hint = tabSizeHint(I);
        W += Hint == Default ? Own : int64_t(std::max(d->Device(Hint.width()), 0));
    }
    if (S->ShowAddButton())
        W += S->AddButtonBitmap()->Width();
    return {d->LogicalCeil(W), std::clamp(d->StripHeight, 1, QWIDGETSIZE_MAX)};
}

QSize QNimbTabBar::minimumSizeHint() const {
    int64_t W = d->Strip->ShowAddButton() ? d->Strip->AddButtonBitmap()->Width() : 0;
    const QSize Default = QNimbTabBar::minimumTabSizeHint(0);
    for (int I = 0, N = count(); I < N; ++I) {
        const QSize Hint = minimumTabSizeHint(I);
        if (Hint != Default)
            W += std::max(d->Device(Hint.width()), 0);
    }
    return {d->LogicalCeil(W), sizeHint().height()};
}

QSize QNimbTabBar::tabSizeHint(int) const {
    return {d->LogicalCeil(std::max(d->TabWidth(), 0)),
            std::clamp(d->StripHeight, 1, QWIDGETSIZE_MAX)};
}

QSize QNimbTabBar::minimumTabSizeHint(int) const {
    return {d->LogicalCeil(std::max(d->Strip->MinTabWidth(), 0)),
            std::clamp(d->StripHeight, 1, QWIDGETSIZE_MAX)};
}

void QNimbTabBar::tabInserted(int) {}

void QNimbTabBar::tabRemoved(int) {}

void QNimbTabBar::tabLayoutChange() {}

// ---------------------------------------------------------------------------------------------
// 4. Qt's events
// ---------------------------------------------------------------------------------------------

namespace {

uint16_t VirtualKey(int Key) {
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return uint16_t('A' + (Key - Qt::Key_A));
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
        return uint16_t('0' + (Key - Qt::Key_0));
    if (Key >= Qt::Key_F1 && Key <= Qt::Key_F12)
        return uint16_t(VK_F1 + (Key - Qt::Key_F1));
    switch (Key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab, with the Shift modifier
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers M) {
    TShiftState Shift;
    if (M & Qt::ShiftModifier)
        Shift.Include(ssShift);
    if (M & Qt::ControlModifier)
        Shift.Include(ssCtrl);
    if (M & Qt::AltModifier)
        Shift.Include(ssAlt);
    return Shift;
}

bool IsPointerButton(Qt::MouseButton B) {
    return B == Qt::LeftButton || B == Qt::RightButton || B == Qt::MiddleButton;
}

} // namespace

bool QNimbTabBar::event(QEvent* Event) {
    // Another screen may have another devicePixelRatio; a widget made before its window was
    // shown took the application's. The ratio is checked before anything that converts a
    // position, so no event is read with the old one.
    switch (Event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
    case QEvent::Show:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
        d->FollowRatio();
        break;
    default:
        break;
    }
    if (Event->type() == QEvent::Show || Event->type() == QEvent::ParentChange)
        d->WatchWindow();
    // The strip's hint (a cut tab's full caption) as Qt's tooltip.
    if (Event->type() == QEvent::ToolTip) {
        const auto* Help = static_cast<QHelpEvent*>(Event);
        // A tab's own tooltip shows always, a cut caption with the strip's ShowHint.
        const TTNimbItem* Tab = d->Item(tabAt(Help->pos()));
        const std::string Text =
            d->Strip->ShowHint() || (Tab && !Tab->Hint().empty())
                ? d->Strip->HintAt({d->Device(Help->pos().x()), d->Device(Help->pos().y())})
                : std::string();
        if (Text.empty()) {
            QToolTip::hideText();
            Event->ignore();
        } else {
            QToolTip::showText(Help->globalPos(), QString::fromStdString(Text), this);
        }
        return true;
    }
    // A tab's "What's This?" text, as QTabBar shows it.
    if (Event->type() == QEvent::QueryWhatsThis || Event->type() == QEvent::WhatsThis) {
        const auto* Help = static_cast<QHelpEvent*>(Event);
        const int Tab = tabAt(Help->pos());
        const QString Text = Tab >= 0 ? tabWhatsThis(Tab) : QString();
        if (Text.isEmpty()) {
            Event->ignore();
            return false;
        }
        if (Event->type() == QEvent::WhatsThis)
            QWhatsThis::showText(Help->globalPos(), Text, this);
        Event->accept();
        return true;
    }
    if (DragSwitch(Event))
        return true;
    // Ctrl+Tab and Ctrl+Shift+Tab are the strip's when it offers its shortcuts; Qt would
    // otherwise take them for a shortcut of its own.
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* K = static_cast<QKeyEvent*>(Event);
        if ((K->modifiers() & Qt::ControlModifier) && d->Strip->TabShortcuts() &&
            (K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab)) {
            Event->accept();
            return true;
        }
    }
    return QWidget::event(Event);
}

void QNimbTabBar::paintEvent(QPaintEvent*) {
    // A ratio that changed without an event for it is seen here at the latest.
    d->FollowRatio();
    d->InPaint = true;
    if (d->Window)
        d->Window->Paint();
    d->InPaint = false;
    QPainter Painter(this);
    // The image carries the ratio: its device pixels are the screen's.
    Painter.drawImage(0, 0, d->Image);
}

void QNimbTabBar::resizeEvent(QResizeEvent*) {
    d->LayoutChanged = true;
    TPrivate::TStep Step(*d);
    d->FollowRatio();
    const QSize S = d->DeviceSize();
    TBackendEvent E;
    E.Kind = TBackendEventKind::Resized;
    E.Width = S.width();
    E.Height = S.height();
    d->Send(E);
    d->Expand();
}

void QNimbTabBar::mousePressEvent(QMouseEvent* Event) {
    if (!IsPointerButton(Event->button())) {
        emit tabBarClicked(d->ClickedAt(Event->position().toPoint()));
        return QWidget::mousePressEvent(Event);
    }
    TPrivate::TStep Step(*d);
    d->ButtonsDown |= Event->button();
    if (Event->button() == Qt::LeftButton) {
        const QPoint P = d->DeviceOf(Event->position());
        // A disabled tab is not pulled out of the bar, as it is not lifted within it.
        const int Pressed = d->Strip->TabAt({P.x(), P.y()});
        d->PressedTab = isTabEnabled(Pressed) ? Pressed : -1;
        d->PressedAt = Event->position().toPoint();
    }
    d->PressReported = false;
    d->SendPointer(TBackendEventKind::ButtonDown, d->Held(d->DeviceOf(Event->position())),
                   ShiftStateOf(Event->modifiers()), Event->button());
    // A press the strip took as its own (the band) still lands on the bar.
    if (!d->PressReported && !d->Hosted->OverButton())
        emit tabBarClicked(d->ClickedAt(Event->position().toPoint()));
}

void QNimbTabBar::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (!d->Hosted->OverButton())
        emit tabBarDoubleClicked(tabAt(Event->position().toPoint()));
    // Qt hands the second press of another button to mousePressEvent.
    if (!IsPointerButton(Event->button()))
        return QWidget::mouseDoubleClickEvent(Event);
    TPrivate::TStep Step(*d);
    d->ButtonsDown |= Event->button();
    d->PressReported = false;
    d->SendPointer(TBackendEventKind::ButtonDown, d->Held(d->DeviceOf(Event->position())),
                   ShiftStateOf(Event->modifiers()), Event->button(), 2);
    if (!d->PressReported && !d->Hosted->OverButton())
        emit tabBarClicked(d->ClickedAt(Event->position().toPoint()));
}

void QNimbTabBar::mouseReleaseEvent(QMouseEvent* Event) {
    if (!IsPointerButton(Event->button()))
        return QWidget::mouseReleaseEvent(Event);
    TPrivate::TStep Step(*d);
    d->ButtonsDown &= ~Event->button();
    if (Event->button() == Qt::LeftButton)
        d->PressedTab = -1;
    d->SendPointer(TBackendEventKind::ButtonUp, d->Held(d->DeviceOf(Event->position())),
                   ShiftStateOf(Event->modifiers()), Event->button());
}

void QNimbTabBar::mouseMoveEvent(QMouseEvent* Event) {
    TPrivate::TStep Step(*d);
    // A button the strip saw go down that a move finds up was released where this widget
    // never heard of it: the strip hears the release first, so a drag does not outlive it.
    for (Qt::MouseButton B : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if ((d->ButtonsDown & B) && !(Event->buttons() & B)) {
            d->ButtonsDown &= ~B;
            d->SendPointer(TBackendEventKind::ButtonUp, d->Held(d->DeviceOf(Event->position())),
                           ShiftStateOf(Event->modifiers()), B);
        }
    // A pressed tab pulled out of the strip by more than its drag-out distance leaves by Qt's
    // drag and drop, which carries it to another bar or another application's window.
    if (d->PressedTab >= 0 && (Event->buttons() & Qt::LeftButton) && d->Strip->AllowDragOut()) {
        const int Y = d->Device(Event->position().y());
        const int64_t Beyond = Y < 0 ? -int64_t(Y) : int64_t(Y) - d->Strip->Height() + 1;
        if (Beyond > d->Strip->DragOutDistance()) {
            DragTabOut();
            return;
        }
    }
    d->SendPointer(TBackendEventKind::PointerMove, d->HoldPointer(Event->position()),
                   ShiftStateOf(Event->modifiers()));
}

void QNimbTabBar::wheelEvent(QWheelEvent* Event) {
    TPrivate::TStep Step(*d);
    TBackendEvent E;
    E.Kind = TBackendEventKind::Wheel;
    E.Screen = d->ScreenOf(d->DeviceOf(Event->position()));
    // 120 units a notch; Qt's horizontal delta is positive to the left, ours to the right.
    const QPoint Delta = Event->angleDelta();
    E.WheelX = -Delta.x() / 120.0;
    E.WheelY = Delta.y() / 120.0;
    E.Shift = ShiftStateOf(Event->modifiers());
    d->Send(E);
}

void QNimbTabBar::keyPressEvent(QKeyEvent* Event) {
    const uint16_t Key = VirtualKey(Event->key());
    const QString Text = Event->text();
    const bool Typed = !Text.isEmpty() && Text.at(0).isPrint() &&
                       !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!Key && !Typed)
        return QWidget::keyPressEvent(Event);
    TPrivate::TStep Step(*d);
    TBackendEvent E;
    E.Kind = TBackendEventKind::KeyDown;
    E.Key = Key;
    E.Shift = ShiftStateOf(Event->modifiers());
    E.Repeat = Event->isAutoRepeat();
    d->Send(E);
    if (Typed) {
        TBackendEvent T;
        T.Kind = TBackendEventKind::TextInput;
        T.Text = Text.toStdString();
        d->Send(T);
    }
}

void QNimbTabBar::keyReleaseEvent(QKeyEvent* Event) {
    const uint16_t Key = VirtualKey(Event->key());
    if (!Key)
        return QWidget::keyReleaseEvent(Event);
    TPrivate::TStep Step(*d);
    TBackendEvent E;
    E.Kind = TBackendEventKind::KeyUp;
    E.Key = Key;
    E.Shift = ShiftStateOf(Event->modifiers());
    d->Send(E);
}

void QNimbTabBar::enterEvent(QEnterEvent* Event) {
    d->SendPointer(TBackendEventKind::PointerMove, d->Held(d->DeviceOf(Event->position())),
                   ShiftStateOf(Event->modifiers()));
}

void QNimbTabBar::leaveEvent(QEvent*) {
    // A held pointer cannot leave; Qt may still say so while it puts the pointer back.
    if (!d->Confined)
        d->SendSimple(TBackendEventKind::PointerLeft);
}

void QNimbTabBar::focusInEvent(QFocusEvent*) {
    d->SendSimple(TBackendEventKind::FocusGained);
}

void QNimbTabBar::focusOutEvent(QFocusEvent*) {
    TPrivate::TStep Step(*d);
    // Ends any band drag, which frees the pointer.
    d->SendSimple(TBackendEventKind::FocusLost);
}

void QNimbTabBar::changeEvent(QEvent* Event) {
    // A window that goes inactive loses the pointer even where this widget had no focus.
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow() && d->Confined)
        d->SendSimple(TBackendEventKind::FocusLost);
    QWidget::changeEvent(Event);
}

// ---------------------------------------------------------------------------------------------
// 5. Tabs dragged between bars
// ---------------------------------------------------------------------------------------------

namespace {

// The bar a tab is being dragged out of, and the tab; one drag at a time.
QPointer<QNimbTabBar> DragSource;
int DragIndex = -1;
bool DragDropped = false; // a bar took the tab

} // namespace

void QNimbTabBar::DragTabOut() {
    const int Index = d->PressedTab;
    d->PressedTab = -1;
    // The strip lets go of the press: a reorder under way goes back, and the release it will
    // not hear is given now, where the press was.
    d->Strip->Perform(WM_CANCELMODE);
    d->ButtonsDown &= ~Qt::LeftButton;
    d->SendPointer(TBackendEventKind::ButtonUp, d->Held(d->DeviceOf(d->PressedAt)), {},
                   Qt::LeftButton);
    if (Index < 0 || Index >= count())
        return;

    auto* Mime = new QMimeData;
    Mime->setData(TabMimeType, QByteArray::number(Index));
    auto* Drag = new QDrag(this);
    Drag->setMimeData(Mime);
    const QRect Tab = d->LogicalRect(d->Strip->TabRect(Index));
    if (!Tab.isEmpty()) {
        Drag->setPixmap(grab(Tab));
        Drag->setHotSpot(d->PressedAt - Tab.topLeft());
    }
    DragSource = this;
    DragIndex = Index;
    DragDropped = false;
    const QPointer<QNimbTabBar> Self(this);
    const Qt::DropAction Done = Drag->exec(Qt::MoveAction);
    const bool Dropped = DragDropped;
    DragSource = nullptr;
    DragIndex = -1;
    if (!Self || Dropped || Done != Qt::IgnoreAction)
        return;
    // Escape gives the drag up with the button still down; a bar that does not take tabs
    // refuses the drop. Anywhere else the tab was released over no bar.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        return;
    for (QWidget* W = QApplication::widgetAt(QCursor::pos()); W; W = W->parentWidget())
        if (qobject_cast<QNimbTabBar*>(W))
            return;
    if (Index < count())
        emit tabTornOff(Index, QCursor::pos());
}

void QNimbTabBar::dragEnterEvent(QDragEnterEvent* Event) {
    if (!DragSource || !Event->mimeData()->hasFormat(TabMimeType) || !d->Strip->AllowDragOut())
        return QWidget::dragEnterEvent(Event);
    Event->acceptProposedAction();
    d->Strip->SetDropIndex(d->Strip->InsertionAt(d->Device(Event->position().x())));
}

void QNimbTabBar::dragMoveEvent(QDragMoveEvent* Event) {
    if (!DragSource || !Event->mimeData()->hasFormat(TabMimeType) || !d->Strip->AllowDragOut())
        return QWidget::dragMoveEvent(Event);
    Event->acceptProposedAction();
    d->Strip->SetDropIndex(d->Strip->InsertionAt(d->Device(Event->position().x())));
}

void QNimbTabBar::dragLeaveEvent(QDragLeaveEvent*) {
    d->Strip->SetDropIndex(-1);
}

void QNimbTabBar::dropEvent(QDropEvent* Event) {
    d->Strip->SetDropIndex(-1);
    QNimbTabBar* Source = DragSource;
    const int From = DragIndex;
    if (!Source || From < 0 || From >= Source->count() || !d->Strip->AllowDragOut() ||
        !Event->mimeData()->hasFormat(TabMimeType))
        return QWidget::dropEvent(Event);
    int To = d->Strip->InsertionAt(d->Device(Event->position().x()));
    DragDropped = true;
    Event->acceptProposedAction();
    if (Source == this) {
        // The landing place counts the tab itself where it stands.
        if (To > From)
            --To;
        if (To != From) {
            TPrivate::TStep Step(*d);
            d->Strip->MoveTabTo(d->Strip, From, To);
            d->LayoutChanged = true;
            emit tabMoved(From, To);
        }
        return;
    }
    To = Source->MoveOut(From, this, To);
    emit tabDropped(Source, From, To);
}

int QNimbTabBar::MoveOut(int From, QNimbTabBar* Target, int To) {
    // This bar loses the tab as by removeTab, Target gains it selected; its record (data,
    // icon) comes along, and the strip's item carries its states.
    const TQtTab* Leaving = d->Record(From);
    const TQtTab Record = Leaving ? *Leaving : TQtTab{};
    int At = -1;
    {
        TPrivate::TStep Here(*Target->d);
        {
            TPrivate::TStep There(*d);
            d->LayoutChanged = true;
            d->Strip->MoveTabTo(Target->d->Strip, From, To);
        }
        Target->d->Model->Sync();
        At = Target->d->Model->IndexOf(Record.Item);
        if (At >= 0) {
            TQtTab& Mine = *Target->d->Model->Find(Record.Item, At);
            Mine.Data = Record.Data;
            Mine.WhatsThis = Record.WhatsThis;
            Mine.TextColor = Record.TextColor;
            Mine.AccessibleName = Record.AccessibleName;
            Mine.Icon = Record.Icon;
            // The tab's widgets go along, as the target's children.
            for (int Side = 0; Side < 2; ++Side)
                if (QWidget* W = Record.Buttons[Side]) {
                    d->Release(W);
                    W->setParent(Target);
                    Mine.Buttons[Side] = W;
                    Target->d->AnyButtons = true;
                }
            Target->d->ReserveButtons(At);
        }
        Target->d->LayoutChanged = true;
    }
    return At;
}

int QNimbTabBar::moveTabTo(int Index, QNimbTabBar* Target, int TargetIndex) {
    if (!Target || Index < 0 || Index >= count())
        return -1;
    if (Target == this) {
        const int To = TargetIndex < 0 || TargetIndex >= count() ? count() - 1 : TargetIndex;
        moveTab(Index, To);
        return To;
    }
    const int Count = Target->count();
    const int To = TargetIndex < 0 || TargetIndex > Count ? Count : TargetIndex;
    const int At = MoveOut(Index, Target, To);
    emit Target->tabDropped(this, Index, At);
    return At;
}

// ---------------------------------------------------------------------------------------------
// 6. QTabBar's members
// ---------------------------------------------------------------------------------------------

int QNimbTabBar::addTab(const QString& Text) {
    return insertTab(-1, QIcon(), Text);
}

int QNimbTabBar::addTab(const QIcon& Icon, const QString& Text) {
    return insertTab(-1, Icon, Text);
}

int QNimbTabBar::insertTab(int Index, const QString& Text) {
    return insertTab(Index, QIcon(), Text);
}

int QNimbTabBar::insertTab(int Index, const QIcon& Icon, const QString& Text) {
    const int Count = count();
    const int At = Index < 0 || Index > Count ? Count : Index;
    {
        TPrivate::TStep Step(*d, true);
        // The strip appends and selects the new tab; the selection goes back when the step
        // ends, as QTabBar keeps the current tab.
        ++d->Model->Quiet;
        d->ApiAdding = true;
        try {
            d->Strip->AddTab();
            if (At != Count)
                d->Strip->MoveTabTo(d->Strip, Count, At);
        } catch (...) {
            --d->Model->Quiet;
            d->ApiAdding = false;
            throw;
        }
        --d->Model->Quiet;
        d->ApiAdding = false;
        d->Strip->Tabs()->GetItem(At)->SetCaption(Text.toStdString());
        if (TQtTab* Own = d->Record(At))
            Own->Icon = Icon;
        if (!Icon.isNull())
            d->ApplyIcon(At);
        d->LayoutChanged = true;
    }
    tabInserted(At);
    return At;
}

void QNimbTabBar::removeTab(int Index) {
    if (Index < 0 || Index >= count())
        return;
    {
        TPrivate::TStep Step(*d);
        d->ApiRemoving = true;
        try {
            d->Strip->DeleteTab(Index);
        } catch (...) {
            d->ApiRemoving = false;
            throw;
        }
        d->ApiRemoving = false;
    }
    tabRemoved(Index);
}

void QNimbTabBar::moveTab(int From, int To) {
    const int Count = count();
    if (From == To || From < 0 || From >= Count || To < 0 || To >= Count)
        return;
    TPrivate::TStep Step(*d);
    d->Strip->MoveTabTo(d->Strip, From, To);
    d->LayoutChanged = true;
    emit tabMoved(From, To);
}

QString QNimbTabBar::tabText(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab ? QString::fromStdString(Tab->Caption()) : QString();
}

void QNimbTabBar::setTabText(int Index, const QString& Text) {
    if (TTNimbItem* Tab = d->Item(Index)) {
        Tab->SetCaption(Text.toStdString());
        tabLayoutChange();
    }
}

QIcon QNimbTabBar::tabIcon(int Index) const {
    const TQtTab* Own = d->Record(Index);
    return Own ? Own->Icon : QIcon();
}

void QNimbTabBar::setTabIcon(int Index, const QIcon& Icon) {
    if (!d->Item(Index))
        return;
    if (TQtTab* Own = d->Record(Index))
        Own->Icon = Icon;
    d->ApplyIcon(Index);
    tabLayoutChange();
}

QString QNimbTabBar::tabToolTip(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab ? QString::fromStdString(Tab->Hint()) : QString();
}

void QNimbTabBar::setTabToolTip(int Index, const QString& Tip) {
    if (TTNimbItem* Tab = d->Item(Index))
        Tab->SetHint(Tip.toStdString());
}

QString QNimbTabBar::tabWhatsThis(int Index) const {
    const TQtTab* Own = d->Record(Index);
    return Own ? Own->WhatsThis : QString();
}

void QNimbTabBar::setTabWhatsThis(int Index, const QString& Text) {
    if (d->Item(Index))
        if (TQtTab* Own = d->Record(Index))
            Own->WhatsThis = Text;
}

QColor QNimbTabBar::tabTextColor(int Index) const {
    const TQtTab* Own = d->Record(Index);
    return Own ? Own->TextColor : QColor();
}

void QNimbTabBar::setTabTextColor(int Index, const QColor& Color) {
    TTNimbItem* Tab = d->Item(Index);
    TQtTab* Own = Tab ? d->Record(Index) : nullptr;
    if (!Own)
        return;
    Own->TextColor = Color;
    const QColor C = Color.toRgb();
    Tab->SetTextColor(Color.isValid()
                          ? TColor(RGB(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue())))
                          : clNone);
}

QVariant QNimbTabBar::tabData(int Index) const {
    const TQtTab* Own = d->Record(Index);
    return Own ? Own->Data : QVariant();
}

void QNimbTabBar::setTabData(int Index, const QVariant& Data) {
    if (d->Item(Index))
        if (TQtTab* Own = d->Record(Index))
            Own->Data = Data;
}

QString QNimbTabBar::accessibleTabName(int Index) const {
    const TQtTab* Own = d->Record(Index);
    return Own ? Own->AccessibleName : QString();
}

void QNimbTabBar::setAccessibleTabName(int Index, const QString& Name) {
    if (d->Item(Index))
        if (TQtTab* Own = d->Record(Index))
            Own->AccessibleName = Name;
}

QRect QNimbTabBar::tabRect(int Index) const {
    if (!d->Item(Index))
        return {};
    const TRect R = d->Strip->TabRect(Index);
    return R.IsEmpty() ? QRect() : d->LogicalRect(R);
}

bool QNimbTabBar::isTabEnabled(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab && Tab->Enabled();
}

void QNimbTabBar::setTabEnabled(int Index, bool Enabled) {
    TTNimbItem* Tab = d->Item(Index);
    if (!Tab)
        return;
    // The strip moves its selection off a tab that stops being selectable; the step reports it.
    TPrivate::TStep Step(*d);
    Tab->SetEnabled(Enabled);
    // As QTabBar, enabling a tab, even one enabled already, while the current tab is hidden
    // makes the first enabled, shown tab from it current.
    const TTNimbItem* Current = d->Item(currentIndex());
    if (Enabled && Current && !Current->Visible())
        for (int Pass = 0, Count = count(); Pass < 2; ++Pass)
            for (int I = Pass == 0 ? Index : Index - 1; I >= 0 && I < Count;
                 I += Pass == 0 ? 1 : -1)
                if (d->Item(I)->Enabled() && d->Item(I)->Visible()) {
                    d->Strip->SetSelectedIndex(I);
                    return;
                }
}

bool QNimbTabBar::isTabVisible(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab && Tab->Visible();
}

void QNimbTabBar::setTabVisible(int Index, bool Visible) {
    TTNimbItem* Tab = d->Item(Index);
    if (!Tab || Tab->Visible() == Visible)
        return;
    TPrivate::TStep Step(*d);
    Tab->SetVisible(Visible);
    d->LayoutChanged = true;
}

void QNimbTabBar::setTabButton(int Index, ButtonPosition Position, QWidget* Widget) {
    TQtTab* Own = d->Item(Index) ? d->Record(Index) : nullptr;
    if (!Own)
        return;
    const int Side = Position == RightSide ? 1 : 0;
    if (QWidget* Old = Own->Buttons[Side]; Old && Old != Widget) {
        Old->hide();
        d->Release(Old);
    }
    // On the close side a widget, or none, takes the close button's place, as in QTabBar.
    if (Side == 1 && (Widget || Own->Buttons[1] || d->TabsClosable)) {
        d->Item(Index)->SetClosable(false);
        if (QAbstractButton* Close = Own->Close) {
            Own->Close = nullptr;
            Close->deleteLater();
        }
    }
    Own->Buttons[Side] = Widget;
    if (Widget) {
        Widget->setParent(this);
        d->AnyButtons = true;
    }
    TPrivate::TStep Step(*d);
    d->ReserveButtons(Index);
    d->LayoutChanged = true;
}

QWidget* QNimbTabBar::tabButton(int Index, ButtonPosition Position) const {
    TQtTab* Own = d->Item(Index) ? d->Record(Index) : nullptr;
    if (!Own)
        return nullptr;
    const int Side = Position == RightSide ? 1 : 0;
    // A close button the program hid is still the tab's, as in QTabBar.
    if (Own->Buttons[Side] || Side == 0 || !d->TabsClosable ||
        (!d->Item(Index)->Closable() && !Own->Close))
        return Own->Buttons[Side] ? Own->Buttons[Side] : Own->Close.data();
    if (!Own->Close) {
        // The strip draws the close button itself; this button stands for it, hidden, for a
        // program that clicks it (click()) to ask for the close.
        const TTNimbItem* Tab = d->Item(Index);
        auto* Close = new TCloseProxy(const_cast<QNimbTabBar*>(this));
        Close->setObjectName("closeButton");
        Close->hide();
        // A program that hides the button takes the tab's close button away, and showing it
        // gives it back.
        Close->OnShown = [this, Tab](bool Shown) {
            const int At = d->Model->IndexOf(Tab);
            if (TTNimbItem* Now = d->Item(At); Now && Now == Tab)
                Now->SetClosable(Shown);
        };
        Close->Ready = true;
        connect(Close, &QAbstractButton::clicked, this, [this, Tab] {
            const int At = d->Model->IndexOf(Tab);
            TTNimbItem* Now = d->Item(At);
            if (!Now || Now != Tab || !Now->Enabled() || !d->TabsClosable)
                return;
            TPrivate::TStep Step(*d);
            d->Strip->CloseTab(At);
        });
        Own->Close = Close;
        d->AnyButtons = true;
        d->Placed.push_back(Close);
    }
    return Own->Close;
}

QNimbTabBar::Shape QNimbTabBar::shape() const {
    return d->Shape;
}

void QNimbTabBar::setShape(Shape Value) {
    d->Shape = Value;
}

bool QNimbTabBar::tabsClosable() const {
    return d->TabsClosable;
}

void QNimbTabBar::setTabsClosable(bool Closable) {
    // As QTabBar, turning close buttons on gives one to every tab with no widget of the
    // program's on the close side.
    if (Closable && !d->TabsClosable && d->AnyButtons)
        for (int I = 0; I < count(); ++I)
            if (const TQtTab* Own = d->Record(I); Own && !Own->Buttons[1])
                d->Item(I)->SetClosable(true);
    d->TabsClosable = Closable;
    d->Strip->SetShowCloseButtons(Closable);
}

bool QNimbTabBar::isMovable() const {
    return d->Strip->AllowReorder();
}

void QNimbTabBar::setMovable(bool Movable) {
    d->Strip->SetAllowReorder(Movable);
}

Qt::TextElideMode QNimbTabBar::elideMode() const {
    switch (d->Strip->CaptionElide()) {
    case ceStart:
        return Qt::ElideLeft;
    case ceMiddle:
        return Qt::ElideMiddle;
    case ceNone:
        return Qt::ElideNone;
    default:
        return Qt::ElideRight;
    }
}

void QNimbTabBar::setElideMode(Qt::TextElideMode Mode) {
    d->Strip->SetCaptionElide(Mode == Qt::ElideLeft     ? ceStart
                              : Mode == Qt::ElideMiddle ? ceMiddle
                              : Mode == Qt::ElideNone   ? ceNone
                                                        : ceEnd);
}

bool QNimbTabBar::usesScrollButtons() const {
    return d->Strip->PaintStyle() != psStretch;
}

void QNimbTabBar::setUsesScrollButtons(bool UseButtons) {
    if (UseButtons != usesScrollButtons())
        d->Strip->SetPaintStyle(UseButtons ? psScroll : psStretch);
    d->Expand();
}

bool QNimbTabBar::expanding() const {
    return d->Expanding;
}

void QNimbTabBar::setExpanding(bool Enabled) {
    if (Enabled == d->Expanding)
        return;
    if (Enabled) {
        d->ExpandBase = d->Strip->MaxTabWidth();
        d->Expanding = true;
        d->Expand();
    } else {
        d->Expanding = false;
        d->Strip->SetMaxTabWidth(d->ExpandBase);
    }
    updateGeometry();
}

QSize QNimbTabBar::iconSize() const {
    return d->IconSize;
}

void QNimbTabBar::setIconSize(const QSize& Size) {
    // Icons are drawn into memory at this size times the ratio: a wild size must not ask for
    // gigabytes.
    const QSize Clamped(std::clamp(Size.width(), 0, MaxIconSize),
                        std::clamp(Size.height(), 0, MaxIconSize));
    if (Clamped == d->IconSize)
        return;
    d->IconSize = Clamped;
    for (int I = 0; I < count(); ++I)
        if (const TQtTab* Own = d->Record(I); Own && !Own->Icon.isNull())
            d->ApplyIcon(I);
    tabLayoutChange();
}

bool QNimbTabBar::drawBase() const {
    return d->DrawBase;
}

void QNimbTabBar::setDrawBase(bool DrawTheBase) {
    d->DrawBase = DrawTheBase;
}

bool QNimbTabBar::documentMode() const {
    return d->DocumentMode;
}

void QNimbTabBar::setDocumentMode(bool Set) {
    d->DocumentMode = Set;
}

bool QNimbTabBar::autoHide() const {
    return d->AutoHide;
}

void QNimbTabBar::setAutoHide(bool Hide) {
    if (Hide == d->AutoHide)
        return;
    d->AutoHide = Hide;
    d->HideCount = count();
    setVisible(!Hide || count() > 1);
}

bool QNimbTabBar::changeCurrentOnDrag() const {
    return d->ChangeCurrentOnDrag;
}

void QNimbTabBar::setChangeCurrentOnDrag(bool Change) {
    d->ChangeCurrentOnDrag = Change;
    if (!Change && d->SwitchTimer)
        d->SwitchTimer->stop();
}

QNimbTabBar::SelectionBehavior QNimbTabBar::selectionBehaviorOnRemove() const {
    switch (d->Model->Rule) {
    case TTabModel::rlLeft:
        return SelectLeftTab;
    case TTabModel::rlPrevious:
        return SelectPreviousTab;
    default:
        return SelectRightTab;
    }
}

void QNimbTabBar::setSelectionBehaviorOnRemove(SelectionBehavior Behavior) {
    d->Model->Rule = Behavior == SelectLeftTab       ? TTabModel::rlLeft
                     : Behavior == SelectPreviousTab ? TTabModel::rlPrevious
                                                     : TTabModel::rlRight;
}

// A drag of any kind held over a tab makes it current after Qt's usual delay (half a second,
// as QTabBar's styles have it). Drags of tabs between bars go on to their own handlers.
bool QNimbTabBar::DragSwitch(QEvent* Event) {
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::DragEnter && Type != QEvent::DragMove && Type != QEvent::DragLeave &&
        Type != QEvent::Drop)
        return false;
    if (Type == QEvent::DragLeave || Type == QEvent::Drop) {
        if (d->SwitchTimer)
            d->SwitchTimer->stop();
        d->SwitchTo = -1;
        return false;
    }
    if (!d->ChangeCurrentOnDrag)
        return false;
    auto* Move = static_cast<QDragMoveEvent*>(Event);
    const int Tab = tabAt(Move->position().toPoint());
    if (Tab != d->SwitchTo) {
        d->SwitchTo = Tab;
        if (!d->SwitchTimer) {
            d->SwitchTimer = new QTimer(this);
            d->SwitchTimer->setSingleShot(true);
            connect(d->SwitchTimer, &QTimer::timeout, this, [this] {
                if (d->SwitchTo >= 0)
                    setCurrentIndex(d->SwitchTo);
            });
        }
        d->SwitchTimer->stop();
        if (Tab >= 0 && Tab != currentIndex())
            d->SwitchTimer->start(500);
    }
    if (Move->mimeData()->hasFormat(TabMimeType) && d->Strip->AllowDragOut())
        return false;
    // Taken only to follow the pointer: nothing is dropped here.
    if (Type == QEvent::DragEnter)
        Move->accept();
    else
        Move->ignore();
    return true;
}

// ---------------------------------------------------------------------------------------------
// 7. The strip's own tab states, its skin and its slides
// ---------------------------------------------------------------------------------------------

bool QNimbTabBar::isTabPinned(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab && Tab->Pinned();
}

void QNimbTabBar::setTabPinned(int Index, bool Pinned) {
    TTNimbItem* Tab = d->Item(Index);
    if (!Tab || Tab->Pinned() == Pinned)
        return;
    // The strip moves the tab among the pinned ones and keeps its selection on the same tab
    // without a word; the bar reports the move as moveTab does.
    TPrivate::TStep Step(*d);
    Tab->SetPinned(Pinned);
    d->LayoutChanged = true;
    if (const int To = Tab->Index(); To != Index)
        emit tabMoved(Index, To);
}

bool QNimbTabBar::isTabModified(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab && Tab->Modified();
}

void QNimbTabBar::setTabModified(int Index, bool Modified) {
    if (TTNimbItem* Tab = d->Item(Index))
        Tab->SetModified(Modified);
}

bool QNimbTabBar::isTabBusy(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab && Tab->Busy();
}

void QNimbTabBar::setTabBusy(int Index, bool Busy) {
    if (TTNimbItem* Tab = d->Item(Index))
        Tab->SetBusy(Busy);
}

QString QNimbTabBar::tabGroup(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    return Tab ? QString::fromStdString(Tab->Group()) : QString();
}

void QNimbTabBar::setTabGroup(int Index, const QString& Group) {
    if (TTNimbItem* Tab = d->Item(Index))
        Tab->SetGroup(Group.toStdString());
}

QColor QNimbTabBar::tabGroupColor(int Index) const {
    const TTNimbItem* Tab = d->Item(Index);
    if (!Tab || Tab->Color() == clNone)
        return {};
    const COLORREF C = ColorToRGB(Tab->Color());
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

void QNimbTabBar::setTabGroupColor(int Index, const QColor& Color) {
    if (TTNimbItem* Tab = d->Item(Index)) {
        const QColor C = Color.toRgb();
        Tab->SetColor(Color.isValid()
                          ? TColor(RGB(uint8_t(C.red()), uint8_t(C.green()), uint8_t(C.blue())))
                          : clNone);
    }
}

bool QNimbTabBar::setSkin(const QString& Folder) {
    try {
        std::shared_ptr<const TSkin> Skin = ReadSkin(Folder.toStdString());
        // Read first, given after: a skin that cannot be read changes nothing.
        TPrivate::TStep Step(*d);
        ApplySkin(d->Strip, Skin);
        d->LayoutChanged = true;
    } catch (const Exception& Error) {
        qWarning("QNimbTabBar::setSkin(\"%s\"): %s", qUtf8Printable(Folder), Error.what());
        return false;
    }
    d->Expand();
    update();
    return true;
}

bool QNimbTabBar::tabCardsEnabled() const {
    return d->Strip->ShowTabCards();
}

void QNimbTabBar::setTabCardsEnabled(bool Enabled) {
    d->Strip->SetShowTabCards(Enabled);
}

QWidget* QNimbTabBar::tabCard() const {
    return d->Card && d->Card->isVisible() ? d->Card.data() : nullptr;
}

QPixmap QNimbTabBar::tabCardImage(int, const QSize&) const {
    return {};
}

bool QNimbTabBar::isAnimated() const {
    return d->Strip->Animate();
}

void QNimbTabBar::setAnimated(bool Animated) {
    d->Strip->SetAnimate(Animated);
}

} // namespace nimb
