// QNimbTabBar: a hidden form holding the strip, shown through the hosted screen in this widget.
//
// Sections:
//   1. The hosted screen every bar shares: its timer and messages
//   2. TPrivate: the view the hosted screen paints into and confines the pointer with
//   3. The widget: construction, signals, size hints
//   4. Qt's events, delivered as the framework's
#include <nimbtabs/qt/QNimbTabBar.h>

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// 1. The hosted screen every bar shares
// ---------------------------------------------------------------------------------------------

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
            if (auto* Screen = dynamic_cast<THostBackend*>(Application->Backend()))
                Screen->FireTimers();
        });
    }
    if (DelayMs < 0)
        Timer->stop();
    else
        Timer->start(DelayMs);
}

} // namespace

THostBackend* QNimbTabBar::hostScreen() {
    if (auto* Screen = dynamic_cast<THostBackend*>(Application->Backend()))
        return Screen;
    // Qt keeps the process's fontconfig configuration; the framework's text uses its own
    // beside it.
    KeepProcessFontConfig();
    auto Screen = std::make_unique<THostBackend>();
    THostBackend* Host = Screen.get();
    Host->OnTimersChanged = ArmTimer;
    Host->OnShowMessage = [](const std::string& Title, const std::string& Text) {
        qWarning("%s: %s", Title.c_str(), Text.c_str());
    };
    if (const QScreen* Primary = QGuiApplication::primaryScreen()) {
        const QRect G = Primary->geometry();
        Host->SetDesktop(Bounds(G.x(), G.y(), G.width(), G.height()));
    }
    Application->SetBackend(std::move(Screen));
    Application->Initialize();
    return Host;
}

// ---------------------------------------------------------------------------------------------
// 2. TPrivate
// ---------------------------------------------------------------------------------------------

class QNimbTabBar::TPrivate : public THostView {
  public:
    explicit TPrivate(QNimbTabBar* Owner) : Q(Owner) {}

    TPoint ViewOrigin() const override {
        const QPoint G = Q->mapToGlobal(QPoint(0, 0));
        return {G.x(), G.y()};
    }

    void RequestPaint() override { Q->update(); }

    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override {
        // The form's own buffer, shown as it is: opaque 0xAARRGGBB words are Qt's RGB32.
        const auto* Bits = reinterpret_cast<const uchar*>(Pixels);
        if (Image.constBits() != Bits || Image.width() != Width || Image.height() != Height)
            Image = QImage(Bits, Width, Height, Stride, QImage::Format_RGB32);
        if (!InPaint)
            Q->update();
    }

    bool ConfinePointer(const TRect* Rect) override {
        if (!Rect) {
            if (Confined) {
                Confined = false;
                Q->releaseMouse();
            }
            return true;
        }
        Confinement = QRect(Q->mapFromGlobal(QPoint(Rect->Left, Rect->Top)),
                            QSize(Rect->Width(), Rect->Height()));
        if (!Confined) {
            Confined = true;
            Q->grabMouse();
        }
        // A pointer outside is brought in at once.
        const QPoint At = Q->mapFromGlobal(QCursor::pos());
        const QPoint In = Held(At);
        if (In != At)
            QCursor::setPos(Q->mapToGlobal(In));
        return true;
    }

    QPoint Held(QPoint P) const {
        if (!Confined)
            return P;
        return {std::clamp(P.x(), Confinement.left(), Confinement.right()),
                std::clamp(P.y(), Confinement.top(), Confinement.bottom())};
    }

    TPoint ScreenOf(QPoint Local) const {
        const TPoint O = ViewOrigin();
        return {O.X + Local.x(), O.Y + Local.y()};
    }

    void Send(TBackendEvent& Event) {
        if (!Window)
            return;
        Event.Window = Window;
        QNimbTabBar::hostScreen()->Deliver(Event);
    }

