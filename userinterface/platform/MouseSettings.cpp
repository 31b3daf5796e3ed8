// Opening the desktop's mouse settings program.
#include "platform/MouseSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

struct SettingsProgram {
    const char* name;
    QStringList arguments;
};

} // namespace

bool OpenMouseSettings()
{
    // Each desktop has its own; the first one found is the one the user's desktop most likely runs.
    const SettingsProgram programs[] = {
        {"gnome-control-center", {QStringLiteral("mouse")}},
        {"kcmshell5", {QStringLiteral("kcm_mouse")}},
        {"xfce4-mouse-settings", {}},
        {"mate-mouse-properties", {}},
        {"cinnamon-settings", {QStringLiteral("mouse")}},
        {"lxinput", {}},
    };
    for (const SettingsProgram& p : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(p.name));
        if (!path.isEmpty())
            return QProcess::startDetached(path, p.arguments);
    }
    return false;
}
