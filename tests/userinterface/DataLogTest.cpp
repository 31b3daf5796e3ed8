// The data log: its columns and rows, its row rules, a whole log made from the simulated chip's stream, and
// a log whose file fails.
#include "DataLog.h"
#include "FrameDecoder.h"
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "support/ChipRig.h"
#include "support/GoldenFile.h"
#include "support/QtPrinters.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/LogUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a new formatter for each call and returns only the header it appends.
std::string header(const LogChoice& c, int maxTouches)
{
    std::string out;
    LogRowFormatter(c, maxTouches).AppendHeader(out);
    return out;
}

// Every row is stamped 09:41:07.052 and, unless told otherwise, a difference of 7 ms, which kStamp
// spells out.
std::string row(const LogChoice& c, int maxTouches, const FrameDecoder& d, bool proxMode,
                std::optional<long long> diff = 7)
{
    std::string out;
    LogRowFormatter(c, maxTouches).AppendRow(out, QTime(9, 41, 7, 52), diff, d, proxMode);
    return out;
}

// Every header begins with these two columns and every row with the matching stamp; the
// milliseconds print as three digits in brackets.
const char* const kStart = "Time Stamp\tTime Difference (ms)";
const char* const kStamp = "09:41:07.(052)\t7";

TEST(DataLogFormat, ColumnsAndTheirValues)
{
    FrameDecoder d;
    // 0x91 is 145, the value the XY Info column shows.
    d.CurXYInfo = 0x91;
    // Entry i gets X = i*100+1, Y = i*100+2 and strength i*100+3, so touch 1 reads 101, 102, 103.
    // Hover columns follow the touches: with five touches, hover 1 is entry 6 (601). The expected
    // rows show hovers reading entries up to 20, so twelve touches leave hovers 1 to 8 and twenty
    // leave none.
    for (int i = 1; i < FrameDecoder::kTouchEntries; ++i)
        d.FXYInfo[static_cast<std::size_t>(i)] = {i * 100 + 1, i * 100 + 2, i * 100 + 3, 0};
    d.FCurrentChs[0][3] = 480;
    d.FLTAChs[0][3] = 500;
    // The count 65535 against an LTA of 0 gives a delta of 65535, while 480 against 500 gives -20.
    d.FCurrentChs[14][9] = 65535;
    d.FLTAChs[14][9] = 0;
    d.FProxBools[0][3] = true;
    // A click flag shows in the Snap column, not in the Touch column, which stays 0 in this row.
    d.FClickBools[14][9] = true;
    // These three values print only in proximity mode; in normal mode the row ends after XY Info
    // while the header keeps all four names.
    d.PMCurrentCh = 700;
    d.PMLTACh = 650;
    d.PMBool = true;

    LogChoice touches;
    touches.X = touches.Y = touches.Strength = true;
    LogChoice hoverX;
    hoverX.HoverX = true;
    LogChoice hovers;
    hovers.HoverX = hovers.HoverY = true;
    LogChoice channels;
    channels.Counts = channels.LTA = channels.Delta = channels.Prox = channels.Touch = channels.Snap = true;
    channels.Channels[0][3] = channels.Channels[14][9] = true;
    LogChoice pm;
    pm.XYInfo = pm.PMCount = pm.PMLta = pm.PMProx = true;

    struct Case {
        const char* name;
        LogChoice choice;
        int maxTouches;
        bool proxMode;
        std::string header, row;
    };
    const Case cases[] = {
        {"touches", touches, 2, false, "\tX1\tY1\tTS1\tX2\tY2\tTS2", "\t101\t102\t103\t201\t202\t203"},
        {"hover X at five touches", hoverX, 5, false, "\tHoverX1\tHoverX2\tHoverX3\tHoverX4\tHoverX5",
         "\t601\t701\t801\t901\t1001"},
        // The hover columns end with the touch table, in the header and in every row alike.
        {"hovers at twelve touches", hovers, 12, false,
         "\tHoverX1\tHoverY1\tHoverX2\tHoverY2\tHoverX3\tHoverY3\tHoverX4\tHoverY4\tHoverX5\tHoverY5\tHoverX6\tHoverY6"
         "\tHoverX7\tHoverY7\tHoverX8\tHoverY8",
         "\t1301\t1302\t1401\t1402\t1501\t1502\t1601\t1602\t1701\t1702\t1801\t1802\t1901\t1902\t2001\t2002"},
        {"no hovers at twenty touches", hovers, 20, false, "", ""},
        {"a maximum above the table", hovers, 99, false, "", ""},
        {"channels kind by kind", channels, 5, false,
         "\tCount Tx0Rx3\tCount Tx14Rx9\tLTA Tx0Rx3\tLTA Tx14Rx9\tDelta Tx0Rx3\tDelta Tx14Rx9\tProx Tx0Rx3\tProx Tx14Rx9"
         "\tTouch Tx0Rx3\tTouch Tx14Rx9\tSnap Tx0Rx3\tSnap Tx14Rx9",
         "\t480\t65535\t500\t0\t-20\t65535\t1\t0\t0\t0\t0\t1"},
        {"proximity-mode channel in normal mode", pm, 5, false,
         "\tXY Info\tCount PM Channel\tLTA PM Channel\tProx PM Channel", "\t145"},
        {"proximity-mode channel in proximity mode", pm, 5, true,
         "\tXY Info\tCount PM Channel\tLTA PM Channel\tProx PM Channel", "\t145\t700\t650\t1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Headers and rows alike end in CRLF.
        EXPECT_EQ(header(c.choice, c.maxTouches), kStart + c.header + "\r\n");
        EXPECT_EQ(row(c.choice, c.maxTouches, d, c.proxMode), kStamp + c.row + "\r\n");
    }

    // A frame with touch ID 2 alone: the other touch columns are 0 (the decoder clears the table per frame).
    FrameDecoder one;
    // Entry 2 carries touch ID 2, so its values fill the second group of three columns.
    one.FXYInfo[2] = {11, 22, 33, 2};
    EXPECT_EQ(row(touches, 3, one, false), std::string(kStamp) + "\t0\t0\t0\t11\t22\t33\t0\t0\t0\r\n");
}

TEST(DataLogFormat, TimeStampsAndTheFirstRow)
{
    const struct {
        QTime time;
        std::optional<long long> diff;
        const char* text;
    } cases[] = {
        {QTime(9, 41, 7, 52), std::nullopt, "09:41:07.(052)\t-\r\n"},
        {QTime(9, 41, 7, 105), 53, "09:41:07.(105)\t53\r\n"},
        {QTime(23, 59, 59, 999), 0, "23:59:59.(999)\t0\r\n"},
        {QTime(0, 0, 0, 0), 1000, "00:00:00.(000)\t1000\r\n"},
    };
    const FrameDecoder d;
    for (const auto& c : cases) {
        std::string out;
        // An empty choice has no columns, so the row is the stamp alone; a missing difference
        // prints as "-".
        LogRowFormatter(LogChoice{}, 5).AppendRow(out, c.time, c.diff, d, false);
        EXPECT_EQ(out, c.text);
    }
}

// Which of a run of frames write rows under each log type.
TEST(DataLogRules, RowsPerFrame)
{
    // Type 0 logs every frame, type 1 logs events and type 2 logs every rate-th frame.
    LogFrameEvents none, touch, xy, prox, lowPower;
    touch.Touch = true;
    xy.XY = true;
    prox.Prox = true;
    lowPower.LowPower = true;
    // Fifteen frames: touches at 0, 1, 7 and 14, XY at 3 and 9, proximity at 4 and low power at 5.
    const std::vector<LogFrameEvents> run = {touch, touch, none, xy, prox, lowPower, none, touch, none, xy,
                                             none,  none,  none, none, touch};
    struct Case {
        const char* name;
        int type, rate;
        bool touchEvent, xyEvent, proxEvent;
        std::string due; // one character per frame of the run
    };
    // Every fifth sample is due at the 5th, 10th and 15th frames, i.e. indexes 4, 9 and 14,
    // whatever they contain. The low-power frame is never due in an events log.
    const Case cases[] = {
        {"all samples", 0, 5, false, false, false, "111111111111111"},
        {"every fifth sample", 2, 5, false, false, false, "000010000100001"},
        {"every sample", 2, 1, false, false, false, "111111111111111"},
        {"touch events", 1, 5, true, false, false, "110000010000001"},
        {"XY events", 1, 5, false, true, false, "000100000100000"},
        {"prox and XY events", 1, 5, false, true, true, "000110000100000"},
        {"events log with no event ticked", 1, 5, false, false, false, "000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataLog log;
        // Sets up the log as the window would for the chosen type before asking each frame.
        log.FLogEvents = c.type == 1;
        log.TouchEvent = c.touchEvent;
        log.XYEvent = c.xyEvent;
        log.ProxEvent = c.proxEvent;
        std::string due;
        for (const LogFrameEvents& e : run)
            due += log.FrameDue(c.type, c.rate, e) ? '1' : '0';
        EXPECT_EQ(due, c.due);
    }
}

// A stdio stream that takes `room` bytes and then reports a full disk; it also creates the file at path, as
// a real open does.
struct FillingDisk {
    long room;
    // A write larger than the room left fails with ENOSPC and takes none of the room. stdio may
    // pass several rows in a single call, so rows fail in whole buffers.
    static ssize_t write(void* cookie, const char*, size_t size)
    {
        auto* disk = static_cast<FillingDisk*>(cookie);
        if (static_cast<long>(size) > disk->room) {
            errno = ENOSPC;
            return -1;
        }
        disk->room -= static_cast<long>(size);
        return static_cast<ssize_t>(size);
    }
    static int close(void* cookie)
    {
        // Called when the stream closes, so the counter lives exactly as long as its stream.
        delete static_cast<FillingDisk*>(cookie);
        return 0;
    }
    static std::FILE* open(const QString& path, long room)
    {
        // Creates the real file first, so a caller that removes it after a failure can be checked;
        // a path that cannot be created gives nullptr.
        QFile touch(path);
        if (!touch.open(QIODevice::WriteOnly))
            return nullptr;
        cookie_io_functions_t io{};
        io.write = &FillingDisk::write;
        io.close = &FillingDisk::close;
        // fopencookie is a glibc extension; the stream owns the new counter from here on.
        return fopencookie(new FillingDisk{room}, "w", io);
    }
};

// The windows with the simulated chip streaming and every item of the log set-up window ticked.
struct LogRig : ChipRig {
    LogRig()
    {
        // The chip streams, then all log items are ticked: the "all" box first, then each box
        // alone.
        powerUp(true);
        EXPECT_TRUE(main.FIsStreaming);
        log.AllCheck->setChecked(true);
        tickItems(true);
        // Rows taken 53, 41, 1000 ... ms apart, from a fixed morning.
        main.Log.Clock = [this] {
            // The first call adds 0, so the first row is stamped 09:41:07.052, the second 07.105
            // and the third 07.146. The step index wraps every seven calls, and m_time keeps
            // adding on.
            static const int steps[] = {0, 53, 41, 1000, 7, 60000, 3600000};
            m_time = m_time.addMSecs(steps[m_tick++ % 7]);
            return m_time;
        };
    }
    void tickItems(bool ticked)
    {
        // Includes the proximity-mode boxes despite their Edit and Status names; passing false
        // clears every box.
        for (QCheckBox* box : {log.CountsCheck, log.LTACheck, log.DeltaCheck, log.ProxCheck, log.TouchCheck,
                               log.SnapCheck, log.XCheck, log.YCheck, log.XYInfoCheck, log.StrengthCheck,
                               log.HXCheck, log.HYCheck, log.PMCountEdit, log.PMLtaEdit, log.PMProxStatus})
            box->setChecked(ticked);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    TZRC774MainForm& main = *ZRC774MainForm;
    TLogForm& log = *LogForm;
    QTemporaryDir dir;

private:
    // A fixed date and time keeps the golden file the same from run to run.
    QDateTime m_time{QDate(2026, 1, 5), QTime(9, 41, 7, 52)};
    int m_tick = 0;
};

TEST(DataLogWindow, EveryColumnOfAStreamedLog)
{
    LogRig r;
    // No extension is given, so the log is expected at stream.txt.
    r.rig.dialogs.fileAnswers << r.path("stream");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    // The streams that were missing were switched on, and the log runs.
    const auto boxes = r.rig.dialogs.of(RecordingDialogService::Call::MessageBox);
    // The only box is the question about enabling streams, and its answer switched every needed
    // stream on.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Some of the data you want to log are not currently enabled.\n"
                             "Do you want to enable these streaming options?");
    EXPECT_TRUE(StreamSetupForm->XYActive() && StreamSetupForm->CSActive() && StreamSetupForm->LTAActive() &&
                StreamSetupForm->ProxActive() && StreamSetupForm->TouchActive() && StreamSetupForm->ClickActive());
    ASSERT_TRUE(r.main.DoLog());
    EXPECT_EQ(r.log.LogDataButton->text(), "Stop Log");
    EXPECT_EQ(r.main.LogDataButton->text(), "Stop Log");
    // While logging, the channel boxes and both log type combos are locked.
    EXPECT_FALSE(r.log.ChChecks[37]->isEnabled());
    EXPECT_FALSE(r.log.LogCombo->isEnabled());
    EXPECT_FALSE(r.main.LogTypeCombo->isEnabled());
    EXPECT_TRUE(r.takeLines().contains("Data log started"));

    ASSERT_TRUE(r.streamFrames(7));
    r.log.LogDataButtonClick(r.log.LogDataButton);
    EXPECT_FALSE(r.main.DoLog());
    EXPECT_EQ(r.log.LogDataButton->text(), "Start Log");
    EXPECT_TRUE(r.log.ChChecks[37]->isEnabled());
    EXPECT_TRUE(r.takeLines().contains("Data log stopped"));
    // The dialog's name had no extension: the log took the default one.
    ExpectGoldenFile(ReadFileBytes(r.path("stream.txt")), "datalog-every-column.txt");
    // Frames after the stop write nothing.
    ASSERT_TRUE(r.streamFrames(2));
    // Still 7 rows after two more frames, one per frame streamed while the log ran.
    EXPECT_EQ(r.main.Log.Rows(), 7);
}

TEST(DataLogWindow, CancelAndRefusedStarts)
{
    LogRig r;
    r.log.AllCheck->setChecked(false);
    r.tickItems(false);
    // Cancelled: nothing happens.
    r.log.LogDataButtonClick(r.log.LogDataButton);
    EXPECT_FALSE(r.main.DoLog());
    EXPECT_EQ(r.log.LogDataButton->text(), "Start Log");
    EXPECT_TRUE(r.takeLines().isEmpty());

    // A folder that is not there.
    r.rig.dialogs.fileAnswers << r.path("missing/log.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    EXPECT_FALSE(r.main.DoLog());
    // The second line carries the path and the system's error text for the failed create.
    EXPECT_EQ(r.takeLines(), QStringList({"Unabled to start data log!",
                                          "Cannot create \"" + r.path("missing/log.txt") +
                                              "\": No such file or directory"}));
    const auto boxes = r.rig.dialogs.of(RecordingDialogService::Call::MessageBox);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Unable to save log file!\nFile might be in use by another program.");
    // A refused start leaves both log type combos enabled again.
    EXPECT_TRUE(r.main.LogTypeCombo->isEnabled());
    EXPECT_TRUE(r.log.LogCombo->isEnabled());

    // Opened, but the header does not fit: what was opened is removed.
    r.main.Log.OpenFile = [](const QString& p) { return FillingDisk::open(p, 10); };
    r.rig.dialogs.fileAnswers << r.path("full.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    EXPECT_FALSE(r.main.DoLog());
    EXPECT_EQ(r.takeLines(), QStringList({"Unabled to start data log!",
                                          "Cannot write to \"" + r.path("full.txt") + "\": No space left on device"}));
    // The file created by the open is deleted again after the failed header.
    EXPECT_FALSE(QFile::exists(r.path("full.txt")));
    EXPECT_EQ(r.log.LogDataButton->text(), "Start Log");
}

TEST(DataLogWindow, AFullDiskStopsTheLog)
{
    LogRig r;
    for (QCheckBox* box : r.log.ChChecks)
        box->setChecked(false);
    // The other log items stay ticked from the rig; only this one channel is kept among the
    // channels.
    r.log.MatrixChecks[0][0]->setChecked(true);
    // Room for the header and about three rows.
    const std::string head = [&] {
        std::string h;
        LogRowFormatter(r.log.Choice(), r.main.FMaxMultiTouches).AppendHeader(h);
        return h;
    }();
    r.main.Log.OpenFile = [&](const QString& p) { return FillingDisk::open(p, static_cast<long>(head.size()) + 400); };
    r.rig.dialogs.fileAnswers << r.path("log.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    ASSERT_TRUE(r.main.DoLog());
    r.takeLines();

    ASSERT_TRUE(r.streamFrames(8));
    EXPECT_FALSE(r.main.DoLog());
    EXPECT_EQ(r.main.Log.FLogFile, nullptr);
    // Buffered writes reach the disk in chunks, so only a range of rows can be checked.
    EXPECT_GE(r.main.Log.Rows(), 1);
    EXPECT_LE(r.main.Log.Rows(), 6);
    EXPECT_EQ(r.takeLines(), QStringList({"Data log stopped: Cannot write to \"" + r.path("log.txt") +
                                          "\": No space left on device"}));
    EXPECT_EQ(r.main.LogDataButton->text(), "Start Log");
    EXPECT_EQ(r.log.LogDataButton->text(), "Start Log");
    EXPECT_TRUE(r.log.LogCombo->isEnabled());
    EXPECT_TRUE(r.main.LogTypeCombo->isEnabled());

    // The window is idle again: its button starts a new log.
    r.main.Log.OpenFile = [](const QString& p) { return std::fopen(QFile::encodeName(p).constData(), "wb"); };
    r.rig.dialogs.fileAnswers << r.path("again.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    EXPECT_TRUE(r.main.DoLog());
}

// An events log with "XY Data" alone, and the log type every n-th sample, from the stream.
TEST(DataLogWindow, EventsAndSamplesFromTheStream)
{
    LogRig r;
    r.log.AllCheck->setChecked(false);
    // Ticking an event item switches the log type combo to events, index 1.
    r.log.XYEventCheck->setChecked(true); // the events log is chosen with it
    EXPECT_EQ(r.log.LogCombo->currentIndex(), 1);
    // Touches in frames 0 to 2 and 5, none elsewhere.
    sim::TouchScript script;
    for (int i = 0; i < 8; ++i) {
        sim::FrameContent f;
        // Touch ID 1 at (300, 400) with strength 50.
        if (i < 3 || i == 5)
            f.touches = {{1, 300, 400, 50}};
        script.frames.push_back(f);
    }
    script.loop = false;
    r.chip->setScript(script);
    r.rig.dialogs.fileAnswers << r.path("events.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    ASSERT_TRUE(r.main.DoLog());
    EXPECT_TRUE(r.main.Log.FLogEvents);
    ASSERT_TRUE(r.streamFrames(8));
    // One row for each of frames 0, 1, 2 and 5, the frames with a touch.
    EXPECT_EQ(r.main.Log.Rows(), 4);
    r.log.LogDataButtonClick(r.log.LogDataButton);
    // Stopping the log clears its event flags.
    EXPECT_FALSE(r.main.Log.XYEvent);

    choose(r.log.LogCombo, 2);
    r.log.SampleRateSpin->setValue(3);
    r.rig.dialogs.fileAnswers << r.path("samples.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    ASSERT_TRUE(r.streamFrames(10));
    // Every third of ten frames gives 3 rows.
    EXPECT_EQ(r.main.Log.Rows(), 3);
    r.log.LogDataButtonClick(r.log.LogDataButton);
}

TEST(DataLogWindow, ClosingTheMainWindowStopsTheLog)
{
    LogRig r;
    r.rig.dialogs.fileAnswers << r.path("closing.txt");
    r.log.LogDataButtonClick(r.log.LogDataButton);
    ASSERT_TRUE(r.main.DoLog());
    ASSERT_TRUE(r.streamFrames(2));
    // Closing the main window stops the log and closes its file.
    r.main.FormClose(&r.main);
    EXPECT_FALSE(r.main.DoLog());
    EXPECT_EQ(r.main.Log.FLogFile, nullptr);
    EXPECT_EQ(r.log.LogDataButton->text(), "Start Log");
    // Header plus two rows give three line ends.
    EXPECT_EQ(ReadFileBytes(r.path("closing.txt")).count('\n'), 3);
}

TEST(DataLogWindow, RowColumnAndActiveChannelBoxes)
{
    LogRig r;
    r.log.AllCheck->setChecked(false);
    int ticked = 0;
    const auto count = [&] {
        ticked = 0;
        for (QCheckBox* box : r.log.ChChecks)
            ticked += box->isChecked() ? 1 : 0;
        return ticked;
    };
    EXPECT_EQ(count(), 0);
    // Ticking Tx 2 ticks its 10 Rx boxes and Rx 9 ticks its 15 Tx boxes; [2][9] is shared, so 10 +
    // 15 - 1 = 24.
    r.log.TxChecks[2]->setChecked(true);
    r.log.RxChecks[9]->setChecked(true);
    EXPECT_EQ(count(), 10 + 15 - 1);
    EXPECT_TRUE(r.log.MatrixChecks[2][0]->isChecked() && r.log.MatrixChecks[14][9]->isChecked());
    // ChChecks is laid out tx * 10 + rx, so Tx 2 Rx 5 is index 25, named CheckBox26.
    EXPECT_EQ(r.log.ChChecks[2 * 10 + 5], r.log.MatrixChecks[2][5]);
    EXPECT_EQ(r.log.findChild<QCheckBox*>("CheckBox26"), r.log.MatrixChecks[2][5]);
    r.log.TxChecks[2]->setChecked(false);
    // Unticking Tx 2 unticks all ten of its boxes, the shared [2][9] too, leaving the 14 other Rx
    // 9 boxes.
    EXPECT_EQ(count(), 14);

    // Selected and not disabled in the channel set-up window.
    auto& grid = *ChannelSetupForm;
    // Clears all three tables so that only the cells set below count.
    for (auto* table : {&grid.Selection2D, &grid.SelectionButtons, &grid.GridDisabled})
        for (auto& line : *table)
            line.fill(false);
    grid.Selection2D[1][1] = grid.SelectionButtons[3][4] = grid.Selection2D[5][5] = true;
    grid.GridDisabled[5][5] = true;
    // Ticks exactly the selected cells that are not disabled, so [5][5] is skipped; no other box
    // stays ticked.
    r.log.Button1Click(r.log.Button1);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(r.log.MatrixChecks[1][1]->isChecked() && r.log.MatrixChecks[3][4]->isChecked());
}

} // namespace
