// The test stand-in for the firmware updater.
#include "support/FakeUpdater.h"

#include "platform/UpdaterRegistry.h"

#include <QDir>
#include <QFile>

namespace {

// If the file cannot be opened, nothing is written and no error is reported.
void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

} // namespace

FakeUpdater::FakeUpdater()
{
    // The entry file lies in the temporary folder and does not exist until install writes it.
    setUpdaterRegistryFile(registryFile());
    // launchResult is read at each start, so a test may change it after construction.
    setProgramLauncher([this](const QString& program) {
        launched << program;
        return launchResult;
    });
}

FakeUpdater::~FakeUpdater()
{
    setProgramLauncher({});
    setUpdaterRegistryFile(QString());
}

void FakeUpdater::install(bool program)
{
    QDir().mkpath(installDir());
    // The entry names the installation folder under the section and key the registry reads.
    writeFile(registryFile(), QStringLiteral("[Kelvra_Brantel]\nInstall_Dir=%1\n").arg(installDir()));
    if (program)
        writeFile(this->program(), QStringLiteral("#!/bin/sh\n"));
}

void FakeUpdater::writeMinVer(const QString& text) const
{
    QDir().mkpath(installDir());
    writeFile(installDir() + QStringLiteral("/minver.ini"), text);
}
