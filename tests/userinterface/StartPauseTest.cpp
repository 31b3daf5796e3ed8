// Tests of start, stop, pause, resume, power and restart against the simulated dongle and chip, each failure
// path included, and the window test of a whole session: accept, start, pause, resume, unplug.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ChannelSetupUnit.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The four states the window can show; expectShown checks the power, streaming and pause flags,
// the three button texts, the pause button's enabling, the processing timer and the device address
// item against one of them.
enum class Shown { Unpowered, Powered, Streaming, Paused };

// timer: the processing timer runs exactly while streaming (a lost dongle leaves it as it was).
void expectShown(Shown s, bool timer = true)
{
    const TZRC774MainForm& m = *ZRC774MainForm;
    const bool powered = s != Shown::Unpowered;
    EXPECT_EQ(m.FPowerOn, powered);
    EXPECT_EQ(m.FIsStreaming, s == Shown::Streaming);
    EXPECT_EQ(m.FIsPaused, s == Shown::Paused);
    // Streaming and paused both count as running: either way the start button reads "Stop", the
    // pause button is enabled and the device address item is disabled.
    const bool running = s == Shown::Streaming || s == Shown::Paused;
    EXPECT_EQ(m.StartButton->text(), running ? QStringLiteral("Stop") : QStringLiteral("Start"));
    EXPECT_EQ(m.PauseButton->text(), s == Shown::Paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    EXPECT_EQ(m.PauseButton->isEnabled(), running);
    EXPECT_EQ(m.PowerButton->text(), powered ? QStringLiteral("Power Off") : QStringLiteral("Power On"));
    if (timer) {
        // Paused is expected to stop the timer as well, so only Shown::Streaming expects it
        // active.
        EXPECT_EQ(m.ProcessTimer->isActive(), s == Shown::Streaming);
    }
    EXPECT_EQ(m.Setdeviceaddress1->isEnabled(), !running);
}

// Keeps only the message box calls the dialog service recorded, in the order they were made, so a
// test can compare the boxes shown with one list.
QStringList boxTexts(const RecordingDialogService& dialogs)
{
    QStringList out;
    for (const auto& r : dialogs.of(RecordingDialogService::Call::MessageBox))
        out << r.text;
    return out;
}

// The frame length command, then one set-up packet per 32 bytes of the frame.
Bytes startCommands(int frameLength)
{
    // Example: a 96-byte frame gives (96 + 31) / 32 = 3 set-up packets, so {0x14, 0x15, 0x15,
    // 0x15}; a 696-byte frame gives 727 / 32 = 22 packets.
    Bytes b{0x14};
    b.insert(b.end(), static_cast<std::size_t>((frameLength + 31) / 32), 0x15);
    return b;
}

QString errorText(std::uint16_t code)
{
    // The same text the form logs for a failed command, so expected lines can be built from the
    // error code alone.
    return QString::fromStdString(GetErrorText(code));
}

enum class Action { Start, Pause, Power, Restart };

// Start presses the start button, which stops the stream when it is already running; Restart calls
// RestartStreaming directly, since no button maps to it here.
void run(TZRC774MainForm& main, Action a)
{
    switch (a) {
    case Action::Start: main.StartButtonClick(main.StartButton); break;
    case Action::Pause: main.PauseButtonClick(main.PauseButton); break;
    case Action::Power: main.PowerButtonClick(main.PowerButton); break;
    case Action::Restart: main.RestartStreaming(); break;
    }
}

// The touch table as the last decoded frame left it.
std::vector<int> touches(const TZRC774MainForm& main)
{
    // Each record contributes X, Y, TS and ID in turn, so comparing two results compares the whole
    // table field by field.
    std::vector<int> out;
    for (const TXYInfoRec& t : main.Decoder.FXYInfo)
        out.insert(out.end(), {t.X, t.Y, t.TS, t.ID});
    return out;
}

// The commands of a start from an unpowered chip; its last four bytes equal startCommands(96), the
// layout of the identified model.
const Bytes kStartCommands = {0x0D, 0x02, 0x13, 0x13, 0x01, 0x07, 0x06, 0x05, 0x0F, 0x11, 0x02, 0x12, 0x14, 0x15, 0x15, 0x15};
// The log lines a successful start adds, in order.
const QStringList kStartLines = {"Version: 40  0  56  0  0  0", "ZRC774", "Device streaming started"};

} // namespace

