// The demo window driven from the keyboard and the wheel on the headless screen: the tab order
// the form stores, each key on each control with the events it raises, the up-down's
// auto-repeat on an injected clock, and focus rectangles that show only after the keyboard was
// used.
#include "HeadlessScreen.h"
#include "Probe.h"
#include "Script.h"
#include "Unit1.h"
#include <nimbtabs/backend/Headless.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

class Keys : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm1(Application);
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        delete Form;
        Application->SetClock(nullptr);
    }

    void Press(WORD Key, uint8_t Mods = 0) {
        Screen->PressKey(Key, Mods);
        Application->ProcessMessages();
    }
    void MoveTo(TControl* C, int X, int Y) {
        TPoint P = C->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    void Click(TControl* C, int X, int Y) {
        MoveTo(C, X, Y);
        Screen->Press();
        Screen->Release();
        Application->ProcessMessages();
    }
    void Wheel(TControl* Over, double DX, double DY) {
        MoveTo(Over, 3, 3);
        Screen->Wheel(DX, DY);
        Application->ProcessMessages();
    }
    void At(uint64_t T) {
        Now = T;
        Application->ProcessMessages();
    }
    // The screen's pixel at client point (X, Y) of Control.
    uint32_t Pixel(TControl* C, int X, int Y) {
        TPoint P = C->ClientToScreen({X, Y});
        TPoint O = Form->ClientOrigin();
        return static_cast<THeadlessWindow*>(Form->Window())->Pixel(P.X - O.X, P.Y - O.Y);
    }

    THeadlessBackend* Screen = nullptr;
    TForm1* Form = nullptr;
    uint64_t Now = 10000;
};

TEST_F(Keys, TabVisitsTheControlsInTheStoredTabOrder) {
    EXPECT_EQ(Form->ActiveControl(), Form->NimbTabs1) << "tab order 0 has the focus first";
    std::vector<std::string> Seen;
    for (int I = 0; I < 8; ++I) {
        Press(VK_TAB);
        Seen.push_back(Form->ActiveControl()->Name());
    }
    // The panel and the up-downs are no tab stops: each up-down is reached through its edit.
    EXPECT_EQ(Seen, (std::vector<std::string>{"CheckBox1", "CheckBox2", "CheckBox3", "Edit1",
                                              "ComboBox1", "Edit2", "CheckBox4", "NimbTabs1"}));
    Press(VK_TAB, kmShift);
    EXPECT_EQ(Form->ActiveControl(), Form->CheckBox4);
}

TEST_F(Keys, SpaceTogglesACheckBoxOnRelease) {
    Form->CheckBox1->SetFocus();
    int Clicks = 0;
    Form->CheckBox1->OnClick = [&](TObject*) {
        ++Clicks;
        Form->CheckBox1Click(Form->CheckBox1);
    };
    Screen->KeyDown(VK_SPACE);
    Screen->KeyDown(VK_SPACE, 0, true); // auto-repeat while held
    Application->ProcessMessages();
    EXPECT_FALSE(Form->CheckBox1->Checked()) << "nothing happens until the key comes up";
    Screen->KeyUp(VK_SPACE);
    Application->ProcessMessages();
    EXPECT_TRUE(Form->CheckBox1->Checked());
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(Form->NimbTabs1->ShowCloseButtons()) << "OnClick reached the demo";

    // Space with Ctrl, and a Space whose press went elsewhere, change nothing.
    Press(VK_SPACE, kmCtrl);
    Form->CheckBox2->SetFocus();
    Screen->KeyDown(VK_SPACE);
    Application->ProcessMessages();
    Form->CheckBox1->SetFocus(); // the focus moves mid-press
    Screen->KeyUp(VK_SPACE);
    Application->ProcessMessages();
    EXPECT_TRUE(Form->CheckBox1->Checked());
    EXPECT_TRUE(Form->CheckBox2->Checked());
    EXPECT_EQ(Clicks, 1);
}

