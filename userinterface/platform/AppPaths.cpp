// The program's file locations.
#include "platform/AppPaths.h"

#include "devicelink/KelvraDesktop.h"

#include <QCoreApplication>
#include <QDir>

std::optional<WindowSettingsLocation> windowSettingsLocation()
{
    const QString base = QString::fromStdString(GetLocalAppDataFolder());
    // A relative or empty base would put the file under the working or the root folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base) || base == QLatin1String("/"))
        return std::nullopt;
    WindowSettingsLocation location;
    location.makerFolder = base + QStringLiteral("/Kelvra");
    location.productFolder = location.makerFolder + QStringLiteral("/ZRC7XX");
    location.file = location.productFolder + QStringLiteral("/KelvraZRC7XX.ini");
    return location;
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}
