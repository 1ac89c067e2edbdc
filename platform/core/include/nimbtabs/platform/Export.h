// NIMB_API marks what a program may call: the classes, functions and variables of the installed
// headers. Shared builds compile everything else hidden, so a library exports its public API
// and nothing more; in a static build the mark changes nothing.
#pragma once

#define NIMB_API __attribute__((visibility("default")))
