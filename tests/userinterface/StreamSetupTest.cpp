// Tests of the streaming set-up window: the layout it holds, the baseline view box, Apply and Cancel.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns the main window's message lines with their first character dropped; the items carry one
// leading character, a space in the messages the window tests read, e.g. " Streaming setup
// configured" becomes "Streaming setup configured".
QStringList messageLines()
{
    QStringList out;
    for (const QString& l : ZRC774MainForm->MessageBox->Items())
        out << l.mid(1);
    return out;
}

} // namespace

TEST(StreamSetup, LayoutFollowsTheBoxesRequestsAndTheMainWindow)
{
    WindowSetRig rig(false);
    rig.create();
    TStreamSetupForm& form = *StreamSetupForm;
    TZRC774MainForm& main = *ZRC774MainForm;

    // At creation: totals 0 and 20 touches.
    EXPECT_EQ(form.StreamLength(), 141);
    EXPECT_TRUE(form.XYActive());
    // 0b00111 ticks the first three boxes; with totals 0 and 20 touches the form's length of 141
    // matches the "totals 0" row of the layout table.
    EXPECT_EQ(form.StreamingSetup(), 0b00111);
    EXPECT_FALSE(main.DeltaCheck->isEnabled());

    // boxes is the bitmask SetStreamingSetup takes, bit k giving field k of TStreamChoice below;
    // delta is the expected enabled and ticked state of the main window's delta box.
    struct Case {
        const char* name;
        std::uint16_t boxes;
        bool doPM, doPCC, eventPM, doClick, rgb;
        int txs, rxs, touches;
        bool delta;
    };
    // delta is true only in the rows that tick bits 8 and 16 and request neither PM nor PCC, e.g.
    // "two touches" with 0b11001.
    const Case cases[] = {
        {"defaults", 0b00111, false, false, false, false, false, 15, 10, 5, false},
        {"counts and LTAs", 0b11111, false, false, false, false, false, 15, 10, 5, true},
        {"proximity mode drops counts and LTAs", 0b11111, true, false, false, false, false, 15, 10, 5, false},
        {"compensation", 0b11111, false, true, false, false, false, 15, 10, 5, false},
        {"wheel and snaps", 0b00111, false, false, true, true, true, 9, 8, 5, false},
        {"two touches", 0b11001, false, false, false, false, false, 6, 5, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.SetStreamingSetup(c.boxes);
        EXPECT_EQ(form.StreamingSetup(), c.boxes);
        form.DoPM = c.doPM;
        form.DoPCC = c.doPCC;
        form.EventPM = c.eventPM;
        form.DoClick = c.doClick;
        main.FDoRGB = c.rgb;
        main.FTotalTxs = c.txs;
        main.FTotalRxs = c.rxs;
        main.FMaxMultiTouches = c.touches;
        // The delta box is enabled and ticked before each set-up, so a false expectation proves
        // SetupStreaming disabled and unticked it rather than finding it so.
        main.DeltaCheck->setEnabled(true);
        main.DeltaCheck->setChecked(true);
        form.SetupStreaming();

        // The bits are passed in TStreamChoice's member order and the requests below in
        // TStreamRequests' order, so reordering either struct's members changes what this
        // expectation means.
        TStreamChoice choice{(c.boxes & 1) != 0, (c.boxes & 2) != 0, (c.boxes & 4) != 0, (c.boxes & 8) != 0,
                             (c.boxes & 16) != 0};
        TStreamLayout expected;
        auto bytes = std::make_unique<TKvrByteArray>();
        ComputeStreamLayout(choice, {c.doPCC, c.doPM, c.eventPM, c.doClick}, c.txs, c.rxs, c.touches, c.rgb, expected,
                            *bytes);
        EXPECT_EQ(form.StreamLength(), expected.StreamLength);
        // The form's bytes must equal those of ComputeStreamLayout byte for byte, not only in
        // length.
        EXPECT_EQ(form.StreamBytes(), *bytes);
        EXPECT_EQ(form.CSActive(), expected.CSActive);
        EXPECT_EQ(form.PMActive(), expected.PMActive);
        EXPECT_EQ(form.RGBActive(), expected.RGBActive);
        // Start indices are compared only for active blocks, since inactive ones keep stale
        // starts.
        if (expected.PMActive) {
            EXPECT_EQ(form.PMStartIndex(), expected.PMStartIndex);
        }
        if (expected.RGBActive) {
            EXPECT_EQ(form.RGBStartIndex(), expected.RGBStartIndex);
        }
        EXPECT_EQ(main.DeltaCheck->isEnabled(), c.delta);
        EXPECT_EQ(main.DeltaCheck->isChecked(), c.delta); // unticked whenever it is disabled
    }
}

TEST(StreamSetup, ApplyRefusesAnEmptyChoiceAndWarnsInDeltaOnlyMode)
{
    WindowSetRig rig(false);
    rig.create();
    TStreamSetupForm& form = *StreamSetupForm;
    TZRC774MainForm& main = *ZRC774MainForm;
    // The rig runs without a dongle, so a message reports that; waiting for it and then clearing
    // the box leaves messageLines empty for the checks below.
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.MessageBox->Count() > 0; })); // no dongle: reported
    main.MessageBox->KvrClear();
    form.show();

    form.SetStreamingSetup(0);
    // With every box unticked, Apply shows one error dialog, ticks XY again, keeps the window open
    // and logs nothing.
    QTest::mouseClick(form.ApplyButton, Qt::LeftButton);
    ASSERT_EQ(rig.dialogs.of(RecordingDialogService::Call::MessageBox).size(), 1u);
    EXPECT_EQ(rig.dialogs.records[0].text, QStringLiteral("At least 1 selection must be active!"));
    EXPECT_EQ(rig.dialogs.records[0].kind, DialogService::Kind::Error);
    EXPECT_TRUE(form.XYCheck->isChecked());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(messageLines().isEmpty());

    // In delta-only mode, XY and counts without LTAs are accepted, but the third line, "Unable to
    // calculate deltas!", is logged as an error.
    main.FDeltaOnly = true;
    form.SetStreamingSetup(0b01001); // XY and counts only
    QTest::mouseClick(form.ApplyButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(messageLines(), (QStringList{"Streaming setup configured", "Long Term Averages are disabled",
                                           "Unable to calculate deltas!"}));
    EXPECT_EQ(main.MessageBox->ItemType(2), TKvrItemType::aError);
    EXPECT_TRUE(form.CSActive());
    EXPECT_FALSE(form.ProxActive());
}

