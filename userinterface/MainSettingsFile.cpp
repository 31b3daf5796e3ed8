// The main window's settings files: saving, choosing the file, the load-on-start option, loading and applying a
// file to the chip, and the chip's default settings after power-on.
#include "MainSettingsFile.h"

#include "FlagGuard.h"
#include "MainUnit.h"
#include "PanelFields.h"
#include "SettingsFileFormat.h"
#include "StreamSetupUnit.h"
#include "widgets/RadioGroup.h"
#include "widgets/TextSpinEdit.h"
#include "windows/ChannelSetupUnit.h"
#include "windows/ProxHWUnit.h"
#include "windows/XYDrawUnit.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::function<void(int)>& LoadPause()
{
    static std::function<void(int)> pause;
    return pause;
}

void PauseFor(int Milliseconds)
{
    if (LoadPause())
        LoadPause()(Milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

const QString kLoadError = QStringLiteral("Error loading settings!");
const QString kApplyError = QStringLiteral("Error while loading settings!");

// A key of the file and the control that shows it.
struct Binding {
    const char* Section;
    const char* Key;
    QWidget* Control;
};

// Every key that one control holds. A window that does not exist gives null controls, which are skipped.
std::vector<Binding> Bindings(TZRC774MainForm& M)
{
    TProxHWDialog* hw = ProxHWDialog;
    TChannelSetupForm* ch = ChannelSetupForm;
    TXYDrawForm* xy = XYDrawForm;
    TStreamSetupForm* st = StreamSetupForm;
    const auto in = [](auto* window, auto member) -> QWidget* { return window != nullptr ? window->*member : nullptr; };
    return {
        {"ATI", "TP_ATI_C", M.CSSizeEdit},
        {"ATI", "ATI_Target", M.TargetTrackPadEdit},
        {"ATI", "PM_ATI_C", M.PMCsSizeEdit},
        {"ATI", "PM_ATI_Target", M.TargetPMEdit},
        {"ATI", "PM_ATI_Comp", in(ch, &TChannelSetupForm::PMATIValueEdit)},
        {"ATI", "NTP_ATI_C", M.NTPCSSizeEdit},
        {"ATI", "NTP_ATI_Target", M.TargetNTPEdit},
        {"PHS", "Inc_Phase", in(hw, &TProxHWDialog::IncPhaseCheckBox)},
        {"PHS", "AnaDT", in(hw, &TProxHWDialog::AnaDeadCheckBox)},
        {"PHS", "CRx", in(hw, &TProxHWDialog::CRxCouplingCheckBox)},
        {"PHS", "PM_Low", in(hw, &TProxHWDialog::LowPowerCheckBox)},
        {"PHS", "ND", in(hw, &TProxHWDialog::NDCheckBox)},
        {"PHS", "Sync", in(hw, &TProxHWDialog::SyncCheckBox)},
        {"PHS", "Sync_Edge", in(hw, &TProxHWDialog::SyncEdgeRadioGroup)},
        {"PHS", "Pass_Leng", in(hw, &TProxHWDialog::PassLengthComboBox)},
        {"PHS", "Up_Length", in(hw, &TProxHWDialog::UpLengthComboBox)},
        {"PHS", "VTrip", in(hw, &TProxHWDialog::VTripComboBox)},
        {"PHS", "Opamp_Bias", in(hw, &TProxHWDialog::OpAmpBiasComboBox)},
        {"PHS", "Stable_Time", in(hw, &TProxHWDialog::StableTimeComboBox)},
        {"PHS", "Prox_Clock", in(hw, &TProxHWDialog::ProxClockComboBox)},
        {"PTF", "Touch_Filter", M.DynamicFilterRadioGroup},
        {"PTF", "Filter_Touch", M.FilterTouchCheckBox},
        {"PTF", "Filter_Hover", M.FilterHoverCheckBox},
        {"PTF", "PMCS_Filter", M.PMCSFilterCheckBox},
        {"PTF", "NMCS_Filter", M.NMCSFilterCheckBox},
        {"PTF", "XY_Beta", M.XYBetaEdit},
        {"PTF", "Hover_Beta", M.HoverBetaEdit},
        {"PTF", "PM_CS_Beta", M.PMCSBetaEdit},
        {"PTF", "PM_LP_BETA", M.PMLPCSBetaEdit},
        {"PTF", "NM_CS_BETA", M.BetashifterEdit},
        {"Other", "EventMode", M.EventModeCheckBox},
        {"Other", "ClickEn", M.ClickENCheckBox},
        {"Other", "SingleXY", M.SingleXYCheck},
        {"Other", "SleepEn", M.SleepEnCheck},
        {"Other", "ChargeMode", M.ChargingModeRadioGroup},
        {"Other", "LPCharge", M.LPChargingCheckBox},
        {"Other", "PMReverse", M.ReverseENCheckBox},
        {"PM", "PM_ChargeType", in(ch, &TChannelSetupForm::PMChargingTypeRadioGroup)},
        {"PM", "PM_RX", in(ch, &TChannelSetupForm::PMRxGroupRadioGroup)},
        {"PM", "PM_RX_Select", in(ch, &TChannelSetupForm::PMRxSelectComboBox)},
        {"PM", "PM_TX", in(ch, &TChannelSetupForm::PMTxEnableEdit)},
        {"PM", "SwopTX", in(ch, &TChannelSetupForm::SwopTxCheck)},
        {"PM", "TwoTrack", in(ch, &TChannelSetupForm::TwoTrackpadCheck)},
        {"PM", "SumTrackpad", in(ch, &TChannelSetupForm::SumTrackpadCheck)},
        {"IO", "PortB", M.PortBLabeledEdit},
        {"IO", "PortD", M.PortDLabeledEdit},
        {"Thrs", "Prox", M.ProxThresholdLabeledEdit},
        {"Thrs", "PM_Prox", M.PMProxThresholdLabeledEdit},
        {"Thrs", "Touch_Mul", M.TouchThresholdMultEdit},
        {"Thrs", "Touch_Shift", M.TouchThresholdShifterEdit},
        {"Thrs", "Click", M.ClickThresholdEdit},
        {"Thrs", "NTP_Prox", M.NTPProxThresholdLabeledEdit},
        {"Thrs", "NTP_Touch_Mul", M.NTPTouchThresholdMultEdit},
        {"Thrs", "NTP_Touch_Shift", M.NTPTouchThresholdShifterEdit},
        {"DB", "ProxSet", M.ProxSetDbComboBox},
        {"DB", "ProxClear", M.ProxClearDbComboBox},
        {"DB", "TouchSet", M.TouchSetDbComboBox},
        {"DB", "TouchClear", M.TouchClearDbComboBox},
        {"DB", "SnapSet", M.ClickSetDbComboBox},
        {"DB", "SnapClear", M.ClickClearDbComboBox},
        {"Snap", "En", in(xy, &TXYDrawForm::SnapSupEnCheck)},
        {"Snap", "Pre", in(xy, &TXYDrawForm::PreSnapSpin)},
        {"Snap", "Post", in(xy, &TXYDrawForm::PostSnapSpin)},
        {"Event", "Prox", M.ProxEventCheckBox},
        {"Event", "Touch", M.TouchEventCheckBox},
        {"Event", "Snap", M.ClickEventCheckBox},
        {"Event", "PM", M.PMProxEventCheckBox},
        {"Timing", "Filter_Halt", M.FilterHaltValueLabeledEdit},
        {"Timing", "I2C", M.TimeoutLengthLabeledEdit},
        {"Timing", "Mode", M.ModeTimeLabeledEdit},
        {"Timing", "LP_Sleep", M.LPSleepTimeComboBox},
        {"Timing", "Sleep", M.SleepTimeCombo},
        {"XY", "Drawing", in(xy, &TXYDrawForm::DisplayRadio)},
        {"XY", "FlipX", in(xy, &TXYDrawForm::FlipXCheckBox)},
        {"XY", "FlipY", in(xy, &TXYDrawForm::FlipYCheckBox)},
        {"XY", "SwopXY", in(xy, &TXYDrawForm::SwopXYCheckBox)},
        {"XY", "Str", in(xy, &TXYDrawForm::StrengthCheck)},
        {"Streaming", "XY", in(st, &TStreamSetupForm::XYCheck)},
        {"Streaming", "Prox", in(st, &TStreamSetupForm::ProxCheck)},
        {"Streaming", "Touch", in(st, &TStreamSetupForm::TouchCheck)},
        {"Streaming", "CS", in(st, &TStreamSetupForm::CSCheck)},
        {"Streaming", "LT", in(st, &TStreamSetupForm::LTACheck)},
    };
}

QWidget* ControlOf(const std::vector<Binding>& List, const QString& Section, const QString& Key)
{
    for (const Binding& b : List)
        if (Section == QLatin1String(b.Section) && Key == QLatin1String(b.Key))
            return b.Control;
    return nullptr;
}

// The control's value in the key's form.
QString ControlValue(const QWidget* Control)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(Control))
        return boolToText(box->isChecked());
    if (const auto* group = qobject_cast<const RadioGroup*>(Control))
        return QString::number(group->itemIndex());
    if (const auto* list = qobject_cast<const QComboBox*>(Control)) {
        // Text typed into an editable list selects no item.
        const bool typed = list->isEditable() && list->currentText() != list->itemText(list->currentIndex());
        return QString::number(typed ? -1 : list->currentIndex());
    }
    if (const auto* spin = qobject_cast<const TextSpinEdit*>(Control))
        return spin->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(Control))
        return edit->text();
    return {};
}

