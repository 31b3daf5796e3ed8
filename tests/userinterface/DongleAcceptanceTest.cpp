// Tests of dongle acceptance: the firmware check against the minimum versions, the dongle classes, the
// updater, and what plugging and unplugging while streaming does.
#include "MainUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "support/FakeUpdater.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

using Kind = DialogService::Kind;
using Call = RecordingDialogService::Call;

// One simulated dongle. Rows in the table fill it by position, so the field order (product,
// firmware, rf, name, serial, denied) matters. The defaults are product $0102, listed as
// "Simulated UB844", with firmware $00010203.
struct Dongle {
    std::uint16_t productId = 0x0102;
    std::uint32_t firmware = 0x00010203;
    bool rf = false;
    const char* name = "Simulated UB844";
    const char* serial = "SIM0001";
    bool denied = false; // its node cannot be opened for lack of permission
};

// Builds the identity under the Kelvra vendor ID, creates the dongle on the rig's bus and plugs
// it. The open-denied flag for its device id is set after the plug.
std::shared_ptr<sim::SimulatedDongle> plugDongle(WindowSetRig& rig, const Dongle& d)
{
    sim::DongleIdentity id;
    id.vendorId = KelvraVendorID;
    id.productId = d.productId;
    id.firmwareVersion = d.firmware;
    id.rfModule = d.rf;
    id.product = d.name;
    id.serialNumber = d.serial;
    auto dongle = sim::SimulatedDongle::create(rig.bus, id);
    dongle->plug();
    rig.bus->setOpenDenied(dongle->deviceId(), d.denied);
    return dongle;
}

// One expected message box. buttons defaults to Ok, so most rows give only the kind and the text.
struct Box {
    Kind kind;
    QString text;
    int buttons = DialogService::Ok;
};

// Keeps only the message-box calls, in the order they were made.
std::vector<Box> boxes(const RecordingDialogService& dialogs)
{
    std::vector<Box> out;
    for (const auto& r : dialogs.of(Call::MessageBox))
        out.push_back({r.kind, r.text, r.buttons});
    return out;
}

void expectBoxes(const RecordingDialogService& dialogs, const std::vector<Box>& expected)
{
    const std::vector<Box> got = boxes(dialogs);
    // The sizes are asserted first, so the loop below never indexes past either list. Each
    // mismatch is reported with its box index.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, expected[i].kind) << i;
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].buttons, expected[i].buttons) << i;
    }
}

// The lines as they are listed (each starts with the list's one-blank prefix).
QStringList prefixed(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << QStringLiteral(" ") + l;
    return out;
}

std::vector<std::uint8_t> commandBytes(const sim::SimulatedDongle& dongle)
{
    std::vector<std::uint8_t> out;
    for (const auto& c : dongle.commands())
        out.push_back(c.command);
    return out;
}

bool dongleButtons(bool enabled)
{
    const TZRC774MainForm& m = *ZRC774MainForm;
    return m.StartButton->isEnabled() == enabled && m.StreamSetupButton->isEnabled() == enabled &&
           m.PowerButton->isEnabled() == enabled;
}

// Runs the event loop until the first dongle change has been handled.
bool firstChangeHandled()
{
    // With no dongle nothing is listed, but the "No compatible" line still ends the wait.
    return WindowSetRig::waitFor(
        [] { return ZRC774MainForm->DevListBox->Count() > 0 || ZRC774MainForm->MessageBox->Count() > 0; });
}

const QString kOutdatedAsk = QStringLiteral("The connected USB Dongle firmware is outdated!\n\nDo you want to update the firmware now?");
const QString kCheckError = QStringLiteral("Error checking USB Dongle firmware version!\nPlease reinstall the application or contact Kelvra for support.");
const QString kMightNot = QStringLiteral("The connected Configuration Tool might not be fully supported by this application!");
const QString kRFOff = QStringLiteral("Please turn off the RF Module and connect it directly to the USB cable, click 'OK' to continue...");

} // namespace

