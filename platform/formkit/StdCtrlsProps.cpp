// The published properties of forms and the standard controls, as the form reader sees them.
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>
#include <nimbtabs/platform/TypInfo.h>

namespace nimb {

namespace {

// Properties a form stores that describe the designer's screen, not the window: read and
// let go.
template <typename C> TPropInfo Ignored(const char* Name) {
    // The setter discards its value, so the name has an entry in the class's table while the
    // object stays untouched.
    return CustomProp<C>(Name, [](C&, const TValue&) {});
}
} // namespace

// Fills the tables that connect names in a form to setters. Each RegisterProperties call gives a
// class name, the name of its parent and the properties the class adds itself; RegisterClasses
// then lists the component types by name. Repeated calls do nothing.
void RegisterStandardControls() {
    static bool Done = false;
    if (Done)
        return;
    // Set before the work starts, so a call arriving back here during registration returns at
    // once.
    Done = true;
    // The tables below name parents such as TPersistent, TComponent and TCustomControl, which get
    // no table in this function.
    RegisterPlatformProperties();

    RegisterProperties("TControl", "",
                       {BoolProp<TControl>("ParentFont", &TControl::SetParentFont)});

    // The limits are plain fields without setters, hence the small functions that assign them.
    // Zero is passed as the lower bound of each. TForm's Constraints property below leads to an
    // object of this type.
    RegisterProperties("TSizeConstraints", "TPersistent",
                       {
                           IntProp<TSizeConstraints>(
                               "MinWidth", [](TSizeConstraints& C, int V) { C.MinWidth = V; }, 0),
                           IntProp<TSizeConstraints>(
                               "MinHeight", [](TSizeConstraints& C, int V) { C.MinHeight = V; }, 0),
                           IntProp<TSizeConstraints>(
                               "MaxWidth", [](TSizeConstraints& C, int V) { C.MaxWidth = V; }, 0),
                           IntProp<TSizeConstraints>(
                               "MaxHeight", [](TSizeConstraints& C, int V) { C.MaxHeight = V; }, 0),
                       });
    // Width and height arrive as separate properties, but SetClientSize takes both, so each passes
    // on the other's current value. In a client area of 320 by 240, a ClientWidth of 400 calls
    // SetClientSize(400, 240). The name lists for Position and BorderIcons carry no numbers, so
    // their order has to follow the enumerators.
    RegisterProperties(
        "TForm", "TWinControl",
        {
            StringProp<TForm>("Caption", &TForm::SetCaption),
            IntProp<TForm>(
                "ClientWidth", [](TForm& F, int V) { F.SetClientSize(V, F.ClientHeight()); }, 0),
            IntProp<TForm>(
                "ClientHeight", [](TForm& F, int V) { F.SetClientSize(F.ClientWidth(), V); }, 0),
            EnumProp<TForm>("Position", &TForm::SetPosition,
                            {"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter",
                             "poMainFormCenter"}),
            SetProp<TForm>("BorderIcons", &TForm::SetBorderIcons,
                           {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}),
            ObjectProp<TForm>("Constraints", &TForm::Constraints),
            EventProp("OnCreate", &TForm::OnCreate),
            EventProp("OnClose", &TForm::OnClose),
            Ignored<TForm>("OldCreateOrder"),
            IntProp<TForm>("PixelsPerInch", &TForm::SetPixelsPerInch),
            BoolProp<TForm>("Scaled", &TForm::SetScaled),
            Ignored<TForm>("TextHeight"),
        });
    // FocusControl is also what LabelFor compares against, so this property decides which control
    // is announced with the label's caption.
    RegisterProperties("TLabel", "TGraphicControl",
                       {StringProp<TLabel>("Caption", &TLabel::SetCaption),
                        RefProp<TLabel>("FocusControl", &TLabel::SetFocusControl)});
    RegisterProperties("TPanel", "TCustomControl",
                       {
                           StringProp<TPanel>("Caption", &TPanel::SetCaption),
                           EnumProp<TPanel>("BevelOuter", &TPanel::SetBevelOuter,
                                            {"bvNone", "bvLowered", "bvRaised", "bvSpace"}),
                       });
    // Checked uses the same setter as a toggle by the user, so any effect added to SetChecked also
    // applies while a form is being read.
    RegisterProperties("TCheckBox", "TCustomControl",
                       {
                           StringProp<TCheckBox>("Caption", &TCheckBox::SetCaption),
                           BoolProp<TCheckBox>("Checked", &TCheckBox::SetChecked),
                       });
    RegisterProperties("TEdit", "TCustomControl",
                       {
                           StringProp<TEdit>("Text", &TEdit::SetText),
                           BoolProp<TEdit>("ReadOnly", &TEdit::SetReadOnly),
                           EventProp("OnChange", &TEdit::OnChange),
                       });
    // Min and Max may come in either order, as their users sort them first. Negative values are
    // meaningful: the associated edit accepts a minus sign when the lower end is below zero.
    RegisterProperties("TUpDown", "TCustomControl",
                       {
                           RefProp<TUpDown>("Associate", &TUpDown::SetAssociate),
                           IntProp<TUpDown>("Min", &TUpDown::SetMin),
                           IntProp<TUpDown>("Max", &TUpDown::SetMax),
                           IntProp<TUpDown>("Position", &TUpDown::SetPosition),
                           BoolProp<TUpDown>("Wrap", &TUpDown::SetWrap),
                           EventProp("OnChanging", &TUpDown::OnChanging),
                       });
    // Assignment replaces the whole list, so strings held before are dropped, not added to. The
    // combo box's Items property exposes an object of this type.
    RegisterProperties(
        "TStrings", "TPersistent",
        {StringListProp<TStrings>(
            "Strings", [](TStrings& S, const std::vector<std::string>& V) { S.Strings = V; })});
    // ItemHeight is bounded from 1 to 1000. The rows' screen positions are multiples of it, so a
    // height of 0 would put all choices in the same place.
    RegisterProperties("TComboBox", "TCustomControl",
                       {
                           EnumProp<TComboBox>("Style", &TComboBox::SetStyle,
                                               {"csDropDown", "csSimple", "csDropDownList",
                                                "csOwnerDrawFixed", "csOwnerDrawVariable"}),
                           IntProp<TComboBox>("ItemHeight", &TComboBox::SetItemHeight, 1, 1000),
                           IntProp<TComboBox>("ItemIndex", &TComboBox::SetItemIndex),
                           StringProp<TComboBox>("Text", &TComboBox::SetText),
                           ObjectProp<TComboBox>("Items", &TComboBox::Items),
                           EventProp("OnChange", &TComboBox::OnChange),
                       });

    // Interval starts at 0, so a negative time lies outside its bounds.
    RegisterProperties("TTimer", "TComponent",
                       {
                           BoolProp<TTimer>("Enabled", &TTimer::SetEnabled),
                           IntProp<TTimer>("Interval", &TTimer::SetInterval, 0, INT32_MAX),
                           EventProp("OnTimer", &TTimer::OnTimer),
                       });

    RegisterClasses({ComponentClassOf<TTimer>("TTimer")});
    // TForm, TSizeConstraints and TStrings have property tables but no entry here. The last two
    // are reached through the object that holds them, by way of Constraints and Items, and not as
    // components of their own.
    RegisterClasses({ComponentClassOf<TLabel>("TLabel"), ComponentClassOf<TPanel>("TPanel"),
                     ComponentClassOf<TCheckBox>("TCheckBox"), ComponentClassOf<TEdit>("TEdit"),
                     ComponentClassOf<TUpDown>("TUpDown"),
                     ComponentClassOf<TComboBox>("TComboBox")});
}

} // namespace nimb
