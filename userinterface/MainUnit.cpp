// The main window's lifecycle: creation, activation with the window settings file, resize, close, destruction.
#include "MainUnit.h"
#include "MainDemos.h"

#include "MainSettingsFile.h"
#include "SidePanel.h"
#include "WindowPlacement.h"
#include "devicelink/KelvraDesktop.h"
#include "platform/AppPaths.h"
#include "platform/DialogService.h"
#include "platform/HintDelays.h"
#include "platform/ImageResources.h"
#include "platform/IniFile.h"
#include "platform/Monitors.h"
#include "windows/AboutDialogUnit.h"
#include "windows/HintTipsUnit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

#include <algorithm>


TZRC774MainForm* ZRC774MainForm = nullptr;

namespace {

const QString kMainSection = QStringLiteral("MainForm");
const QString kMakerLine = QStringLiteral("Kelvra Trackpad Controllers");

// Height of a grid header label; the grid starts one and a half labels below the panel's top, so that
// a Tx label placed half a cell plus its own height down a row sits in the row's middle.
constexpr int kLabelHeight = 14;
constexpr int kGridTop = 21;
constexpr int kGridLeft = 44;
constexpr int kContainerBottomMargin = 8;

} // namespace

TZRC774MainForm::TZRC774MainForm(std::unique_ptr<hid::HidBackend> backend, hid::Dispatcher& dispatcher)
    : QMainWindow(nullptr)
{
    setupUi(this);

    KelvraDevList1 = std::make_unique<TKelvraDevList>(std::move(backend), dispatcher);
    KelvraDevList1->OnDeviceChange = [this](TKelvraDevList* Sender, bool Arrived) {
        KelvraDevList1DeviceChange(Sender, Arrived);
    };
    KelvraDevList1->OnHotPlugLost = [this](TKelvraDevList* Sender, const std::string& Reason) {
        KelvraDevList1HotPlugLost(Sender, Reason);
    };
    KelvraHidTool1 = std::make_unique<TKelvraHidTool>();
    KelvraHidTool1->SetKelvraDevList(KelvraDevList1.get());
    ZRC664Device1 = std::make_unique<TZRC664Device>();
    ApplyFormFileValues(*ZRC664Device1);
    ZRC664Device1->SetHIDTool(KelvraHidTool1.get());
    ZRC664Device1->OnStreaming = [this](std::uint16_t Size, std::uint8_t HIDToolID, const std::uint8_t* Data) {
        ZRC664Device1Streaming(Size, HIDToolID, Data);
    };
    ZRC664Device1->OnStreamingError = [this](std::uint16_t Code) { ZRC664Device1StreamingError(Code); };
    ZRC664Device1->OnStreamingDataMissed = [this](std::uint8_t ID) { ZRC664Device1StreamingDataMissed(ID); };

    ProcessTimer = new QTimer(this);
    ProcessTimer->setInterval(25);
    connect(ProcessTimer, &QTimer::timeout, this, [this] { ProcessTimerTimer(ProcessTimer); });
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(StartButton); });
    connect(PauseButton, &QPushButton::clicked, this, [this] { PauseButtonClick(PauseButton); });
    connect(PowerButton, &QPushButton::clicked, this, [this] { PowerButtonClick(PowerButton); });
    connect(StreamSetupButton, &QPushButton::clicked, this, [this] { StreamSetupButtonClick(StreamSetupButton); });
    ConnectSettingsPanels();
    connect(ScopeButton, &QPushButton::clicked, this, [this] { ScopeButtonClick(ScopeButton); });
    connect(BarButton, &QPushButton::clicked, this, [this] { BarButtonClick(BarButton); });
    connect(DeltaCheck, &QCheckBox::toggled, this, [this] { DeltaCheckClick(DeltaCheck); });
    connect(XYDrawButton, &QPushButton::clicked, this, [this] { XYDrawButtonClick(XYDrawButton); });
    ConnectDemoButtons(*this);
    ConnectEngineering();
    connect(MouseCtrlButton, &QPushButton::clicked, this, [this] { MouseCtrlButtonClick(MouseCtrlButton); });
    ConnectSettingsFile(*this);
    QPalette missPalette = DataMissLabel->palette();
    missPalette.setColor(QPalette::Window, ColorFromBGR(0x0000FF));
    DataMissLabel->setPalette(missPalette);
    QPalette snapPalette = SnapLabel->palette();
    snapPalette.setColor(QPalette::WindowText, ColorFromBGR(0x00C600));
    SnapLabel->setPalette(snapPalette);

    // The two list boxes as the window's layout sets them up.
    QFont devFont(QStringLiteral("Tahoma"));
    devFont.setPixelSize(11);
    devFont.setBold(true);
    DevListBox->setFont(devFont);
    DevListBox->SetItemHeight(13);
    DevListBox->SetInfoBackgroundColor(DevListBox->palette().color(QPalette::Base));
    DevListBox->SetInfoTextColor(Qt::black);
    DevListBox->SetErrorBackgroundColor(ColorFromBGR(0xF0F0FF));
    DevListBox->SetErrorTextColor(ColorFromBGR(0x0000FF));
    DevListBox->SetSelectedColor(ColorFromBGR(0xD3D3D3));
    DevListBox->SetMouseOverColor(ColorFromBGR(0xE9E9E9));
    DevListBox->SetMouseHighlight(true);
    DevListBox->SetAutoScroll(true);
    DevListBox->SetItemsPrefix(QStringLiteral(" "));

    QFont messageFont(QStringLiteral("Tahoma"));
    messageFont.setPixelSize(11);
    MessageBox->setFont(messageFont);
    MessageBox->SetItemHeight(13);
    MessageBox->SetInfoBackgroundColor(ColorFromBGR(0xF0FFF0));
    MessageBox->SetInfoTextColor(ColorFromBGR(0x008000));
    MessageBox->SetErrorBackgroundColor(ColorFromBGR(0xF0F0FF));
    MessageBox->SetErrorTextColor(ColorFromBGR(0x0000FF));
    MessageBox->SetSelectedColor(ColorFromBGR(0xFFEBD7));
    MessageBox->SetMouseOverColor(ColorFromBGR(0xE9E9E9));
    MessageBox->SetMouseHighlight(true);
    MessageBox->SetAutoScroll(true);
    MessageBox->SetItemsPrefix(QStringLiteral(" "));
    MessageBox->OnInfoItem = [this](QObject* Sender) { MessageBoxInfoItem(Sender); };
    MessageBox->OnErrorItem = [this](QObject* Sender) { MessageBoxErrorItem(Sender); };

    SetMessagesPanelColor(0xF0F0F0);
    QPalette categoryPalette = MessagesCategory->palette();
    categoryPalette.setColor(QPalette::Window, ColorFromBGR(0xE2E2E2));
    MessagesCategory->setPalette(categoryPalette);

    // The grid's header labels, Tx rows down the left and Rx columns along the top.
    for (int t = 0; t < 15; ++t) {
        auto* label = new QLabel(QStringLiteral("Tx %1").arg(t), BarPanel);
        label->setObjectName(QStringLiteral("TxLabel%1").arg(t));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(2, 0, kGridLeft - 6, kLabelHeight);
        TxLabels[static_cast<std::size_t>(t)] = label;
    }
    for (int r = 0; r < 10; ++r) {
        auto* label = new QLabel(QStringLiteral("Rx %1").arg(r), BarPanel);
        label->setObjectName(QStringLiteral("RxLabel%1").arg(r));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(kGridLeft, 3, 40, kLabelHeight);
        RxLabels[static_cast<std::size_t>(r)] = label;
    }
    GridImage->setGeometry(kGridLeft, kGridTop, BarPanel->width() - kGridLeft - 4, BarPanel->height() - kGridTop - 4);

    SpeedButton1->setIcon(QIcon(QPixmap::fromImage(LoadPngResource(QStringLiteral("Arrow_Right")))));

    ConnectSmallHandlers();
    SetupToolTips();
    SetupSidePanel();
    InstallHotKeys();
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(Exit1); });
    connect(ExportH, &QAction::triggered, this, [this] { ExportHClick(ExportH); });
    connect(Logstreamingdata1, &QAction::triggered, this, [this] { Logstreamingdata1Click(Logstreamingdata1); });
    connect(LogDataButton, &QPushButton::clicked, this, [this] { LogDataButtonClick(LogDataButton); });
    connect(LogTypeCombo, &QComboBox::activated, this, [this](int Index) { Log.LogTypeChosen(Index); });
    connect(Resetstartupapplicationsizeandposition1, &QAction::triggered, this,
            [this] { Resetstartupapplicationsizeandposition1Click(Resetstartupapplicationsizeandposition1); });
    CentreOnScreen(this);
}

