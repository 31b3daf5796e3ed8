// The text fields the register writers convert, each with the rule its writer reads it by. A settings load
// reads, by the same rules, every field its writers are about to convert before it writes anything.
#pragma once

#include "RegisterTexts.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TChannelSetupForm;
class TZRC774MainForm;

// One field: its control, the name the writer's error line gives it, and the writer's rule, which reads the
// control's present text and names the field by the name it is handed.
struct PanelField {
    QWidget* Control = nullptr;
    QString Name;
    std::function<FieldRead(const QString& Name)> Read;
    FieldRead read() const { return Read(Name); }
};

// In the order each writer reads them.
std::vector<PanelField> ThresholdFields(TZRC774MainForm& Main); // block order
std::vector<PanelField> ATIFields(TZRC774MainForm& Main);       // trackpad target and C, then non-trackpad
std::vector<PanelField> PMATIFields(TZRC774MainForm& Main);     // target, C
std::vector<PanelField> DampingFields(TZRC774MainForm& Main);   // the four dampings, then the count shift
std::vector<PanelField> TimingFields(TZRC774MainForm& Main);    // reseed time, I2C timeout, mode timer
std::vector<PanelField> PortFields(TZRC774MainForm& Main);      // port B, port D
PanelField PMTxMaskField(TChannelSetupForm& Channels);
PanelField PMCompensationField(TChannelSetupForm& Channels);
