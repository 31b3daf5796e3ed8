// The chip device component the main window uses: the published bus and supply set-up of the chip.
#pragma once

#include "devicelink/KelvraKVR391.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TZRC664CommsType : std::uint8_t { c664_SPI, c664_I2C };

// Owned by the main window (ZRC664Device1); used on the GUI thread only. Each setter keeps its value and
// copies it into the base component's set-up.
class TZRC664Device : public TKVR391Class {
public:
    TZRC664Device();
    ~TZRC664Device() override;

    const std::string& Version() const { return FVersion; }

    TZRCDUTVoltage DUTVoltage() const { return F664DUTVoltage; }
    void SetDUTVoltage(TZRCDUTVoltage value);
    double AdjustableDUTVoltage() const { return F664AdjustableVoltage; }
    // Held to 0..5.5 V; a value that is not a number is refused and the previous one kept.
    void SetAdjustableDUTVoltage(double value);
    TCommsSpeed CommsSpeed() const { return F664CommsSpeed; }
    void SetCommsSpeed(TCommsSpeed value);
    TVoltageFollow LSVoltage() const { return F664LSVoltage; }
    void SetLSVoltage(TVoltageFollow value);
    TZRC664CommsType CommsType() const { return F664CommsType; }
    void SetCommsType(TZRC664CommsType value);
    TI2CType I2CType() const { return F664I2CType; }
    void SetI2CType(TI2CType value);
    TPullUpResistors I2CPullUpResistors() const { return F664PullUpResistors; }
    void SetI2CPullUpResistors(TPullUpResistors value);
    TReadyPin I2CReadyPin() const { return F664ReadyPin; }
    void SetI2CReadyPin(TReadyPin value);
    TI2CStopCommand I2CStopCommand() const { return F664StopCommand; }
    void SetI2CStopCommand(TI2CStopCommand value);
    TI2CPolling I2CPolling() const { return F664Polling; }
    void SetI2CPolling(TI2CPolling value);
    // Two upper-case hexadecimal digits.
    std::string I2CAddress() const;
    // Hexadecimal text; above 7F it is taken as 7F. Text that is not hexadecimal is refused and the
    // previous address kept (address 0 would be the bus's general call).
    void SetI2CAddress(std::string_view value);

    std::uint16_t SetupUB();
    std::uint16_t SetupUB(double& SelectedAdjustableVoltage);
    // 0 unless both version registers were read.
    std::uint16_t GetVersion(std::uint16_t& ICVersion);
    using TKVR391Class::StartStreaming;
    // A short stream with the chip's fixed set-up.
    std::uint16_t StartStreaming();

private:
    void CopySetupToBase();

    std::string FVersion = "2.1.2.265";
    TZRCDUTVoltage F664DUTVoltage = TZRCDUTVoltage::v5V;
    double F664AdjustableVoltage = 5.0;
    TPullUpResistors F664PullUpResistors = TPullUpResistors::prConnected;
    TVoltageFollow F664LSVoltage = TVoltageFollow::vfVDDHI;
    TZRC664CommsType F664CommsType = TZRC664CommsType::c664_SPI;
    TCommsSpeed F664CommsSpeed = TCommsSpeed::csFast;
    TReadyPin F664ReadyPin = TReadyPin::rpPin10;
    TI2CType F664I2CType = TI2CType::RDY_ActiveHigh;
    TI2CStopCommand F664StopCommand = TI2CStopCommand::scUseStop;
    TI2CPolling F664Polling = TI2CPolling::ipNoPolling;
    std::uint8_t F664I2CAddress = 0x20;
};

// Applies the set-up the main window stores for its device component, through the setters, in their order.
void ApplyFormFileValues(TZRC664Device& device);
