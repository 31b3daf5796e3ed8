// The register block table and the bit rules of the settings panels.
#include "ChipRegisters.h"

#include <algorithm>
#include <type_traits>

namespace {

using M = RegisterMirrors;

// A combo box's item index held to the bits it fills (no item chosen counts as 0).
std::uint8_t field(int index, int mask)
{
    // Clamps both ways. Example: index -1 gives 0; index 9 with mask 7 gives 7, so a value never
    // spills into the neighbouring bits once shifted.
    return static_cast<std::uint8_t>(std::clamp(index, 0, mask));
}

void setBit(std::uint8_t& byte, std::uint8_t bit, bool on)
{
    // Only the bits in `bit` change; all other bits of the byte keep their values.
    byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
}

} // namespace

int MirroredBlockLayout::Length() const
{
    // Starts at 1 for the address byte. Each word adds 2 and each byte or 32-bit field adds 1,
    // since only a 32-bit field's low byte is sent. Example: Thresholds has seven byte fields plus
    // ClickThreshold, giving 1 + 7 + 2 = 10.
    int n = 1;
    for (const MirrorField& f : Fields)
        n += std::holds_alternative<std::uint16_t M::*>(f) ? 2 : 1;
    return n;
}

const std::vector<MirroredBlockLayout>& MirroredBlockLayouts()
{
    // Built once on the first call. Each row's field order is the byte order BuildBlock emits
    // after the address.
    static const std::vector<MirroredBlockLayout> table = {
        {MirroredBlock::Control, 0x10, {&M::ControlSettings0, &M::ControlSettings1}},
        {MirroredBlock::Thresholds, 0x11,
         {&M::ProxThresholds, &M::TouchThresholdMult, &M::TouchThresholdShifter, &M::PMProxThresholds,
          &M::ClickThreshold, &M::NTProxThresholds, &M::NTTouchThMultiplier, &M::NTTouchThresholdShifter}},
        {MirroredBlock::Filters, 0x13,
         {&M::FilterSettings0, &M::XYBeta, &M::HoverBeta, &M::PM_CS_Beta, &M::PM_LP_CS_Beta, &M::CSBETA}},
        {MirroredBlock::Timing, 0x14,
         {&M::FilterHaltValue, &M::TimeoutLength, &M::ModeTime, &M::LPSleepValue, &M::SleepValue}},
        {MirroredBlock::ProxHardware, 0x16,
         {&M::ProxSettings0, &M::ProxSettings1, &M::ProxSettings2, &M::ProxSettings3}},
        {MirroredBlock::Debounce, 0x18, {&M::DbProx, &M::DbTouchClick}},
    };
    return table;
}

const MirroredBlockLayout& LayoutOf(MirroredBlock Block)
{
    const auto& table = MirroredBlockLayouts();
    // Every MirroredBlock value must have a row in the table, because the find_if result is
    // dereferenced without a check for end.
    return *std::find_if(table.begin(), table.end(), [Block](const MirroredBlockLayout& l) { return l.Block == Block; });
}

RegisterBlock BuildBlock(const RegisterMirrors& Mirrors, MirroredBlock Block)
{
    const MirroredBlockLayout& layout = LayoutOf(Block);
    RegisterBlock block(layout.Address);
    for (const MirrorField& f : layout.Fields) {
        // std::visit picks the lambda by the member pointer's type. A uint16 mirror goes out as
        // two bytes, high first. A uint8 mirror goes out as one byte. An int32 mirror is cut to
        // its low byte, so an XYBeta of 0x1234 sends 0x34.
        std::visit(
            [&](auto member) {
                using Field = std::decay_t<decltype(Mirrors.*member)>;
                if constexpr (std::is_same_v<Field, std::uint16_t>)
                    block.add16(Mirrors.*member);
                else
                    block.add8(static_cast<std::uint8_t>(Mirrors.*member));
            },
            f);
    }
    return block;
}

RegisterBlock BuildATIBlock(std::uint16_t Target, std::uint8_t CValue, std::uint16_t NTTarget, std::uint8_t NTCValue)
{
    RegisterBlock block(0x12);
    // Seven bytes with the address: word, byte, word, byte, in parameter order.
    block.add16(Target).add8(CValue).add16(NTTarget).add8(NTCValue);
    return block;
}

RegisterBlock BuildPMATIBlock(std::uint16_t Target, std::uint8_t CValue)
{
    RegisterBlock block(0x24);
    block.add16(Target).add8(CValue);
    return block;
}

RegisterBlock BuildIOBlock(std::uint8_t PortB, std::uint8_t PortD)
{
    RegisterBlock block(0x07);
    block.add8(PortB).add8(PortD);
    return block;
}