TEST(StartPause, StartFromUnpoweredIdentifiesAndStreamsTheModelsLayout)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.FSettingsFile = QStringLiteral("/tmp/chosen.ini"); // ticked without a file, the option asks for one
    main.LoadSettingsCheck->setChecked(true);
    // The 141 bytes set up before any chip is known must be replaced at start by the identified
    // model's layout, checked below.
    ASSERT_EQ(StreamSetupForm->StreamLength(), 141); // the creation layout: totals 0, 20 touches

    main.StartButtonClick(main.StartButton);
    EXPECT_EQ(chip.takeCommands(), kStartCommands);
    EXPECT_EQ(chip.takeLines(), kStartLines);
    EXPECT_TRUE(chip.rig.dialogs.records.empty());
    expectShown(Shown::Streaming);
    // A start from unpowered reads the device, loads the chosen settings file and runs the channel
    // set-up.
    EXPECT_TRUE(main.FReadDevice);
    EXPECT_TRUE(main.FLoadSettings);
    EXPECT_TRUE(main.FCTSetup);
    EXPECT_EQ(std::vector<int>({main.FTotalTxs, main.FTotalRxs, main.FTrackTxs, main.FTrackRxs}),
              std::vector<int>({15, 10, 15, 10}));

    // The layout sent is the one for 15 x 10 channels and 5 touches, and frames are decoded with it.
    EXPECT_EQ(chip.rig.dongle->stream().frameLength, 96);
    EXPECT_EQ(main.FStreamSnapshot.Layout.StreamLength, 96);
    EXPECT_EQ(main.FStreamSnapshot.Layout.TouchStartIndex, 69);
    EXPECT_EQ(main.FStreamSnapshot.TotalTxs, 15);
    EXPECT_EQ(main.FStreamSnapshot.TotalRxs, 10);
    EXPECT_EQ(main.FStreamSnapshot.MaxMultiTouches, 5);
    // Frames of the new length must decode with the snapshot just checked.
    ASSERT_TRUE(chip.streamFrames(3));

    for (QPushButton* b : {main.ChannelSetupButton, main.Demo12KeyButton, main.WheelButton, main.TrackpadButton,
                           main.SD69DemoButton, main.MouseCtrlButton, main.PD69DemoButton})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(main.ExportH->isEnabled());
}

TEST(StartPause, StartWithThePoweredChipPowerCyclesItAndSkipsTheDefaults)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.PowerButtonClick(main.PowerButton);
    EXPECT_EQ(chip.takeCommands(), (Bytes{0x01, 0x07, 0x06, 0x05, 0x0F, 0x11, 0x02, 0x11}));
    EXPECT_EQ(chip.takeLines(), QStringList{"Device powered on"});
    expectShown(Shown::Powered);

    main.StartButtonClick(main.StartButton);
    // Starting an already powered chip sends a sequence that differs from kStartCommands and
    // leaves FReadDevice false.
    EXPECT_EQ(chip.takeCommands(), (Bytes{0x0D, 0x02, 0x13, 0x13, 0x03, 0x11, 0x02, 0x11, 0x12, 0x14, 0x15, 0x15, 0x15}));
    EXPECT_FALSE(main.FReadDevice);
    expectShown(Shown::Streaming);
    EXPECT_EQ(chip.rig.dongle->stream().frameLength, 96);
    EXPECT_EQ(main.FStreamSnapshot.Layout.StreamLength, 96);
}

