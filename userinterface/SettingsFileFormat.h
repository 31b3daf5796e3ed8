// The settings file's layout: its sections and keys in the written order, each value's form and load default,
// the order in which a load fills the controls, the channel lists and the processing-speed codes.
#pragma once

#include "ChannelArea.h"
#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

enum class SettingsForm { Text, Index, Boolean, Integer, ChannelList, Code };

struct SettingsKey {
    QString Section;
    QString Key;
    SettingsForm Form = SettingsForm::Text;
    QString LoadDefault; // what a load takes when the key is missing
};

// Every key a save writes, in the order written (section IC first, Proc last).
const std::vector<SettingsKey>& SettingsKeys();
// The value of section IC key Device that a load accepts, letter case included.
inline const QString kSettingsDevice = QStringLiteral("ZRC7XX");

struct SettingsName {
    QString Section;
    QString Key;
};
// The keys a load puts into controls before it applies anything, in the load's order. The channel lists,
// the channel counts, the streaming choice, the processing speed, ChargeMode, TwoTrack and EventMode are
// not among them: the load applies those at their own steps.
const std::vector<SettingsName>& SettingsFillOrder();

// Channel lists: the 150 cells of a channel table, Tx outer and Rx inner (cell (t, r) is value 10 t + r),
// joined by ",".
inline constexpr int kChannelListValues = kChannelTxs * kChannelRxs;
QString JoinChannelList(const ChannelTable<QString>& Table);
QString JoinChannelList(const ChannelTable<bool>& Table);
// The list cut at every ","; empty pieces count (n separators give n + 1 pieces).
QStringList SplitChannelList(const QString& List);

// The five processing speeds of the menu, slowest first, and their codes "S", "SM", "M", "MF", "F".
enum class ProcSpeed { Slow, SlowMedium, Medium, MediumFast, Fast };
QString ProcCode(ProcSpeed Speed);
// The speed of a code, compared exactly; nothing for any other text.
std::optional<ProcSpeed> ProcFromCode(const QString& Code);

// Writes section IC and every key of SettingsKeys() in order, each value from ValueOf (Device excepted: it
// is always kSettingsDevice). Other sections, keys and lines of the file stay. Nothing is saved to disk.
void WriteSettings(IniFile& File, const std::function<QString(const SettingsKey&)>& ValueOf);

// Values of a settings file as a load reads them: the load default of SettingsKeys() for a missing key,
// names matched without regard to case. A conversion that fails gives nothing. Borrows the file.
class SettingsReader {
public:
    explicit SettingsReader(const IniFile& File);

    // Section IC's Device is exactly kSettingsDevice.
    bool DeviceValid() const;
    QString Text(const QString& Section, const QString& Key) const;
    std::optional<int> Index(const QString& Section, const QString& Key) const;
    std::optional<bool> Boolean(const QString& Section, const QString& Key) const;
    std::optional<int> Integer(const QString& Section, const QString& Key) const;
    QStringList ChannelList(const QString& Key) const;

private:
    const IniFile& m_file;
};
