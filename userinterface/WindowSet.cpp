// Creation and destruction of the window set, and the global instances in their order.
#include "WindowSet.h"

#include "MainUnit.h"
#include "StreamSetupUnit.h"
#include "platform/DialogService.h"
#include "widgets/WheelGuard.h"
#include "windows/AboutDialogUnit.h"
#include "windows/AddressUnit.h"
#include "windows/BarUnit.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/Demo12KeyUnit.h"
#include "windows/EventLogUnit.h"
#include "windows/HintTipsUnit.h"
#include "windows/LogUnit.h"
#include "windows/MouseUnit.h"
#include "windows/ProxHWUnit.h"
#include "windows/RGBUnit.h"
#include "windows/ScopeUnit.h"
#include "windows/SendCommandsUnit.h"
#include "windows/XYDrawUnit.h"

#include <QApplication>

#include <memory>

namespace {

// The wheel rule of the spin boxes and lists, for the windows' lifetime.
std::unique_ptr<WheelGuard> wheelGuard;

// Stores the instance, then runs its creation handler (which may already use the instance).
template <class Form>
void CreateForm(Form*& instance)
{
    instance = new Form();
    instance->FormCreate(instance);
}

// The windows without a taskbar button of their own belong to the main window on the desktop.
template <class Form>
void CreateOwnedForm(Form*& instance)
{
    CreateForm(instance);
    setWindowOwner(instance, ZRC774MainForm);
}

template <class Form>
void DestroyForm(Form*& instance)
{
    delete instance;
    instance = nullptr;
}

} // namespace

void CreateWindowSet(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher)
{
    // Before the first window, so that every control is polished under the rule.
    wheelGuard = std::make_unique<WheelGuard>();
    ZRC774MainForm = new TZRC774MainForm(std::move(backend), dispatcher);
    ZRC774MainForm->FormCreate(ZRC774MainForm);
    CreateForm(ScopeForm);
    CreateForm(BarForm);
    CreateOwnedForm(StreamSetupForm);
    CreateOwnedForm(SendCommands);
    CreateOwnedForm(AboutDialog);
    CreateOwnedForm(EventLogForm);
    CreateOwnedForm(HintTipsForm);
    CreateForm(ChannelSetupForm);
    CreateForm(RGBForm);
    CreateForm(Demo12KeyForm);
    CreateForm(XYDrawForm);
    CreateOwnedForm(ProxHWDialog);
    CreateOwnedForm(AddressDialog);
    CreateForm(MouseForm);
    CreateForm(LogForm);
}

void DestroyWindowSet()
{
    DestroyForm(LogForm);
    DestroyForm(MouseForm);
    DestroyForm(AddressDialog);
    DestroyForm(ProxHWDialog);
    DestroyForm(XYDrawForm);
    DestroyForm(Demo12KeyForm);
    DestroyForm(RGBForm);
    DestroyForm(ChannelSetupForm);
    DestroyForm(HintTipsForm);
    DestroyForm(EventLogForm);
    DestroyForm(AboutDialog);
    DestroyForm(SendCommands);
    DestroyForm(StreamSetupForm);
    DestroyForm(BarForm);
    DestroyForm(ScopeForm);
    DestroyForm(ZRC774MainForm);
    wheelGuard.reset();
}

std::vector<QWidget*> WindowSet()
{
    return {ZRC774MainForm, ScopeForm, BarForm, StreamSetupForm, SendCommands, AboutDialog, EventLogForm,
            HintTipsForm, ChannelSetupForm, RGBForm, Demo12KeyForm, XYDrawForm, ProxHWDialog, AddressDialog,
            MouseForm, LogForm};
}

int RunWindowSet(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher,
                 const std::function<void()>& running)
{
    QApplication::setQuitOnLastWindowClosed(false);
    CreateWindowSet(std::move(backend), dispatcher);
    QObject::connect(ZRC774MainForm, &TZRC774MainForm::closed, qApp, &QCoreApplication::quit);
    ZRC774MainForm->show();
    ZRC774MainForm->activateWindow();
    if (running)
        running();
    const int result = QApplication::exec();
    DestroyWindowSet();
    return result;
}
