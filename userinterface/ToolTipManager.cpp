// Balloon tooltip manager: items, registration of their controls and the tip shown on the toolkit's request.
#include "ToolTipManager.h"

#include "widgets/CategoryPanel.h"
#include "widgets/ToolTipBalloon.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// Controls that hold controls of their own; their children are tools of their own items, if any.
bool isContainer(const QWidget* w)
{
    // Exact matches only for QWidget and QFrame, so subclasses such as a QLabel are not
    // containers; the qobject_cast checks also accept subclasses.
    const QMetaObject* meta = w->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) != nullptr || qobject_cast<const QScrollArea*>(w) != nullptr ||
           qobject_cast<const QTabWidget*>(w) != nullptr || qobject_cast<const QStackedWidget*>(w) != nullptr ||
           qobject_cast<const CategoryPanel*>(w) != nullptr;
}

} // namespace

// ---- TToolTipItem ----

TToolTipItem::TToolTipItem(TToolTipItems* Collection)
    : fCollection(Collection)
{
}

TToolTipItem::~TToolTipItem()
{
    // Unhooks the control: the destroyed connection is dropped and the manager stops watching it.
    SetControl(nullptr);
}

TToolTipManager* TToolTipItem::GetManager() const
{
    return fCollection != nullptr ? fCollection->Owner() : nullptr;
}

void TToolTipItem::Unhook()
{
    // Disconnected first so the destroyed handler can no longer run for this item.
    QObject::disconnect(fDestroyedConnection);
    // RemoveToolTip reads Control(), so fControl is cleared only afterwards.
    if (TToolTipManager* manager = GetManager(); manager != nullptr && fControl)
        manager->RemoveToolTip(this);
    fControl = nullptr;
}

void TToolTipItem::SetControl(QWidget* Value)
{
    // Setting the same control again keeps the title and text unchanged.
    if (Value == fControl.data())
        return;
    Unhook();
    fControl = Value;
    if (Value == nullptr)
        return;
    // There is no context object; Unhook disconnects this before the item goes away.
    fDestroyedConnection = QObject::connect(Value, &QObject::destroyed, [this] {
        // The control is going: its tool goes with it, and a later rebuild skips this item.
        fControl = nullptr;
        if (TToolTipManager* manager = GetManager(); manager != nullptr && manager->fVisibleToolTip == this)
            manager->HideTip();
    });
    const QString hint = Value->toolTip();
    // Split at the first bar: "Gain|Sets the gain" gives title "Gain" and text "Sets the gain";
    // with no bar the whole hint becomes the text.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (Title.isEmpty())
        Title = bar >= 0 ? hint.left(bar) : QString();
    if (Description.isEmpty())
        Description = bar >= 0 ? hint.mid(bar + 1) : hint;
    // Before the tip window exists, registration does nothing; RebuildToolTips registers the item
    // later.
    if (TToolTipManager* manager = GetManager())
        manager->AddToolTip(this);
}

void TToolTipItem::Assign(const TToolTipItem& Source)
{
    // SetControl may fill Title and Description from the hint, but the assignments below overwrite
    // them with the source's.
    SetControl(Source.Control());
    IconType = Source.IconType;
    CustomIcon = Source.CustomIcon;
    Title = Source.Title;
    Description = Source.Description;
    Color = Source.Color;
    TextColor = Source.TextColor;
}

QString TToolTipItem::DisplayName() const
{
    if (!Title.isEmpty())
        return Description.isEmpty() ? QStringLiteral("<%1>").arg(Title) : QStringLiteral("<%1> %2").arg(Title, Description);
    if (!Description.isEmpty())
        return Description;
    return fControl ? fControl->objectName() : QString();
}

void TToolTipItem::Refresh()
{
    if (TToolTipManager* manager = GetManager())
        manager->RegisterToolTip(this);
}

QIcon TToolTipItem::GetTipIcon() const
{
    QStyle* style = QApplication::style();
    // Large kinds share the standard icon; the size comes from the flag UpdateToolTip passes.
    switch (IconType) {
    case TToolTipIcon::ttiNone: return QIcon();
    case TToolTipIcon::ttiInformation:
    case TToolTipIcon::ttiInformationLarge: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TToolTipIcon::ttiWarning:
    case TToolTipIcon::ttiWarningLarge: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TToolTipIcon::ttiError:
    case TToolTipIcon::ttiErrorLarge: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TToolTipIcon::ttiCustom: break;
    }
    // For ttiCustom: the item's icon, then the manager's default, then the application icon.
    if (!CustomIcon.isNull())
        return CustomIcon;
    if (const TToolTipManager* manager = GetManager(); manager != nullptr && !manager->DefaultCustomIcon().isNull())
        return manager->DefaultCustomIcon();
    return QApplication::windowIcon();
}

