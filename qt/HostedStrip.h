// THostedStrip: the strip as QNimbTabBar holds it. It is a TNimbTabs in every respect but three,
// where a Qt program expects QTabBar's ways:
//   - a press over the tabs is reported before the strip acts on it (tabBarClicked), unless it
//     lands on one of the strip's own buttons, which in QTabBar are widgets of their own;
//   - only the left button selects a tab;
//   - while the bar asks before closing (tabsClosable), a click on a close button, the Delete
//     key or a middle click that closes (CloseOnMiddleClick) asks instead of deleting the tab.
// The strip has no close request of its own yet, so the last point reads the strip's pressed
// close button here, in one place.
#pragma once

#include <nimbtabs/NimbTabs.h>

#include <functional>

namespace nimb {

class THostedStrip : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;

    // A press at tab Index (0-based, -1 off the tabs) is about to be handled; OnButton: it
    // landed on one of the strip's buttons, or came during a band drag.
    std::function<void(int Index, bool OnButton)> OnPress;
    // A close gesture asks for tab Index (0-based); set, it replaces the deletion.
    std::function<void(int Index)> OnCloseRequest;

    // Whether the pointer was last found on one of the strip's buttons: a close button, the
    // add button or the tab-list button.
    bool OverButton() const {
        return FHotCloseButton >= 0 || FPressedCloseButton >= 0 || FAddButtonState != tsNormal ||
               FTabListState != tsNormal;
    }

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
};

} // namespace nimb
