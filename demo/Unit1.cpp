#include "Unit1.h"

#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/Scaling.h>
#include <nimbtabs/platform/TypInfo.h>

using namespace nimb;

TForm1* Form1 = nullptr;

void RegisterDemoClasses() {
    RegisterStandardControls();
    RegisterNimbTabsClasses();
    RegisterProperties("TForm1", "TForm", {});
}

namespace {

// The text of the object Name at the top level of the form resource, from its "object" line
// to the "end" that closes it.
std::string TopLevelObject(const std::string& Form, const std::string& Name) {
    const std::string Head = "\n  object " + Name + ":";
    size_t Begin = Form.find(Head);
    if (Begin == std::string::npos)
        throw EReadError(Format("The form resource has no object named %s", Name.c_str()));
    // Nested lines are indented deeper, so the first "end" at this depth closes the object.
    size_t End = Form.find("\n  end\n", Begin + Head.size());
    if (End == std::string::npos)
        throw EReadError(Format("The form resource's object %s is not closed", Name.c_str()));
    return Form.substr(Begin + 1, End + 6 - Begin);
}

template <typename T> T* Field(TForm1& Form, const char* Name) {
    auto* C = dynamic_cast<T*>(Form.FindComponent(Name));
    if (!C)
        throw EReadError(Format("The form has no suitable component named %s", Name));
    return C;
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    RegisterDemoClasses();
    const THandlerTable Handlers{
        {"NimbTabs1TabChange", MethodHandler<TNotifyEvent>(this, &TForm1::NimbTabs1TabChange)},
        {"CheckBox1Click", MethodHandler<TNotifyEvent>(this, &TForm1::CheckBox1Click)},
        {"CheckBox2Click", MethodHandler<TNotifyEvent>(this, &TForm1::CheckBox2Click)},
        {"CheckBox3Click", MethodHandler<TNotifyEvent>(this, &TForm1::CheckBox3Click)},
        {"NimbTabs1CanAddTab", MethodHandler<TCanAddTabEvent>(this, &TForm1::NimbTabs1CanAddTab)},
        {"Edit1Change", MethodHandler<TNotifyEvent>(this, &TForm1::Edit1Change)},
        {"ComboBox1Change", MethodHandler<TNotifyEvent>(this, &TForm1::ComboBox1Change)},
        {"Edit2Change", MethodHandler<TNotifyEvent>(this, &TForm1::Edit2Change)},
        {"CheckBox4Click", MethodHandler<TNotifyEvent>(this, &TForm1::CheckBox4Click)},
    };
    ReadComponentRes(this, Unit1Resource, Handlers);
    NimbTabs1 = Field<TNimbTabs>(*this, "NimbTabs1");
    Panel1 = Field<TPanel>(*this, "Panel1");
    CheckBox1 = Field<TCheckBox>(*this, "CheckBox1");
    CheckBox2 = Field<TCheckBox>(*this, "CheckBox2");
    CheckBox3 = Field<TCheckBox>(*this, "CheckBox3");
    Edit1 = Field<TEdit>(*this, "Edit1");
    UpDown1 = Field<TUpDown>(*this, "UpDown1");
    Label1 = Field<TLabel>(*this, "Label1");
    ComboBox1 = Field<TComboBox>(*this, "ComboBox1");
    Label2 = Field<TLabel>(*this, "Label2");
    Label3 = Field<TLabel>(*this, "Label3");
    Edit2 = Field<TEdit>(*this, "Edit2");
    UpDown2 = Field<TUpDown>(*this, "UpDown2");
    // The labels name the fields beside them for screen readers.
    Label1->SetFocusControl(Edit1);
    Label2->SetFocusControl(ComboBox1);
    Label3->SetFocusControl(Edit2);
    CheckBox4 = Field<TCheckBox>(*this, "CheckBox4");
    NimbTabs1TabChange(NimbTabs1);
}

void TForm1::Loaded() {
    // The form stores the built-in skin's sheets. Saying so before the form scales itself to
    // the screen lets the strip take the skin's drawn sheets for the density; at the density
    // the form was designed for nothing scales, and the skin is not read at all.
    const bool WillScale =
        Scaled() && PixelsPerInch() > 0 && ScreenPixelsPerInch() != PixelsPerInch();
    if (auto* Strip = dynamic_cast<TNimbTabs*>(FindComponent("NimbTabs1")); Strip && WillScale)
        Strip->SetSkin(BuiltInSkin());
    TForm::Loaded();
}

void LetEditsTakeTyping(TForm1& Form) {
    Form.Edit1->SetReadOnly(false);
    Form.Edit2->SetReadOnly(false);
}

void ReadDemoStrip(TNimbTabs* Strip) {
    RegisterDemoClasses();
    // The names bound to nothing: reading an empty handler leaves the event unassigned.
    const THandlerTable Unbound{
        {"NimbTabs1TabChange", TNotifyEvent()},
        {"NimbTabs1CanAddTab", TCanAddTabEvent()},
    };
    ReadComponentRes(Strip, TopLevelObject(Unit1Resource, "NimbTabs1"), Unbound);
    Strip->SetSkin(BuiltInSkin());
}

void TForm1::NimbTabs1TabChange(TObject*) {
    int N = NimbTabs1->SelectedTab();
    if (N <= 0)
        Panel1->SetCaption("NULL");
    else
        Panel1->SetCaption("Tab" + IntToStr(N));
}

void TForm1::CheckBox1Click(TObject*) {
    NimbTabs1->SetShowCloseButtons(CheckBox1->Checked());
}

void TForm1::CheckBox2Click(TObject*) {
    NimbTabs1->SetTextShadow(CheckBox2->Checked());
}

void TForm1::CheckBox3Click(TObject*) {
    NimbTabs1->SetShowAddButton(CheckBox3->Checked());
}

void TForm1::NimbTabs1CanAddTab(TObject*, int TabsCount, bool& CanAdd) {
    if (TabsCount > 7)
        CanAdd = false;
}

// The edits count 1x pixels; a window scaled for the screen multiplies them as it scaled the
// strip (at 96 pixels per inch the value goes through unchanged).
void TForm1::Edit1Change(TObject*) {
    NimbTabs1->SetMaxTabWidth(MulDiv(StrToInt(Edit1->Text()), PixelsPerInch(), 96));
}

void TForm1::ComboBox1Change(TObject*) {
    NimbTabs1->SetPaintStyle(static_cast<EPaintStyle>(ComboBox1->ItemIndex()));
}

void TForm1::Edit2Change(TObject*) {
    NimbTabs1->SetTabsOverlapping(MulDiv(StrToInt(Edit2->Text()), PixelsPerInch(), 96));
}

void TForm1::CheckBox4Click(TObject*) {
    NimbTabs1->SetHideCloseButton(CheckBox4->Checked());
}
