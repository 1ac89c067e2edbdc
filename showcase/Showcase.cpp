#include "Showcase.h"

#include <nimbtabs/DefaultSkin.h>

#include <algorithm>

using namespace nimb;

namespace {

// Captions of mixed lengths, some too long for a fitted tab and shown cut short.
const char* const Captions[] = {
    "Home",
    "News",
    "Weather for the coming week in the mountains",
    "Mail",
    "Maps",
    "A very long article title that no tab can show",
    "Docs",
    "Calendar",
    "Photos",
    "Release notes for version 0.2",
    "Music",
    "Search results",
    "Wiki",
    "Shop",
    "Recipes for a rainy afternoon",
    "Chat",
    "Bank",
    "Forum",
    "Travel plans",
    "Settings",
};

} // namespace

void TShowcaseTabs::Invalidate() {
    TNimbTabs::Invalidate();
    if (OnChanged)
        OnChanged(this);
}

std::map<const TTNimbItem*, TShowcaseForm::TPage>& TShowcaseForm::Pages() {
    // Windows may go after static objects do, at the program's end: the map outlives them.
    static auto* All = new std::map<const TTNimbItem*, TPage>;
    return *All;
}

TShowcaseForm::TShowcaseForm(TComponent* AOwner, ETabsAtStart Start)
    : TForm(AOwner), FPages(Pages()) {
    SetPosition(poDesktopCenter);
    SetClientSize(StartWidth, StartHeight);
    // The constraints are outer sizes, like Width and Height; they scale with the window.
    Constraints().MinWidth = MinClientWidth + 2 * BorderWidth;
    Constraints().MinHeight = MinClientHeight + CaptionHeight + 2 * BorderWidth;
    // The strip's hints name the tabs whose captions are cut short.
    SetShowHint(true);

    FStrip = new TShowcaseTabs(this);
    FStrip->SetParent(this);
    FStrip->SetBounds(0, 0, StartWidth, DefaultSkinStripHeight);
    FStrip->SetAnchors({akLeft, akTop, akRight});
    ApplyDefaultSkin(FStrip);
    FStrip->SetPaintStyle(psFit);
    FStrip->SetMinTabWidth(90);
    // Scrolling, the tabs in view still fill the strip up to the buttons, as a browser's do.
    FStrip->SetFitFillsRoom(true);
    // Icons and captions keep clear of the slanted edges and of each other.
    FStrip->SetKeepContentMargins(true);
    FStrip->SetShowCloseButtons(true);
    FStrip->SetCloseOnMiddleClick(true);
    FStrip->SetAllowReorder(true);
    FStrip->SetAllowDragOut(true);
    // Twenty tabs overflow the window: the list at the right end reaches every one of them.
    FStrip->SetShowTabList(true);
    FStrip->SetAddOnDoubleClick(true);
    // As in a browser: the selection stays on its tab while others close, the selected tab
    // stays in view, and a fitted tab too narrow for its close button to be only a small part
    // of it (a third, with its margin) shows the button only while selected.
    FStrip->SetKeepSelectedTab(true);
    FStrip->SetKeepSelectedInView(true);
    FStrip->SetCloseButtonMinWidth(3 * (FStrip->ButtonsBitmap()->Width() + FStrip->CloseButtonX()));
    FStrip->SetCenterCloseButton(true);
    // As a column: collapsed, it widens over the page under a resting pointer; its inner edge
    // drags its width, and the page follows.
    FStrip->SetExpandOnHover(true);
    FStrip->SetMinColumnWidth(FStrip->ScaleValue(MinColumn));
    FStrip->SetMaxColumnWidth(FStrip->ScaleValue(MaxColumn));
    FStrip->OnColumnResize = [this](TObject*, int) { ArrangeStrip(); };
    // Ctrl+Shift+PgUp / PgDn move the selected tab, Ctrl+Shift+F12 goes to the next tab that
    // needs attention, and a tab's indicator is a button, as in a browser.
    FStrip->SetKeyboardReorder(true);
    FStrip->SetAttentionShortcut(true);
    FStrip->SetIndicatorsClickable(true);
    FStrip->SetTabOrder(0);

    FPage = new TPanel(this);
    FPage->SetParent(this);
    FPage->SetBounds(0, DefaultSkinStripHeight, StartWidth, StartHeight - DefaultSkinStripHeight);
    FPage->SetAnchors({akLeft, akTop, akRight, akBottom});
    FPage->SetBevelOuter(bvNone);
    FPage->SetColor(clWhite);
    FPage->SetTabOrder(1);

    FHeading = new TLabel(this);
    FHeading->SetParent(FPage);
    FHeading->SetBounds(24, 24, 600, 20);
    FPlace = new TLabel(this);
    FPlace->SetParent(FPage);
    FPlace->SetBounds(24, 52, 600, 20);
    FPinned = new TCheckBox(this);
    FPinned->SetParent(FPage);
    FPinned->SetBounds(24, 84, 200, 17);
    FPinned->SetCaption("Keep this page");
    FPinned->SetTabOrder(0);
    FNotes = new TEdit(this);
    FNotes->SetParent(FPage);
    FNotes->SetBounds(24, 112, 320, 21);
    FNotes->SetTabOrder(1);

    // A page's controls keep their state per tab.
    FPinned->OnClick = [this](TObject*) {
        if (FShown && !FSyncing)
            FPages[FShown].Pinned = FPinned->Checked();
    };
    FNotes->OnChange = [this](TObject*) {
        if (FShown && !FSyncing)
            FPages[FShown].Notes = FNotes->Text();
    };
    FStrip->OnDeleteTab = [this](TObject*, int Index) {
        FPages.erase(FStrip->Tabs()->GetItem(Index - 1));
    };

    FTabMenu = new TPopupMenu(this);
    FTabMenu->Add("New tab", [this](TObject*) { FStrip->AddTab(); });
    TMenuItem* CloseTab = FTabMenu->Add("Close tab", [this](TObject*) {
        if (FStrip->PopupTab() >= 0 && FStrip->PopupTab() < FStrip->Tabs()->Count())
            FStrip->CloseTab(FStrip->PopupTab());
    });
    FTabMenu->Add("-");
    TMenuItem* Others = FTabMenu->Add("Close other tabs", [this](TObject*) { CloseOthers(); });
    TMenuItem* Right =
        FTabMenu->Add("Close tabs to the right", [this](TObject*) { CloseToTheRight(); });
    // The closing commands need a tab, and something to close.
    FTabMenu->Add("-");
    FTabMenu->Add("Tabs along the top", [this](TObject*) { SetTabPosition(tpTop); });
    FTabMenu->Add("Tabs down the left", [this](TObject*) { SetTabPosition(tpLeft); });
    FTabMenu->Add("Tabs down the right", [this](TObject*) { SetTabPosition(tpRight); });
    FTabMenu->Add("Collapse or widen the column",
                  [this](TObject*) { SetColumnCollapsed(!FStrip->Collapsed()); });
    FTabMenu->OnPopup = [this, CloseTab, Others, Right](TObject*) {
        const int Tab = FStrip->PopupTab(), Count = FStrip->Tabs()->Count();
        const TTabPosition Position = FStrip->GetTabPosition();
        FTabMenu->Items(FTabMenu->Count() - 1)
            ->SetEnabled(Position == tpLeft || Position == tpRight);
        CloseTab->SetEnabled(Tab >= 0);
        Others->SetEnabled(Tab >= 0 && Count > 1);
        Right->SetEnabled(Tab >= 0 && Tab + 1 < Count);
    };
    FStrip->SetPopupMenu(FTabMenu);
    // The keys switch the edge and the rows from anywhere in the window.
    OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) {
        if (Shift != TShiftState{ssCtrl, ssShift} || (Key != 'B' && Key != 'R'))
            return;
        if (Key == 'B')
            SetTabPosition(FStrip->GetTabPosition() == tpBottom ? tpTop : tpBottom);
        else
            SetTabRows(FStrip->PaintStyle() != psRows);
        Key = 0;
    };
    // A strip in rows grows and shrinks with them; the page keeps the rest. A column's width
    // is its own business: widened over the page under the pointer, it leaves the page be.
    FStrip->OnResize = [this](TObject*) {
        const TTabPosition P = FStrip->GetTabPosition();
        if (P == tpTop || P == tpBottom)
            ArrangeStrip();
    };

    // Tabs that leave: a window left without tabs closes, and one on the desktop opens a new
    // window. The strip that lost the tab is still in the middle of handling the release, so
    // the window closes once that is done.
    FCloseLater = new TTimer(this);
    FCloseLater->SetEnabled(false);
    FCloseLater->SetInterval(1);
    FCloseLater->OnTimer = [this](TObject*) {
        FCloseLater->SetEnabled(false);
        if (FStrip->Tabs()->Count() == 0 && Showing())
            Close();
    };
    FStrip->OnTabTearOff = [this](TObject*, int Index, TPoint At, bool& Accept) {
        TearOff(Index, At, Accept);
    };
    FStrip->OnTabDropped = [](TObject*, TNimbTabs* Source, int, int) {
        if (auto* From = dynamic_cast<TShowcaseForm*>(GetParentForm(Source)))
            From->CloseIfEmptied();
    };
    // The program ends with its last window: a main window that closes while others stay
    // open hands its part to one of them.
    OnClose = [this](TObject*) {
        if (Application->MainForm() == this)
            for (TForm* F : Application->ShownForms())
                if (F != this && dynamic_cast<TShowcaseForm*>(F)) {
                    Application->SetMainForm(F);
                    break;
                }
        // The last window is the program's to free as it ends.
        if (FFreeClosedWindows && Application->MainForm() != this)
            FreeLater(this);
    };

    if (Start == tsStartTabs) {
        for (const char* Caption : Captions)
            AddTabCaptioned(Caption);
        FStrip->SetSelectedTab(1);
    }
    FStrip->ChangingTabWidth();
    // From here on every change of the tabs brings the page and the title along; a tab
    // being made is not whole yet when the strip first hears of it.
    FStrip->OnChanged = [this](TObject*) { Sync(); };
    Sync();
}