// Each row sets up the updater files, plugs the dongles, sets the first dongle's faults and queues
// the message-box answers, then creates the windows. It then sets the firmware check and the three
// buttons, waits for the first change and compares every outcome column.
TEST(DongleAcceptance, Table)
{
    // UpdaterWithoutMinVer installs the updater with no minimum-version file. UpdaterWithMinVer
    // writes the row's minVer. UpdaterEntryOtherCase rewrites the registry file under a lower-case
    // section. UpdaterWithoutProgram installs without the program.
    enum Updater { NoUpdater, UpdaterWithoutMinVer, UpdaterWithMinVer, UpdaterEntryOtherCase, UpdaterWithoutProgram };
    struct Case {
        const char* name;
        std::vector<Dongle> dongles;
        Updater updater;
        const char* minVer;
        std::deque<DialogService::Button> answers;
        sim::DongleFaults faults;   // of the first dongle
        bool firmwareCheck;
        bool buttonsBefore;         // the three buttons' state before the change
        QStringList lines;          // the whole message list afterwards
        QStringList devLines;       // the dongle list, as listed
        bool buttons;
        bool valid;                 // FValidFirmware afterwards
        std::vector<Box> boxes;
        std::vector<std::uint8_t> commands; // received by the first dongle
        bool launched;
        int selected;               // the dongle selected afterwards
    };
    const QString compatible = QStringLiteral("Compatible device(s) detected");
    const QString outdated = QStringLiteral("USB Dongle firmware is outdated!");
    const QString ub844 = QStringLiteral(" Simulated UB844");
    // errorForCommand counts the dongle's commands from 1. The commands columns show the first as
    // $16, the RF detection, and the second as $09, the version read; the fault answers that
    // command with errorCode.
    sim::DongleFaults versionFails;
    versionFails.errorForCommand = 2;
    versionFails.errorCode = 0x0902;
    sim::DongleFaults rfFails;
    rfFails.errorForCommand = 1;
    rfFails.errorCode = 0x1603;
    sim::DongleFaults rfTimeout = rfFails;
    rfTimeout.errorCode = 0x16FD; // low byte $FD with a command group: the module is there
    // Firmware is compared against the minimum: $103 is below $0104 and gets "  -  OUTDATED",
    // while $104 passes. RF dongles compare the low byte only: $209 gives 09, below 0A, while $90A
    // gives 0A and passes despite its high byte. The PD69 row alone gets no commands; with two
    // more dongles, entry 2 is selected. The UB384 shows two warnings yet keeps FValidFirmware
    // true.
    const Case cases[] = {
        {"no updater: the shipped minimum versions check the dongle", {{}}, NoUpdater, "", {}, {}, true, true,
         {compatible}, {ub844}, true, true, {}, {0x16, 0x09}, false, 0},
        {"updater entry named in another case counts as no updater", {{}}, UpdaterEntryOtherCase, "", {}, {}, true, true,
         {compatible}, {ub844}, true, true, {}, {0x16, 0x09}, false, 0},
        {"updater entry without its program counts as no updater", {{}}, UpdaterWithoutProgram, "", {}, {}, true, true,
         {compatible}, {ub844}, true, true, {}, {0x16, 0x09}, false, 0},
        {"updater without minimum-version file", {{}}, UpdaterWithoutMinVer, "", {}, {}, true, true,
         {compatible, "", "Error checking USB Dongle firmware version!", ""}, {ub844}, false, false,
         {{Kind::Error, kCheckError}}, {0x16}, false, 0},
        {"minimum-version value not hexadecimal", {{}}, UpdaterWithMinVer, "[UB]\nUB844=01G4\n", {}, {}, true, true,
         {compatible, "", "Error checking USB Dongle firmware version!", ""}, {ub844}, false, false,
         {{Kind::Error, kCheckError}}, {0x16}, false, 0},
        {"0103 below minimum 0104, update declined", {{0x0102, 0x103}}, UpdaterWithMinVer, "[UB]\nUB844=0104\n",
         {DialogService::No}, {}, true, true, {compatible, outdated}, {ub844 + "  -  OUTDATED"}, false, false,
         {{Kind::Warning, kOutdatedAsk, DialogService::Yes | DialogService::No}}, {0x16, 0x09}, false, 0},
        {"0103 below minimum 0104, update started", {{0x0102, 0x103}}, UpdaterWithMinVer, "[UB]\nUB844=0104\n",
         {DialogService::Yes}, {}, true, true, {compatible, outdated, "Updating Firmware..."},
         {ub844 + "  -  OUTDATED"}, false, false,
         {{Kind::Warning, kOutdatedAsk, DialogService::Yes | DialogService::No}}, {0x16, 0x09}, true, 0},
        {"0104 at minimum 0104", {{0x0102, 0x104}}, UpdaterWithMinVer, "[UB]\nUB844=0104\n", {}, {}, true, true,
         {compatible}, {ub844}, true, true, {}, {0x16, 0x09}, false, 0},
        {"RF module: low byte 09 of 0209 below 0A", {{0x0102, 0x209, true}}, UpdaterWithMinVer, "[UB]\nWL344=0A\n",
         {DialogService::Yes, DialogService::Ok}, {}, true, true,
         {compatible, "RF module detected", outdated, "Updating Firmware..."}, {" Kelvra - WL344  -  OUTDATED"}, false,
         false, {{Kind::Warning, kOutdatedAsk, DialogService::Yes | DialogService::No}, {Kind::Warning, kRFOff}},
         {0x16, 0x09}, true, 0},
        {"RF module: low byte 0A of 090A at minimum 0A", {{0x0104, 0x90A, true}}, UpdaterWithMinVer,
         "[UB]\nWL344=0A\n", {}, {}, true, true, {compatible, "RF module detected"}, {" Kelvra - WL344"}, true, true,
         {}, {0x16, 0x09}, false, 0},
        {"PD69 demo device alone: entry 2 does not exist", {{0x0407}}, NoUpdater, "", {}, {}, true, true,
         {compatible}, {ub844}, true, true, {}, {}, false, 0},
        {"PD69 demo device with two more dongles: entry 2 is selected",
         {{0x0407, 0, false, "PD69"}, {0x0102, 0x103, false, "B", "S2"}, {0x0102, 0x103, false, "C", "S3"}},
         UpdaterWithMinVer, "[UB]\nUB844=0FFF\n", {}, {}, true, true, {compatible}, {" PD69", " B", " C"}, true, true,
         {}, {}, false, 2},
        {"UB384: both warnings, refused", {{0x0101}}, NoUpdater, "", {}, {}, true, true,
         {compatible, "The UB384 is not supported by the application!"}, {ub844}, false, true,
         {{Kind::Warning, kMightNot}, {Kind::Warning, QStringLiteral("The UB384 is not supported by this application!")}},
         {0x16}, false, 0},
        {"other dongle of the family", {{0x0106}}, NoUpdater, "", {}, {}, true, true, {compatible}, {ub844}, true, true,
         {{Kind::Warning, kMightNot}}, {0x16}, false, 0},
        {"unusable product ID: listed only", {{0x0401}}, NoUpdater, "", {}, {}, true, true, {}, {ub844}, false, false,
         {}, {}, false, 0},
        {"version check switched off", {{0x0102, 0}}, UpdaterWithoutMinVer, "", {}, {}, false, false, {compatible},
         {ub844}, true, true, {}, {0x16}, false, 0},
        {"failed version read: error line, buttons as they were", {{}}, NoUpdater, "", {}, versionFails, true, false,
         {compatible, QString::fromStdString(GetErrorText(0x0902))}, {ub844}, false, true, {}, {0x16, 0x09}, false, 0},
        {"failed RF detection: error line, no version check", {{}}, NoUpdater, "", {}, rfFails, true, false,
         {compatible, QString::fromStdString(GetErrorText(0x1603))}, {ub844}, true, true, {}, {0x16}, false, 0},
        {"RF detection timed out with a command group: module reported, no version check", {{}}, NoUpdater, "", {},
         rfTimeout, true, false, {compatible, "RF module detected", QString::fromStdString(GetErrorText(0x16FD))},
         {" Kelvra - WL344"}, true, true, {}, {0x16}, false, 0},
        {"node without access rights: said so, no command", {{0x0102, 0x00010203, false, "Simulated UB844", "SIM0001", true}},
         NoUpdater, "", {}, {}, true, true,
         {compatible, "No permission to open the USB dongle! Install the udev rule "
                      "resources/udev/70-kelvra-dongle.rules and plug the dongle in again."},
         {ub844}, false, false, {}, {}, false, 0},
        {"no dongle", {}, NoUpdater, "", {}, {}, true, true, {"No compatible device(s) connected!"}, {}, true, false,
         {}, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUpdater updater;
        if (c.updater != NoUpdater)
            updater.install(c.updater != UpdaterWithoutProgram);
        if (c.updater == UpdaterEntryOtherCase || c.updater == UpdaterWithoutProgram)
            updater.writeMinVer(QStringLiteral("[UB]\nUB844=FFFF\n")); // would refuse the dongle if it were read
        if (c.updater == UpdaterEntryOtherCase) {
            QFile file(updater.registryFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The section name is in lower case; the row expects this entry to count as no
            // updater.
            file.write(QStringLiteral("[kelvra_brantel]\nInstall_Dir=%1\n").arg(updater.installDir()).toUtf8());
        }
        if (c.updater == UpdaterWithMinVer)
            updater.writeMinVer(QString::fromLatin1(c.minVer));
        std::vector<std::shared_ptr<sim::SimulatedDongle>> dongles;
        // The windows are made only by create(), after the dongles, faults and answers exist, so
        // the first change already sees all of them.
        WindowSetRig rig(false);
        for (const Dongle& d : c.dongles)
            dongles.push_back(plugDongle(rig, d));
        if (!dongles.empty())
            dongles[0]->setFaults(c.faults);
        rig.dialogs.messageAnswers = c.answers;
        rig.create();
        TZRC774MainForm& main = *ZRC774MainForm;
        // These are set before firstChangeHandled runs the event loop, so the first change's
        // handler starts from them.
        main.FFirmwareCheck = c.firmwareCheck;
        main.StartButton->setEnabled(c.buttonsBefore);
        main.StreamSetupButton->setEnabled(c.buttonsBefore);
        main.PowerButton->setEnabled(c.buttonsBefore);
        ASSERT_TRUE(firstChangeHandled());

        EXPECT_EQ(main.MessageBox->Items(), prefixed(c.lines));
        EXPECT_EQ(main.DevListBox->Items(), c.devLines);
        // The selection is checked only when something is listed.
        if (!c.devLines.isEmpty()) {
            EXPECT_EQ(main.DevListBox->ItemIndex(), 0);
        }
        EXPECT_TRUE(dongleButtons(c.buttons));
        expectBoxes(rig.dialogs, c.boxes);
        if (!dongles.empty()) {
            // Only the first dongle's commands are compared; in the three-dongle row it gets none.
            EXPECT_EQ(commandBytes(*dongles[0]), c.commands);
        }
        // The updater program must have been launched exactly once when the row expects an update,
        // and never otherwise.
        EXPECT_EQ(updater.launched, c.launched ? QStringList{updater.program()} : QStringList{});
        EXPECT_EQ(main.FUpdating, c.launched);
        EXPECT_EQ(main.KelvraHidTool1->CurrentDeviceIndex(), c.selected);
        EXPECT_EQ(main.FValidFirmware, c.valid);
    }
}

TEST(DongleAcceptance, InformationTextAndSupplyChoice)
{
    // The vendor ID as four upper-case hexadecimal digits, as the information text shows it.
    const QString vendor = QStringLiteral("%1").arg(KelvraVendorID, 4, 16, QLatin1Char('0')).toUpper();
    struct Case {
        Dongle dongle;
        QString info;
        bool voltageEnabled;
    };
    // Only product $0105 keeps the supply choice enabled. The RF dongle's text stops after the
    // firmware line, and $0312 reads "03.12".
    const Case cases[] = {
        {{0x0102, 0x00010203}, "Firmware Version : 10.20\rVendor ID : " + vendor + "\rProduct ID : 0102\rSerial Number : SIM0001", false},
        {{0x0105, 0x0312, false, "UB884", "X9"}, "Firmware Version : 03.12\rVendor ID : " + vendor + "\rProduct ID : 0105\rSerial Number : X9", true},
        {{0x0102, 0x0209, true}, "Firmware Version : 02.09", false},
    };
    for (const Case& c : cases) {
        WindowSetRig rig(false);
        auto dongle = plugDongle(rig, c.dongle);
        rig.create();
        // Index 1 is chosen before the first change, so a reset to index 0 by the handler shows up
        // for the fixed-supply dongles.
        ZRC774MainForm->VoltageCombo->setCurrentIndex(1);
        ASSERT_TRUE(firstChangeHandled());
        EXPECT_EQ(ZRC774MainForm->FInfoStr, c.info);
        EXPECT_EQ(ZRC774MainForm->VoltageCombo->isEnabled(), c.voltageEnabled) << c.info.toStdString();
        EXPECT_EQ(ZRC774MainForm->VoltageCombo->currentIndex(), c.voltageEnabled ? 1 : 0);
    }
}

// A dongle that offers 1.8 V has it chosen, then a 3.3 V-only dongle that refuses the supply command: the list
// shows "3.3 V", disabled, and the next start asks the dongle for 3.3 V.
TEST(DongleAcceptance, FixedSupplyDongleIsSetTo3V3WhateverItAnswers)
{
    WindowSetRig rig(false);
    auto first = plugDongle(rig, {0x0105, 0x0312, false, "UB884", "X9"});
    rig.create();
    ASSERT_TRUE(firstChangeHandled());
    TZRC774MainForm& main = *ZRC774MainForm;
    // choose acts as a user choice, so index 1 reaches the device as the adjustable supply.
    choose(main.VoltageCombo, 1);
    ASSERT_EQ(main.ZRC664Device1->DUTVoltage(), TZRCDUTVoltage::vAdjustable);
    first->unplug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 0; }));
    // The first dongle's lines are cleared, so only the second dongle's lines are compared.
    main.MessageBox->KvrClear();

    sim::DongleIdentity id;
    id.vendorId = KelvraVendorID;
    id.productId = 0x0102;
    // Built by hand so a simulated chip can be attached; without it the later start would have
    // nothing to stream from.
    auto second = sim::SimulatedDongle::create(rig.bus, id);
    second->attachChip(std::make_shared<sim::SimulatedChip>());
    sim::DongleFaults refuseSupply;
    refuseSupply.errorForCommand = 3; // after the RF detection and the version read
    refuseSupply.errorCode = 0x000C;
    second->setFaults(refuseSupply);
    second->plug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 1; }));
    // The third command, $07, is the one refused with $000C. The error line is logged, yet the
    // list still shows a disabled "3.3 V" and the device keeps the v3_3V setting.
    ASSERT_EQ(commandBytes(*second), (std::vector<std::uint8_t>{0x16, 0x09, 0x07}));
    EXPECT_EQ(main.MessageBox->Items(),
              prefixed({"Compatible device(s) detected", QString::fromStdString(GetErrorText(0x000C))}));
    EXPECT_EQ(main.VoltageCombo->currentText(), QStringLiteral("3.3 V"));
    EXPECT_FALSE(main.VoltageCombo->isEnabled());
    EXPECT_EQ(main.ZRC664Device1->DUTVoltage(), TZRCDUTVoltage::v3_3V);

    // The faults are cleared so the start succeeds; the start must then ask the dongle for 3.3 V.
    second->setFaults({});
    main.StartButtonClick(main.StartButton);
    EXPECT_TRUE(main.IsStreaming());
    EXPECT_DOUBLE_EQ(second->dutVolts(), 3.3);
}