// Puts the file's value into the control as a user's change would (a list's handler does not run). False
// when the value does not convert to the control's form.
bool PutValue(QWidget* Control, const SettingsReader& File, const QString& Section, const QString& Key)
{
    if (auto* box = qobject_cast<QCheckBox*>(Control)) {
        const std::optional<bool> value = File.Boolean(Section, Key);
        if (value)
            box->setChecked(*value);
        return value.has_value();
    }
    if (auto* group = qobject_cast<RadioGroup*>(Control)) {
        const std::optional<int> value = File.Index(Section, Key);
        if (value)
            group->setItemIndex(std::clamp(*value, -1, static_cast<int>(group->items().size()) - 1));
        return value.has_value();
    }
    if (auto* list = qobject_cast<QComboBox*>(Control)) {
        const std::optional<int> value = File.Index(Section, Key);
        if (value)
            list->setCurrentIndex(*value >= 0 && *value < list->count() ? *value : -1);
        return value.has_value();
    }
    if (auto* spin = qobject_cast<TextSpinEdit*>(Control)) {
        spin->setText(File.Text(Section, Key));
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(Control))
        edit->setText(File.Text(Section, Key));
    return true;
}

void SetBold(QCheckBox* Box, bool Bold)
{
    QFont font = Box->font();
    if (font.bold() == Bold)
        return;
    font.setBold(Bold);
    Box->setFont(font);
}