    void SendPointer(TBackendEventKind Kind, QPoint Local, Qt::MouseButton Button = Qt::NoButton,
                     int Clicks = 1) {
        TBackendEvent E;
        E.Kind = Kind;
        E.Screen = ScreenOf(Local);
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

    QNimbTabBar* Q;
    TForm* Form = nullptr; // owned, freed by the widget
    TNimbTabs* Strip = nullptr;
    THostWindow* Window = nullptr;
    QImage Image; // over the form's buffer
    bool InPaint = false;
    bool Confined = false;
    QRect Confinement; // widget coordinates, while Confined
    int StripHeight = DefaultSkinStripHeight;
    int AddingAt = -1; // the position of a tab being added, until its selection is reported
};

// ---------------------------------------------------------------------------------------------
// 3. The widget
// ---------------------------------------------------------------------------------------------

QNimbTabBar::QNimbTabBar(QWidget* Parent) : QWidget(Parent), d(std::make_unique<TPrivate>(this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every paint covers the whole widget with the form's opaque pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    THostBackend* Screen = hostScreen();
    d->Form = new TForm(nullptr);
    try {
        d->Strip = new TNimbTabs(d->Form);
        d->Strip->SetParent(d->Form);
        ApplyDefaultSkin(d->Strip);
        d->Strip->SetAnchors({akLeft, akTop, akRight, akBottom});
        d->Strip->OnTabChange = [this](TObject*) {
            const int Count = d->Strip->Tabs()->Count();
            if (d->AddingAt >= 0 && Count == d->AddingAt + 1)
                emit tabAdded(d->AddingAt);
            d->AddingAt = -1;
            emit currentChanged(d->Strip->SelectedTab() - 1);
        };
        // The strip names the tab 1-based.
        d->Strip->OnDeleteTab = [this](TObject*, int Index) { emit tabDeleting(Index - 1); };
        d->Strip->OnCanAddTab = [this](TObject*, int Count, bool& CanAdd) {
            CanAdd = canAddTab(Count);
            d->AddingAt = CanAdd ? Count : -1;
        };
        resize(sizeHint());
        const int W = std::max(width(), 1), H = std::max(height(), 1);
        // The form takes the view's size first, so the anchored strip is not stretched by it.
        d->Form->SetClientSize(W, H);
        d->Strip->SetBounds(0, 0, W, H);
        d->Window = Screen->Embed(d->Form, d.get(), W, H);
    } catch (...) {
        delete d->Form;
        throw;
    }
    // Showing the form gave it the framework's focus; Qt decides who has it.
    if (!hasFocus())
        d->SendSimple(TBackendEventKind::FocusLost);
    if (auto* Other = qobject_cast<QNimbTabBar*>(QApplication::focusWidget()))
        if (Other != this)
            Other->d->SendSimple(TBackendEventKind::FocusGained);
}

QNimbTabBar::~QNimbTabBar() {
    // The strip frees the pointer as it goes, while the view still exists to let it go.
    delete d->Form;
    d->Form = nullptr;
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
    d->Strip->SetSelectedTab(Index < 0 ? 0 : Index + 1);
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

bool QNimbTabBar::pointerConfined() const {
    return d->Confined;
}

bool QNimbTabBar::canAddTab(int Count) {
    bool Allow = true;
    emit tabAddRequested(Count, &Allow);
    return Allow;
}

QSize QNimbTabBar::sizeHint() const {
    const TNimbTabs* S = d->Strip;
    const int64_t H = d->StripHeight;
    const int64_t Tabs = std::max(S->Tabs()->Count(), 1);
    int64_t W = Tabs * std::max(S->MaxTabWidth(), 0) -
                (Tabs - 1) * std::clamp(S->TabsOverlapping(), 0, S->MaxTabWidth());
    if (S->ShowAddButton())
        W += S->AddButtonBitmap()->Width();
    return {int(std::clamp<int64_t>(W, 1, QWIDGETSIZE_MAX)),
            int(std::clamp<int64_t>(H, 1, QWIDGETSIZE_MAX))};
}

QSize QNimbTabBar::minimumSizeHint() const {
    const int W = d->Strip->ShowAddButton() ? d->Strip->AddButtonBitmap()->Width() : 0;
    return {std::max(W, 1), sizeHint().height()};
}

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

uint8_t ModifiersOf(Qt::KeyboardModifiers M) {
    return uint8_t(((M & Qt::ShiftModifier) ? kmShift : 0) |
                   ((M & Qt::ControlModifier) ? kmCtrl : 0) | ((M & Qt::AltModifier) ? kmAlt : 0));
}

bool IsPointerButton(Qt::MouseButton B) {
    return B == Qt::LeftButton || B == Qt::RightButton || B == Qt::MiddleButton;
}

} // namespace

bool QNimbTabBar::event(QEvent* Event) {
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
    d->InPaint = true;
    if (d->Window)
        d->Window->Paint();
    d->InPaint = false;
    QPainter Painter(this);
    // Where scaling is not there yet, Qt stretches the strip's pixels by the screen's
    // devicePixelRatio.
    Painter.drawImage(0, 0, d->Image);
}

void QNimbTabBar::resizeEvent(QResizeEvent*) {
    TBackendEvent E;
    E.Kind = TBackendEventKind::Resized;
    E.Width = std::max(width(), 1);
    E.Height = std::max(height(), 1);
    d->Send(E);
}

void QNimbTabBar::mousePressEvent(QMouseEvent* Event) {
    if (!IsPointerButton(Event->button()))
        return QWidget::mousePressEvent(Event);
    d->SendPointer(TBackendEventKind::ButtonDown, d->Held(Event->position().toPoint()),
                   Event->button());
}

void QNimbTabBar::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (!IsPointerButton(Event->button()))
        return QWidget::mouseDoubleClickEvent(Event);
    d->SendPointer(TBackendEventKind::ButtonDown, d->Held(Event->position().toPoint()),
                   Event->button(), 2);
}

void QNimbTabBar::mouseReleaseEvent(QMouseEvent* Event) {
    if (!IsPointerButton(Event->button()))
        return QWidget::mouseReleaseEvent(Event);
    d->SendPointer(TBackendEventKind::ButtonUp, d->Held(Event->position().toPoint()),
                   Event->button());
}

void QNimbTabBar::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    const QPoint In = d->Held(At);
    // Qt has no confinement of its own: a pointer that got out of the band is put back.
    if (In != At)
        QCursor::setPos(mapToGlobal(In));
    d->SendPointer(TBackendEventKind::PointerMove, In);
}