TEST(DongleAcceptance, SecondDongleIsListedWithoutAnyCommand)
{
    WindowSetRig rig(false);
    auto first = plugDongle(rig, {0x0102, 0x103, false, "First", "S1"});
    rig.create();
    ASSERT_TRUE(firstChangeHandled());
    const int lines = ZRC774MainForm->MessageBox->Count();
    const int commands = first->commandCount();

    auto second = plugDongle(rig, {0x0102, 0x103, false, "Second", "S2"});
    // The arrival of a second dongle only relists: the selection stays on entry 0, no line is
    // added and neither dongle receives a command.
    ASSERT_TRUE(WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 2; }));
    EXPECT_EQ(ZRC774MainForm->DevListBox->Items(), (QStringList{" First", " Second"}));
    EXPECT_EQ(ZRC774MainForm->KelvraHidTool1->CurrentDeviceIndex(), 0);
    EXPECT_EQ(ZRC774MainForm->MessageBox->Count(), lines);
    EXPECT_EQ(first->commandCount(), commands);
    EXPECT_EQ(second->commandCount(), 0);
}

TEST(DongleAcceptance, StreamingDongleUnpluggedTheOtherIsAcceptedAnew)
{
    WindowSetRig rig(false);
    auto first = plugDongle(rig, {0x0102, 0x103, false, "First", "S1"});
    auto second = plugDongle(rig, {0x0102, 0x103, false, "Second", "S2"});
    rig.create();
    ASSERT_TRUE(firstChangeHandled());
    TZRC774MainForm& main = *ZRC774MainForm;
    // As the start leaves it.
    main.FIsStreaming = true;
    main.FPowerOn = true;
    main.StartButton->setText(QStringLiteral("Stop"));
    main.PowerButton->setText(QStringLiteral("Power Off"));
    main.PauseButton->setEnabled(true);
    main.ChannelSetupButton->setEnabled(true);
    main.ExportH->setEnabled(true);
    main.MessageBox->KvrClear();

    first->unplug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 1; }));
    EXPECT_EQ(main.MessageBox->Items(),
              prefixed({"Streaming device disconnected!", "Compatible device(s) detected"}));
    // The disconnect line comes first and is an error. The remaining dongle is then accepted anew
    // with its RF detection and version read.
    EXPECT_EQ(main.MessageBox->ItemType(0), TKvrItemType::aError);
    EXPECT_EQ(main.DevListBox->Items(), QStringList{" Second"});
    EXPECT_EQ(commandBytes(*second), (std::vector<std::uint8_t>{0x16, 0x09}));
    EXPECT_FALSE(main.FIsStreaming);
    EXPECT_FALSE(main.FPowerOn);
    EXPECT_EQ(main.StartButton->text(), QStringLiteral("Start"));
    EXPECT_EQ(main.PowerButton->text(), QStringLiteral("Power On"));
    EXPECT_FALSE(main.PauseButton->isEnabled());
    EXPECT_FALSE(main.ChannelSetupButton->isEnabled());
    EXPECT_FALSE(main.ExportH->isEnabled());
    // After the reset, the three dongle buttons are enabled again for the second dongle.
    EXPECT_TRUE(dongleButtons(true));
}

