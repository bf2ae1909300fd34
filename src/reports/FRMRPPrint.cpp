// The report form's save and print path: PRINT and PRINT PREVIEW turn the screen into the
// desk's print rows and the bill's saved results and open the print choice; OK and
// DESCRIPTIVE print the chosen tests and mark them printed on the bill; and the notice
// buttons beside the grid.
//
// The desk's print rows (TEMP_DT, TEMP_DT_PRINT) are temporary tables of the form's own data
// connection, so one connection serves as both the print and the data database here and no
// other desk can mix its rows into this one's.
#include "reports/FRMRP.h"

#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "labtests/FRMNT.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "reports/ReportLoadState.h"
#include "reports/print/DesignerPrint.h"
#include "reports/printlayout/LayoutPrint.h"
#include "reports/older/OlderReport.h"
#include "reports/printlayout/PrintChoice.h"
#include "reports/save/ReportNotice.h"

#include <QGroupBox>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kesta {

using namespace reports;

namespace {


inline const QString kDateNotCorrect = QStringLiteral("DATE IS NOT CORRECT");
inline const QString kNoLayout = QStringLiteral("NO PRINT LAYOUT FITS THIS REPORT");
inline const QString kNothingToPrint = QStringLiteral("NOTHING TO PRINT");

// Where the pages went, for the user: only a PDF written in place of a missing printer is
// worth a message.
void tellPdf(const PrintResult& print)
{
    if (!print.pdfPath.isEmpty())
        MsgBox(print.savedAsPdfText());
}

}  // namespace

void FRMRP::wirePrint()
{
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command1).KeyPress = [this](int& k) { Command1_KeyPress(k); };
    VbEvents::on(Command6).Click = [this] { Command6_Click(); };
    VbEvents::on(Command6).KeyPress = [this](int& k) { Command6_KeyPress(k); };
    VbEvents::on(XMD_SEL).Click = [this] { XMD_SEL_Click(); };
    VbEvents::on(RLIST).KeyPress = [this](int& k) { RLIST_KeyPress(k); };
    VbEvents::on(CMDOK).Click = [this] { CMDOK_Click(); };
    VbEvents::on(CMDOK).KeyPress = [this](int& k) { CMDOK_KeyPress(k); };
    VbEvents::on(CMD_R_C).Click = [this] { CMD_R_C_Click(); };
    VbEvents::on(SEND).Click = [this] { SEND_Click(); };
    VbEvents::on(cmd_clear).Click = [this] { cmd_clear_Click(); };
    VbEvents::on(CMDEXTR).Click = [this] { CMDEXTR_Click(); };
    VbEvents::on(CMDBILL).Click = [this] { CMDBILL_Click(); };
    VbEvents::on(CMDUT).Click = [this] { CMDUT_Click(); };
}

// ---- what a save reads ---------------------------------------------------------------------

ReportHeaderValues FRMRP::headerValues() const
{
    ReportHeaderValues h;
    h.title = txtmr->text();
    h.name = txtname->text();
    h.age = txtage->text();
    h.ageUnitSex = txtyfm->text();
    h.card = TXTCARD->text();
    // The report is the loaded bill's: its own day and number, also when the date box shows
    // another day's list by now.
    h.dateBox = dmySlash(loaded_.billDate);
    h.reportDate = txtcdt->displayText();
    h.ref = TXTREF->text();
    h.billNo = QString::number(loaded_.billNo);
    h.specimen = TXTSPECI->text();
    h.investigation = TXTINV->text();
    h.doctor = TXTDR->text();
    h.mobile = txtmob->text();
    return h;
}

QList<GridRow> FRMRP::gridRows() const
{
    QList<GridRow> rows;
    for (int r = 1; r < MF3->Rows(); ++r) {
        GridRow row;
        for (int c = 1; c < MF3->Cols(); ++c)
            row.cells[c] = MF3->TextMatrix(r, c);
        // The flag cell is what marks a value (F12, the range check and a loaded result set it
        // with the value's colour); the colour only shows it.
        row.marked = Val(row.cells[calc::GridCol::Highlight]) > 0;
        rows << row;
        // Nothing below the end marker belongs to the report.
        if (gridlines::isEndLine(row.cells[1], gridlines::kReportGridEnd))
            break;
    }
    return rows;
}

