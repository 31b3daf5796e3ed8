// The updater's installation entry and the start of programs.
#include "platform/UpdaterRegistry.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QProcess>

namespace {

const QString kSystemFile = QStringLiteral("/etc/kelvra/updater.ini");
const QString kSection = QStringLiteral("Kelvra_Brantel");

QString& registryFileOverride()
{
    static QString path;
    return path;
}

ProgramLauncher& launcherOverride()
{
    static ProgramLauncher launcher;
    return launcher;
}

} // namespace

QString updaterRegistryFile()
{
    return registryFileOverride().isEmpty() ? kSystemFile : registryFileOverride();
}

void setUpdaterRegistryFile(const QString& path)
{
    registryFileOverride() = path;
}

std::optional<UpdaterRegistryEntry> readUpdaterRegistry()
{
    UpdaterRegistryEntry entry;
    const QString path = updaterRegistryFile();
    if (!QFile::exists(path))
        return entry;
    const IniFile ini(path);
    if (!ini.loaded())
        return std::nullopt;
    // The installer's key name is compared exactly; the ini file itself ignores case.
    if (!ini.sections().contains(kSection, Qt::CaseSensitive))
        return entry;
    entry.found = true;
    entry.installDir = ini.readString(kSection, QStringLiteral("Install_Dir"), QString());
    return entry;
}

bool launchProgram(const QString& program)
{
    if (launcherOverride())
        return launcherOverride()(program);
    return QProcess::startDetached(program, {});
}

void setProgramLauncher(ProgramLauncher launcher)
{
    launcherOverride() = std::move(launcher);
}