TShowcaseForm::~TShowcaseForm() {
    // A tab in the middle of a drag out is outside the strip's collection, and the strip would
    // free it without a word: put back, its page goes with the others.
    if (FStrip->DraggingOut())
        FStrip->SetAllowDragOut(false);
    FStrip->OnChanged = nullptr;
    for (int I = 0; I < FStrip->Tabs()->Count(); ++I)
        FPages.erase(FStrip->Tabs()->GetItem(I));
    auto& Closed = ClosedWindows();
    Closed.erase(std::remove(Closed.begin(), Closed.end(), this), Closed.end());
}

std::vector<TShowcaseForm*>& TShowcaseForm::ClosedWindows() {
    static auto* All = new std::vector<TShowcaseForm*>;
    return *All;
}

void TShowcaseForm::FreeLater(TShowcaseForm* Window) {
    // Close is still under way on the window: the main window, which stays, frees it on the
    // next turn of the loop.
    auto* Main = dynamic_cast<TShowcaseForm*>(Application->MainForm());
    if (!Main || Main == Window)
        return;
    auto& Closed = ClosedWindows();
    if (std::find(Closed.begin(), Closed.end(), Window) == Closed.end())
        Closed.push_back(Window);
    if (!Main->FFreeClosed) {
        Main->FFreeClosed = new TTimer(Main);
        Main->FFreeClosed->SetInterval(1);
        Main->FFreeClosed->OnTimer = [Main](TObject*) {
            Main->FFreeClosed->SetEnabled(false);
            auto& Closed = ClosedWindows();
            for (std::size_t I = Closed.size(); I-- > 0;) {
                TShowcaseForm* W = Closed[I];
                if (W != Main && !W->Showing())
                    delete W; // its destructor takes it off the list
            }
        };
    }
    Main->FFreeClosed->SetEnabled(true);
}

