// Tests of the mouse wheel over spin boxes and lists: it turns one only while it has the keyboard focus,
// and otherwise scrolls the panel around it.
#include "MainUnit.h"
#include "SidePanel.h"
#include "WindowSet.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "windows/ScopeUnit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// One notch of the wheel (down for a negative count) at pos in the window, delivered as the window system
// delivers it: to the window, which hands it to the widget under the pointer and on to its parents.
void turnWheel(QWidget* window, const QPoint& pos, int notches)
{
    QWheelEvent e(QPointF(pos), QPointF(window->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent events are made not spontaneous, and Qt hands only spontaneous wheel events on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(window->windowHandle(), &e);
}

// The value a spin box or list shows.
QString valueOf(const QWidget* control)
{
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return QString::number(list->currentIndex());
    return {};
}

bool isValueControl(const QWidget* control)
{
    return qobject_cast<const QAbstractSpinBox*>(control) != nullptr || qobject_cast<const QComboBox*>(control) != nullptr;
}

// What every spin box and list of the window shows.
QStringList values(const QWidget* window)
{
    QStringList out;
    for (const QWidget* control : window->findChildren<QWidget*>())
        if (isValueControl(control))
            out << control->objectName() + QStringLiteral("=") + valueOf(control);
    return out;
}

// The side panel stays open: the pointer is over it.
void keepSidePanelOpen(TZRC774MainForm& main)
{
    main.FSidePanel->CursorPos = [&main] { return main.CategoryPanelGroup2->mapToGlobal(QPoint(10, 10)); };
}

} // namespace

TEST(MouseWheel, ScrollingTheSidePanelTopToBottomTurnsNothing)
{
    ChipRig s;
    TZRC774MainForm& main = *ZRC774MainForm;
    keepSidePanelOpen(main);
    s.powerUp(false);
    ASSERT_TRUE(WindowSetRig::activate(&main));
    ASSERT_TRUE(main.FSidePanel->IsOpen());
    QScrollArea* panel = main.CategoryPanelGroup2;
    QScrollBar* bar = panel->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the panel is taller than its window";
    const QStringList before = values(&main);

    // Down the panel at several places across it, so that every spin box and list passes under the pointer.
    const QWidget* viewport = panel->viewport();
    for (const double across : {0.2, 0.45, 0.7, 0.9}) {
        bar->setValue(0);
        const QPoint at = viewport->mapTo(&main, QPoint(static_cast<int>(viewport->width() * across),
                                                        viewport->height() / 2));
        for (int notch = 0; notch < 500 && bar->value() < bar->maximum(); ++notch)
            turnWheel(&main, at, -1);
        EXPECT_EQ(bar->value(), bar->maximum()) << across;
    }
    EXPECT_EQ(values(&main), before);
    EXPECT_TRUE(s.takeCommands().empty());
    EXPECT_TRUE(s.takeLines().isEmpty());
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == nullptr || !isValueControl(focus)) << focus->objectName().toStdString();

    // No spin box or list of any window takes the focus from the wheel.
    for (QWidget* window : WindowSet()) {
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            if (isValueControl(control)) {
                EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus)
                    << window->objectName().toStdString() << " " << control->objectName().toStdString();
            }
        }
    }
}

TEST(MouseWheel, ASpinBoxOrListTurnsOnlyWithTheKeyboardFocus)
{
    ChipRig s;
    TZRC774MainForm& main = *ZRC774MainForm;
    keepSidePanelOpen(main);
    s.powerUp(false);
    struct Case {
        const char* name;
        QWidget* window;
        QScrollArea* panel;
        QWidget* control;
        bool writesChip;
    };
    const Case cases[] = {
        {"NM Count", &main, main.CategoryPanelGroup2, main.BetashifterEdit, true},
        {"prox set debounce", &main, main.CategoryPanelGroup2, main.ProxSetDbComboBox, true},
        {"scope X range", ScopeForm, ScopeForm->ScopeCategoryPanel, ScopeForm->XRangeSpin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WindowSetRig::activate(c.window));
        c.control->clearFocus();
        const QString before = valueOf(c.control);
        const auto at = [&c] {
            c.panel->ensureWidgetVisible(c.control);
            return c.control->mapTo(c.window, c.control->rect().center());
        };

        turnWheel(c.window, at(), -1);
        EXPECT_EQ(valueOf(c.control), before);
        EXPECT_FALSE(c.control->hasFocus());
        EXPECT_TRUE(s.takeCommands().empty());
        EXPECT_TRUE(s.takeLines().isEmpty());

        c.control->setFocus();
        ASSERT_TRUE(WindowSetRig::waitFor([&c] { return c.control->hasFocus(); }));
        turnWheel(c.window, at(), -1);
        EXPECT_NE(valueOf(c.control), before);
        EXPECT_EQ(s.takeWrites().size(), c.writesChip ? 1u : 0u);
        EXPECT_EQ(s.takeLines(), c.writesChip ? QStringList{QStringLiteral("Command sent successfully")} : QStringList{});
    }
}