TZRC774MainForm::~TZRC774MainForm()
{
    // The hot keys see the events of the window's own destruction otherwise.
    delete ApplicationEvents1;
    ApplicationEvents1 = nullptr;
    FormDestroy(this);
}

void TZRC774MainForm::FormCreate(QObject*)
{
    // From here on the device list reports dongle changes to this window.
    KelvraDevList1->Activate();
    FMaxMultiTouches = 20;
    // Every real number the program reads or writes uses a point.
    QLocale::setDefault(QLocale::c());
    setHintDelays(350, 6000);
    // The images, and the list rows sized by the screen's resolution.
    const int rowHeight = logicalDpiY() > 96 ? 18 : 13;
    MessageBox->SetItemHeight(rowHeight);
    DevListBox->SetItemHeight(rowHeight);
    GridPaint.FProxPNG = LoadPngResource(QStringLiteral("Prox"));
    GridPaint.FTouchPNG = LoadPngResource(QStringLiteral("Touch"));
    GridPaint.FNonePNG = LoadPngResource(QStringLiteral("None"));
    GridPaint.FDisPNG = LoadPngResource(QStringLiteral("Dis"));
    GridPaint.FClickPNG = LoadPngResource(QStringLiteral("Click"));
    FDrawBluePNG = LoadPngResource(QStringLiteral("DrawBlue"));
    FDrawRedPNG = LoadPngResource(QStringLiteral("DrawRed"));
    FDrawGreenPNG = LoadPngResource(QStringLiteral("DrawGreen"));
    FDrawBlackPNG = LoadPngResource(QStringLiteral("DrawBlack"));
    FDrawOrangePNG = LoadPngResource(QStringLiteral("DrawOrange"));
    FDrawHoverPNG = LoadPngResource(QStringLiteral("DrawHover"));
    Demos.WheelNone = LoadPngResource(QStringLiteral("WheelNone"));
    Demos.WheelProx = LoadPngResource(QStringLiteral("WheelProx"));
    Demos.WheelTouch = LoadPngResource(QStringLiteral("WheelTouch"));
    // The two pictures of the proximity-mode image are scaled once; a frame only picks one.
    const auto proxModePicture = [this](const QImage& png) {
        QImage picture(ProxModeImage->size(), QImage::Format_RGB32);
        picture.fill(palette().color(QPalette::Window));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture.rect(), png);
        return picture;
    };
    GridPaint.FProxModeNone = proxModePicture(GridPaint.FNonePNG);
    GridPaint.FProxModeProx = proxModePicture(GridPaint.FProxPNG);
    GridPaint.FProxModeBitmap = GridPaint.FProxModeNone.copy();
    ProxModeImage->showImage(&GridPaint.FProxModeBitmap);
    GridPaint.FCellGlyphs.build(GridImage->font(), GridImage->palette().color(QPalette::WindowText));
    // The XY drawing keeps the indicators in the form it draws them (the design's FDraw...BMP).
    XYDraw.SetIndicators({FDrawBluePNG, FDrawRedPNG, FDrawGreenPNG, FDrawBlackPNG, FDrawOrangePNG, FDrawHoverPNG});
    // State defaults. FLoadingSettings stays set until the grid is up, so that no handler sends anything.
    FLoadingSettings = true;
    FSetupFormIni = true;
    FFirmwareCheck = true;
    FAddress = QStringLiteral("74");
    SnapFilter.PRE_SNAP_SUP = 15;
    SnapFilter.AFT_SNAP_SUP = 25;
    SnapFilter.FSupCount = SnapFilter.PRE_SNAP_SUP;
    XYDraw.ResetStrength();
    Registers = RegisterMirrors();
    Mouse.FMouseBeta = 0.2;
    Mouse.FMouseDiv = 3;
    Mouse.FFirstDownID = -1;
    Mouse.FTapID = -1;
    FSkipSample = 3;
    Decoder.FProxEvent = Decoder.FTouchEvent = Decoder.FSnapEvent = Decoder.FLPEvent = Decoder.FXYEvent = false;
    for (int i = 0; i < FMaxMultiTouches && i < static_cast<int>(XYDraw.PrevPosX.size()); ++i) {
        XYDraw.PrevPosX[static_cast<std::size_t>(i)] = -1;
        XYDraw.PrevPosY[static_cast<std::size_t>(i)] = -1;
    }
    // The grid's panel may shrink to fit a small screen, down to cells of 10 x 8 pixels.
    ContainerPanel->setMinimumSize(kGridLeft + 4 + 10 * 10 + 2, kGridTop + 4 + 15 * 8 + 2);
    FAppVersion = QString::fromStdString(GetFileVersionString(QCoreApplication::applicationFilePath().toStdString()));
    // The desktop shows this window's title in its task bar, so no application display name is set: the
    // toolkit would append it to every window's title bar, the secondary windows' too.
    setWindowTitle(QStringLiteral("Kelvra ZRC7XX Trackpad"));
    GridBitmap = QImage(GridImage->size(), QImage::Format_RGB32);
    GridBitmap.fill(ColorFromBGR(0xF0F0F0));
    XYDrawBitmap = QImage();
    // FDisBMP gets its picture at the first resize; until then the cells stay empty.
    for (int t = 0; t < 15; ++t)
        for (int r = 0; r < 10; ++r)
            LoadImage(GridPaint.FDisBMP, t, r, false);
    GridImage->showImage(&GridBitmap);
    FLoadingSettings = false;
    CheckUpdaterInstalled();
    StartRemoteControl();
}

