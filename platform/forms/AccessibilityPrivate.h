// The framework's side of a control's description that the control classes call.
#pragma once

#include <nimbtabs/platform/Accessibility.h>

#include <memory>

namespace nimb {

// Control is being destroyed: its parent's listeners hear that it goes, then its description
// answers as for a thing that has gone and is freed.
void AccControlGone(TControl* Control, std::unique_ptr<TAccessible>& Accessible);

} // namespace nimb
