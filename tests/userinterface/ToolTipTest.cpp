// Tests of the balloon tooltips: the manager's registration and lookup, and the main window's texts, which
// follow the streaming state, the hover-hints option and the dongle list.
#include "MainUnit.h"
#include "ToolTipManager.h"
#include "support/QtPrinters.h"
#include "support/WindowSetRig.h"
#include "widgets/ToolTipBalloon.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Asks w for its tooltip as the toolkit does after the pointer has rested on it.
void askTip(QWidget* w)
{
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &event);
}

struct Tip {
    bool shown = false;
    QString title;
    QString text;
};

Tip tipOver(TToolTipManager& manager, QWidget* w)
{
    askTip(w);
    const ToolTipBalloon* balloon = manager.ToolTipWnd();
    if (balloon == nullptr || !balloon->isVisible())
        return {};
    return {true, balloon->title(), balloon->text()};
}

} // namespace

TEST(ToolTipManager, FindsItemsThroughInnerWindowsAndForgetsFreedControls)
{
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* button = new QPushButton(&window);
    button->setToolTip(QStringLiteral("Go|Starts it"));
    TToolTipManager manager(nullptr);
    std::vector<TToolTipItem*> shown;
    manager.OnShow = [&](QObject*, TToolTipItem* item) { shown.push_back(item); };
    TToolTipItem* windowItem = manager.ToolTips().Add();
    windowItem->Description = QStringLiteral("window text");
    windowItem->SetControl(&window);
    TToolTipItem* comboItem = manager.ToolTips().Add();
    comboItem->Description = QStringLiteral("combo text");
    comboItem->SetControl(combo);
    TToolTipItem* buttonItem = manager.ToolTips().Add();
    buttonItem->SetControl(button);
    // The control's hint fills an empty title and text.
    EXPECT_EQ(buttonItem->Title, QStringLiteral("Go"));
    EXPECT_EQ(buttonItem->DisplayName(), QStringLiteral("<Go> Starts it"));
    // Nothing shows before the end of loading builds the tip window.
    EXPECT_FALSE(tipOver(manager, combo).shown);
    manager.Loaded();
    window.show();

    // The combo box's inner edit is a tool of its own; its item is found through its parent (the item of
    // highest index holding it).
    QLineEdit* inner = combo->lineEdit();
    ASSERT_NE(inner, nullptr);
    const Tip tip = tipOver(manager, inner);
    EXPECT_TRUE(tip.shown);
    EXPECT_EQ(tip.text, QStringLiteral("combo text"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], comboItem);
    EXPECT_EQ(manager.VisibleToolTip(), comboItem);
    EXPECT_LE(manager.ToolTipWnd()->maxTipWidth(), QGuiApplication::primaryScreen()->geometry().width() / 3);

    // Disabled: no tips at all; enabled again: the same texts.
    manager.SetEnabled(false);
    EXPECT_EQ(manager.ToolTipWnd(), nullptr);
    EXPECT_FALSE(tipOver(manager, button).shown);
    manager.SetEnabled(true);
    EXPECT_EQ(tipOver(manager, button).text, QStringLiteral("Starts it"));

    // A freed control leaves its item without one; a rebuild skips it.
    delete combo;
    EXPECT_EQ(comboItem->Control(), nullptr);
    manager.RebuildToolTips();
    EXPECT_EQ(tipOver(manager, &window).text, QStringLiteral("window text"));
}

TEST(MainToolTips, TextsFollowTheStateAndTheHintsOption)
{
    WindowSetRig rig;
    rig.create();
    ASSERT_TRUE(WindowSetRig::waitFor([] { return ZRC774MainForm->DevListBox->Count() == 1; }));
    TZRC774MainForm& m = *ZRC774MainForm;
    ASSERT_TRUE(WindowSetRig::activate(&m));
    TToolTipManager& tips = *m.ToolTipManager1;
    EXPECT_EQ(tips.ToolTips().Count(), 18);
    EXPECT_TRUE(tips.CenterTip());
    EXPECT_EQ(tips.HidePause(), 20000u);

    Tip tip = tipOver(tips, m.StartButton);
    EXPECT_EQ(tip.title, QStringLiteral("Start Streaming (F1)"));
    EXPECT_EQ(tip.text, QStringLiteral("Start streaming the connected ZRC7XX"));
    m.FIsStreaming = true;
    EXPECT_EQ(tipOver(tips, m.StartButton).title, QStringLiteral("Stop Streaming (F1)"));
    m.FIsStreaming = false;
    m.PauseButton->setText(QStringLiteral("Resume"));
    EXPECT_EQ(tipOver(tips, m.PauseButton).title, QStringLiteral("Resume Streaming (F2)"));
    EXPECT_EQ(tipOver(tips, m.ScopeButton).title, QStringLiteral("Open Scope (F3)"));
    EXPECT_EQ(tipOver(tips, m.MouseCtrlButton).text, QStringLiteral("Control your PC mouse with your connected ZRC7XX Trackpad"));

    // The dongle list: its first line and the dongle's information, through its inner window too, and
    // whether hover hints are on or not.
    m.Showhelphints1Click(m.Showhelphints1);
    ASSERT_FALSE(m.Showhelphints1->isChecked());
    EXPECT_FALSE(tipOver(tips, m.StartButton).shown);
    tip = tipOver(tips, m.DevListBox->viewport());
    EXPECT_TRUE(tip.shown);
    EXPECT_EQ(tip.title, m.DevListBox->Items().first().trimmed());
    EXPECT_EQ(tip.text, QString(m.FInfoStr).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_TRUE(tip.text.startsWith(QStringLiteral("Firmware Version : ")));

    m.DevListBox->KvrClear();
    EXPECT_FALSE(tipOver(tips, m.DevListBox).shown);
}
