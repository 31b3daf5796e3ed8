// The hints window: its seven pages and the "never show at start-up" choice.
#include "windows/HintTipsUnit.h"

#include "MainUnit.h"
#include "devicelink/KelvraDesktop.h"

#include <algorithm>

// Shows seven fixed usage tips one page at a time, with wrap-around Next and Previous buttons and
// a page counter. The constructor styles the labels and then sizes the tip boxes by stepping
// through every page, so the window does not change size between pages. The start-up box is loaded
// from the main window's ShowTips each time the window shows. It is written back to FShowTips only
// when the window closes through the Close button or Escape.
THintTipsForm* HintTipsForm = nullptr;

namespace {

struct HintPage {
    const char* info;
    const char* info2;
};

// Pages are stored in display order; page number N, as held in FHintIndex from 1, reads entry N-1.
const HintPage kPages[THintTipsForm::PageCount] = {
    {"USB Hubs slow down communication making the device appear sluggish.",
     "Please connect your Kelvra USB Dongle directly into a USB port on your computer."},
    {"The device settings are hidden on the right hand side of the application, click the button to show or hide.",
     "'Shift + S' will also show or hide the device settings or click on the Channel Grid to hide the settings."},
    {"The channel setup settings and compensation are located on the 'Channel Setup' window.",
     "You can choose up to 10 channels to display on the Scope and Bar Graph windows."},
    {"Enable streaming of the Count Samples and LTA (Long term averages) to display data on the Scope and Bar Graphs.",
     "Streaming setup can be changed by clicking on the 'Streaming Setup' button."},
    {"On the Scope View hold down the right mouse button to Pan in any direction.",
     "You can also hold down the left mouse button dragging a Zoom area from left to right.  Drag an area from right "
     "to left to Zoom out again."},
    {"Use the 'Save Settings' button to save your current device configuration to a file.",
     "Load a saved settings file to apply it on startup or use the 'Apply Settings' button to load the settings as "
     "needed."},
    {"Pause the device streaming without switching off power and losing your current configuration by clicking on "
     "the 'Pause' Button.",
     "Resume device streaming by clicking on the 'Resume' Button."},
};

} // namespace

THintTipsForm::THintTipsForm()
    : QDialog(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xD2D2D2));
    setPalette(p);
    setAutoFillBackground(true);
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, ColorFromBGR(0xEBEBEB));
    Panel1->setPalette(panel);
    for (QLabel* label : {InfoLabel, InfoLabel2}) {
        QPalette white = label->palette();
        white.setColor(QPalette::Window, Qt::white);
        label->setPalette(white);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    QFont second = InfoLabel2->font();
    second.setPixelSize(11);
    InfoLabel2->setFont(second);
    QPalette dark = InfoLabel2->palette();
    dark.setColor(QPalette::WindowText, ColorFromBGR(0x1F1F1F));
    InfoLabel2->setPalette(dark);
    QFont indicator = Label1->font();
    indicator.setBold(true);
    Label1->setFont(indicator);
    // Sizing comes after the fonts above are set, because the measured heights depend on them.
    FitToTips();
    connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(NextButton); });
    connect(PreviousButton, &QPushButton::clicked, this, [this] { PreviousButtonClick(PreviousButton); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(CheckBox1); });
}

THintTipsForm::~THintTipsForm()
{
}

void THintTipsForm::FormCreate(QObject*)
{
    FHintIndex = 1;
    ShowHintPage();
}

void THintTipsForm::FormActivate(QObject*)
{
    if (ZRC774MainForm != nullptr)
        CheckBox1->setChecked(!ZRC774MainForm->ShowTips());
}

void THintTipsForm::FitToTips()
{
    // The check box keeps room for its caption in bold, as a tick shows it.
    const QFont regular = CheckBox1->font();
    QFont bold = regular;
    bold.setBold(true);
    CheckBox1->setFont(bold);
    CheckBox1->setMinimumWidth(CheckBox1->sizeHint().width());
    CheckBox1->setFont(regular);
    // Each tip box is as high as its longest tip needs: no tip is cut, and the window keeps its size from
    // page to page.
    const QMargins margins = Panel1->layout()->contentsMargins();
    // The tip width is the bottom row's preferred width less the panel's side margins, but never
    // below 360 pixels.
    const int width = std::max(360, BottomRow->sizeHint().width() - margins.left() - margins.right());
    int info = 0;
    int info2 = 0;
    // ShowHintPage also changes InfoLabel's point size per page, so each page is measured in the
    // font it will be shown with; FHintIndex is put back to 1 afterwards.
    for (FHintIndex = 1; FHintIndex <= PageCount; ++FHintIndex) {
        ShowHintPage();
        info = std::max(info, InfoLabel->heightForWidth(width));
        info2 = std::max(info2, InfoLabel2->heightForWidth(width));
    }
    FHintIndex = 1;
    ShowHintPage();
    InfoLabel->setFixedSize(width, info);
    InfoLabel2->setFixedSize(width, info2);
}

void THintTipsForm::ShowHintPage()
{
    // FHintIndex must lie between 1 and PageCount here; every method that changes it keeps it in
    // that range.
    const HintPage& page = kPages[FHintIndex - 1];
    Label1->setText(QString::number(FHintIndex) + QStringLiteral(" / ") + QString::number(PageCount));
    InfoLabel->setText(QString::fromUtf8(page.info));
    InfoLabel2->setText(QString::fromUtf8(page.info2));
    QPalette p = InfoLabel->palette();
    // The first two pages draw their main tip in a colour of their own; later pages use the
    // window's text colour.
    p.setColor(QPalette::WindowText, FHintIndex <= 2 ? ColorFromBGR(0x0000FF) : palette().color(QPalette::WindowText));
    InfoLabel->setPalette(p);
    QFont font = InfoLabel->font();
    // Page 1 uses 9 points, every other page 8.
    font.setPointSize(FHintIndex == 1 ? 9 : 8);
    InfoLabel->setFont(font);
}

void THintTipsForm::NextButtonClick(QObject*)
{
    // Wraps around: from page 7, Next goes to page 1.
    FHintIndex = FHintIndex >= PageCount ? 1 : FHintIndex + 1;
    ShowHintPage();
}

void THintTipsForm::PreviousButtonClick(QObject*)
{
    // From page 1, Previous goes to page 7.
    FHintIndex = FHintIndex <= 1 ? PageCount : FHintIndex - 1;
    ShowHintPage();
}

void THintTipsForm::CancelBtnClick(QObject*)
{
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->FShowTips = !CheckBox1->isChecked();
    // The base reject is called directly, because this class's reject override calls back into
    // this method.
    QDialog::reject();
}

void THintTipsForm::CheckBox1Click(QObject*)
{
    QFont font = CheckBox1->font();
    // The caption turns bold while ticked and regular when cleared; FitToTips reserved room for
    // the bold width.
    font.setBold(CheckBox1->isChecked());
    CheckBox1->setFont(font);
}

void THintTipsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window has no title-bar buttons, so it is active whenever it shows.
    FormActivate(this);
}

void THintTipsForm::reject()
{
    // Escape acts as the Close button.
    CancelBtnClick(CancelBtn);
}
