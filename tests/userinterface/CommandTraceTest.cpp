// Tests of the command trace window: the line of a report, the lines of real commands while it is open, and
// saving and clearing the list.
#include "MainUnit.h"
#include "support/ChipRig.h"
#include "support/QtPrinters.h"
#include "support/RecordingDialogService.h"
#include "windows/SendCommandsUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads every item of the window's ListBox1 in row order. The default argument names the global
// SendCommands window, so a test whose local pointer shadows that name must still pass its pointer
// explicitly.
QStringList traceLines(const TSendCommands* window = SendCommands)
{
    QStringList out;
    for (int i = 0; i < window->ListBox1->count(); ++i)
        out << window->ListBox1->item(i)->text();
    return out;
}

// Gives "<missing>" when the file cannot be opened, so a file that was never written differs from
// an empty one.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

TEST(CommandTrace, LineHoldsTheFirst37BytesInHex)
{
    // A power-on command with message ID 5, and a report longer than the line.
    TKvrByteArray report{};
    // Byte 1 is the message ID and byte 2 the command; every other byte stays zero.
    report[1] = 0x05;
    report[2] = 0x02;
    QString expected = QStringLiteral("00 05 02 00 ");
    // Four pairs written above plus 33 more make the 37 pairs a line holds.
    for (int i = 0; i < 33; ++i)
        expected += QStringLiteral("00 ");
    EXPECT_EQ(SendCommandTraceLine(report.data(), report.size()), expected);
    // 37 pairs of three characters each ("XX ") give 111.
    EXPECT_EQ(expected.size(), 111);

    // 40 bytes from 0xA0 to 0xC7; the line stops after the 37th byte, 0xA0 + 36 = 0xC4, so 0xC5 to
    // 0xC7 never show.
    for (std::size_t i = 0; i < 40; ++i)
        report[i] = static_cast<std::uint8_t>(0xA0 + i);
    const QString line = SendCommandTraceLine(report.data(), report.size());
    EXPECT_TRUE(line.startsWith(QStringLiteral("A0 A1 A2 ")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("C3 C4 ")));
    // A short buffer reads as zeros past its end.
    EXPECT_EQ(SendCommandTraceLine(report.data(), 2).left(9), QStringLiteral("A0 A1 00 "));
}

TEST(CommandTrace, ListsCommandsOnlyWhileOpenAndKeepsThemAcrossShowings)
{
    // The simulated chip; its dongle records every command the windows send, in order.
    ChipRig chip;
    TZRC774MainForm& main = *ZRC774MainForm;
    main.ShowSendCommandsButtonClick(main.ShowSendCommandsButton);
    ASSERT_TRUE(SendCommands->isVisible());

    main.StartButtonClick(main.StartButton);
    const auto commands = chip.rig.dongle->commands();
    const QStringList lines = traceLines();
    // One trace line is expected for each command sent, with none dropped or merged.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(commands.size()));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const QStringList pairs = lines[static_cast<qsizetype>(i)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(pairs.size(), 37);
        // Pair 1 holds the message ID and pair 2 the command, parsed back as hex.
        EXPECT_EQ(pairs[1].toInt(nullptr, 16), commands[i].messageId);
        EXPECT_EQ(pairs[2].toInt(nullptr, 16), commands[i].command);
        if (i > 0) {
            // Each command takes the next message ID; the uint8 cast lets the count wrap from 255
            // to 0.
            EXPECT_EQ(commands[i].messageId, static_cast<std::uint8_t>(commands[i - 1].messageId + 1));
        }
    }
    // The list's current row follows the newest line.
    EXPECT_EQ(SendCommands->ListBox1->currentRow(), SendCommands->ListBox1->count() - 1);

    // Closed: tracing stops, the lines stay.
    SendCommands->OKBtn->click();
    EXPECT_FALSE(SendCommands->isVisible());
    // Drains what was sent so far, so the check below sees only what Pause sends while the window
    // is closed.
    chip.takeCommands();
    main.PauseButtonClick(main.PauseButton);
    EXPECT_FALSE(chip.takeCommands().empty());
    EXPECT_EQ(traceLines(), lines);

    // Shown again: old lines first, then the new ones.
    main.ShowSendCommandsButtonClick(main.ShowSendCommandsButton);
    main.PauseButtonClick(main.PauseButton);
    const QStringList after = traceLines();
    EXPECT_EQ(after.mid(0, lines.size()), lines);
    // Every command sent since the drain above, once the window showed again, must have added
    // exactly one line.
    EXPECT_EQ(after.size(), lines.size() + static_cast<qsizetype>(chip.takeCommands().size()));
}

