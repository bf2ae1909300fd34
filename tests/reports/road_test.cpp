// One patient from the bill to the printed report, driven by keys on the report form: the
// bill stored by the bill save, its report found by reference number, results typed with a
// calculated row, saved by PRINT or PRINT PREVIEW, chosen in the print choice and printed;
// with no printer installed the pages become a PDF in prints/, and the bill's line is
// marked printed.
#include "reports/load_fixture.h"
#include "reports/road_bill.h"
#include "support/RecordingPrompter.h"
#include "../platform/report/ReportTestSupport.h"

#include "common/AppPaths.h"
#include "reports/printlayout/PrintChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QStandardPaths>

using namespace kesta;
using namespace kesta::test;

namespace {

// Grid rows of the bill's first test: a heading and a spacer, then its template.
enum Row { TotalBili = 3, DirectBili, IndirectBili, Albumin };

}  // namespace

class ReportRoad : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        setSetting("D_BILRU_CAL", 3);
        setSetting("D_RPT_TY_RNTM", 0);
        setSetting("D_BL_CL", 0);
        setSetting("D_DUE_RPT", 0);
        setSetting("D_END_RPT", 1);
        setSetting("D_PRINT_MOD", "D");
        setSetting("D_FT_SZ", 10);
        setSetting("D_MTHD_SHOW", 0);
        // The printer is the system's default, of which this machine has none.
        setSetting("d_kot_printer", "");
    }

    // The templates of the two tests and the bill saved as the bill screen saves it.
    void saveTheBill(const QString& due = QStringLiteral("0"))
    {
        addPrintValue("LFT", "BIOCHEMISTRY");
        addPrintValue("TSH", "BIOCHEMISTRY");
        struct L {
            const char* d;
            const char* normal;
            const char* code;
        };
        int t = 1;
        for (const L& l : {L{"BILIRUBIN TOTAL", "0.2-1.2", "NTB"}, L{"BILIRUBIN DIRECT", "0-0.3", "NDB"},
                           L{"BILIRUBIN INDIRECT", "0.1-1.0", "NINDB"}, L{"ALBUMIN", "3.5-5.0", "N"}})
            addTemplate({.test = "LFT", .tsCode = "12", .tCode = t++, .description = QString::fromLatin1(l.d),
                         .normal = QString::fromLatin1(l.normal), .type = " ", .unit = "mg/dl",
                         .style = QString::fromLatin1(l.code), .reportName = "LIVER"});
        addTemplate({.test = "TSH", .tsCode = "13", .tCode = 1, .description = "TSH", .normal = "0.4-4.0",
                     .type = " ", .unit = "uIU/ml", .style = "N"});

        const billing::SaveResult saved = billing::saveBill(data(), roadBillDraft(due), {});
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
        ASSERT_EQ(saved.billNo, 57);
    }

    FRMRP* openOnTheBill()
    {
        FRMRP* f = openForm();
        if (!f)
            return nullptr;
        f->TXTRDT->setFocus();
        f->TXTRDT->setText("05/03/2024");
        findByReference(f);
        EXPECT_EQ(f->txtname->text(), "KAVYA NAIR");
        EXPECT_EQ(f->MF3->TextMatrix(TotalBili, 1), "BILIRUBIN TOTAL");
        EXPECT_EQ(QApplication::focusWidget(), f->MF3);
        return f;
    }

    // From the date box: Enter, CHANGE, the reference number and Enter.
    static void findByReference(FRMRP* f)
    {
        ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
        findBillByReference(f, "17");
    }

    // F10 on the grid goes to PRINT, F11 to PRINT PREVIEW.
    static void goToPrint(FRMRP* f, Qt::Key key)
    {
        f->MF3->setFocus();
        pressKey(key);
        ASSERT_EQ(QApplication::focusWidget(), key == Qt::Key_F10 ? f->Command1 : f->Command6);
    }

    static void enterValue(FRMRP* f, int row, const QString& text)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, 3);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }

    // Total and direct bilirubin typed; Enter on the indirect row works it out.
    static void typeResults(FRMRP* f)
    {
        enterValue(f, TotalBili, "1.5");
        typeKeys("0.4");
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF3->Row(), int(IndirectBili));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF3->TextMatrix(IndirectBili, 3), "1.1");
        enterValue(f, Albumin, "4.2");
    }

    // Selects the entries of the print choice by keys: each one made current, Space toggles it.
    static void choose(FRMRP* f, const QList<int>& entries)
    {
        f->RLIST->setFocus();
        for (int i : entries) {
            f->RLIST->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            pressKey(Qt::Key_Space);
        }
    }

    QStringList marks() { return column("SELECT RPT_REM FROM SALES WHERE BILL_NO = 57 ORDER BY SL"); }
};