void ApplyControlChoice(RegisterMirrors& Mirrors, const ControlChoice& Choice)
{
    std::uint8_t& cs0 = Mirrors.ControlSettings0;
    // Any ChargingMode other than 0, 1 or 2 clears the auto bit and leaves the proximity-mode bit
    // unchanged. Bits not named here, the one-shot bits among them, are untouched because setBit
    // only changes its mask.
    setBit(cs0, kCS0AutoMode, Choice.ChargingMode == 2);
    if (Choice.ChargingMode == 0)
        setBit(cs0, kCS0ProxMode, false);
    else if (Choice.ChargingMode == 1)
        setBit(cs0, kCS0ProxMode, true);
    setBit(cs0, kCS0SingleXY, Choice.SingleXY);
    setBit(cs0, kCS0EventMode, Choice.EventMode);

    std::uint8_t& cs1 = Mirrors.ControlSettings1;
    setBit(cs1, kCS1ClickEnable, Choice.ClickEnable);
    setBit(cs1, kCS1LowPower, Choice.LowPowerCharging);
    setBit(cs1, kCS1SleepEnable, Choice.SleepEnable);
    // These event bits are set to switch an event off, so a ticked ProxEvent clears 0x80.
    setBit(cs1, kCS1ProxEventOff, !Choice.ProxEvent);
    setBit(cs1, kCS1TouchEventOff, !Choice.TouchEvent);
    setBit(cs1, kCS1ClickEventOff, !Choice.ClickEvent);
    setBit(cs1, kCS1PMProxEventOff, !Choice.PMProxEvent);
    setBit(cs1, kCS1PMReverse, Choice.PMReverse);
}

void ApplyFilterChoice(RegisterMirrors& Mirrors, const FilterChoice& Choice)
{
    std::uint8_t& fs = Mirrors.FilterSettings0;
    // Touch, hover, PM count and NM count are inverted (bit set when the box is unticked); the
    // static filter bit is not. Bits 5 to 7 keep their values.
    setBit(fs, 0x01, !Choice.TouchFilter);
    setBit(fs, 0x02, !Choice.HoverFilter);
    setBit(fs, 0x04, Choice.StaticFilter);
    setBit(fs, 0x08, !Choice.PMCountFilter);
    setBit(fs, 0x10, !Choice.NMCountFilter);
}

void ApplyProxHardwareChoice(RegisterMirrors& Mirrors, const ProxHardwareChoice& Choice)
{
    std::uint8_t& p0 = Mirrors.ProxSettings0;
    setBit(p0, 0x20, Choice.NoiseDetect);
    setBit(p0, 0x04, Choice.CRxCoupling);
    setBit(p0, 0x02, Choice.Sync);
    // Only item 1 sets the edge bit; any other index, -1 included, clears it.
    setBit(p0, 0x01, Choice.SyncEdge == 1);

    std::uint8_t& p1 = Mirrors.ProxSettings1;
    setBit(p1, 0x80, Choice.LowPower);
    // Clears bits 4..6 before OR-ing in the clamped index. With every ProxHardwareChoice default,
    // the four settings bytes come out as 0x24, 0x72, 0x15 and 0x43. These equal RegisterMirrors'
    // defaults. Example for p1: 0x80 off, clock 7 into 0x70, AnaDead 0x02, IncPhase off.
    p1 = static_cast<std::uint8_t>((p1 & ~0x70) | field(Choice.ProxClock, 7) << 4);
    setBit(p1, 0x02, Choice.AnaDead);
    setBit(p1, 0x01, Choice.IncPhase);

    std::uint8_t& p2 = Mirrors.ProxSettings2;
    p2 = static_cast<std::uint8_t>((p2 & ~0xC0) | field(Choice.StableTime, 3) << 6);
    p2 = static_cast<std::uint8_t>((p2 & ~0x30) | field(Choice.OpAmpBias, 3) << 4);
    p2 = static_cast<std::uint8_t>((p2 & ~0x0F) | field(Choice.VTrip, 15));

    std::uint8_t& p3 = Mirrors.ProxSettings3;
    p3 = static_cast<std::uint8_t>((p3 & ~0x70) | field(Choice.UpLength, 7) << 4);
    // Bits 0x80 and 0x08 of ProxSettings3 are not owned by the dialog and keep their values.
    p3 = static_cast<std::uint8_t>((p3 & ~0x07) | field(Choice.PassLength, 7));
}

void ApplyDebounceChoice(RegisterMirrors& Mirrors, const DebounceChoice& Choice)
{
    // Unlike the proximity bytes, both debounce bytes are rebuilt whole. The defaults give 4 << 4
    // | 4 = 0x44 for DbProx, and 1 << 6 | 1 << 2 = 0x44 for DbTouchClick.
    Mirrors.DbProx = static_cast<std::uint8_t>(field(Choice.ProxSet, 15) << 4 | field(Choice.ProxClear, 15));
    Mirrors.DbTouchClick = static_cast<std::uint8_t>(field(Choice.ClickSet, 3) << 6 | field(Choice.TouchSet, 3) << 4 |
                                                     field(Choice.ClickClear, 3) << 2 | field(Choice.TouchClear, 3));
}
