// Tests of start-up and shutdown: the sixteen windows in order, the dongle already plugged in, the run of the
// event loop, and the placement sections written as the windows go.
#include "MainUnit.h"
#include "WindowPlacement.h"
#include "WindowSet.h"
#include "platform/HidBackendFactory.h"
#include "platform/IniFile.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"
#include "windows/AboutDialogUnit.h"
#include "windows/BarUnit.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/ScopeUnit.h"
#include "windows/SendCommandsUnit.h"
#include "windows/XYDrawUnit.h"

#include "KelvraVersion.h"
#include "devicelink/KelvraDesktop.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Builds the expected version from GetFileVersionString, so the test holds no version text of its
// own.
QString expectedVersion()
{
    return QString::fromStdString(GetFileVersionString(""));
}

} // namespace

TEST(WindowSet, CreatesTheSixteenWindowsInOrder)
{
    WindowSetRig rig;
    rig.create();
    const std::vector<QWidget*> windows = WindowSet();
    struct Expected {
        const char* caption;
        bool ownTaskbarButton;
    };
    // Listed in WindowSet order; ownTaskbarButton true means the window has no transient parent
    // and is not a QDialog, false means the main window's handle is its transient parent.
    const Expected expected[16] = {
        {"Kelvra ZRC7XX Trackpad", true}, {"Scope", true}, {"Bar Graph", true}, {"Streaming Setup", false},
        {"Send Commands", false}, {"About", false}, {" Events Log", false}, {"Hints & Tips", false},
        {"Channel Setup", true}, {"Wheel Demo", true}, {"12 Key Demo", true}, {"XY Draw", true},
        {"Prox Hardware Settings", false}, {"Set Device Address", false}, {"Mouse Control", true},
        {"Data Logging", true}};
    ASSERT_EQ(windows.size(), 16u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        QWidget* w = windows[i];
        ASSERT_NE(w, nullptr) << i;
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(expected[i].caption)) << i;
        // Windows are linked to the main window only through the transient parent of their handle,
        // never by QObject parenting.
        EXPECT_EQ(w->parent(), nullptr) << "no window is a child of another: " << i;
        EXPECT_TRUE(w->isWindow()) << i;
        const QWindow* owner = w->windowHandle() != nullptr ? w->windowHandle()->transientParent() : nullptr;
        // The owner checks below apply to the fifteen secondary windows only.
        if (i == 0)
            continue;
        if (expected[i].ownTaskbarButton) {
            EXPECT_EQ(owner, nullptr) << i;
            EXPECT_EQ(qobject_cast<QDialog*>(w), nullptr) << i;
        } else {
            EXPECT_EQ(owner, ZRC774MainForm->windowHandle()) << i;
        }
    }
    // The toolkit appends a display name to every window's title: the program name must not be one.
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(QStringLiteral("Kelvra")));
    EXPECT_EQ(ZRC774MainForm->FAppVersion, expectedVersion());
    // After creation the settings-loading flag must be down again.
    EXPECT_FALSE(ZRC774MainForm->FLoadingSettings);

    // Each activation of the main window fills the about box's labels.
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    // The about box's labels are filled on the main window's activation, so they are read only
    // after activate returns; the info text starts with the program line, "\nVersion ", the
    // version and a newline.
    EXPECT_TRUE(AboutDialog->InfoLabel->text().startsWith(QStringLiteral("ZRC7XX Trackpad GUI \nVersion ") +
                                                          expectedVersion() + QStringLiteral("\n")));
    EXPECT_FALSE(AboutDialog->SiteLabel->text().isEmpty());
}

TEST(WindowSet, DongleAlreadyPluggedInIsListedOnceTheLoopRuns)
{
    WindowSetRig rig;
    rig.create();
    // Right after create the plugged dongle is not listed yet; it appears only once the event loop
    // runs, hence the waitFor.
    EXPECT_EQ(ZRC774MainForm->DevListBox->Count(), 0); // reported by the event loop, not during creation
    ASSERT_TRUE(WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 1; }));
    // List items carry a leading space, so the dongle name is compared with it.
    EXPECT_EQ(ZRC774MainForm->DevListBox->Item(0), QStringLiteral(" Simulated UB844"));
    EXPECT_EQ(ZRC774MainForm->DevListBox->ItemIndex(), 0);

    // Pulled out: the list empties and the messages turn red.
    rig.dongle->unplug();
    ASSERT_TRUE(WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 0; }));
    TKvrListBox* messages = ZRC774MainForm->MessageBox;
    ASSERT_GE(messages->Count(), 1);
    // The last message tells that nothing is connected and is marked as an error.
    EXPECT_EQ(messages->Item(messages->Count() - 1), QStringLiteral(" No compatible device(s) connected!"));
    EXPECT_EQ(messages->ItemType(messages->Count() - 1), TKvrItemType::aError);
}

