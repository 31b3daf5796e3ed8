// The proximity hardware dialog (each control to its bits of block $16) and the device address dialog (its key
// filter, the check before it closes, and the address every later bus set-up uses).
#include "MainUnit.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/AddressUnit.h"
#include "windows/ProxHWUnit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

} // namespace

// The dialog is opened from the main form's button and the chip is powered on. Each control is
// then changed and undone in turn, so every expected block differs from the defaults in that one
// control's bits only. Example: the first check box turns the third byte $72 into $73, which is
// bit 0.
TEST(ProxHWDialog, EachControlWritesItsBitsOfTheBlock)
{
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    TProxHWDialog& d = *ProxHWDialog;
    main.ProxHWSettingsButton->click();
    // Opening must go through the dialog service as exactly one modal call, and that call's window
    // must be the proximity dialog itself.
    ASSERT_EQ(rig.rig.dialogs.of(RecordingDialogService::Call::Modal).size(), 1u);
    EXPECT_EQ(rig.rig.dialogs.of(RecordingDialogService::Call::Modal)[0].window, &d);

    // The power-on's own commands and lines are drained here, so later takeWrites and takeLines
    // see only what the controls send.
    main.PowerButtonClick(main.PowerButton);
    rig.takeCommands();
    rig.takeLines();
    // Each change from the defaults [$16, $24, $72, $15, $43], undone before the next.
    struct BitCase {
        const char* control;
        std::function<void()> change, undo;
        Bytes block;
    };
    // flip gives a click on the box, so the same action both sets and clears it. pick goes through
    // choose, acting as the user's choice, unlike setCurrentIndex at the end.
    const auto flip = [](QCheckBox* box) { return [box] { box->click(); }; };
    const auto pick = [](QComboBox* list, int index) { return [list, index] { choose(list, index); }; };
    // The list indices map straight onto bit values. Vtrip index 10 gives low nibble $A in $1A
    // against the default index 5 in $15. UpLength index 7 gives $73 against index 4 in $43.
    // PassLength index 0 clears the low bits of $43 to $40, where the default is index 3.
    const std::vector<BitCase> cases = {
        {"Increment Up/Pass", flip(d.IncPhaseCheckBox), flip(d.IncPhaseCheckBox), {0x16, 0x24, 0x73, 0x15, 0x43}},
        {"Analogue Dead-time", flip(d.AnaDeadCheckBox), flip(d.AnaDeadCheckBox), {0x16, 0x24, 0x70, 0x15, 0x43}},
        {"CRx Coupling", flip(d.CRxCouplingCheckBox), flip(d.CRxCouplingCheckBox), {0x16, 0x20, 0x72, 0x15, 0x43}},
        {"Prox Module LowPower", flip(d.LowPowerCheckBox), flip(d.LowPowerCheckBox), {0x16, 0x24, 0xF2, 0x15, 0x43}},
        {"Noise Detect Enable", flip(d.NDCheckBox), flip(d.NDCheckBox), {0x16, 0x04, 0x72, 0x15, 0x43}},
        {"SYNC Enable", flip(d.SyncCheckBox), flip(d.SyncCheckBox), {0x16, 0x26, 0x72, 0x15, 0x43}},
        {"Rising Edge", [&] { d.SyncEdgeRadioGroup->setItemIndex(1); }, [&] { d.SyncEdgeRadioGroup->setItemIndex(0); },
         {0x16, 0x25, 0x72, 0x15, 0x43}},
        {"125kHz", pick(d.ProxClockComboBox, 0), pick(d.ProxClockComboBox, 7), {0x16, 0x24, 0x02, 0x15, 0x43}},
        {"Reserved stabilise time", pick(d.StableTimeComboBox, 3), pick(d.StableTimeComboBox, 0),
         {0x16, 0x24, 0x72, 0xD5, 0x43}},
        {"Opamp Bias 7.5 uA", pick(d.OpAmpBiasComboBox, 2), pick(d.OpAmpBiasComboBox, 1), {0x16, 0x24, 0x72, 0x25, 0x43}},
        {"Vtrip 1010", pick(d.VTripComboBox, 10), pick(d.VTripComboBox, 5), {0x16, 0x24, 0x72, 0x1A, 0x43}},
        {"UpLength 111", pick(d.UpLengthComboBox, 7), pick(d.UpLengthComboBox, 4), {0x16, 0x24, 0x72, 0x15, 0x73}},
        {"Pass Length 000", pick(d.PassLengthComboBox, 0), pick(d.PassLengthComboBox, 3), {0x16, 0x24, 0x72, 0x15, 0x40}},
    };
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.control);
        c.change();
        // A change must produce exactly one write of the whole block, starting with $16, and one
        // success line.
        EXPECT_EQ(rig.takeWrites(), std::vector<Bytes>{c.block});
        EXPECT_EQ(rig.takeLines(), QStringList{QStringLiteral("Command sent successfully")});
        c.undo();
        // The undo must send the default block again, so the next case starts from the defaults.
        EXPECT_EQ(rig.takeWrites(), (std::vector<Bytes>{{0x16, 0x24, 0x72, 0x15, 0x43}}));
        rig.takeLines();
    }
    // The simulated chip stores only the four data bytes under $16; the leading $16 is the block's
    // address.
    EXPECT_EQ(rig.chip->registerBlock(0x16), (Bytes{0x24, 0x72, 0x15, 0x43}));

    // A list set by code (the settings loader's way) sends nothing.
    d.VTripComboBox->setCurrentIndex(0);
    EXPECT_TRUE(rig.takeWrites().empty());
}

