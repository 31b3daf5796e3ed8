// Fuzz target: the settings file loader. Any file is loaded by "Apply Settings" into the program's windows,
// with the simulated dongle and chip behind them, and applied to the chip; the chip is powered again after
// a load that powered it off. Afterwards no load may be left half open and the channel totals must fit the
// chip.
//
// Input: the file's content.
#include "MainSettingsFile.h"
#include "MainUnit.h"
#include "WindowSet.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "fuzz/FuzzInput.h"
#include "platform/DialogService.h"
#include "platform/HidBackendFactory.h"
#include "platform/QtDispatcher.h"
#include "simulator/SimulatedChip.h"
#include "simulator/SimulatedDongle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Answers every box with its first button and cancels every file dialog; never blocks.
class AnsweringDialogs : public DialogService {
public:
    Button messageBox(QWidget*, Kind, const QString&, const QString&, int buttons) override
    {
        for (Button b : {Ok, Yes, No, Cancel})
            if ((buttons & b) != 0)
                return b;
        return Cancel;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    int showModal(QDialog*) override { return 0; }
};

struct Rig {
    QTemporaryDir home;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QtDispatcher> dispatcher;
    AnsweringDialogs dialogs;
    std::shared_ptr<hid::VirtualHidBus> bus = std::make_shared<hid::VirtualHidBus>();
    std::shared_ptr<sim::SimulatedDongle> dongle;
    QString file;

    Rig()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The window settings and the remote-control socket stay out of the user's folders.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        QDir().mkdir(home.filePath(QStringLiteral("run")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("run"))));
        static int argc = 1;
        static char name[] = "fuzz_settingsload";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        dispatcher = std::make_unique<QtDispatcher>();
        setDialogService(&dialogs);
        SetSettingsLoadPause([](int) {});
        dongle = createSimulatedDongle(bus);
        dongle->attachChip(std::make_shared<sim::SimulatedChip>());
        dongle->plug();
        CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(bus, *dispatcher), *dispatcher);
        const QDeadlineTimer deadline(5000);
        while (ZRC774MainForm->DevListBox->Count() != 1 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        require(ZRC774MainForm->DevListBox->Count() == 1);
        // Started once, so the chip is identified and its model's limits hold.
        ZRC774MainForm->StartButtonClick(ZRC774MainForm->StartButton);
        require(ZRC774MainForm->MaxTxs() > 0);
        file = home.filePath(QStringLiteral("input.ini"));
    }

    ~Rig()
    {
        DestroyWindowSet();
        dongle->unplug();
        SetSettingsLoadPause(nullptr);
        setDialogService(nullptr);
        dispatcher.reset();
        app.reset();
    }
};

} // namespace

// The font library keeps its caches where the leak check cannot see them; those are not the program's leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// The windows are made before the fuzzing starts, not inside the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    keptForTheRun<Rig>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rig& r = keptForTheRun<Rig>();
    TZRC774MainForm& main = *ZRC774MainForm;
    {
        QFile out(r.file);
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // The simulated dongle keeps every command for tests to look at, and the message list every line: a long
    // run keeps neither.
    r.dongle->clearCommands();
    main.MessageBox->KvrClear();
    if (!main.FPowerOn)
        main.PowerButtonClick(main.PowerButton);
    main.FSettingsFile = r.file;
    main.LoadSettingsButtonClick(main.LoadSettingsButton);

    require(!main.FLoadingSettings);
    require(main.FTotalTxs >= 1 && main.FTotalTxs <= main.MaxTxs() && main.FTotalRxs >= 1 &&
            main.FTotalRxs <= main.MaxRxs());
    require(main.FTrackTxs >= 1 && main.FTrackTxs <= main.FTotalTxs && main.FTrackRxs >= 1 &&
            main.FTrackRxs <= main.FTotalRxs);
    return 0;
}