void FRMRP::writeHeaderBack(const ReportHeaderValues& h)
{
    // Only what the save changed is written, so that no box's change rule runs for nothing.
    const auto put = [](QLineEdit* box, const QString& text) {
        if (box->text() != text)
            box->setText(text);
    };
    put(txtmr, h.title);
    put(txtname, h.name);
    put(txtage, h.age);
    put(txtyfm, h.ageUnitSex);
    put(TXTCARD, h.card);
    put(TXTREF, h.ref);
    put(TXTSPECI, h.specimen);
    put(TXTINV, h.investigation);
    put(TXTDR, h.doctor);
    put(txtmob, h.mobile);
}

void FRMRP::fillPrintChoice()
{
    RLIST->clear();
    for (const PrintChoiceEntry& e : printChoiceEntries(loadedLines_)) {
        auto* item = new QListWidgetItem(e.display, RLIST);
        item->setData(kTestCodeRole, e.testCode);
        item->setData(kTestNameRole, e.testName);
    }
}

// ---- PRINT and PRINT PREVIEW ---------------------------------------------------------------

void FRMRP::saveAndChoose(bool preview)
{
    // Results are saved only onto the bill the form loaded: after NEXT, or a reference that
    // found no bill, the boxes may still show an earlier bill's number.
    if (!billLoaded()) {
        MsgBox(kNoBillLoaded);
        return;
    }
    if (!readReportBoxDate(TXTRDT->displayText())) {
        MsgBox(kDateNotCorrect);
        TXTRDT->setFocus();
        return;
    }
    if (preview)
        TXTINV->clear();

    // The notes window's boxes when it is open, the report's note lines otherwise.
    std::array<QString, 10> noteBoxes = NOTE_LINES();
    if (FRMNT* notes = Forms().form<FRMNT>(FRMNT::Name))
        noteBoxes = notes->texts();

    const QList<GridRow> grid = gridRows();
    const ReportDeskGlobals& rp = RP();
    const WorkRows work = buildWorkRows(grid, headerValues(),
                                        WorkRowSettings::fromSettings({rp.PATH_A1, rp.PATH_A2, rp.PATH_A3, rp.PATH_C1},
                                                                      edition()),
                                        noteBoxes);
    writeHeaderBack(work.header);
    NOTE_LINES() = work.notes;

    // Whatever stops the save stops the print: a report is printed and marked printed only
    // with its results stored, and never from print rows this save could not write.
    const auto endPrint = [this](const QString& message) {
        Frame1->hide();
        MsgBox(message);
    };
    db_.reconnect();
    const QSqlDatabase db = db_.database();
    QString error;
    if (!writeWorkRows(db, work.rows, &error) || (preview && !stampGroupNames(db, db, &error))) {
        endPrint(error);
        return;
    }

    const SaveOutcome saved = saveResults(db, loaded_, grid, work.header, NOTE_LINES(),
                                          SaveContext{G().CUR_TEST_NAME, SEL_DOCTOR, G().CUR_USER_NAME,
                                                      G().CUR_USER_TYPE});
    if (saved.status != SaveOutcome::Status::Saved) {
        endPrint(saved.message);
        return;
    }
    writeHeaderBack(saved.header);
    resultsAtRest_ = typedResults();

    PREVIEW_FLAG = preview ? -1 : 0;
    // The load fills the list; a list emptied since is filled again from the bill's lines.
    if (RLIST->count() == 0 && !loadedLines_.isEmpty())
        fillPrintChoice();
    keepPrintChoiceInside();
    Frame1->show();
    Frame1->raise();
    // The choice is worked from the keys: the list takes the focus on its first test, Space
    // ticks or unticks the test under the cursor, and Tab leads on to OK.
    RLIST->setFocus();
    if (RLIST->count() > 0 && RLIST->currentRow() < 0)
        RLIST->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void FRMRP::Command1_Click() { saveAndChoose(false); }

void FRMRP::Command1_KeyPress(int& keyAscii)
{
    // Any key on PRINT prints, Esc included; the key itself goes no further.
    keyAscii = 0;
    saveAndChoose(false);
}

void FRMRP::Command6_Click() { saveAndChoose(true); }

void FRMRP::Command6_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    }
}

// ---- the print choice ----------------------------------------------------------------------

void FRMRP::XMD_SEL_Click()
{
    for (int i = 0; i < RLIST->count(); ++i) {
        RLIST->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        QListWidgetItem* item = RLIST->item(i);
        item->setSelected(!item->isSelected());
    }
}

void FRMRP::RLIST_KeyPress(int& keyAscii)
{
    // Only Esc: printing is OK's, so that no stray key sends a report to the printer.
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    }
}

void FRMRP::CMDOK_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    }
}

void FRMRP::CMDOK_Click() { printChosen(false); }

