// The main window's sliding settings side panel: opening, closing and closing by itself when the pointer leaves.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <vector>

class QPropertyAnimation;
class QTimer;
class QToolButton;
class QWidget;

// The panel is open while its width is above 0. Timer1 (100 ms) arms CatCloseTimer while the panel is open,
// the pointer is outside it and the main window is active; CatCloseTimer then shuts it: 500 ms after start-up,
// 6000 ms once the panel has been opened again. Slides take 100 ms. Owned by the main window; GUI thread only.
class SidePanel : public QObject {
    Q_OBJECT
public:
    static constexpr int SlideTime = 100;

    // panel: the side panel; button: the button that opens and closes it; categories: what closing hides and
    // opening shows; window: the main window, whose activity counts.
    SidePanel(QWidget* panel, QToolButton* button, std::vector<QWidget*> categories, QWidget* window);

    bool IsOpen() const { return FOpen; }
    int SettingsWidth() const { return FSettingsWidth; }
    // The panel's right edge and height, from the window's layout; the panel keeps to them open or shut.
    void Place(int right, int top, int height);
    // Opens a shut panel, shuts an open one (the side-panel button and Shift+S).
    void SpeedButton1Click();
    // The pointer left the panel: watch it again.
    void CategoryPanelGroup2MouseLeave();
    // A click on the grid or the panels around it shuts an open panel.
    void CloseIfOpen();
    // The pointer lies in w's client rectangle (left and top edges inside, right and bottom outside).
    bool IsCursorOverControl(const QWidget* w) const;

    QTimer* Timer1 = nullptr;
    QTimer* CatCloseTimer = nullptr;
    // Where the pointer is, in screen coordinates; tests put in their own.
    std::function<QPoint()> CursorPos;
    // Whether the main window is the active window; tests put in their own.
    std::function<bool()> WindowActive;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Timer1Timer();
    void CatCloseTimerTimer();
    bool ShouldClose() const;
    void Slide(bool open);
    QRect OpenRect() const;
    QRect ShutRect() const;

    QWidget* FPanel;
    QToolButton* FButton;
    std::vector<QPointer<QWidget>> FCategories;
    QWidget* FWindow;
    QPropertyAnimation* FSlide = nullptr;
    int FSettingsWidth;
    bool FOpen = true;
    int FRight = 0;
    int FTop = 0;
    int FHeight = 0;
};
