// Reading, editing and atomic writing of ini files.
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>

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
    QString content = QString::fromUtf8(file.readAll());
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList raw = content.split(QLatin1Char('\n'));
    // The text after the last line break is not a line of its own.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    m_lines.reserve(static_cast<std::size_t>(raw.size()));
    for (const QString& line : raw)
        m_lines.push_back(parse(line));
}

IniFile::Line IniFile::parse(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString trimmed = raw.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        line.isSection = true;
        line.section = trimmed.mid(1, trimmed.size() - 2).trimmed();
        return line;
    }
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return line;
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.isKey = true;
        line.key = trimmed.left(eq).trimmed();
    }
    return line;
}

int IniFile::findSection(const QString& section) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection && m_lines[i].section.compare(section, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < m_lines.size() && !m_lines[i].isSection)
        ++i;
    return static_cast<int>(i);
}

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
    const QString& raw = m_lines[static_cast<std::size_t>(i)].raw;
    return raw.mid(raw.indexOf(QLatin1Char('=')) + 1).trimmed();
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
    const int existing = findKey(section, key);
    if (existing >= 0) {
        Line& line = m_lines[static_cast<std::size_t>(existing)];
        line.raw = line.key + QLatin1Char('=') + value;
        return;
    }
    int header = findSection(section);
    if (header < 0) {
        m_lines.push_back(parse(QLatin1Char('[') + section + QLatin1Char(']')));
        header = static_cast<int>(m_lines.size()) - 1;
    }
    // After the section's last key, so trailing blank lines and comments stay between the sections.
    int insertAt = header + 1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[static_cast<std::size_t>(i)].isKey)
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + insertAt, parse(key + QLatin1Char('=') + value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i >= 0)
        m_lines.erase(m_lines.begin() + i);
}

void IniFile::eraseSection(const QString& section)
{
    const int header = findSection(section);
    if (header >= 0)
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
}

QString IniFile::text() const
{
    QString result;
    for (const Line& line : m_lines) {
        result += line.raw;
        result += QLatin1Char('\n');
    }
    return result;
}

bool IniFile::save()
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text().toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<bool> textToBool(const QString& text)
{
    const QString t = text.trimmed();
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
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString boolToText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}
