// QNimbTabBar through Qt's own accessibility: the bar is a page tab list whose children, its
// tabs (each with its close button while close buttons are on) and the add button, are the
// strip's descriptions (Accessibility.h) turned into QAccessibleInterfaces. Qt's AT-SPI bridge
// serves them; nothing of ATK is loaded in a Qt program.
//
// Qt 6.4 has no selection interface: the selected tab says so through its state. Nor does it
// pass object attributes on: a tab's place among the tabs ends its description. The strip's
// reports reach Qt's bridge through the framework's notifier, which this file listens to once
// Qt has asked about a bar.
//
// Sections:
//   1. A part: a description as a QAccessibleInterface
//   2. The bar
//   3. Reports
#include "QNimbTabBarAccessible.h"

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/qt/QNimbTabBar.h>

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace nimb {

namespace {

// Turns questions from Qt into calls on the strip's descriptions, and the strip's reports into Qt
// accessibility events. The first question about a bar reaches Factory, which hooks up the
// listener and builds the bar's interface; parents and children are then made on demand by Wrap.
// The peer pointer on each description is the shared state: Wrap stores the interface there, so
// one description keeps one interface, and the listener reads it to find whom a report concerns.
// When a description is destroyed, the listener clears the peer, makes the part forget its
// description and has Qt delete it, in that order.
void Listen();

// Roles outside these three come out as NoRole, so a new kind of part in the strip needs a case
// here before clients can tell what it is.
QAccessible::Role RoleOf(TAccRole Role) {
    switch (Role) {
    case TAccRole::PageTabList:
        return QAccessible::PageTabList;
    case TAccRole::PageTab:
        return QAccessible::PageTab;
    case TAccRole::PushButton:
        return QAccessible::Button;
    default:
        return QAccessible::NoRole;
    }
}

// The Qt name of a description's action: Qt's standard names for the kinds a control gives.
QString QtActionName(const std::string& Name) {
    // These names are also what doAction looks up, so a client must send back the Qt name and not
    // the description's own; a name with no match below passes through unchanged.
    if (Name == "click")
        return QAccessibleActionInterface::pressAction();
    if (Name == "toggle")
        return QAccessibleActionInterface::toggleAction();
    if (Name == "increment")
        return QAccessibleActionInterface::increaseAction();
    if (Name == "decrement")
        return QAccessibleActionInterface::decreaseAction();
    return QString::fromStdString(Name);
}

QAccessible::State StateOf(const TAccessible* A) {
    QAccessible::State S;
    const TAccStates T = A->States();
    S.disabled = !T.Contains(asEnabled);
    S.invisible = !T.Contains(asVisible);
    S.offscreen = !T.Contains(asShowing);
    S.focusable = T.Contains(asFocusable);
    S.focused = T.Contains(asFocused);
    S.selectable = T.Contains(asSelectable);
    S.selected = T.Contains(asSelected);
    S.checkable = T.Contains(asCheckable);
    S.checked = T.Contains(asChecked);
    S.busy = T.Contains(asBusy);
    return S;
}

// Declared ahead because the parts call it for their parent and children, while its body needs
// TPartAccessible complete.
QAccessibleInterface* Wrap(TAccessible* A, QNimbTabBar* Bar);

// A description with the thing's place in its set ("3 of 20") after it. Qt 6.4 hands its
// bridge no object attributes, so a tab tells its place, which the ATK module gives as posinset
// and setsize, in words.
std::string DescriptionWithPlace(const TAccessible* A) {
    std::string D = A->Description(), Position, Size;
    for (const TAccAttribute& Attribute : A->Attributes()) {
        if (Attribute.Name == "posinset")
            Position = Attribute.Value;
        else if (Attribute.Name == "setsize")
            Size = Attribute.Value;
    }
    if (!Position.empty() && !Size.empty())
        D += (D.empty() ? "" : ", ") + Position + " of " + Size;
    return D;
}

// ---------------------------------------------------------------------------------------------
// 1. A part
// ---------------------------------------------------------------------------------------------

class TPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TPartAccessible(TAccessible* A, QNimbTabBar* Bar) : FAcc(A), FBar(Bar) {}
    // The description has gone: the interface answers as invalid until Qt deletes it.
    void Forget() { FAcc = nullptr; }

    bool isValid() const override { return FAcc && FBar; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FBar ? FBar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return isValid() ? Wrap(FAcc->Parent(), FBar) : nullptr;
    }
    QAccessibleInterface* child(int Index) const override {
        return isValid() ? Wrap(FAcc->Child(Index), FBar) : nullptr;
    }
    int childCount() const override { return isValid() ? FAcc->ChildCount() : 0; }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        auto* P = dynamic_cast<const TPartAccessible*>(Child);
        return P && P->FAcc ? P->FAcc->IndexInParent() : -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        for (int I = 0, N = childCount(); I < N; ++I)
            if (QAccessibleInterface* C = child(I); C && C->rect().contains(X, Y))
                return C;
        return nullptr;
    }
    QString text(QAccessible::Text T) const override {
        if (!isValid())
            return {};
        if (T == QAccessible::Name) {
            // A tab's name from the bar's accessibleTabName, where the program gave one.
            if (FAcc->Role() == TAccRole::PageTab) {
                const QString Own = FBar->accessibleTabName(FAcc->IndexInParent());
                if (!Own.isEmpty())
                    return Own;
            }
            return QString::fromStdString(FAcc->SpokenName());
        }
        if (T == QAccessible::Description)
            return QString::fromStdString(DescriptionWithPlace(FAcc));
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // The strip's screen positions are device pixels; Qt's are logical.
        const TRect R = FAcc->ScreenBounds();
        const qreal Ratio = FBar->devicePixelRatioF() > 0 ? FBar->devicePixelRatioF() : 1;
        const int L = int(std::lround(R.Left / Ratio)), T = int(std::lround(R.Top / Ratio));
        return QRect(L, T, int(std::lround(R.Right / Ratio)) - L,
                     int(std::lround(R.Bottom / Ratio)) - T);
    }
    QAccessible::Role role() const override {
        return isValid() ? RoleOf(FAcc->Role()) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        if (!isValid()) {
            QAccessible::State S;
            S.invalid = true;
            return S;
        }
        return StateOf(FAcc);
    }
    void* interface_cast(QAccessible::InterfaceType T) override {
        if (T == QAccessible::ActionInterface && isValid() && FAcc->ActionCount() > 0)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Kept in the order of the description's actions, because doAction uses a position in this
    // list as the index for DoAction.
    QStringList actionNames() const override {
        QStringList Names;
        for (int I = 0, N = isValid() ? FAcc->ActionCount() : 0; I < N; ++I)
            Names << QtActionName(FAcc->ActionName(I));
        return Names;
    }
    void doAction(const QString& Name) override {
        // An invalid part has an empty list, so the lookup gives -1 and the timer below is not
        // started with a null bar.
        const int Index = int(actionNames().indexOf(Name));
        if (Index < 0)
            return;
        // The client has its reply before anything changes: the action runs on the next turn
        // of Qt's loop, when the part may have gone.
        const QAccessible::Id Id = QAccessible::uniqueId(this);
        // The id is captured instead of this, as the interface may be deleted before the timer
        // fires; the lookup then finds nothing. With FBar as context, the call is dropped if the
        // widget is destroyed first.
        QTimer::singleShot(0, FBar, [Id, Index] {
            auto* P = dynamic_cast<TPartAccessible*>(QAccessible::accessibleInterface(Id));
            if (P && P->isValid())
                P->FAcc->DoAction(Index);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    TAccessible* FAcc; // none once the description has gone
    QPointer<QNimbTabBar> FBar;
};

// ---------------------------------------------------------------------------------------------
// 2. The bar
// ---------------------------------------------------------------------------------------------

class TBarAccessible : public QAccessibleWidget {
  public:
    // Accessible makes the strip's description if there is none yet. Setting the peer here lets
    // the listener find this interface when the strip itself reports.
    explicit TBarAccessible(QNimbTabBar* Bar)
        : QAccessibleWidget(Bar, QAccessible::PageTabList), FStrip(Bar->strip()->Accessible()) {
        FStrip->SetPeer(static_cast<QAccessibleInterface*>(this));
    }
    ~TBarAccessible() override {
        // Goes through the widget and AccessibleIfMade rather than FStrip, which may already be
        // gone with the strip. The peer is cleared only if it is still this object, so an
        // interface that took its place keeps its link.
        if (QNimbTabBar* B = Bar())
            if (TAccessible* A = B->strip()->AccessibleIfMade(); A && A->Peer() == this)
                A->SetPeer(nullptr);
    }
    // Null once the widget is gone; the methods below test it before they touch FStrip, whose
    // lifetime ends with the widget's.
    QNimbTabBar* Bar() const { return qobject_cast<QNimbTabBar*>(widget()); }

    int childCount() const override { return Bar() ? FStrip->ChildCount() : 0; }
    QAccessibleInterface* child(int Index) const override {
        return Bar() ? Wrap(FStrip->Child(Index), Bar()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        auto* P = dynamic_cast<const TPartAccessible*>(Child);
        for (int I = 0, N = childCount(); P && I < N; ++I)
            if (child(I) == Child)
                return I;
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        for (int I = 0, N = childCount(); I < N; ++I)
            if (QAccessibleInterface* C = child(I); C && C->rect().contains(X, Y))
                return C;
        return nullptr;
    }
    QString text(QAccessible::Text T) const override {
        // The widget's accessibleName first, then the strip's own name.
        QString S = QAccessibleWidget::text(T);
        if (S.isEmpty() && T == QAccessible::Name && Bar())
            S = QString::fromStdString(FStrip->SpokenName());
        return S;
    }

  private:
    TAccessible* FStrip; // lives as long as the strip, which the widget owns
};

// The one place where parts are made. Null goes in and comes out as null, so callers can pass on a
// missing parent or child unchecked.
QAccessibleInterface* Wrap(TAccessible* A, QNimbTabBar* Bar) {
    if (!A || !Bar)
        return nullptr;
    // The strip's description stands for the bar itself, so the widget's interface is returned; a
    // TPartAccessible here would give the bar a second identity.
    if (A == Bar->strip()->AccessibleIfMade())
        return QAccessible::queryAccessibleInterface(Bar);
    if (A->Peer())
        return static_cast<QAccessibleInterface*>(A->Peer());
    auto* P = new TPartAccessible(A, Bar);
    // Stored as a QAccessibleInterface pointer because the readers cast the peer back to exactly
    // that type.
    A->SetPeer(static_cast<QAccessibleInterface*>(P));
    QAccessible::registerAccessibleInterface(P); // Qt owns it from here on
    return P;
}

QAccessibleInterface* Factory(const QString& ClassName, QObject* Object) {
    // Qt tries an object's class name and then those of its base classes, so a class derived from
    // the bar also arrives here under this name. Null leaves the object to other factories.
    if (ClassName != QLatin1String("nimb::QNimbTabBar"))
        return nullptr;
    auto* Bar = qobject_cast<QNimbTabBar*>(Object);
    if (!Bar)
        return nullptr;
    Listen();
    return new TBarAccessible(Bar);
}

// ---------------------------------------------------------------------------------------------
// 3. Reports
// ---------------------------------------------------------------------------------------------

class TQtListener : public TAccessibleListener {
  public:
    void AccessibleEvent(const TAccEvent& E) override {
        auto* I = static_cast<QAccessibleInterface*>(E.Object->Peer());
        if (E.Kind == TAccEventKind::Destroyed) {
            E.Object->SetPeer(nullptr);
            if (auto* P = dynamic_cast<TPartAccessible*>(I)) {
                P->Forget();
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(P));
            }
            return;
        }
        if (E.Kind == TAccEventKind::StateChanged && !I && E.State == asFocused && E.On) {
            // The focus is announced even for a tab nobody has asked about.
            if (auto* Strip = dynamic_cast<TNimbTabs*>(E.Object->Control()))
                if (auto* Bar = BarOf(Strip))
                    I = Wrap(E.Object, Bar);
        }
        if (!I)
            return;
        switch (E.Kind) {
        case TAccEventKind::StateChanged: {
            QAccessible::State Changed;
            switch (E.State) {
            case asSelected:
                Changed.selected = true;
                break;
            case asFocused:
                Changed.focused = true;
                break;
            case asChecked:
                Changed.checked = true;
                break;
            case asEnabled:
                Changed.disabled = true;
                break;
            case asShowing:
                Changed.offscreen = true;
                break;
            case asVisible:
                Changed.invisible = true;
                break;
            case asBusy:
                Changed.busy = true;
                break;
            default:
                return;
            }
            QAccessibleStateChangeEvent Event(I, Changed);
            QAccessible::updateAccessibility(&Event);
            if (E.State == asFocused && E.On) {
                QAccessibleEvent Focus(I, QAccessible::Focus);
                QAccessible::updateAccessibility(&Focus);
            }
            break;
        }
        case TAccEventKind::NameChanged: {
            QAccessibleEvent Event(I, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&Event);
            break;
        }
        case TAccEventKind::DescriptionChanged: {
            QAccessibleEvent Event(I, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&Event);
            break;
        }
        case TAccEventKind::ChildAdded:
        case TAccEventKind::ChildRemoved: {
            QAccessibleInterface* C =
                E.Child ? static_cast<QAccessibleInterface*>(E.Child->Peer()) : nullptr;
            if (!C && E.Kind == TAccEventKind::ChildAdded)
                if (auto* Bar = BarFor(I))
                    C = Wrap(E.Child, Bar);
            if (!C)
                return;
            QAccessibleEvent Event(C, E.Kind == TAccEventKind::ChildAdded
                                          ? QAccessible::ObjectCreated
                                          : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&Event);
            break;
        }
        case TAccEventKind::SelectionChanged: {
            QAccessibleEvent Event(I, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&Event);
            break;
        }
        default:
            break;
        }
    }

  private:
    // Walks all widgets of the application, which is acceptable because it runs only when an
    // object without an interface gains the focus.
    static QNimbTabBar* BarOf(TNimbTabs* Strip) {
        for (QWidget* W : QApplication::allWidgets())
            if (auto* Bar = qobject_cast<QNimbTabBar*>(W); Bar && Bar->strip() == Strip)
                return Bar;
        return nullptr;
    }
    // Starts at the interface itself, so a bar is found at once and a part through its parents.
    static QNimbTabBar* BarFor(QAccessibleInterface* I) {
        for (; I; I = I->parent())
            if (auto* Bar = qobject_cast<QNimbTabBar*>(I->object()))
                return Bar;
        return nullptr;
    }
};

// Static, so the pointer Listen hands out stays valid while bars come and go.
TQtListener GListener;

// A listener that is already set is kept, which also makes the call from each new bar harmless.
void Listen() {
    // The one notifier goes to Qt's bridge; inside Qt the screen-reader module never loads.
    if (!AccessibleListener)
        AccessibleListener = &GListener;
}

} // namespace

// Registers the factory only; no interface is built and no listener set until Qt asks about a bar.
// Later calls do nothing.
void InstallQtAccessibility() {
    static bool Installed = false;
    if (!Installed) {
        QAccessible::installFactory(Factory);
        Installed = true;
    }
}

} // namespace nimb
