// The sizes of the strip's published classes, one "name size" line each, for abi_check.sh: a
// class that grows or shrinks breaks every program built against it.
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/Skin.h>

#include <cstdio>

#define NIMB_SIZE(Type) std::printf("%s %zu\n", #Type, sizeof(nimb::Type))

int main() {
    NIMB_SIZE(TNimbTabs);
    NIMB_SIZE(TTNimbItem);
    NIMB_SIZE(TTNimbItems);
    NIMB_SIZE(TStripRect);
    NIMB_SIZE(TSkin);
    NIMB_SIZE(TSkinSettings);
    return 0;
}
