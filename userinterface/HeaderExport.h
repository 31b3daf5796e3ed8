// The C header of the chip's settings that the main window exports for a product's firmware.
#pragma once

#include "ChipRegisters.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The values the header takes besides the register mirrors: the chip's identification numbers, the
// settings controls' texts as they stand, the list positions counted from 1 (0: nothing chosen) and the
// channel totals.
struct HeaderExportValues {
    std::uint16_t ProductNumber = 0, ProjectNumber = 0, VersionNumber = 0;
    QString ProxThreshold, TouchMultiplier, TouchShifter, PMProxThreshold, SnapThreshold, ProxThreshold2,
        TouchMultiplier2, TouchShifter2;
    QString ATITarget, ATIC, ATITarget2, ATIC2;
    QString TouchDamping, HoverDamping, PMCountDamping, LPPMCountDamping, NMCountDamping;
    QString ReseedTime, CommsTimeout, ModeTime;
    int LPTime = 0, SleepTime = 0;
    int TotalRxs = 0, TotalTxs = 0, TrackRxs = 0, TrackTxs = 0;
    QString PMATITarget, PMATIC;
};

// The whole file: the comment (its first two lines end in LF alone), then the #define lines in their
// groups, every further line ending in CR LF. Active-channel words come from Mirrors.FChannelsActive.
QByteArray FormatHeaderFile(const HeaderExportValues& Values, const RegisterMirrors& Mirrors);
