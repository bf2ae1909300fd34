#include "reports/NarrativeReportForm.h"

#include "billing/BillFigures.h"
#include "billing/FRMDA.h"
#include "common/HandOver.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/BackToIndex.h"
#include "platform/forms/VbEvents.h"
#include "reports/ReportLoad.h"
#include "reports/printlayout/PrintChoice.h"

#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace reports {

std::optional<QString> loadedBillRefusal(const QString& refText, const std::optional<QDate>& dayInBox,
                                         const LoadedReport& loaded, const LoadedBillTexts& texts)
{
    if (!loaded.isSet())
        return texts.noBill;
    if (!billing::sameRef(refText, loaded.bill.ref) || dayInBox != loaded.reportDay)
        return texts.boxesChanged;
    return std::nullopt;
}

}  // namespace reports

NarrativeReportForm::NarrativeReportForm(const QString& formName) : VbForm(formName, Kind::MdiChild) {}

std::optional<QString> NarrativeReportForm::loadedBillRefusal() const
{
    return reports::loadedBillRefusal(TXTREF->text(), dayInDateBox(), loaded_, loadedBillTexts());
}

std::optional<QString> NarrativeReportForm::duesRefusal()
{
    db_.reconnect();
    const auto figures = billing::billFigures(db_.database(), loaded_.bill.billNo, on(S().G_D_DIS_PER));
    db_.release(FormDb::Release::Always);
    return reports::duesRefusal(figures ? figures->due() : 0, reports::PrintChoiceSettings::fromSettings());
}

std::optional<QString> NarrativeReportForm::printRefusal()
{
    if (auto refusal = loadedBillRefusal())
        return refusal;
    return duesRefusal();
}

void NarrativeReportForm::overtype(QLineEdit* box, int keyAscii)
{
    if (H().KEY_FLAG == 0 || keyAscii <= 32 || box->hasSelectedText())
        return;
    const int at = box->cursorPosition();
    const QString text = box->text();
    if (at < text.size() && text.at(at) != QLatin1Char('\r'))
        box->setSelection(at, 1);
}

bool NarrativeReportForm::printKeys(int& keyCode)
{
    if (keyCode == vbKey::F10)
        Command1->setFocus();
    else if (keyCode == vbKey::F11)
        Command6->setFocus();
    else
        return false;
    keyCode = 0;
    return true;
}

std::optional<QString> NarrativeReportForm::masterDoctor(const QString& name, QString* bareName)
{
    db_.reconnect();
    const auto shown = reports::storedDoctor(db_.database(), name, bareName);
    db_.release(FormDb::Release::Always);
    return shown;
}

void NarrativeReportForm::addDoctor(std::function<void(const NewDoctor&)> taken)
{
    FRMDA::openFor(this, std::move(taken));
}

void NarrativeReportForm::Command5_Click() { TXTREF->setFocus(); }

void NarrativeReportForm::QUIT()
{
    if (isUnloading())
        return;
    quitting_ = true;
    db_.release();
    backToIndex(*this);
}

}  // namespace kesta