// ---- TToolTipItems ----

TToolTipItem* TToolTipItems::Add()
{
    fItems.push_back(std::make_unique<TToolTipItem>(this));
    return fItems.back().get();
}

TToolTipItem* TToolTipItems::Insert(int Index)
{
    // Clamped: -1 inserts at the front, and any index past the end appends.
    const auto at = fItems.begin() + std::clamp<std::ptrdiff_t>(Index, 0, static_cast<std::ptrdiff_t>(fItems.size()));
    return fItems.insert(at, std::make_unique<TToolTipItem>(this))->get();
}

void TToolTipItems::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The tip is hidden before the item is destroyed, while the item is still the visible one.
    if (fOwner->fVisibleToolTip == fItems[static_cast<std::size_t>(Index)].get())
        fOwner->HideTip();
    fItems.erase(fItems.begin() + Index);
}

void TToolTipItems::Clear()
{
    // Deletes from the end, so the indexes still to be deleted stay valid.
    while (!fItems.empty())
        Delete(Count() - 1);
}

TToolTipItem* TToolTipItems::FindToolTipByWnd(const QWidget* Window) const
{
    TToolTipItem* holder = nullptr;
    // Searched from the back, so among several items later ones win. An exact match anywhere beats
    // a holder. For items [panel, button in panel], hovering the button returns the button's item,
    // and hovering another child of the panel returns the panel's item.
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
        const QWidget* control = (*it)->Control();
        if (control == nullptr)
            continue;
        if (control == Window)
            return it->get();
        // isAncestorOf checks every level, not just the direct parent.
        if (holder == nullptr && control->isAncestorOf(Window))
            holder = it->get();
    }
    return holder;
}

// ---- TToolTipManager ----

TToolTipManager::TToolTipManager(QObject* Owner)
    : QObject(Owner), fToolTips(std::make_unique<TToolTipItems>(this)),
      fDefaultColor(QToolTip::palette().color(QPalette::ToolTipBase)),
      fDefaultTextColor(QToolTip::palette().color(QPalette::ToolTipText))
{
}

TToolTipManager::~TToolTipManager()
{
    // Makes any rebuild that is reached while the items are being deleted return at once.
    fDestroying = true;
    fToolTips->Clear();
    fDefaultCustomIcon = QIcon();
    RemoveToolTips();
}

void TToolTipManager::Loaded()
{
    // Until this point rebuilds return early, so items set up before it are registered together
    // here.
    fLoading = false;
    RebuildToolTips();
}

void TToolTipManager::SetEnabled(bool Value)
{
    if (Value == fEnabled)
        return;
    fEnabled = Value;
    if (Value)
        RebuildToolTips();
    else
        RemoveToolTips();
}

void TToolTipManager::SetCenterTip(bool Value)
{
    if (Value == fCenterTip)
        return;
    fCenterTip = Value;
    RebuildToolTips();
}

void TToolTipManager::SetBalloonTip(bool Value)
{
    if (Value == fBalloonTip)
        return;
    fBalloonTip = Value;
    RebuildToolTips();
}

void TToolTipManager::RebuildToolTips()
{
    // With no tip window, RegisterToolTip does nothing, so while disabled the controls are not
    // watched.
    if (fLoading || fDestroying || !fEnabled)
        return;
    // Drops the old filters and the old window before the new one is made.
    RemoveToolTips();
    fToolTipWnd = std::make_unique<ToolTipBalloon>(fBalloonTip);
    // For example, a 1920-pixel-wide primary screen caps tips at 640 pixels.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        fToolTipWnd->setMaxTipWidth(screen->geometry().width() / 3);
    fToolTipWnd->OnHidden = [this] { ToolTipPopped(); };
    for (int i = 0; i < fToolTips->Count(); ++i)
        AddToolTip(fToolTips->GetItem(i));
}

void TToolTipManager::RemoveToolTips()
{
    // QPointer skips tools that have already been destroyed.
    for (const QPointer<QWidget>& tool : fTools)
        if (tool)
            tool->removeEventFilter(this);
    fTools.clear();
    if (fToolTipWnd) {
        // The callback is cleared before release, so the old window can no longer reach this
        // manager.
        fToolTipWnd->OnHidden = nullptr;
        fToolTipWnd.reset();
    }
    // Cleared without calling OnHide.
    fVisibleToolTip = nullptr;
}

