// The about box: the logo, the labels the main window fills, and the maker's web page.
#include "windows/AboutDialogUnit.h"

#include "MainUnit.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/ImageResources.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMouseEvent>
#include <QUrl>

// The single instance; nullptr until it is created.
TAboutDialog* AboutDialog = nullptr;

TAboutDialog::TAboutDialog()
    : QDialog(nullptr)
{
    setupUi(this);
    // A title bar with only the close button: no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog keeps the size of its design and cannot be resized.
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
    // The logo is stretched over the whole image control.
    Image1->setStretch(true);
    // A click on the logo opens the site, as a click on the site label does.
    connect(Image1, &ImageView::clicked, this, [this] { Image1Click(Image1); });
    // The label has no click or hover signal of its own; the filter turns its enter, leave and
    // release events into the handlers below.
    SiteLabel->installEventFilter(this);
}

TAboutDialog::~TAboutDialog()
{
}

void TAboutDialog::FormCreate(QObject*)
{
    // The logo is read from the program's PNG resources under the name Logo.
    Image1->setPicture(LoadPngResource(QStringLiteral("Logo")));
}

void TAboutDialog::OpenSite()
{
    // fromUserInput accepts an address without a scheme, so a bare host name still opens in the
    // browser.
    QDesktopServices::openUrl(QUrl::fromUserInput(TZRC774MainForm::MakerSite()));
}

void TAboutDialog::Image1Click(QObject*)
{
    OpenSite();
}

void TAboutDialog::SiteLabelClick(QObject*)
{
    OpenSite();
}

void TAboutDialog::SiteLabelMouseEnter(QObject*)
{
    QPalette p = SiteLabel->palette();
    // Hovering colours and underlines the label like a link; SiteLabelMouseLeave undoes both.
    p.setColor(QPalette::WindowText, ColorFromBGR(0xFF0000));
    SiteLabel->setPalette(p);
    QFont f = SiteLabel->font();
    f.setUnderline(true);
    SiteLabel->setFont(f);
}

void TAboutDialog::SiteLabelMouseLeave(QObject*)
{
    // The dialog's palette replaces the label's, dropping the hover colour.
    SiteLabel->setPalette(palette());
    QFont f = SiteLabel->font();
    f.setUnderline(false);
    SiteLabel->setFont(f);
}

bool TAboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SiteLabel) {
        switch (event->type()) {
        case QEvent::Enter: SiteLabelMouseEnter(SiteLabel); break;
        case QEvent::Leave: SiteLabelMouseLeave(SiteLabel); break;
        case QEvent::MouseButtonRelease:
            // Only a left-button release over the label counts as a click, so pressing and then
            // dragging off it does nothing.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                SiteLabel->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                SiteLabelClick(SiteLabel);
            break;
        default: break;
        }
    }
    // The event is never consumed here: the label still receives it.
    return QDialog::eventFilter(watched, event);
}
