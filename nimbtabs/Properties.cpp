// The strip's published properties, as the form reader sees them: the tab item's, the tab
// collection's and the strip's own, in the order the strip declares them. The font, the five
// skin sheets and the tabs are sub-objects the reader fills in place, so their writers do not
// run while a form is read; Prototype is a reference, set once the whole form is read. This file
// is a library of its own beside the strip's (NimbTabs::stripprops), so that a program that
// builds its strip in code links none of the form machinery.
#include <nimbtabs/NimbTabs.h>

#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/TypInfo.h>

namespace nimb {

// Ties the names a form uses to the members that take their values, so the form reader can fill a
// strip without knowing its class. Scalar entries carry a pointer to a writer, so a value read
// from a form passes through the same checks as one set in code; sub-object and event entries
// point at the member itself. The tables go in from the inside out, platform first, then item,
// collection and strip, and the strip's class is registered last. It has to run before a form
// holding a strip is read, and repeated calls do nothing.
void RegisterNimbTabsClasses() {
    // Kept for the life of the process and shared by every caller, so the first call does the work
    // whichever part of the program makes it.
    static bool Done = false;
    // A second call would hand over the same class names and tables again, so it leaves here.
    if (Done)
        return;
    // Set before the work rather than after it: a call that came back here during registration
    // would return at once instead of starting over. It therefore means begun, not finished.
    Done = true;
    // The tables below name TCollectionItem, TCollection and TCustomControl as parents but do not
    // describe them, so the platform's own properties are registered ahead of them.
    RegisterPlatformProperties();

    // Several values here change how others show. Painting takes TextColor only when it is not
    // clNone, and otherwise the strip's font colour. Enabled has the opposite sense to FDisabled,
    // the field that painting reads. A tab's Hint, when not empty, is shown in place of its cut
    // caption.
    RegisterProperties("TTNimbItem", "TCollectionItem",
                       {
                           ObjectProp<TTNimbItem>("Picture", &TTNimbItem::Picture),
                           StringProp<TTNimbItem>("Caption", &TTNimbItem::SetCaption),
                           BoolProp<TTNimbItem>("Modified", &TTNimbItem::SetModified),
                           BoolProp<TTNimbItem>("Pinned", &TTNimbItem::SetPinned),
                           BoolProp<TTNimbItem>("Busy", &TTNimbItem::SetBusy),
                           BoolProp<TTNimbItem>("Enabled", &TTNimbItem::SetEnabled),
                           BoolProp<TTNimbItem>("Visible", &TTNimbItem::SetVisible),
                           BoolProp<TTNimbItem>("Closable", &TTNimbItem::SetClosable),
                           ColorProp<TTNimbItem>("Color", &TTNimbItem::SetColor),
                           ColorProp<TTNimbItem>("TextColor", &TTNimbItem::SetTextColor),
                           StringProp<TTNimbItem>("Hint", &TTNimbItem::SetHint),
                           StringProp<TTNimbItem>("Group", &TTNimbItem::SetGroup),
                       });
    // The collection adds just its event; the tabs themselves are reached through the strip's Tabs
    // entry.
    RegisterProperties("TTNimbItems", "TCollection",
                       {EventProp("OnItemChange", &TTNimbItems::OnItemChange)});

    // Enumeration entries list names without numbers, so their order must match the enumeration's.
    // CaptionElide shows why: ceMiddle is third, value 2, and painting uses that value as an
    // index, picking DT_PATH_ELLIPSIS; swapping two names would cut captions in the wrong place.
    // SelectedTab counts from one: painting subtracts one, so 3 marks the item at index 2 and 0
    // marks none. TabPosition and Collapsed may both come from a form, and SetTabPosition leaves
    // the strip's width alone while reading.
    RegisterProperties(
        "TNimbTabs", "TCustomControl",
        {
            BoolProp<TNimbTabs>("ShowCloseButtons", &TNimbTabs::SetShowCloseButtons),
            StringProp<TNimbTabs>("AccessibleName", &TNimbTabs::SetAccessibleName),
            BoolProp<TNimbTabs>("TextShadow", &TNimbTabs::SetTextShadow),
            BoolProp<TNimbTabs>("ShowAddButton", &TNimbTabs::SetShowAddButton),
            BoolProp<TNimbTabs>("HideCloseButton", &TNimbTabs::SetHideCloseButton),
            // The captions' font, apart from the control's own.
            ObjectProp<TNimbTabs>("Font", &TNimbTabs::Font),
            CollectionProp<TNimbTabs>("Tabs", &TNimbTabs::Tabs),
            IntProp<TNimbTabs>("SelectedTab", &TNimbTabs::SetSelectedTab),
            IntProp<TNimbTabs>("MaxTabWidth", &TNimbTabs::SetMaxTabWidth),
            IntProp<TNimbTabs>("TabMargin", &TNimbTabs::SetTabMargin),
            IntProp<TNimbTabs>("TextY", &TNimbTabs::SetTextY),
            IntProp<TNimbTabs>("CloseButtonX", &TNimbTabs::SetCloseButtonX),
            IntProp<TNimbTabs>("CloseButtonY", &TNimbTabs::SetCloseButtonY),
            IntProp<TNimbTabs>("IconX", &TNimbTabs::SetIconX),
            IntProp<TNimbTabs>("IconY", &TNimbTabs::SetIconY),
            IntProp<TNimbTabs>("AddButtonX", &TNimbTabs::SetAddButtonX),
            IntProp<TNimbTabs>("TabsOverlapping", &TNimbTabs::SetTabsOverlapping),
            ColorProp<TNimbTabs>("TextShadowColor", &TNimbTabs::SetTextShadowColor),
            ObjectProp<TNimbTabs>("TabsBitmap", &TNimbTabs::TabsBitmap),
            ObjectProp<TNimbTabs>("ButtonsBitmap", &TNimbTabs::ButtonsBitmap),
            ObjectProp<TNimbTabs>("BottomBitmap", &TNimbTabs::BottomBitmap),
            ObjectProp<TNimbTabs>("ScrollBottomBitmap", &TNimbTabs::ScrollBottomBitmap),
            ObjectProp<TNimbTabs>("AddButtonBitmap", &TNimbTabs::AddButtonBitmap),
            EnumProp<TNimbTabs>("PaintStyle", &TNimbTabs::SetPaintStyle,
                                {"psStretch", "psScroll", "psFit"}),
            EnumProp<TNimbTabs>("CaptionElide", &TNimbTabs::SetCaptionElide,
                                {"ceEnd", "ceStart", "ceMiddle", "ceNone"}),
            EventProp("OnTabChange", &TNimbTabs::OnTabChange),
            EventProp("OnDeleteTab", &TNimbTabs::OnDeleteTab),
            EventProp("OnCanAddTab", &TNimbTabs::OnCanAddTab),
            RefProp<TNimbTabs>("Prototype", &TNimbTabs::SetPrototype),
            BoolProp<TNimbTabs>("TabShortcuts", &TNimbTabs::SetTabShortcuts),
            BoolProp<TNimbTabs>("CloseOnMiddleClick", &TNimbTabs::SetCloseOnMiddleClick),
            IntProp<TNimbTabs>("MinTabWidth", &TNimbTabs::SetMinTabWidth),
            BoolProp<TNimbTabs>("FitFillsRoom", &TNimbTabs::SetFitFillsRoom),
            BoolProp<TNimbTabs>("AllowReorder", &TNimbTabs::SetAllowReorder),
            EventProp("OnTabMoved", &TNimbTabs::OnTabMoved),
            BoolProp<TNimbTabs>("AllowDragOut", &TNimbTabs::SetAllowDragOut),
            IntProp<TNimbTabs>("DragOutDistance", &TNimbTabs::SetDragOutDistance),
            EventProp("OnTabDropped", &TNimbTabs::OnTabDropped),
            EventProp("OnTabTearOff", &TNimbTabs::OnTabTearOff),
            BoolProp<TNimbTabs>("ShowTabList", &TNimbTabs::SetShowTabList),
            ObjectProp<TNimbTabs>("TabListBitmap", &TNimbTabs::TabListBitmap),
            BoolProp<TNimbTabs>("AddOnDoubleClick", &TNimbTabs::SetAddOnDoubleClick),
            BoolProp<TNimbTabs>("AddButtonEnabled", &TNimbTabs::SetAddButtonEnabled),
            BoolProp<TNimbTabs>("CaptionKeepsCloseRoom", &TNimbTabs::SetCaptionKeepsCloseRoom),
            BoolProp<TNimbTabs>("KeepContentMargins", &TNimbTabs::SetKeepContentMargins),
            BoolProp<TNimbTabs>("CentreModifiedDot", &TNimbTabs::SetCentreModifiedDot),
            EventProp("OnTabDblClick", &TNimbTabs::OnTabDblClick),
            IntProp<TNimbTabs>("PinnedTabWidth", &TNimbTabs::SetPinnedTabWidth),
            IntProp<TNimbTabs>("GroupBandHeight", &TNimbTabs::SetGroupBandHeight),
            ObjectProp<TNimbTabs>("ModifiedBitmap", &TNimbTabs::ModifiedBitmap),
            ObjectProp<TNimbTabs>("BusyBitmap", &TNimbTabs::BusyBitmap),
            BoolProp<TNimbTabs>("Animate", &TNimbTabs::SetAnimate),
            BoolProp<TNimbTabs>("KeepSelectedTab", &TNimbTabs::SetKeepSelectedTab),
            BoolProp<TNimbTabs>("KeepSelectedInView", &TNimbTabs::SetKeepSelectedInView),
            IntProp<TNimbTabs>("CloseButtonMinWidth", &TNimbTabs::SetCloseButtonMinWidth),
            BoolProp<TNimbTabs>("CenterCloseButton", &TNimbTabs::SetCenterCloseButton),
            EventProp("OnCanCloseTab", &TNimbTabs::OnCanCloseTab),
            EnumProp<TNimbTabs>("TabPosition", &TNimbTabs::SetTabPosition,
                                {"tpTop", "tpBottom", "tpLeft", "tpRight"}),
            ObjectProp<TNimbTabs>("SideTabsBitmap", &TNimbTabs::SideTabsBitmap),
            BoolProp<TNimbTabs>("Collapsed", &TNimbTabs::SetCollapsed),
            BoolProp<TNimbTabs>("ExpandOnHover", &TNimbTabs::SetExpandOnHover),
            IntProp<TNimbTabs>("MinColumnWidth", &TNimbTabs::SetMinColumnWidth),
            IntProp<TNimbTabs>("MaxColumnWidth", &TNimbTabs::SetMaxColumnWidth),
            EventProp("OnColumnResize", &TNimbTabs::OnColumnResize),
            BoolProp<TNimbTabs>("ShowTabCards", &TNimbTabs::SetShowTabCards),
            IntProp<TNimbTabs>("TabCardDelay", &TNimbTabs::SetTabCardDelay),
            EventProp("OnTabCardImage", &TNimbTabs::OnTabCardImage),
        });

    // Only the strip is registered as a component class; items and their collection have property
    // tables alone, since they live inside a strip. Coming last, it makes the class known once its
    // tables are in place.
    RegisterClasses({ComponentClassOf<TNimbTabs>("TNimbTabs")});
}

} // namespace nimb
