// Comparison with the golden files of tests/data.
#include "support/GoldenFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable golden file reads as empty, so only empty output matches it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExpectGoldenFile(const QByteArray& made, const char* name)
{
    // KELVRA_TEST_DATA joins the literal "/" at compile time to form the data folder prefix.
    const QString golden = QStringLiteral(KELVRA_TEST_DATA "/") + QString::fromLatin1(name);
    if (made == ReadFileBytes(golden))
        return;
    // The .made file goes in the current working folder. The failure is reported even if that file
    // cannot be written.
    QFile out(QDir::current().filePath(QString::fromLatin1(name) + QStringLiteral(".made")));
    if (out.open(QIODevice::WriteOnly))
        out.write(made);
    ADD_FAILURE() << name << " differs from the golden file; made: " << out.fileName().toStdString();
}
