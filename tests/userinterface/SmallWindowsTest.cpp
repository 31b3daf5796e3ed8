// Tests of the hints, about and event windows, and of the main window's processing options and menu handlers.
#include "MainUnit.h"
#include "support/QtPrinters.h"
#include "support/RecordingDialogService.h"
#include "support/WindowSetRig.h"
#include "windows/AboutDialogUnit.h"
#include "windows/EventLogUnit.h"
#include "windows/HintTipsUnit.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Takes the URLs the program asks the desktop to open, instead of a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object for the http and https schemes, so QDesktopServices::openUrl calls the
    // slot named "open" instead of starting a browser; the string must match the slot's name
    // because Qt finds it through the meta-object.
    UrlRecorder()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // Removes both handlers so no later openUrl call reaches this object after it is destroyed.
    ~UrlRecorder() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    // Every URL handed over, in the order the program asked for it.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

// Walks the seven pages: Previous from page 1 wraps to 7, Next from 7 wraps back to 1, and two
// more Nexts land on page 3.
TEST(HintsWindow, PagesWrapAndCloseStoresTheStartupChoice)
{
    WindowSetRig rig;
    rig.create();
    THintTipsForm& hints = *HintTipsForm;
    // The counter label reads "current / total".
    ASSERT_EQ(hints.Label1->text(), QStringLiteral("1 / 7"));
    EXPECT_TRUE(hints.InfoLabel->text().startsWith(QStringLiteral("USB Hubs slow down")));

    hints.PreviousButton->click();
    EXPECT_EQ(hints.Label1->text(), QStringLiteral("7 / 7"));
    EXPECT_EQ(hints.InfoLabel2->text(), QStringLiteral("Resume device streaming by clicking on the 'Resume' Button."));
    hints.NextButton->click();
    EXPECT_EQ(hints.Label1->text(), QStringLiteral("1 / 7"));
    hints.NextButton->click();
    hints.NextButton->click();
    EXPECT_EQ(hints.HintIndex(), 3);
    EXPECT_EQ(hints.InfoLabel->font().pointSize(), 8);

    // Shown with ShowTips off: the box is ticked. Unticked and closed: ShowTips on.
    ZRC774MainForm->FShowTips = false;
    // The box is the inverse of ShowTips, so with FShowTips false it comes up ticked, and it is
    // bold only while ticked.
    hints.show();
    EXPECT_TRUE(hints.CheckBox1->isChecked());
    EXPECT_TRUE(hints.CheckBox1->font().bold());
    hints.CheckBox1->setChecked(false);
    EXPECT_FALSE(hints.CheckBox1->font().bold());
    // Closing writes the unticked state back, which turns ShowTips on.
    hints.CancelBtn->click();
    EXPECT_FALSE(hints.isVisible());
    EXPECT_TRUE(ZRC774MainForm->ShowTips());

    // Escape acts as Close, the choice included; the page survives.
    hints.show();
    EXPECT_FALSE(hints.CheckBox1->isChecked());
    hints.CheckBox1->setChecked(true);
    // Escape stores the re-ticked box, turning ShowTips off, and leaves the page index at 3.
    QTest::keyClick(&hints, Qt::Key_Escape);
    EXPECT_FALSE(hints.isVisible());
    EXPECT_FALSE(ZRC774MainForm->ShowTips());
    EXPECT_EQ(hints.HintIndex(), 3);

    // The help menu shows it modally.
    ZRC774MainForm->HintsTips1->trigger();
    // The rig records dialog calls; exactly one modal call must name the hints window.
    const auto modal = rig.dialogs.of(RecordingDialogService::Call::Modal);
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0].window, &hints);
}

// Checks that no page's text is clipped and that the window never resizes between pages.
TEST(HintsWindow, EveryTipAndCaptionShowsWhole)
{
    WindowSetRig rig;
    rig.create();
    THintTipsForm& hints = *HintTipsForm;
    hints.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hints));
    const QSize size = hints.size();
    // A text shows whole when the room it needs lies within its label and the label within its parent.
    const auto whole = [](const QLabel* label) {
        const QRect room = label->contentsRect();
        // Asks the font for the rectangle the wrapped text would fill inside the label's contents,
        // using the label's own alignment.
        const QRect needed = label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap,
                                                               label->text());
        return room.contains(needed) && label->parentWidget()->rect().contains(label->geometry());
    };
    // A control has room when it is at least its size hint in both directions and lies wholly
    // inside its parent.
    const auto roomy = [](const QWidget* control) {
        const QSize hint = control->sizeHint();
        return control->width() >= hint.width() && control->height() >= hint.height() &&
               control->parentWidget()->rect().contains(control->geometry());
    };
    // Relies on a freshly created window starting at page 1 and each Next advancing one page, so
    // the index must equal the loop counter.
    for (int page = 1; page <= THintTipsForm::PageCount; ++page) {
        ASSERT_EQ(hints.HintIndex(), page);
        for (const QLabel* label : {hints.InfoLabel, hints.InfoLabel2, hints.Label1})
            EXPECT_TRUE(whole(label)) << page << " " << label->objectName().toStdString() << ": " << label->text().toStdString();
        EXPECT_EQ(hints.size(), size) << page;
        hints.NextButton->click();
    }
    // Both tick states are checked because ticking makes the box's font bold, which widens its
    // text.
    for (const bool ticked : {false, true}) {
        hints.CheckBox1->setChecked(ticked);
        for (const QWidget* control : {static_cast<QWidget*>(hints.CheckBox1), static_cast<QWidget*>(hints.CancelBtn),
                                       static_cast<QWidget*>(hints.NextButton), static_cast<QWidget*>(hints.PreviousButton)})
            EXPECT_TRUE(roomy(control)) << ticked << " " << control->objectName().toStdString();
    }
    hints.CancelBtn->click();
}

