/*
 * Carries the behaviour two text-report forms share, working on the bill recorded in loaded_. The
 * bill check is a free function that the member feeds with the form's boxes and messages, and
 * printRefusal runs it before the dues check. Database work reconnects db_ for one look-up and
 * releases it afterwards. Every way out that may need a question goes through leaveAsking, which
 * calls QUIT once the typed text may go; quitting_ then blocks a second round.
 */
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

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace reports {

std::optional<QString> loadedBillRefusal(const QString& refText, const std::optional<QDate>& dayInBox,
                                         const LoadedReport& loaded, const LoadedBillTexts& texts)
{
    if (!loaded.isSet())
        return texts.noBill;
    // A date box that yields no day is an empty optional, which never equals the loaded day, so it
    // refuses as well.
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
    // The bill rule comes first because the dues look-up relies on the loaded bill number.
    if (auto refusal = loadedBillRefusal())
        return refusal;
    return duesRefusal();
}

void NarrativeReportForm::overtype(QLineEdit* box, int keyAscii)
{
    // Codes up to 32 cover Backspace, Enter and the blank, which must not eat a character.
    // Selected text is left alone because typing replaces it anyway.
    if (H().KEY_FLAG == 0 || keyAscii <= 32 || box->hasSelectedText())
        return;
    const int at = box->cursorPosition();
    const QString text = box->text();
    // Selecting the next character lets the keystroke replace it: with the caret after "12" in
    // "1234", typing 9 gives "1294". At the end nothing is selected, so the character is appended.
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
    // Clearing the caller's key code leaves nothing further to act on.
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

void NarrativeReportForm::leaveAsking()
{
    if (isUnloading() || quitting_)
        return;
    if (mayDropTyped())
        QUIT();
}

namespace {

// How the focus last came to a control: by Tab, by a click, by its access key...
class FocusArrival : public QObject {
public:
    // The control owns the filter, so both go together.
    explicit FocusArrival(QWidget* control) : QObject(control) { control->installEventFilter(this); }
    Qt::FocusReason reason() const { return reason_; }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            reason_ = static_cast<QFocusEvent*>(e)->reason();
        // False lets the event carry on to the control.
        return false;
    }

private:
    Qt::FocusReason reason_ = Qt::OtherFocusReason;
};

}  // namespace

void NarrativeReportForm::leaveByQuit(QPushButton* quit)
{
    // A click or Alt+Q gives the focus and then presses the button: the press leaves, so that
    // it is asked once.
    VbEvents::on(quit).Click = [this] { leaveAsking(); };
    auto* arrival = new FocusArrival(quit);
    // focusChanged carries no reason, hence the filter. It is emitted after the button has
    // received FocusIn, so the reason read is the current one.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this, quit, arrival](QWidget* from, QWidget* to) {
        // Tabbed onto from a box still shown: a box being hidden hands its focus on by the
        // tab order as well, and that is no user moving to QUIT.
        const Qt::FocusReason how = arrival->reason();
        if (to == quit && from && from->isVisible() && (how == Qt::TabFocusReason || how == Qt::BacktabFocusReason))
            leaveAsking();
    });
}

void NarrativeReportForm::QUIT()
{
    if (isUnloading())
        return;
    // Set before leaving starts, since hiding the form can move the focus onto QUIT and call
    // leaveAsking again.
    quitting_ = true;
    db_.release();
    backToIndex(*this);
}

}  // namespace kesta
