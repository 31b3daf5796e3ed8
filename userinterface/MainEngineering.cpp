// The main window's engineering commands: bootloader check, version read, one-byte memory read and register
// write, I2C sub-address, supply voltage and the option boxes; and the proximity hardware and device address
// dialogs it opens.
#include "MainUnit.h"

#include "devicelink/Kelvra.h"
#include "platform/DialogService.h"
#include "widgets/EventHooks.h"
#include "windows/AddressUnit.h"
#include "windows/ProxHWUnit.h"

#include <memory>

namespace {

// The bootloader check reads one byte from this I2C address and compares it with kBootloaderMark;
// only an exact match counts as present.
constexpr std::uint8_t kBootloaderAddress = 0xFF;
constexpr std::uint8_t kBootloaderMark = 0xA5;

// A check box's caption is bold while it is ticked.
void ShowBoldWhenTicked(QCheckBox* Box)
{
    // Returns early when the weight already matches the tick, so the font is set only on a real
    // change.
    QFont font = Box->font();
    if (font.bold() == Box->isChecked())
        return;
    font.setBold(Box->isChecked());
    Box->setFont(font);
}

// A byte from a hexadecimal edit of the memory map, or nothing after the error line that names the field.
std::optional<std::uint8_t> HexByte(TKvrListBox& Messages, const QString& Field, const QLineEdit* Edit)
{
    const FieldRead read = ReadHexField(Field, Edit->text(), 0xFF);
    if (!read.Value) {
        // The caller only returns on nullopt, so this error line is the only feedback for a bad
        // field.
        Messages.KvrAddItem(read.Error, TKvrItemType::aError);
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*read.Value);
}

bool Empty(const QLineEdit* Edit)
{
    // Whitespace-only text counts as empty, so it gets the "not specified" message rather than a
    // hex parse error.
    return Edit->text().trimmed().isEmpty();
}

} // namespace

void TZRC774MainForm::ConnectEngineering()
{
    // Binds a button's clicked signal to a member handler and passes the button itself as the
    // sender argument.
    const auto click = [this](QPushButton* button, void (TZRC774MainForm::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] { (this->*handler)(button); });
    };
    click(CheckBootloaderButton, &TZRC774MainForm::CheckBootloaderButtonClick);
    click(GetVersionButton, &TZRC774MainForm::GetVersionButtonClick);
    click(ReadMMButton, &TZRC774MainForm::ReadMMButtonClick);
    click(WriteMMButton, &TZRC774MainForm::WriteMMButtonClick);
    click(ProxHWSettingsButton, &TZRC774MainForm::ProxHWSettingsButtonClick);
    new ClickFilter(DataMissLabel, [this] { DataMissLabelClick(DataMissLabel); });
    // toggled also fires when the tick is changed in code, so the bold caption follows every
    // change of state, not only user clicks.
    connect(SettingsATICheck, &QCheckBox::toggled, this, [this] { SettingsATICheckClick(SettingsATICheck); });
    connect(ReadOnStartCheck, &QCheckBox::toggled, this, [this] { ReadOnStartCheckClick(ReadOnStartCheck); });
    connect(DemoSettingsCheck, &QCheckBox::toggled, this, [this] { DemoSettingsCheckClick(DemoSettingsCheck); });
    // Lists chosen from by the user only.
    connect(I2CAddressCombo, &QComboBox::activated, this, [this] { I2CAddressComboChange(I2CAddressCombo); });
    connect(VoltageCombo, &QComboBox::activated, this, [this] { VoltageComboClick(VoltageCombo); });
    connect(Setdeviceaddress1, &QAction::triggered, this, [this] { Setdeviceaddress1Click(Setdeviceaddress1); });
    // Both memory-map edits get an upper-case validator and a key filter that hands each key to
    // HexKeyPress.
    for (QLineEdit* edit : {MMAddressEdit, MMDataEdit}) {
        edit->setValidator(new UpperCaseValidator(edit));
        new KeyPressFilter(edit, [](QChar& Key) { HexKeyPress(Key); });
    }
}

