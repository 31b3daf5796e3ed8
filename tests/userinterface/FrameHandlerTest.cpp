// Tests of the main window's frame handler and channel grid against the simulated dongle and chip.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "devicelink/HIDToolsErrorCodes.h"
#include "simulator/SimulatedChip.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The window set with the chip, the main window shown so that its grid bitmaps exist.
struct ShownChip : ChipRig {
    ShownChip()
    {
        ZRC774MainForm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ZRC774MainForm));
    }

    TZRC774MainForm& main = *ZRC774MainForm;

    // Start, with the lines and commands it gave taken.
    void start()
    {
        main.StartButtonClick(main.StartButton);
        ASSERT_TRUE(main.FIsStreaming);
        takeCommands();
        takeLines();
    }
};

// Restart of the stream: stop, frame length, one set-up packet per 32 bytes.
Bytes restartCommands(int frameLength)
{
    Bytes b{0x0D, 0x14};
    b.insert(b.end(), static_cast<std::size_t>((frameLength + 31) / 32), 0x15);
    return b;
}

// The circling touch with every table busy: prox bits in all columns (Rx8 and Rx9 included), snap bits,
// counts above $8000 (so that a swapped word shows), LTAs, the PM channel. status is applied to each frame.
sim::TouchScript richScript(std::function<void(std::uint64_t, sim::FrameContent&)> adjust = nullptr)
{
    const sim::TouchScript circling = sim::circlingTouchScript(40);
    sim::TouchScript s;
    s.generator = [circling, adjust](std::uint64_t step, const sim::ChipGeometry& g) {
        sim::FrameContent f = circling.at(step, g);
        for (int t = 0; t < sim::kMaxTxs; ++t)
            for (int r = 0; r < sim::kMaxRxs; ++r) {
                const auto k = static_cast<int>(step) + t * 3 + r;
                f.prox[t][r] = f.prox[t][r] || k % 5 == 0;
                f.snap[t][r] = k % 7 == 0;
                f.counts[t][r] = static_cast<std::uint16_t>(0x8000 + (k * 37) % 0x7000);
                f.ltas[t][r] = static_cast<std::uint16_t>(0x1200 + t * 256 + r);
            }
        f.pm = {step % 2 == 1, static_cast<std::uint16_t>(0x1F4 + step), 0xABCD};
        if (adjust)
            adjust(step, f);
        return f;
    };
    return s;
}

struct Record {
    std::uint8_t id;
    std::uint16_t x, y, ts;
};

// The records the chip puts into an XY block with room for maxTouches.
std::vector<Record> recordsOf(const sim::FrameContent& c, int maxTouches)
{
    std::vector<Record> out;
    for (const sim::Touch& t : c.touches)
        out.push_back({t.id, t.x, t.y, t.strength});
    for (const sim::HoverPoint& h : c.hovers)
        out.push_back({h.id, h.x, h.y, 0});
    out.resize(std::min<std::size_t>({out.size(), static_cast<std::size_t>(maxTouches), 7}));
    return out;
}

