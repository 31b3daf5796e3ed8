// The mouse control window: its on/off box, the XY option boxes it mirrors and the mouse speed button.
#include "windows/MouseUnit.h"

#include "MainUnit.h"
#include "WindowPlacement.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/DialogService.h"
#include "platform/MouseSettings.h"
#include "windows/XYDrawUnit.h"

#include <QCloseEvent>
#include <QEvent>

#include <algorithm>

TMouseForm* MouseForm = nullptr;

namespace {

void SetBold(QWidget* widget, bool bold)
{
    QFont font = widget->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

TMouseForm::TMouseForm()
    : QWidget(nullptr)
{
    setupUi(this);
    SetBold(Label1, true);
    QPalette warning = Label1->palette();
    warning.setColor(QPalette::WindowText, ColorFromBGR(0x0000FF));
    Label1->setPalette(warning);
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(CheckBox2); });
    connect(FlipXCheckBox, &QCheckBox::toggled, this, [this] { FlipXCheckBoxClick(FlipXCheckBox); });
    connect(FlipYCheckBox, &QCheckBox::toggled, this, [this] { FlipYCheckBoxClick(FlipYCheckBox); });
    connect(SwopXYCheckBox, &QCheckBox::toggled, this, [this] { SwopXYCheckBoxClick(SwopXYCheckBox); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    // The wrapped warnings take more height than the layout's minimum: room for them and for the boxes.
    const int w = std::max(width(), sizeHint().width());
    resize(w, std::max(height(), heightForWidth(w)));
    CentreOnScreen(this);
}

TMouseForm::~TMouseForm()
{
    // Mouse control ends with the window, so no button stays held after the program.
    if (CheckBox2->isChecked())
        CheckBox2->setChecked(false);
}

void TMouseForm::FormCreate(QObject*)
{
}

void TMouseForm::FormActivate(QObject*)
{
    if (XYDrawForm == nullptr)
        return;
    FlipXCheckBox->setChecked(XYDrawForm->FlipXCheckBox->isChecked());
    FlipYCheckBox->setChecked(XYDrawForm->FlipYCheckBox->isChecked());
    SwopXYCheckBox->setChecked(XYDrawForm->SwopXYCheckBox->isChecked());
}

void TMouseForm::FormClose(QObject*)
{
    CheckBox2->setChecked(false);
}

void TMouseForm::CheckBox2Click(QObject*)
{
    const bool on = CheckBox2->isChecked();
    SetBold(CheckBox2, on);
    if (ZRC774MainForm == nullptr)
        return;
    // Without a way to send input, the main window has said why; the box goes back and mouse control
    // stays off.
    if (!ZRC774MainForm->SwitchMouseControl(on))
        CheckBox2->setChecked(false);
}

void TMouseForm::FlipXCheckBoxClick(QObject*)
{
    if (XYDrawForm != nullptr)
        XYDrawForm->FlipXCheckBox->setChecked(FlipXCheckBox->isChecked());
}

void TMouseForm::FlipYCheckBoxClick(QObject*)
{
    if (XYDrawForm != nullptr)
        XYDrawForm->FlipYCheckBox->setChecked(FlipYCheckBox->isChecked());
}

void TMouseForm::SwopXYCheckBoxClick(QObject*)
{
    if (XYDrawForm != nullptr)
        XYDrawForm->SwopXYCheckBox->setChecked(SwopXYCheckBox->isChecked());
}

void TMouseForm::Button1Click(QObject*)
{
    if (!OpenMouseSettings())
        dialogService().messageBox(this, DialogService::Kind::Warning, QStringLiteral("Warning"),
                                   QStringLiteral("No mouse settings program was found on this computer."),
                                   DialogService::Ok);
}

bool TMouseForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        FormActivate(this);
    return QWidget::event(event);
}

void TMouseForm::closeEvent(QCloseEvent* event)
{
    FormClose(this);
    QWidget::closeEvent(event);
}
