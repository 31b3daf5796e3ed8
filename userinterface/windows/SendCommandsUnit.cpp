// The command trace window: its list of sent reports, saving and clearing it, and its placement.
#include "windows/SendCommandsUnit.h"

#include "MainUnit.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/DialogService.h"

#include <QEvent>
#include <QSaveFile>

#include <algorithm>

TSendCommands* SendCommands = nullptr;

namespace {
// Width of every trace line in bytes: shorter reports are padded with zeros and longer ones are
// cut, so each line is 37 × 3 = 111 characters.
constexpr std::size_t kTraceBytes = 37;
}

QString SendCommandTraceLine(const std::uint8_t* report, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    // The line starts as all blanks, and the loop writes only the two digit places of each byte,
    // so the third place stays a blank separator. For example, 0x4A at index 1 fills places 3 and
    // 4 with "4A" and leaves place 5 blank.
    QString line(static_cast<qsizetype>(kTraceBytes * 3), QLatin1Char(' '));
    for (std::size_t i = 0; i < kTraceBytes; ++i) {
        // Bytes at or past size are never read. With size 0 the line is 37 groups of "00 ".
        const std::uint8_t b = i < size ? report[i] : 0;
        line[static_cast<qsizetype>(i * 3)] = QLatin1Char(digits[b >> 4]);
        line[static_cast<qsizetype>(i * 3 + 1)] = QLatin1Char(digits[b & 0x0F]);
    }
    return line;
}

// setupUi must come first because the font, palette and connections below use the widgets it
// creates. Each lambda passes its own button as Sender.
TSendCommands::TSendCommands()
    : QDialog(nullptr)
{
    setupUi(this);
    setMinimumSize(300, 200);
    QPalette p = palette();
    // All three channels are equal, so the BGR order does not change this grey.
    p.setColor(QPalette::Window, ColorFromBGR(0xCECECE));
    setPalette(p);
    setAutoFillBackground(true);
    // A fixed-pitch font keeps the hex columns of successive lines aligned.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    ListBox1->setFont(font);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(OKBtn); });
}

TSendCommands::~TSendCommands()
{
    // Clears the main window's OnSendCommands callback and writes the placement to the settings
    // file.
    FormDestroy(this);
}

void TSendCommands::FormCreate(QObject*)
{
}

void TSendCommands::FormActivate(QObject*)
{
    FPlacement.Activate(this);
}

void TSendCommands::FormShow(QObject*)
{
    // The position recorded by FormClose is applied once, on the first show after that close.
    if (FRunLTApply) {
        FRunLTApply = false;
        MoveFrameTo(this, QPoint(FRunLeft, FRunTop));
    }
}

void TSendCommands::FormClose(QObject*)
{
    // Detaching the callback stops the main window from feeding lines to a closed window.
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->KelvraHidTool1->OnSendCommands = nullptr;
    FRunLeft = frameGeometry().x();
    FRunTop = frameGeometry().y();
    FRunLTApply = true;
}

void TSendCommands::FormDestroy(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->KelvraHidTool1->OnSendCommands = nullptr;
    FPlacement.Destroy(this);
}

void TSendCommands::FormResize(QObject*)
{
    // Places the buttons 5 px below the list. Save sits at the left, Close at the right, and Clear
    // is centred in the gap between them. For example, with list x 11 and width 275 and each
    // button 75 wide: saveRight 86, closeLeft 211, and Clear goes to 86 + 62 − 37 = 111.
    const QRect list = ListBox1->geometry();
    const int top = list.y() + list.height() + 5;
    const int saveRight = list.x() + Button1->width();
    const int closeLeft = list.x() + list.width() - OKBtn->width();
    Button1->move(list.x(), top);
    OKBtn->move(closeLeft, top);
    Button2->move(saveRight + (closeLeft - saveRight) / 2 - Button2->width() / 2, top);
}

void TSendCommands::AddLine(const QString& Line)
{
    ListBox1->addItem(Line);
    // Selecting the new last row scrolls the list to it.
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

void TSendCommands::Button1Click(QObject*)
{
    const QString path = dialogService().saveFileName(this, QStringLiteral("Save As"), QString(), QString());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file unchanged.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    // Stops at the first failed write. Text mode turns each '\n' into the platform's line ending.
    for (int i = 0; ok && i < ListBox1->count(); ++i)
        ok = file.write(ListBox1->item(i)->text().toUtf8() + '\n') >= 0;
    // Because of short-circuit evaluation, commit runs only when every write succeeded.
    if (!ok || !file.commit()) {
        dialogService().messageBox(this, DialogService::Kind::Error, windowTitle(),
                                   QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()),
                                   DialogService::Ok);
        return;
    }
    // The success note goes into the list itself, so a later save will include it.
    AddLine(QStringLiteral("File saved successfully"));
}

void TSendCommands::Button2Click(QObject*)
{
    ListBox1->clear();
}

void TSendCommands::OKBtnClick(QObject*)
{
    close();
}

void TSendCommands::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Runs FormActivate only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TSendCommands::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow(this);
}

void TSendCommands::done(int result)
{
    // Every way of closing a dialog ends here: its close box, Escape and the Close button.
    if (isVisible())
        FormClose(this);
    // FormClose runs before the base class hides the dialog, so frameGeometry still holds the
    // on-screen position. The visibility check keeps a done on an already hidden dialog from
    // recording that position again.
    QDialog::done(result);
}

void TSendCommands::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize client = size();
    // The list fills the client area with fixed margins; at the 300×200 minimum it is 275×163. The
    // max(1, …) keeps the size positive. FormResize must follow because it reads this new list
    // geometry.
    ListBox1->setGeometry(11, 3, std::max(1, client.width() - 25), std::max(1, client.height() - 37));
    FormResize(this);
}