void TZRC774MainForm::CheckBootloaderButtonClick(QObject*)
{
    // RunChipCommand runs the lambda and reports its return value in run.Code; kCommandRefused
    // means the command never went out.
    const ChipCommandResult run = RunChipCommand([this]() -> std::uint16_t {
        const auto data = std::make_unique<TKvrByteArray>();
        const std::uint16_t code = KelvraHidTool1->I2CRead(kBootloaderAddress, 1, *data);
        // A failed read returns its code before the byte is looked at, so no present/absent line
        // is added.
        if (code != 0)
            return code;
        if ((*data)[0] == kBootloaderMark)
            MessageBox->KvrAddItem(QStringLiteral("Bootloader present"), TKvrItemType::aInfo);
        else
            MessageBox->KvrAddItem(QStringLiteral("No Bootloader"), TKvrItemType::aError);
        return 0;
    });
    // A refusal adds no error line here; any other non-zero code is reported through AddError.
    if (run.Code != 0 && run.Code != kCommandRefused)
        AddError(run.Code);
}

void TZRC774MainForm::GetVersionButtonClick(QObject*)
{
    // The identification shows its own lines; a failed read there has already powered the chip off.
    const ChipCommandResult run = RunChipCommand([this]() -> std::uint16_t {
        IdentifyDevice(true);
        // The lambda always returns 0, so run.Code can only be non-zero from RunChipCommand
        // itself.
        return 0;
    });
    if (run.Code != 0 && run.Code != kCommandRefused)
        AddError(run.Code);
}

void TZRC774MainForm::ReadMMButtonClick(QObject*)
{
    // The send check comes before the fields are checked, so no field errors appear while commands
    // cannot go.
    if (!CanSendCommand())
        return;
    if (Empty(MMAddressEdit)) {
        MessageBox->KvrAddItem(QStringLiteral("No address specified!"), TKvrItemType::aError);
        return;
    }
    const std::optional<std::uint8_t> address = HexByte(*MessageBox, QStringLiteral("Address"), MMAddressEdit);
    if (!address)
        return;
    // The read goes to the chip as it is: no wake-up in event mode.
    const ChipCommandResult run = RunChipCommand(
        [this, address]() -> std::uint16_t {
            const auto data = std::make_unique<TKvrByteArray>();
            const std::uint16_t code = KelvraHidTool1->I2CRead(std::uint16_t{*address}, 1, *data);
            if (code == 0)
                MMDataEdit->setText(QStringLiteral("%1").arg((*data)[0], 2, 16, QLatin1Char('0')).toUpper());
            return code;
        },
        false);
    if (run.Code != 0 && run.Code != kCommandRefused)
        AddError(run.Code);
}

void TZRC774MainForm::WriteMMButtonClick(QObject*)
{
    if (!CanSendCommand())
        return;
    // Both fields are checked before either is parsed, so one combined message covers a missing
    // address or missing data.
    if (Empty(MMAddressEdit) || Empty(MMDataEdit)) {
        MessageBox->KvrAddItem(QStringLiteral("No address or data specified!"), TKvrItemType::aError);
        return;
    }
    const std::optional<std::uint8_t> address = HexByte(*MessageBox, QStringLiteral("Address"), MMAddressEdit);
    if (!address)
        return;
    // The address is parsed first, so a bad address stops the write before the data field is
    // reported.
    const std::optional<std::uint8_t> data = HexByte(*MessageBox, QStringLiteral("Data"), MMDataEdit);
    if (!data)
        return;
    // Success adds no line; a failure has added its own.
    WriteRegisterChecked(*address, *data);
}

void TZRC774MainForm::DataMissLabelClick(QObject*)
{
    // ZRC664Device1StreamingDataMissed shows the label again on the next missed frame outside
    // event mode.
    DataMissLabel->hide();
}

