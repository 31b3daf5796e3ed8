// The chip device component: published set-up with its setters, the set-up run, the version read and stream start.
#include "devicelink/KelvraZRC664.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {
// Upper bound for SetAdjustableDUTVoltage; a request of 6.0 is stored as 5.5.
constexpr double kMaxAdjustableVoltage = 5.5;
// Ceiling for a parsed I2C address, so a parsed 0x1FF is stored as 0x7F.
constexpr std::uint32_t kMaxI2CAddress = 0x7F;
} // namespace

TZRC664Device::TZRC664Device() = default;

TZRC664Device::~TZRC664Device() = default;

void TZRC664Device::SetDUTVoltage(TZRCDUTVoltage value)
{
    F664DUTVoltage = value;
    // The adjustable case leaves FDUTVoltage as it was and only turns FUseAdjust on, so the base
    // keeps its last fixed choice next to the adjustable one.
    switch (value) {
    case TZRCDUTVoltage::v3_3V:
        FDUTVoltage = TDUTVoltage::dv3_3V;
        FUseAdjust = false;
        break;
    case TZRCDUTVoltage::v5V:
        FDUTVoltage = TDUTVoltage::dv5V;
        FUseAdjust = false;
        break;
    case TZRCDUTVoltage::vAdjustable:
        // Uses the value last given to SetAdjustableDUTVoltage, which already wrote
        // FAdjustableVoltage itself, so the order of the two setters gives the same result.
        FAdjustableVoltage = F664AdjustableVoltage;
        FUseAdjust = true;
        break;
    }
}

void TZRC664Device::SetAdjustableDUTVoltage(double value)
{
    // std::clamp would hand a NaN back unchanged, since every comparison with it is false, so it
    // is refused before clamping.
    if (std::isnan(value))
        return;
    // A negative supply has no meaning for the dongle.
    F664AdjustableVoltage = std::clamp(value, 0.0, kMaxAdjustableVoltage);
    FAdjustableVoltage = F664AdjustableVoltage;
}

void TZRC664Device::SetCommsSpeed(TCommsSpeed value)
{
    F664CommsSpeed = value;
    FCommsSpeed = value;
}

void TZRC664Device::SetLSVoltage(TVoltageFollow value)
{
    F664LSVoltage = value;
    FLSVoltage = value;
}

void TZRC664Device::SetCommsType(TZRC664CommsType value)
{
    F664CommsType = value;
    // Any value other than c664_SPI selects I2C in the base.
    FCommsType = value == TZRC664CommsType::c664_SPI ? TCommsType::ctSPI : TCommsType::ctI2C;
}

void TZRC664Device::SetI2CType(TI2CType value)
{
    F664I2CType = value;
    FI2CType = value;
}

void TZRC664Device::SetI2CPullUpResistors(TPullUpResistors value)
{
    F664PullUpResistors = value;
    FPullUpResistors = value;
}

void TZRC664Device::SetI2CReadyPin(TReadyPin value)
{
    F664ReadyPin = value;
    FReadyPin = value;
}

void TZRC664Device::SetI2CStopCommand(TI2CStopCommand value)
{
    F664StopCommand = value;
    FStopCommand = value;
}

void TZRC664Device::SetI2CPolling(TI2CPolling value)
{
    F664Polling = value;
    FPolling = value;
}

std::string TZRC664Device::I2CAddress() const
{
    // Room for two digits and the terminator; a byte never needs more, e.g. 0x74 gives "74".
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(F664I2CAddress));
    return text;
}

void TZRC664Device::SetI2CAddress(std::string_view value)
{
    // An empty result leaves both the held and the base address unchanged.
    const auto parsed = HexToInt(value);
    if (!parsed)
        return;
    // Eight digits may carry the sign bit; as an address that is simply far above 7F.
    const std::uint32_t address = static_cast<std::uint32_t>(*parsed);
    // For example, "1FF" parses to 0x1FF and is stored as 0x7F.
    F664I2CAddress = static_cast<std::uint8_t>(std::min(address, kMaxI2CAddress));
    FI2CAddress = F664I2CAddress;
}

// Runs every setter again, so the base fields match the held values even if the base ones were
// changed since.
void TZRC664Device::CopySetupToBase()
{
    FAdjustableVoltage = F664AdjustableVoltage;
    SetDUTVoltage(F664DUTVoltage);
    SetCommsSpeed(F664CommsSpeed);
    SetLSVoltage(F664LSVoltage);
    SetCommsType(F664CommsType);
    SetI2CType(F664I2CType);
    SetI2CPullUpResistors(F664PullUpResistors);
    SetI2CReadyPin(F664ReadyPin);
    SetI2CStopCommand(F664StopCommand);
    SetI2CPolling(F664Polling);
    FI2CAddress = F664I2CAddress;
}

std::uint16_t TZRC664Device::SetupUB()
{
    // The copy must come first so the base set-up runs with this component's values.
    CopySetupToBase();
    return TKVR391Class::SetupUB();
}

std::uint16_t TZRC664Device::SetupUB(double& SelectedAdjustableVoltage)
{
    CopySetupToBase();
    return TKVR391Class::SetupUB(SelectedAdjustableVoltage);
}

std::uint16_t TZRC664Device::GetVersion(std::uint16_t& ICVersion)
{
    ICVersion = 0;
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    // High byte from 0xB6, low byte from 0xB7, read only when the first read returned 0; 0x12 and
    // 0x34 give 0x1234.
    std::uint16_t r = ReadReg(0xB6, high);
    if (r == 0)
        r = ReadReg(0xB7, low);
    if (r == 0)
        ICVersion = static_cast<std::uint16_t>(high << 8 | low);
    return r;
}

std::uint16_t TZRC664Device::StartStreaming()
{
    auto setup = std::make_unique<TKvrByteArray>();
    (*setup)[0] = 1;
    // The 32 bytes sent are 1, then 28 bytes of 0xFE, then 0xFF, 0 and 0xFE.
    std::fill_n(setup->begin() + 1, 28, 0xFE);
    (*setup)[29] = 0xFF;
    (*setup)[30] = 0;
    (*setup)[31] = 0xFE;
    return TKVR391Class::StartStreaming(32, *setup);
}

void ApplyFormFileValues(TZRC664Device& device)
{
    // With 3.3 V chosen, the 5.0 V that follows is only held for a later switch to adjustable.
    device.SetDUTVoltage(TZRCDUTVoltage::v3_3V);
    device.SetAdjustableDUTVoltage(5.0);
    device.SetCommsSpeed(TCommsSpeed::csFast);
    device.SetLSVoltage(TVoltageFollow::vfVDDHI);
    device.SetCommsType(TZRC664CommsType::c664_I2C);
    device.SetI2CType(TI2CType::RDY_ActiveHigh);
    device.SetI2CPullUpResistors(TPullUpResistors::prConnected);
    device.SetI2CReadyPin(TReadyPin::rpPin10);
    device.SetI2CStopCommand(TI2CStopCommand::scUseStop);
    device.SetI2CPolling(TI2CPolling::ipNoPolling);
    device.SetI2CAddress("74");
}
