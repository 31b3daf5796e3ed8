// Field reading and the label texts of the settings panels.
#include "RegisterTexts.h"

#include <cmath>
#include <cstdlib>

namespace {

QString outOfRange(const QString& field, const QString& text, long long min, long long max, bool hex)
{
    // Hex bounds are written as "$" followed by uppercase hex digits, so 0 and 255 appear as $0
    // and $FF; decimal bounds appear as plain numbers.
    const auto bound = [hex](long long v) {
        return hex ? QStringLiteral("$") + QString::number(v, 16).toUpper() : QString::number(v);
    };
    return QStringLiteral("%1: \"%2\" is out of range (%3 to %4)").arg(field, text.trimmed(), bound(min), bound(max));
}

// A sign and at least one decimal digit.
bool decimalText(const QString& t)
{
    // The sign is accepted only at index 0, and at least one digit is required: "-12" passes,
    // while "+", "1-2" and the empty string fail.
    bool digits = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!sign && !digit)
            return false;
        digits = digits || digit;
    }
    return digits;
}

bool hexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

std::optional<long long> DecimalNumber(const QString& Text)
{
    // Blanks around the number are trimmed away, so " 42 " reads 42.
    const QString t = Text.trimmed();
    if (!decimalText(t))
        return std::nullopt;
    bool ok = false;
    // This conversion fails when the digits exceed the long long range, even though decimalText
    // accepted them; ReadDecimalField tells this case apart from text that is not a number.
    const long long value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<long long> HexNumber(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only hex digits are allowed, so a sign or a "0x" prefix makes the text not a number, and the
    // result is never negative.
    for (const QChar c : t)
        if (!hexDigit(c))
            return std::nullopt;
    bool ok = false;
    const long long value = t.toLongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

void HexKeyPress(QChar& Key)
{
    // Backspace is let through so that editing still works; the null QChar tells the caller to
    // drop the key.
    if (!hexDigit(Key) && Key != QLatin1Char('\b'))
        Key = QChar();
}

FieldRead ReadDecimalField(const QString& Field, const QString& Text, long long Min, long long Max)
{
    const std::optional<long long> value = DecimalNumber(Text);
    if (!value) {
        // Digits too many for any integer are a number all the same, just far out of range.
        if (decimalText(Text.trimmed()))
            return {std::nullopt, outOfRange(Field, Text, Min, Max, false)};
        // This error line quotes the text untrimmed, whereas outOfRange quotes the trimmed text.
        return {std::nullopt, QStringLiteral("%1: \"%2\" is not a number").arg(Field, Text)};
    }
    if (*value < Min || *value > Max)
        return {std::nullopt, outOfRange(Field, Text, Min, Max, false)};
    return {value, {}};
}

FieldRead ReadHexField(const QString& Field, const QString& Text, long long Max)
{
    const std::optional<long long> value = HexNumber(Text);
    if (!value)
        return {std::nullopt, QStringLiteral("%1: \"%2\" is not a hexadecimal number").arg(Field, Text)};
    // Only the upper bound is checked, because HexNumber never returns a negative value.
    if (*value > Max)
        return {std::nullopt, outOfRange(Field, Text, 0, Max, true)};
    return {value, {}};
}

QString TouchPercentText(long long Mult, long long Shift)
{
    // A negative shift is treated as 0 by the max below; std::ldexp(1.0, Shift) is 2 to the power
    // Shift.
    if (Shift > 63)
        return QStringLiteral("= N/A");
    // For example, Mult 7 and Shift 3 give 700 / 8 = 87.5, shown as "= 87.50%"; Mult 255 and Shift
    // 0 give 25500, which reaches 10000 and is written in scientific form with three decimals.
    const double percent = static_cast<double>(Mult) * 100.0 / std::ldexp(1.0, static_cast<int>(std::max(0LL, Shift)));
    if (std::fabs(percent) >= 10000.0)
        return QStringLiteral("= ") + QString::number(percent, 'E', 3) + QStringLiteral("%");
    double rounded = percent;
    if (percent != 0.0) {
        // Four significant digits first, then two decimals: 3.90625 is 3.906, shown as 3.91.
        const int digits = static_cast<int>(std::floor(std::log10(std::fabs(percent)))) + 1;
        const double scale = std::pow(10.0, 4 - digits);
        rounded = std::nearbyint(percent * scale) / scale;
    }
    return QStringLiteral("= ") + QString::number(rounded, 'f', 2) + QStringLiteral("%");
}

QString HalfSecondsText(long long HalfSeconds)
{
    // For example, -3 gives sign "-", n 3 and whole "-1", and since 3 is odd the text is "=
    // -1.5s"; 0 gives "= 0s".
    const QString sign = HalfSeconds < 0 ? QStringLiteral("-") : QString();
    const long long n = std::llabs(HalfSeconds);
    const QString whole = sign + QString::number(n / 2);
    return QStringLiteral("= ") + whole + (n % 2 != 0 ? QStringLiteral(".5s") : QStringLiteral("s"));
}

QString ReseedTimeText(long long HalfSeconds)
{
    // The value 255 is the only one that means never; 254 reads "= 127s".
    return HalfSeconds == 255 ? QStringLiteral("= Never") : HalfSecondsText(HalfSeconds);
}
