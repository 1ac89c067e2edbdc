// The published properties of the menu classes, as the form reader sees them. A menu's items
// are the objects read inside it, in the order they are stored:
//
//   object PopupMenu1: TPopupMenu
//     object NewTab1: TMenuItem
//       Caption = 'New tab'
//       OnClick = NewTab1Click
//     end
//   end
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/TypInfo.h>

namespace nimb {

void RegisterMenuClasses() {
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    RegisterPlatformProperties();

    RegisterProperties("TMenuItem", "TComponent",
                       {
                           StringProp<TMenuItem>("Caption", &TMenuItem::SetCaption),
                           BoolProp<TMenuItem>("Enabled", &TMenuItem::SetEnabled),
                           EventProp("OnClick", &TMenuItem::OnClick),
                       });
    RegisterProperties("TPopupMenu", "TComponent", {EventProp("OnPopup", &TPopupMenu::OnPopup)});

    RegisterClasses(
        {ComponentClassOf<TPopupMenu>("TPopupMenu"), ComponentClassOf<TMenuItem>("TMenuItem")});
}

} // namespace nimb