TEST(AboutBox, ShowsTheVersionAndOpensTheMakersSite)
{
    WindowSetRig rig;
    rig.create();
    UrlRecorder urls;
    // The test stops here unless the rig can activate the main window.
    ASSERT_TRUE(WindowSetRig::activate(ZRC774MainForm));
    TAboutDialog& about = *AboutDialog;
    EXPECT_FALSE(about.Image1->picture().isNull());
    EXPECT_TRUE(about.InfoLabel->text().startsWith(QStringLiteral("ZRC7XX Trackpad GUI \nVersion ") + ZRC774MainForm->AppVersion()));
    EXPECT_EQ(about.SiteLabel->text(), TZRC774MainForm::MakerSite());

    // Clicking the site label and calling the picture's click handler directly must each open one
    // URL, both pointing at the maker's site.
    QTest::mouseClick(about.SiteLabel, Qt::LeftButton);
    about.Image1Click(about.Image1);
    ASSERT_EQ(urls.urls.size(), 2);
    EXPECT_EQ(urls.urls[0].host(), TZRC774MainForm::MakerSite());
    EXPECT_EQ(urls.urls[1], urls.urls[0]);

    // The hover handlers are called directly: entering underlines the label and turns it blue, and
    // leaving drops the underline but keeps it bold.
    about.SiteLabelMouseEnter(about.SiteLabel);
    EXPECT_TRUE(about.SiteLabel->font().underline());
    EXPECT_EQ(about.SiteLabel->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    about.SiteLabelMouseLeave(about.SiteLabel);
    EXPECT_FALSE(about.SiteLabel->font().underline());
    EXPECT_TRUE(about.SiteLabel->font().bold());

    ZRC774MainForm->About1->trigger();
    ASSERT_EQ(rig.dialogs.of(RecordingDialogService::Call::Modal).size(), 1u);
    EXPECT_EQ(rig.dialogs.of(RecordingDialogService::Call::Modal)[0].window, &about);
}

// Built without the rig; message boxes are read from the locally constructed recorder.
TEST(EventsWindow, KeepsOneEventTickedWhenClosing)
{
    RecordingDialogService dialogs;
    TEventLogForm window;
    window.FormCreate(&window);
    window.show();
    // The flags follow the boxes at once: with Prox and RF unticked, only TouchEvent stays true.
    window.ProxEventCheck->setChecked(false);
    window.RFEventCheck->setChecked(false);
    EXPECT_FALSE(window.ProxEvent);
    EXPECT_TRUE(window.TouchEvent);
    EXPECT_FALSE(window.RFEvent);

    // With all three unticked, both close() and the button are refused, each raising one warning,
    // so two boxes are recorded.
    window.TouchEventCheck->setChecked(false);
    window.close();
    EXPECT_TRUE(window.isVisible());
    window.BitBtn1->click();
    EXPECT_TRUE(window.isVisible());
    const auto boxes = dialogs.of(RecordingDialogService::Call::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Select at least one event!"));
    EXPECT_EQ(boxes[0].kind, DialogService::Kind::Warning);

    // One ticked event is enough for the button to close the window.
    window.RFEventCheck->setChecked(true);
    window.BitBtn1->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.RFEvent);
}

// Each row is a menu pick with the timer interval and realtime flag it must leave; FastProc comes
// twice to check that picking it again keeps the same state, and MedProc shares FastProc's 25 ms
// but not its realtime flag.
TEST(MainMenus, ProcessingOptionsSetTheTimerAndOneTick)
{
    WindowSetRig rig;
    rig.create();
    TZRC774MainForm& m = *ZRC774MainForm;
    EXPECT_TRUE(m.MedProc->isChecked());
    EXPECT_EQ(m.ProcessTimer->interval(), 25);
    struct Row {
        QAction* item;
        int interval;
        bool realtime;
    };
    const Row rows[] = {{m.SlowProc, 40, false}, {m.FastProc, 25, true},   {m.SlowMedProc, 30, false},
                        {m.MedFastProc, 15, false}, {m.MedProc, 25, false}, {m.FastProc, 25, true}};
    for (const Row& row : rows) {
        row.item->trigger();
        EXPECT_EQ(m.ProcessTimer->interval(), row.interval) << row.item->text().toStdString();
        EXPECT_EQ(m.FRealtime, row.realtime) << row.item->text().toStdString();
        // Exactly one speed item stays checked: the one just picked.
        for (QAction* item : {m.SlowProc, m.SlowMedProc, m.MedProc, m.MedFastProc, m.FastProc})
            EXPECT_EQ(item->isChecked(), item == row.item) << item->text().toStdString();
    }

    // "Show hover hints" flips once per pick, from the menu and from the handler alike.
    ASSERT_TRUE(m.Showhelphints1->isChecked());
    // Triggering the checkable action flips it once, and calling its handler directly flips it
    // back.
    m.Showhelphints1->trigger();
    EXPECT_FALSE(m.Showhelphints1->isChecked());
    m.Showhelphints1Click(m.Showhelphints1);
    EXPECT_TRUE(m.Showhelphints1->isChecked());
}

#include "SmallWindowsTest.moc"