void TShowcaseForm::TearOff(int Index, TPoint ScreenPoint, bool& Accept) {
    // The new window's strip starts where the tab was dropped; near a monitor's edge the
    // window moves in until all of it is on that monitor, as browsers place a torn-off tab's.
    auto* Window = new TShowcaseForm(Application, tsNoTabs);
    Window->SetPosition(poDesigned);
    Window->SetClientSize(TornOffWidth, TornOffHeight);
    Window->SetLeft(ScreenPoint.X - BorderWidth);
    Window->SetTop(ScreenPoint.Y - CaptionHeight - BorderWidth);
    Window->MakeFullyVisible();
    Window->Show();
    // Shown, it keeps to the monitor once the window manager's frame, which may be larger than
    // the one reckoned with, is known.
    Window->MakeFullyVisible();
    if (FStrip->ShowTabCards())
        Window->ShowTabCards();
    FStrip->MoveTabTo(Window->FStrip, Index, 0);
    Accept = true;
    CloseIfEmptied();
}

void TShowcaseForm::CloseIfEmptied() {
    if (FStrip->Tabs()->Count() == 0)
        FCloseLater->SetEnabled(true);
}

void TShowcaseForm::AddTabCaptioned(const std::string& Caption) {
    TTNimbItem* Tab = FStrip->Tabs()->Add();
    Tab->SetCaption(Caption);
    Tab->Picture()->SetGraphic(&DefaultTabIcon(Tab->Index() % DefaultTabIconCount));
}