const ChannelTable<QString> kNoTexts{};
const ChannelTable<bool> kNoCells{};

// The value a save writes for a key.
QString SavedValue(TZRC774MainForm& M, const std::vector<Binding>& List, const SettingsKey& Key)
{
    if (Key.Section == QLatin1String("Proc")) {
        const std::array<QAction*, 5> items = {M.SlowProc, M.SlowMedProc, M.MedProc, M.MedFastProc, M.FastProc};
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                return ProcCode(static_cast<ProcSpeed>(i));
        return {};
    }
    if (Key.Section != QLatin1String("Channels"))
        return ControlValue(ControlOf(List, Key.Section, Key.Key));

    const TChannelSetupForm* ch = ChannelSetupForm;
    // With two trackpads the single trackpad's size is what the file keeps.
    const bool two = ch != nullptr && ch->TwoTrackpadCheck->isChecked();
    const std::pair<const char*, std::function<QString()>> values[] = {
        {"Comp", [&] { return JoinChannelList(ch != nullptr ? ch->GridText : kNoTexts); }},
        {"Total", [&] { return JoinChannelList(ch != nullptr ? ch->GridTotal : kNoCells); }},
        {"Dis", [&] { return JoinChannelList(ch != nullptr ? ch->GridDisabled : kNoCells); }},
        {"2D", [&] { return JoinChannelList(ch != nullptr ? ch->Selection2D : kNoCells); }},
        {"Buttons", [&] { return JoinChannelList(ch != nullptr ? ch->SelectionButtons : kNoCells); }},
        {"SelButtons", [&] { return JoinChannelList(ch != nullptr ? ch->TempSelectionButtons : kNoCells); }},
        {"ScopeBar", [&] { return JoinChannelList(ch != nullptr ? ch->ScopeBarSelection : kNoCells); }},
        {"TotalTxs", [&] { return QString::number(M.FTotalTxs); }},
        {"TotalRxs", [&] { return QString::number(M.FTotalRxs); }},
        {"TrackTxs", [&] { return QString::number(two ? ch->RemTx : M.FTrackTxs); }},
        {"TrackRxs", [&] { return QString::number(two ? ch->RemRx : M.FTrackRxs); }},
    };
    for (const auto& [key, value] : values)
        if (Key.Key == QLatin1String(key))
            return value();
    return {};
}

// The sync edge is taken from the file only when the file gives one of its two items: a file without it, or
// with any other value, leaves the choice as it is and never ends a load.
void PutSyncEdge(QWidget* Control, const IniFile& Ini)
{
    auto* group = qobject_cast<RadioGroup*>(Control);
    const QString section = QStringLiteral("PHS");
    const QString key = QStringLiteral("Sync_Edge");
    if (group == nullptr || !Ini.valueExists(section, key))
        return;
    const std::optional<int> edge = textToInt(Ini.readString(section, key, QString()));
    if (edge && (*edge == 0 || *edge == 1))
        group->setItemIndex(*edge);
}

// The key of the file that a control holds, as "[Section] Key"; empty for a control that none holds.
QString KeyOf(const std::vector<Binding>& List, const QWidget* Control)
{
    for (const Binding& b : List)
        if (b.Control == Control)
            return QStringLiteral("[%1] %2").arg(QLatin1String(b.Section), QLatin1String(b.Key));
    return {};
}

