// The main window's answer to a change of the connected dongles: which dongle it works with, whether its
// firmware is recent enough, and which controls may be used; and the look-up of the maker's firmware updater.
#include "MainUnit.h"

#include "devicelink/HIDToolsErrorCodes.h"
#include "platform/UpdaterRegistry.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/Demo12KeyUnit.h"
#include "windows/MouseUnit.h"
#include "windows/RGBUnit.h"

#include <QFileInfo>

namespace {

const QString kUpdaterProgram = QStringLiteral("/Kelvra Brantel.exe");
const QString kMinVerFile = QStringLiteral("/minver.ini");
const QString kNoPermission = QStringLiteral("No permission to open the USB dongle! Install the udev rule "
                                             "resources/udev/70-kelvra-dongle.rules and plug the dongle in again.");

bool IsUsableProductID(std::uint16_t id)
{
    switch (id) {
    case 0x0102: case 0x0103: case 0x0105: case 0x0108: case 0x0407:
        return true;
    default:
        return (id >> 8) == 0x01;
    }
}

// Takes back the newest line with this text, once it no longer holds.
void RemoveLastLine(TKvrListBox& box, const QString& text)
{
    const QString line = box.ItemsPrefix() + text;
    for (int i = box.Count() - 1; i >= 0; --i) {
        if (box.Item(i) == line) {
            box.KvrDelete(i);
            return;
        }
    }
}

QString Hex4(unsigned value)
{
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void TZRC774MainForm::CheckUpdaterInstalled()
{
    // An unreadable entry counts as no updater; no matching entry leaves what was found before.
    const std::optional<UpdaterRegistryEntry> entry = readUpdaterRegistry();
    if (!entry) {
        Acceptance.FUpdaterInstalled = false;
    } else if (entry->found) {
        Acceptance.FUpdaterPath = entry->installDir;
        Acceptance.FUpdaterInstalled = !Acceptance.FUpdaterPath.isEmpty() && QFileInfo::exists(Acceptance.FUpdaterPath + kUpdaterProgram);
    }
    // Without the updater the minimum versions the program ships stand in, so that a dongle is still
    // checked (and not refused for want of a file).
    QString minVerPath;
    if (Acceptance.FUpdaterInstalled)
        minVerPath = Acceptance.FUpdaterPath + kMinVerFile;
    else
        minVerPath = ShippedMinVerFile();
    Acceptance.FCheckVer = false;
    if (QFileInfo::exists(minVerPath)) {
        if (const std::optional<TMinVer> minVer = ReadMinVerFile(minVerPath)) {
            Acceptance.FMinVer = *minVer;
            Acceptance.FCheckVer = true;
        }
    }
}

void TZRC774MainForm::KelvraDevList1DeviceChange(TKelvraDevList*, bool)
{
    if (Acceptance.FInDeviceChange) {
        Acceptance.FDeviceChangePending = true;
        return;
    }
    Acceptance.FInDeviceChange = true;
    do {
        Acceptance.FDeviceChangePending = false;
        DeviceChange();
    } while (Acceptance.FDeviceChangePending);
    Acceptance.FInDeviceChange = false;
}

void TZRC774MainForm::KelvraDevList1HotPlugLost(TKelvraDevList*, const std::string& Reason)
{
    MessageBox->KvrAddItem(QStringLiteral("Plugging and unplugging dongles is no longer detected: ") +
                               QString::fromStdString(Reason),
                           TKvrItemType::aError);
}

void TZRC774MainForm::SetDongleButtonsEnabled(bool Enabled)
{
    StartButton->setEnabled(Enabled);
    StreamSetupButton->setEnabled(Enabled);
    PowerButton->setEnabled(Enabled);
}

void TZRC774MainForm::DeviceChange()
{
    // The list and the dongle's class are found afresh below.
    DevListBox->KvrClear();
    FCTSetup = false;
    FPD69 = false;
    const TUBData& devices = KelvraDevList1->HidDevices();
    const auto listNames = [this, &devices] {
        QStringList names;
        for (const std::string& name : devices.Name)
            names << QString::fromStdString(name);
        DevListBox->KvrAddStrings(names, TKvrItemType::aInfo);
    };

    std::uint16_t supplyProductID = 0;
    if (devices.Count == 0) {
        // No dongle left: a running stream has lost its device.
        if (FIsStreaming || FIsPaused) {
            ResetStreamingState();
            MessageBox->KvrAddItem(QStringLiteral("Streaming device disconnected!"), TKvrItemType::aError);
        }
        if (!FUpdating)
            MessageBox->KvrAddItem(QStringLiteral("No compatible device(s) connected!"), TKvrItemType::aError);
    } else {
        // Valid until the firmware check below says otherwise; an updater installed meanwhile is found now.
        FValidFirmware = true;
        if (!Acceptance.FUpdaterInstalled)
            CheckUpdaterInstalled();

        // The dongle in use stays selected while it is still plugged in; the list is then only written again.
        bool relisting = false;
        bool accessGranted = false;
        if (KelvraHidTool1->DeviceSelected()) {
            if (KelvraHidTool1->ReselectDevice()) {
                // The dongle refused for want of access rights opens now: it is accepted as a new one.
                accessGranted = Acceptance.FAccessRefused && KelvraHidTool1->CurrentDevice()->isOpen();
                relisting = !accessGranted;
            } else {
                FInfoStr.clear();
                if (FIsStreaming || FIsPaused) {
                    ResetStreamingState();
                    MessageBox->KvrAddItem(QStringLiteral("Streaming device disconnected!"), TKvrItemType::aError);
                }
                KelvraHidTool1->SetCurrentDevice(0);
            }
        } else {
            KelvraHidTool1->SetCurrentDevice(0);
        }

        // A dongle of a class this program does not know is listed, but nothing can be started on it.
        const std::uint16_t productID = KelvraHidTool1->ProductID();
        if (!IsUsableProductID(productID)) {
            listNames();
            DevListBox->KvrSetItemIndex(0);
            SetDongleButtonsEnabled(false);
            FValidFirmware = false;
            return;
        }

        // A newly selected dongle: announce it and look for an RF module behind it.
        bool rfModule = false;
        bool rfError = false;
        if (!relisting) {
            if (accessGranted)
                RemoveLastLine(*MessageBox, kNoPermission);
            MessageBox->KvrAddItem(QStringLiteral("Compatible device(s) detected"), TKvrItemType::aInfo);
            // No command can reach a dongle this user may not open: say why instead of letting each one fail.
            const hid::HidDevice* device = KelvraHidTool1->CurrentDevice();
            Acceptance.FAccessRefused = device != nullptr && device->accessDenied();
            if (Acceptance.FAccessRefused) {
                MessageBox->KvrAddItem(kNoPermission, TKvrItemType::aError);
                listNames();
                DevListBox->KvrSetItemIndex(0);
                SetDongleButtonsEnabled(false);
                FValidFirmware = false;
                return;
            }
            // Shown before the next command blocks; painting only, no other event is handled here.
            MessageBox->viewport()->repaint();
            if (productID != 0x0407) {
                const std::uint16_t result = KelvraHidTool1->DetectRFModule(rfModule);
                if (rfModule)
                    MessageBox->KvrAddItem(QStringLiteral("RF module detected"), TKvrItemType::aInfo);
                if (result != 0 && (result & 0xFF) != 0xFF) {
                    AddError(result);
                    rfError = true;
                }
            }
        }

        // With the PD-69 demo device the third list entry is the one worked with.
        if (productID == 0x0407) {
            KelvraHidTool1->SetCurrentDevice(2);
            FPD69 = true;
        }
        listNames();
        if (rfModule)
            DevListBox->SetItem(0, QStringLiteral(" Kelvra - WL344"));
        DevListBox->KvrSetItemIndex(0);
        if (relisting)
            return;

        // Firmware check: a dongle older than its class's minimum is refused, and an update is offered.
        bool checked = false;
        if (FFirmwareCheck && !rfError) {
            checked = true;
            FProductID = rfModule ? 0x0104 : productID;
            if (!Acceptance.FCheckVer) {
                MessageBox->KvrAddItem(QString(), TKvrItemType::aError);
                MessageBox->KvrAddItem(QStringLiteral("Error checking USB Dongle firmware version!"), TKvrItemType::aError);
                MessageBox->KvrAddItem(QString(), TKvrItemType::aError);
                SetDongleButtonsEnabled(false);
                FValidFirmware = false;
                ShowMessage(DialogService::Kind::Error,
                            QStringLiteral("Error checking USB Dongle firmware version!\n"
                                           "Please reinstall the application or contact Kelvra for support."));
                return;
            }
            if (const std::optional<std::int32_t> minimum = MinimumForClass(FProductID, Acceptance.FMinVer)) {
                const std::uint16_t result = KelvraHidTool1->GetUBFWVersion(FFirmwareVersion);
                if (result != 0) {
                    AddError(result);
                } else if (FirmwareOutdated(FProductID, FFirmwareVersion, *minimum)) {
                    MessageBox->KvrAddItem(QStringLiteral("USB Dongle firmware is outdated!"), TKvrItemType::aError);
                    DevListBox->SetItem(0, DevListBox->Item(0) + QStringLiteral("  -  OUTDATED"));
                    SetDongleButtonsEnabled(false);
                    FValidFirmware = false;
                    if (!Acceptance.FUpdaterInstalled) {
                        ShowMessage(DialogService::Kind::Warning,
                                    QStringLiteral("The connected USB Dongle firmware is outdated!"));
                    } else if (!FUpdating) {
                        const DialogService::Button answer =
                            ShowMessage(DialogService::Kind::Warning,
                                        QStringLiteral("The connected USB Dongle firmware is outdated!\n\n"
                                                       "Do you want to update the firmware now?"),
                                        DialogService::Yes | DialogService::No);
                        if (answer == DialogService::Yes) {
                            if (FProductID == 0x0104)
                                ShowMessage(DialogService::Kind::Warning,
                                            QStringLiteral("Please turn off the RF Module and connect it directly to "
                                                           "the USB cable, click 'OK' to continue..."));
                            if (launchProgram(Acceptance.FUpdaterPath + kUpdaterProgram)) {
                                FUpdating = true;
                                MessageBox->KvrAddItem(QStringLiteral("Updating Firmware..."), TKvrItemType::aInfo);
                            }
                        }
                    }
                } else {
                    if (FUpdating) {
                        FUpdating = false;
                        MessageBox->KvrAddItem(QStringLiteral("Firmware update completed"), TKvrItemType::aInfo);
                    }
                    SetDongleButtonsEnabled(true);
                }
            } else if (FProductID == 0x0407) {
                SetDongleButtonsEnabled(true);
            } else {
                SetDongleButtonsEnabled(true);
                ShowMessage(DialogService::Kind::Warning,
                            QStringLiteral("The connected Configuration Tool might not be fully supported by this "
                                           "application!"));
            }
        } else {
            SetDongleButtonsEnabled(true);
        }

        // A checked dongle's info text: its firmware version and, when wired, its IDs and serial number.
        if (checked) {
            RebuildToolTips();
            const QString hex = QString::number(FFirmwareVersion, 16).toUpper().rightJustified(4, QLatin1Char('0'));
            FInfoStr = QStringLiteral("Firmware Version : ") + hex.left(2) + QStringLiteral(".") + hex.mid(2, 2);
            if (!rfModule) {
                FInfoStr += QStringLiteral("\rVendor ID : ") + Hex4(KelvraHidTool1->VendorID()) +
                            QStringLiteral("\rProduct ID : ") + Hex4(KelvraHidTool1->ProductID()) +
                            QStringLiteral("\rSerial Number : ") + QString::fromStdString(KelvraHidTool1->SerialNumber());
            }
        }
        // The dongle selected now, not a class left from an earlier one.
        if (KelvraHidTool1->ProductID() == 0x0101) {
            MessageBox->KvrAddItem(QStringLiteral("The UB384 is not supported by the application!"), TKvrItemType::aError);
            ShowMessage(DialogService::Kind::Warning, QStringLiteral("The UB384 is not supported by this application!"));
            SetDongleButtonsEnabled(false);
        }
        supplyProductID = KelvraHidTool1->ProductID();
    }

    // Classes 0x0102 and 0x0103 supply 3.3 V only and get no compensation write.
    QPushButton* writeComp = ChannelSetupForm != nullptr ? ChannelSetupForm->WriteCompButton : nullptr;
    if (supplyProductID == 0x0102 || supplyProductID == 0x0103) {
        if (writeComp != nullptr)
            writeComp->setEnabled(false);
        if (VoltageCombo->currentIndex() != 0) {
            VoltageCombo->setCurrentIndex(0);
            VoltageComboClick(VoltageCombo);
        }
        // These dongles supply 3.3 V only: whatever this one answered, the list and every later set-up say so.
        VoltageCombo->setCurrentIndex(0);
        ZRC664Device1->SetDUTVoltage(TZRCDUTVoltage::v3_3V);
        VoltageCombo->setEnabled(false);
    } else {
        VoltageCombo->setEnabled(true);
        if (writeComp != nullptr)
            writeComp->setEnabled(true);
    }

    // So that the lines just added are seen.
    if (MessagesCategory->collapsed())
        MessagesCategory->Expand();
}

void TZRC774MainForm::ResetStreamingState()
{
    FIsStreaming = false;
    FIsPaused = false;
    FPowerOn = false;
    FCTSetup = false;
    StartButton->setText(QStringLiteral("Start"));
    PowerButton->setText(QStringLiteral("Power On"));
    PauseButton->setText(QStringLiteral("Pause"));
    PauseButton->setEnabled(false);
    Setdeviceaddress1->setEnabled(true);
    CloseStreamWindows();
}

void TZRC774MainForm::CloseStreamWindows()
{
    // No button stays held and no tap timer runs once the frames have stopped.
    Mouse.ReleaseAll();
    for (QWidget* window : {static_cast<QWidget*>(ChannelSetupForm), static_cast<QWidget*>(Demo12KeyForm),
                            static_cast<QWidget*>(MouseForm), static_cast<QWidget*>(RGBForm)}) {
        if (window != nullptr && window->isVisible())
            window->close();
    }
    for (QPushButton* button : {ChannelSetupButton, Demo12KeyButton, MouseCtrlButton, SD69DemoButton, PD69DemoButton,
                                WheelButton, TrackpadButton})
        button->setEnabled(false);
    ExportH->setEnabled(false);
}

void TZRC774MainForm::AddError(std::uint16_t Code)
{
    MessageBox->KvrAddItem(QString::fromStdString(GetErrorText(Code)), TKvrItemType::aError);
}

DialogService::Button TZRC774MainForm::ShowMessage(DialogService::Kind Kind, const QString& Text, int Buttons)
{
    const QString title = Kind == DialogService::Kind::Error ? QStringLiteral("Error") : QStringLiteral("Warning");
    return dialogService().messageBox(this, Kind, title, Text, Buttons);
}