std::string TShowcaseForm::Title() const {
    const int Selected = FStrip->SelectedTab();
    const int Count = FStrip->Tabs()->Count();
    // As a browser's title names the page shown and then the program, with no page shown
    // only the program.
    const std::string Program =
        "NimbTabs showcase (" + std::to_string(Count) + (Count == 1 ? " tab)" : " tabs)");
    if (Selected < 1 || Selected > Count)
        return Program;
    return FStrip->Tabs()->GetItem(Selected - 1)->Caption() + " - " + Program;
}

void TShowcaseForm::Sync() {
    if (FSyncing)
        return;
    FSyncing = true;
    // A tab the strip made itself (the add button) still has the collection's caption.
    for (int I = 0; I < FStrip->Tabs()->Count(); ++I) {
        TTNimbItem* Tab = FStrip->Tabs()->GetItem(I);
        if (!FPages.count(Tab)) {
            FPages[Tab] = {};
            if (Tab->Caption().rfind("NimbTab ", 0) == 0)
                Tab->SetCaption("New tab " + std::to_string(FNextNumber++));
        }
    }
    if (Caption() != Title())
        SetCaption(Title());
    const int Selected = FStrip->SelectedTab();
    const TTNimbItem* Tab = Selected >= 1 && Selected <= FStrip->Tabs()->Count()
                                ? FStrip->Tabs()->GetItem(Selected - 1)
                                : nullptr;
    FShown = Tab;
    FStrip->SetAddButtonEnabled(FTabLimit <= 0 || FStrip->Tabs()->Count() < FTabLimit);
    const std::string Heading = Tab ? Tab->Caption() : "No tab is open.";
    const std::string Place =
        Tab ? "Tab " + std::to_string(Selected) + " of " + std::to_string(FStrip->Tabs()->Count())
            : "Press the add button for a new tab.";
    // Hovering repaints the strip too: the page is only touched when it changes.
    if (FHeading->Caption() != Heading)
        FHeading->SetCaption(Heading);
    if (FPlace->Caption() != Place)
        FPlace->SetCaption(Place);
    if (FPinned->Visible() != (Tab != nullptr)) {
        FPinned->SetVisible(Tab != nullptr);
        FNotes->SetVisible(Tab != nullptr);
    }
    if (Tab) {
        const TPage& Page = FPages[Tab];
        if (FPinned->Checked() != Page.Pinned)
            FPinned->SetChecked(Page.Pinned);
        if (FNotes->Text() != Page.Notes)
            FNotes->SetText(Page.Notes);
    }
    FSyncing = false;
}

void TShowcaseForm::CloseToTheRight() {
    const int Tab = FStrip->PopupTab();
    if (Tab < 0)
        return;
    for (int I = FStrip->Tabs()->Count() - 1; I > Tab; --I)
        if (!FStrip->Tabs()->GetItem(I)->Pinned())
            FStrip->CloseTab(I);
}

