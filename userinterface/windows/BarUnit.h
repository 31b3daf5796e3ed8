// The bar graph window: ten chosen channels as count and long-term-average bars, with their numbers.
#pragma once

#include "ScopeFeed.h"
#include "WindowPlacement.h"
#include "ui_BarUnit.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QCPAxisTickerFixed;
class QCPBars;
class QFrame;
class QLabel;
class QTimer;

// One instance, BarForm, from start-up to exit; shown and hidden, never recreated. The main window's
// frame handler gives it each frame's bar values and numbers; the chart repaints only on BarTimer. A
// parentless top-level window with a taskbar button of its own. GUI thread only.
class TBarForm : public QWidget, public Ui::TBarForm {
    Q_OBJECT
public:
    TBarForm();
    ~TBarForm() override;

    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormResize(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void BarTimerTimer(QObject* Sender);
    void ReposTimerTimer(QObject* Sender);
    void Button1Click(QObject* Sender);
    void SpinEdit1KeyUp(QObject* Sender);

    // The channel boxes and names the channel set-up window writes.
    std::array<QCheckBox*, 10> CHChecks{};
    std::array<QLabel*, 10> CHLabel{};
    // The rows of numbers: CS0Lbl.., LTA0Lbl.., DT0Lbl..
    std::array<QLabel*, 10> CSLbl{};
    std::array<QLabel*, 10> LTALbl{};
    std::array<QLabel*, 10> DTLbl{};
    QCPBars* Series1 = nullptr; // "CS": counts, or deltas in the baseline view
    QCPBars* Series2 = nullptr; // "LTA"
    QTimer* BarTimer = nullptr;   // 25 ms: repaints the chart
    QTimer* ReposTimer = nullptr; // 10 ms, once: lays the columns out after a resize

    // One frame's bars; they reach the chart at the next BarTimer tick, or when the window shows.
    void SetBars(const ScopeFeedResult& Result);
    // One frame's numbers. While BarTimer runs they go up at its next tick, else at once; a label is
    // written only when its text changes.
    void ShowLabels(const BarLabelValues& Values);
    // A ticked channel gave a bar: the hint goes and the repaint timer runs exactly while the window shows.
    void BarsShown();
    // The left axis: range and least label step.
    void SetLeftAxis(double Minimum, double Maximum, double Step);
    // The bars as the chart has them (for tests).
    int BarCount(const QCPBars* Series) const;
    double BarValue(const QCPBars* Series, int Key) const;

    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildColumns();
    void SetUpChart();
    void ApplyLabels();
    // The bars of the last frame to the chart, when they changed since the last push.
    void PushBars();

    std::array<QFrame*, 9> FSeparators{}; // Shape1..Shape7, Shape19, Shape20
    QPixmap FBackdrop; // the plot area with the chip family's name
    QCPAxisTickerFixed* FLeftTicker = nullptr;
    std::array<int, 10> FBarCS{};
    std::array<int, 10> FBarLTA{};
    bool FBarLTAFilled = false;
    bool FBarsPending = false;
    // What each number label shows; nothing for "N/A", unset before its first text.
    struct Shown {
        bool Set = false;
        std::optional<int> Value;
    };
    std::array<std::array<Shown, 10>, 3> FShown{};
    BarLabelValues FLabels;
    bool FLabelsPending = false;
    FormPlacement FPlacement{QStringLiteral("BarForm"), true, true};
    ClosedPosition FClosedPosition;
};

extern TBarForm* BarForm;