// Every text field that the writers of a load will convert, read by each writer's own rule; the error line
// names the file's key and its value. StoredCompensation: the load writes the stored compensation values
// (no new ATI), with the totals the file gives.
std::optional<QString> ConvertedFieldError(TZRC774MainForm& M, const std::vector<Binding>& List,
                                           bool StoredCompensation, int TotalTxs, int TotalRxs)
{
    TChannelSetupForm& ch = *ChannelSetupForm;
    std::vector<PanelField> fields;
    for (std::vector<PanelField> writer : {ThresholdFields(M), ATIFields(M), PMATIFields(M), DampingFields(M),
                                           TimingFields(M), PortFields(M), std::vector<PanelField>{PMTxMaskField(ch)}})
        fields.insert(fields.end(), writer.begin(), writer.end());
    if (StoredCompensation)
        fields.push_back(PMCompensationField(ch));
    for (const PanelField& field : fields) {
        const QString key = KeyOf(List, field.Control);
        const FieldRead read = field.Read(key.isEmpty() ? field.Name : key);
        if (!read.Value)
            return read.Error;
    }
    if (StoredCompensation && ch.WriteCompButton->isEnabled()) {
        ChannelTable<QString> texts = ch.GridText; // the writer gives an empty cell its 0, the check does not
        const CompensationRead read = ReadCompensationValues(QStringLiteral("[Channels] Comp"), texts, TotalTxs, TotalRxs);
        if (!read.Values)
            return read.Error;
    }
    return std::nullopt;
}

// For a settings load: the seven channel tables, cell by cell. False at the first cell a list lacks or
// a Boolean that does not convert; the cells before it stay filled.
bool FillChannelTables(TChannelSetupForm& Ch, const SettingsReader& File)
{
    const QStringList comp = File.ChannelList(QStringLiteral("Comp"));
    const std::array<std::pair<QStringList, ChannelTable<bool>*>, 6> lists = {{
        {File.ChannelList(QStringLiteral("Total")), &Ch.GridTotal},
        {File.ChannelList(QStringLiteral("Dis")), &Ch.GridDisabled},
        {File.ChannelList(QStringLiteral("2D")), &Ch.Selection2D},
        {File.ChannelList(QStringLiteral("Buttons")), &Ch.SelectionButtons},
        {File.ChannelList(QStringLiteral("SelButtons")), &Ch.TempSelectionButtons},
        {File.ChannelList(QStringLiteral("ScopeBar")), &Ch.ScopeBarSelection},
    }};
    for (std::size_t t = 0; t < 15; ++t)
        for (std::size_t r = 0; r < 10; ++r) {
            const auto i = static_cast<qsizetype>(10 * t + r);
            if (i >= comp.size())
                return false;
            Ch.GridText[t][r] = comp[i];
            for (const auto& [list, table] : lists) {
                if (i >= list.size())
                    return false;
                const std::optional<bool> value = textToBool(list[i]);
                if (!value)
                    return false;
                (*table)[t][r] = *value;
            }
        }
    return true;
}

// What the application steps read of the file, read and checked before the chip is touched.
struct ApplyValues {
    int TotalTxs = 0, TotalRxs = 0, TrackTxs = 0, TrackRxs = 0;
    std::uint16_t Streaming = 0;
    std::optional<ProcSpeed> Proc;
    int ChargeMode = 0;
    bool TwoTrack = false;
    bool EventMode = false;
};

} // namespace

void ConnectSettingsFile(TZRC774MainForm& Main)
{
    TZRC774MainForm* m = &Main;
    QObject::connect(Main.SaveSettingsButton, &QPushButton::clicked, m, [m] { m->SaveSettingsButtonClick(m->SaveSettingsButton); });
    QObject::connect(Main.SettingsFileButton, &QToolButton::clicked, m, [m] { m->SettingsFileButtonClick(m->SettingsFileButton); });
    QObject::connect(Main.LoadSettingsButton, &QPushButton::clicked, m, [m] { m->LoadSettingsButtonClick(m->LoadSettingsButton); });
    QObject::connect(Main.LoadSettingsCheck, &QCheckBox::toggled, m, [m] { m->LoadSettingsCheckClick(m->LoadSettingsCheck); });
    // No file chosen yet: the name is shown greyed.
    QPalette palette = Main.SettingsFileEdit->palette();
    palette.setColor(QPalette::Text, QColor(192, 192, 192));
    Main.SettingsFileEdit->setPalette(palette);
}

void SetSettingsLoadPause(std::function<void(int)> Pause)
{
    LoadPause() = std::move(Pause);
}