void TShowcaseForm::CloseOthers() {
    const int Tab = FStrip->PopupTab();
    if (Tab < 0 || Tab >= FStrip->Tabs()->Count())
        return;
    CloseToTheRight();
    // Pinned tabs stay, as a browser keeps them; they all stand before the others.
    int Pinned = 0;
    while (Pinned < Tab && FStrip->Tabs()->GetItem(Pinned)->Pinned())
        ++Pinned;
    // A tab the program keeps (OnCanCloseTab) stays, and the next one is asked.
    for (int I = Pinned, Kept = Pinned; I < Tab; ++I)
        if (!FStrip->CloseTab(Kept))
            ++Kept;
}

void TShowcaseForm::SetTabPosition(TTabPosition Position) {
    const int32_t W = ClientWidth(), H = ClientHeight();
    const TTabPosition Was = FStrip->GetTabPosition();
    const bool WasColumn = Was == tpLeft || Was == tpRight;
    // The height of one row along an edge, kept while the strip is a column or wraps rows.
    if (!WasColumn && FStrip->PaintStyle() != psRows && FStrip->Height() > 0)
        FRowHeight = FStrip->Height();
    FStrip->SetCollapsed(false);
    FStrip->SetTabPosition(Position);
    const int32_t Column = FStrip->ScaleValue(ColumnWidth);
    switch (Position) {
    case tpLeft:
        FStrip->SetBounds(0, 0, Column, H);
        break;
    case tpRight:
        FStrip->SetBounds(W - Column, 0, Column, H);
        break;
    default:
        if (WasColumn)
            FStrip->SetBounds(0, 0, W, FRowHeight);
        break;
    }
    ArrangeStrip();
    FStrip->ChangingTabWidth();
    FStrip->Invalidate();
}

void TShowcaseForm::SetColumnCollapsed(bool Collapsed) {
    FStrip->SetCollapsed(Collapsed);
    ArrangeStrip();
}

void TShowcaseForm::SetTabRows(bool Rows) {
    if (Rows) {
        FStrip->SetMaxRows(MaxShownRows);
        FStrip->SetPaintStyle(psRows);
    } else {
        FStrip->SetPaintStyle(psFit);
    }
    ArrangeStrip();
}

void TShowcaseForm::ChangeScale(int32_t M, int32_t D) {
    FScaling = true;
    TForm::ChangeScale(M, D);
    FScaling = false;
    ArrangeStrip();
}

void TShowcaseForm::ArrangeStrip() {
    if (!FPage || FScaling)
        return;
    const int32_t W = ClientWidth(), H = ClientHeight();
    switch (FStrip->GetTabPosition()) {
    case tpLeft:
        FStrip->SetAnchors({akLeft, akTop, akBottom});
        FPage->SetBounds(FStrip->Width(), 0, W - FStrip->Width(), H);
        break;
    case tpRight:
        FStrip->SetAnchors({akTop, akRight, akBottom});
        FPage->SetBounds(0, 0, W - FStrip->Width(), H);
        break;
    case tpBottom: {
        // Along the bottom edge, as high as its rows leave.
        const int32_t StripH = FStrip->Height(), PageH = std::max(H - StripH, 0);
        FStrip->SetAnchors({akLeft, akRight, akBottom});
        if (FStrip->Top() != PageH || FStrip->Width() != W)
            FStrip->SetBounds(0, PageH, W, StripH);
        FPage->SetBounds(0, 0, W, PageH);
        break;
    }
    default: {
        const int32_t StripH = FStrip->Height(), PageH = std::max(H - StripH, 0);
        FStrip->SetAnchors({akLeft, akTop, akRight});
        if (FStrip->Top() != 0 || FStrip->Width() != W)
            FStrip->SetBounds(0, 0, W, StripH);
        FPage->SetBounds(0, StripH, W, PageH);
        break;
    }
    }
}

void TShowcaseForm::SetTabLimit(int Limit) {
    FTabLimit = std::clamp(Limit, 0, MaxTabLimit);
    FStrip->OnCanAddTab = [this](TObject*, int Count, bool& CanAdd) {
        if (FTabLimit > 0 && Count >= FTabLimit)
            CanAdd = false;
    };
    Sync();
}

