// The maker's firmware updater as an installation leaves it: where it is installed, and how it is started.
#pragma once

#include <QString>

#include <functional>
#include <optional>

// The installation entry stands in a read-only ini file that an installation of the updater may provide:
// section "Kelvra_Brantel" (matched exactly, case and all), key "Install_Dir". The file is the system-wide
// /etc/kelvra/updater.ini unless a test has pointed it elsewhere.
QString updaterRegistryFile();
// An empty path goes back to the system-wide file. GUI thread only.
void setUpdaterRegistryFile(const QString& path);

// What the look-up found.
struct UpdaterRegistryEntry {
    bool found = false;  // a section named exactly "Kelvra_Brantel" exists
    QString installDir;  // its "Install_Dir", empty when the key is missing
};

// Nothing when the file exists but cannot be read; found false when there is no file or no such section.
std::optional<UpdaterRegistryEntry> readUpdaterRegistry();

// Starts a program file without a shell and without arguments; true when it was started.
using ProgramLauncher = std::function<bool(const QString& program)>;
bool launchProgram(const QString& program);
// Puts a launcher in place (tests record instead of starting); an empty one goes back to starting detached
// processes. GUI thread only.
void setProgramLauncher(ProgramLauncher launcher);