// The window's tables hold what the chip sent in c, for every block of the layout the frame was read with.
void expectDecoded(const TZRC774MainForm& main, const sim::FrameContent& c)
{
    const FrameLayoutSnapshot& s = main.FFrameSnapshot;
    const TStreamLayout& L = s.Layout;
    const FrameDecoder& d = main.Decoder;
    for (int t = 0; t < s.TotalTxs; ++t)
        for (int r = 0; r < s.TotalRxs; ++r) {
            const auto ti = static_cast<std::size_t>(t);
            const auto ri = static_cast<std::size_t>(r);
            SCOPED_TRACE(testing::Message() << "Tx " << t << " Rx " << r);
            if (L.ProxActive) {
                EXPECT_EQ(d.FProxBools[ti][ri], c.prox[ti][ri]);
            }
            if (L.TouchActive) {
                EXPECT_EQ(d.FTouchBools[ti][ri], c.touch[ti][ri]);
            }
            if (L.ClickActive) {
                EXPECT_EQ(d.FClickBools[ti][ri], c.snap[ti][ri]);
            }
            if (L.CSActive) {
                EXPECT_EQ(d.FCurrentChs[ti][ri], c.counts[ti][ri]);
            }
            if (L.LTAActive) {
                EXPECT_EQ(d.FLTAChs[ti][ri], c.ltas[ti][ri]);
            }
            if (L.PCCActive) {
                EXPECT_EQ(d.FPCC[ti][ri], c.pcc[ti][ri]);
            }
        }
    if (L.PMActive) {
        EXPECT_EQ(d.PMBool, c.pm.prox);
        EXPECT_EQ(d.PMCurrentCh, c.pm.count);
        EXPECT_EQ(d.PMLTACh, c.pm.lta);
    }
    if (!L.XYActive)
        return;
    const std::vector<Record> records = recordsOf(c, s.MaxMultiTouches);
    EXPECT_EQ(d.CurXYInfo & kXYInfoCountMask, static_cast<int>(records.size()));
    EXPECT_EQ((d.CurXYInfo & kXYInfoProxMode) != 0, c.status.proximityMode);
    EXPECT_EQ(d.FSnapIndicator, c.status.snap);
    if (d.FProxMode) {
        EXPECT_EQ(d.FCurNumTouches, 0);
        return;
    }
    ASSERT_EQ(d.FCurNumTouches, records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& rec = records[i];
        const int id = rec.id <= s.MaxMultiTouches ? rec.id : rec.id - 0x81 + s.MaxMultiTouches + 1;
        EXPECT_EQ(d.CurXY_IDs[i], id);
        const TXYInfoRec& p = d.FXYInfo[static_cast<std::size_t>(id)];
        EXPECT_EQ(p.X, rec.x);
        EXPECT_EQ(p.Y, rec.y);
        EXPECT_EQ(p.TS, rec.ts);
        EXPECT_EQ(p.ID, rec.id);
    }
}

// The state the grid's rules give a cell with these bits.
TRecourceStatus expectedState(const TZRC774MainForm& main, int t, int r, TRecourceStatus before)
{
    const auto ti = static_cast<std::size_t>(t);
    const auto ri = static_cast<std::size_t>(r);
    const TStreamLayout& L = main.FFrameSnapshot.Layout;
    GridCellBits bits;
    bits.Prox = main.Decoder.FProxBools[ti][ri];
    bits.Touch = main.Decoder.FTouchBools[ti][ri];
    bits.Snap = main.Decoder.FClickBools[ti][ri];
    bits.Inside = t < main.FFrameSnapshot.TotalTxs && r < main.FFrameSnapshot.TotalRxs;
    return CellState(before, {L.ProxActive, L.TouchActive, L.ClickActive}, bits);
}

// The part of a cell inside GridBitmap (the last row and column may reach past it).
QRect visiblePart(const TZRC774MainForm& main, int t, int r)
{
    const QRect cell = main.MatrixRect[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)];
    return cell.intersected(main.GridBitmap.rect()).translated(-cell.topLeft());
}

// After a tick, every cell shows the image of its state, with numbers over it exactly when it has any.
void expectGridShowsStates(TZRC774MainForm& main)
{
    main.ProcessTimerTimer(main.ProcessTimer);
    for (int t = 0; t < 15; ++t)
        for (int r = 0; r < 10; ++r) {
            SCOPED_TRACE(testing::Message() << "Tx " << t << " Rx " << r);
            const auto ti = static_cast<std::size_t>(t);
            const auto ri = static_cast<std::size_t>(r);
            const QRect part = visiblePart(main, t, r);
            const QImage state = main.StateBitmap(main.FResources[ti][ri]).copy(part);
            const QImage cell =
                main.GridBitmap.copy(part.translated(main.MatrixRect[ti][ri].topLeft())).convertToFormat(state.format());
            // Left of the text column nothing but the image.
            const int x = state.width() / 8;
            for (int y = 0; y < state.height(); y += 3)
                ASSERT_EQ(cell.pixel(x, y), state.pixel(x, y)) << "y " << y;
            const CellTexts& texts = main.GridPaint.FGridDrawnTexts[ti][ri];
            const bool anyText = texts.ShowCount || texts.ShowLTA || texts.ShowDelta;
            EXPECT_EQ(cell != state, anyText);
            if (texts.ShowCount) {
                EXPECT_EQ(texts.Count, main.Decoder.FCurrentChs[ti][ri]);
            }
            if (texts.ShowLTA) {
                EXPECT_EQ(texts.LTA, main.Decoder.FLTAChs[ti][ri]);
            }
        }
}