TEST(CommandTrace, SaveWritesTheLinesThenReportsAndClearEmpties)
{
    // File dialogs take their answers from fileAnswers in order; with none queued, the dialog
    // counts as cancelled.
    RecordingDialogService dialogs;
    TSendCommands window;
    // The local pointer shadows the global, so the window's own members read as they do in its
    // code.
    TSendCommands* SendCommands = &window;
    QTemporaryDir dir;
    SendCommands->AddLine(QStringLiteral("00 01 "));
    SendCommands->AddLine(QStringLiteral("00 02 "));

    // A file that cannot be written: the platform's error, the list unchanged.
    dialogs.fileAnswers << dir.filePath(QStringLiteral("missing/trace.txt"));
    // The subfolder does not exist, so the file cannot be created.
    SendCommands->Button1->click();
    ASSERT_EQ(dialogs.of(RecordingDialogService::Call::MessageBox).size(), 1u);
    EXPECT_EQ(traceLines(SendCommands), (QStringList{"00 01 ", "00 02 "}));

    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    dialogs.fileAnswers << path;
    SendCommands->Button1->click();
    EXPECT_EQ(fileText(path), QStringLiteral("00 01 \n00 02 \n"));
    // The success message is appended to the list itself and becomes the current row, row 2 after
    // the two trace lines.
    EXPECT_EQ(traceLines(SendCommands).last(), QStringLiteral("File saved successfully"));
    EXPECT_EQ(SendCommands->ListBox1->currentRow(), 2);

    // Cancelled: nothing happens.
    SendCommands->Button1->click();
    // No answer was queued, so the dialog was cancelled and no line was added.
    EXPECT_EQ(traceLines(SendCommands).size(), 3);

    SendCommands->Button2->click();
    EXPECT_EQ(SendCommands->ListBox1->count(), 0);
    dialogs.fileAnswers << path;
    SendCommands->Button1->click();
    // Saving the emptied list still creates the file, empty rather than "<missing>".
    EXPECT_EQ(fileText(path), QString());
    EXPECT_EQ(traceLines(SendCommands), QStringList{QStringLiteral("File saved successfully")});
}

TEST(CommandTrace, ButtonsFollowTheListOnResize)
{
    TSendCommands window;
    TSendCommands* SendCommands = &window;
    SendCommands->show();
    SendCommands->resize(500, 400);
    const QRect list = SendCommands->ListBox1->geometry();
    // At 500 x 400 the list sits at (11, 3), 475 wide and 363 high.
    EXPECT_EQ(list, QRect(11, 3, 475, 363));
    // The list's bottom row is 3 + 363 - 1 = 365, so the buttons start 5 pixels below it, at 371.
    const int top = list.bottom() + 1 + 5;
    EXPECT_EQ(SendCommands->Button1->geometry(), QRect(11, top, 75, 25));
    // OK's right edge lines up with the list's: 11 + 475 - 75 = 411.
    EXPECT_EQ(SendCommands->OKBtn->geometry(), QRect(11 + 475 - 75, top, 75, 25));
    // Centred in the gap: 86 + (411 - 86) / 2 - 75 / 2 = 86 + 162 - 37.
    EXPECT_EQ(SendCommands->Button2->geometry(), QRect(211, top, 75, 25));
}
