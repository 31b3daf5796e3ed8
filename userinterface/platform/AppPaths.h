// Where the program keeps its files: the window settings file in the local application-data folder, and the
// program's own folder.
#pragma once

#include <QString>

#include <optional>

// The window settings file and the two folders above it, all absolute. Nothing when the local
// application-data folder is unknown or not an absolute path: then no file may be written.
struct WindowSettingsLocation {
    QString makerFolder;   // <data>/Kelvra
    QString productFolder; // <data>/Kelvra/ZRC7XX
    QString file;          // <data>/Kelvra/ZRC7XX/KelvraZRC7XX.ini
};
std::optional<WindowSettingsLocation> windowSettingsLocation();

// The folder that holds the program file.
QString programFolder();
