// The colour wheel demo window: a wheel-shaped sensor drives a colour picker and ten buttons.
#pragma once

#include "GridCellRules.h"
#include "ui_RGBUnit.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

// One instance, RGBForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. The main window's colour wheel step feeds
// it (UpdateRGB) and its grid step the ten buttons (ShowButton). Its mode and canvas outlive closing and
// reopening. GUI thread only.
class TRGBForm : public QWidget, public Ui::TRGBForm {
    Q_OBJECT
public:
    TRGBForm();
    ~TRGBForm() override;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void DrawImageClick(QObject* Sender);
    void HSVColorPicker1Change(QObject* Sender);

    // One frame's driving touch: X, Y for colour picking, RealX, RealY scaled without the offset.
    void UpdateRGB(std::int32_t X, std::int32_t Y, std::int32_t RealX, std::int32_t RealY);
    // Moves (X, Y) onto the picker's circle when outside; the distance before.
    std::int32_t CalcXY(std::int32_t& X, std::int32_t& Y) const;
    // True: the picker shows and the canvas hides; false: the reverse.
    void SwitchDraw(bool HSV_Visible);
    void ClearDrawArea();
    void FillDrawArea();
    // Button k (0..9) has gone into State (none, prox or touch): its picture, its label, and on a touch its
    // action.
    void ShowButton(int k, TRecourceStatus State, const QImage& Picture);

    QImage DrawBPM;
    bool DoDraw = false;
    std::int32_t DrawWidth = 2;
    std::int32_t PrevPosX = -1;
    std::int32_t PrevPosY = -1;
    std::array<QImage, 50> Knob;
    std::array<ImageView*, 10> Buttons{};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The value (left) or saturation (right) bar's slider and marker at Position; SetBar also sets the
    // picker's value or saturation.
    void MoveBarMarker(bool Value, int Position);
    void SetBar(bool Value, int Position);
    // The knob's slider, frame and raw Y text.
    void ShowKnob(int RealY, std::int32_t RGBY);
    void PrepareCanvas(const QColor& Fill);
    static void SetBold(QLabel* Label, bool Bold);
    // The five labels of the drawing mode's buttons.
    void ShowDrawingLabels(bool Show);
    std::array<QLabel*, 10> FLabels{};
    int FKnobShown = -1;
};

extern TRGBForm* RGBForm;