TEST(StartPause, StartWithAZRC738)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    // This version block makes the chip identify as the other model, whose layout has 3 x 4
    // channels and 2 touches.
    chip.chip->setVersionBlock({0x00, 0x35, 0x00, 0x00, 0x01});
    main.StartButtonClick(main.StartButton);
    expectShown(Shown::Streaming);
    EXPECT_EQ(std::vector<int>({main.FTotalTxs, main.FTotalRxs}), std::vector<int>({3, 4}));
    EXPECT_EQ(main.FStreamSnapshot.MaxMultiTouches, 2);
    // The expected length totals 14 + 1 + 6 + 6 = 27 bytes.
    EXPECT_EQ(main.FStreamSnapshot.Layout.StreamLength, 7 * 2 + 1 + 2 * 3 + 2 * 3);
    for (QPushButton* b : {main.Demo12KeyButton, main.WheelButton, main.TrackpadButton, main.SD69DemoButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(main.MouseCtrlButton->isEnabled());
    EXPECT_TRUE(main.PD69DemoButton->isEnabled());
}

TEST(StartPause, PauseResumeAndPowerOffFromThePause)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.StartButtonClick(main.StartButton);
    chip.takeCommands();
    chip.takeLines();

    main.PauseButtonClick(main.PauseButton);
    // A pause sends only the stop command; stepFrames(1) returning 0 shows the paused dongle
    // delivers no frame.
    EXPECT_EQ(chip.takeCommands(), Bytes{0x0D});
    EXPECT_EQ(chip.takeLines(), QStringList{"Device streaming paused"});
    expectShown(Shown::Paused);
    EXPECT_EQ(chip.rig.dongle->stepFrames(1), 0);

    // Resume lays the frame out again: counts and LTAs chosen meanwhile are streamed from now on.
    StreamSetupForm->CSCheck->setChecked(true);
    StreamSetupForm->LTACheck->setChecked(true);
    main.PauseButtonClick(main.PauseButton);
    // With counts and LTAs ticked the frame grows to 696 bytes, so resume sends the frame length
    // command and 22 set-up packets.
    EXPECT_EQ(chip.takeCommands(), startCommands(696));
    EXPECT_EQ(chip.takeLines(), QStringList{"Device streaming resumed"});
    expectShown(Shown::Streaming);
    EXPECT_EQ(chip.rig.dongle->stream().frameLength, 696);
    EXPECT_EQ(main.FStreamSnapshot.Layout.StreamLength, 696);
    EXPECT_TRUE(main.DeltaCheck->isEnabled());
    ASSERT_TRUE(chip.streamFrames(2));

    // Paused, then powered off: the stream is not stopped twice.
    main.PauseButtonClick(main.PauseButton);
    chip.takeCommands();
    chip.takeLines();
    // These three are set opposite to what power off must leave, so the assertions below show that
    // power off resets each one.
    main.AckResetButton->setEnabled(false);
    main.FAckReset = true;
    main.LoadSettingsButton->setEnabled(true);
    main.PowerButtonClick(main.PowerButton);
    // Only the power-off commands are sent, with no 0x0D before them.
    EXPECT_EQ(chip.takeCommands(), (Bytes{0x03, 0x1A}));
    EXPECT_EQ(chip.takeLines(), QStringList{"Device powered off"});
    expectShown(Shown::Unpowered);
    EXPECT_FALSE(main.FCTSetup);
    EXPECT_TRUE(main.AckResetButton->isEnabled());
    EXPECT_FALSE(main.FAckReset);
    EXPECT_FALSE(main.LoadSettingsButton->isEnabled());
    EXPECT_FALSE(chip.rig.dongle->powered());
}

TEST(StartPause, StopPowersOffAndClosesTheStreamWindows)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.StartButtonClick(main.StartButton);
    // Shown so the stop can be seen to close it.
    ChannelSetupForm->show();
    chip.takeCommands();
    chip.takeLines();

    main.StartButtonClick(main.StartButton);
    // A stop while streaming sends the stop command and then the same two power-off commands as a
    // power off from the pause.
    EXPECT_EQ(chip.takeCommands(), (Bytes{0x0D, 0x03, 0x1A}));
    EXPECT_EQ(chip.takeLines(), (QStringList{"Device streaming stopped", "Device powered off"}));
    expectShown(Shown::Unpowered);
    EXPECT_FALSE(ChannelSetupForm->isVisible());
    for (QPushButton* b : {main.ChannelSetupButton, main.Demo12KeyButton, main.WheelButton, main.TrackpadButton,
                           main.SD69DemoButton, main.MouseCtrlButton, main.PD69DemoButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(main.ExportH->isEnabled());
}

TEST(StartPause, RestartSendsTheCurrentLayout)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.RestartStreaming(); // not streaming: nothing is sent
    EXPECT_TRUE(chip.takeCommands().empty());

    main.StartButtonClick(main.StartButton);
    chip.takeCommands();
    chip.takeLines();
    StreamSetupForm->ProxCheck->setChecked(false);
    // Clearing the proximity option and recomputing the layout gives 66 bytes, which the restart
    // must send: 0x0D, then 0x14 and (66 + 31) / 32 = 3 set-up packets.
    StreamSetupForm->SetupStreaming();
    main.RestartStreaming();
    Bytes restart{0x0D};
    const Bytes start = startCommands(66);
    restart.insert(restart.end(), start.begin(), start.end());
    EXPECT_EQ(chip.takeCommands(), restart);
    // A restart adds no log lines, unlike start, pause and resume.
    EXPECT_TRUE(chip.takeLines().isEmpty());
    EXPECT_EQ(main.Label61->text(), QStringLiteral("66"));
    EXPECT_EQ(chip.rig.dongle->stream().frameLength, 66);
    EXPECT_EQ(main.FStreamSnapshot.Layout.StreamLength, 66);
    EXPECT_FALSE(main.FStreamSnapshot.Layout.ProxActive);
    expectShown(Shown::Streaming);

    // The streaming set-up button restarts when its window closes.
    main.StreamSetupButtonClick(main.StreamSetupButton);
    EXPECT_EQ(chip.takeCommands(), restart);
    ASSERT_TRUE(chip.streamFrames(2));
}