TEST_F(ReportRoad, BillToPrintedReportByKeys)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    saveTheBill();
    FRMRP* f = openOnTheBill();
    ASSERT_NE(f, nullptr);
    typeResults(f);

    // PRINT takes any key: the report is saved and the print choice opens with the bill's tests.
    goToPrint(f, Qt::Key_F10);
    pressKey(Qt::Key_P);
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_EQ(f->PREVIEW_FLAG, 0);
    ASSERT_EQ(f->RLIST->count(), 2);
    EXPECT_EQ(f->RLIST->item(0)->data(reports::kTestCodeRole).toString(), "12");
    EXPECT_EQ(f->RLIST->item(0)->data(reports::kTestNameRole).toString(), "LFT");
    EXPECT_EQ(f->RLIST->item(1)->data(reports::kTestCodeRole).toString(), "13");
    // The typed and calculated results are stored under the bill.
    EXPECT_EQ(column("SELECT TEST_V FROM PER_DT WHERE REF_NO = 17 AND BILL_NO = 57 AND TS_CODE = '12' "
                     "ORDER BY T_CODE"),
              (QStringList{"1.5", "0.4", "1.1", "4.2"}));

    // Only LFT chosen; OK by Space.
    choose(f, {0});
    RecordingPrompter log(true);
    Prompter::install(&log);
    f->CMDOK->setFocus();
    pressKey(Qt::Key_Space);
    Prompter::install(&prompts);

    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
    ASSERT_TRUE(log.shown.at(0).startsWith(prefix)) << log.shown.at(0).toStdString();
    const QFileInfo pdf(log.shown.at(0).mid(prefix.size()));
    ASSERT_TRUE(pdf.exists());
    EXPECT_EQ(pdf.absolutePath(), QFileInfo(AppPaths::printsDir()).absoluteFilePath());
    const QString text = reporttest::pdfText(pdf.absoluteFilePath());
    for (const char* s : {"KAVYA NAIR", "BILIRUBIN TOTAL", "1.5", "0.4", "1.1", "4.2", "End of Report"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    // The test not chosen is not on the report.
    EXPECT_FALSE(text.contains(QStringLiteral("uIU/ml"))) << text.toStdString();

    // The chosen test's line of this bill is marked, the other line is not; the frame closes.
    EXPECT_EQ(marks(), (QStringList{reports::kPrintedMark, " "}));
    EXPECT_EQ(f->TXTINV->text(), "LFT ");
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);

    // Loaded again, the saved results come back and the print choice shows the mark. The grid
    // emptied since the save is a change the reload gives up, so it is asked first.
    f->FCLEAN();
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    findByReference(f);
    EXPECT_EQ(f->MF3->TextMatrix(IndirectBili, 3), "1.1");
    ASSERT_EQ(f->RLIST->count(), 2);
    EXPECT_TRUE(f->RLIST->item(0)->text().contains(reports::kPrintedMark)) << f->RLIST->item(0)->text().toStdString();
    EXPECT_FALSE(f->RLIST->item(1)->text().contains(reports::kPrintedMark));
}

TEST_F(ReportRoad, PreviewMarksNothingAndDuesStopThePrint)
{
    saveTheBill(QStringLiteral("150"));
    FRMRP* f = openOnTheBill();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->BILL_DUE, 15000);
    typeResults(f);

    // PRINT PREVIEW empties the investigation box before the save and sets the preview flag.
    goToPrint(f, Qt::Key_F11);
    pressKey(Qt::Key_Space);
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_EQ(f->PREVIEW_FLAG, -1);
    EXPECT_EQ(column("SELECT DISTINCT D_INVESTI FROM TEMP_DT"), QStringList{""});
    EXPECT_EQ(column("SELECT COUNT(*) FROM PER_DT WHERE REF_NO = 17 AND BILL_NO = 57"), QStringList{"4"});

    // Dues refuse the print: nothing is written or marked, and the frame closes over the
    // results, the grid taking the focus.
    choose(f, {0, 1});
    prompts.expect(QStringLiteral("YOUR REPORT IS PENDING CLEAR DUES  Rs./ 150"));
    f->CMDOK->setFocus();
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(marks(), (QStringList{" ", " "}));

    // Allowed with dues, a preview opens and marks nothing.
    setSetting("D_DUE_RPT", 1);
    goToPrint(f, Qt::Key_F11);
    pressKey(Qt::Key_Space);
    ASSERT_TRUE(f->Frame1->isVisible());
    // The tests chosen before are still chosen.
    ASSERT_TRUE(f->RLIST->item(0)->isSelected() && f->RLIST->item(1)->isSelected());
    f->CMDOK->setFocus();
    pressKey(Qt::Key_Space);
    EXPECT_EQ(marks(), (QStringList{" ", " "}));
    EXPECT_EQ(f->TXTINV->text(), "LFT ,TSH ");
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT_PRINT WHERE TEST_V = '------End of Report------'"),
              QStringList{"1"});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != f && w->isVisible() && w->inherits("kesta::ReportPreview"))
            w->close();
}

TEST_F(ReportRoad, PrintNeedsADateAndSelectAllInverts)
{
    saveTheBill();
    FRMRP* f = openOnTheBill();
    ASSERT_NE(f, nullptr);
    typeResults(f);
    f->TXTRDT->setText("31/02/2024");
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
    goToPrint(f, Qt::Key_F10);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    EXPECT_EQ(column("SELECT COUNT(*) FROM PER_DT"), QStringList{"0"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT"), QStringList{"0"});

    f->TXTRDT->setText("05/03/2024");
    pressEnter(f->TXTRDT);
    goToPrint(f, Qt::Key_F10);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(column("SELECT COUNT(*) FROM PER_DT"), QStringList{"4"});
    ASSERT_EQ(f->RLIST->count(), 2);
    choose(f, {1});
    f->XMD_SEL->click();
    EXPECT_TRUE(f->RLIST->item(0)->isSelected());
    EXPECT_FALSE(f->RLIST->item(1)->isSelected());
    f->XMD_SEL->click();
    EXPECT_FALSE(f->RLIST->item(0)->isSelected());
    EXPECT_TRUE(f->RLIST->item(1)->isSelected());
    EXPECT_EQ(f->RLIST->currentRow(), 1);
}