// A frame as the device list hands it over: three header bytes and the payload, in a heap buffer of exactly
// its size, so that the sanitizer sees any read past it.
struct Frame {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};

Frame frameOf(const Bytes& payload, std::size_t size, std::uint8_t type = 0x1F)
{
    Bytes full = {type, 0x07, 0xFF};
    full.insert(full.end(), payload.begin(), payload.end());
    Frame f;
    f.size = size;
    f.bytes = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(size, 1));
    std::memcpy(f.bytes.get(), full.data(), std::min(size, full.size()));
    return f;
}

// The payload the chip would send for c with the layout StreamSetupForm holds now.
Bytes payloadFor(const sim::FrameContent& c, const sim::ChipGeometry& g)
{
    const int length = StreamSetupForm->StreamLength();
    const Bytes setup(StreamSetupForm->StreamBytes().begin(), StreamSetupForm->StreamBytes().begin() + length);
    return sim::encodeFrame(c, sim::parseStreamSetup(setup, length, g), g);
}

void handle(TZRC774MainForm& main, const Frame& f)
{
    main.ZRC664Device1Streaming(static_cast<std::uint16_t>(f.size), 1, f.bytes.get());
}

} // namespace

TEST(FrameHandler, DecodedTablesAndGridFollowTheChipForEachLayout)
{
    struct Case {
        const char* name;
        std::function<void(ShownChip&)> before; // before Start
        int frames;
        int length; // the frame length streamed
    };
    const auto boxes = [](bool cs, bool lta) {
        StreamSetupForm->CSCheck->setChecked(cs);
        StreamSetupForm->LTACheck->setChecked(lta);
    };
    const Case cases[] = {
        {"defaults", [&](ShownChip&) { boxes(false, false); }, 3, 96},
        {"counts and LTA", [&](ShownChip&) { boxes(true, true); }, 3, 696},
        {"counts, LTA and snap states", [&](ShownChip&) { boxes(true, true); StreamSetupForm->DoClick = true; }, 3,
         726},
        {"compensation", [&](ShownChip& c) {
             boxes(true, true);
             StreamSetupForm->DoPCC = true;
             Bytes comp(150);
             for (std::size_t i = 0; i < comp.size(); ++i)
                 comp[i] = static_cast<std::uint8_t>(200 - i);
             c.chip->longBufferWrite(1, sim::SimulatedChip::kCompensationRegister, comp);
         }, 3, 246},
        {"RGB", [&](ShownChip& c) { boxes(true, false); c.main.FDoRGB = true; }, 3, 0},
        {"touch maximum 2", [&](ShownChip& c) { boxes(true, true); c.chip->setModel(sim::Model::ZRC738); }, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownChip chip;
        chip.chip->setScript(richScript());
        c.before(chip);
        chip.start();
        if (c.length > 0) {
            EXPECT_EQ(chip.main.FStreamSnapshot.Layout.StreamLength, c.length);
        }
        for (int i = 0; i < c.frames; ++i) {
            ASSERT_TRUE(chip.streamFrames(1));
            expectDecoded(chip.main, chip.chip->lastFrameContent());
        }
        // Cells inside the area take the rules' states; outside they keep theirs.
        std::array<std::array<TRecourceStatus, 10>, 15> before = chip.main.FResources;
        ASSERT_TRUE(chip.streamFrames(1));
        for (int t = 0; t < 15; ++t)
            for (int r = 0; r < 10; ++r)
                EXPECT_EQ(chip.main.FResources[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)],
                          expectedState(chip.main, t, r,
                                        before[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)]))
                    << t << "," << r;
        expectGridShowsStates(chip.main);
        chip.main.StartButtonClick(chip.main.StartButton);
    }
}

