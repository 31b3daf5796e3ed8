// The main window's remote control: another program of the same user asks for the status or closes the tool.
#include "MainUnit.h"

#include "RemoteCommand.h"
#include "platform/RemoteControlServer.h"

void TZRC774MainForm::StartRemoteControl()
{
    RemoteControl = new RemoteControlServer(this);
    RemoteControl->OnMessage = [this](const QString& Text) { return WMCopyData(Text); };
    switch (RemoteControl->start(RemoteControlServer::defaultPath())) {
    case RemoteControlServer::StartResult::Listening:
        break;
    case RemoteControlServer::StartResult::OtherInstance:
    case RemoteControlServer::StartResult::Failed:
        MessageBox->KvrAddItem(QStringLiteral("Remote control not available: ") + RemoteControl->errorString(),
                               TKvrItemType::aError);
        break;
    }
}

int TZRC774MainForm::WMCopyData(const QString& Data)
{
    return HandleRemoteCommand(Data);
}

int TZRC774MainForm::HandleRemoteCommand(const QString& Data)
{
    const RemoteCommandResult r = ParseRemoteCommand(Data);
    // The close starts once the answer has gone out, as the user's own close would.
    if (r.close && !FClosing)
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    return r.result;
}
