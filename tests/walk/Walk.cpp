// The walk's world and its model: forms holding strips of different options on the headless
// screen, the operations a user and a program have on them, and the checks made after every step.
//
// The model is plain: every tab carries a unique number in its Data (and seven times that in its
// Tag), and the model keeps, for each number, the strip that holds the tab and what the tab must
// still show (caption, picture, hint, states). An operation says beforehand what it may change:
// which tabs may go, which may move and where to, how many new tabs a strip may gain. After it,
// the world is compared with the model and then the model takes what was allowed.
//
// Sections:
//   1. The strips' configurations
//   2. The world: forms, strips, the screen, the model
//   3. The user's gestures and the program's calls that operations share
//   4. The operations
//   5. Checks
//   6. Replaying, drawing and shrinking step lists
#include "Walk.h"

#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "LiveAllocations.h"
#include "TabGeometry.h"
#include "Text.h"

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/Forms.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

using namespace nimb;

namespace walk {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. The strips' configurations
// ---------------------------------------------------------------------------------------------

// The options a strip is built with. A new layout or selection mode is a new column here and new
// rows below.
struct TConfig {
    const char* Name;
    EPaintStyle Style = psStretch;
    int Width = 492;
    bool CloseButtons = false, HideCloseButton = true, AddButton = false, TabList = false;
    bool KeepSelectedTab = false, KeepSelectedInView = false;
    bool Reorder = false, DragOut = false, MiddleClose = false, Animate = false;
    int Pinned = 0;    // tabs pinned when the strip is made
    bool Veto = false; // OnCanCloseTab keeps the tabs whose number is a multiple of three
    int CloseButtonMinWidth = 0;
    bool CenterCloseButton = false, FitFillsRoom = false;
    TTabPosition Position = tpTop;
    int Height = 0;  // 0: the demo strip's own
    int MaxRows = 0; // psRows: the rows shown at most
};

const TConfig Configs[] = {
    {.Name = "demo",
     .CloseButtons = true,
     .AddButton = true,
     .Reorder = true,
     .DragOut = true,
     .MiddleClose = true},
    {.Name = "scrolling",
     .Style = psScroll,
     .Width = 300,
     .CloseButtons = true,
     .HideCloseButton = false,
     .AddButton = true,
     .TabList = true,
     .KeepSelectedTab = true,
     .KeepSelectedInView = true,
     .Reorder = true,
     .DragOut = true,
     .Veto = true},
    {.Name = "fitting",
     .Style = psFit,
     .Width = 420,
     .CloseButtons = true,
     .Reorder = true,
     .DragOut = true,
     .MiddleClose = true,
     .Animate = true,
     .Pinned = 1},
    {.Name = "pinned",
     .Width = 480,
     .CloseButtons = true,
     .HideCloseButton = false,
     .AddButton = true,
     .KeepSelectedTab = true,
     .Reorder = true,
     .DragOut = true,
     .MiddleClose = true,
     .Pinned = 2,
     .Veto = true},
    // Takes no drops and lets no tab out; its tabs still reorder.
    {.Name = "no drops", .Width = 400, .Reorder = true},
    // The rows from here on are opened by the "open form" operation only.
    {.Name = "sliding scroll",
     .Style = psScroll,
     .Width = 260,
     .CloseButtons = true,
     .AddButton = true,
     .KeepSelectedTab = true,
     .KeepSelectedInView = true,
     .Reorder = true,
     .DragOut = true,
     .MiddleClose = true,
     .Animate = true,
     .Pinned = 1,
     .CloseButtonMinWidth = 90,
     .CenterCloseButton = true},
    {.Name = "filling fit",
     .Style = psFit,
     .Width = 330,
     .CloseButtons = true,
     .AddButton = true,
     .TabList = true,
     .Reorder = true,
     .DragOut = true,
     .Veto = true,
     .FitFillsRoom = true},
};
// The first row the start forms do not use.
constexpr int FirstOpenedConfig = 5;
constexpr int ConfigCount = int(std::size(Configs));

// The forms the world opens with, by the configurations of their strips, and where every form
// stands: a torn-off tab's form takes the next free place, so no form covers the desktop's
// corner that tear-offs are dropped on. The kept step lists replay against these forms: a new
// configuration joins through the "open form" operation, so that old lists keep their meaning.
const std::vector<std::vector<int>> StartForms = {{0, 1}, {2, 3}, {4}};
const TPoint FormPlaces[] = {{0, 0}, {620, 0}, {1240, 0}, {0, 420}, {620, 420}, {1240, 420}};
constexpr int MaxForms = int(std::size(FormPlaces));
constexpr int FormWidth = 500, FormHeight = 130, StripGap = 60;
// A strip refuses new tabs beyond this many, as a program with a limit does.
constexpr int MaxTabs = 10;
// Where a tab is dropped on the bare desktop.
constexpr TPoint DesktopCorner{1700, 950};

// ---------------------------------------------------------------------------------------------
// 2. The world
// ---------------------------------------------------------------------------------------------

using TId = intptr_t;

// What a tab must still show wherever it goes.
struct TTabModel {
    int Strip = -1; // the serial number of the strip that holds it
    std::string Caption, Hint, Group;
    const TGraphic* Graphic = nullptr;
    bool Modified = false, Pinned = false, Busy = false;
    TColor Color = clNone, TextColor = clNone;
};

struct TStripSlot {
    TProbeTabs* Strip;
    int Config;
    int Serial;
};

struct TFormSlot {
    TForm* Form;
    int Place;
    bool TornOff;
    std::vector<TStripSlot> Strips;
};

// What the operation about to run may change.
struct TAllowance {
    std::set<TId> MayGo;                  // tabs that may be gone afterwards
    std::map<TId, std::set<int>> MayMove; // tabs that may stand in these strips afterwards
    std::set<TId> MayMoveAnywhere;        // tabs that may stand in any strip afterwards
    std::set<TId> MayMoveToNew;           // tabs that may stand in a strip made by the step
    std::map<int, int> NewTabs;           // strips that may gain this many new tabs
    void Clear() { *this = TAllowance(); }
};

// NIMB_WALK_TRACE set prints every step, the strips' tabs after it and what the screen
// reader hears.
bool Tracing() {
    static const bool On = std::getenv("NIMB_WALK_TRACE") != nullptr;
    return On;
}

// The screen reader's side: what the strips told it about their children, kept from their
// reports, to be compared with what they answer when asked.
class TReader : public TAccessibleListener {
  public:
    void AccessibleEvent(const TAccEvent& E) override {
        auto It = Lists.find(E.Object);
        if (E.Kind == TAccEventKind::Destroyed) {
            if (It != Lists.end())
                Lists.erase(It);
            return;
        }
        if (It == Lists.end())
            return;
        std::vector<TAccessible*>& L = It->second;
        if (Tracing())
            std::printf("  event %d on %s at %d: %p\n", int(E.Kind), E.Object->Name().c_str(),
                        E.Index, static_cast<void*>(E.Child));
        if (E.Kind == TAccEventKind::ChildAdded) {
            if (E.Index < 0 || E.Index > int(L.size()))
                Fault = "a child added at " + std::to_string(E.Index) + " of " +
                        std::to_string(L.size());
            else
                L.insert(L.begin() + E.Index, E.Child);
        } else if (E.Kind == TAccEventKind::ChildRemoved) {
            if (E.Index < 0 || E.Index >= int(L.size()) || L[size_t(E.Index)] != E.Child)
                Fault = "a child removed from " + std::to_string(E.Index) + " that was not there";
            else
                L.erase(L.begin() + E.Index);
        }
    }
    std::map<TAccessible*, std::vector<TAccessible*>> Lists;
    std::string Fault;
};

std::shared_ptr<const TSkin> FolderSkin() {
    static std::shared_ptr<const TSkin> Skin =
        ReadSkin(std::string(NIMB_ASSETS_DIR) + "/skin/default");
    return Skin;
}

class TWorld {
  public:
    TWorld();
    ~TWorld();

