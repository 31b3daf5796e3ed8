// Files of tests/data that a test's output must match byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or nothing when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// Fails the test when made differs from tests/data/name; the bytes made are then left in the current folder
// as name.made for a look (and, once checked, for copying over the golden file).
void ExpectGoldenFile(const QByteArray& made, const char* name);
