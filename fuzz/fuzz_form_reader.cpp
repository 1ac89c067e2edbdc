// The form reader on text form resources, with every class of the demo window known. Any text
// either builds its components, which the form then frees, or raises EReadError with none of
// them left behind.
#include "FuzzCheck.h"
#include "Unit1.h"
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/TypInfo.h>

#include <string>

using namespace nimb;

namespace {

// A form that reads whatever it is given: it stands in for the demo's TForm1 (and so for
// TForm) without reading the demo's own resource when it is created.
class TFuzzForm : public TForm {
  public:
    using TForm::TForm;
    const char* ClassName() const override { return "TFuzzForm"; }
};

// A few handlers of each event type the demo binds, so that binding by name is exercised
// both where it fits and where it does not.
const THandlerTable& Handlers() {
    static const THandlerTable Table{
        {"NimbTabs1TabChange", TNotifyEvent([](TObject*) {})},
        {"CheckBox1Click", TNotifyEvent([](TObject*) {})},
        {"NimbTabs1CanAddTab", TCanAddTabEvent([](TObject*, int, bool&) {})},
    };
    return Table;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterDemoClasses();
    RegisterProperties("TFuzzForm", "TForm1", {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    TFuzzForm Form(nullptr);
    try {
        ReadComponentRes(&Form, Text, Handlers());
    } catch (const EReadError&) {
        FUZZ_CHECK(Form.ComponentCount() == 0);
        FUZZ_CHECK(!Form.ComponentState().Contains(csReading));
        FUZZ_CHECK(!Form.ComponentState().Contains(csLoading));
    }
    return 0;
}