TEST(AddressDialog, ClosesOnlyOnAnAddressUpTo7F)
{
    ChipRig rig;
    TAddressDialog& d = *AddressDialog;
    EXPECT_EQ(d.AddressEdit->text(), QStringLiteral("74"));

    // Typing: only hexadecimal digits, shown in upper case.
    d.AddressEdit->clear();
    // The key filter drops the G and the minus and upper-cases the rest, so only "7F" remains.
    QTest::keyClicks(d.AddressEdit, QStringLiteral("G-7f"));
    EXPECT_EQ(d.AddressEdit->text(), QStringLiteral("7F"));
    d.AddressEdit->setText(QStringLiteral("74"));

    struct CloseCase {
        const char* text; // typed or pasted
        QPushButton* button;
        bool closes;
    };
    // Cancel runs the same check as OK: "5" closes the dialog, but "80" keeps it open. "G1" and
    // "FF" are set straight into the edit, past the key filter, so they reach the check.
    const std::vector<CloseCase> cases = {
        {"7F", d.OKBtn, true},     {"00", d.OKBtn, true},     {"5", d.CancelBtn, true},
        {"80", d.OKBtn, false},    {"", d.OKBtn, false},      {"80", d.CancelBtn, false},
        {"G1", d.OKBtn, false},    {"FF", d.OKBtn, false},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.button == d.OKBtn ? " OK" : " Cancel"));
        d.AddressEdit->setText(QStringLiteral("2A"));
        d.show();
        // On showing, the dialog copies the edit's text into Adress; this is the text a refused
        // close puts back.
        EXPECT_EQ(d.Adress, QStringLiteral("2A")) << "taken when the dialog shows";
        d.AddressEdit->setText(QString::fromUtf8(c.text));
        // Earlier records are cleared, so only this click's message box is counted.
        rig.rig.dialogs.records.clear();
        c.button->click();
        EXPECT_EQ(d.isVisible(), !c.closes);
        const auto boxes = rig.rig.dialogs.of(RecordingDialogService::Call::MessageBox);
        if (c.closes) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(d.AddressEdit->text(), QString::fromUtf8(c.text));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QStringLiteral("Invalid address entered!"));
            EXPECT_EQ(boxes[0].kind, DialogService::Kind::Error);
            EXPECT_EQ(d.AddressEdit->text(), QStringLiteral("2A")) << "the text it had when shown";
            // A refused close leaves the dialog visible, so the test hides it before the next case
            // shows it again.
            d.hide();
        }
    }
}

// Four menu runs. "2a" is accepted and upper-cased to "2A". "33" is cancelled, so FAddress keeps
// 2A. "0" sets the default 74 but leaves "0" in the edit. The last run sets 2A back for the
// power-on check.
TEST(AddressDialog, TheChosenAddressIsUsedByTheNextBusSetUp)
{
    ChipRig rig;
    TZRC774MainForm& main = *ZRC774MainForm;
    TAddressDialog& d = *AddressDialog;
    auto& answers = rig.rig.dialogs.modalAnswers;
    struct MenuCase {
        const char* text;
        int answer;
        const char* address; // FAddress and the chip component's address afterwards
        const char* editAfter;
    };
    const std::vector<MenuCase> cases = {
        {"2a", QDialog::Accepted, "2A", "2A"},
        {"33", QDialog::Rejected, "2A", "2A"}, // cancelled: the edit goes back to the text it had
        {"0", QDialog::Accepted, "74", "0"},   // 0 means the default address
        {"2A", QDialog::Accepted, "2A", "2A"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.text);
        // FormActivate is called directly in place of showing, so the dialog takes the text it
        // restores on cancel.
        d.FormActivate(&d); // as the dialog shows
        d.AddressEdit->setText(QString::fromUtf8(c.text));
        // The queued answer becomes the result of the modal run that the menu action starts.
        answers.push_back(c.answer);
        main.Setdeviceaddress1->trigger();
        EXPECT_EQ(main.FAddress, QString::fromUtf8(c.address));
        EXPECT_EQ(main.ZRC664Device1->I2CAddress(), c.address);
        EXPECT_EQ(d.AddressEdit->text(), QString::fromUtf8(c.editAfter));
    }

    // Nothing went to the dongle; the next power-on sets the bus up with the new address.
    EXPECT_TRUE(rig.takeCommands().empty());
    main.PowerButtonClick(main.PowerButton);
    bool configured = false;
    // Power-on must send a bus set-up command, $0F, whose third parameter is the last accepted
    // address, $2A. configured makes sure at least one was sent.
    for (const auto& cmd : rig.rig.dongle->commands())
        if (cmd.command == 0x0F) {
            EXPECT_EQ(cmd.params[2], 0x2A);
            configured = true;
        }
    EXPECT_TRUE(configured);
}
