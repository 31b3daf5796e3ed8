// Fuzz target: the window settings reader. Any file is read as the main window and the secondary windows
// read their sections at first activation: placement (position, size, state) on two monitors, then the
// main window's Boolean options.
//
// Input: the file's content.
#include "WindowPlacement.h"
#include "fuzz/FuzzInput.h"
#include "platform/IniFile.h"
#include "platform/Monitors.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace {

// A primary monitor and a second one to its left, above the primary's top.
class TwoMonitors : public MonitorService {
public:
    std::vector<Monitor> monitors() const override
    {
        return {{QRect(0, 0, 1600, 1000), QRect(0, 0, 1600, 960)}, {QRect(-1920, -200, 1920, 1080), QRect(-1920, -200, 1920, 1040)}};
    }
};

struct Rig {
    std::unique_ptr<QApplication> app;
    TwoMonitors monitors;
    std::unique_ptr<QWidget> window;

    Rig()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_windowsettings";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        setMonitorService(&monitors);
        window = std::make_unique<QWidget>();
    }

    ~Rig()
    {
        setMonitorService(nullptr);
        window.reset();
        app.reset();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rig& r = keptForTheRun<Rig>();
    const IniFile ini = IniFile::fromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const struct {
        const char* section;
        bool applySize;
    } readers[] = {{"MainForm", true}, {"ScopeForm", true}, {"ChannelForm", false}};
    for (const auto& reader : readers) {
        r.window->setWindowState(Qt::WindowNoState);
        r.window->setGeometry(100, 100, 400, 300);
        if (!ReadWindowPlacement(ini, QString::fromLatin1(reader.section), r.window.get(), reader.applySize))
            continue;
        for (const char* key : {"Hints", "ATISet", "Tips"})
            (void)textToBool(ini.readString(QStringLiteral("MainForm"), QString::fromLatin1(key), QStringLiteral("-1")));
    }
    return 0;
}
