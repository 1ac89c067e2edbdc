// The demo strip (492 x 28, the band from row 23) at the origin of a 492 x 300 form (or as tall
// as a fixture asks) on the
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
    explicit TFormStrip(int FormHeight = 300) : FFormHeight(FormHeight) {}

    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm(Application);
        Form->SetClientSize(492, FFormHeight);
        Strip = AddDemoStrip(Form);
        Populate();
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
    // A fixture built on this one adds its own controls here, before the form is shown.
    virtual void Populate() {}

    // A left click; Clicks 2 makes its press the second of a double click.
    void Click(int X, int Y, int Clicks = 1) { Click(X, Y, TPointerButton::Left, Clicks); }
    void Click(int X, int Y, TPointerButton B, int Clicks = 1) {
        MoveTo(X, Y);
        Screen->Press(B, Clicks);
        Screen->Release(B);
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

  private:
    int FFormHeight;
};
