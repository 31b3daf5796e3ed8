// The temporary data folder of the window tests.
#include "support/TempDataHome.h"

#include <QDir>
#include <QFile>

TempDataHome::TempDataHome()
    : m_previous(qgetenv("XDG_DATA_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
}

TempDataHome::~TempDataHome()
{
    if (m_wasSet)
        qputenv("XDG_DATA_HOME", m_previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

void TempDataHome::writeWindowSettings(const QString& text) const
{
    QDir().mkpath(path() + QStringLiteral("/Kelvra/ZRC7XX"));
    QFile file(windowSettingsFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QString TempDataHome::readWindowSettings() const
{
    QFile file(windowSettingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