    // Runs one step and checks the world against the model; answers the failure, if any.
    bool Run(const TStep& Step, TOutcome& Out);

    // What operations use.
    THeadlessBackend* Screen = nullptr;
    std::vector<TFormSlot> Forms;
    std::map<TId, TTabModel> Model;
    TAllowance Allow;
    std::string OpFault; // an expectation an operation checked itself
    bool Held = false;   // the left button is down, pressed by a gesture left open
    TId HeldTab = 0;     // the tab the last drag out went down on
    TId HeldClose = 0;   // the tab whose close button the button is held on, if any; 0 for none
    bool CloseEmptied = false;
    uint64_t Clock = 0;

    std::vector<TStripSlot*> AllStrips();
    TStripSlot* StripOf(TNimbTabs* S);
    TStripSlot* PickStrip(uint32_t N) {
        auto All = AllStrips();
        return All.empty() ? nullptr : All[N % All.size()];
    }
    static TId IdOf(const TTNimbItem* Tab) { return TId(Tab->Data()); }
    void Pump() { Application->ProcessMessages(); }
    void MovePointer(TNimbTabs* S, int X, int Y) {
        const TPoint P = S->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Pump();
    }
    void OpenForm(const std::vector<int>& StripConfigs, bool TornOff);
    void CloseForm(size_t Index);
    void AllowFormToGo(const TFormSlot& F);
    void Adopt(TStripSlot& Slot, TTNimbItem* Tab);
    void ReleaseHeld();
    // Gives a tab a built-in icon at its strip's density, as a program that scales does.
    static void SetIcon(TStripSlot& S, TTNimbItem* Tab, int Index) {
        Tab->Picture()->SetGraphic(&DefaultTabIconSizes(Index));
        if (auto* Icon = dynamic_cast<TIcon*>(Tab->Picture()->Graphic()))
            Icon->SelectSize(S.Strip->SkinPixelsPerInch());
    }
    // Scales a strip to a density; its tabs' icons take the size drawn for it.
    void ChangeScale(TStripSlot& S, int PixelsPerInch) {
        S.Strip->ChangeScale(PixelsPerInch, S.Strip->SkinPixelsPerInch());
        std::vector<const TTNimbItem*> Tabs;
        for (int I = 0; I < S.Strip->Tabs()->Count(); ++I)
            Tabs.push_back(S.Strip->Tabs()->GetItem(I));
        if (const TTNimbItem* Out = S.Strip->State().FOutTab.get())
            Tabs.push_back(Out);
        for (const TTNimbItem* Tab : Tabs)
            Model[IdOf(Tab)].Graphic = Tab->Graphic();
        Pump();
    }

  private:
    void Print(const TStep& Step);
    std::string CheckStrip(TStripSlot& Slot, std::map<TId, int>& Seen, std::string& Name);
    void CloseEmptiedForms();