TEST(StreamSetup, CancelRestoresTheChoiceAsTheWindowWasOpened)
{
    WindowSetRig rig(false);
    rig.create();
    TStreamSetupForm& form = *StreamSetupForm;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.FTotalTxs = 15;
    main.FTotalRxs = 10;
    main.FMaxMultiTouches = 5;
    form.SetStreamingSetup(0b11111);
    form.SetupStreaming();
    // Five boxes with 15, 10 and 5 give 696, the "counts and LTA" row of the layout table.
    ASSERT_EQ(form.StreamLength(), 696);
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.MessageBox->Count() > 0; })); // no dongle: reported
    main.MessageBox->KvrClear();

    ASSERT_TRUE(WindowSetRig::activate(&form));
    form.CSCheck->setChecked(false);
    form.LTACheck->setChecked(false);
    // Another window comes and goes: the window is activated again with the boxes changed.
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    // Cancel below still restores 0b11111 after this second activation, so the choice kept for
    // Cancel is the one from the first activation, not refreshed each time the window is
    // activated.
    ASSERT_TRUE(WindowSetRig::activate(&form));
    form.SetupStreaming();
    // Without CS and LTA the length drops to 96, the "defaults" row of the layout table.
    ASSERT_EQ(form.StreamLength(), 96);

    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.StreamingSetup(), 0b11111);
    EXPECT_EQ(form.StreamLength(), 696);
    // The delta box is enabled again, as in the "counts and LTAs" row above, because the restored
    // choice ticks counts and LTAs.
    EXPECT_TRUE(main.DeltaCheck->isEnabled());
    EXPECT_EQ(messageLines(), QStringList{"Streaming setup canceled"});

    // Escape cancels the same way.
    ASSERT_TRUE(WindowSetRig::activate(&form));
    form.XYCheck->setChecked(false);
    // Escape closes the window and restores the unticked XY box as Cancel does.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.XYCheck->isChecked());
}

TEST(StreamSetup, TheButtonShowsTheWindowModally)
{
    WindowSetRig rig(false);
    rig.create();
    ZRC774MainForm->StreamSetupButtonClick(ZRC774MainForm->StreamSetupButton);
    // The button opens the form through the dialog service's modal call, recorded once with the
    // form as its window.
    const auto modal = rig.dialogs.of(RecordingDialogService::Call::Modal);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0].window, StreamSetupForm);
}
