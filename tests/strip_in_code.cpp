// A program that builds its strip in code, as most programs do: a form holding a strip with
// the default skin and a context menu, asked what it tells a screen reader, then drawn on the
// in-memory screen. It links the strip, the forms layer and the headless screen alone;
// tests/strip_in_code.sh checks that none of the form machinery (the standard controls, the
// form reader, the published properties) came along.
//
//   strip_in_code OUT.png    prints the descriptions' roles and names, writes the window
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <cstdio>
#include <string>

using namespace nimb;

namespace {

// Prints Object and its children, one per line, indented by depth.
void PrintTree(TAccessible* Object, int Depth) {
    std::printf("%*s%d %s\n", Depth * 2, "", int(Object->Role()), Object->SpokenName().c_str());
    for (int I = 0; I < Object->ChildCount(); ++I)
        if (TAccessible* Child = Object->Child(I))
            PrintTree(Child, Depth + 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    try {
        Application->SetBackend(CreateHeadlessBackend());
        Application->SetScreenshotPath(argv[1]);
        Application->Initialize();
        TForm* Form;
        Application->CreateForm(Form);
        Form->SetCaption("Strip in code");
        Form->SetClientSize(320, 60);
        auto* Strip = new TNimbTabs(Form);
        Strip->SetParent(Form);
        Strip->SetBounds(0, 0, 320, DefaultSkinStripHeight);
        ApplyDefaultSkin(Strip);
        Strip->SetShowCloseButtons(true);
        for (int I = 0; I < 3; ++I)
            Strip->AddTab();
        auto* Menu = new TPopupMenu(Form);
        auto* Item = new TMenuItem(Menu);
        Item->SetCaption("Close tab");
        Menu->Add(Item);
        Strip->SetPopupMenu(Menu);
        PrintTree(Form->Accessible(), 0);
        Application->Run();
    } catch (const Exception& E) {
        std::fprintf(stderr, "strip_in_code: %s\n", E.Message().c_str());
        return 1;
    }
    return 0;
}