    int FNextSerial = 0;
    TId FNextId = 1;
    TReader FReader;
    TAccessibleListener* FListenerBefore = AccessibleListener;
};

std::vector<TStripSlot*> TWorld::AllStrips() {
    std::vector<TStripSlot*> V;
    for (TFormSlot& F : Forms)
        for (TStripSlot& S : F.Strips)
            V.push_back(&S);
    return V;
}

TStripSlot* TWorld::StripOf(TNimbTabs* S) {
    for (TStripSlot* Slot : AllStrips())
        if (Slot->Strip == S)
            return Slot;
    return nullptr;
}

TWorld::TWorld() {
    Screen = UseHeadlessScreen();
    Application->SetClock([this] { return Clock; });
    AccessibleListener = &FReader;
    for (const auto& Strips : StartForms)
        OpenForm(Strips, false);
    Pump();
}

TWorld::~TWorld() {
    while (!Forms.empty())
        CloseForm(Forms.size() - 1);
    Pump();
    AccessibleListener = FListenerBefore;
    Application->SetClock(nullptr);
}

void TWorld::Adopt(TStripSlot& Slot, TTNimbItem* Tab) {
    const TId Id = FNextId++;
    Tab->SetData(reinterpret_cast<void*>(Id));
    Tab->SetTag(Id * 7);
    Tab->SetCaption("T" + std::to_string(Id));
    SetIcon(Slot, Tab, int(Id % DefaultTabIconCount));
    TTabModel& M = Model[Id];
    M.Strip = Slot.Serial;
    M.Caption = Tab->Caption();
    M.Graphic = Tab->Graphic();
    M.Pinned = Tab->Pinned();
}

void TWorld::OpenForm(const std::vector<int>& StripConfigs, bool TornOff) {
    std::set<int> Taken;
    for (const TFormSlot& F : Forms)
        Taken.insert(F.Place);
    int Place = 0;
    while (Taken.count(Place))
        ++Place;
    auto* Form = new TForm(Application);
    Form->SetPosition(poDesigned);
    Form->SetLeft(FormPlaces[Place].X);
    Form->SetTop(FormPlaces[Place].Y);
    Form->SetClientSize(FormWidth, FormHeight);
    TFormSlot F{Form, Place, TornOff, {}};
    for (size_t K = 0; K < StripConfigs.size(); ++K) {
        const TConfig& C = Configs[StripConfigs[K]];
        TProbeTabs* S = AddDemoStrip(Form);
        S->SetTop(int(K) * StripGap);
        S->SetWidth(C.Width);
        S->SetPaintStyle(C.Style);
        S->SetShowCloseButtons(C.CloseButtons);
        S->SetHideCloseButton(C.HideCloseButton);
        S->SetShowAddButton(C.AddButton);
        S->SetShowTabList(C.TabList);
        S->SetKeepSelectedTab(C.KeepSelectedTab);
        S->SetKeepSelectedInView(C.KeepSelectedInView);
        S->SetAllowReorder(C.Reorder);
        S->SetAllowDragOut(C.DragOut);
        S->SetCloseOnMiddleClick(C.MiddleClose);
        S->SetAnimate(C.Animate);
        S->SetCloseButtonMinWidth(C.CloseButtonMinWidth);
        S->SetCenterCloseButton(C.CenterCloseButton);
        S->SetFitFillsRoom(C.FitFillsRoom);
        S->SetMaxRows(C.MaxRows);
        S->SetTabPosition(C.Position);
        if (C.Height > 0)
            S->SetHeight(C.Height);
        S->SetAccessibleName(std::string(C.Name) + " " + std::to_string(FNextSerial));
        TStripSlot Slot{S, StripConfigs[K], FNextSerial++};
        if (TornOff)
            S->Tabs()->Clear();
        for (int I = 0; I < S->Tabs()->Count(); ++I)
            Adopt(Slot, S->Tabs()->GetItem(I));
        for (int I = 0; I < C.Pinned && I < S->Tabs()->Count(); ++I) {
            S->Tabs()->GetItem(I)->SetPinned(true);
            Model[IdOf(S->Tabs()->GetItem(I))].Pinned = true;
        }
        S->ChangingTabWidth();
        S->OnCanAddTab = [](TObject*, int Count, bool& CanAdd) { CanAdd = Count < MaxTabs; };
        S->OnCanCloseTab = [S, Veto = C.Veto](TObject*, int Index, bool& CanClose) {
            if (Veto && IdOf(S->Tabs()->GetItem(Index)) % 3 == 0)
                CanClose = false;
        };
        // What the strips report of a drop or a move must name the tab where it stands now.
        S->OnTabDropped = [this, S](TObject*, TNimbTabs*, int, int To) {
            CloseEmptied = true;
            if (To < 0 || To >= S->Tabs()->Count() || IdOf(S->Tabs()->GetItem(To)) != HeldTab)
                OpFault = "OnTabDropped names position " + std::to_string(To) +
                          ", where the dropped tab does not stand";
        };
        S->OnTabMoved = [this, S](TObject*, int From, int To) {
            if (From == To || To < 0 || To >= S->Tabs()->Count())
                OpFault = "OnTabMoved from " + std::to_string(From) + " to " + std::to_string(To) +
                          " of " + std::to_string(S->Tabs()->Count());
        };
        // A tab dropped on the desktop opens a form of its own, with a strip like the one it
        // left, as long as the desktop has room for one more.
        S->OnTabTearOff = [this, S, Config = StripConfigs[K]](TObject*, int Index, TPoint,
                                                              bool& Accept) {
            if (int(Forms.size()) >= MaxForms)
                return;
            OpenForm({Config}, true);
            S->MoveTabTo(Forms.back().Strips.front().Strip, Index, 0);
            Accept = true;
            CloseEmptied = true;
        };
        F.Strips.push_back(Slot);
    }
    Forms.push_back(F);
    Form->Show();
}

void TWorld::AllowFormToGo(const TFormSlot& F) {
    for (const TStripSlot& S : F.Strips) {
        for (int I = 0; I < S.Strip->Tabs()->Count(); ++I)
            Allow.MayGo.insert(IdOf(S.Strip->Tabs()->GetItem(I)));
        if (const TTNimbItem* Out = S.Strip->State().FOutTab.get())
            Allow.MayGo.insert(IdOf(Out));
    }
}

void TWorld::CloseForm(size_t Index) {
    TForm* Form = Forms[Index].Form;
    Forms.erase(Forms.begin() + ptrdiff_t(Index));
    Form->Close();
    delete Form;
}

void TWorld::CloseEmptiedForms() {
    // As a program closes a window whose last tab left, once the strip has finished with the
    // drop that took it.
    for (size_t I = Forms.size(); I-- > 0;) {
        const TFormSlot& F = Forms[I];
        if (!F.TornOff)
            continue;
        bool Empty = true;
        for (const TStripSlot& S : F.Strips)
            Empty = Empty && S.Strip->Tabs()->Count() == 0 && !S.Strip->DraggingOut();
        if (Empty)
            CloseForm(I);
    }
}

void TWorld::ReleaseHeld() {
    if (!Held)
        return;
    // The tab may land wherever the pointer is, or on the desktop; a held close button closes
    // its own tab, unless the program refuses (or the pointer, moved on, dragged the tab).
    if (HeldClose)
        Allow.MayGo.insert(HeldClose);
    Allow.MayMoveAnywhere.insert(HeldTab);
    Allow.MayMoveToNew.insert(HeldTab);
    Held = false;
    HeldClose = 0;
    Screen->Release();
    Pump();
}

// ---------------------------------------------------------------------------------------------
// 3. Gestures and calls that operations share
// ---------------------------------------------------------------------------------------------

// The columns of a strip its form shows: a strip scaled up may reach past the form's edge.
int VisibleWidth(const TStripSlot& S) {
    const auto* Form = static_cast<const TForm*>(S.Strip->Parent());
    return std::max(std::min(S.Strip->Width(), Form->ClientWidth() - S.Strip->Left()), 1);
}

std::optional<TPoint> OnTab(TStripSlot& S, int I);

// Whether the strip's form shows client row Y of the strip: a strip scaled up moves down too.
bool RowShown(const TStripSlot& S, int Y) {
    return S.Strip->Top() + Y < S.Strip->Parent()->ClientHeight();
}

// A laid-out tab of the strip that its form shows and a user can press, chosen by N, or -1 when
// none is.
int LaidOutTab(TStripSlot& S, uint32_t N) {
    std::vector<int> Run;
    for (int I = 0; I < S.Strip->Tabs()->Count(); ++I)
        if (S.Strip->TabLeft(I) >= 0 && !S.Strip->TabRect(I).IsEmpty() && OnTab(S, I))
            Run.push_back(I);
    return Run.empty() ? -1 : Run[N % Run.size()];
}

// Any tab of the strip chosen by N, or -1.
int SomeTab(TStripSlot& S, uint32_t N) {
    const int Count = S.Strip->Tabs()->Count();
    return Count ? int(N % uint32_t(Count)) : -1;
}

// The client point a user presses on tab I, clear of its close button: the middle of the
// columns it holds beside the button, or none when the button takes them all.
std::optional<TPoint> OnTab(TStripSlot& S, int I) {
    const TNimbTabsPrivate& P = S.Strip->State();
    const TStripRect Frame = P.LaidOutParts(I).Frame, Close = S.Strip->CloseButtonRect(I);
    // The columns the tab holds are those after its overlap with the one before.
    const int64_t First = Frame.Left + P.FTabsOverlapping + 1, Last = Frame.Right;
    const int64_t BeforeButton = std::min(Last, Close.Left);
    int64_t X = First <= BeforeButton
                    ? (First + BeforeButton) / 2
                    : std::max(First, Close.Right) + (Last - std::max(First, Close.Right)) / 2;
    if (X < First || X > Last || (X > Close.Left && X < Close.Right) || X >= VisibleWidth(S) ||
        !RowShown(S, int(Frame.Bottom / 2)))
        return std::nullopt;
    return TPoint{int(X), int(Frame.Bottom / 2)};
}

void Click(TWorld& W, TStripSlot& S, TPoint P, TPointerButton B = TPointerButton::Left) {
    W.MovePointer(S.Strip, P.X, P.Y);
    W.Screen->Press(B);
    W.Screen->Release(B);
    W.Pump();
}

// What a close gesture on tab I may do: take the tab away, unless the program refuses it.
void AllowClose(TWorld& W, TStripSlot& S, int I) {
    const TId Id = TWorld::IdOf(S.Strip->Tabs()->GetItem(I));
    if (!(Configs[S.Config].Veto && Id % 3 == 0))
        W.Allow.MayGo.insert(Id);
}

// Presses tab I and pulls it out below the strip, leaving the button down.
void PullOut(TWorld& W, TStripSlot& S, int I) {
    const TPoint P = *OnTab(S, I);
    W.MovePointer(S.Strip, P.X, P.Y);
    W.Screen->Press();
    W.Pump();
    W.Held = true;
    W.HeldTab = TWorld::IdOf(S.Strip->Tabs()->GetItem(I));
    W.MovePointer(S.Strip, P.X, P.Y + 8);
    W.MovePointer(S.Strip, P.X, S.Strip->Height() + S.Strip->DragOutDistance() + 30);
}

// What may interrupt a drag under way, by number: a form closing, the program acting on the
// strips, the user cancelling. Source and Target must not be read once a form closed.
void Interrupt(TWorld& W, TStripSlot* Source, TStripSlot* Target, uint32_t N) {
    switch (N % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
        return; // most drags run undisturbed
    case 4:
    case 5: {
        // The source's or the target's form closes, as its window manager's close button does.
        const TStripSlot* Closing = N % 12 == 4 ? Source : Target;
        if (!Closing)
            return;
        TNimbTabs* S = Closing->Strip;
        for (size_t F = 0; F < W.Forms.size(); ++F)
            for (const TStripSlot& Slot : W.Forms[F].Strips)
                if (Slot.Strip == S && W.Forms.size() > 1) {
                    W.AllowFormToGo(W.Forms[F]);
                    W.CloseForm(F);
                    W.Pump();
                    return;
                }
        return;
    }
    case 6:
        W.Screen->PressKey(VK_ESCAPE);
        W.Pump();
        return;
    case 7:
        W.Screen->LoseFocus();
        W.Pump();
        W.Screen->GainFocus();
        W.Pump();
        return;
    case 8:
        // The program closes one of the source's tabs.
        if (Source->Strip->Tabs()->Count() > 0) {
            W.Allow.MayGo.insert(TWorld::IdOf(Source->Strip->Tabs()->GetItem(0)));
            Source->Strip->DeleteTab(0);
            W.Pump();
        }
        return;
    case 9:
        // The program moves one of the source's tabs into the target.
        if (Source->Strip->Tabs()->Count() > 0 && Target) {
            const TId Id = TWorld::IdOf(Source->Strip->Tabs()->GetItem(0));
            W.Allow.MayMove[Id].insert(Target->Serial);
            Source->Strip->MoveTabTo(Target->Strip, 0, 0);
            W.Pump();
        }
        return;
    case 10:
        W.ChangeScale(*Source, 144);
        return;
    default:
        // The program adds a tab to the source.
        W.Allow.NewTabs[Source->Serial] += 1;
        Source->Strip->AddTab();
        W.Pump();
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// 4. The operations
// ---------------------------------------------------------------------------------------------

struct TOperation {
    const char* Name;
    int Weight; // how often the random walk picks it, against the others
    std::function<void(TWorld&, const TStep&)> Run;
};

void AddByButton(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S || !S->Strip->ShowAddButton())
        return;
    // Where the layout puts the button, which the hit test reads: while it slides there
    // (Animate) it is drawn on its way.
    const TNimbTabsPrivate& P = S->Strip->State();
    const TRect R = P.AddButtonPaintRect();
    const int X = P.AddButtonLeft() + P.FAddButtonWidth / 2;
    if (R.IsEmpty() || X >= VisibleWidth(*S) || !RowShown(*S, (R.Top + R.Bottom) / 2))
        return;
    W.Allow.NewTabs[S->Serial] += 1;
    Click(W, *S, {X, (R.Top + R.Bottom) / 2});
}

void AddByProgram(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int Before = S->Strip->Tabs()->Count();
    W.Allow.NewTabs[S->Serial] += 1;
    S->Strip->AddTab();
    const int Expected = std::min(Before + 1, std::max(Before, MaxTabs));
    if (S->Strip->Tabs()->Count() != Expected)
        W.OpFault = "AddTab left " + std::to_string(S->Strip->Tabs()->Count()) + " tabs of " +
                    std::to_string(Before);
    else if (S->Strip->Tabs()->Count() > Before && S->Strip->SelectedTab() != Before + 1)
        W.OpFault = "AddTab did not select its new tab";
}

// Where a user clicks tab I's close button: its middle, when that stands on the tab itself. A
// tab narrower than its button has the middle over the tab before it, where the hit test gives
// it to that tab.
std::optional<TPoint> OnCloseButton(TStripSlot& S, int I) {
    const TStripRect C = S.Strip->CloseButtonRect(I);
    const TStripRect Frame = S.Strip->State().LaidOutParts(I).Frame;
    const int64_t X = (C.Left + C.Right) / 2;
    if (X <= Frame.Left + S.Strip->State().FTabsOverlapping || X > Frame.Right ||
        X >= VisibleWidth(S))
        return std::nullopt;
    return TPoint{int(X), int((C.Top + C.Bottom) / 2)};
}

void CloseByButton(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    const std::optional<TPoint> Button = OnCloseButton(*S, I);
    if (!Button)
        return;
    // Over the tab first, so its button shows as it does for a user's pointer.
    const TPoint P = *OnTab(*S, I);
    W.MovePointer(S->Strip, P.X, P.Y);
    AllowClose(W, *S, I);
    Click(W, *S, *Button);
}

// Presses a tab's close button and keeps the button down, so that anything may come before
// the release.
void PressCloseButton(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    const std::optional<TPoint> Button = OnCloseButton(*S, I);
    if (!Button)
        return;
    const TPoint P = *OnTab(*S, I);
    W.MovePointer(S->Strip, P.X, P.Y);
    W.MovePointer(S->Strip, Button->X, Button->Y);
    const TId Id = TWorld::IdOf(S->Strip->Tabs()->GetItem(I));
    W.Screen->Press();
    W.Pump();
    W.Held = true;
    W.HeldTab = Id;
    W.HeldClose = Configs[S->Config].Veto && Id % 3 == 0 ? 0 : Id;
}

void CloseByMiddleClick(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    AllowClose(W, *S, I);
    Click(W, *S, *OnTab(*S, I), TPointerButton::Middle);
}

void CloseByProgram(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = SomeTab(*S, St.B);
    if (I < 0)
        return;
    const TId Id = TWorld::IdOf(S->Strip->Tabs()->GetItem(I));
    const bool Refused = Configs[S->Config].Veto && Id % 3 == 0;
    if (!Refused)
        W.Allow.MayGo.insert(Id);
    const bool Closed = S->Strip->CloseTab(I);
    if (Closed == Refused)
        W.OpFault =
            "CloseTab answered " + std::to_string(Closed) + " for tab " + std::to_string(Id);
}

void DeleteByProgram(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = SomeTab(*S, St.B);
    if (I < 0)
        return;
    const int Before = S->Strip->Tabs()->Count();
    W.Allow.MayGo.insert(TWorld::IdOf(S->Strip->Tabs()->GetItem(I)));
    S->Strip->DeleteTab(I);
    if (S->Strip->Tabs()->Count() != Before - 1)
        W.OpFault = "DeleteTab did not take one tab away";
}

void SelectByClick(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    Click(W, *S, *OnTab(*S, I));
    if (S->Strip->SelectedTab() != I + 1)
        W.OpFault = "a click on tab " + std::to_string(I) + " selected " +
                    std::to_string(S->Strip->SelectedTab());
}

void SelectByProgram(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int Value = int(St.B % uint32_t(S->Strip->Tabs()->Count() + 1));
    S->Strip->SetSelectedTab(Value);
    if (S->Strip->SelectedTab() != Value)
        W.OpFault = "SetSelectedTab(" + std::to_string(Value) + ") left " +
                    std::to_string(S->Strip->SelectedTab());
}

void ReorderByDrag(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    const TPoint P = *OnTab(*S, I);
    W.MovePointer(S->Strip, P.X, P.Y);
    W.Screen->Press();
    W.Pump();
    const int To = int(St.C % uint32_t(S->Strip->Width() + 40)) - 20;
    for (int K = 1; K <= 4; ++K)
        W.MovePointer(S->Strip, P.X + (To - P.X) * K / 4, P.Y + int(St.D % 7) - 3);
    W.Screen->Release();
    W.Pump();
}

void MoveByProgram(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    TStripSlot* T = W.PickStrip(St.C);
    if (!S || !T)
        return;
    const int I = SomeTab(*S, St.B);
    if (I < 0)
        return;
    TTNimbItem* Tab = S->Strip->Tabs()->GetItem(I);
    W.Allow.MayMove[TWorld::IdOf(Tab)].insert(T->Serial);
    const int To = int(St.D % uint32_t(T->Strip->Tabs()->Count() + 2));
    S->Strip->MoveTabTo(T->Strip, I, To);
    if (Tab->Collection() != T->Strip->Tabs())
        W.OpFault = "MoveTabTo left the tab out of its target";
    else if (T != S && T->Strip->SelectedTab() != Tab->Index() + 1)
        W.OpFault = "MoveTabTo did not select the tab in its target";
}

// Drags a tab out of one strip and drops it into another (or its own), as a user does.
void DragOutAndDrop(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    TStripSlot* T = W.PickStrip(St.C);
    if (!S || !T)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    const TId Id = TWorld::IdOf(S->Strip->Tabs()->GetItem(I));
    W.Allow.MayMove[Id].insert(T->Serial);
    // Over a strip its form does not show, the tab lands wherever the pointer is.
    if (!RowShown(*T, 12)) {
        W.Allow.MayMoveAnywhere.insert(Id);
        W.Allow.MayMoveToNew.insert(Id);
    }
    PullOut(W, *S, I);
    const int X = int(St.D % uint32_t(VisibleWidth(*T)));
    W.MovePointer(T->Strip, X, 12);
    // The interruption may close the target's form, and with it the slot T points at.
    TNimbTabs* Target = T->Strip;
    const int TargetSerial = T->Serial;
    Interrupt(W, S, T, St.D / 7);
    // A target gone leaves the tab to land where the pointer is.
    if (TStripSlot* Still = W.StripOf(Target); Still && Still->Serial == TargetSerial)
        W.MovePointer(Target, std::min(X + 1, VisibleWidth(*Still) - 1), 12);
    else
        W.Allow.MayMoveToNew.insert(Id);
    W.Held = false;
    W.Screen->Release();
    W.Pump();
}

// Drags a tab out and drops it on the bare desktop: the program opens a form for it.
void TearOff(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I < 0)
        return;
    W.Allow.MayMoveToNew.insert(TWorld::IdOf(S->Strip->Tabs()->GetItem(I)));
    PullOut(W, *S, I);
    W.Screen->MovePointer(DesktopCorner.X + int(St.C % 150), DesktopCorner.Y + int(St.C % 90));
    W.Pump();
    Interrupt(W, S, S, St.D);
    W.Held = false;
    W.Screen->Release();
    W.Pump();
}

// The pieces of a drag, each a step of its own, so that anything else may come between them.
void PressAndPull(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = LaidOutTab(*S, St.B);
    if (I >= 0)
        PullOut(W, *S, I);
}

void PointerTo(TWorld& W, const TStep& St) {
    TStripSlot* T = W.PickStrip(St.A);
    if (St.C % 4 == 0 || !T) {
        W.Screen->MovePointer(DesktopCorner.X + int(St.B % 200), DesktopCorner.Y);
        W.Pump();
    } else {
        W.MovePointer(T->Strip, int(St.B % uint32_t(T->Strip->Width() + 60)) - 30,
                      int(St.D % 80) - 20);
    }
}

void Release(TWorld& W, const TStep&) {
    W.ReleaseHeld();
}

// The program opens a form with a strip of one of the configurations the start forms lack.
void OpenSomeForm(TWorld& W, const TStep& St) {
    if (int(W.Forms.size()) >= MaxForms)
        return;
    W.OpenForm({FirstOpenedConfig + int(St.A % uint32_t(ConfigCount - FirstOpenedConfig))}, false);
    W.Pump();
}

void CloseSomeForm(TWorld& W, const TStep& St) {
    if (W.Forms.size() <= 1)
        return;
    const size_t F = St.A % W.Forms.size();
    W.AllowFormToGo(W.Forms[F]);
    W.CloseForm(F);
    W.Pump();
}

void Scale(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    static const int Densities[] = {96, 120, 144, 192};
    W.ChangeScale(*S, Densities[St.B % 4]);
}

void Skin(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    switch (St.B % 3) {
    case 0:
        ApplyDefaultSkin(S->Strip);
        break;
    case 1:
        ApplySkin(S->Strip, BuiltInSkin());
        break;
    default:
        ApplySkin(S->Strip, FolderSkin());
        break;
    }
}

// A program changes one of a tab's states or what it shows.
void TabState(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    const int I = SomeTab(*S, St.B);
    if (I < 0)
        return;
    TTNimbItem* Tab = S->Strip->Tabs()->GetItem(I);
    TTabModel& M = W.Model[TWorld::IdOf(Tab)];
    static const TColor Colors[] = {clNone, clRed, clBlue, clGreen};
    switch (St.C % 9) {
    case 0:
        Tab->SetModified(M.Modified = !M.Modified);
        break;
    case 1:
        Tab->SetPinned(M.Pinned = !M.Pinned);
        break;
    case 2:
        Tab->SetBusy(M.Busy = !M.Busy);
        break;
    case 3:
        Tab->SetColor(M.Color = Colors[St.D % 4]);
        break;
    case 4:
        Tab->SetGroup(M.Group = St.D % 3 ? "group " + std::to_string(St.D % 3) : "");
        break;
    case 5:
        Tab->SetHint(M.Hint = St.D % 2 ? "hint " + std::to_string(St.D) : "");
        break;
    case 6:
        Tab->SetCaption(M.Caption = "T" + std::to_string(TWorld::IdOf(Tab)) +
                                    std::string(St.D % 40, St.D % 2 ? ' ' : 'w'));
        break;
    case 7:
        if (St.D % 5 == 0)
            Tab->SetPicture(nullptr);
        else
            W.SetIcon(*S, Tab, int(St.D % DefaultTabIconCount));
        M.Graphic = Tab->Graphic();
        break;
    default:
        Tab->SetTextColor(M.TextColor = Colors[St.D % 4]);
        break;
    }
}

void Resize(TWorld& W, const TStep& St) {
    TStripSlot* S = W.PickStrip(St.A);
    if (S)
        S->Strip->SetWidth(60 + int(St.B % 460));
}

void Scroll(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    if (St.C % 2) {
        S->Strip->SetFirstTab(int(St.B % uint32_t(S->Strip->Tabs()->Count() + 1)));
    } else {
        W.MovePointer(S->Strip, S->Strip->Width() / 2, 10);
        W.Screen->Wheel(0, St.B % 2 ? 1 : -1);
        W.Pump();
    }
}

void Hover(TWorld& W, const TStep& St) {
    if (W.Held)
        return PointerTo(W, St);
    TStripSlot* S = W.PickStrip(St.A);
    if (S)
        W.MovePointer(S->Strip, int(St.B % uint32_t(S->Strip->Width() + 20)) - 10,
                      int(St.C % 40) - 5);
}

// The program gives a strip the focus, and the user presses a key there: Left, Right, Home and
// End select, Delete closes the selected tab. The keys go to the window the desktop has
// focused, which may hold another strip: any strip's selected tab may close.
void Key(TWorld& W, const TStep& St) {
    W.ReleaseHeld();
    TStripSlot* S = W.PickStrip(St.A);
    if (!S)
        return;
    S->Strip->SetFocus();
    static const WORD Keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE};
    const WORD K = Keys[St.B % std::size(Keys)];
    if (K == VK_DELETE)
        for (TStripSlot* T : W.AllStrips())
            if (const int Sel = T->Strip->SelectedTab();
                Sel >= 1 && Sel <= T->Strip->Tabs()->Count())
                AllowClose(W, *T, Sel - 1);
    W.Screen->PressKey(K);
    W.Pump();
}

