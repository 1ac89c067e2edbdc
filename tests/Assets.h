// Where the tests find the committed skin sheets, icons and skin folders.
#pragma once

#include <string>

inline std::string AssetPath(const std::string& Name) {
    return std::string(NIMB_ASSETS_DIR) + "/" + Name;
}
