// Streaming soak of the program's windows with the simulated dongle sending reports at a steady rate.
//
// Counts and LTAs are streamed for a number of seconds; prints frames received and missed, the GUI thread's
// CPU time per second and the grid paint time per processing-timer tick.
//
// Usage: StreamSoak [seconds] [--rate REPORTS] [--restarts N] [--stall MS] [--screenshots PREFIX]
//                   [--show=scope,bar,xy,mouse,log] [--log]
//   seconds       how long to stream (default 60)
//   --rate        reports a second, 1 to 8000 (default 1000: full-speed USB; 8000: high-speed USB)
//   --restarts    N switches of the chip's event mode, ticked and unticked in turn and spread evenly over the
//                 run; each stops streaming, wakes the chip, writes its control bits and restarts streaming.
//                 The frames a stop leaves on their way belong to the stopped stream and are not missed.
//   --stall       the GUI thread sleeps MS ms once a second, as in a slow paint or a dialog opening; the
//                 reading thread's queue then holds what arrives, and its peak depth is printed
//   --screenshots save two pictures of the main window, a moment apart, as PREFIX1.png and PREFIX2.png,
//                 and of its grid alone as PREFIX1-grid.png and PREFIX2-grid.png; of each window shown
//                 by --show as PREFIX1-NAME.png and PREFIX2-NAME.png, a second apart
//   --show        a comma list of windows to show while streaming: scope, bar, xy, mouse (mouse control
//                 on: under an X display the simulated touch drives the pointer), log (the log set-up window)
//   --log         a data log of every frame with every column ticked, in a temporary folder removed at the
//                 end; prints the rows it holds. With --screenshots the log is kept as PREFIX-log.txt
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "WindowSet.h"
#include "devicelink/KelvraDevList.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "platform/DialogService.h"
#include "platform/HidBackendFactory.h"
#include "platform/QtDispatcher.h"
#include "platform/XTestInputSink.h"
#include "simulator/SimulatedChip.h"
#include "simulator/SimulatedDongle.h"
#include "windows/BarUnit.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/LogUnit.h"
#include "windows/MouseUnit.h"
#include "windows/ScopeUnit.h"
#include "windows/XYDrawUnit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Nothing may block the soak: every box answers its first button, every modal window is rejected.
class AnsweringDialogs : public DialogService {
public:
    Button messageBox(QWidget*, Kind, const QString&, const QString& text, int buttons) override
    {
        std::fprintf(stderr, "message box: %s\n", qPrintable(text));
        for (Button b : {Ok, Yes, No, Cancel})
            if (buttons & b)
                return b;
        return Cancel;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return saveAnswer; }
    QString saveAnswer;
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    int showModal(QDialog*) override { return 0; }
};

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long maxRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs the event loop until pred holds or ms have passed.
template <class Pred>
bool runUntil(Pred pred, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The windows --show names, where they exist.
QWidget* namedWindow(const QString& name)
{
    if (name == QStringLiteral("scope"))
        return ScopeForm;
    if (name == QStringLiteral("bar"))
        return BarForm;
    if (name == QStringLiteral("xy"))
        return XYDrawForm;
    if (name == QStringLiteral("mouse"))
        return MouseForm;
    if (name == QStringLiteral("log"))
        return LogForm;
    return nullptr;
}

// The scope and bar channels: ten channels on the simulated touch's circle, so that their counts dip in turn.
void chooseChannelsOnTheCircle(int txs, int rxs)
{
    if (ChannelSetupForm == nullptr || txs <= 0 || rxs <= 0)
        return;
    for (auto& row : ChannelSetupForm->ScopeBarSelection)
        row.fill(false);
    for (int i = 0; i < 10; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / 10;
        const auto t = std::lrint((txs - 1) / 2.0 + 0.35 * (txs - 1) * std::sin(angle));
        const auto r = std::lrint((rxs - 1) / 2.0 + 0.35 * (rxs - 1) * std::cos(angle));
        ChannelSetupForm->ScopeBarSelection[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)] = true;
    }
    ChannelSetupForm->UpdateScopeBarChannels(false);
}

} // namespace

