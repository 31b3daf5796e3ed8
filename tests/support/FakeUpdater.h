// A stand-in for the maker's firmware updater in a test: its installation entry, its folder with the program
// and the minimum-version file, and a launcher that records the starts instead of making them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Points the installation entry into a temporary folder while it lives (at first there is no entry, as on a
// machine without the updater) and puts the system-wide entry and the real launcher back after. GUI thread.
class FakeUpdater {
public:
    FakeUpdater();
    ~FakeUpdater();
    FakeUpdater(const FakeUpdater&) = delete;
    FakeUpdater& operator=(const FakeUpdater&) = delete;

    // Writes the entry pointing at the installation folder; with program, the program file is there too.
    void install(bool program = true);
    // The minimum-version file in the installation folder.
    void writeMinVer(const QString& text) const;

    QString registryFile() const { return m_dir.path() + QStringLiteral("/updater.ini"); }
    QString installDir() const { return m_dir.path() + QStringLiteral("/Updater"); }
    QString program() const { return installDir() + QStringLiteral("/Kelvra Brantel.exe"); }

    QStringList launched;     // programs asked to start, in order
    bool launchResult = true; // what a start reports

private:
    QTemporaryDir m_dir;
};
