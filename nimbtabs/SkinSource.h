// Reading a skin from any source of files, not only a folder: the parser of skin.ini and the
// reading of a whole skin, reached by the fuzz targets with files held in memory. Not installed.
#pragma once

// Skin.h names the strip without declaring it.
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/Skin.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nimb {

// The bytes of the file Name of a skin, none when there is no such file; EInvalidGraphic
// naming the file when it is there but cannot be read.
using TFileSource = std::function<std::optional<std::vector<uint8_t>>(const std::string& Name)>;

// Reads skin.ini's settings from Bytes into Out, adding a problem for each bad line.
void ParseSettings(const std::vector<uint8_t>& Bytes, TSkinSettings& Out,
                   std::vector<TSkinProblem>& Problems);

// Reads the skin named Name from Source as ReadSkin reads a folder: every sheet, the @2x set
// and skin.ini. Answers the skin, or none when there was any problem.
std::shared_ptr<const TSkin> ReadSkinFrom(const TFileSource& Source, const std::string& Name,
                                          std::vector<TSkinProblem>& Problems);

// Gives Strip a skin's sheets and measures for the tabs' states (none for a missing sheet),
// already at the strip's scale.
void ApplyStateSheets(TNimbTabs* Strip, const TSkinStateSheets& States, int32_t PinnedTabWidth,
                      int32_t GroupBandHeight);

} // namespace nimb
