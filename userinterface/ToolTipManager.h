// Balloon tooltips for a list of controls, with a title, an icon and a text asked for just before a tip shows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class ToolTipBalloon;
class TToolTipItems;
class TToolTipManager;

enum class TToolTipIcon : std::uint8_t {
    ttiNone, ttiInformation, ttiWarning, ttiError, ttiInformationLarge, ttiWarningLarge, ttiErrorLarge, ttiCustom
};

class TToolTipItem;
using TToolTipEvent = std::function<void(QObject* Sender, TToolTipItem* ToolTip)>;

// One control's tooltip. Owned by its manager's item collection; GUI thread only.
class TToolTipItem {
public:
    explicit TToolTipItem(TToolTipItems* Collection);
    ~TToolTipItem();
    TToolTipItem(const TToolTipItem&) = delete;
    TToolTipItem& operator=(const TToolTipItem&) = delete;

    QWidget* Control() const { return fControl.data(); }
    // Unhooks the old control, takes the new one, fills an empty title and text from its hint
    // ("title|text", or the text alone) and registers it with the manager.
    void SetControl(QWidget* Value);
    void Assign(const TToolTipItem& Source);
    // "<title> text", "<title>", the text alone, or the control's name when both are empty.
    QString DisplayName() const;
    // Registers the control with the manager again.
    void Refresh();

    TToolTipIcon IconType = TToolTipIcon::ttiNone;
    QIcon CustomIcon;
    QString Title;
    QString Description;
    QColor Color;     // invalid: the manager's DefaultColor
    QColor TextColor; // invalid: the manager's DefaultTextColor

private:
    friend class TToolTipManager;
    TToolTipManager* GetManager() const;
    // The icon shown beside the title: the standard one of IconType, or the custom, default or program icon.
    QIcon GetTipIcon() const;
    void Unhook();

    TToolTipItems* fCollection;
    QPointer<QWidget> fControl;
    QMetaObject::Connection fDestroyedConnection;
};

// The manager's items, in order. Owned by the manager; GUI thread only.
class TToolTipItems {
public:
    explicit TToolTipItems(TToolTipManager* AOwner) : fOwner(AOwner) {}
    TToolTipItem* Add();
    TToolTipItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TToolTipItem* GetItem(int Index) const { return fItems.at(static_cast<std::size_t>(Index)).get(); }
    int Count() const { return static_cast<int>(fItems.size()); }
    TToolTipManager* Owner() const { return fOwner; }

private:
    friend class TToolTipManager;
    // The item of window itself, searched from the last item; else the last item whose control holds window.
    TToolTipItem* FindToolTipByWnd(const QWidget* Window) const;

    TToolTipManager* fOwner;
    std::vector<std::unique_ptr<TToolTipItem>> fItems;
};

// Gives each item's control (and, for a control that holds no controls of its own, its inner widgets) a tip
// drawn by a balloon window of its own. The tip's text comes from OnBeforeShow at the moment the toolkit asks
// for a tooltip. Owned by its window; GUI thread only.
class TToolTipManager : public QObject {
    Q_OBJECT
public:
    explicit TToolTipManager(QObject* Owner);
    ~TToolTipManager() override;

    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool Value);
    TToolTipItems& ToolTips() { return *fToolTips; }
    const TToolTipItems& ToolTips() const { return *fToolTips; }
    QColor DefaultColor() const { return fDefaultColor; }
    void SetDefaultColor(const QColor& Value) { fDefaultColor = Value; }
    QColor DefaultTextColor() const { return fDefaultTextColor; }
    void SetDefaultTextColor(const QColor& Value) { fDefaultTextColor = Value; }
    const QIcon& DefaultCustomIcon() const { return fDefaultCustomIcon; }
    void SetDefaultCustomIcon(const QIcon& Value) { fDefaultCustomIcon = Value; }
    bool CenterTip() const { return fCenterTip; }
    void SetCenterTip(bool Value);
    bool BalloonTip() const { return fBalloonTip; }
    void SetBalloonTip(bool Value);
    std::uint32_t ShowPause() const { return fShowPause; }
    void SetShowPause(std::uint32_t Value) { fShowPause = Value; }
    std::uint32_t HidePause() const { return fHidePause; }
    void SetHidePause(std::uint32_t Value) { fHidePause = Value; }
    std::uint32_t ReshowPause() const { return fReshowPause; }
    void SetReshowPause(std::uint32_t Value) { fReshowPause = Value; }

    TToolTipEvent OnBeforeShow;
    TToolTipEvent OnShow;
    TToolTipEvent OnHide;

    // The end of set-up: builds the tip window and registers every item.
    void Loaded();
    virtual void AddToolTip(TToolTipItem* Item);
    virtual void RegisterToolTip(TToolTipItem* Item);
    virtual void RemoveToolTip(TToolTipItem* Item);
    virtual void UpdateToolTip(TToolTipItem* Item);
    virtual void RebuildToolTips();
    virtual void RemoveToolTips();

    // The tip window while tips exist (between a rebuild and the next removal); null otherwise.
    ToolTipBalloon* ToolTipWnd() const { return fToolTipWnd.get(); }
    TToolTipItem* VisibleToolTip() const { return fVisibleToolTip; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    friend class TToolTipItem;
    friend class TToolTipItems;
    void HideTip();
    void ToolTipPopped();
    void AddTool(QWidget* Window);

    bool fEnabled = true;
    std::unique_ptr<TToolTipItems> fToolTips;
    QColor fDefaultColor;
    QColor fDefaultTextColor;
    QIcon fDefaultCustomIcon;
    bool fCenterTip = false;
    bool fBalloonTip = true;
    std::uint32_t fShowPause = 500;
    std::uint32_t fHidePause = 5000;
    std::uint32_t fReshowPause = 100;
    std::unique_ptr<ToolTipBalloon> fToolTipWnd;
    TToolTipItem* fVisibleToolTip = nullptr;
    std::vector<QPointer<QWidget>> fTools; // the windows watched for tooltip requests
    bool fLoading = true;
    bool fDestroying = false;
};