int main(int argc, char* argv[])
{
    int seconds = 60;
    int rate = 1000;
    QString shots;
    QStringList show;
    bool log = false;
    int restarts = 0;
    int stallMs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QStringLiteral("--screenshots") && i + 1 < argc) {
            shots = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QStringLiteral("--rate") && i + 1 < argc) {
            bool ok = false;
            rate = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || rate < 1 || rate > 8000) {
                std::fprintf(stderr, "--rate takes 1 to 8000 reports a second\n");
                return 2;
            }
        } else if (arg == QStringLiteral("--restarts") && i + 1 < argc) {
            bool ok = false;
            restarts = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || restarts < 0) {
                std::fprintf(stderr, "--restarts takes a number of restarts, 0 or more\n");
                return 2;
            }
        } else if (arg == QStringLiteral("--stall") && i + 1 < argc) {
            bool ok = false;
            stallMs = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || stallMs < 0 || stallMs >= 1000) {
                std::fprintf(stderr, "--stall takes 0 to 999 ms\n");
                return 2;
            }
        } else if (arg == QStringLiteral("--log")) {
            log = true;
        } else if (arg.startsWith(QStringLiteral("--show="))) {
            show = arg.mid(7).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& name : show)
                if (name != QStringLiteral("scope") && name != QStringLiteral("bar") && name != QStringLiteral("xy") &&
                    name != QStringLiteral("mouse") && name != QStringLiteral("log")) {
                    std::fprintf(stderr, "unknown window for --show: %s\n", qPrintable(name));
                    return 2;
                }
        } else {
            bool ok = false;
            seconds = arg.toInt(&ok);
            if (!ok || seconds <= 0) {
                std::fprintf(stderr, "usage: %s [seconds] [--rate REPORTS] [--restarts N] [--stall MS] "
                             "[--screenshots PREFIX] [--show=scope,bar,xy,mouse,log] [--log]\n",
                             argv[0]);
                return 2;
            }
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window settings file goes to a folder of its own, not to the user's.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    AnsweringDialogs dialogs;
    setDialogService(&dialogs);
    // Mouse control moves the X pointer; with no X display it stays off.
    XTestInputSink inputSink;
    setInputSink(&inputSink);

    int status = 0;
    {
        QtDispatcher dispatcher;
        auto bus = std::make_shared<hid::VirtualHidBus>();
        std::shared_ptr<sim::SimulatedDongle> dongle = createSimulatedDongle(bus);
        auto chip = std::make_shared<sim::SimulatedChip>();
        dongle->attachChip(chip);
        dongle->plug();
        CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
        TZRC774MainForm& form = *ZRC774MainForm;
        form.show();
        form.activateWindow();

        if (!runUntil([&] { return form.DevListBox->Count() == 1 && form.StartButton->isEnabled(); }, 5000)) {
            std::fprintf(stderr, "the simulated dongle was not accepted\n");
            status = 1;
        } else {
            StreamSetupForm->CSCheck->setChecked(true);
            StreamSetupForm->LTACheck->setChecked(true);
            form.StartButtonClick(form.StartButton);
            if (!form.FIsStreaming) {
                std::fprintf(stderr, "streaming did not start\n");
                status = 1;
            }
        }
        // Every column ticked; the log set-up window's question switches the missing streams on.
        long long logFramesBefore = 0, logDroppedBefore = 0;
        if (status == 0 && log) {
            LogForm->AllCheck->setChecked(true);
            for (QCheckBox* box : {LogForm->CountsCheck, LogForm->LTACheck, LogForm->DeltaCheck, LogForm->ProxCheck,
                                   LogForm->TouchCheck, LogForm->SnapCheck, LogForm->XCheck, LogForm->YCheck,
                                   LogForm->XYInfoCheck, LogForm->StrengthCheck, LogForm->HXCheck, LogForm->HYCheck,
                                   LogForm->PMCountEdit, LogForm->PMLtaEdit, LogForm->PMProxStatus})
                box->setChecked(true);
            dialogs.saveAnswer = dataHome.filePath(QStringLiteral("soak-log.txt"));
            LogForm->LogDataButtonClick(LogForm->LogDataButton);
            if (!form.DoLog()) {
                std::fprintf(stderr, "the data log did not start\n");
                status = 1;
            }
            logFramesBefore = form.FFramesReceived;
            logDroppedBefore = form.FFramesDropped;
        }
        // The windows asked for, the scope and bar graph on channels the touch crosses.
        std::vector<std::pair<QString, QWidget*>> shown;
        if (status == 0) {
            if (show.contains(QStringLiteral("scope")) || show.contains(QStringLiteral("bar")))
                chooseChannelsOnTheCircle(form.FTotalTxs, form.FTotalRxs);
            for (const QString& name : show) {
                QWidget* window = namedWindow(name);
                if (window == nullptr)
                    continue;
                if (name == QStringLiteral("scope"))
                    form.ScopeButtonClick(form.ScopeButton);
                else if (name == QStringLiteral("bar"))
                    form.BarButtonClick(form.BarButton);
                else if (name == QStringLiteral("mouse")) {
                    form.MouseCtrlButtonClick(form.MouseCtrlButton);
                    MouseForm->CheckBox2->setChecked(true);
                } else if (name == QStringLiteral("log"))
                    form.Logstreamingdata1Click(form.Logstreamingdata1);
                else
                    form.XYDrawButtonClick(form.XYDrawButton);
                shown.emplace_back(name, window);
            }
        }

        if (status == 0) {
            // The processing timer's handler, timed.
            long long ticks = 0;
            double tickTotal = 0, tickMax = 0;
            QObject::disconnect(form.ProcessTimer, &QTimer::timeout, &form, nullptr);
            QObject::connect(form.ProcessTimer, &QTimer::timeout, &form, [&] {
                QElapsedTimer t;
                t.start();
                form.ProcessTimerTimer(form.ProcessTimer);
                const double us = static_cast<double>(t.nsecsElapsed()) / 1000.0;
                ++ticks;
                tickTotal += us;
                tickMax = std::max(tickMax, us);
            });
            // The frame handler, timed (decoding, the frame's steps and the grid's states; no painting).
            long long handled = 0;
            double handlerTotal = 0, handlerMax = 0;
            form.ZRC664Device1->OnStreaming = [&](std::uint16_t Size, std::uint8_t ID, const std::uint8_t* Data) {
                QElapsedTimer t;
                t.start();
                form.ZRC664Device1Streaming(Size, ID, Data);
                const double us = static_cast<double>(t.nsecsElapsed()) / 1000.0;
                ++handled;
                handlerTotal += us;
                handlerMax = std::max(handlerMax, us);
            };
            if (!shots.isEmpty()) {
                // The window, and the grid alone (the side panel may cover part of it in the window).
                const auto shoot = [&](const QString& n) {
                    form.grab().save(shots + n + QStringLiteral(".png"));
                    form.GridImage->grab().save(shots + n + QStringLiteral("-grid.png"));
                };
                QTimer::singleShot(3000, &form, [shoot] { shoot(QStringLiteral("1")); });
                QTimer::singleShot(3400, &form, [shoot] { shoot(QStringLiteral("2")); });
                // The shown windows a second apart near the end of the run, so that a scrolling chart has
                // filled and shows that it moved.
                const int first = std::max(3, seconds - 2) * 1000;
                for (const auto& [name, window] : shown) {
                    QWidget* w = window;
                    const QString n = name;
                    const auto grab = [&shots, w, n](const QString& i) {
                        w->grab().save(shots + i + QStringLiteral("-") + n + QStringLiteral(".png"));
                    };
                    QTimer::singleShot(first, w, [grab] { grab(QStringLiteral("1")); });
                    QTimer::singleShot(first + 1000, w, [grab] { grab(QStringLiteral("2")); });
                }
            }

            const long long framesBefore = form.FFramesReceived;
            const long long sentBefore = dongle->streamedFrames();
            const TKelvraDevList& list = *form.KelvraDevList1;
            const long long staleBefore = list.StaleFramesDropped();
            const auto stale = [&] { return list.StaleFramesDropped() - staleBefore; };
            // The event-mode switches, each a stop, a wake-up, a write and a restart.
            int switchesRefused = 0;
            for (int i = 0; i < restarts; ++i) {
                const auto at = static_cast<int>((i + 1) * (seconds * 1000LL) / (restarts + 1));
                QTimer::singleShot(at, Qt::PreciseTimer, &form, [&form, &switchesRefused] {
                    const bool want = !form.EventModeCheckBox->isChecked();
                    form.EventModeCheckBox->setChecked(want);
                    if (form.EventModeCheckBox->isChecked() != want)
                        ++switchesRefused;
                });
            }
            // The GUI thread busy elsewhere once a second; its sleep is no CPU time of its own.
            QTimer stall;
            if (stallMs > 0) {
                QObject::connect(&stall, &QTimer::timeout, &form,
                                 [stallMs] { std::this_thread::sleep_for(std::chrono::milliseconds(stallMs)); });
                stall.start(1000);
            }
            const double cpuBefore = threadCpuSeconds();
            const double processBefore = processCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            dongle->setPacing(rate);
            // The log is stopped just before the end, as the quit closes the windows (which stops a log).
            long long logRows = 0, logHandled = 0;
            double cpu = 0, process = 0, elapsed = 1;
            long long sent = 0;
            QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, [&] {
                cpu = threadCpuSeconds() - cpuBefore;
                process = processCpuSeconds() - processBefore;
                elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
                // The dongle stops sending and the frames on their way are handed over while the window still
                // streams: closing it stops streaming, and a frame still on its way then is never handed over.
                dongle->setPacing(0);
                stall.stop();
                sent = dongle->streamedFrames() - sentBefore;
                runUntil([&] { return form.FFramesReceived - framesBefore + stale() >= sent; }, 2000);
                if (log && form.DoLog()) {
                    logHandled = (form.FFramesReceived - logFramesBefore) - (form.FFramesDropped - logDroppedBefore);
                    logRows = form.Log.Rows();
                    LogForm->LogDataButtonClick(LogForm->LogDataButton);
                }
                QCoreApplication::quit();
            });
            QApplication::exec();
            const long long received = form.FFramesReceived - framesBefore;
            const long long lost = std::max(0LL, sent - received - stale());

            std::printf("streamed for          %.1f s at %d reports a second, frame length %d bytes (%d reports a frame)\n",
                        elapsed, rate, form.FStreamSnapshot.Layout.StreamLength,
                        (form.FStreamSnapshot.Layout.StreamLength + 31) / 32);
            std::printf("frames sent           %lld\n", sent);
            std::printf("frames received       %lld (%.1f a second)\n", received, static_cast<double>(received) / elapsed);
            if (restarts > 0) {
                std::printf("restarts              %d event-mode switches (%d refused), event mode %s at the end\n",
                            restarts, switchesRefused, form.EventModeCheckBox->isChecked() ? "on" : "off");
                std::printf("stopped streams' rest %lld frames still on their way at a stop, dropped\n", stale());
            }
            std::printf("frames missed         %lld (never handed over %lld, missed-data reports %lld, dropped %lld)\n",
                        lost + form.FDataMissedEvents, lost, form.FDataMissedEvents, form.FFramesDropped);
            if (const hid::HidDevice* device = list.HidDevices().Count > 0 ? list.HidDevices().Objects[0] : nullptr)
                std::printf("reading queue         peak %zu reports (of %zu), %lld dropped when full%s\n",
                            device->queuePeak(), hid::HidDevice::kMaxQueuedReports, device->queueDropped(),
                            stallMs > 0 ? qPrintable(QStringLiteral(", GUI thread stalled %1 ms a second").arg(stallMs))
                                        : "");
            std::printf("GUI thread CPU        %.1f ms a second (%.1f %% of one core)\n", cpu / elapsed * 1000.0,
                        cpu / elapsed * 100.0);
            std::printf("process CPU           %.1f %% of one core (simulator threads included)\n",
                        process / elapsed * 100.0);
            std::printf("frame handler         %.2f us mean, %.1f us max over %lld frames\n",
                        handled ? handlerTotal / static_cast<double>(handled) : 0.0, handlerMax, handled);
            std::printf("grid paint per tick   %.1f us mean, %.1f us max over %lld ticks\n",
                        ticks ? tickTotal / static_cast<double>(ticks) : 0.0, tickMax, ticks);
            std::printf("max RSS               %.1f MiB\n", static_cast<double>(maxRssKiB()) / 1024.0);
            if (lost + form.FDataMissedEvents > 0 || cpu / elapsed >= 0.30 || switchesRefused > 0)
                status = 3;
            if (log) {
                // Every frame handled while the log ran is one row of it.
                QFile file(dialogs.saveAnswer);
                long long lines = 0;
                if (file.open(QIODevice::ReadOnly))
                    lines = file.readAll().count('\n');
                std::printf("log rows              %lld (frames handled while logging %lld, lines in the file %lld)\n",
                            logRows, logHandled, lines);
                if (!shots.isEmpty())
                    QFile::copy(dialogs.saveAnswer, shots + QStringLiteral("-log.txt"));
                if (logRows != logHandled || lines != logRows + 1)
                    status = 3;
            }
            form.StartButtonClick(form.StartButton);
        }
        DestroyWindowSet();
        dongle->unplug();
    }
    setInputSink(nullptr);
    setDialogService(nullptr);
    return status;
}
