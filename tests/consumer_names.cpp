// A program whose own global names are the framework's: it includes every installed header
// (nimbtabs_all.h, which tests/consumer_names.sh writes) and reaches the library only through
// nimb::. It compiles, links and runs only while the library keeps its names inside its
// namespace and its macros to NIMB_*.
//
//   consumer_names OUT.png    the window below on the in-memory screen, written to OUT.png
#include "nimbtabs_all.h"

#include <cstdio>
#include <stdexcept>
#include <string>

// The program's own names, none of them the framework's.
struct RECT {
    int Left, Top, Right, Bottom;
};
using DWORD = unsigned long long;
constexpr int TRANSPARENT = -1;
enum TBrushStyle { OPAQUE = -2 };
struct TPoint {
    double X, Y;
};
struct TRect {
    TPoint TopLeft, BottomRight;
};
class TObject {
  public:
    virtual ~TObject() = default;
};
class TForm : public TObject {
  public:
    std::string Title = "the program's own form";
};
class TTimer {
  public:
    int Ticks = 0;
};
class Exception : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
int Application = 0; // how many windows the program built
int FillRect(const RECT& Rect) {
    return (Rect.Right - Rect.Left) * (Rect.Bottom - Rect.Top);
}
void Register(TTimer& Timer) {
    ++Timer.Ticks;
}

namespace {

// The window of examples/window, every name qualified.
void BuildWindow() {
    nimb::TForm* Form = nullptr;
    nimb::Application->CreateForm(Form);
    Form->SetCaption("NimbTabs names");
    Form->SetClientSize(480, 200);

    auto* Strip = new nimb::TNimbTabs(Form);
    Strip->SetParent(Form);
    Strip->SetBounds(0, 6, 480, nimb::DefaultSkinStripHeight);
    nimb::ApplyDefaultSkin(Strip);
    auto* Panel = new nimb::TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 6 + nimb::DefaultSkinStripHeight, 480,
                     200 - 6 - nimb::DefaultSkinStripHeight);
    Strip->OnTabChange = [Strip, Panel](nimb::TObject*) {
        const int N = Strip->SelectedTab();
        Panel->SetCaption(N > 0 ? Strip->Tabs()->GetItem(N - 1)->Caption() : "no tab");
    };
    for (int I = 0; I < nimb::DefaultTabIconCount; ++I) {
        nimb::TTNimbItem* Tab = Strip->Tabs()->Add();
        Tab->SetCaption("Tab " + std::to_string(I + 1));
        Tab->Picture()->SetGraphic(&nimb::DefaultTabIcon(I));
    }
    Strip->SetSelectedTab(1);
    // A timer that never fires: the screenshot is taken first.
    auto* Timer = new nimb::TTimer(Form);
    Timer->SetInterval(60000);
    ++Application;
}

// The framework's drawing calls beside the program's namesakes.
bool DrawMark() {
    nimb::TOffscreen Image(8, 8);
    const nimb::RECT Rect = nimb::Rect(0, 0, 8, 8);
    const int Old = nimb::SetBkMode(Image.DC(), nimb::TRANSPARENT);
    const nimb::DWORD Flags = nimb::DT_SINGLELINE;
    nimb::RECT Text = Rect;
    nimb::DrawTextA(Image.DC(), "x", -1, &Text, Flags);
    nimb::FillRect(Image.DC(), Rect, nimb::RGB(255, 0, 0));
    return Old == nimb::OPAQUE && Image.Pixel(7, 7) == 0xFFFF0000u;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    TTimer Own;
    Register(Own);
    const TForm Mine;
    const TRect Box{{0, 0}, {2, 3}};
    const DWORD Big = 1ull << 40;
    if (FillRect(RECT{0, 0, 2, 3}) != 6 || Own.Ticks != 1 || TRANSPARENT != -1 || OPAQUE != -2 ||
        Box.BottomRight.Y != 3 || Big >> 40 != 1 || Mine.Title.empty()) {
        std::fprintf(stderr, "consumer_names: the program's own names misbehave\n");
        return 1;
    }
    try {
        nimb::RegisterNimbTabsClasses();
        if (!DrawMark())
            throw Exception("the drawing calls did not draw");
        nimb::Application->SetBackend(nimb::CreateHeadlessBackend());
        nimb::Application->SetScreenshotPath(argv[1]);
        nimb::Application->Initialize();
        BuildWindow();
        nimb::Application->Run();
    } catch (const nimb::Exception& E) {
        std::fprintf(stderr, "consumer_names: %s\n", E.Message().c_str());
        return 1;
    } catch (const Exception& E) {
        std::fprintf(stderr, "consumer_names: %s\n", E.what());
        return 1;
    }
    return Application == 1 ? 0 : 1;
}
