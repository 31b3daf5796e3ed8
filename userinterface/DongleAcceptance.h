// What the main window's dongle acceptance keeps between device changes: the firmware updater it found, the
// minimum firmware versions, and its guard against running inside itself.
#pragma once

#include "MinVersion.h"

#include <QString>

// Owned by the main window as Acceptance; read and written by its dongle acceptance only. GUI thread only.
struct DongleAcceptance {
    bool FUpdaterInstalled = false;
    QString FUpdaterPath;
    bool FCheckVer = false;
    TMinVer FMinVer;
    bool FInDeviceChange = false;      // the device change runs
    bool FDeviceChangePending = false; // a change arrived while it ran: it runs once more
    bool FAccessRefused = false;       // the selected dongle could not be opened for want of access rights
};