void TShowcaseForm::ShowTabCards() {
    FStrip->SetShowTabCards(true);
    FStrip->OnTabCardImage = [this](TObject*, int Index, TBitmap* Image, bool& Drawn) {
        DrawPreview(Index, *Image);
        Drawn = true;
    };
}

void TShowcaseForm::DrawPreview(int Index, TBitmap& Image) {
    const TTNimbItem* Tab = FStrip->Tabs()->GetItem(Index);
    const TPage& Page = FPages[Tab];
    TCanvas& C = Image.Canvas();
    const int32_t W = Image.Width(), H = Image.Height();
    // Measures of the 224 x 126 preview at 1x, scaled with the strip.
    auto K = [&](int32_t V) { return int32_t(int64_t(V) * W / TNimbTabs::TabCardImageWidth); };
    // Each page has a colour of its own, from its caption, for its heading's band.
    uint32_t Hash = 2166136261u;
    for (unsigned char Ch : Tab->Caption())
        Hash = (Hash ^ Ch) * 16777619u;
    const TColor Accent = TColor(((Hash & 0x7F7F7F) + 0x303030) & 0xFFFFFF);
    C.Brush().SetColor(clBtnFace);
    C.FillRect({0, 0, W, H});
    C.Brush().SetColor(Accent);
    C.FillRect({0, 0, W, K(22)});
    if (const TGraphic* Icon = Tab->Graphic())
        C.Draw(K(4), (K(22) - Icon->Height()) / 2, Icon);
    C.Font().SetSize(std::max(1, K(9)));
    SetBkMode(C.Handle(), TRANSPARENT);
    C.Font().SetColor(clWhite);
    C.TextOut(K(26), K(4), Tab->Caption());
    C.Font().SetColor(clBlack);
    C.TextOut(K(8), K(32), Page.Pinned ? "Kept" : "Not kept");
    C.TextOut(K(8), K(52), Page.Notes.empty() ? "No notes" : Page.Notes);
    // The page's lines of text, as grey bars.
    C.Brush().SetColor(TColor(0xC8C8C8));
    for (int Line = 0; Line < 3; ++Line)
        C.FillRect({K(8), K(76 + 14 * Line), W - K(8 + 40 * Line), K(82 + 14 * Line)});
}

void TShowcaseForm::ShowTabStates() {
    // Tabs slide into their places, unless the desktop asks for reduced motion.
    FStrip->SetAnimate(true);
    // The unsaved-changes dot stands level with the caption.
    FStrip->SetCentreModifiedDot(true);
    // Captions name the tabs, as closed or moved tabs leave positions meaningless.
    auto Find = [this](const char* Caption) -> TTNimbItem* {
        for (int I = 0; I < FStrip->Tabs()->Count(); ++I)
            if (FStrip->Tabs()->GetItem(I)->Caption() == Caption)
                return FStrip->Tabs()->GetItem(I);
        return nullptr;
    };
    if (TTNimbItem* Home = Find("Home"))
        Home->SetPinned(true);
    if (TTNimbItem* Mail = Find("Mail"))
        Mail->SetModified(true);
    const TColor Work = TColor(0xD98A3B), Leisure = TColor(0x4CA85E); // blue, green
    // The groups' names are what screen readers give for the bands.
    for (const char* Caption : {"Docs", "Calendar"})
        if (TTNimbItem* Tab = Find(Caption)) {
            Tab->SetColor(Work);
            Tab->SetGroup("Work");
        }
    for (const char* Caption : {"Photos", "Music"})
        if (TTNimbItem* Tab = Find(Caption)) {
            Tab->SetColor(Leisure);
            Tab->SetGroup("Leisure");
        }
    if (TTNimbItem* News = Find("News")) {
        News->SetBusy(true);
        News->SetHint("Loading the news");
        FNewsLoaded = new TTimer(this);
        FNewsLoaded->SetInterval(BusyMilliseconds);
        FNewsLoaded->OnTimer = [this, Find](TObject*) {
            FNewsLoaded->SetEnabled(false);
            if (TTNimbItem* Tab = Find("News")) {
                Tab->SetBusy(false);
                Tab->SetHint("");
            }
        };
    }
}