TEST(DongleAcceptance, UpdateInProgressKeepsQuietUntilTheFirmwareIsCurrent)
{
    FakeUpdater updater;
    // The updater is installed with minimum $0104, and Yes is queued for the outdated question, so
    // accepting the $103 dongle starts an update.
    updater.install();
    updater.writeMinVer(QStringLiteral("[UB]\nUB844=0104\n"));
    WindowSetRig rig(false);
    auto old = plugDongle(rig, {0x0102, 0x103});
    rig.dialogs.messageAnswers = {DialogService::Yes};
    rig.create();
    ASSERT_TRUE(firstChangeHandled());
    TZRC774MainForm& main = *ZRC774MainForm;
    ASSERT_TRUE(main.FUpdating);
    main.MessageBox->KvrClear();

    // The dongle leaves for the update and comes back still outdated: no question asked again.
    old->unplug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 0; }));
    // Unplugging during the update logs nothing.
    EXPECT_EQ(main.MessageBox->Count(), 0);
    old->plug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 1; }));
    EXPECT_EQ(main.MessageBox->Items(), prefixed({"Compatible device(s) detected", "USB Dongle firmware is outdated!"}));
    // Coming back still outdated logs the outdated line, but the box count stays at the one
    // question asked first.
    EXPECT_EQ(rig.dialogs.of(Call::MessageBox).size(), 1u);

    old->unplug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 0; }));
    main.MessageBox->KvrClear();
    // A dongle at $104 meets the minimum. The update is reported as completed, FUpdating is
    // cleared and the buttons are enabled, with the updater launched only once in all.
    auto updated = plugDongle(rig, {0x0102, 0x104});
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 1; }));
    EXPECT_EQ(main.MessageBox->Items(), prefixed({"Compatible device(s) detected", "Firmware update completed"}));
    EXPECT_FALSE(main.FUpdating);
    EXPECT_TRUE(dongleButtons(true));
    EXPECT_EQ(updater.launched.size(), 1);
}

