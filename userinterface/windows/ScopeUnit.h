// The scope window: plots the counts and long-term averages of up to ten channels over time.
#pragma once

#include "ScopeFeed.h"
#include "ScopeTraceStore.h"
#include "WindowPlacement.h"
#include "ui_ScopeUnit.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <utility>

class ColorShape;
class ImageView;
class QCheckBox;
class QCPAxisTickerFixed;
class QCPGraph;
class QTimer;
class QVariantAnimation;

// One instance, ScopeForm, from start-up to exit; shown and hidden, never recreated. Keeps the trace store
// (fed by the main window's frame handler, whether the window shows or not) and hands the traces changed
// since the last tick to its chart on its 100 ms timer. A parentless top-level window with a taskbar button
// of its own. GUI thread only.
class TScopeForm : public QWidget, public Ui::TScopeForm {
    Q_OBJECT
public:
    TScopeForm();
    ~TScopeForm() override;

    // ---- Window events (side panel, placement and saved settings: ScopePanel.cpp) ----
    void FormCreate(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormResize(QObject* Sender);
    void FormDestroy(QObject* Sender);

    // ---- Traces ----
    // Stores one point of trace SeriesNr (0..9 counts or deltas of the slots, 10..19 their LTAs).
    void AddXY(int SeriesNr, std::int64_t X, int Y);
    // X of the next sample; 64 bits, so a run of years at 1000 frames a second never wraps it.
    std::int64_t XPos() const { return FXPos; }
    void SetXPos(std::int64_t Value) { FXPos = Value; }
    int NrOfChartPoints() const { return FTraces.NrOfChartPoints(); }
    void SetNrOfChartPoints(int Value) { FTraces.SetNrOfChartPoints(Value); }
    bool ActiveChannels() const { return FActiveChannels; }
    const ScopeTraceStore& Traces() const { return FTraces; }
    // The scope's part of one frame's feeding: timer, fill level, points, XPos.
    void Feed(const ScopeFeedResult& Result);
    QTimer* UpdateTimer = nullptr; // 100 ms, off at creation
    void UpdateTimerTimer(QObject* Sender);
    // Slot k's channel (Tx, Rx), or none when Used is false. A slot whose channel goes or changes has both
    // its traces emptied; one without a channel is fed no more and its LTA box is disabled and unticked like
    // its count box, getting its tick back with a channel.
    void SetSlotChannel(int Slot, bool Used, int Tx, int Rx);
    bool SlotUsed(int Slot) const { return FSlotUsed[static_cast<std::size_t>(Slot)]; }
    QCPGraph* Series(int Trace) const { return FSeries[static_cast<std::size_t>(Trace)]; }

    // ---- Axes, zoom and read-out ----
    void ResetScopeButtonClick(QObject* Sender);
    void YIncButtonClick(QObject* Sender);
    void SetXRangeButtonClick(QObject* Sender);
    void SetMaxButtonClick(QObject* Sender);
    void SetMinButtonClick(QObject* Sender);
    void ScopeGraphZoom(QObject* Sender);
    void ScopeGraphUndoZoom(QObject* Sender);
    void ScopeGraphMouseDown(QMouseEvent* Event);
    void ScopeGraphMouseUp(QMouseEvent* Event);
    void ScopeGraphMouseMove(QMouseEvent* Event);
    void ScopeGraphMouseEnter();
    void ScopeGraphMouseLeave();
    void XCoordCheckClick(QObject* Sender);
    int XRange() const { return FXRange; }
    double YInc() const { return FYInc; }
    // The left axis as the baseline view switch sets it; the boxes show the new limits and the ranges saved
    // before a zoom are dropped.
    void SetLeftAxis(int Minimum, int Maximum);

    // ---- Side panel (ScopePanel.cpp) ----
    // Shared handler of the twenty trace boxes: remembers enabled boxes' ticks, then ActiveChannels.
    void CH0CurCheckClick(QObject* Sender);
    void CSAllCheckClick(QObject* Sender);
    void LTAllCheckClick(QObject* Sender);
    void SetCurCHs(bool Enabled);
    void SetLTACHs(bool Enabled);
    void ColorShape0MouseUp(QObject* Sender);
    void CheckGategoryPanelSize();
    void CurValCategoryCollapse(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void BarGraphButtonClick(QObject* Sender);
    std::array<QCheckBox*, 10> FCurChs{}; // the count boxes by slot
    std::array<QCheckBox*, 10> FLTAChs{}; // the LTA boxes by slot
    std::array<ColorShape*, 10> ColorShapes{};
    std::array<ColorShape*, 10> LTAColShapes{};
    std::array<ImageView*, 10> PTShapes{}; // CH0PTShape.. (hidden markers)
    const std::array<std::uint32_t, 10>& ScopeColors() const { return FScopeColors; }
    // The width the panel group has, or slides to (0 while closed).
    int CategoryPanelWidth() const;

    // The placement in the window settings file.
    const FormPlacement& Placement() const { return FPlacement; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSidePanel();
    void SetUpChart();
    void UpdateScopeAxisWindow();
    void AssignSeriesData(QCPGraph* Series, int Trace);
    // Hands every trace changed since the last hand-over to its series.
    void HandOverTraces();
    void Replot();
    void ApplyScopeColors();
    void PlaceInfoLabel();
    void ShowCoordinates(const QPoint& ChartPos);
    void SetCategoryPanelWidth(int Width, bool Slide);
    // Error box with the text, and the box's text back to the value in force.
    void RefuseAxisEntry(QLineEdit* Edit, const QString& Text, double Value);
    // The ticks of one group of boxes from the saved keys Prefix0..Prefix9; false at a bad value.
    bool ReadSavedTicks(const IniFile& Ini, const QString& Prefix, const QString& Default,
                        const std::array<QCheckBox*, 10>& Boxes);
    bool ReadScopeSettings(const IniFile& Ini);
    void WriteScopeSettings(IniFile& Ini) const;
    void SetGroupEnabled(bool Enabled, const std::array<QCheckBox*, 10>& Boxes, std::array<bool, 10>& Remembered,
                         QCheckBox* All);
    void AllCheckClick(QCheckBox* All, const std::array<QCheckBox*, 10>& Boxes, const QString& Prefix,
                       const QString& Default);

    ScopeTraceStore FTraces;
    std::array<QCPGraph*, 20> FSeries{};
    QCPAxisTickerFixed* FXTicker = nullptr;
    QCPAxisTickerFixed* FYTicker = nullptr;
    std::int64_t FXPos = 0;
    std::int64_t FPrevXPos = 0;
    int FXRange = 600;
    double FYInc = 10;
    bool FActiveChannels = true;
    bool FNoUpdate = false;
    bool FZoomed = false;
    double FZoomX = 0;
    std::array<bool, 10> FSlotUsed{};
    std::array<std::pair<int, int>, 10> FSlotChannel{}; // (Tx, Rx) of each slot that has a channel

    std::array<std::uint32_t, 10> FScopeColors{};
    std::array<bool, 10> FEnCurChs{};
    std::array<bool, 10> FEnLTAChs{};
    int FCatPanelWidth = 201;
    int FPanelWidth = 201; // the group's width, or the width it slides to
    QVariantAnimation* FSlide = nullptr;
    FormPlacement FPlacement{QStringLiteral("ScopeForm"), true, true};
    ClosedPosition FClosedPosition;
};

extern TScopeForm* ScopeForm;
