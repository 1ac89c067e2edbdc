// The demo strip (492 x 28, the band from row 23) at the origin of a 492 x 300 form on the
// headless screen, with an event spy and the pointer and keys driven through the screen, so
// that every press reaches the strip as the loop sends it.
#pragma once

#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Spy.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

using namespace nimb;

class TFormStrip : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm(Application);
        Form->SetClientSize(492, 300);
        Strip = AddDemoStrip(Form);
        Form->Show();
        Application->ProcessMessages();
        Spy.Attach(*Strip);
    }
    void TearDown() override { delete Form; }

    void MoveTo(int X, int Y) {
        TPoint P = Form->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    // A left click; Clicks 2 makes its press the second of a double click.
    void Click(int X, int Y, int Clicks = 1) {
        MoveTo(X, Y);
        Screen->Press(TPointerButton::Left, Clicks);
        Screen->Release(TPointerButton::Left);
        Application->ProcessMessages();
    }
    void Key(WORD K, uint8_t Mods = 0) {
        Screen->PressKey(K, Mods);
        Application->ProcessMessages();
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    TEventSpy Spy;
};