TEST(DongleAcceptance, AccessGivenLaterAcceptsTheDongleAndTakesBackThePermissionLine)
{
    WindowSetRig rig(false);
    Dongle refused;
    refused.denied = true;
    auto dongle = plugDongle(rig, refused);
    rig.create();
    ASSERT_TRUE(firstChangeHandled());
    TZRC774MainForm& main = *ZRC774MainForm;
    const QString compatible = QStringLiteral("Compatible device(s) detected");
    const QString noPermission = QStringLiteral("No permission to open the USB dongle! Install the udev rule "
                                                "resources/udev/70-kelvra-dongle.rules and plug the dongle in again.");
    // While the node cannot be opened, the dongle is listed with the permission line, and its
    // buttons stay off.
    ASSERT_EQ(main.MessageBox->Items(), prefixed({compatible, noPermission}));
    ASSERT_TRUE(dongleButtons(false));

    // The rule is applied while the dongle stays plugged: it is accepted as a new one, with its checks.
    rig.bus->setOpenDenied(dongle->deviceId(), false);
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return dongleButtons(true); }));
    // The permission line is taken out and a second info-type "Compatible" line takes its place,
    // so the count stays at two.
    EXPECT_EQ(main.MessageBox->Items(), prefixed({compatible, compatible}));
    EXPECT_EQ(main.MessageBox->ItemType(1), TKvrItemType::aInfo);
    EXPECT_EQ(commandBytes(*dongle), (std::vector<std::uint8_t>{0x16, 0x09}));
    EXPECT_TRUE(main.FValidFirmware);
    EXPECT_EQ(main.DevListBox->Items(), QStringList{" Simulated UB844"});

    // Later changes list it again without a check.
    auto second = plugDongle(rig, {0x0102, 0x103, false, "Second", "S2"});
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 2; }));
    // Neither the message count nor the first dongle's two commands change when the second dongle
    // is listed.
    EXPECT_EQ(main.MessageBox->Count(), 2);
    EXPECT_EQ(dongle->commandCount(), 2);
}

