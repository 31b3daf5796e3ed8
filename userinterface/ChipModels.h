// The ZRC7XX chip models as their version block names them: limits, defaults, touch maximum, the firmware
// versions this program was made for, and the model-specific options of the settings controls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

enum class TChipModel : std::uint8_t { ZRC774, ZRC738, ZRC787, ZRC728 };

// One row of the model table: a model with one project number.
struct ChipModelRow {
    TChipModel Model;
    std::uint8_t ProductByte; // the version block's b1
    const char* Name;
    std::uint16_t Project;
    int MaxTxs, MaxRxs;
    int DefTxs, DefRxs;
    int MaxMultiTouches;
    int MinVersion, MaxVersion; // the versions this program expects
};

// The row that applies to a version block of the current layout.
struct ChipModelMatch {
    const ChipModelRow* Row = nullptr;
    bool KnownProject = false; // false: the model's project-0 row stands in for an unknown project
};

// Nothing for a product byte that names no model.
std::optional<ChipModelMatch> FindChipModel(std::uint8_t productByte, std::uint16_t project);

// Below, inside or above the expected versions of a row.
enum class VersionCheck { Older, Expected, Newer };
VersionCheck CheckVersion(const ChipModelRow& row, int version);

// The controls each model sets at identification. Every check box named here is also unticked, except
// the two-trackpad box where TwoTrackpadVisible is empty (left as it is).
struct ChipModelOptions {
    bool SwopTxVisible = false;
    bool SumTrackpadEnabled = true;
    bool PMRxGroupVisible = false;
    std::optional<bool> TwoTrackpadVisible;
    bool SingleXYEnabled = true;
};
// project and version from the version block; for an unknown project the ZRC774 chooses by version.
ChipModelOptions OptionsForModel(TChipModel model, std::uint16_t project, int version);

// The version block's lines: "Version: " followed by its numbers, two blanks apart (decimal).
std::string VersionLine(const std::array<std::uint8_t, 10>& b);
