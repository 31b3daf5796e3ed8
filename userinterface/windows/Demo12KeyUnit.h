// The 12-key demo window: a telephone keypad worked by a trackpad board with twelve key areas.
#pragma once

#include "KeypadDemo.h"
#include "ui_Demo12KeyUnit.h"

#include <QTimer>
#include <QWidget>

#include <array>

class FrameDecoder;

// One instance, Demo12KeyForm, from start-up to exit; shown and hidden, never recreated.
// A parentless top-level window with a taskbar button of its own. The main window's display update feeds
// it (UpdateKeys); the text field keeps its content while the window is hidden. GUI thread only.
class TDemo12KeyForm : public QWidget, public Ui::TDemo12KeyForm {
    Q_OBJECT
public:
    TDemo12KeyForm();
    ~TDemo12KeyForm() override;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormResize(QObject* Sender);
    void Timer1Timer(QObject* Sender);

    // One update from the main window's frame tables.
    void UpdateKeys();
    void UpdateKeys(const FrameDecoder& Decoder, int MaxMultiTouches, bool SupressXY);
    // ClickState and AnyClick from the snap table.
    void UpdateKeyClick(const FrameDecoder& Decoder);
    // Marks the key under touch Index of the table.
    void IdentifyButton(const FrameDecoder& Decoder, int Index);
    void ApplyKeyPress(int Key);

    std::array<OutlineShape*, 13> KeyShapes{}; // by key number; entry 0 unused
    KeypadKeys Keys;
    QTimer* Timer1 = nullptr; // 300 ms delete repeat

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

extern TDemo12KeyForm* Demo12KeyForm;
