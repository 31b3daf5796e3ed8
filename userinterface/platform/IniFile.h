// A small ini file: sections of key=value lines, read and written without disturbing anything else in the file.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Keeps the file's lines as they are: sections and keys stay in their order, comments, blank lines and
// lines it does not understand are kept, names compare without regard to case and keep the case they were
// first written with. Every line that is not changed is written back byte for byte, whatever its encoding
// and line end, and so is a UTF-8 byte order mark. A line is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252 (files written on Windows PCs often are); a changed or new line is written in UTF-8 with the
// file's own line end (its first one; CR LF in a new file). Values are the text after the first "=", with
// surrounding blanks removed. Changes stay in memory until save(), which replaces the file atomically (a
// failed save leaves the old file). Not thread-safe; each user makes its own object, uses it and drops it.
class IniFile {
public:
    // Reads path when the file exists. An unreadable file leaves the object empty and loaded() false.
    explicit IniFile(QString path);
    // An object on content (as a file would hold it) with no file behind it; save() fails.
    static IniFile fromBytes(const QByteArray& content);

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
    // The bytes save() would write.
    QByteArray bytes() const;

private:
    struct Line {
        QByteArray raw;  // the line's bytes as read or as last written, without its line end
        QByteArray end;  // its line end as read ("\r\n", "\n", or none for a last line without one)
        QString text;    // raw decoded
        QString section; // for a section header: its name
        QString key;     // for a key line: its name
        bool isSection = false;
        bool isKey = false;
    };
    IniFile() = default;
    void load(const QByteArray& content);
    // Index of the section header line, or -1.
    int findSection(const QString& section) const;
    // Index one past the last line that belongs to the section starting at header.
    int sectionEnd(int header) const;
    int findKey(const QString& section, const QString& key) const;
    // A line made by this object: UTF-8, with the file's line end.
    Line makeLine(const QString& text) const;
    static void parse(Line& line);

    QString m_path;
    std::vector<Line> m_lines;
    QByteArray m_bom;
    QByteArray m_lineEnd = QByteArrayLiteral("\r\n");
    bool m_loaded = true;
};

// The desktop's text-to-Boolean conversion: an integer is true when not 0; "true" and "false" in any case;
// anything else is not a Boolean.
std::optional<bool> textToBool(const QString& text);
// A decimal integer with an optional sign (blanks around it allowed), or nothing.
std::optional<int> textToInt(const QString& text);
// Booleans are written "-1" and "0".
QString boolToText(bool value);