TEST(FrameHandler, TouchAndProxCellsFollowTheFinger)
{
    ShownChip chip;
    chip.start();
    // The default script: one finger circling, the channels under it touched, a ring around them in prox.
    int touched = 0, prox = 0;
    std::array<std::array<TRecourceStatus, 10>, 15> first{};
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(chip.streamFrames(1));
        const sim::FrameContent c = chip.chip->lastFrameContent();
        for (std::size_t t = 0; t < 15; ++t)
            for (std::size_t r = 0; r < 10; ++r) {
                const TRecourceStatus want = c.touch[t][r] ? rsTouch : c.prox[t][r] ? rsProx : rsNone;
                ASSERT_EQ(chip.main.FResources[t][r], want) << frame << ": " << t << "," << r;
                touched += want == rsTouch;
                prox += want == rsProx;
            }
        if (frame == 0)
            first = chip.main.FResources;
    }
    EXPECT_GT(touched, 0);
    EXPECT_GT(prox, 0);
    EXPECT_NE(chip.main.FResources, first);
    expectGridShowsStates(chip.main);
}

TEST(FrameHandler, MalformedFramesReadNothingOutside)
{
    ShownChip chip;
    StreamSetupForm->CSCheck->setChecked(true);
    StreamSetupForm->LTACheck->setChecked(true);
    StreamSetupForm->DoClick = true;
    chip.start();
    TZRC774MainForm& main = chip.main;
    const sim::ChipGeometry g{15, 10, 5};
    sim::FrameContent good = richScript().at(3, g);
    const Bytes payload = payloadFor(good, g);
    ASSERT_EQ(payload.size(), 726u);

    // Short frames: each block is read only when it lies whole inside the frame.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{38}, std::size_t{39},
                             std::size_t{100}, std::size_t{400}, payload.size() + 2, payload.size() + 3}) {
        SCOPED_TRACE(size);
        handle(main, frameOf(payload, size));
    }
    expectDecoded(main, good);

    // A layout chosen while frames are in flight does not decode them: they are read as they were sent.
    good = richScript().at(9, g);
    const Bytes sent = payloadFor(good, g);
    StreamSetupForm->ProxCheck->setChecked(false);
    StreamSetupForm->SetupStreaming();
    EXPECT_NE(StreamSetupForm->CSStartIndex(), main.FStreamSnapshot.Layout.CSStartIndex);
    handle(main, frameOf(sent, sent.size() + 3));
    expectDecoded(main, good);
    StreamSetupForm->ProxCheck->setChecked(true);
    StreamSetupForm->SetupStreaming();

    // An event report of 64 bytes under the long layout: the XY block only.
    const auto counts = main.Decoder.FCurrentChs;
    good = richScript().at(12, g);
    handle(main, frameOf(payloadFor(good, g), 64, 0x1B));
    EXPECT_EQ(main.Decoder.FCurNumTouches, recordsOf(good, 5).size());
    EXPECT_EQ(main.Decoder.FCurrentChs, counts);

    // Touch IDs outside the touches and hover points land nowhere.
    Bytes bad(3 + 36, 0);
    bad[3] = 5;
    const std::uint8_t ids[] = {0, 6, 0x7F, 0x90, 0xFF};
    for (int i = 0; i < 5; ++i) {
        bad[static_cast<std::size_t>(3 + 1 + 7 * i)] = ids[i];
        bad[static_cast<std::size_t>(3 + 2 + 7 * i)] = 0x12;
    }
    Frame f = frameOf(Bytes(bad.begin() + 3, bad.end()), 39);
    handle(main, f);
    for (const TXYInfoRec& p : main.Decoder.FXYInfo)
        EXPECT_EQ(p.X, 0);
    EXPECT_FALSE(main.DrawTouch());

    // Too many touches: the count stays 0 and nothing after the XY block runs (the noise bit is not shown).
    ASSERT_TRUE(main.NoiseLabel->isHidden());
    Bytes many(36, 0);
    many[0] = 0x27; // noise, seven touches
    handle(main, frameOf(many, 39));
    EXPECT_EQ(main.CurNumTouches(), 0);
    EXPECT_TRUE(main.NoiseLabel->isHidden());
    many[0] = 0x25;
    handle(main, frameOf(many, 39));
    EXPECT_FALSE(main.NoiseLabel->isHidden());
}

