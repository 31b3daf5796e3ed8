// The hints window: creation.
#include "windows/HintTipsUnit.h"

#include "devicelink/KelvraDesktop.h"

THintTipsForm* HintTipsForm = nullptr;

THintTipsForm::THintTipsForm()
    : QDialog(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xD2D2D2));
    setPalette(p);
    setAutoFillBackground(true);
}

THintTipsForm::~THintTipsForm()
{
}

void THintTipsForm::FormCreate(QObject*)
{
}
