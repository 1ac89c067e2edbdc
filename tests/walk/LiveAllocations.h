// The walk's global operator new and delete count the blocks alive, so that a walk can see that
// everything its forms and strips made has been freed once they are all gone.
#pragma once

// Blocks made by operator new and not yet freed by operator delete, on every thread.
long LiveAllocations();
