// A window's saved placement in the window settings file: reading it back and writing it.
#pragma once

#include "platform/IniFile.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Reads "State", "Left", "Top" (and, with applySize, "Width" and "Height") of section and applies them
// to window: "Max" moves the window and maximises it when a monitor holds (Left + 10, Top + 10); any
// other state moves it when a monitor holds (Left, Top) and then sizes it. Missing keys default to the
// window's current values. A position or size that is not a number fails the read (false); a size that
// is not positive, and a position or size far outside any screen, is left out. Values read before a
// failure stay applied.
bool ReadWindowPlacement(const IniFile& ini, const QString& section, QWidget* window, bool applySize);

// Writes "Width", "Height", "Left", "Top" of the window's frame, then whatever beforeState adds, then
// "State" ("Max" when maximised, else "Nor").
void WriteWindowPlacement(IniFile& ini, const QString& section, const QWidget* window,
                          const std::function<void(IniFile&)>& beforeState = {});

// The rule the scope, bar graph, channel set-up, XY drawing and command trace windows share: the
// placement is read from the main window's window settings file at the window's first activation only
// (a failed read is not repeated) and written at its destruction when it was ever activated. Lives in
// its window, on the GUI thread.
class FormPlacement {
public:
    // reportErrors: a failed read adds "Error loading saved settings!" to the main window's messages.
    FormPlacement(QString section, bool applySize, bool reportErrors);

    // From the window's activation handler. readOwnKeys reads the window's own keys before the placement;
    // false from it is a failed read (the placement is then not read).
    void Activate(QWidget* window, const std::function<bool(const IniFile&)>& readOwnKeys = {});
    // From the window's destruction handler; beforeState adds the window's own keys before "State".
    void Destroy(const QWidget* window, const std::function<void(IniFile&)>& beforeState = {});

    bool FormActivated() const { return FFormActivated; }
    bool SetupFormIni() const { return FSetupFormIni; }

private:
    QString FSection;
    bool FApplySize;
    bool FReportErrors;
    bool FFormActivated = false;
    bool FSetupFormIni = true;
};

// Moves a window so that its frame's top-left corner is at point, and sizes it so that its frame has that
// size (the frame as far as the window system has told it; none before the window first shows).
void MoveFrameTo(QWidget* window, const QPoint& point);
void ResizeFrameTo(QWidget* window, const QSize& size);

// Where a window was when it was last closed (closing only hides it), put back when it is shown again.
// Lives in its window, on the GUI thread.
class ClosedPosition {
public:
    // From the window's close handler.
    void Close(const QWidget* window);
    // From the window's show handler: moves the window back once.
    void Show(QWidget* window);

private:
    QPoint FRunPos; // FRunLeft, FRunTop
    bool FRunLTApply = false;
};

// A window more than 10 pixels higher or wider than the work area of its monitor is fitted into it (true).
bool FitToWorkArea(QWidget* window);

// Puts a window in the middle of the primary monitor's work area (where windows first show).
void CentreOnScreen(QWidget* window);
