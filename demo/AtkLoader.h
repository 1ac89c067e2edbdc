// The screen-reader module, loaded only when an assistive technology is present.
#pragma once

// Whether an assistive technology is present: never with NO_AT_BRIDGE=1; always when
// AT_SPI_BUS_ADDRESS names the accessibility bus; otherwise when the session bus already has
// the accessibility bus's launcher and its status says accessibility or a screen reader is
// enabled. Without a session bus address nothing is asked (a bus would be started).
bool AssistiveTechnologyPresent();

// Loads nimbtabs-atk.so from beside the program (or the installed module folder) and starts
// the bridge for the application, when an assistive technology is present. Call it once the
// application has its screen. Failures are reported on stderr and leave the program as it was:
// it runs on without the bridge. Answers whether the bridge runs.
bool StartScreenReaderBridge();