void TZRC774MainForm::SettingsATICheckClick(QObject*)
{
    ShowBoldWhenTicked(SettingsATICheck);
}

void TZRC774MainForm::ReadOnStartCheckClick(QObject*)
{
    ShowBoldWhenTicked(ReadOnStartCheck);
}

void TZRC774MainForm::DemoSettingsCheckClick(QObject*)
{
    ShowBoldWhenTicked(DemoSettingsCheck);
}

void TZRC774MainForm::I2CAddressComboChange(QObject*)
{
    const int index = I2CAddressCombo->currentIndex();
    // Only entries 0 to 3 are handled; a larger index or no selection (-1) changes nothing.
    if (index < 0 || index > 3)
        return;
    TZRC664Device& device = *ZRC664Device1;
    // The index picks an address from 0x44 to 0x47, stored as a hex string; for example index 2
    // gives "46".
    device.SetI2CAddress(QString::number(0x44 + index, 16).toStdString());
    // The stored string is parsed back, and 0 is used if it does not parse; the other I2C settings
    // come unchanged from the device record.
    const auto address = static_cast<std::uint8_t>(HexToInt(device.I2CAddress()).value_or(0));
    const std::uint16_t code = KelvraHidTool1->ConfigI2C(device.I2CType(), device.I2CPullUpResistors(), address,
                                                         device.I2CReadyPin(), device.I2CStopCommand(),
                                                         device.I2CPolling());
    if (code != 0)
        AddError(code);
}

void TZRC774MainForm::VoltageComboClick(QObject*)
{
    // Entry 1 selects 1.8 V through the adjustable setting; every other entry selects 3.3 V.
    const bool low = VoltageCombo->currentIndex() == 1;
    const std::uint16_t code =
        low ? KelvraHidTool1->SetDUTVoltage(1.8) : KelvraHidTool1->SetDUTVoltage(TDUTVoltage::dv3_3V);
    if (code != 0) {
        AddError(code);
        // The dongle kept the supply it had: the list shows that one again, and the next set-up uses it.
        VoltageCombo->setCurrentIndex(ZRC664Device1->DUTVoltage() == TZRCDUTVoltage::vAdjustable ? 1 : 0);
        return;
    }
    // The device record changes only after the dongle accepted the new supply, so it matches the
    // dongle's state.
    if (low) {
        ZRC664Device1->SetDUTVoltage(TZRCDUTVoltage::vAdjustable);
        ZRC664Device1->SetAdjustableDUTVoltage(1.8);
    } else {
        ZRC664Device1->SetDUTVoltage(TZRCDUTVoltage::v3_3V);
    }
    MessageBox->KvrAddItem(QStringLiteral("Voltage changed successfully"), TKvrItemType::aInfo);
}

void TZRC774MainForm::ProxHWSettingsButtonClick(QObject*)
{
    if (ProxHWDialog != nullptr)
        dialogService().showModal(ProxHWDialog);
}

void TZRC774MainForm::Setdeviceaddress1Click(QObject*)
{
    if (AddressDialog == nullptr)
        return;
    TAddressDialog& dialog = *AddressDialog;
    // The dialog's result is read first; its edit text is read afterwards whatever the result.
    const bool accepted = dialogService().showModal(&dialog) == QDialog::Accepted;
    const QString text = dialog.AddressEdit->text().trimmed();
    const std::optional<std::uint8_t> address = DeviceAddressValue(text);
    // The dialog closes with OK only on an address it took; anything else leaves the one in use.
    if (!accepted || !address) {
        // The edit is reset to the dialog's Adress, so the next opening shows the address in use.
        dialog.AddressEdit->setText(dialog.Adress);
        return;
    }
    // A value of zero stores "74"; otherwise the typed text is stored upper-cased, for example
    // "4a" becomes "4A".
    FAddress = *address == 0 ? QStringLiteral("74") : text.toUpper();
    ZRC664Device1->SetI2CAddress(FAddress.toStdString());
}
