// The settings file's key table, channel lists, processing-speed codes, writer and reader.
#include "SettingsFileFormat.h"

#include <QHash>

#include <array>

namespace {

using F = SettingsForm;

// Builds the key table in save order. Each section call appends its keys, converted from Latin-1,
// with their form and load default. WriteSettings and LoadDefaults both walk this one list.
std::vector<SettingsKey> MakeKeys()
{
    std::vector<SettingsKey> keys;
    const auto section = [&keys](const char* name, std::initializer_list<std::tuple<const char*, F, const char*>> list) {
        for (const auto& [key, form, loadDefault] : list)
            keys.push_back({QString::fromLatin1(name), QString::fromLatin1(key), form, QString::fromLatin1(loadDefault)});
    };
    // Device has an empty load default because it is handled apart: WriteSettings writes
    // kSettingsDevice for it, and DeviceValid reads it with its own empty fallback.
    section("IC", {{"Device", F::Code, ""}});
    section("ATI", {{"TP_ATI_C", F::Text, "0"},
                    {"ATI_Target", F::Text, "600"},
                    {"PM_ATI_C", F::Text, "0"},
                    {"PM_ATI_Target", F::Text, "500"},
                    {"PM_ATI_Comp", F::Text, "0"},
                    {"NTP_ATI_C", F::Text, "0"},
                    {"NTP_ATI_Target", F::Text, "600"}});
    // A load takes Sync_Edge only when the file gives 0 or 1; its load default is never used.
    section("PHS", {{"Inc_Phase", F::Boolean, "0"},
                    {"AnaDT", F::Boolean, "-1"},
                    {"CRx", F::Boolean, "-1"},
                    {"PM_Low", F::Boolean, "0"},
                    {"ND", F::Boolean, "-1"},
                    {"Sync", F::Boolean, "0"},
                    {"Sync_Edge", F::Index, "0"},
                    {"Pass_Leng", F::Index, "3"},
                    {"Up_Length", F::Index, "4"},
                    {"VTrip", F::Index, "5"},
                    {"Opamp_Bias", F::Index, "1"},
                    {"Stable_Time", F::Index, "0"},
                    {"Prox_Clock", F::Index, "7"}});
    // The same key text in two sections, such as Prox in Thrs, Event and Streaming, gives separate
    // entries, because lookup names include the section.
    section("PTF", {{"Touch_Filter", F::Index, "0"},
                    {"Filter_Touch", F::Boolean, "-1"},
                    {"Filter_Hover", F::Boolean, "-1"},
                    {"PMCS_Filter", F::Boolean, "-1"},
                    {"NMCS_Filter", F::Boolean, "-1"},
                    {"XY_Beta", F::Text, "128"},
                    {"Hover_Beta", F::Text, "38"},
                    {"PM_CS_Beta", F::Text, "16"},
                    {"PM_LP_BETA", F::Text, "128"},
                    {"NM_CS_BETA", F::Text, "3"}});
    section("Other", {{"EventMode", F::Boolean, "0"},
                      {"ClickEn", F::Boolean, "0"},
                      {"SingleXY", F::Boolean, "0"},
                      {"SleepEn", F::Boolean, "0"},
                      {"ChargeMode", F::Index, "0"},
                      {"LPCharge", F::Boolean, "0"},
                      {"PMReverse", F::Boolean, "0"}});
    section("PM", {{"PM_ChargeType", F::Index, "1"},
                   {"PM_RX", F::Index, "0"},
                   {"PM_RX_Select", F::Index, "0"},
                   {"PM_TX", F::Text, "128"},
                   {"SwopTX", F::Boolean, "0"},
                   {"TwoTrack", F::Boolean, "0"},
                   {"SumTrackpad", F::Boolean, "0"}});
    // Port values are kept and defaulted as text, so "00" keeps both digits.
    section("IO", {{"PortB", F::Text, "00"}, {"PortD", F::Text, "00"}});
    section("Thrs", {{"Prox", F::Text, "10"},
                     {"PM_Prox", F::Text, "10"},
                     {"Touch_Mul", F::Text, "5"},
                     {"Touch_Shift", F::Text, "7"},
                     {"Click", F::Text, "100"},
                     {"NTP_Prox", F::Text, "10"},
                     {"NTP_Touch_Mul", F::Text, "5"},
                     {"NTP_Touch_Shift", F::Text, "7"}});
    section("DB", {{"ProxSet", F::Index, "4"},
                   {"ProxClear", F::Index, "4"},
                   {"TouchSet", F::Index, "0"},
                   {"TouchClear", F::Index, "0"},
                   {"SnapSet", F::Index, "1"},
                   {"SnapClear", F::Index, "1"}});
    section("Snap", {{"En", F::Boolean, "0"}, {"Pre", F::Text, "15"}, {"Post", F::Text, "25"}});
    section("Event", {{"Prox", F::Boolean, "-1"},
                      {"Touch", F::Boolean, "-1"},
                      {"Snap", F::Boolean, "-1"},
                      {"PM", F::Boolean, "-1"}});
    section("Timing", {{"Filter_Halt", F::Text, "80"},
                       {"I2C", F::Text, "10"},
                       {"Mode", F::Text, "8"},
                       {"LP_Sleep", F::Index, "0"},
                       {"Sleep", F::Index, "0"}});
    section("XY", {{"Drawing", F::Index, "0"},
                   {"FlipX", F::Boolean, "0"},
                   {"FlipY", F::Boolean, "0"},
                   {"SwopXY", F::Boolean, "0"},
                   {"Str", F::Boolean, "0"}});
    // Each channel list's load default "0" splits into a single piece, not 150, so a file without
    // a list yields a one-cell list.
    section("Channels", {{"Comp", F::ChannelList, "0"},
                         {"Total", F::ChannelList, "0"},
                         {"Dis", F::ChannelList, "0"},
                         {"2D", F::ChannelList, "0"},
                         {"Buttons", F::ChannelList, "0"},
                         {"SelButtons", F::ChannelList, "0"},
                         {"ScopeBar", F::ChannelList, "0"},
                         {"TotalTxs", F::Integer, "15"},
                         {"TotalRxs", F::Integer, "10"},
                         {"TrackTxs", F::Integer, "15"},
                         {"TrackRxs", F::Integer, "10"}});
    section("Streaming", {{"XY", F::Boolean, "-1"},
                          {"Prox", F::Boolean, "-1"},
                          {"Touch", F::Boolean, "-1"},
                          {"CS", F::Boolean, "0"},
                          {"LT", F::Boolean, "0"}});
    // The load default "M" is ProcCode(ProcSpeed::Medium), so a file without Proc loads at medium
    // speed.
    section("Proc", {{"Proc", F::Code, "M"}});
    return keys;
}

// Both names are lowercased, so "ptf"/"xy_beta" finds the PTF XY_Beta default. The newline between
// them keeps section "a" with key "bc" apart from section "ab" with key "c".
QString LookupName(const QString& Section, const QString& Key)
{
    return Section.toLower() + QLatin1Char('\n') + Key.toLower();
}

const QHash<QString, QString>& LoadDefaults()
{
    // Built on first use from SettingsKeys(). QHash::insert replaces an earlier entry, so a
    // repeated name would keep the later default.
    static const QHash<QString, QString> defaults = [] {
        QHash<QString, QString> map;
        for (const SettingsKey& k : SettingsKeys())
            map.insert(LookupName(k.Section, k.Key), k.LoadDefault);
        return map;
    }();
    return defaults;
}

// The position of each code equals the ProcSpeed enumerator's value: Slow = 0 gives "S", and
// MediumFast = 3 gives "MF".
const std::array<QString, 5> kProcCodes = {QStringLiteral("S"), QStringLiteral("SM"), QStringLiteral("M"),
                                           QStringLiteral("MF"), QStringLiteral("F")};

template <typename T, typename Format> QString Join(const ChannelTable<T>& Table, Format format)
{
    QStringList values;
    values.reserve(kChannelListValues);
    // Tx rows outer and Rx cells inner, so cell (t, r) is the value at position 10 t + r; reserve
    // sets aside room for all 150 cells up front.
    for (const auto& row : Table)
        for (const T& cell : row)
            values.push_back(format(cell));
    return values.join(QLatin1Char(','));
}

} // namespace