TEST(WindowSet, SecondaryWindowsReadTheirPlacementOnceAtFirstActivation)
{
    WindowSetRig rig;
    // A second monitor is added before the file is written and the windows are created; the saved
    // places at Left 1700 and 1650 are then expected to be kept as given.
    rig.monitors.addSecond();
    // The bar and send-commands sections hold a non-numeric Left; only the bar window reports it,
    // with one line, while the send-commands window adds nothing.
    rig.data.writeWindowSettings(QStringLiteral("[ScopeForm]\nWidth=700\nHeight=500\nLeft=1700\nTop=120\nState=Nor\n"
                                                "[ChannelForm]\nWidth=300\nHeight=200\nLeft=1650\nTop=60\nState=Nor\n"
                                                "[BarForm]\nLeft=abc\nTop=10\n"
                                                "[SendComForm]\nLeft=abc\n"));
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    const int linesBefore = ZRC774MainForm->MessageBox->Count();

    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    // The scope takes size and position from its section, while the channel window takes only the
    // position, so its size differs from 300 by 200.
    EXPECT_EQ(ScopeForm->frameGeometry(), QRect(1700, 120, 700, 500));
    ASSERT_TRUE(WindowSetRig::activate(ChannelSetupForm));
    EXPECT_EQ(ChannelSetupForm->frameGeometry().topLeft(), QPoint(1650, 60));
    EXPECT_NE(ChannelSetupForm->frameGeometry().size(), QSize(300, 200)); // position only
    ASSERT_TRUE(WindowSetRig::activate(SendCommands));
    EXPECT_EQ(ZRC774MainForm->MessageBox->Count(), linesBefore); // the command trace reports nothing
    ASSERT_TRUE(WindowSetRig::activate(BarForm));
    ASSERT_EQ(ZRC774MainForm->MessageBox->Count(), linesBefore + 1);
    EXPECT_EQ(ZRC774MainForm->MessageBox->Item(linesBefore), QStringLiteral(" Error loading saved settings!"));

    // Read once: moved away and activated again, the scope stays where it is now.
    MoveFrameTo(ScopeForm, QPoint(100, 100));
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    // After moving the scope and activating it again it stays at 100,100, and the bar adds no
    // second error line, so each section is read on the first activation only.
    EXPECT_EQ(ScopeForm->frameGeometry().topLeft(), QPoint(100, 100));
    ASSERT_TRUE(WindowSetRig::activate(BarForm));
    EXPECT_EQ(ZRC774MainForm->MessageBox->Count(), linesBefore + 1);
}

TEST(WindowSet, ShutdownInReverseOrderWritesTheActivatedWindowsSections)
{
    WindowSetRig rig;
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    // Only these four are activated besides the main window; each is closed right away, since one
    // activation is what makes a window write its section at shutdown.
    for (QWidget* w : std::initializer_list<QWidget*>{ScopeForm, BarForm, ChannelSetupForm, SendCommands}) {
        ASSERT_TRUE(WindowSetRig::activate(w));
        w->close(); // activated once is enough; open or not
    }
    // The scope is moved after it was closed, and the file later holds Left 210, so its section is
    // written at destruction, not at close.
    MoveFrameTo(ScopeForm, QPoint(210, 220));
    const int scopeWidth = ScopeForm->frameGeometry().width();
    // The main window writes its section at close, which is why MainForm comes first in the file
    // though its window is destroyed last.
    ZRC774MainForm->close();

    std::vector<QString> destroyed;
    for (QWidget* w : WindowSet())
        QObject::connect(w, &QObject::destroyed, [&destroyed, name = w->objectName()] { destroyed.push_back(name); });
    rig.destroy();
    const std::vector<QString> reverse = {
        QStringLiteral("LogForm"), QStringLiteral("MouseForm"), QStringLiteral("AddressDialog"),
        QStringLiteral("ProxHWDialog"), QStringLiteral("XYDrawForm"), QStringLiteral("Demo12KeyForm"),
        QStringLiteral("RGBForm"), QStringLiteral("ChannelSetupForm"), QStringLiteral("HintTipsForm"),
        QStringLiteral("EventLogForm"), QStringLiteral("AboutDialog"), QStringLiteral("SendCommands"),
        QStringLiteral("StreamSetupForm"), QStringLiteral("BarForm"), QStringLiteral("ScopeForm"),
        QStringLiteral("ZRC774MainForm")};
    // Destruction runs in the reverse of creation order, and afterwards every pointer WindowSet
    // returns is null.
    EXPECT_EQ(destroyed, reverse);
    for (QWidget* w : WindowSet())
        EXPECT_EQ(w, nullptr);

    const IniFile ini(rig.data.windowSettingsFile());
    // After MainForm the sections follow the destruction order of the activated windows; XYForm,
    // never activated, has none.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("ChannelForm"),
                                           QStringLiteral("SendComForm"), QStringLiteral("BarForm"),
                                           QStringLiteral("ScopeForm")}));
    EXPECT_EQ(ini.keys(QStringLiteral("MainForm")),
              (QStringList{QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Left"), QStringLiteral("Top"),
                           QStringLiteral("State"), QStringLiteral("Hints"), QStringLiteral("ATISet"), QStringLiteral("Tips")}));
    // The scope writes its own keys before "State".
    QStringList scopeKeys{QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Left"), QStringLiteral("Top")};
    for (int k = 0; k < 10; ++k)
        scopeKeys << QStringLiteral("CH%1Color").arg(k);
    scopeKeys << QStringLiteral("YInc") << QStringLiteral("XRange");
    for (const char* prefix : {"CS", "LT"})
        for (int k = 0; k < 10; ++k)
            scopeKeys << QString::fromLatin1(prefix) + QString::number(k);
    scopeKeys << QStringLiteral("State");
    EXPECT_EQ(ini.keys(QStringLiteral("ScopeForm")), scopeKeys);
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("Left")), QStringLiteral("210"));
    // The width is the frame width taken before closing, so the scope writes its frame size.
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("Width")), QString::number(scopeWidth));
    EXPECT_EQ(ini.value(QStringLiteral("ScopeForm"), QStringLiteral("State")), QStringLiteral("Nor"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("XYForm"))); // never activated
}

