// Reading and writing window placements, and the placement rule of the secondary windows.
#include "WindowPlacement.h"

#include "MainUnit.h"
#include "platform/Monitors.h"

#include <QWidget>

#include <optional>

namespace {

// A number from the file, the default when the key is missing, nothing when it is not a number.
std::optional<int> readNumber(const IniFile& ini, const QString& section, const QString& key, int defaultValue)
{
    // A missing key gives the current frame value, so the window stays where it is; a key that is
    // present but unreadable gives nothing, which the caller reports as a failure.
    const std::optional<QString> text = ini.value(section, key);
    if (!text)
        return defaultValue;
    return textToInt(*text);
}

// Far beyond any desktop, and far from int's limits: a coordinate or size outside it is ignored like a
// position on no monitor, and the arithmetic on the ones inside cannot overflow.
constexpr int kScreenRange = 1 << 20;

bool onScreenScale(int value)
{
    // An open interval: exactly ±2^20 is also out of range.
    return value > -kScreenRange && value < kScreenRange;
}

} // namespace

bool ReadWindowPlacement(const IniFile& ini, const QString& section, QWidget* window, bool applySize)
{
    const QRect frame = window->frameGeometry();
    const QString state = ini.readString(section, QStringLiteral("State"), QStringLiteral("Nor"));
    const std::optional<int> left = readNumber(ini, section, QStringLiteral("Left"), frame.x());
    const std::optional<int> top = readNumber(ini, section, QStringLiteral("Top"), frame.y());
    // false only for unreadable numbers; out-of-range or off-monitor positions return true and
    // leave the window as it is.
    if (!left || !top)
        return false;
    if (!onScreenScale(*left) || !onScreenScale(*top))
        return true;
    if (state == QLatin1String("Max")) {
        // Tested 10 pixels inside the corner, because a maximized frame can start just off its
        // monitor: Left = Top = -8 tests (2, 2).
        if (monitorContains(QPoint(*left + 10, *top + 10))) {
            MoveFrameTo(window, QPoint(*left, *top));
            // Moved first so that maximizing happens on the saved monitor.
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        }
        return true;
    }
    // A normal window is placed only if its top-left corner is on a monitor.
    if (!monitorContains(QPoint(*left, *top)))
        return true;
    MoveFrameTo(window, QPoint(*left, *top));
    if (!applySize)
        return true;
    const std::optional<int> width = readNumber(ini, section, QStringLiteral("Width"), frame.width());
    const std::optional<int> height = readNumber(ini, section, QStringLiteral("Height"), frame.height());
    if (!width || !height)
        return false;
    // Zero, negative or out-of-range sizes are ignored without an error.
    if (*width > 0 && *height > 0 && onScreenScale(*width) && onScreenScale(*height))
        ResizeFrameTo(window, QSize(*width, *height));
    return true;
}

void WriteWindowPlacement(IniFile& ini, const QString& section, const QWidget* window,
                          const std::function<void(IniFile&)>& beforeState)
{
    const QRect frame = window->frameGeometry();
    ini.writeString(section, QStringLiteral("Width"), QString::number(frame.width()));
    ini.writeString(section, QStringLiteral("Height"), QString::number(frame.height()));
    ini.writeString(section, QStringLiteral("Left"), QString::number(frame.x()));
    ini.writeString(section, QStringLiteral("Top"), QString::number(frame.y()));
    // The caller's keys are written after the geometry and before State.
    if (beforeState)
        beforeState(ini);
    // Geometry is written even when the window is maximized.
    ini.writeString(section, QStringLiteral("State"),
                    window->isMaximized() ? QStringLiteral("Max") : QStringLiteral("Nor"));
}

FormPlacement::FormPlacement(QString section, bool applySize, bool reportErrors)
    : FSection(std::move(section)), FApplySize(applySize), FReportErrors(reportErrors)
{
}

void FormPlacement::Activate(QWidget* window, const std::function<bool(const IniFile&)>& readOwnKeys)
{
    // Set even when nothing is read, so Destroy may still save this window.
    FFormActivated = true;
    // Only the first Activate reads the file.
    if (!FSetupFormIni)
        return;
    FSetupFormIni = false;
    if (ZRC774MainForm == nullptr || ZRC774MainForm->IniFilePath.isEmpty())
        return; // the main window has reported why there is no file
    const IniFile ini(ZRC774MainForm->IniFilePath);
    // Short-circuits: the window's own keys are read only from a loaded file, and the placement
    // only if those succeed.
    const bool ok = ini.loaded() && (!readOwnKeys || readOwnKeys(ini)) &&
                    ReadWindowPlacement(ini, FSection, window, FApplySize);
    if (!ok && FReportErrors)
        ZRC774MainForm->MessageBox->KvrAddItem(QStringLiteral("Error loading saved settings!"), TKvrItemType::aError);
}

void FormPlacement::Destroy(const QWidget* window, const std::function<void(IniFile&)>& beforeState)
{
    // A window that was never activated never writes its placement.
    if (!FFormActivated || ZRC774MainForm == nullptr || ZRC774MainForm->IniFilePath.isEmpty())
        return;
    IniFile ini(ZRC774MainForm->IniFilePath);
    if (!ini.loaded())
        return; // rewriting an unreadable file would lose the other windows' sections
    WriteWindowPlacement(ini, FSection, window, beforeState);
    ini.save(); // failures are not reported
}

void ClosedPosition::Close(const QWidget* window)
{
    // Close records the position, and the next Show moves back to it once.
    FRunPos = window->frameGeometry().topLeft();
    FRunLTApply = true;
}

void ClosedPosition::Show(QWidget* window)
{
    if (!FRunLTApply)
        return;
    FRunLTApply = false;
    MoveFrameTo(window, FRunPos);
}

bool FitToWorkArea(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect work = workAreaFor(frame);
    // A frame at most 10 pixels larger than the work area counts as fitting: a 1010-high frame
    // fits in 1000 (1000 >= 1000).
    if (work.height() >= frame.height() - 10 && work.width() >= frame.width() - 10)
        return false;
    const QRect inner = window->geometry();
    // Frame widths on each side; QRect's right and bottom are inclusive on both rects, so the
    // differences are exact.
    const QMargins border(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                          frame.bottom() - inner.bottom());
    // The client area is set so that the frame fills the work area.
    window->setGeometry(work.marginsRemoved(border));
    return true;
}

void CentreOnScreen(QWidget* window)
{
    const std::vector<Monitor> list = monitorService().monitors();
    if (list.empty())
        return;
    // Uses the first monitor in the list.
    const QRect work = list.front().workArea;
    const QSize size = window->frameGeometry().size();
    // For example, work x 0 and width 1920 with an 800-wide frame gives x = 560.
    MoveFrameTo(window, QPoint(work.x() + (work.width() - size.width()) / 2,
                               work.y() + (work.height() - size.height()) / 2));
}

void MoveFrameTo(QWidget* window, const QPoint& point)
{
    // The client area's offset inside the frame; moving the client area is the same on every platform.
    const QPoint inset = window->geometry().topLeft() - window->frameGeometry().topLeft();
    window->setGeometry(QRect(point + inset, window->size()));
}

void ResizeFrameTo(QWidget* window, const QSize& size)
{
    // For example, an 800x600 frame with a 16x39 border gives a 784x561 client; a size that leaves
    // no client area is ignored.
    const QSize border = window->frameGeometry().size() - window->size();
    const QSize client = size - border;
    if (client.width() > 0 && client.height() > 0)
        window->resize(client);
}