void TimePasses(TWorld& W, const TStep& St) {
    W.Clock += St.A % 400;
    W.Pump();
}

const TOperation Operations[] = {
    {"add by button", 6, AddByButton},
    {"add by program", 4, AddByProgram},
    {"close by button", 6, CloseByButton},
    {"close by middle click", 3, CloseByMiddleClick},
    {"close by program", 3, CloseByProgram},
    {"delete by program", 2, DeleteByProgram},
    {"select by click", 4, SelectByClick},
    {"select by program", 2, SelectByProgram},
    {"reorder by drag", 5, ReorderByDrag},
    {"move by program", 4, MoveByProgram},
    {"drag out and drop", 8, DragOutAndDrop},
    {"tear off", 4, TearOff},
    {"press and pull", 3, PressAndPull},
    {"press close button", 2, PressCloseButton},
    {"pointer to", 3, PointerTo},
    {"release", 3, Release},
    {"close form", 1, CloseSomeForm},
    {"open form", 1, OpenSomeForm},
    {"scale", 2, Scale},
    {"skin", 1, Skin},
    {"tab state", 6, TabState},
    {"resize", 2, Resize},
    {"scroll", 2, Scroll},
    {"hover", 3, Hover},
    {"time passes", 3, TimePasses},
    {"key", 3, Key},
};