TEST(StartPause, FailurePaths)
{
    // One row per failure: what runs first, the action, the position of its failing command and
    // what the window and dongle show afterwards.
    struct Case {
        const char* name;
        std::vector<Action> before;
        Action action;
        int after;           // commands of the action that pass before the failing one
        std::uint8_t failing; // the failing command's byte
        QStringList lines;   // lines the action adds; "E" is the failing command's error text
        bool box;            // "Unable to start device streaming!"
        Shown shown;
        bool supply;         // the dongle's supply to the chip afterwards
        bool settingsError;
        bool streamButtons;  // the channel set-up button and the header export afterwards
    };
    const Case cases[] = {
        {"start: bus set-up refused", {}, Action::Start, 4, 0x01, {"E"}, true, Shown::Unpowered, false, false, false},
        {"start: version read refused", {}, Action::Start, 11, 0x12, {"E"}, true, Shown::Unpowered, false, false, false},
        {"start: frame length refused", {}, Action::Start, 12, 0x14, {"Version: 40  0  56  0  0  0", "ZRC774", "E"},
         true, Shown::Unpowered, false, false, false},
        {"start: stream start refused", {}, Action::Start, 13, 0x15, {"Version: 40  0  56  0  0  0", "ZRC774", "E"},
         true, Shown::Unpowered, false, false, false},
        // A refused stop leaves the dongle streaming, and the window with it, whoever asked for the stop.
        {"pause: stop refused", {Action::Start}, Action::Pause, 0, 0x0D, {"E"}, false, Shown::Streaming, true, false,
         true},
        {"resume: frame length refused", {Action::Start, Action::Pause}, Action::Pause, 0, 0x14, {"E"}, true,
         Shown::Unpowered, false, false, false},
        {"resume: stream start refused", {Action::Start, Action::Pause}, Action::Pause, 1, 0x15, {"E"}, true,
         Shown::Unpowered, false, false, false},
        {"power off: stop refused", {Action::Start}, Action::Power, 0, 0x0D, {"E"}, false, Shown::Streaming, true,
         false, true},
        {"power off: supply refused", {Action::Power}, Action::Power, 0, 0x03, {"E"}, false, Shown::Unpowered, true,
         false, false},
        {"power on: bus set-up refused", {}, Action::Power, 0, 0x01, {"E"}, true, Shown::Unpowered, false, false, false},
        {"power on: supply refused", {}, Action::Power, 5, 0x11, {"E"}, false, Shown::Unpowered, false, false, false},
        {"restart: stop refused", {Action::Start}, Action::Restart, 0, 0x0D, {"E"}, false, Shown::Streaming, true, false,
         true},
        {"restart: frame length refused", {Action::Start}, Action::Restart, 1, 0x14, {"E"}, false, Shown::Unpowered,
         false, true, false},
        {"restart: stream start refused", {Action::Start}, Action::Restart, 2, 0x15, {"E"}, false, Shown::Unpowered,
         false, true, false},
        {"stop: stop refused", {Action::Start}, Action::Start, 0, 0x0D, {"E"}, false, Shown::Streaming, true, false,
         true},
    };
    // Each case gets its own ChipRig, and the commands and lines of the actions run first are
    // drained so the checks see only the failing action.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig chip;
        TZRC774MainForm& main = *ZRC774MainForm;
        for (Action a : c.before)
            run(main, a);
        ASSERT_TRUE(chip.rig.dialogs.records.empty());
        chip.takeCommands();
        chip.takeLines();

        // The failing command's byte goes in the high byte and 0x03 in the low byte; for the stop
        // command 0x0D that gives 0x0D03.
        const std::uint16_t code = static_cast<std::uint16_t>(c.failing << 8 | 0x03);
        // The count is taken from the commands sent after the drain, which is why sent[c.after] is
        // expected to hold the failing command's byte.
        chip.failCommand(c.after, code);
        run(main, c.action);
        const Bytes sent = chip.takeCommands();
        // Guards the indexing below, so a sequence that ended early fails here.
        ASSERT_GT(sent.size(), static_cast<std::size_t>(c.after));
        EXPECT_EQ(sent[static_cast<std::size_t>(c.after)], c.failing);
        QStringList lines = c.lines;
        // Only a line that is exactly "E" is replaced, so the version and model lines of the start
        // cases stay as they are.
        lines.replaceInStrings(QRegularExpression(QStringLiteral("^E$")), errorText(code));
        EXPECT_EQ(chip.takeLines(), lines);
        EXPECT_EQ(boxTexts(chip.rig.dialogs),
                  c.box ? QStringList{"Unable to start device streaming!"} : QStringList{});
        expectShown(c.shown);
        EXPECT_EQ(chip.rig.dongle->powered(), c.supply);
        EXPECT_EQ(main.FSettingsError, c.settingsError);
        EXPECT_EQ(main.ChannelSetupButton->isEnabled(), c.streamButtons);
        EXPECT_EQ(main.ExportH->isEnabled(), c.streamButtons);
    }
}

