// THostedStrip: the strip as QNimbTabBar holds it. It is a TNimbTabs in every respect but two,
// where a Qt program expects QTabBar's ways:
//   - a press over the tabs is reported before the strip acts on it (tabBarClicked), unless it
//     lands on one of the strip's own buttons, which in QTabBar are widgets of their own;
//   - only the left button selects a tab.
// Close gestures go through the strip's own OnCanCloseTab, which the bar answers.
#pragma once

#include <nimbtabs/NimbTabs.h>

#include <functional>

namespace nimb {

class THostedStrip : public TNimbTabs {
  public:
    explicit THostedStrip(TComponent* AOwner);

    // A press at tab Index (0-based, -1 off the tabs) is about to be handled; OnButton: it
    // landed on one of the strip's buttons, or came during a band drag.
    std::function<void(int Index, bool OnButton)> OnPress;

    // Whether the pointer was last found on one of the strip's buttons: a close button, the
    // add button or the tab-list button.
    bool OverButton() const { return PointerOnButton(); }

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};

} // namespace nimb
