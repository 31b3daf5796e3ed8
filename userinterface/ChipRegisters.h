// The chip's register mirrors, the table of register blocks built from them, and the rules that turn the
// settings panels' choices into mirror bits.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

// One register block on its way to the chip: byte 0 is the register address, then the contents; words go
// high byte first.
class RegisterBlock {
public:
    explicit RegisterBlock(std::uint8_t Address) { m_bytes.push_back(Address); }
    RegisterBlock& add8(std::uint8_t Value)
    {
        m_bytes.push_back(Value);
        return *this;
    }
    RegisterBlock& add16(std::uint16_t Value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(Value >> 8));
        m_bytes.push_back(static_cast<std::uint8_t>(Value));
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The setting bytes the main window last built for the chip (not what the chip acknowledged: a failed write
// leaves the new values here). Owned by the main window as Registers; read by the block builder, the settings
// files and the header export. GUI thread only.
struct RegisterMirrors {
    std::uint8_t ControlSettings0 = 0;
    std::uint8_t ControlSettings1 = 0;
    std::uint8_t ProxThresholds = 0;
    std::uint8_t TouchThresholdMult = 0;
    std::uint8_t TouchThresholdShifter = 0;
    std::uint8_t PMProxThresholds = 0;
    std::uint16_t ClickThreshold = 0;
    std::uint8_t NTProxThresholds = 0;
    std::uint8_t NTTouchThMultiplier = 0;
    std::uint8_t NTTouchThresholdShifter = 0;
    std::uint8_t FilterSettings0 = 0;
    // Damping values; their low byte is sent.
    std::int32_t XYBeta = 0;
    std::int32_t HoverBeta = 0;
    std::int32_t PM_CS_Beta = 0;
    std::int32_t PM_LP_CS_Beta = 0;
    std::int32_t CSBETA = 0;
    std::uint8_t FilterHaltValue = 0;
    std::uint8_t TimeoutLength = 0;
    std::uint8_t ModeTime = 0;
    std::uint8_t LPSleepValue = 0;
    std::uint8_t SleepValue = 0;
    std::uint8_t PMSetup0 = 0x40;
    std::uint8_t PMTxHigh = 0x7F;
    std::uint8_t PMTxLow = 0xFF;
    std::uint8_t ProxSettings0 = 0x24;
    std::uint8_t ProxSettings1 = 0x72;
    std::uint8_t ProxSettings2 = 0x15;
    std::uint8_t ProxSettings3 = 0x43;
    std::uint8_t DbProx = 0x44;
    std::uint8_t DbTouchClick = 0x44;
    // Copy of the active-channel block: one word per Tx row.
    std::array<std::uint16_t, 15> FChannelsActive{};
    bool FClickPress = false; // "Snap / Click Enable" as last built
    bool FRedoATI = false;    // the next control write carries the redo-ATI bit
};

// The blocks written from mirrors alone.
enum class MirroredBlock { Control, Thresholds, Filters, Timing, ProxHardware, Debounce };

// One mirror in a block: a byte, a word (high byte first) or the low byte of a 32-bit value.
using MirrorField = std::variant<std::uint8_t RegisterMirrors::*, std::uint16_t RegisterMirrors::*,
                                 std::int32_t RegisterMirrors::*>;

struct MirroredBlockLayout {
    MirroredBlock Block;
    std::uint8_t Address;
    std::vector<MirrorField> Fields; // in block order
    // The write length, address byte included.
    int Length() const;
};

// Every mirrored block, in register order.
const std::vector<MirroredBlockLayout>& MirroredBlockLayouts();
const MirroredBlockLayout& LayoutOf(MirroredBlock Block);
RegisterBlock BuildBlock(const RegisterMirrors& Mirrors, MirroredBlock Block);

// The blocks sent straight from their controls.
RegisterBlock BuildATIBlock(std::uint16_t Target, std::uint8_t CValue, std::uint16_t NTTarget, std::uint8_t NTCValue);
RegisterBlock BuildPMATIBlock(std::uint16_t Target, std::uint8_t CValue);
RegisterBlock BuildIOBlock(std::uint8_t PortB, std::uint8_t PortD);

// Bits of ControlSettings0 that go out once and are cleared after a successful send.
inline constexpr std::uint8_t kCS0Reseed = 0x02, kCS0RedoATI = 0x04, kCS0PMReseed = 0x10, kCS0AckReset = 0x80;
inline constexpr std::uint8_t kCS0OneShotBits = kCS0Reseed | kCS0RedoATI | kCS0PMReseed | kCS0AckReset;
inline constexpr std::uint8_t kCS0EventMode = 0x01, kCS0ProxMode = 0x08, kCS0SingleXY = 0x20, kCS0AutoMode = 0x40;
inline constexpr std::uint8_t kCS1ClickEnable = 0x01, kCS1LowPower = 0x02, kCS1SleepEnable = 0x04,
                              kCS1PMReverse = 0x08, kCS1PMProxEventOff = 0x10, kCS1ClickEventOff = 0x20,
                              kCS1TouchEventOff = 0x40, kCS1ProxEventOff = 0x80;

// The control panel's choice. ChargingMode: 0 "Normal Mode", 1 "Prox Mode", 2 "Auto".
struct ControlChoice {
    int ChargingMode = 0;
    bool SingleXY = false;
    bool EventMode = false;
    bool ClickEnable = false;
    bool LowPowerCharging = false;
    bool SleepEnable = false;
    bool PMReverse = false;
    bool ProxEvent = true;
    bool TouchEvent = true;
    bool ClickEvent = true;
    bool PMProxEvent = true;
};
// Rebuilds ControlSettings0 (the one-shot bits kept; "Auto" keeps the proximity-mode bit as it was) and
// ControlSettings1.
void ApplyControlChoice(RegisterMirrors& Mirrors, const ControlChoice& Choice);

struct FilterChoice {
    bool StaticFilter = false; // "Static Filter" chosen
    bool TouchFilter = true;
    bool HoverFilter = true;
    bool PMCountFilter = true;
    bool NMCountFilter = true;
};
// Rebuilds bits 0 to 4 of FilterSettings0.
void ApplyFilterChoice(RegisterMirrors& Mirrors, const FilterChoice& Choice);

// The proximity hardware dialog's choice; indexes are the combo boxes' item indexes.
struct ProxHardwareChoice {
    bool IncPhase = false;
    bool AnaDead = true;
    bool CRxCoupling = true;
    bool LowPower = false;
    bool NoiseDetect = true;
    bool Sync = false;
    int SyncEdge = 0;
    int ProxClock = 7;
    int StableTime = 0;
    int OpAmpBias = 1;
    int VTrip = 5;
    int UpLength = 4;
    int PassLength = 3;
};
// Sets the bits the dialog owns in ProxSettings0 .. ProxSettings3; the other bits keep their values.
void ApplyProxHardwareChoice(RegisterMirrors& Mirrors, const ProxHardwareChoice& Choice);

// The debounce counts (item indexes of the six lists).
struct DebounceChoice {
    int ProxSet = 4;
    int ProxClear = 4;
    int TouchSet = 0;
    int TouchClear = 0;
    int ClickSet = 1;
    int ClickClear = 1;
};
void ApplyDebounceChoice(RegisterMirrors& Mirrors, const DebounceChoice& Choice);
