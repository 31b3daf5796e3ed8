// Reading, editing and atomic writing of ini files.
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); its five unassigned bytes stay C1 controls.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Tries three readings in turn, cheapest first: pure ASCII, then strict UTF-8, then one character
// per byte.
QString decodeLine(const QByteArray& raw)
{
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(raw);
    // Stateless: each line is decoded from scratch, with nothing carried over from an earlier
    // line.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    // One character per byte: bytes 0x80 to 0x9F go through the table, and every other byte
    // becomes the code point of the same value; for example 0xE9 in "caf\xE9" becomes U+00E9.
    text.resize(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t{b});
    }
    return text;
}

} // namespace

// A missing file is not an error: the object starts empty and loaded() stays true.
IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loaded = false;
        return;
    }
    load(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& content)
{
    IniFile ini;
    ini.load(content);
    return ini;
}

// Splits content at each LF, keeping each line's bytes and line end apart so bytes() can
// reassemble them; "a=1\r\nb=2" gives "a=1" ending CR LF and "b=2" with no end.
void IniFile::load(const QByteArray& content)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    qsizetype at = 0;
    // The BOM is held apart from the first line, so that line still parses as a section or key.
    if (content.startsWith(bom)) {
        m_bom = bom;
        at = bom.size();
    }
    bool endSeen = false;
    while (at < content.size()) {
        qsizetype next = content.indexOf('\n', at);
        Line line;
        if (next < 0) {
            // The text after the last line break is a line without a line end.
            line.raw = content.mid(at);
            next = content.size();
        } else {
            // A CR counts only right before the LF; a lone CR elsewhere stays in the line's bytes.
            const bool crlf = next > at && content[next - 1] == '\r';
            line.raw = content.mid(at, next - at - (crlf ? 1 : 0));
            line.end = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            if (!endSeen) {
                m_lineEnd = line.end;
                endSeen = true;
            }
            ++next;
        }
        line.text = decodeLine(line.raw);
        parse(line);
        m_lines.push_back(std::move(line));
        at = next;
    }
}

IniFile::Line IniFile::makeLine(const QString& text) const
{
    Line line;
    line.raw = text.toUtf8();
    line.end = m_lineEnd;
    line.text = text;
    parse(line);
    return line;
}

// Names are trimmed: "[ Sec ]" names section "Sec". A line starting with ";" or "#", one without
// "=", or "=x" with nothing before the "=" stays an unknown line.
void IniFile::parse(Line& line)
{
    const QString trimmed = line.text.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        line.isSection = true;
        line.section = trimmed.mid(1, trimmed.size() - 2).trimmed();
        return;
    }
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return;
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.isKey = true;
        line.key = trimmed.left(eq).trimmed();
    }
}

// The first header with a matching name wins, so a later duplicate section is never found.
int IniFile::findSection(const QString& section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection && m_lines[i].section.compare(section, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// A section runs up to the next header or the end of the file, so comments and blank lines before
// the next header belong to it.
int IniFile::sectionEnd(int header) const
{
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < m_lines.size() && !m_lines[i].isSection)
        ++i;
    return static_cast<int>(i);
}

// Keys above the first section header belong to no section and are never found; within a section
// the first matching key wins.
int IniFile::findKey(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = m_lines[static_cast<std::size_t>(i)];
        if (line.isKey && line.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    const QString& text = m_lines[static_cast<std::size_t>(i)].text;
    // Only the first "=" splits: "a = b=c" gives "b=c".
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const Line& line : m_lines) {
        if (line.isSection)
            result << line.section;
    }
    return result;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList result;
    const int header = findSection(section);
    if (header < 0)
        return result;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[static_cast<std::size_t>(i)].isKey)
            result << m_lines[static_cast<std::size_t>(i)].key;
    }
    return result;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // An existing key is rewritten as a new UTF-8 line but keeps its name as spelt in the file.
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line& line = m_lines[static_cast<std::size_t>(existing)];
        line = makeLine(line.key + QLatin1Char('=') + value);
        return;
    }
    int header = findSection(section);
    if (header < 0) {
        // A new section goes at the very end of the file.
        m_lines.push_back(makeLine(QLatin1Char('[') + section + QLatin1Char(']')));
        header = static_cast<int>(m_lines.size()) - 1;
    }
    // After the section's last key, so trailing blank lines and comments stay between the sections.
    int insertAt = header + 1;
    const int end = sectionEnd(header);
    // Example: a header, "x=1", a blank line and a comment put the new key right after "x=1"; a
    // section without keys gets it right under its header.
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[static_cast<std::size_t>(i)].isKey)
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + insertAt, makeLine(key + QLatin1Char('=') + value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    // Only the first matching line goes; a duplicate key further down then becomes the visible
    // one.
    const int i = findKey(section, key);
    if (i >= 0)
        m_lines.erase(m_lines.begin() + i);
}

void IniFile::eraseSection(const QString& section)
{
    const int header = findSection(section);
    // Removes the header and everything up to the next header, the section's trailing comments and
    // blank lines included.
    if (header >= 0)
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
}

QByteArray IniFile::bytes() const
{
    QByteArray result = m_bom;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        result += line.raw;
        // A last line without a line end keeps it that way; one that no longer is last gets the file's.
        result += line.end.isEmpty() && i + 1 < m_lines.size() ? m_lineEnd : line.end;
    }
    return result;
}

bool IniFile::save()
{
    if (m_path.isEmpty())
        return false;
    // QSaveFile writes a temporary file and puts it in place of the target only on commit().
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray content = bytes();
    // A short write cancels, which drops the temporary file and leaves the old file as it was.
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<bool> textToBool(const QString& text)
{
    const QString t = text.trimmed();
    // Integers are tried first: "-1" and "5" are true, "0" and "+0" false; " TRUE " is true after
    // trimming; "yes" is nothing.
    if (const std::optional<int> number = textToInt(t))
        return *number != 0;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<int> textToInt(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only a sign and decimal digits: toInt alone would also take "0x1F".
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign is allowed only as the first character; "+" alone passes this loop, but toInt
        // then fails.
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    // toInt fails on values beyond int, so "99999999999" gives nothing rather than a wrapped
    // number.
    if (!ok)
        return std::nullopt;
    return value;
}

QString boolToText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}
