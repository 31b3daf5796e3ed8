// The program's PNG images, looked up by their resource names ("Prox", "DrawBlue", "PngImage_7", "Arrow_Up" ...).
#pragma once

#include <QImage>
#include <QString>

// The image of that name, or a null image when there is none.
QImage LoadPngResource(const QString& name);
