// QNimbTabBar through Qt's accessibility (QNimbTabBarAccessible.cpp).
#pragma once

namespace nimb {

// Tells Qt how to describe a QNimbTabBar and its tabs; once per process, by the first bar.
void InstallQtAccessibility();

} // namespace nimb
