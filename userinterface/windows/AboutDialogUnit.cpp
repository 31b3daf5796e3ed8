// The about box: creation.
#include "windows/AboutDialogUnit.h"

#include "devicelink/KelvraDesktop.h"
#include "platform/ImageResources.h"

TAboutDialog* AboutDialog = nullptr;

TAboutDialog::TAboutDialog()
    : QDialog(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBGR(0xCECECE));
    setPalette(p);
    setAutoFillBackground(true);
    QPalette inner = Panel1->palette();
    inner.setColor(QPalette::Window, ColorFromBGR(0xF0F0F0));
    Panel1->setPalette(inner);
    QFont info = InfoLabel->font();
    info.setBold(true);
    info.setPixelSize(13);
    InfoLabel->setFont(info);
    QFont site = SiteLabel->font();
    site.setBold(true);
    site.setPixelSize(16);
    SiteLabel->setFont(site);
    Image1->setStretch(true);
    Image1->setPicture(LoadPngResource(QStringLiteral("Logo")));
}

TAboutDialog::~TAboutDialog()
{
}

void TAboutDialog::FormCreate(QObject*)
{
}