const std::vector<SettingsKey>& SettingsKeys()
{
    // A function-local static, so the table is built once, on the first call, with C++'s
    // guaranteed one-time initialisation.
    static const std::vector<SettingsKey> keys = MakeKeys();
    return keys;
}

const std::vector<SettingsName>& SettingsFillOrder()
{
    // The load's fill order differs from the save order. Other drops EventMode and ChargeMode, PM
    // drops TwoTrack, and the two sections reorder their keys. IC, Channels, Streaming and Proc
    // are absent altogether.
    static const std::vector<SettingsName> order = [] {
        std::vector<SettingsName> names;
        const auto section = [&names](const char* name, std::initializer_list<const char*> keys) {
            for (const char* key : keys)
                names.push_back({QString::fromLatin1(name), QString::fromLatin1(key)});
        };
        section("ATI", {"TP_ATI_C", "ATI_Target", "PM_ATI_C", "PM_ATI_Target", "PM_ATI_Comp", "NTP_ATI_C",
                        "NTP_ATI_Target"});
        section("PHS", {"Inc_Phase", "AnaDT", "CRx", "PM_Low", "ND", "Sync", "Sync_Edge", "Pass_Leng", "Up_Length",
                        "VTrip", "Opamp_Bias", "Stable_Time", "Prox_Clock"});
        section("PTF", {"Touch_Filter", "Filter_Touch", "Filter_Hover", "PMCS_Filter", "NMCS_Filter", "XY_Beta",
                        "Hover_Beta", "PM_CS_Beta", "PM_LP_BETA", "NM_CS_BETA"});
        section("Other", {"ClickEn", "SingleXY", "LPCharge", "SleepEn", "PMReverse"});
        section("PM", {"PM_ChargeType", "PM_RX", "PM_RX_Select", "PM_TX", "SwopTX", "SumTrackpad"});
        section("IO", {"PortB", "PortD"});
        section("Thrs", {"Prox", "PM_Prox", "Touch_Mul", "Touch_Shift", "Click", "NTP_Prox", "NTP_Touch_Mul",
                         "NTP_Touch_Shift"});
        section("DB", {"ProxSet", "ProxClear", "TouchSet", "TouchClear", "SnapSet", "SnapClear"});
        // Snap is filled as Pre, Post, En, while it is saved as En, Pre, Post.
        section("Snap", {"Pre", "Post", "En"});
        section("Event", {"Prox", "Touch", "Snap", "PM"});
        section("Timing", {"Filter_Halt", "I2C", "Mode", "LP_Sleep", "Sleep"});
        section("XY", {"Drawing", "FlipX", "FlipY", "SwopXY", "Str"});
        return names;
    }();
    return order;
}