QString TZRC774MainForm::MakerSite()
{
    return QStringLiteral("www.kelvra.example");
}

bool TZRC774MainForm::ReadWindowSettings()
{
    const std::optional<WindowSettingsLocation> location = windowSettingsLocation();
    if (!location)
        return false;
    // The data folder itself may be missing on a new account; the two folders of our own are made one
    // at a time.
    const QString base = QFileInfo(location->makerFolder).path();
    if (!QDir(base).exists() && !QDir().mkpath(base))
        return false;
    if (!QDir(location->makerFolder).exists() && !QDir().mkdir(location->makerFolder))
        return false;
    if (!QDir(location->productFolder).exists() && !QDir().mkdir(location->productFolder))
        return false;
    IniFilePath = location->file;

    if (!QFileInfo::exists(IniFilePath)) {
        IniFile ini(IniFilePath);
        ini.writeString(kMainSection, QStringLiteral("Width"), QString::number(frameGeometry().width()));
        if (!ini.save())
            return false;
        FShowTips = textToBool(ini.readString(kMainSection, QStringLiteral("Tips"), QStringLiteral("-1"))).value_or(true);
        return true;
    }

    const IniFile ini(IniFilePath);
    if (!ini.loaded())
        return false;
    if (!ReadWindowPlacement(ini, kMainSection, this, true))
        return false;
    const std::optional<bool> hints = textToBool(ini.readString(kMainSection, QStringLiteral("Hints"), QStringLiteral("-1")));
    if (!hints)
        return false;
    Showhelphints1->setChecked(*hints);
    const std::optional<bool> ati = textToBool(ini.readString(kMainSection, QStringLiteral("ATISet"), QStringLiteral("-1")));
    if (!ati)
        return false;
    SettingsATICheck->setChecked(*ati);
    const std::optional<bool> tips = textToBool(ini.readString(kMainSection, QStringLiteral("Tips"), QStringLiteral("-1")));
    if (!tips)
        return false;
    FShowTips = *tips;
    return true;
}