void FRMRP::CMD_R_C_Click() { printChosen(true); }

void FRMRP::printChosen(bool descriptive)
{
    if (descriptive)
        DESCRIPTIVE_FLAG = true;
    const bool older = edition() == Edition::Sms;
    PrintChoiceSettings settings = PrintChoiceSettings::fromSettings();
    // The older edition's descriptive print keeps the report medium the settings or the last
    // OK print chose.
    if (older && descriptive)
        settings.askHeader = false;
    const PrintAnswers answers = askPrintQuestions(settings);
    if (answers.reportMedium)
        S().G_D_RPT_TY = int16_t(*answers.reportMedium);
    PLAIN_PRINT_FLAG = answers.plain;
    if (const auto refusal = duesRefusal(BILL_DUE, settings)) {
        // Nothing is printed: the choice closes so that the results it covers can be seen
        // and typed on (the grid takes the focus first, so it passes through no button).
        MF3->setFocus();
        Frame1->hide();
        MsgBox(*refusal);
        return;
    }

    QList<PrintChoiceEntry> chosen;
    for (int i = 0; i < RLIST->count(); ++i) {
        const QListWidgetItem* item = RLIST->item(i);
        if (item->isSelected())
            chosen << PrintChoiceEntry{item->text(), item->data(kTestNameRole).toString(),
                                       item->data(kTestCodeRole).toString()};
    }

    // The newer edition's descriptive print carries no end row: its layouts (one per test)
    // close the report themselves. The older edition prints both runs on the named layouts,
    // which end with the end row.
    std::optional<EndRowHeader> endRow;
    if (settings.endRow && (!descriptive || older)) {
        const ReportDeskGlobals& rp = RP();
        const WorkRowSettings ws =
            WorkRowSettings::fromSettings({rp.PATH_A1, rp.PATH_A2, rp.PATH_A3, rp.PATH_C1}, edition());
        EndRowHeader e;
        e.specimen = TXTSPECI->text();
        e.patient = Trim(txtmr->text()) + QLatin1Char(' ') + Trim(txtname->text());
        e.age = Trim(txtage->text()) + QLatin1Char(' ') + Trim(txtyfm->text());
        e.dateBox = dmySlash(loaded_.billDate);
        e.ref = TXTREF->text();
        e.reportDate = txtcdt->displayText();
        e.doctor = TXTDR->text();
        e.mobile = txtmob->text();
        e.pathologist = ws.pathologist;
        e.footer = ws.footer;
        e.labName = ws.labName;
        e.address = ws.address;
        endRow = e;
    }

    db_.reconnect();
    const QSqlDatabase db = db_.database();
    QString error;
    const std::optional<ChosenPrint> print = fillPrintRows(db, chosen, TXTREF->text(), endRow, &error, edition());
    if (!print) {
        MsgBox(error);
        return;
    }
    TXTINV->setText(print->investigation);

    const bool preview = PREVIEW_FLAG == -1;
    const PrintRoute route = printRoute(settings);
    if (route.designers) {
        const std::optional<ReportRows> rows = readChosenRows(db, &error);
        Pathologists pathologists;
        if (!rows || !readPathologists(db, pathologists, &error)) {
            MsgBox(error);
            Command1->setFocus();
            return;
        }
        ResultReport report;
        report.rows = *rows;
        for (const QString& line : NOTE_LINES())
            report.noteLines << line;
        report.testName = G().CUR_TEST_NAME;
        ReportHeader& h = report.header;
        h.refNo = TXTREF->text();
        h.billNo = QString::number(loaded_.billNo);
        h.billDate = dmySlash(loaded_.billDate);
        h.billTime = RP_BILL_TIME;
        h.reportDate = txtcdt->displayText();
        h.doctor = TXTDR->text();
        h.title = txtmr->text();
        h.name = txtname->text();
        h.age = txtage->text();
        h.ageUnitSex = txtyfm->text();
        h.specimen = TXTSPECI->text();
        h.card = TXTCARD->text();
        h.investigations = TXTINV->text();
        report.pathologists = pathologists;
        report.preview = preview;

        const ResultPrintOutcome out = printResultReportAsSet(report);
        switch (out.outcome) {
        case ResultPrintOutcome::Outcome::Printed:
            if (!markPrinted(db, loaded_.billNo, loaded_.billDate, print->testCodes, &error))
                MsgBox(error);
            tellPdf(out.print);
            break;
        case ResultPrintOutcome::Outcome::Failed: MsgBox(out.error); break;
        case ResultPrintOutcome::Outcome::NothingToPrint: MsgBox(kNothingToPrint); break;
        case ResultPrintOutcome::Outcome::Previewed: markWhenPreviewPrinted(out.preview, print->testCodes); break;
        }
        Command1->setFocus();
    } else {
        const LayoutChoice choice = LayoutChoice::fromSettings(PLAIN_PRINT_FLAG, DESCRIPTIVE_FLAG);
        std::optional<QString> layout;
        if (descriptive && !older) {
            // The first print row names the descriptive layout, also when it names none: the
            // rows are never put on the layout of the test printed before. Only an empty
            // print keeps the name of the last one.
            if (print->rows > 0)
                DES_RPT_NAME = print->firstReportName;
            layout = descriptiveLayoutName(choice, DES_RPT_NAME);
        } else {
            layout = layoutNameFor(choice);
        }
        if (!layout) {
            MsgBox(kNoLayout);
        } else {
            LayoutPrintRequest request;
            request.layout = *layout;
            request.labFolder = P_FILE->text();
            request.printer = S().G_D_KOT_PRINTER;
            request.margins = LayoutMargins::fromSettings(S().G_D_RPT_TY >= 1);
            request.preview = preview;
            const LayoutPrintOutcome out =
                printChosenOnLayout(db, db, request, PrintedBill{loaded_.billNo, loaded_.billDate, print->testCodes});
            switch (out.outcome) {
            case LayoutPrintOutcome::Outcome::Printed:
                if (!out.error.isEmpty())
                    MsgBox(out.error);
                tellPdf(out.print);
                break;
            case LayoutPrintOutcome::Outcome::Failed: MsgBox(out.error); break;
            case LayoutPrintOutcome::Outcome::NothingToPrint: MsgBox(kNothingToPrint); break;
            case LayoutPrintOutcome::Outcome::Previewed:
                markWhenPreviewPrinted(out.preview, print->testCodes);
                break;
            }
        }
    }

    Frame1->hide();
    if (!descriptive)
        TXTRDT->setFocus();
}

