// The settings panels' texts: reading a field's number with the error line that names the field, and the
// labels that follow the threshold, mode-time and reseed-time edits.
#pragma once

#include <QChar>
#include <QString>

#include <optional>

// A decimal integer with an optional sign, blanks around it allowed; nothing for any other text.
std::optional<long long> DecimalNumber(const QString& Text);
// Hexadecimal digits, blanks around them allowed; nothing for any other text (an empty one included).
std::optional<long long> HexNumber(const QString& Text);

// The key filter of the hexadecimal edits: backspace and the hexadecimal digits pass; any other character is
// dropped (set to null).
void HexKeyPress(QChar& Key);

// A field's value, or the error line that names the field and says what is wrong.
struct FieldRead {
    std::optional<long long> Value;
    QString Error;
};
FieldRead ReadDecimalField(const QString& Field, const QString& Text, long long Min, long long Max);
FieldRead ReadHexField(const QString& Field, const QString& Text, long long Max);

// "= " and the touch threshold as a percentage, Mult / 2^Shift x 100, to at most four significant digits with
// two decimals ("= 3.91%"); "= N/A" for a shifter above 63. Ten thousand and more are written in scientific
// form.
QString TouchPercentText(long long Mult, long long Shift);
// A count of half seconds: "= 4s", "= 1.5s".
QString HalfSecondsText(long long HalfSeconds);
// The reseed time: 255 is "= Never", any other value a count of half seconds.
QString ReseedTimeText(long long HalfSeconds);
