// The temporary data folder of the window tests.
#include "support/TempDataHome.h"

#include <QDir>
#include <QFile>

// Both variables are saved before anything changes, together with whether each was set. A variable
// that was unset is then unset again rather than restored as an empty value.
TempDataHome::TempDataHome()
    : m_previous(qgetenv("XDG_DATA_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
      m_previousRuntime(qgetenv("XDG_RUNTIME_DIR")), m_runtimeWasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
    // The runtime folder lives inside the temporary folder and is limited to its owner, because
    // the XDG base directory spec expects XDG_RUNTIME_DIR to be private.
    QDir().mkdir(runtimePath());
    QFile::setPermissions(runtimePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath()));
}

// The temporary folder itself is removed by m_dir's destructor, which runs after this body.
TempDataHome::~TempDataHome()
{
    if (m_wasSet)
        qputenv("XDG_DATA_HOME", m_previous);
    else
        qunsetenv("XDG_DATA_HOME");
    if (m_runtimeWasSet)
        qputenv("XDG_RUNTIME_DIR", m_previousRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

void TempDataHome::writeWindowSettings(const QString& text) const
{
    // The settings folders are made first. If the file still cannot be opened, nothing is written
    // and no error is reported.
    QDir().mkpath(path() + QStringLiteral("/Kelvra/ZRC7XX"));
    QFile file(windowSettingsFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QString TempDataHome::readWindowSettings() const
{
    QFile file(windowSettingsFile());
    // A missing or unreadable file reads as an empty string, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