void QNimbTabBar::wheelEvent(QWheelEvent* Event) {
    TBackendEvent E;
    E.Kind = TBackendEventKind::Wheel;
    E.Screen = d->ScreenOf(Event->position().toPoint());
    // 120 units a notch; Qt's horizontal delta is positive to the left, ours to the right.
    const QPoint Delta = Event->angleDelta();
    E.WheelX = -Delta.x() / 120.0;
    E.WheelY = Delta.y() / 120.0;
    d->Send(E);
}

void QNimbTabBar::keyPressEvent(QKeyEvent* Event) {
    const uint16_t Key = VirtualKey(Event->key());
    const QString Text = Event->text();
    const bool Typed = !Text.isEmpty() && Text.at(0).isPrint() &&
                       !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!Key && !Typed)
        return QWidget::keyPressEvent(Event);
    TBackendEvent E;
    E.Kind = TBackendEventKind::KeyDown;
    E.Key = Key;
    E.Modifiers = ModifiersOf(Event->modifiers());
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
    TBackendEvent E;
    E.Kind = TBackendEventKind::KeyUp;
    E.Key = Key;
    E.Modifiers = ModifiersOf(Event->modifiers());
    d->Send(E);
}

void QNimbTabBar::enterEvent(QEnterEvent* Event) {
    d->SendPointer(TBackendEventKind::PointerMove, d->Held(Event->position().toPoint()));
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
    // Ends any band drag, which frees the pointer.
    d->SendSimple(TBackendEventKind::FocusLost);
}

void QNimbTabBar::changeEvent(QEvent* Event) {
    // A window that goes inactive loses the pointer even where this widget had no focus.
    if (Event->type() == QEvent::ActivationChange && !isActiveWindow() && d->Confined)
        d->SendSimple(TBackendEventKind::FocusLost);
    QWidget::changeEvent(Event);
}
