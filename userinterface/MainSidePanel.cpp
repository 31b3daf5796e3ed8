// The main window's side of the sliding settings panel: its button, the clicks that shut it, its place.
#include "MainUnit.h"

#include "SidePanel.h"

#include <QMouseEvent>

void TZRC774MainForm::SetupSidePanel()
{
    // The side panel receives the category group, the button that slides it and its four category
    // panels, and it handles opening and closing itself.
    FSidePanel = new SidePanel(CategoryPanelGroup2, SpeedButton1,
                               {OtherCategoryPanel, LTAFilterCatecgoryPanel, CommsCategoryPanel, ATICategoryPanel}, this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    connect(GridImage, &ImageView::clicked, this, [this] { GridImageClick(GridImage); });
    // The window filters the bar panel's events so that eventFilter can turn a left-button release
    // into BarPanelClick.
    BarPanel->installEventFilter(this);
}

void TZRC774MainForm::SpeedButton1Click(QObject*)
{
    FSidePanel->SpeedButton1Click();
}

bool TZRC774MainForm::IsCursorOverControl(const QWidget* Control) const
{
    return FSidePanel->IsCursorOverControl(Control);
}

void TZRC774MainForm::GridImageClick(QObject*)
{
    FSidePanel->CloseIfOpen();
}

void TZRC774MainForm::BarPanelClick(QObject*)
{
    FSidePanel->CloseIfOpen();
}

bool TZRC774MainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // A left-button release on the bar panel counts as a click and closes an open side panel. The
    // event is still passed to the base filter and is not consumed.
    if (Watched == BarPanel && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
        BarPanelClick(BarPanel);
    return QMainWindow::eventFilter(Watched, Event);
}
