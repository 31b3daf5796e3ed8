// A small ini file: sections of key=value lines, read and written without disturbing anything else in the file.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Keeps the file's lines as they are: sections and keys stay in their order, comments, blank lines and
// lines it does not understand are kept, names compare without regard to case and keep the case they were
// first written with. Values are the text after the first "=", with surrounding blanks removed. Changes
// stay in memory until save(), which replaces the file atomically (a failed save leaves the old file).
// Not thread-safe; each user makes its own object, uses it and drops it.
class IniFile {
public:
    // Reads path when the file exists. An unreadable file leaves the object empty and loaded() false.
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    // False when the file exists but could not be read.
    bool loaded() const { return m_loaded; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The value, or nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Section names in file order, and the keys of one section in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Replaces the value in place, or appends the key at the end of its section (the section at the end
    // of the file when it is new).
    void writeString(const QString& section, const QString& key, const QString& value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // Writes the whole file through a temporary file that replaces it. False when that failed.
    bool save();
    // The text save() would write.
    QString text() const;

private:
    struct Line {
        QString raw;     // the line as read or as last written
        QString section; // for a section header: its name
        QString key;     // for a key line: its name
        bool isSection = false;
        bool isKey = false;
    };
    // Index of the section header line, or -1.
    int findSection(const QString& section) const;
    // Index one past the last line that belongs to the section starting at header.
    int sectionEnd(int header) const;
    int findKey(const QString& section, const QString& key) const;
    static Line parse(const QString& raw);

    QString m_path;
    std::vector<Line> m_lines;
    bool m_loaded = true;
};

// The desktop's text-to-Boolean conversion: an integer is true when not 0; "true" and "false" in any case;
// anything else is not a Boolean.
std::optional<bool> textToBool(const QString& text);
// A decimal integer with an optional sign (blanks around it allowed), or nothing.
std::optional<int> textToInt(const QString& text);
// Booleans are written "-1" and "0".
QString boolToText(bool value);