const TOperation* FindOperation(const std::string& Name) {
    for (const TOperation& Op : Operations)
        if (Name == Op.Name)
            return &Op;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// 5. Checks
// ---------------------------------------------------------------------------------------------

bool TWorld::Run(const TStep& Step, TOutcome& Out) {
    const TOperation* Op = FindOperation(Step.Op);
    if (!Op) {
        Out = {true, 0, "unknown operation", "no operation is called \"" + Step.Op + "\""};
        return false;
    }
    Allow.Clear();
    OpFault.clear();
    FReader.Fault.clear();
    const int SerialsBefore = FNextSerial;
    try {
        Op->Run(*this, Step);
        Pump();
        if (CloseEmptied) {
            CloseEmptied = false;
            CloseEmptiedForms();
            Pump();
        }
    } catch (const std::exception& E) {
        Out = {true, 0, "exception", std::string("the step raised: ") + E.what()};
        return false;
    }
    Clock += 5;
    if (Tracing())
        Print(Step);
    if (!OpFault.empty()) {
        Out = {true, 0, "operation", OpFault};
        return false;
    }

    // Where every tab stands now, the new ones adopted.
    std::map<TId, int> Seen;
    std::string Name;
    for (TStripSlot* S : AllStrips()) {
        std::string Fault = CheckStrip(*S, Seen, Name);
        if (!Fault.empty()) {
            Out = {true, 0, Name, Fault};
            return false;
        }
    }
    if (!FReader.Fault.empty()) {
        Out = {true, 0, "screen reader's events", FReader.Fault};
        return false;
    }
    for (auto It = Model.begin(); It != Model.end();) {
        const TId Id = It->first;
        auto Now = Seen.find(Id);
        if (Now == Seen.end()) {
            if (!Allow.MayGo.count(Id)) {
                Out = {true, 0, "tab lost",
                       "tab " + std::to_string(Id) + " of strip " +
                           std::to_string(It->second.Strip) + " is in no strip"};
                return false;
            }
            It = Model.erase(It);
            continue;
        }
        const int Was = It->second.Strip, Is = Now->second;
        if (Is != Was && !Allow.MayMoveAnywhere.count(Id) &&
            !(Allow.MayMove.count(Id) && Allow.MayMove[Id].count(Is)) &&
            !(Allow.MayMoveToNew.count(Id) && Is >= SerialsBefore)) {
            Out = {true, 0, "tab moved",
                   "tab " + std::to_string(Id) + " went from strip " + std::to_string(Was) +
                       " to strip " + std::to_string(Is)};
            return false;
        }
        It->second.Strip = Is;
        ++It;
    }
    return true;
}

void TWorld::Print(const TStep& Step) {
    std::printf("%s %u %u %u %u\n", Step.Op.c_str(), Step.A, Step.B, Step.C, Step.D);
    if (!Allow.MayGo.empty()) {
        std::printf("  may go:");
        for (TId Id : Allow.MayGo)
            std::printf(" %ld", long(Id));
        std::printf("\n");
    }
    for (TStripSlot* S : AllStrips()) {
        std::printf("  strip %d (%s), selected %d:", S->Serial, Configs[S->Config].Name,
                    S->Strip->SelectedTab());
        for (int I = 0; I < S->Strip->Tabs()->Count(); ++I) {
            const TTNimbItem* Tab = S->Strip->Tabs()->GetItem(I);
            std::printf(" %ld%s", long(IdOf(Tab)), Tab->Pinned() ? "p" : "");
        }
        if (const TTNimbItem* Out = S->Strip->State().FOutTab.get())
            std::printf(" (out: %ld)", long(IdOf(Out)));
        const TNimbTabsPrivate& P = S->Strip->State();
        if (P.FDragTab >= 0 || P.FDragCandidate >= 0 || P.FScrolling || P.FMiddlePressedTab >= 0)
            std::printf(" (dragging %d from %d, pressed %d, band %d, middle %d)", P.FDragTab,
                        P.FDragFrom, P.FDragCandidate, int(P.FScrolling), P.FMiddlePressedTab);
        std::printf("\n");
    }
}

std::string TWorld::CheckStrip(TStripSlot& Slot, std::map<TId, int>& Seen, std::string& Name) {
    TProbeTabs& S = *Slot.Strip;
    TNimbTabsPrivate& P = S.State();
    const int Count = S.Tabs()->Count();
    const std::string Where =
        "strip " + std::to_string(Slot.Serial) + " (" + Configs[Slot.Config].Name + "): ";

    // Its tabs, and the one being dragged out of it, which it still holds.
    Name = "tabs";
    std::vector<TTNimbItem*> Held;
    for (int I = 0; I < Count; ++I)
        Held.push_back(S.Tabs()->GetItem(I));
    if (P.FOutTab)
        Held.push_back(P.FOutTab.get());
    int NewOnes = 0;
    bool PinnedOver = false;
    std::optional<int> IconWidth; // every icon of a strip is drawn at the strip's density
    for (size_t K = 0; K < Held.size(); ++K) {
        TTNimbItem* Tab = Held[K];
        if (!Tab->Data()) {
            if (++NewOnes > Allow.NewTabs[Slot.Serial])
                return Where + "a tab appeared that nobody added";
            Adopt(Slot, Tab);
            Seen[IdOf(Tab)] = Slot.Serial;
            continue;
        }
        const TId Id = IdOf(Tab);
        auto M = Model.find(Id);
        if (M == Model.end())
            return Where + "tab " + std::to_string(Id) + " is not one the world made";
        if (Seen.count(Id)) {
            Name = "tab doubled";
            return Where + "tab " + std::to_string(Id) + " is also in strip " +
                   std::to_string(Seen[Id]);
        }
        Seen[Id] = Slot.Serial;
        const TTabModel& T = M->second;
        Name = "tab travelled";
        if (Tab->Tag() != Id * 7 || Tab->Caption() != T.Caption || Tab->Hint() != T.Hint ||
            Tab->Group() != T.Group || Tab->Graphic() != T.Graphic ||
            Tab->Modified() != T.Modified || Tab->Pinned() != T.Pinned || Tab->Busy() != T.Busy ||
            Tab->Color() != T.Color || Tab->TextColor() != T.TextColor)
            return Where + "tab " + std::to_string(Id) + " lost what it showed: \"" +
                   Tab->Caption() + "\" for \"" + T.Caption + "\", hint \"" + Tab->Hint() +
                   "\" for \"" + T.Hint + "\", tag " + std::to_string(Tab->Tag()) +
                   (Tab->Graphic() != T.Graphic ? ", another picture" : "") +
                   (Tab->Pinned() != T.Pinned ? ", pinned changed" : "");
        if (int(K) < Count && Tab->Graphic()) {
            Name = "icon size";
            if (IconWidth && Tab->Graphic()->Width() != *IconWidth)
                return Where + "tab " + std::to_string(Id) + "'s icon is " +
                       std::to_string(Tab->Graphic()->Width()) + " wide beside others " +
                       std::to_string(*IconWidth) + " wide";
            IconWidth = Tab->Graphic()->Width();
        }
        if (int(K) < Count) {
            Name = "pinned first";
            if (Tab->Pinned() && PinnedOver)
                return Where + "pinned tab " + std::to_string(Id) + " stands after an unpinned one";
            PinnedOver = PinnedOver || !Tab->Pinned();
        }
    }

    Name = "selection";
    if (S.SelectedTab() < 0 || S.SelectedTab() > Count)
        return Where + "selects " + std::to_string(S.SelectedTab()) + " of " +
               std::to_string(Count);

    // The laid-out run, the parts the paint draws from and the hit test's array agree.
    Name = "geometry";
    // A strip left without tabs keeps the run of its last layout, as it always has.
    if (!P.Dragging() && Count > 0) {
        // A scrolling strip too narrow for its tabs ends its run at the first tab too wide, which
        // may stand before the first one, and scrolling it on to a tab moves its first tab on
        // past the count: the run is empty then.
        const int First = P.FFirstTab, End = std::max(P.FEndTab, First);
        if (First < 0 || (End > First && End > Count))
            return Where + "a run of " + std::to_string(First) + " to " + std::to_string(End) +
                   " in " + std::to_string(Count) + " tabs";
        const auto& G = P.HitGeometry();
        size_t K = 0;
        std::optional<int64_t> LastRight;
        for (int I = First; I < End; ++I) {
            const auto Place = P.LaidOutPlace(I);
            if (Place.Left < 0)
                continue;
            const auto Parts = P.LaidOutParts(I);
            // Down a column a tab's place is its rows, and its frame stands across the column
            // (pinned tabs in cells of a row); along a row the frame stands at the place.
            const bool Column = P.Side(), Rows = P.InRows();
            const TRect R = S.TabRect(I);
            if (!Column && (Parts.Frame.Left != (Rows ? R.Left : Place.Left) ||
                            Parts.Frame.Width() != Place.Width))
                return Where + "tab " + std::to_string(I) + "'s frame is not where it stands";
            if (Column && Parts.Frame.Top != Place.Left)
                return Where + "tab " + std::to_string(I) + "'s frame is not in its rows";
            if (!Column && !Rows && LastRight && Parts.Frame.Left < *LastRight - P.FTabsOverlapping)
                return Where + "tab " + std::to_string(I) + " stands over the one before";
            LastRight = Parts.Frame.Right;
            Name = "hit test";
            const int64_t Overlap = Column ? 0 : P.FTabsOverlapping;
            if (K >= G.Tabs.size() || G.Tabs[K].Index != I ||
                G.Tabs[K].Left != Place.Left + Overlap ||
                G.Tabs[K].Right != int64_t(Place.Left) + Place.Width)
                return Where + "the hit test's entry for tab " + std::to_string(I) +
                       " is not its place";
            // The middle of what the tab holds on the screen hits it: past the overlap it shares
            // with the tab before, in the rows it stands in.
            const TPoint Mid{int((int64_t(R.Left) + Overlap + R.Right + 1) / 2),
                             int((int64_t(R.Top) + R.Bottom) / 2)};
            if (!R.IsEmpty() && R.Left + Overlap < R.Right && Mid.X >= 0 && Mid.X < S.Width() &&
                Mid.Y >= 0 && Mid.Y < S.Height() && S.TabAt(Mid) != I)
                return Where + "the middle of tab " + std::to_string(I) + " hits tab " +
                       std::to_string(S.TabAt(Mid));
            Name = "geometry";
            ++K;
        }
        if (K != G.Tabs.size())
            return Where + "the hit test holds tabs the run does not";
    }

    // What a screen reader is told, and what it reads.
    Name = "accessibility";
    TAccessible* A = S.Accessible();
    auto Known = FReader.Lists.find(A);
    if (Known == FReader.Lists.end()) {
        std::vector<TAccessible*> L;
        for (int I = 0; I < A->ChildCount(); ++I)
            L.push_back(A->Child(I));
        Known = FReader.Lists.emplace(A, std::move(L)).first;
    }
    const int Buttons = (S.ShowAddButton() ? 1 : 0) + (S.ShowTabList() ? 1 : 0);
    if (A->ChildCount() != Count + Buttons)
        return Where + "the screen reader counts " + std::to_string(A->ChildCount()) +
               " children for " + std::to_string(Count) + " tabs";
    if (int(Known->second.size()) != A->ChildCount())
        return Where + "the screen reader was told of " + std::to_string(Known->second.size()) +
               " children, and reads " + std::to_string(A->ChildCount());
    for (int I = 0; I < Count; ++I) {
        TAccessible* C = A->Child(I);
        if (C != Known->second[size_t(I)])
            return Where + "the screen reader was told of another child at " + std::to_string(I);
        if (C->Role() != TAccRole::PageTab || C->Name() != S.Tabs()->GetItem(I)->Caption())
            return Where + "the screen reader reads tab " + std::to_string(I) + " as \"" +
                   C->Name() + "\"";
    }
    if (A->SelectedChild() != (S.SelectedTab() >= 1 ? S.SelectedTab() - 1 : -1))
        return Where + "the screen reader reads child " + std::to_string(A->SelectedChild()) +
               " selected, the strip selects " + std::to_string(S.SelectedTab());
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 6. Replaying, drawing and shrinking step lists
// ---------------------------------------------------------------------------------------------

std::vector<std::string> OperationNames() {
    std::vector<std::string> V;
    for (const TOperation& Op : Operations)
        V.push_back(Op.Name);
    return V;
}

TSteps RandomSteps(uint64_t Seed, size_t Count) {
    std::mt19937_64 Random(Seed);
    int Total = 0;
    for (const TOperation& Op : Operations)
        Total += Op.Weight;
    TSteps Steps;
    Steps.reserve(Count);
    for (size_t I = 0; I < Count; ++I) {
        int Pick = int(Random() % uint64_t(Total));
        const TOperation* Op = Operations;
        while (Pick >= Op->Weight)
            Pick -= (Op++)->Weight;
        Steps.push_back({Op->Name, uint32_t(Random()), uint32_t(Random()), uint32_t(Random()),
                         uint32_t(Random())});
    }
    return Steps;
}

namespace {

// Everything the text service keeps is let go, so that the blocks alive count only what the
// world still holds.
long SettledAllocations() {
    TextService::ClearLayoutCache();
    TextService::ClearCaptionCache();
    return LiveAllocations();
}

TOutcome ReplayOnce(const TSteps& Steps) {
    TOutcome Out;
    const long Before = SettledAllocations();
    {
        TWorld World;
        for (size_t I = 0; I < Steps.size(); ++I)
            if (!World.Run(Steps[I], Out)) {
                Out.Step = I;
                return Out;
            }
    }
    Application->ProcessMessages();
    const long After = SettledAllocations();
    if (After != Before)
        Out = {true, Steps.size(), "leak",
               std::to_string(After - Before) + " blocks still alive once every form closed"};
    return Out;
}

} // namespace

TOutcome Replay(const TSteps& Steps) {
    static const bool WarmedUp = [] {
        ReplayOnce(RandomSteps(0, 400));
        return true;
    }();
    (void)WarmedUp;
    const TOutcome Out = ReplayOnce(Steps);
    // What a library makes once, the first time a path is taken, and keeps for the program's
    // life is no leak: a leak comes back when the same steps run again.
    if (Out.Check == "leak")
        return ReplayOnce(Steps);
    return Out;
}

TSteps Shrink(const TSteps& Steps, const TOutcome& Failure, int Budget) {
    TSteps Best(Steps.begin(), Steps.begin() + ptrdiff_t(std::min(Failure.Step + 1, Steps.size())));
    for (size_t Chunk = std::max<size_t>(Best.size() / 2, 1); Budget > 0; Chunk /= 2) {
        for (size_t I = 0; I < Best.size() && Budget > 0; --Budget) {
            TSteps Candidate = Best;
            Candidate.erase(Candidate.begin() + ptrdiff_t(I),
                            Candidate.begin() + ptrdiff_t(std::min(I + Chunk, Best.size())));
            const TOutcome O = Candidate.empty() ? TOutcome() : Replay(Candidate);
            if (O.Failed && O.Check == Failure.Check) {
                // What follows the failing step is not needed either.
                Candidate.resize(std::min(Candidate.size(), O.Step + 1));
                Best = std::move(Candidate);
            } else {
                I += Chunk;
            }
        }
        if (Chunk == 1)
            break;
    }
    return Best;
}

std::string Printed(const TSteps& Steps) {
    std::ostringstream O;
    for (const TStep& S : Steps)
        O << "    {\"" << S.Op << "\", " << S.A << "u, " << S.B << "u, " << S.C << "u, " << S.D
          << "u},\n";
    return O.str();
}

} // namespace walk
