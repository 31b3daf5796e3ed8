// Tests of the main window's layout on a small screen: the whole grid fits, and grows with the window.
#include "MainUnit.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

TEST(MainLayout, WholeGridFitsSmallWindowsAndGrowsWithHeight)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    m.show();
    int lastHeight = 0;
    for (const QSize size : {QSize(1366, 740), QSize(1024, 600), QSize(1366, 900), QSize(1500, 950)}) {
        m.resize(size);
        // Resizing is asynchronous, so waitFor polls until the size takes. On failure the message
        // shows the size reached and the window's minimum, which tells whether the window could
        // not shrink far enough.
        ASSERT_TRUE(WindowSetRig::waitFor([&] { return m.size() == size; }))
            << m.width() << "x" << m.height() << " min " << m.minimumWidth() << "x" << m.minimumHeight();
        const QRect client = m.centralWidget()->rect();
        const QRect container = m.ContainerPanel->geometry();
        // Together with the next check, this requires the container's bottom edge to lie inside
        // the client area and no more than 10 pixels above its bottom.
        EXPECT_LE(container.bottom(), client.bottom()) << size.width() << "x" << size.height();
        EXPECT_GE(container.bottom(), client.bottom() - 10) << size.width() << "x" << size.height();
        // Every row and column lies inside the grid image, which lies inside the panel.
        const QRect grid = m.GridImage->geometry();
        EXPECT_TRUE(m.BarPanel->rect().contains(grid)) << size.width() << "x" << size.height();
        // MatrixRect holds rectangles relative to the grid image, so the last cell is compared
        // with the image's own width and height, not with its geometry in the panel.
        const QRect last = m.MatrixRect[14][9];
        EXPECT_LE(last.bottom(), grid.height() - 1) << size.width() << "x" << size.height();
        EXPECT_LE(last.right(), grid.width() - 1) << size.width() << "x" << size.height();
        // lastHeight is updated on every pass, so at 1366x900 the comparison is with the grid at
        // 1024x600. The first pass is skipped because lastHeight is still 0.
        if (size.width() == 1366 && lastHeight != 0) {
            EXPECT_GT(grid.height(), lastHeight);
        }
        lastHeight = grid.height();
    }
}

TEST(MainLayout, LeftColumnControlsFitItsWidth)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    m.show();
    for (const QSize size : {QSize(1366, 740), QSize(1500, 950)}) {
        m.resize(size);
        ASSERT_TRUE(WindowSetRig::waitFor([&] { return m.size() == size; }));
        // This lets layout requests queued by the resize run, so the scroll area's contents have
        // their final geometry.
        QCoreApplication::processEvents();
        QWidget* contents = m.CategoryPanelGroup1->widget();
        const int visible = m.CategoryPanelGroup1->viewport()->width();
        // Nothing may be wider than the column: there is no horizontal scroll bar to reach it.
        EXPECT_LE(contents->minimumSizeHint().width(), visible) << size.width() << "x" << size.height();
        for (QAbstractButton* button : contents->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(contents))
                continue;
            // mapTo gives nested buttons' positions in the contents' coordinates. right() is left
            // + width - 1, hence the visible - 1.
            const QRect r(button->mapTo(contents, QPoint(0, 0)), button->size());
            EXPECT_LE(r.right(), visible - 1) << button->objectName().toStdString() << " at " << size.width();
            EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->objectName().toStdString();
        }
    }
}