TEST(StartPause, FramesKeepComingAfterAStopTheDongleRefusedAndTheNextStopWorks)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.StartButtonClick(main.StartButton);
    for (Action a : {Action::Pause, Action::Power, Action::Restart}) {
        // Index 0 is the stop that each of these three actions sends first.
        chip.failCommand(0, 0x0D03);
        run(main, a);
        expectShown(Shown::Streaming);
        ASSERT_TRUE(chip.streamFrames(2));
    }
    // Drops the error lines of the three refusals so only the final pause's line is compared.
    chip.takeLines();
    main.PauseButtonClick(main.PauseButton);
    EXPECT_EQ(chip.takeLines(), QStringList{"Device streaming paused"});
    expectShown(Shown::Paused);
    EXPECT_EQ(chip.rig.dongle->stepFrames(1), 0);
}

// A stop carried out whose answer is lost: the dongle has stopped, the window still shows the stream. The next
// stop is answered "Device not streaming", which ends the stream in the window too, and a new one starts.
TEST(StartPause, AStopWhoseAnswerWasLostIsDoneAtTheNextTry)
{
    struct Case {
        const char* name;
        Action action;
        QStringList lines;
        Shown shown;
    };
    const Case cases[] = {
        {"pause", Action::Pause, {"Device streaming paused"}, Shown::Paused},
        {"stop", Action::Start, {"Device streaming stopped", "Device powered off"}, Shown::Unpowered},
        {"power off", Action::Power, {"Device streaming stopped", "Device powered off"}, Shown::Unpowered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipRig chip;
        TZRC774MainForm& main = *ZRC774MainForm;
        main.StartButtonClick(main.StartButton);
        ASSERT_TRUE(chip.streamFrames(2));
        chip.takeLines();

        // The read timeout is cut to 200 so the reply held back by 20 seconds times out;
        // commandCount() + 1 aims the delay at the next command, the pause's stop.
        main.KelvraHidTool1->ReadThreadTimeout = 200;
        sim::DongleFaults late;
        late.lateReplyForCommand = chip.rig.dongle->commandCount() + 1;
        late.lateBy = std::chrono::seconds(20);
        chip.rig.dongle->setFaults(late);
        main.PauseButtonClick(main.PauseButton);
        // Code 3 is the timeout that was logged; the dongle has stopped although the window still
        // shows the stream.
        EXPECT_EQ(chip.takeLines(), QStringList{errorText(3)});
        expectShown(Shown::Streaming);
        ASSERT_FALSE(chip.rig.dongle->stream().streaming);

        // Faults are cleared so the retry below is answered at once.
        chip.rig.dongle->setFaults({});
        run(main, c.action);
        EXPECT_EQ(chip.takeLines(), c.lines);
        expectShown(c.shown);

        chip.takeCommands();
        // After a pause the button resumes; after a stop or power off the start button starts
        // afresh.
        run(main, c.action == Action::Pause ? Action::Pause : Action::Start);
        EXPECT_TRUE(chip.rig.dialogs.records.empty());
        expectShown(Shown::Streaming);
        ASSERT_TRUE(chip.streamFrames(3));
        // No frames may be counted as missed after the stream started anew.
        EXPECT_EQ(main.FDataMissedEvents, 0);
    }
}

// The stop and power-off that ends a failed start or restart, met by a dongle that refuses its stop and
// streams on: nothing of that stream reaches the window, and the next start begins afresh.
TEST(StartPause, StopAndPowerOffLeavesNoStreamBehindWhenTheDongleRefusesTheStop)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.StartButtonClick(main.StartButton);
    ASSERT_TRUE(chip.streamFrames(2));
    chip.takeCommands();
    chip.takeLines();

    chip.failCommand(0, 0x0D03);
    main.StopAndPowerOff();
    // The stop is refused and the power-off command still goes out, with nothing logged, while the
    // dongle keeps streaming.
    EXPECT_EQ(chip.takeCommands(), (Bytes{0x0D, 0x03}));
    EXPECT_TRUE(chip.takeLines().isEmpty());
    expectShown(Shown::Unpowered);
    ASSERT_TRUE(chip.rig.dongle->stream().streaming) << "the dongle streams on";

    // The touch table and channel counts are kept so the frames streamed next can be shown to
    // leave both untouched.
    const std::vector<int> xy = touches(main);
    const auto counts = main.Decoder.FCurrentChs;
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_EQ(touches(main), xy) << "no frame is decoded";
    EXPECT_EQ(main.Decoder.FCurrentChs, counts);
    EXPECT_EQ(main.FDataMissedEvents, 0);
    EXPECT_TRUE(chip.takeCommands().empty());
    EXPECT_TRUE(chip.takeLines().isEmpty());

    main.StartButtonClick(main.StartButton);
    // The next start is a cold start again, with the same commands and lines as the first one.
    EXPECT_EQ(chip.takeCommands(), kStartCommands);
    EXPECT_EQ(chip.takeLines(), kStartLines);
    EXPECT_TRUE(chip.rig.dialogs.records.empty());
    expectShown(Shown::Streaming);
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_NE(touches(main), xy) << "the new stream's frames are decoded";
}