TEST(WindowSet, ResetDeletesTheFileAfterEveryWindowHasWrittenIt)
{
    WindowSetRig rig;
    rig.create();
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    ASSERT_TRUE(WindowSetRig::activate(ScopeForm));
    // Triggering the reset only logs the notice; the file is written again at close and removed
    // only when rig.destroy has let every window write its section.
    ZRC774MainForm->Resetstartupapplicationsizeandposition1->trigger();
    TKvrListBox* messages = ZRC774MainForm->MessageBox;
    EXPECT_EQ(messages->Item(messages->Count() - 1), QStringLiteral(" Saved settings will reset on next startup"));
    EXPECT_EQ(messages->ItemType(messages->Count() - 1), TKvrItemType::aInfo);
    ZRC774MainForm->close();
    EXPECT_TRUE(QFile::exists(rig.data.windowSettingsFile())); // written at close as always
    rig.destroy();
    EXPECT_FALSE(QFile::exists(rig.data.windowSettingsFile()));
}

TEST(WindowSet, RunEndsOnlyWhenTheMainWindowCloses)
{
    TempDataHome data;
    FakeMonitors monitors;
    RecordingDialogService dialogs;
    // quitOnLastWindowClosed is a global application setting, saved here and restored after the
    // run so later tests see it unchanged.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    auto bus = std::make_shared<hid::VirtualHidBus>();
    auto dongle = createSimulatedDongle(bus);
    dongle->plug();

    bool listed = false;
    bool stillRunningAfterScopeClosed = false;
    int result = -1;
    {
        QtDispatcher dispatcher;
        // RunWindowSet creates the windows, calls the callback, and returns a result the test
        // expects to be 0, with the main window pointer null afterwards.
        result = RunWindowSet(std::make_unique<hid::VirtualHidBackend>(bus, dispatcher), dispatcher, [&] {
            // Shown and closed from the loop, the scope's close must not end the run; only the
            // main window's close does.
            QTimer::singleShot(0, ScopeForm, [] {
                ScopeForm->show();
                ScopeForm->close();
            });
            // Polls until the dongle shows, then closes the main window; gives up after a few seconds.
            auto* poll = new QTimer(ZRC774MainForm);
            // The elapsed timer lives on the heap because the timeout slot outlives this callback;
            // the slot deletes it when it stops polling.
            auto* started = new QElapsedTimer;
            started->start();
            QObject::connect(poll, &QTimer::timeout, [&, poll, started] {
                // Each tick records whether the dongle is listed and whether the scope still
                // exists hidden, that is, whether the run went on after the scope closed.
                listed = ZRC774MainForm->DevListBox->Count() == 1;
                stillRunningAfterScopeClosed = ScopeForm != nullptr && !ScopeForm->isVisible();
                // Stops once the dongle shows or after 5000 ms, whichever comes first, and closes
                // the main window, which ends the run.
                if (listed || started->elapsed() > 5000) {
                    poll->stop();
                    delete started;
                    ZRC774MainForm->close();
                }
            });
            // Polls every 10 ms; the timer is a child of the main window and is freed with it.
            poll->start(10);
        });
    }
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    dongle->unplug();

    EXPECT_EQ(result, 0);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(stillRunningAfterScopeClosed);
    EXPECT_EQ(ZRC774MainForm, nullptr);
    // The main window's section was written during the run's shutdown.
    EXPECT_TRUE(IniFile(data.windowSettingsFile()).sectionExists(QStringLiteral("MainForm")));
}