TEST_F(Keys, ArrowsAndTheWheelStepAnUpDownWithinItsRange) {
    struct {
        const char* Name;
        std::function<void()> Act;
        int Expected;
    } Rows[] = {
        {"Up on the edit", [&] { Press(VK_UP); }, 121},
        {"Down on the edit", [&] { Press(VK_DOWN); }, 120},
        {"a notch away over the edit", [&] { Wheel(Form->Edit1, 0, 1); }, 121},
        {"a notch toward the user over the up-down", [&] { Wheel(Form->UpDown1, 0, -1); }, 120},
        {"half a notch", [&] { Wheel(Form->UpDown1, 0, 0.5); }, 120},
        {"another half", [&] { Wheel(Form->UpDown1, 0, 0.5); }, 121},
        {"Up with Alt held", [&] { Press(VK_UP, kmAlt); }, 121},
        {"Up at the maximum",
         [&] {
             Form->UpDown1->SetPosition(500);
             Press(VK_UP);
         },
         500},
    };
    Form->Edit1->SetFocus();
    std::vector<std::string> Changes;
    Form->Edit1->OnChange = [&](TObject* Sender) {
        Changes.push_back(Form->Edit1->Text());
        Form->Edit1Change(Sender);
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        R.Act();
        EXPECT_EQ(Form->UpDown1->Position(), R.Expected);
        EXPECT_EQ(Form->Edit1->Text(), std::to_string(R.Expected));
        EXPECT_EQ(Form->NimbTabs1->MaxTabWidth(), R.Expected) << "the edit's OnChange ran";
    }
    // One OnChange per step, none for a step that changed nothing; the host's own write of
    // 500 raised one too.
    EXPECT_EQ(Changes, (std::vector<std::string>{"121", "120", "121", "120", "121", "500"}));

    // The lower end: UpDown2 stops at its Min of -10.
    Form->Edit2->SetFocus();
    Form->UpDown2->SetPosition(-9);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Form->UpDown2->Position(), -10);
    EXPECT_EQ(Form->NimbTabs1->TabsOverlapping(), -10);
}

TEST_F(Keys, AHeldArrowButtonRepeatsAfterADelay) {
    Form->UpDown1->SetPosition(120);
    MoveTo(Form->UpDown1, 8, 4);
    Screen->Press();
    At(Now); // the press itself steps once
    EXPECT_EQ(Form->UpDown1->Position(), 121);
    const uint64_t T0 = Now;
    At(T0 + TUpDown::RepeatDelay - 1);
    EXPECT_EQ(Form->UpDown1->Position(), 121);
    At(T0 + TUpDown::RepeatDelay);
    EXPECT_EQ(Form->UpDown1->Position(), 122);
    At(T0 + TUpDown::RepeatDelay + TUpDown::RepeatInterval);
    At(T0 + TUpDown::RepeatDelay + 2 * TUpDown::RepeatInterval);
    EXPECT_EQ(Form->UpDown1->Position(), 124);
    EXPECT_EQ(Form->Edit1->Text(), "124");

    // Off the arrow the repeat pauses; back on it, it goes on.
    MoveTo(Form->UpDown1, 8, 15);
    At(Now + 200);
    EXPECT_EQ(Form->UpDown1->Position(), 124);
    MoveTo(Form->UpDown1, 8, 4);
    At(Now + TUpDown::RepeatInterval);
    EXPECT_EQ(Form->UpDown1->Position(), 125);

    // Released, it stops, and nothing is left for the loop to wake for.
    Screen->Release();
    Application->ProcessMessages();
    At(Now + 1000);
    EXPECT_EQ(Form->UpDown1->Position(), 125);
    EXPECT_EQ(Application->NextTimerDelay(), -1);
}