void TZRC774MainForm::FormActivate(QObject*)
{
    if (FSetupFormIni) {
        // Read once, failed or not: a retry at every activation would move the window back each time.
        FSetupFormIni = false;
        if (!ReadWindowSettings())
            MessageBox->KvrAddItem(QStringLiteral("Error loading saved settings!"), TKvrItemType::aError);
    }
    if (AboutDialog != nullptr) {
        AboutDialog->InfoLabel->setText(QStringLiteral("ZRC7XX Trackpad GUI \nVersion ") + FAppVersion +
                                        QStringLiteral("\n") + kMakerLine);
        AboutDialog->SiteLabel->setText(MakerSite());
    }
}

void TZRC774MainForm::AnchorControls()
{
    const QSize client = centralWidget()->size();
    SpeedButton1->setGeometry(client.width() - SpeedButton1->width(), 0, SpeedButton1->width(), client.height());
    CategoryPanelGroup1->resize(CategoryPanelGroup1->width(), client.height());
}

void TZRC774MainForm::FormResize(QObject*)
{
    // A window much larger than the work area is fitted to it.
    if (FitToWorkArea(this)) {
        // The window system may apply the new size later; the controls are placed again once it has.
        if (!FRelayoutQueued) {
            FRelayoutQueued = true;
            QMetaObject::invokeMethod(this, [this] {
                FRelayoutQueued = false;
                FormResize(this);
            }, Qt::QueuedConnection);
        }
    }
    AnchorControls();

    // The grid's panel ends 8 pixels left of the side-panel button.
    QRect container = ContainerPanel->geometry();
    const int buttonLeft = SpeedButton1->x();
    const int right = container.x() + container.width();
    if (right > buttonLeft - 5 || right < buttonLeft - 8)
        container.setWidth(buttonLeft - 8 - container.x());
    // The grid's panel reaches down to a small margin above the client area's bottom, so it grows and
    // shrinks with the window's height as well as its width.
    const int clientHeight = centralWidget()->height();
    container.setHeight(clientHeight - kContainerBottomMargin - container.y());
    ContainerPanel->setGeometry(container);
    container = ContainerPanel->geometry(); // as the minimum size left it
    BarPanel->setGeometry(ContainerPanel->contentsRect());
    // Whole cells only, so that rounding never pushes the last row or column out of the image.
    GridImage->setGeometry(kGridLeft, kGridTop, std::max(10, (BarPanel->width() - kGridLeft - 4) / 10 * 10),
                           std::max(15, (BarPanel->height() - kGridTop - 4) / 15 * 15));

    FSidePanel->Place(container.x() + container.width(), CategoryPanelGroup2->y(), CategoryPanelGroup1->height());

    // Grid geometry; halves round to even.
    const int gridWidth = GridImage->width();
    const int gridHeight = GridImage->height();
    const QSize cell = GridCellSize(QSize(gridWidth, gridHeight));
    const int cellWidth = cell.width();
    const int cellHeight = cell.height();
    if (GridBitmap.size() != QSize(gridWidth, gridHeight))
        GridBitmap = QImage(gridWidth, gridHeight, QImage::Format_RGB32);
    for (int t = 0; t < 15; ++t) {
        QLabel* label = TxLabels[static_cast<std::size_t>(t)];
        label->move(label->x(), t * cellHeight + cellHeight / 2 + label->height());
    }
    for (int r = 0; r < 10; ++r) {
        QLabel* label = RxLabels[static_cast<std::size_t>(r)];
        label->setGeometry(GridImage->x() + r * cellWidth, label->y(), cellWidth, label->height());
    }
    for (int t = 0; t < 15; ++t)
        for (int r = 0; r < 10; ++r)
            MatrixRect[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)] =
                QRect(r * cellWidth, t * cellHeight, cellWidth, cellHeight);

    // The cell pictures are scaled to the new cell size and the grid is drawn again.
    if (!FClosing) {
        GridBitmap.fill(ColorFromBGR(0xF0F0F0));
        GridImage->showImage(&GridBitmap);
        // Opaque on the grid's background, so that a cell drawn again covers its old numbers and is a
        // plain copy.
        const auto scaled = [cellWidth, cellHeight](const QImage& png) {
            if (png.isNull() || cellWidth <= 0 || cellHeight <= 0)
                return QImage();
            QImage cell(cellWidth, cellHeight, QImage::Format_RGB32);
            cell.fill(ColorFromBGR(0xF0F0F0));
            QPainter painter(&cell);
            painter.drawImage(0, 0, png.scaled(cellWidth, cellHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            return cell;
        };
        GridPaint.FProxBMP = scaled(GridPaint.FProxPNG);
        GridPaint.FTouchBMP = scaled(GridPaint.FTouchPNG);
        GridPaint.FNoneBMP = scaled(GridPaint.FNonePNG);
        GridPaint.FDisBMP = scaled(GridPaint.FDisPNG);
        GridPaint.FClickBMP = scaled(GridPaint.FClickPNG);
        RedrawChannelGrid();
    }

    // The hints window, once per run, after the resize has been handled.
    if (FShowTips && !FShownTips) {
        FShownTips = true;
        QMetaObject::invokeMethod(this, [] {
            if (HintTipsForm != nullptr)
                dialogService().showModal(HintTipsForm);
        }, Qt::QueuedConnection);
    }
}

void TZRC774MainForm::WriteWindowSettings()
{
    if (IniFilePath.isEmpty())
        return;
    IniFile ini(IniFilePath);
    if (!ini.loaded())
        return; // rewriting an unreadable file would lose the other windows' sections
    WriteWindowPlacement(ini, kMainSection, this);
    ini.writeString(kMainSection, QStringLiteral("Hints"), boolToText(Showhelphints1->isChecked()));
    ini.writeString(kMainSection, QStringLiteral("ATISet"), boolToText(SettingsATICheck->isChecked()));
    ini.writeString(kMainSection, QStringLiteral("Tips"), boolToText(FShowTips));
    ini.save(); // a failed write is not reported
}

void TZRC774MainForm::FormClose(QObject*)
{
    FClosing = true;
    if (Log.FDoLog)
        LogDataButtonClick(this);
    if (FIsStreaming && KelvraDevList1->HidDevices().Count > 0) {
        StopScopeUpdateTimer();
        ZRC664Device1->StopStreaming();
        FIsStreaming = false;
        ZRC664Device1->PowerOff();
    }
    WriteWindowSettings();
}

void TZRC774MainForm::FormDestroy(QObject*)
{
    if (FEventMode)
        KelvraHidTool1->EventMode(false);
    if (FResetSizePos && !IniFilePath.isEmpty())
        QFile::remove(IniFilePath);
}

void TZRC774MainForm::Resetstartupapplicationsizeandposition1Click(QObject*)
{
    FResetSizePos = true;
    MessageBox->KvrAddItem(QStringLiteral("Saved settings will reset on next startup"), TKvrItemType::aInfo);
}

void TZRC774MainForm::Exit1Click(QObject*)
{
    close();
}

void TZRC774MainForm::SetMessagesPanelColor(std::uint32_t bgr)
{
    const QColor color = ColorFromBGR(bgr);
    if (MessagesPanel->palette().color(QPalette::Window) == color)
        return;
    QPalette p = MessagesPanel->palette();
    p.setColor(QPalette::Window, color);
    MessagesPanel->setPalette(p);
}

void TZRC774MainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}

void TZRC774MainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize(this);
}

void TZRC774MainForm::closeEvent(QCloseEvent* event)
{
    if (!FClosing)
        FormClose(this);
    event->accept();
    emit closed();
}