void TToolTipManager::AddToolTip(TToolTipItem* Item)
{
    RegisterToolTip(Item);
}

void TToolTipManager::AddTool(QWidget* Window)
{
    Window->installEventFilter(this);
    // Keeps fTools free of duplicates when items share a control or a child.
    if (std::find(fTools.begin(), fTools.end(), Window) == fTools.end())
        fTools.emplace_back(Window);
}

void TToolTipManager::RegisterToolTip(TToolTipItem* Item)
{
    QWidget* control = Item->Control();
    // Nothing is watched until a rebuild has made the tip window.
    if (!fToolTipWnd || control == nullptr)
        return;
    AddTool(control);
    if (isContainer(control))
        return;
    // Only direct children of a non-container are watched; a hover over them finds this item
    // through isAncestorOf.
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        AddTool(child);
}

void TToolTipManager::RemoveToolTip(TToolTipItem* Item)
{
    QWidget* control = Item->Control();
    if (control == nullptr)
        return;
    if (fVisibleToolTip == Item)
        HideTip();
    control->removeEventFilter(this);
    // Only the control itself is unwatched here.
    fTools.erase(std::remove(fTools.begin(), fTools.end(), control), fTools.end());
}

void TToolTipManager::UpdateToolTip(TToolTipItem* Item)
{
    if (!fToolTipWnd)
        return;
    fToolTipWnd->setColors(Item->Color.isValid() ? Item->Color : fDefaultColor,
                           Item->TextColor.isValid() ? Item->TextColor : fDefaultTextColor);
    // Only the large kinds set the large flag.
    const bool large = Item->IconType == TToolTipIcon::ttiInformationLarge ||
                       Item->IconType == TToolTipIcon::ttiWarningLarge || Item->IconType == TToolTipIcon::ttiErrorLarge;
    fToolTipWnd->setTitle(Item->Title, Item->GetTipIcon(), large);
}

void TToolTipManager::HideTip()
{
    if (fToolTipWnd)
        fToolTipWnd->hideTip();
}

void TToolTipManager::ToolTipPopped()
{
    TToolTipItem* item = fVisibleToolTip;
    if (item == nullptr)
        return;
    // Cleared before OnHide, so the handler already sees no tip as visible.
    fVisibleToolTip = nullptr;
    if (OnHide)
        OnHide(this, item);
}

bool TToolTipManager::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::ToolTip: {
        auto* window = qobject_cast<QWidget*>(Watched);
        // No item is looked up while there is no tip window, so the event goes on to the toolkit.
        TToolTipItem* item = window != nullptr && fToolTipWnd ? fToolTips->FindToolTipByWnd(window) : nullptr;
        if (item == nullptr)
            return false;
        // The handler may fill in the text or change settings that destroy the tip window.
        if (OnBeforeShow)
            OnBeforeShow(this, item);
        if (!fToolTipWnd)
            return true; // the handler removed the tips
        UpdateToolTip(item);
        fToolTipWnd->setText(item->Description);
        // With empty text the event is still consumed, so the toolkit shows no plain tooltip of
        // its own.
        if (item->Description.isEmpty()) {
            HideTip();
            return true;
        }
        const QWidget* control = item->Control();
        QPoint anchor;
        if (fCenterTip) {
            // Bottom centre of the control; for a 100x30 control the local point is (50, 30).
            anchor = control->mapToGlobal(QPoint(control->width() / 2, control->height()));
        } else {
            // 20 pixels below the cursor.
            anchor = static_cast<QHelpEvent*>(Event)->globalPos() + QPoint(0, 20);
        }
        if (fVisibleToolTip != nullptr && fVisibleToolTip != item)
            HideTip();
        // The hide pause is capped at 65535 ms.
        fToolTipWnd->showTip(anchor, fCenterTip, static_cast<int>(std::min<std::uint32_t>(fHidePause, 0xFFFF)));
        // OnShow fires only when the tip moves to another item; repeated requests over the same
        // item just show it again.
        if (fVisibleToolTip != item) {
            if (OnShow)
                OnShow(this, item);
            fVisibleToolTip = item;
        }
        return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // Hides the tip when the visible item's control or any widget inside it is left, clicked,
        // scrolled, hidden or deactivated. The event is not consumed.
        if (fVisibleToolTip != nullptr && fVisibleToolTip->Control() != nullptr &&
            (fVisibleToolTip->Control() == Watched || fVisibleToolTip->Control()->isAncestorOf(qobject_cast<QWidget*>(Watched))))
            HideTip();
        return false;
    default:
        return false;
    }
}
