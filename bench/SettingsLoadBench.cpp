// A complete settings file applied by "Apply Settings" to the simulated chip behind the simulated dongle: the
// time of one load, with its two settling pauses (100 ms and 200 ms) and without them (the dongle's replies
// and the window work alone). The time column is the time per load.
#include "MainSettingsFile.h"
#include "MainUnit.h"
#include "WindowSet.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "platform/DialogService.h"
#include "platform/HidBackendFactory.h"
#include "simulator/SimulatedChip.h"
#include "simulator/SimulatedDongle.h"
#include "support/ManualDispatcher.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Saves into one fixed file and answers every box with its first button.
class FixedDialogs : public DialogService {
public:
    explicit FixedDialogs(QString path) : m_path(std::move(path)) {}
    Button messageBox(QWidget*, Kind, const QString&, const QString&, int) override { return Ok; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_path; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_path; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    int showModal(QDialog*) override { return 0; }

private:
    QString m_path;
};

void BM_SettingsLoad(benchmark::State& state)
{
    const bool pauses = state.range(0) != 0;
    QTemporaryDir dir;
    FixedDialogs dialogs(dir.filePath(QStringLiteral("bench.ini")));
    setDialogService(&dialogs);
    if (!pauses)
        SetSettingsLoadPause([](int) {});
    ManualDispatcher dispatcher;
    auto bus = std::make_shared<hid::VirtualHidBus>();
    auto dongle = createSimulatedDongle(bus);
    dongle->attachChip(std::make_shared<sim::SimulatedChip>());
    dongle->plug();
    CreateWindowSet(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher);
    TZRC774MainForm& main = *ZRC774MainForm;
    dispatcher.pumpUntil([&] { return main.DevListBox->Count() == 1; });
    main.StartButtonClick(main.StartButton);
    main.SettingsATICheck->setChecked(false);
    main.SaveSettingsButtonClick(main.SaveSettingsButton);
    main.SettingsFileButtonClick(main.SettingsFileButton);

    for (auto _ : state) {
        main.LoadSettingsButtonClick(main.LoadSettingsButton);
        if (main.FSettingsError) {
            state.SkipWithError("the load failed");
            break;
        }
    }
    state.SetLabel(pauses ? "with the settling pauses" : "dongle and windows only");

    DestroyWindowSet();
    dongle->unplug();
    SetSettingsLoadPause(nullptr);
    setDialogService(nullptr);
}
BENCHMARK(BM_SettingsLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
