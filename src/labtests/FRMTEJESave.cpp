// The test master's notes, its two hidden maintenance buttons (delete the test, put spare
// template lines back) and the save: the header's refusals, then the definition gathered
// from the boxes and the grid and stored in one transaction.
#include "labtests/FRMTEJE.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "data/TableSync.h"
#include "data/Users.h"
#include "labtests/FRMNT.h"
#include "labtests/TestStore.h"
#include "platform/forms/Prompter.h"
#include "platform/grid/FlexGrid.h"

#include <QLineEdit>
#include <QPointer>
#include <QTime>

namespace kesta {

using namespace labtests;

void FRMTEJE::CMDNT_Click()
{
    NOTE_LINES().fill(QString());
    const auto code = testCode(TCODE->text());
    connect();
    if (code && db_.isOpen())
        NOTE_LINES() = readNotes(db_.database(), *code);
    db_.release(FormDb::Release::Always);
    notes_ = NOTE_LINES();
    auto* notes = qobject_cast<FRMNT*>(Forms().show(FRMNT::Name));
    if (!notes)
        return;
    notes->setTexts(NOTE_LINES());
    QPointer<FRMTEJE> self(this);
    notes->owner = this;
    notes->LinesChanged = [self](const std::array<QString, 10>& lines) {
        if (self)
            self->notes_ = lines;
    };
    notes->Done = [self] {
        if (!self)
            return;
        self->window()->activateWindow();
        self->MF3->setFocus();
        self->gridFrom(1, ColMethod);
    };
}

void FRMTEJE::Command1_Click()
{
    // Deleting a test takes the supervisor's type, as the other deleting forms do.
    if (G().LOGIN_USER_TYPE != users::SADM) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    const auto code = testCode(TCODE->text());
    if (!code) {
        MsgBox(QStringLiteral("TEST NOT FOUND"));
        return;
    }
    // The question removes the test: an Enter struck in passing keeps it.
    if (!AskYesNoDefaultNo(QStringLiteral("ARE YOU SURE TO DELETE ")))
        return;
    connect();
    QString error;
    const int deleted = db_.isOpen() ? deleteTest(db_.database(), *code, edition(), &error) : -1;
    db_.release(FormDb::Release::Always);
    if (deleted < 0)
        MsgBox(saveFailedText(error.isEmpty() ? db::notOpenReason(db_.database()) : error),
               Prompter::Icon::Critical);
    else if (deleted == 0)
        MsgBox(QStringLiteral("TEST NOT FOUND"));
    else
        MsgBox(QStringLiteral("TEST IS DELETED SUCESSFULLY"));
}

void FRMTEJE::Command2_Click()
{
    const auto code = testCode(TCODE->text());
    if (!code) {
        MsgBox(QStringLiteral("NO DATA FOUND"));
        return;
    }
    connect();
    QString error;
    const int restored = db_.isOpen() ? restoreTemplate(db_.database(), *code, edition(), &error) : -1;
    db_.release(FormDb::Release::Always);
    if (restored < 0)
        MsgBox(saveFailedText(error.isEmpty() ? db::notOpenReason(db_.database()) : error),
               Prompter::Icon::Critical);
    else if (restored == 0)
        MsgBox(QStringLiteral("NO DATA FOUND"));
}

bool FRMTEJE::failSave(const QString& reason)
{
    db_.release(FormDb::Release::Always);
    MsgBox(saveFailedText(reason), Prompter::Icon::Critical);
    return false;
}

// The header's refusals, in the order the Enter chain meets the boxes: the code (above 0, and
// no other test's), the type, the report name, the place. The first one found is shown and
// its box gets the focus.
bool FRMTEJE::headerReadyToSave()
{
    auto refuse = [](const QString& message, QWidget* box) {
        MsgBox(message);
        box->setFocus();
        return false;
    };
    const auto code = testCode(TCODE->text());
    if (!code)
        return refuse(QStringLiteral("TEST CODE MUST BE GREATER THAN ZERO"), TCODE);
    if (!connect())
        return failSave(db::notOpenReason(db_.database()));
    QString error;
    const auto other = otherTestWithCode(db_.database(), *code, TESTDT->text(), edition(), &error);
    db_.release(FormDb::Release::Always);
    if (!error.isEmpty())
        return failSave(error);
    if (other)
        return refuse(QStringLiteral(" THIS TEST CODE IS ALREADY FOR OTHER TEST"), TCODE);
    if (!typeIsValid())
        return refuse(QStringLiteral("Test Type Must be Single or Multi"), TXTTY);
    if (!olderEdition() && Trim(TXT_RPT_NM->text()).isEmpty())
        return refuse(QStringLiteral("REPORT NAME IS EMPTY "), TXT_RPT_NM);
    // The report forms and the descriptive-report list go by the type as listed: any other
    // word would send the test's reports the wrong way. None given (or a blank) is no type.
    if (!Trim(txtrpty->text()).isEmpty()) {
        const QString listed = listedReportType(txtrpty->text());
        if (listed.isEmpty())
            return refuse(QStringLiteral("REPORT TYPE MUST BE Value Based OR Descriptive"), txtrpty);
        txtrpty->setText(listed);
    }
    // A blank place counts as filled.
    if (txt_test_place->text().isEmpty())
        return refuse(QStringLiteral("TEST DONE IN IS FIELD IS EMPTY"), txt_test_place);
    // A price is stored as the number it shows, or not at all: "1,25" or "4O" is refused
    // rather than stored as some other price.
    for (QLineEdit* b : {TXTPR, TXTPR_CG, TXTPR_LAB})
        if (!isPriceText(b->text()))
            return refuse(QStringLiteral("RATE IS NOT A NUMBER"), b);
    for (int r = 1; r <= kTemplateLines && !isTemplateEnd(MF3->TextMatrix(r, ColDescription)); ++r)
        for (int c : {int(ColPriceGen), int(ColPriceCgs), int(ColPriceLab)})
            if (!isPriceText(MF3->TextMatrix(r, c))) {
                MF3->setCell(r, c);
                return refuse(QStringLiteral("RATE IS NOT A NUMBER"), MF3);
            }
    return true;
}

bool FRMTEJE::SAVE()
{
    if (!headerReadyToSave())
        return false;
    const auto code = testCode(TCODE->text());
    const bool older = olderEdition();
    if (!connect())
        return failSave(db::notOpenReason(db_.database()));
    const QSqlDatabase d = db_.database();
    QString error;

    if (auto* notes = Forms().form<FRMNT>(FRMNT::Name); notes && notes->owner == this)
        notes_ = notes->texts();
    TestDefinition t;
    t.name = TESTDT->text();
    t.code = *code;
    t.loadedCode = CUR_T_CODE;
    t.type = TXTTY->text();
    t.price = TXTPR->text();
    t.priceCgs = TXTPR_CG->text();
    t.priceLab = TXTPR_LAB->text();
    t.lines = TXTLINE->text();
    t.heading = TXTTEST_HD->text();
    t.group = tgn;
    t.groupCode = TXT_GP_CODE->text();
    t.reportType = txtrpty->text();
    t.place = txt_test_place->text();
    t.reportName = older ? QString() : TXT_RPT_NM->text();
    t.akey = CUR_AKEY;
    t.dv = CUR_DV;
    t.pv = tpv;
    t.notes = notes_;
    for (int r = 1; r <= kTemplateLines; ++r) {
        std::array<QString, 13> line;
        for (int c = 0; c <= kTemplateCells; ++c)
            line[c] = MF3->TextMatrix(r, c);
        t.grid << line;
    }
    const TestRows rows = buildTestRows(t, G().CUR_USER_NAME, G().CUR_USER_TYPE,
                                        QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    if (!storeTest(d, t, rows, edition(), &error))
        return failSave(error);

    // What the screen shows of the stored test.
    if (Trim(t.type) == QLatin1String("Single"))
        for (QLineEdit* b : {TXTPR, TXTPR_CG, TXTPR_LAB})
            if (!(priceOf(b->text()) > 0))
                b->setText(QStringLiteral("0"));
    showGroup();
    TCODE->setText(codeText(*code));
    CUR_T_CODE = *code;
    for (int i = 0; i < 10; ++i)
        NOTE_LINES()[i] = rows.dnote[i + 1].toString();
    return true;
}

}  // namespace kesta
