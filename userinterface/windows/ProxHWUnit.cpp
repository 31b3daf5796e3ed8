// The proximity hardware dialog: creation, its controls' changes and the choice they make.
#include "windows/ProxHWUnit.h"

#include "MainUnit.h"
#include "WindowPlacement.h"

#include <QLayout>

// Starts null; this file never assigns it, so whatever creates the dialog sets it.
TProxHWDialog* ProxHWDialog = nullptr;

TProxHWDialog::TProxHWDialog()
    : QDialog(nullptr)
{
    setupUi(this);
    // A fixed dialog frame with only the close button: every change is written at once.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fixed size constraint holds the dialog at its layout's size, so the user cannot resize
    // it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // All six boxes share one handler, so any tick change rewrites the whole hardware block
    // through the main window.
    for (QCheckBox* box : {IncPhaseCheckBox, AnaDeadCheckBox, CRxCouplingCheckBox, LowPowerCheckBox, NDCheckBox, SyncCheckBox})
        connect(box, &QCheckBox::toggled, this, [this, box] { HWConfigButtonClick(box); });
    connect(SyncEdgeRadioGroup, &RadioGroup::itemIndexChanged, this, [this] { HWConfigButtonClick(SyncEdgeRadioGroup); });
    connect(HWConfigButton, &QPushButton::clicked, this, [this] { HWConfigButtonClick(HWConfigButton); });
    // Lists changed by code send nothing.
    for (QComboBox* list : {ProxClockComboBox, StableTimeComboBox, OpAmpBiasComboBox, VTripComboBox, UpLengthComboBox,
                            PassLengthComboBox})
        connect(list, &QComboBox::activated, this, [this, list] { PassLengthComboBoxChange(list); });
    // adjustSize runs before centring, so the dialog is centred at its final size.
    adjustSize();
    CentreOnScreen(this);
}

TProxHWDialog::~TProxHWDialog()
{
}

void TProxHWDialog::FormCreate(QObject*)
{
}

void TProxHWDialog::HWConfigButtonClick(QObject* Sender)
{
    // If the main window does not exist yet, the change is dropped and nothing is written.
    if (ZRC774MainForm != nullptr)
        ZRC774MainForm->HWConfigButtonClick(Sender);
}

void TProxHWDialog::PassLengthComboBoxChange(QObject* Sender)
{
    HWConfigButtonClick(Sender);
}

ProxHardwareChoice TProxHWDialog::Choice() const
{
    ProxHardwareChoice c;
    c.IncPhase = IncPhaseCheckBox->isChecked();
    c.AnaDead = AnaDeadCheckBox->isChecked();
    c.CRxCoupling = CRxCouplingCheckBox->isChecked();
    c.LowPower = LowPowerCheckBox->isChecked();
    c.NoiseDetect = NDCheckBox->isChecked();
    c.Sync = SyncCheckBox->isChecked();
    // The radio group and the lists give indexes, not texts, so the order of the items in each
    // list defines the values the block builder receives.
    c.SyncEdge = SyncEdgeRadioGroup->itemIndex();
    c.ProxClock = ProxClockComboBox->currentIndex();
    c.StableTime = StableTimeComboBox->currentIndex();
    c.OpAmpBias = OpAmpBiasComboBox->currentIndex();
    c.VTrip = VTripComboBox->currentIndex();
    c.UpLength = UpLengthComboBox->currentIndex();
    c.PassLength = PassLengthComboBox->currentIndex();
    return c;
}