void FRMRP::markWhenPreviewPrinted(ReportPreview* preview, const QStringList& testCodes)
{
    if (!preview)
        return;
    // The preview keeps the bill it shows: printing from it marks that bill's tests, also
    // after another bill was loaded or the form was closed. A window closed unprinted marks
    // nothing.
    const QSqlDatabase db = db_.database();
    const qint64 billNo = loaded_.billNo;
    const QDate day = loaded_.billDate;
    QObject::connect(preview, &ReportPreview::printed, preview, [db, billNo, day, testCodes](const PrintResult&) {
        QString error;
        if (!markPrinted(db, billNo, day, testCodes, &error))
            MsgBox(QStringLiteral("THE REPORT PRINTED, BUT THE BILL COULD NOT BE MARKED PRINTED: ") + error);
    });
}

// ---- notices -------------------------------------------------------------------------------

void FRMRP::SEND_Click()
{
    // One message at a time: SEND stays off until the gateway has answered.
    SEND->setEnabled(false);
    QPointer<QPushButton> send = SEND;
    const bool sent = sendReportReady(txtmob->text(), TXT_MSG->toPlainText(), this, [send](const net::SmsResult&) {
        if (send)
            send->setEnabled(true);
    });
    if (!sent)
        SEND->setEnabled(true);
}

void FRMRP::cmd_clear_Click()
{
    TXT_MSG->clear();
    TXT_MSG->setFocus();
}

void FRMRP::CMDEXTR_Click()
{
    // The older edition has no browser setting: the desktop's browser opens its own address.
    if (edition() == Edition::Sms) {
        older::openChat(net::LinkConfig::fromIni().whatsAppChat, txtmob->text());
        return;
    }
    openChat(S().G_D_CROM_FL, net::LinkConfig::fromIni(), txtmob->text());
}

void FRMRP::CMDBILL_Click()
{
    if (edition() == Edition::Sms) {
        leaveFor(forms::FRMBILL);
        return;
    }
    openWebMail(S().G_D_CROM_FL, net::LinkConfig::fromIni());
}

void FRMRP::CMDUT_Click()
{
    if (edition() == Edition::Sms) {
        leaveFor(forms::FRMUT);
        return;
    }
    openMakerPage(S().G_D_CROM_FL, net::LinkConfig::fromIni());
}

void FRMRP::leaveFor(const QString& form)
{
    // Results typed since the last save are asked about as on closing the window.
    if (!Form_QueryUnload())
        return;
    quitting_ = true;
    Unload();
    Forms().show(form);
}

}  // namespace kesta
