// The demo window: one tab strip, a panel naming the selected tab, and controls that change
// the strip's options while the program runs.
#pragma once

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>

using namespace nimb;

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent* AOwner);
    const char* ClassName() const override { return "TForm1"; }
    void Loaded() override;

    TNimbTabs* NimbTabs1 = nullptr;
    TPanel* Panel1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Edit2 = nullptr;
    TUpDown* UpDown2 = nullptr;
    TCheckBox* CheckBox4 = nullptr;

    void NimbTabs1TabChange(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void CheckBox3Click(TObject* Sender);
    void NimbTabs1CanAddTab(TObject* Sender, int TabsCount, bool& CanAdd);
    void Edit1Change(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void Edit2Change(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
};

extern TForm1* Form1;

// The window's form resource, compiled into the program.
extern const char* const Unit1Resource;

// Makes every class the form resource names known to the form reader.
void RegisterDemoClasses();

// Lets the up-down edits take typing (nimbtabs-demo --editable): the form stores them
// read-only, so that only their up-downs change them. Typed digits and Backspace then reach the
// strip as the arrows do, through the up-down's position and the edit's OnChange.
void LetEditsTakeTyping(TForm1& Form);

// Reads the window's strip, NimbTabs1, alone from the form resource into Strip (a TNimbTabs or
// a class derived from it): the same size, font, skin sheets, tabs and settings as in the
// window, with its events left unbound, since the form's handlers are not there to take them.
// Tests and benchmarks build the demo strip this way, so it cannot drift from the window's.
void ReadDemoStrip(TNimbTabs* Strip);