void TZRC774MainForm::SaveSettingsButtonClick(QObject*)
{
    QString path = dialogService().saveFileName(this, QStringLiteral("Save Settings"), QStringLiteral("ZRC7XX.ini"),
                                                QStringLiteral("Ini Files (*.ini)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ini");
    IniFile file(path);
    // A file that cannot be read is not replaced: its own keys and lines would be lost.
    bool saved = file.loaded();
    if (saved) {
        const std::vector<Binding> bindings = Bindings(*this);
        WriteSettings(file, [&](const SettingsKey& Key) { return SavedValue(*this, bindings, Key); });
        saved = file.save();
    }
    if (!saved) {
        MessageBox->KvrAddItem(QStringLiteral("Error saving settings!"), TKvrItemType::aError);
        return;
    }
    MessageBox->KvrAddItem(QStringLiteral("Settings saved successfully"), TKvrItemType::aInfo);
}

void TZRC774MainForm::SettingsFileButtonClick(QObject*)
{
    const QString path = dialogService().openFileName(this, QStringLiteral("Open Settings"), QString(),
                                                      QStringLiteral("IniFiles (*.ini)"));
    if (path.isEmpty()) {
        if (FSettingsFile.isEmpty() && LoadSettingsCheck->isChecked())
            LoadSettingsCheck->setChecked(false);
        return;
    }
    const QFileInfo info(path);
    FSettingsFile = info.absoluteFilePath();
    SettingsFileEdit->setText(info.fileName());
    SettingsFileEdit->setPalette(QPalette());
    if (FIsStreaming && !LoadSettingsButton->isEnabled())
        LoadSettingsButton->setEnabled(true);
    LoadSettingsCheck->setChecked(true);
    SetBold(LoadSettingsCheck, true);
}

void TZRC774MainForm::LoadSettingsCheckClick(QObject*)
{
    const bool ticked = LoadSettingsCheck->isChecked();
    if (ticked && FSettingsFile.isEmpty()) {
        SettingsFileButtonClick(LoadSettingsCheck);
        return;
    }
    SetBold(LoadSettingsCheck, ticked);
}

void TZRC774MainForm::LoadSettingsButtonClick(QObject*)
{
    // A file that cannot be read or is meant for another device is refused at once.
    const IniFile ini(FSettingsFile);
    const SettingsReader file(ini);
    if (!ini.loaded() || !file.DeviceValid()) {
        MessageBox->KvrAddItem(QStringLiteral("Invalid settings file selected!"), TKvrItemType::aError);
        ShowMessage(DialogService::Kind::Error,
                    QStringLiteral("The selected settings file is invalid or ment for a different device."));
        FSettingsError = true;
        return;
    }
    // Unticking "Sleep Enable" while the controls are filled asks the next frame for a control write; a load
    // that ends before it writes must leave the chip as it was, so nothing stays asked.
    const auto loadError = [this] {
        MessageBox->KvrAddItem(kLoadError, TKvrItemType::aError);
        FSettingsError = true;
        FDisSleep = false;
    };
    if (ChannelSetupForm == nullptr || StreamSetupForm == nullptr) {
        loadError();
        return;
    }
    TChannelSetupForm& ch = *ChannelSetupForm;

    // The controls and the channel tables take the file's values; their handlers send nothing meanwhile.
    {
        const FlagGuard loading(FLoadingSettings);
        const std::vector<Binding> bindings = Bindings(*this);
        for (const SettingsName& name : SettingsFillOrder()) {
            QWidget* control = ControlOf(bindings, name.Section, name.Key);
            if (name.Section == QLatin1String("PHS") && name.Key == QLatin1String("Sync_Edge")) {
                PutSyncEdge(control, ini);
                continue;
            }
            if (!PutValue(control, file, name.Section, name.Key)) {
                loadError();
                return;
            }
        }
        if (!FillChannelTables(ch, file)) {
            loadError();
            return;
        }
    }
    // From here on FSettingsError tells of the writes to the chip.
    FSettingsError = false;
    ch.ChannelGrid->update();

    // Every value the steps below take from the file is converted and checked here, so that a bad one ends
    // the load before the chip is touched.
    ApplyValues v;
    {
        const QString channels = QStringLiteral("Channels");
        const auto totalTxs = file.Integer(channels, QStringLiteral("TotalTxs"));
        const auto totalRxs = file.Integer(channels, QStringLiteral("TotalRxs"));
        const auto trackTxs = file.Integer(channels, QStringLiteral("TrackTxs"));
        const auto trackRxs = file.Integer(channels, QStringLiteral("TrackRxs"));
        const auto chargeMode = file.Index(QStringLiteral("Other"), QStringLiteral("ChargeMode"));
        const auto twoTrack = file.Boolean(QStringLiteral("PM"), QStringLiteral("TwoTrack"));
        const auto eventMode = file.Boolean(QStringLiteral("Other"), QStringLiteral("EventMode"));
        bool valid = totalTxs && totalRxs && trackTxs && trackRxs && chargeMode && twoTrack && eventMode;
        const char* streamKeys[] = {"XY", "Prox", "Touch", "CS", "LT"};
        for (int i = 0; i < 5 && valid; ++i) {
            const auto on = file.Boolean(QStringLiteral("Streaming"), QString::fromLatin1(streamKeys[i]));
            valid = on.has_value();
            if (on.value_or(false))
                v.Streaming = static_cast<std::uint16_t>(v.Streaming | (1u << i));
        }
        if (!valid) {
            loadError();
            return;
        }
        // The counts bound every per-channel loop: they must fit the identified model and each other.
        std::optional<QString> countError = TotalsError(*totalRxs, *totalTxs, LimitsOfModel(FMaxTxs, FMaxRxs));
        if (!countError)
            countError = TrackpadError(*trackRxs, *trackTxs, *totalRxs, *totalTxs);
        if (countError) {
            MessageBox->KvrAddItem(*countError, TKvrItemType::aError);
            loadError();
            return;
        }
        // A writer met with an empty field would send nothing and the load would go on as if it had.
        const QWidget* required[] = {ProxThresholdLabeledEdit, TouchThresholdMultEdit, TouchThresholdShifterEdit,
                                     PMProxThresholdLabeledEdit, ClickThresholdEdit, NTPProxThresholdLabeledEdit,
                                     NTPTouchThresholdMultEdit, NTPTouchThresholdShifterEdit, TargetTrackPadEdit,
                                     CSSizeEdit, TargetPMEdit, PMCsSizeEdit, XYBetaEdit, HoverBetaEdit, PMCSBetaEdit,
                                     PMLPCSBetaEdit};
        if (std::any_of(std::begin(required), std::end(required),
                        [](const QWidget* w) { return ControlValue(w).isEmpty(); })) {
            loadError();
            return;
        }
        // A value a writer would refuse half-way through the load is refused now, with nothing sent.
        if (const auto error = ConvertedFieldError(*this, Bindings(*this), !SettingsATICheck->isChecked(), *totalTxs,
                                                   *totalRxs)) {
            MessageBox->KvrAddItem(*error, TKvrItemType::aError);
            loadError();
            return;
        }
        v.TotalTxs = *totalTxs;
        v.TotalRxs = *totalRxs;
        v.TrackTxs = *trackTxs;
        v.TrackRxs = *trackRxs;
        v.ChargeMode = std::clamp(*chargeMode, -1, static_cast<int>(ChargingModeRadioGroup->items().size()) - 1);
        v.TwoTrack = *twoTrack;
        v.EventMode = *eventMode;
        v.Proc = ProcFromCode(file.Text(QStringLiteral("Proc"), QStringLiteral("Proc")));
    }

    // The test after each step that writes to the chip.
    const auto failed = [this] {
        if (!FSettingsError)
            return false;
        MessageBox->KvrAddItem(kApplyError, TKvrItemType::aError);
        StopAndPowerOff();
        return true;
    };
    // The chip is written with the stream stopped.
    if (FIsStreaming) {
        if (!StopStreamingOrShowError()) {
            FSettingsError = true;
            FDisSleep = false;
            return;
        }
        FIsStreaming = false;
    }
    // A wake-up the chip does not answer fails these writes without FSettingsError: the load ends
    // there all the same.
    if (!SetTotalTxRx(v.TotalRxs, v.TotalTxs) || !DisableEnableChannels() || !SetTrackpadTxRx(v.TrackRxs, v.TrackTxs))
        FSettingsError = true;
    if (failed())
        return;
    // The scope and bar graph take their channels from the loaded set-up.
    ch.UpdateScopeBarChannels(false);
    StreamSetupForm->SetStreamingSetup(v.Streaming);
    StreamSetupForm->ApplyButtonClick(StreamSetupForm);
    // Any other code leaves the speed as it is.
    if (v.Proc) {
        switch (*v.Proc) {
        case ProcSpeed::Slow: SlowProcClick(SlowProc); break;
        case ProcSpeed::SlowMedium: SlowMedProcClick(SlowMedProc); break;
        case ProcSpeed::Medium: MedProcClick(MedProc); break;
        case ProcSpeed::MediumFast: MedFastProcClick(MedFastProc); break;
        case ProcSpeed::Fast: FastProcClick(FastProc); break;
        }
    }
    // The channel grid's headers mark the channels outside the loaded totals.
    ch.CheckDisabledChs(false);
    RestartStreaming();
    PauseFor(100);
    if (failed())
        return;
    // Each register group's own writer sends the file's values; the first failure ends the load.
    const std::function<void()> writers[] = {
        [this] { SecretStuffCmd(); },
        [this] { HWConfigButtonClick(ProxHWDialog); },
        [this] { UpdateFilterSettingsButtonClick(UpdateFilterSettingsButton); },
        [this] { ProxSetDbComboBoxChange(ProxSetDbComboBox); },
        [this] { SetPMSettings(); },
        [this] { GPIOWriteButtonClick(GPIOWriteButton); },
        [this] { ThresholdsButtonClick(ThresholdsButton); },
        [this] { TimingSettingsButtonClick(TimingSettingsButton); },
        [this] { ATITPButtonClick(ATITPButton); },
        [this] { PMATIButtonClick(PMATIButton); },
    };
    for (const auto& write : writers) {
        write();
        if (failed())
            return;
    }
    PauseFor(200);
    // With "Run Auto ATI" ticked the chip runs a fresh ATI, otherwise the file's compensation values are written.
    // The charge mode reaches the chip through its radio group's handler, so only when it changes.
    std::vector<std::function<void()>> steps;
    if (SettingsATICheck->isChecked()) {
        steps = {
            [this] { RedoATIBtnClick(RedoATIBtn); },
            [this] { ReseedButtonClick(ReseedButton); },
            [this] {
                Registers.ControlSettings0 |= kCS0RedoATI;
                ChargingModeRadioGroup->setItemIndex(1);
            },
            [this] { PMReseedButtonClick(PMReseedButton); },
            [this, &v] {
                Registers.ControlSettings0 &= static_cast<std::uint8_t>(~kCS0RedoATI);
                ChargingModeRadioGroup->setItemIndex(v.ChargeMode);
            },
            [this] { ReseedButtonClick(ReseedButton); },
            [this] { PMReseedButtonClick(PMReseedButton); },
        };
    } else {
        steps = {
            [&ch] { ch.WritePMCompButtonClick(ch.WritePMCompButton); },
            [&ch] {
                if (ch.WriteCompButton->isEnabled())
                    ch.WriteCompButtonClick(ch.WriteCompButton);
            },
            [this] { ChargingModeRadioGroup->setItemIndex(1); },
            [this, &v] { ChargingModeRadioGroup->setItemIndex(v.ChargeMode); },
            [this] { ReseedButtonClick(ReseedButton); },
            [this] { PMReseedButtonClick(PMReseedButton); },
        };
    }
    for (const auto& step : steps) {
        step();
        if (failed())
            return;
    }
    // A failed write here is caught by the test after the event mode below. The file's trackpad size is the one
    // two-trackpad mode keeps: leaving the mode gives it back, not a size kept from before the load (which
    // may not even fit the loaded totals).
    ch.RemTx = v.TrackTxs;
    ch.RemRx = v.TrackRxs;
    ch.TwoTrackpadCheck->setChecked(v.TwoTrack);
    StreamSetupForm->SetupStreaming();
    // A failed restart powers the chip off; the launchers must see it.
    if (!FGuiUpdate && !FIsStreaming) {
        StreamSetupForm->SetupStreaming();
        if (!StartOrPowerOff(false)) {
            FSettingsError = true;
            return;
        }
    }
    // A load made while paused leaves the stream running: the window shows it running.
    FIsStreaming = true;
    if (FIsPaused) {
        FIsPaused = false;
        PauseButton->setText(QStringLiteral("Pause"));
    }
    if (!FRealtime && !ProcessTimer->isActive())
        ProcessTimer->start();
    EventModeCheckBox->setChecked(v.EventMode);
    if (failed())
        return;
    // The grid is shown at the next tick even with no channel data in the stream.
    FGridUpdate = true;
    MessageBox->KvrAddItem(QStringLiteral("Settings loaded successfully"), TKvrItemType::aInfo);
}

void TZRC774MainForm::LoadDefaultSetup()
{
    // Nothing is sent while the controls go back to their defaults.
    const FlagGuard loading(FLoadingSettings);
    if (ChannelSetupForm != nullptr)
        ChannelSetupForm->CheckDisabledChs(false);
    // The XY drawing and the compensation display forget the last stream.
    XYDraw.ResetStrength();
    PCCReadDone = false;
    XYDraw.FClearXYDraw = false;
    XYDraw.FClearPlotXY = false;
    for (int i = 0; i < FMaxMultiTouches && i < static_cast<int>(XYDraw.PrevPosX.size()); ++i) {
        XYDraw.PrevPosX[static_cast<std::size_t>(i)] = -1;
        XYDraw.PrevPosY[static_cast<std::size_t>(i)] = -1;
    }
    // The chip's defaults are the mirrors' initial values; only these bytes go back to them.
    RegisterMirrors& r = Registers;
    const RegisterMirrors chip;
    r.ProxSettings0 = chip.ProxSettings0;
    r.ProxSettings1 = chip.ProxSettings1;
    r.ProxSettings2 = chip.ProxSettings2;
    r.ProxSettings3 = chip.ProxSettings3;
    r.ControlSettings0 = chip.ControlSettings0;
    r.ControlSettings1 = chip.ControlSettings1;
    r.FilterSettings0 = chip.FilterSettings0;
    r.PMSetup0 = chip.PMSetup0;
    r.PMTxHigh = chip.PMTxHigh;
    r.PMTxLow = chip.PMTxLow;
    EventModeCheckBox->setChecked(false);
    ClickENCheckBox->setChecked(false);
    SingleXYCheck->setChecked(false);
    ChargingModeRadioGroup->setItemIndex(0);
    LPChargingCheckBox->setChecked(false);
    ReverseENCheckBox->setChecked(false);
    ProxThresholdLabeledEdit->setText(QStringLiteral("10"));
    PMProxThresholdLabeledEdit->setText(QStringLiteral("10"));
    NTPProxThresholdLabeledEdit->setText(QStringLiteral("10"));
    TouchThresholdMultEdit->setText(QStringLiteral("5"));
    NTPTouchThresholdMultEdit->setText(QStringLiteral("5"));
    TouchThresholdShifterEdit->setText(QStringLiteral("7"));
    NTPTouchThresholdShifterEdit->setText(QStringLiteral("7"));
    ClickThresholdEdit->setText(QStringLiteral("100"));
    CSSizeEdit->setValue(0);
    PMCsSizeEdit->setValue(0);
    NTPCSSizeEdit->setValue(0);
    TargetTrackPadEdit->setValue(600);
    TargetNTPEdit->setValue(600);
    TargetPMEdit->setValue(500);
    DynamicFilterRadioGroup->setItemIndex(0);
    for (QCheckBox* box : {FilterTouchCheckBox, FilterHoverCheckBox, PMCSFilterCheckBox, NMCSFilterCheckBox})
        box->setChecked(true);
    XYBetaEdit->setValue(128);
    HoverBetaEdit->setValue(38);
    PMCSBetaEdit->setValue(16);
    PMLPCSBetaEdit->setValue(128);
    BetashifterEdit->setValue(3);
    FilterHaltValueLabeledEdit->setText(QStringLiteral("80"));
    TimeoutLengthLabeledEdit->setText(QStringLiteral("100"));
    ModeTimeLabeledEdit->setText(QStringLiteral("8"));
    LPSleepTimeComboBox->setCurrentIndex(7);
    SleepTimeCombo->setCurrentIndex(2);
    if (ChannelSetupForm != nullptr)
        ChannelSetupForm->ResetButtonClick(ChannelSetupForm->ResetButton);
    if (StreamSetupForm != nullptr)
        StreamSetupForm->SetupStreaming();
    if (TChannelSetupForm* ch = ChannelSetupForm) {
        ch->PMChargingTypeRadioGroup->setItemIndex(0);
        ch->PMRxGroupRadioGroup->setItemIndex(1);
        ch->PMRxSelectComboBox->setCurrentIndex(0);
        // The ZRC728's text comes from its identification.
        if (!FIC728)
            ch->PMTxEnableEdit->setText(QStringLiteral("7FFF"));
        ch->SumTrackpadCheck->setChecked(false);
        ch->SwopTxCheck->setChecked(false);
        ch->TwoTrackpadCheck->setChecked(false);
    }
    for (QCheckBox* box : {ProxEventCheckBox, TouchEventCheckBox, ClickEventCheckBox, PMProxEventCheckBox})
        box->setChecked(true);
    ProxSetDbComboBox->setCurrentIndex(4);
    ProxClearDbComboBox->setCurrentIndex(4);
    TouchSetDbComboBox->setCurrentIndex(0);
    TouchClearDbComboBox->setCurrentIndex(0);
    ClickSetDbComboBox->setCurrentIndex(1);
    ClickClearDbComboBox->setCurrentIndex(1);
    if (TProxHWDialog* hw = ProxHWDialog) {
        hw->SyncEdgeRadioGroup->setItemIndex(0);
        hw->SyncCheckBox->setChecked(false);
        hw->IncPhaseCheckBox->setChecked(false);
        hw->LowPowerCheckBox->setChecked(false);
        hw->CRxCouplingCheckBox->setChecked(true);
        hw->NDCheckBox->setChecked(true);
        hw->AnaDeadCheckBox->setChecked(true);
    }
    SleepEnCheck->setChecked(false);
    if (TProxHWDialog* hw = ProxHWDialog) {
        hw->VTripComboBox->setCurrentIndex(5);
        hw->OpAmpBiasComboBox->setCurrentIndex(1);
        hw->StableTimeComboBox->setCurrentIndex(0);
        hw->UpLengthComboBox->setCurrentIndex(4);
        hw->PassLengthComboBox->setCurrentIndex(3);
        hw->ProxClockComboBox->setCurrentIndex(7);
    }
    PortBLabeledEdit->setText(QStringLiteral("00"));
    PortDLabeledEdit->setText(QStringLiteral("00"));
}
