// The screen-reader module, loaded only when an assistive technology is present.
#pragma once

// Whether an assistive technology is present: never with NO_AT_BRIDGE=1; always when
// AT_SPI_BUS_ADDRESS names the accessibility bus; otherwise when the session bus already has
// the accessibility bus's launcher and its status says accessibility or a screen reader is
// enabled. Without a session bus address nothing is asked (a bus would be started).
bool AssistiveTechnologyPresent();

// Starts the screen-reader bridge (nimbtabs-atk.so, from beside the program or the installed
// module folder) when an assistive technology is present, and on a screen that sleeps on extra
// descriptors itself (X) keeps watching the accessibility status, so a screen reader started
// later turns the bridge on then. Call it once the application has its screen. Failures are
// reported on stderr and leave the program as it was: it runs on without the bridge. Answers
// whether the bridge runs now.
bool StartScreenReaderBridge();

// Ends the watch StartScreenReaderBridge may have left running (before the screen closes).
void StopScreenReaderWatch();