TEST_F(Keys, TheComboBoxChoosesOpensAndClosesFromTheKeyboard) {
    Form->ComboBox1->SetFocus();
    int Changes = 0;
    Form->ComboBox1->OnChange = [&](TObject* Sender) {
        ++Changes;
        Form->ComboBox1Change(Sender);
    };
    struct {
        const char* Name;
        WORD Key;
        uint8_t Mods;
        bool Open;
        EPaintStyle Style;
        int Changes;
    } Rows[] = {
        {"Down chooses the next item", VK_DOWN, 0, false, psScroll, 1},
        {"Down on the last item does nothing", VK_DOWN, 0, false, psScroll, 1},
        {"Up chooses the previous item", VK_UP, 0, false, psStretch, 2},
        {"Alt+Down opens the list", VK_DOWN, kmAlt, true, psStretch, 2},
        {"Down in the list moves the highlight only", VK_DOWN, 0, true, psStretch, 2},
        {"Return picks the highlighted item", VK_RETURN, 0, false, psScroll, 3},
        {"F4 opens the list", VK_F4, 0, true, psScroll, 3},
        {"Up moves the highlight", VK_UP, 0, true, psScroll, 3},
        {"Escape closes without a change", VK_ESCAPE, 0, false, psScroll, 3},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Press(R.Key, R.Mods);
        EXPECT_EQ(Form->ComboBox1->DroppedDown(), R.Open);
        EXPECT_EQ(Form->NimbTabs1->PaintStyle(), R.Style);
        EXPECT_EQ(Changes, R.Changes);
    }
    // Tab away closes an open list.
    Press(VK_F4);
    Press(VK_TAB);
    EXPECT_FALSE(Form->ComboBox1->DroppedDown());
    EXPECT_EQ(Form->ActiveControl(), Form->Edit2);
}

TEST_F(Keys, AClickOutsideTheOpenListOnlyClosesIt) {
    Click(Form->ComboBox1, 40, 10);
    ASSERT_TRUE(Form->ComboBox1->DroppedDown());
    int TabChanges = 0;
    Form->NimbTabs1->OnTabChange = [&](TObject*) { ++TabChanges; };
    Click(Form->NimbTabs1, 300, 10); // over the third tab
    EXPECT_FALSE(Form->ComboBox1->DroppedDown());
    EXPECT_EQ(Form->NimbTabs1->SelectedTab(), 1);
    EXPECT_EQ(TabChanges, 0);
    EXPECT_EQ(Form->ActiveControl(), Form->ComboBox1) << "the press did not move the focus";
    // The next click is an ordinary one again.
    Click(Form->NimbTabs1, 300, 10);
    EXPECT_EQ(Form->NimbTabs1->SelectedTab(), 3);
    EXPECT_EQ(Form->ActiveControl(), Form->NimbTabs1);
}

TEST_F(Keys, FocusRectanglesShowOnlyAfterTheKeyboardWasUsed) {
    // The check box's caption starts at x 17; its focus frame runs along x 15.
    TCheckBox* Box = Form->CheckBox1;
    const uint32_t Face = Pixel(Box, 15, 0);
    Click(Box, 40, 8);
    Click(Box, 40, 8);
    ASSERT_TRUE(Box->Focused());
    EXPECT_EQ(Pixel(Box, 15, 0), Face) << "a session with the pointer alone shows no focus";

    Press(VK_TAB, kmShift); // to the strip
    Press(VK_TAB);          // and back: cues are on now
    ASSERT_TRUE(Box->Focused());
    EXPECT_EQ(Pixel(Box, 15, 0), 0x000000u) << "a dot at the frame's corner";
    EXPECT_EQ(Pixel(Box, 16, 0), Face) << "and a gap after it";
    Press(VK_TAB);
    EXPECT_EQ(Pixel(Box, 15, 0), Face) << "the frame goes with the focus";
}

TEST_F(Keys, AScriptDrivesTheWindowFromTheKeyboardAndTheWheel) {
    PlayPointerScript(ParsePointerScript("key tab; key space; key ctrl+tab; key tab; key tab; "
                                         "key tab; key down; move 250 177; wheel 3"),
                      *Screen, *Form);
    EXPECT_TRUE(Form->CheckBox1->Checked());
    EXPECT_EQ(Form->NimbTabs1->SelectedTab(), 2);
    EXPECT_EQ(Form->ActiveControl(), Form->Edit1);
    EXPECT_EQ(Form->UpDown1->Position(), 122);
    EXPECT_TRUE(Form->FocusCues());
}

} // namespace