TEST(FrameHandler, ProximityModeEnteredAndLeftRestartsOnceEach)
{
    ShownChip chip;
    auto prox = std::make_shared<std::atomic<bool>>(false);
    chip.chip->setScript(richScript([prox](std::uint64_t, sim::FrameContent& f) {
        if (*prox) {
            f.status.proximityMode = true;
            f.status.snap = true; // XY info $49 with the one touch
            f.hovers.clear();
            f.touches = {{1, 300, 400, 90}};
        }
    }));
    chip.start();
    TZRC774MainForm& main = chip.main;
    // Only the test's own tick paints, so the one below is the tick that draws the channel.
    main.ProcessTimer->stop();
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_TRUE(chip.takeCommands().empty());
    EXPECT_EQ(main.ModeLabel->text(), QStringLiteral("Normal Mode"));
    EXPECT_FALSE(main.ModeLabel->isHidden());
    EXPECT_FALSE(main.SnapLabel->isVisibleTo(main.SnapLabel->parentWidget()));
    bool anyState = false;
    for (const auto& row : main.FResources)
        for (TRecourceStatus s : row)
            anyState = anyState || s != rsNone;
    EXPECT_TRUE(anyState);

    // The first frame in proximity mode still reads its touch, then restarts with the PM block, once.
    *prox = true;
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_EQ(main.Decoder.CurXYInfo, 0x49);
    EXPECT_EQ(main.CurNumTouches(), 1);
    EXPECT_EQ(chip.takeCommands(), restartCommands(41));
    EXPECT_TRUE(main.FStreamSnapshot.Layout.PMActive);
    EXPECT_EQ(main.ModeLabel->text(), QStringLiteral("Prox Mode"));
    EXPECT_EQ(main.ModeLabel->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_FALSE(main.SnapLabel->isHidden());

    ASSERT_TRUE(chip.streamFrames(5));
    EXPECT_TRUE(chip.takeCommands().empty());
    EXPECT_EQ(main.CurNumTouches(), 0);
    expectDecoded(main, chip.chip->lastFrameContent());
    // Without a grid stream the cells inside the area fall back to "None".
    for (const auto& row : main.FResources)
        for (TRecourceStatus s : row)
            EXPECT_EQ(s, rsNone);
    // The proximity-mode image shows the channel at the next tick.
    const QImage before = main.GridPaint.FProxModeBitmap.copy();
    main.ProcessTimerTimer(main.ProcessTimer);
    EXPECT_NE(main.GridPaint.FProxModeBitmap, before);

    *prox = false;
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_EQ(chip.takeCommands(), restartCommands(96));
    EXPECT_FALSE(main.FStreamSnapshot.Layout.PMActive);
    EXPECT_EQ(main.ModeLabel->text(), QStringLiteral("Normal Mode"));
    ASSERT_TRUE(chip.streamFrames(5));
    EXPECT_TRUE(chip.takeCommands().empty());
    expectDecoded(main, chip.chip->lastFrameContent());

    // With the event-mode PM block in the layout, entering sends nothing; leaving still restarts.
    StreamSetupForm->EventPM = true;
    StreamSetupForm->SetupStreaming();
    main.RestartStreaming();
    chip.takeCommands();
    *prox = true;
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_TRUE(chip.takeCommands().empty());
    EXPECT_TRUE(main.Decoder.FProxMode);
    *prox = false;
    // Frames sent before the restart's stop are dropped with the stopped stream, so the new stream's come apart.
    ASSERT_TRUE(chip.streamFrames(1));
    ASSERT_TRUE(chip.streamFrames(2));
    EXPECT_EQ(chip.takeCommands(), restartCommands(main.FStreamSnapshot.Layout.StreamLength));
}

TEST(FrameHandler, AFrameArrivingWhileTheHandlerRunsIsDroppedAsMissed)
{
    ShownChip chip;
    auto prox = std::make_shared<std::atomic<bool>>(false);
    chip.chip->setScript(richScript([prox](std::uint64_t, sim::FrameContent& f) { f.status.proximityMode = *prox; }));
    chip.start();
    TZRC774MainForm& main = chip.main;
    ASSERT_TRUE(chip.streamFrames(1));

    // The restart's stop is refused; its error line is where a frame slips in (as through a message box).
    Bytes inner(36, 0);
    inner[0] = 0x20; // noise: would show if the frame were read
    const Frame innerFrame = frameOf(inner, 39);
    int innerCalls = 0;
    const TNotifyEvent previous = main.MessageBox->OnErrorItem;
    main.MessageBox->OnErrorItem = [&](QObject* sender) {
        ++innerCalls;
        handle(main, innerFrame);
        previous(sender);
    };
    chip.failCommand(0, 0x0D03);
    *prox = true;
    ASSERT_TRUE(chip.streamFrames(1));
    main.MessageBox->OnErrorItem = previous;
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(main.FFramesDropped, 1);
    EXPECT_EQ(main.FDataMissedEvents, 1);
    EXPECT_FALSE(main.DataMissLabel->isHidden());
    EXPECT_TRUE(main.NoiseLabel->isHidden());
    EXPECT_EQ(main.Decoder.CurXYInfo & kXYInfoNoise, 0);
    EXPECT_EQ(chip.takeLines(), QStringList{QString::fromStdString(GetErrorText(0x0D03))});

    // Once the handler has returned, the same frame is read.
    handle(main, innerFrame);
    EXPECT_EQ(main.FFramesDropped, 1);
    EXPECT_FALSE(main.NoiseLabel->isHidden());
}

TEST(FrameHandler, CompensationReadEndsAtTheTenthFrameAndSkipsFive)
{
    struct Case {
        const char* name;
        bool guardRefusesOnce;  // the tenth frame finds the chip unpowered
        bool stopRefusedOnce;   // the dongle refuses the tenth frame's stop and streams on
        bool restartRefused;    // the new layout is refused
    };
    const Case cases[] = {
        {"finished", false, false, false},
        {"guard refused, the next frame finishes", true, false, false},
        {"stop refused, the next frame finishes", false, true, false},
        {"restart refused", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownChip chip;
        TZRC774MainForm& main = chip.main;
        Bytes comp(150);
        for (std::size_t i = 0; i < comp.size(); ++i)
            comp[i] = static_cast<std::uint8_t>(i + 7);
        chip.chip->longBufferWrite(1, sim::SimulatedChip::kCompensationRegister, comp);
        chip.start();
        // What the compensation read's button sets before it restarts the stream with the PCC block.
        StreamSetupForm->DoPCC = true;
        main.Decoder.GetPCCCount = 0;
        StreamSetupForm->SetupStreaming();
        main.RestartStreaming();
        chip.takeCommands();
        ASSERT_TRUE(main.FStreamSnapshot.Layout.PCCActive);

        ASSERT_TRUE(chip.streamFrames(9));
        EXPECT_EQ(main.Decoder.GetPCCCount, 9);
        expectDecoded(main, chip.chip->lastFrameContent());
        EXPECT_TRUE(chip.takeCommands().empty());
        EXPECT_FALSE(main.PCCReadDone);

        if (c.guardRefusesOnce) {
            main.FPowerOn = false;
            ASSERT_TRUE(chip.streamFrames(1));
            EXPECT_EQ(chip.takeLines(), QStringList{"Device power is off!"});
            EXPECT_TRUE(chip.takeCommands().empty());
            EXPECT_TRUE(main.FStreamSnapshot.Layout.PCCActive);
            main.FPowerOn = true;
        }
        if (c.stopRefusedOnce) {
            chip.failCommand(0, 0x0D03);
            ASSERT_TRUE(chip.streamFrames(1));
            EXPECT_EQ(chip.takeLines(), QStringList{QString::fromStdString(GetErrorText(0x0D03))});
            EXPECT_EQ(chip.takeCommands(), Bytes{0x0D});
            EXPECT_TRUE(main.FIsStreaming);
            EXPECT_TRUE(main.FStreamSnapshot.Layout.PCCActive);
            EXPECT_FALSE(main.PCCReadDone);
        }
        if (c.restartRefused)
            chip.failCommand(1, 0x1403);

        // The tenth frame ends the read and is not shown.
        const Bytes expected = restartCommands(96);
        ASSERT_TRUE(chip.streamFrames(1));
        if (c.restartRefused) {
            EXPECT_EQ(chip.takeCommands(), (Bytes{0x0D, 0x14, 0x0D, 0x03}));
            EXPECT_FALSE(main.FIsStreaming);
            EXPECT_FALSE(main.PCCReadDone);
            continue;
        }
        EXPECT_EQ(chip.takeCommands(), expected);
        EXPECT_EQ(main.Decoder.GetPCCCount, 11);
        EXPECT_EQ(main.FSkipPacket, 5);
        EXPECT_TRUE(main.PCCReadDone);
        EXPECT_FALSE(StreamSetupForm->DoPCC);
        EXPECT_FALSE(main.FStreamSnapshot.Layout.PCCActive);
        for (std::size_t t = 0; t < 15; ++t)
            for (std::size_t r = 0; r < 10; ++r)
                EXPECT_EQ(main.Decoder.FPCC[t][r], comp[t * 10 + r]);

        // Five frames are ignored whole; the sixth is shown and hands the values on.
        ASSERT_TRUE(chip.streamFrames(5));
        EXPECT_EQ(main.FSkipPacket, 0);
        EXPECT_TRUE(main.PCCReadDone);
        ASSERT_TRUE(chip.streamFrames(1));
        EXPECT_FALSE(main.PCCReadDone);
        expectDecoded(main, chip.chip->lastFrameContent());
        EXPECT_TRUE(chip.takeCommands().empty());
    }
}

TEST(FrameHandler, ClickReleaseUnderMouseControlSkipsFiveFrames)
{
    ShownChip chip;
    // 0: no snap; 1: a snap on Tx row 0; 2: row 0 released, row 7 still pressed. Noise flags the frames.
    auto snap = std::make_shared<std::atomic<int>>(1);
    auto noise = std::make_shared<std::atomic<bool>>(false);
    chip.chip->setScript(richScript([snap, noise](std::uint64_t, sim::FrameContent& f) {
        f.snap = {};
        if (*snap == 1)
            f.snap[0][3] = true;
        if (*snap == 2)
            f.snap[7][1] = true;
        f.status.noise = *noise;
    }));
    StreamSetupForm->DoClick = true;
    chip.start();
    TZRC774MainForm& main = chip.main;

    // Without mouse control a release only follows the snap.
    ASSERT_TRUE(chip.streamFrames(2));
    EXPECT_TRUE(main.Decoder.FClick);
    *snap = 0;
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_FALSE(main.Decoder.FClick);
    EXPECT_EQ(main.FSkipPacket, 0);

    main.Mouse.FMouseCtrl = true;
    *snap = 1;
    ASSERT_TRUE(chip.streamFrames(2));
    EXPECT_TRUE(main.Decoder.FClick);
    *snap = 2;
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_TRUE(main.Decoder.FClick);
    EXPECT_EQ(main.FSkipPacket, 0);

    main.Mouse.TapTimer->start();
    main.SnapFilter.FWasClick = main.Mouse.FRTap = true;
    main.Mouse.FTapX = 12;
    main.Mouse.FTapY = 34;
    *snap = 0;
    *noise = true;
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_FALSE(main.Decoder.FClick);
    EXPECT_EQ(main.FSkipPacket, 5);
    EXPECT_FALSE(main.Mouse.TapTimer->isActive());
    EXPECT_FALSE(main.SnapFilter.FWasClick);
    EXPECT_FALSE(main.Mouse.FRTap);
    EXPECT_EQ(main.Mouse.FTapX, 0);
    EXPECT_EQ(main.Mouse.FTapY, 0);
    EXPECT_TRUE(main.NoiseLabel->isHidden()); // the release frame is dropped after its channel blocks
    ASSERT_TRUE(chip.streamFrames(5));
    EXPECT_TRUE(main.NoiseLabel->isHidden());
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_FALSE(main.NoiseLabel->isHidden());
}

TEST(FrameHandler, StatusLabelsFollowTheChipAndChangeOnlyWithIt)
{
    ShownChip chip;
    auto status = std::make_shared<std::atomic<int>>(0);
    chip.chip->setScript(richScript([status](std::uint64_t, sim::FrameContent& f) {
        f.status.lowPower = (*status & 1) != 0;
        f.status.noise = (*status & 2) != 0;
        f.status.chipReset = (*status & 4) != 0;
    }));
    chip.start();
    TZRC774MainForm& main = chip.main;
    // Palette changes of the low-power label: one per change of the bit.
    int paletteChanges = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::PaletteChange)
                ++*count;
            return false;
        }
    } counter(&paletteChanges);
    main.LPLabel->installEventFilter(&counter);

    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_EQ(main.LPLabel->text(), QStringLiteral("Full-Speed"));
    EXPECT_EQ(main.LPLabel->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(main.LPLabel->isHidden());
    EXPECT_TRUE(main.NoiseLabel->isHidden());
    EXPECT_FALSE(main.AckResetButton->isEnabled());
    EXPECT_FALSE(main.Decoder.FLPEvent);
    EXPECT_EQ(paletteChanges, 1);

    *status = 7;
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_EQ(main.LPLabel->text(), QStringLiteral("Low-Power"));
    EXPECT_EQ(main.LPLabel->palette().color(QPalette::WindowText), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_TRUE(main.Decoder.FLPEvent);
    EXPECT_FALSE(main.NoiseLabel->isHidden());
    EXPECT_TRUE(main.AckResetButton->isEnabled());
    EXPECT_EQ(paletteChanges, 2);

    *status = 0;
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_EQ(main.LPLabel->text(), QStringLiteral("Full-Speed"));
    EXPECT_TRUE(main.NoiseLabel->isHidden());
    EXPECT_FALSE(main.AckResetButton->isEnabled());
    EXPECT_EQ(paletteChanges, 3);
    main.LPLabel->removeEventFilter(&counter);

    // A chosen settings file enables "Apply Settings" at the next frame.
    main.FSettingsFile = QStringLiteral("/tmp/chosen.ini");
    ASSERT_FALSE(main.LoadSettingsButton->isEnabled());
    ASSERT_TRUE(chip.streamFrames(1));
    EXPECT_TRUE(main.LoadSettingsButton->isEnabled());
}

TEST(FrameHandler, StreamErrorsAndMissedFramesAreShown)
{
    ShownChip chip;
    chip.start();
    TZRC774MainForm& main = chip.main;
    const int lines = main.MessageBox->Count();
    chip.rig.dongle->sendStreamingError(253);
    ASSERT_TRUE(WindowSetRig::waitFor([&] { return main.MessageBox->Count() > lines; }));
    EXPECT_EQ(chip.takeLines(), QStringList{QString::fromStdString(GetErrorText(253))});
    EXPECT_TRUE(main.FIsStreaming);

    sim::StreamFaults faults;
    faults.skipCounterAtFrame = 2;
    chip.rig.dongle->setStreamFaults(faults);
    ASSERT_TRUE(main.DataMissLabel->isHidden());
    ASSERT_TRUE(chip.streamFrames(3));
    EXPECT_EQ(main.FDataMissedEvents, 1);
    EXPECT_FALSE(main.DataMissLabel->isHidden());
    EXPECT_EQ(main.DataMissLabel->text(), QStringLiteral("Some Data Missed"));

    // In event mode the label is left as it is.
    main.DataMissLabel->hide();
    main.FEventMode = true;
    main.ZRC664Device1StreamingDataMissed(1);
    EXPECT_TRUE(main.DataMissLabel->isHidden());
    main.FEventMode = false;
}
