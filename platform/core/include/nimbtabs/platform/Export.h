/// \file
/// NIMB_API marks what a program may call: the classes, functions and variables of the installed
/// headers. Shared builds compile everything else hidden, so a library exports its public API
/// and nothing more; in a static build the mark changes nothing.
#pragma once

/// Exports the class, function or variable it marks from a shared build of the library.
#define NIMB_API __attribute__((visibility("default")))

/// \namespace nimb
/// Everything of NimbTabs: the component framework (classes and components, graphics, controls,
/// forms and the application object), the screens a form lives on, the tab strip with its skins,
/// and the strip as a Qt widget. Programs, tests and tools say `using namespace nimb;`.
