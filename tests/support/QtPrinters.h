// Readable test failure messages for the Qt value types the tests compare.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Google Test uses these overloads in the messages of failed assertions on these types.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A list prints as {"a", "b"}. Quotes inside the strings are not escaped.
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}

// An empty optional prints as (none), which keeps it apart from an empty string, printed as "".
inline void PrintTo(const std::optional<QString>& s, std::ostream* os)
{
    if (s)
        PrintTo(*s, os);
    else
        *os << "(none)";
}

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << '(' << p.x() << ", " << p.y() << ')';
}

inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << 'x' << s.height();
}

// Size comes first, so QRect(10, 20, 300, 200) prints as 300x200 at (10, 20).
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << 'x' << r.height() << " at (" << r.x() << ", " << r.y() << ')';
}

// Alpha is not printed, so colours that differ only in alpha look alike in messages.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ')';
}
