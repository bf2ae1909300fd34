#include "billing/ViewedBillScreen.h"

#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace {

const QColor kYellowText(255, 255, 0);

QLabel* labelLike(const QLabel* model, const QString& text, QWidget* parent, const char* objectName)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    l->setFont(model->font());
    l->setAlignment(model->alignment());
    l->setAutoFillBackground(model->autoFillBackground());
    l->setPalette(model->palette());
    return l;
}

}  // namespace

ViewedBillScreen::ViewedBillScreen(const QString& name, const BillScreenOptions& options) : BillScreen(name, options)
{
    // The new-bill screen's discount caption says "DISCOUNT" or "DIS. %" as the setting and
    // the totals have it; these screens keep their own.
    Label13 = labelLike(LBLDIS_C, QStringLiteral("Disc."), this, "Label13");
    setTwipsGeometry(Label13, 5000, 9890 - kLowerBandsUp, 2100, 300);
    LBLDIS_C->hide();

    // The key hints under the buttons. They name the keys the grid takes here: F2 leaves it
    // for the discount (from there Enter leads on to the screen's button), and F7 takes the
    // line off. F10 goes nowhere in this grid and nothing here saves, nor does F9 delete a
    // line, so no hint names them.
    Label1 = labelLike(Label23, QStringLiteral("PRESS F2 TO GO FOR DISCOUNT"), this, "Label1");
    Label2 = labelLike(Label23, QStringLiteral("PRESS F7 TO DELETE A LINE"), this, "Label2");
    setTwipsGeometry(Label1, 120, 10010 - kLowerBandsUp, 4800, 300);
    setTwipsGeometry(Label2, 120, 10310 - kLowerBandsUp, 4800, 300);
    setTextColour(Label1, kYellowText);
    setTextColour(Label2, kYellowText);
    // The sales person of the stored bill below them.
    setTwipsGeometry(LBL_SL_PR_C, 120, 10660 - kLowerBandsUp, 3000, 300);
    setTwipsGeometry(TXT_SALES_PER, 120, 10960 - kLowerBandsUp, 4600, 400);

    // The receipts since billing under the amount paid at billing; the due and the refund
    // one row lower.
    LBL_REC_LATER = labelLike(Label9, QStringLiteral("Received Later"), this, "LBL_REC_LATER");
    setTwipsGeometry(LBL_REC_LATER, 10450, 9890 - kLowerBandsUp, 2300, 300);
    lblreclater = labelLike(lbldue, QString(), this, "lblreclater");
    setTwipsGeometry(lblreclater, 12800, 9850 - kLowerBandsUp, 1500, 375);
    setTwipsGeometry(Label12, 10450, 10290 - kLowerBandsUp, 2300, 300);
    setTwipsGeometry(lbldue, 12800, 10250 - kLowerBandsUp, 1500, 375);
    setTwipsGeometry(Label14, 10450, 10690 - kLowerBandsUp, 2300, 300);
    setTwipsGeometry(lblrefund, 12800, 10650 - kLowerBandsUp, 1500, 375);
}

void ViewedBillScreen::Form_Load()
{
    BillScreen::Form_Load();
    Label4->setText(QStringLiteral("BILL NO."));
    LBL_DT->setText(QStringLiteral("DATE"));
    // The name's caption stands over the name; the title box beside it has none.
    setTwipsGeometry(Label6, 3250, 620, 1200, 300);
}

void ViewedBillScreen::showReceivedLater(qint64 billNo)
{
    const auto figures = billNo > 0 ? billing::billFigures(data(), billNo, on(S().G_D_DIS_PER)) : std::nullopt;
    db_.release(FormDb::Release::Always);
    receivedLater_ = figures && figures->found ? figures->receivedLater : 0;
    lblreclater->setText(receivedLater_ != 0 ? Format(billing::toRupees(receivedLater_), QStringLiteral("######.00"))
                                             : QString());
}

void ViewedBillScreen::afterClear()
{
    receivedLater_ = 0;
    lblreclater->clear();
    TXTCOL_CH->clear();
    LBLCOL_CH->clear();
}

}  // namespace kesta