TEST(DongleAcceptance, LostHotPlugIsSaidOnceAndAnUnpluggedDongleIsStillNoticed)
{
    WindowSetRig rig(false);
    auto dongle = plugDongle(rig, {});
    rig.create();
    ASSERT_TRUE(firstChangeHandled());
    TZRC774MainForm& main = *ZRC774MainForm;
    main.MessageBox->KvrClear();

    const QString lost = QStringLiteral("Plugging and unplugging dongles is no longer detected: the udev monitor kept failing");
    // The reason passed in appears at the end of the logged line, which is an error line and is
    // logged once only.
    rig.bus->stopWatching("the udev monitor kept failing");
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.MessageBox->Count() > 0; }));
    EXPECT_EQ(main.MessageBox->Items(), prefixed({lost}));
    EXPECT_EQ(main.MessageBox->ItemType(0), TKvrItemType::aError);

    // Even with watching stopped, the unplug is still noticed: the list empties and the "No
    // compatible" line follows the lost line.
    dongle->unplug();
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 0; }));
    EXPECT_EQ(main.MessageBox->Items(), prefixed({lost, "No compatible device(s) connected!"}));
}

namespace {

// Lets a dongle arrive while a message box is up, the way a box's own event loop would deliver it.
class PluggingDialogService : public RecordingDialogService {
public:
    // Runs once: it is moved out and nulled before running, so a box raised while it runs does not
    // run it again.
    std::function<void()> duringFirstBox;
    // The list count seen just after the action; it stays -1 if no box was ever shown.
    int listedDuringBox = -1;

