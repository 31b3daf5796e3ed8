// The device address dialog: creation, the edit's key filter and the check made before it closes.
#include "windows/AddressUnit.h"

#include "RegisterTexts.h"
#include "WindowPlacement.h"
#include "platform/DialogService.h"
#include "widgets/EventHooks.h"

#include <QShowEvent>

// The single instance; nullptr until it is created.
TAddressDialog* AddressDialog = nullptr;

std::optional<std::uint8_t> DeviceAddressValue(const QString& Text)
{
    const std::optional<long long> value = HexNumber(Text);
    // A value above 0x7F does not fit seven bits and gives nothing, as does any text HexNumber
    // cannot read: "7F" gives 127, "80" nothing.
    if (!value || *value > 0x7F)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

TAddressDialog::TAddressDialog()
    : QDialog(nullptr)
{
    setupUi(this);
    // There is no close button, so the dialog leaves only through OK, Cancel or Escape, all of
    // which go through done.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    AddressEdit->setValidator(new UpperCaseValidator(AddressEdit));
    // Each typed character passes through AddressEditKeyPress, which can drop it before the edit
    // sees it.
    new KeyPressFilter(AddressEdit, [this](QChar& Key) { AddressEditKeyPress(AddressEdit, Key); });
    // Both buttons end in done, so the address check applies to Cancel as well as OK.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    CentreOnScreen(this);
}

TAddressDialog::~TAddressDialog()
{
}

void TAddressDialog::FormCreate(QObject*)
{
}

void TAddressDialog::FormActivate(QObject*)
{
    Adress = AddressEdit->text();
}

void TAddressDialog::AddressEditKeyPress(QObject*, QChar& Key)
{
    HexKeyPress(Key);
}

void TAddressDialog::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = DeviceAddressValue(AddressEdit->text()).has_value();
    if (CanClose)
        return;
    // The edit goes back to its text from when the dialog was shown, then the error is reported.
    AddressEdit->setText(Adress);
    dialogService().messageBox(this, DialogService::Kind::Error, QStringLiteral("Error"),
                               QStringLiteral("Invalid address entered!"), DialogService::Ok);
}

void TAddressDialog::done(int Result)
{
    bool canClose = true;
    // done is the one way out for accept, reject and Escape, so the dialog closes only when
    // FormCloseQuery allows it.
    FormCloseQuery(this, canClose);
    if (canClose)
        QDialog::done(Result);
}

void TAddressDialog::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Only a show made by code records Adress; one made by the window system, such as a restore,
    // does not.
    if (!Event->spontaneous())
        FormActivate(this);
}