TEST(StartPause, WindowSessionAcceptStartPauseResumeUnplug)
{
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    // Activation must show the detected device in the message box and enable the start button
    // before any click.
    ASSERT_TRUE(WindowSetRig::activate(&main));
    EXPECT_EQ(main.MessageBox->Item(0), QStringLiteral(" Compatible device(s) detected"));
    EXPECT_TRUE(main.StartButton->isEnabled());
    chip.takeLines();

    // A real mouse click, so the button's signal connection is tested along with the handler.
    QTest::mouseClick(main.StartButton, Qt::LeftButton);
    EXPECT_EQ(chip.takeLines(), kStartLines);
    EXPECT_TRUE(main.IC774());
    ASSERT_TRUE(chip.streamFrames(10));

    QTest::mouseClick(main.PauseButton, Qt::LeftButton);
    EXPECT_EQ(chip.takeLines(), QStringList{"Device streaming paused"});
    EXPECT_EQ(main.PauseButton->text(), QStringLiteral("Resume"));
    // The frame count is kept so that, after stepping the dongle and letting queued events run for
    // 20 ms, it can be shown not to move while paused.
    const long long frames = main.FFramesReceived;
    EXPECT_EQ(chip.rig.dongle->stepFrames(3), 0);
    QTest::qWait(20);
    EXPECT_EQ(main.FFramesReceived, frames);

    QTest::mouseClick(main.PauseButton, Qt::LeftButton);
    EXPECT_EQ(chip.takeLines(), QStringList{"Device streaming resumed"});
    ASSERT_TRUE(chip.streamFrames(10));

    chip.rig.dongle->unplug();
    // Waits until the unplug has emptied the device list before checking the log and the window.
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.DevListBox->Count() == 0; }));
    EXPECT_EQ(chip.takeLines(),
              (QStringList{"Streaming device disconnected!", "No compatible device(s) connected!"}));
    // The timer is not checked, because a lost dongle leaves it as it was.
    expectShown(Shown::Unpowered, false);
}
