// The chip model table and the model options.
#include "ChipModels.h"

#include <string>

namespace {

// Rows are searched in this order by FindChipModel. A model can have several rows that share its
// product byte and differ in Project. The row with Project 0 is the fallback when no row has the
// asked-for project. The number columns follow ChipModelRow's field order.
const ChipModelRow kModels[] = {
    {TChipModel::ZRC774, 0x28, "ZRC774", 0, 15, 10, 15, 10, 5, 55, 56},
    {TChipModel::ZRC774, 0x28, "ZRC774", 7, 15, 10, 15, 10, 5, 1, 1},
    {TChipModel::ZRC738, 0x35, "ZRC738", 0, 6, 5, 3, 4, 2, 1, 1},
    {TChipModel::ZRC787, 0x34, "ZRC787", 0, 9, 8, 5, 5, 5, 2, 2},
    {TChipModel::ZRC787, 0x34, "ZRC787", 3, 9, 8, 5, 5, 5, 0, 0},
    {TChipModel::ZRC728, 0x3A, "ZRC728", 0, 9, 8, 9, 8, 5, 0, 0},
};

} // namespace

std::optional<ChipModelMatch> FindChipModel(std::uint8_t productByte, std::uint16_t project)
{
    // Remembers the project-0 row of the asked-for product byte. An exact project match returns at
    // once, even when the project-0 row comes earlier in the table.
    const ChipModelRow* projectZero = nullptr;
    for (const ChipModelRow& row : kModels) {
        if (row.ProductByte != productByte)
            continue;
        // Example: product byte 0x34 with project 3 returns the second ZRC787 row with
        // KnownProject true. With project 9 it returns the first ZRC787 row (project 0) with
        // KnownProject false.
        if (row.Project == project)
            return ChipModelMatch{&row, true};
        if (row.Project == 0)
            projectZero = &row;
    }
    // Reached when no row has the product byte, or when none of its rows matched the project and
    // none has project 0.
    if (projectZero == nullptr)
        return std::nullopt;
    return ChipModelMatch{projectZero, false};
}

// Both bounds are inclusive. Example: the ZRC774 project-0 row (55..56) gives Older for 54,
// Expected for 55 and 56, and Newer for 57.
VersionCheck CheckVersion(const ChipModelRow& row, int version)
{
    if (version < row.MinVersion)
        return VersionCheck::Older;
    if (version > row.MaxVersion)
        return VersionCheck::Newer;
    return VersionCheck::Expected;
}

ChipModelOptions OptionsForModel(TChipModel model, std::uint16_t project, int version)
{
    // Starts from ChipModelOptions' defaults. SumTrackpadEnabled and SingleXYEnabled are written
    // only in the ZRC774 case, so every other model keeps them true.
    ChipModelOptions o;
    switch (model) {
    case TChipModel::ZRC774: {
        // Example: project 0 with version 55 gives false; version 56 gives true; project 7 gives
        // true at any version.
        const bool full = project == 7 || version >= 56;
        o.SwopTxVisible = false;
        o.SumTrackpadEnabled = full;
        o.PMRxGroupVisible = true;
        o.TwoTrackpadVisible = full;
        o.SingleXYEnabled = full;
        break;
    }
    case TChipModel::ZRC738:
        o.SwopTxVisible = false;
        o.PMRxGroupVisible = false;
        // An empty value tells the caller to leave the two-trackpad box as it is.
        o.TwoTrackpadVisible.reset();
        break;
    case TChipModel::ZRC787:
        o.SwopTxVisible = true;
        o.PMRxGroupVisible = false;
        // Version 1 hides the two-trackpad box; version 2 and above shows it.
        o.TwoTrackpadVisible = version >= 2;
        break;
    case TChipModel::ZRC728:
        o.SwopTxVisible = false;
        o.PMRxGroupVisible = false;
        o.TwoTrackpadVisible = false;
        break;
    }
    return o;
}

std::string VersionLine(const std::array<std::uint8_t, 10>& b)
{
    // Joins two bytes high byte first. Example: b[3] = 1 and b[4] = 2 give "258".
    const auto word = [&b](int i) { return std::to_string(b[static_cast<std::size_t>(i)] * 256 + b[static_cast<std::size_t>(i) + 1]); };
    const auto byte = [&b](int i) { return std::to_string(b[static_cast<std::size_t>(i)]); };
    if (b[0] == 0x28) // the old layout
        return "Version: " + byte(0) + "  " + byte(1) + "  " + byte(2) + "  " + word(3) + "  " + word(5);
    // The current layout prints all ten bytes as words, words, bytes, then words. The old layout
    // above prints bytes 0..6 only.
    return "Version: " + word(0) + "  " + word(2) + "  " + byte(4) + "  " + byte(5) + "  " + word(6) + "  " + word(8);
}
