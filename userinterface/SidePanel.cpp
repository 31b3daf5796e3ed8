// The sliding settings side panel and its automatic closing.
#include "SidePanel.h"

#include "platform/ImageResources.h"

#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

// The panel's width at construction becomes the fixed open width. Because FOpen starts true, the
// panel counts as open and Timer1 runs from start-up, and auto-close uses the 500 ms delay until
// the first reopen.
SidePanel::SidePanel(QWidget* panel, QToolButton* button, std::vector<QWidget*> categories, QWidget* window)
    : QObject(window), FPanel(panel), FButton(button), FWindow(window), FSettingsWidth(panel->width())
{
    // QPointer turns a category widget destroyed elsewhere into null, which the show and hide
    // loops skip.
    for (QWidget* w : categories)
        FCategories.emplace_back(w);
    // Default providers for the real pointer and window; tests replace these members after
    // construction.
    CursorPos = [] { return QCursor::pos(); };
    WindowActive = [this] { return FWindow->isActiveWindow(); };
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &SidePanel::Timer1Timer);
    CatCloseTimer = new QTimer(this);
    CatCloseTimer->setInterval(500);
    connect(CatCloseTimer, &QTimer::timeout, this, &SidePanel::CatCloseTimerTimer);
    FSlide = new QPropertyAnimation(panel, "geometry", this);
    FSlide->setDuration(SlideTime);
    // The panel is hidden only when a closing slide ends. If it is reopened mid-slide, FOpen is
    // true and the panel stays visible.
    connect(FSlide, &QPropertyAnimation::finished, this, [this] {
        if (!FOpen)
            FPanel->hide();
    });
    panel->installEventFilter(this);
    // The right edge is the anchor: OpenRect grows leftwards from FRight by the open width, and
    // ShutRect is a zero-width rectangle at FRight.
    FRight = panel->x() + panel->width();
    FTop = panel->y();
    FHeight = panel->height();
    Timer1->start();
}

QRect SidePanel::OpenRect() const
{
    return QRect(FRight - FSettingsWidth, FTop, FSettingsWidth, FHeight);
}

QRect SidePanel::ShutRect() const
{
    return QRect(FRight, FTop, 0, FHeight);
}

void SidePanel::Place(int right, int top, int height)
{
    FRight = right;
    FTop = top;
    FHeight = height;
    // While a slide runs, only its target moves, because setting the geometry here would be
    // overwritten by the animation's next frame.
    if (FSlide->state() == QAbstractAnimation::Running) {
        // The slide goes on to the new place.
        FSlide->setEndValue(FOpen ? OpenRect() : ShutRect());
        return;
    }
    FPanel->setGeometry(FOpen ? OpenRect() : ShutRect());
    FPanel->setVisible(FOpen);
    if (FOpen)
        FPanel->raise();
}

void SidePanel::Slide(bool open)
{
    FSlide->stop();
    // Starting from the current geometry when visible lets a reversal mid-slide continue from
    // where the panel is instead of jumping.
    FSlide->setStartValue(FPanel->isVisible() ? FPanel->geometry() : ShutRect());
    FSlide->setEndValue(open ? OpenRect() : ShutRect());
    if (open) {
        // The panel is put at zero width before show, so it never appears at its old geometry
        // before the animation's first frame.
        FPanel->setGeometry(ShutRect());
        FPanel->show();
        FPanel->raise();
    }
    FSlide->start();
}

void SidePanel::SpeedButton1Click()
{
    if (!FOpen) {
        FOpen = true;
        for (const QPointer<QWidget>& category : FCategories)
            if (category)
                category->show();
        Slide(true);
        // From the first reopen on, auto-close waits 6000 ms; nothing sets the 500 ms delay again.
        CatCloseTimer->setInterval(6000);
        Timer1->start();
        FButton->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QStringLiteral("Arrow_Right")))));
    } else {
        FOpen = false;
        Slide(false);
        for (const QPointer<QWidget>& category : FCategories)
            if (category)
                category->hide();
        // Both timers stop, so a shut panel cannot trigger a close. A later Leave event restarts
        // Timer1, but ShouldClose stays false while FOpen is false.
        Timer1->stop();
        CatCloseTimer->stop();
        FButton->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QStringLiteral("Arrow_Left")))));
    }
}

void SidePanel::CloseIfOpen()
{
    if (FOpen)
        SpeedButton1Click();
}

void SidePanel::CategoryPanelGroup2MouseLeave()
{
    Timer1->start();
}

bool SidePanel::IsCursorOverControl(const QWidget* w) const
{
    // The client rectangle is in global coordinates. QRect::contains counts the left and top edges
    // as inside and the right and bottom edges as outside.
    const QRect client(w->mapToGlobal(QPoint(0, 0)), w->size());
    return client.contains(CursorPos());
}

bool SidePanel::ShouldClose() const
{
    // The panel never closes while another window is active, for example a dialog opened from the
    // panel.
    return FOpen && !IsCursorOverControl(FPanel) && WindowActive();
}

void SidePanel::Timer1Timer()
{
    if (ShouldClose()) {
        // An already running CatCloseTimer is not restarted, so the delay counts from the first
        // tick that found the pointer outside.
        if (!CatCloseTimer->isActive())
            CatCloseTimer->start();
    } else {
        // One tick with the pointer back inside, or with the window inactive, cancels the pending
        // close, and the next absence waits the full delay again.
        CatCloseTimer->stop();
    }
}

void SidePanel::CatCloseTimerTimer()
{
    // The conditions are checked again when the timer fires, because they can change between
    // Timer1's 100 ms ticks.
    if (!ShouldClose())
        return;
    SpeedButton1Click();
    CatCloseTimer->stop();
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FPanel && event->type() == QEvent::Leave)
        CategoryPanelGroup2MouseLeave();
    // The filter only watches: every event still reaches the panel.
    return QObject::eventFilter(watched, event);
}
