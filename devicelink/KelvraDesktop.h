// Shared utility unit, desktop half: program version, data folder, Shift state, key strokes, gradients, colours.
#pragma once

#include "devicelink/InputSink.h"

#include <QColor>
#include <QRect>

#include <cstdint>
#include <string>

class QPainter;

// The program's version "major.minor.patch.tweak", from the build's project version.
// FileName is ignored: the version belongs to this program whatever file is named, an empty name included.
std::string GetFileVersionString(const std::string& FileName);

// The user's local application-data folder without trailing separator; empty when the platform has none.
std::string GetLocalAppDataFolder();

// True while a Shift key is held down; false when no GUI application exists.
bool IsShiftDown();

// Sends, through the current input sink: the pressed modifiers (Ctrl, Shift, Alt) down, Key down and up,
// then the modifiers up in reverse order. Only Key's events carry Extended. Dropped when no sink is set.
void SendKeyStroke(std::uint16_t Key, TShiftState Shift, bool Extended);

// Vertical gradient from ColorFrom at the top row towards ColorTo, colours as $00BBGGRR. Rect's left and
// top are Left and Top; left + width and top + height are the exclusive Right and Bottom. Leaves the
// pen in the last row's colour. An empty rectangle draws nothing.
void DrawGradient(QPainter& Canvas, const QRect& Rect, std::uint32_t ColorFrom, std::uint32_t ColorTo);

// $00BBGGRR (red in the low byte) to QColor and back; every such colour in the program goes through these.
QColor ColorFromBGR(std::uint32_t bgr);
std::uint32_t BGRFromColor(const QColor& color);