QString JoinChannelList(const ChannelTable<QString>& Table)
{
    return Join(Table, [](const QString& text) { return text; });
}

QString JoinChannelList(const ChannelTable<bool>& Table)
{
    return Join(Table, boolToText);
}

QStringList SplitChannelList(const QString& List)
{
    // KeepEmptyParts keeps positions stable: "1,,0" gives three pieces with an empty middle one,
    // and a list with no comma gives one piece.
    return List.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

QString ProcCode(ProcSpeed Speed)
{
    // The enum's value is used directly as the array index.
    return kProcCodes[static_cast<std::size_t>(Speed)];
}

std::optional<ProcSpeed> ProcFromCode(const QString& Code)
{
    // A linear search with a case-sensitive comparison, so "m" or " M" gives nullopt.
    for (std::size_t i = 0; i < kProcCodes.size(); ++i)
        if (Code == kProcCodes[i])
            return static_cast<ProcSpeed>(i);
    return std::nullopt;
}

void WriteSettings(IniFile& File, const std::function<QString(const SettingsKey&)>& ValueOf)
{
    for (const SettingsKey& k : SettingsKeys()) {
        // Device is recognised by exact section and key text; ValueOf is never called for it.
        const bool device = k.Section == QLatin1String("IC") && k.Key == QLatin1String("Device");
        File.writeString(k.Section, k.Key, device ? kSettingsDevice : ValueOf(k));
    }
}

SettingsReader::SettingsReader(const IniFile& File)
    : m_file(File)
{
}

bool SettingsReader::DeviceValid() const
{
    // An exact comparison: a Device that differs only in letter case is refused, and so is a
    // missing Device, which reads as the empty fallback.
    return m_file.readString(QStringLiteral("IC"), QStringLiteral("Device"), QString()) == kSettingsDevice;
}

QString SettingsReader::Text(const QString& Section, const QString& Key) const
{
    // The file's value wins when present. For a name missing from the key table, QHash::value
    // returns an empty QString as the fallback.
    return m_file.readString(Section, Key, LoadDefaults().value(LookupName(Section, Key)));
}

std::optional<int> SettingsReader::Index(const QString& Section, const QString& Key) const
{
    // Index and Integer share one conversion. Their separate names only follow the form column of
    // the key table.
    return textToInt(Text(Section, Key));
}

std::optional<bool> SettingsReader::Boolean(const QString& Section, const QString& Key) const
{
    return textToBool(Text(Section, Key));
}

std::optional<int> SettingsReader::Integer(const QString& Section, const QString& Key) const
{
    return textToInt(Text(Section, Key));
}

QStringList SettingsReader::ChannelList(const QString& Key) const
{
    // Always reads section Channels, so a missing list yields "0" and therefore one piece.
    return SplitChannelList(Text(QStringLiteral("Channels"), Key));
}