    // On the first box only, runs the plugging action and pumps events twice, standing in for the
    // box's own event loop, then records the list count. Every call is then recorded by the base
    // class.
    Button messageBox(QWidget* parent, Kind kind, const QString& title, const QString& text, int buttons) override
    {
        if (duringFirstBox) {
            auto run = std::move(duringFirstBox);
            duringFirstBox = nullptr;
            run();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            listedDuringBox = ZRC774MainForm->DevListBox->Count();
        }
        return RecordingDialogService::messageBox(parent, kind, title, text, buttons);
    }
};

} // namespace

// The UB384 raises two warning boxes, and a second dongle arrives during the first one.
TEST(DongleAcceptance, AChangeDuringTheHandlerRunsItAgainAfterwards)
{
    WindowSetRig rig(false);
    PluggingDialogService dialogs;
    std::vector<std::shared_ptr<sim::SimulatedDongle>> dongles;
    dongles.push_back(plugDongle(rig, {0x0101, 0, false, "UB384", "S1"}));
    dialogs.duringFirstBox = [&] { dongles.push_back(plugDongle(rig, {0x0102, 0x103, false, "Second", "S2"})); };
    rig.create();
    ASSERT_TRUE(WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 2; }));
    // Only one dongle was listed during the box, so the change was not handled inside the running
    // handler.
    EXPECT_EQ(dialogs.listedDuringBox, 1); // the second run waited for the first to end
    // The first run ended with both of its boxes; the second found the UB384 still selected: a relisting.
    EXPECT_EQ(dialogs.of(Call::MessageBox).size(), 2u);
    // The rerun found the UB384 still selected. It only relisted, sent the second dongle no
    // command and left the buttons off.
    EXPECT_EQ(ZRC774MainForm->DevListBox->Items(), (QStringList{" UB384", " Second"}));
    EXPECT_TRUE(dongleButtons(false));
    EXPECT_EQ(dongles[1]->commandCount(), 0);
}
