// A temporary local application-data folder for a test: XDG_DATA_HOME points into it while it lives, and
// XDG_RUNTIME_DIR to a private folder inside it, so tests running side by side never share a socket.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempDataHome {
public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    // The data folder itself.
    QString path() const { return m_dir.path(); }
    // The window settings file inside it.
    // The runtime folder (XDG_RUNTIME_DIR).
    QString runtimePath() const { return path() + QStringLiteral("/run"); }
    QString windowSettingsFile() const { return path() + QStringLiteral("/Kelvra/ZRC7XX/KelvraZRC7XX.ini"); }
    // Puts text into the window settings file (folders made as needed).
    void writeWindowSettings(const QString& text) const;
    QString readWindowSettings() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_wasSet = false;
    QByteArray m_previousRuntime;
    bool m_runtimeWasSet = false;
};
