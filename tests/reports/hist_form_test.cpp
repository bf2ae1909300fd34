// The histopathology form driven by keys: opening from the launcher and on a bill, finding the
// bill by reference number and date, the grid's keys, saving, reopening and printing.
#include "support/DeskTest.h"
#include "support/RecordingPrompter.h"
#include "support/Retype.h"
#include "support/BillChanges.h"
#include "support/TestServer.h"

#include "../billing/SampleDraft.h"
#include "billing/BillCancel.h"
#include "billing/BillSave.h"
#include "billing/StoredBill.h"
#include "common/AppPaths.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/HandOver.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "masters/FRMWI.h"
#include "reports/FRMRP_D.h"
#include "reports/OpensOnBill.h"
#include "reports/ReportLoad.h"
#include "reports/ReportLoadState.h"
#include "reports/hist/FRMHIST.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace kesta;
using namespace kesta::test;
using kesta::reports::hist::kRefAndDateMust;

namespace {

class HistoForm : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        standIns({"FRMI", "FRMRPL", "FRMUT"}, VbForm::Kind::MdiChild);
        G().CUR_TEST_NAME = "HISTOPATH";
        G().RDT_FLAG = -1;
        G().LOGIN_USER_NAME = "DESK";
        G().LOGIN_USER_TYPE = "ADM";
        sql("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE, DV, PV) VALUES (1, 'H', 'HISTOPATH', "
            "'Descriptive', 'BIOPSY', 'HISTOPATHOLOGY REPORT')");
        const char* lines[][6] = {
            {"GROSS", "", "", " ", " ", "Y"},          {"Size", "", "", "ESC", " ", "N"},
            {"Colour", "greyish", "", "ESC", " ", "N"}, {"IMPRESSION", "", "", " ", " ", "Y"},
            {"Result", "", "", "RESULTS", " ", "N"},
        };
        int code = 1;
        for (const auto& l : lines)
            sql("INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE) "
                "VALUES ('HISTOPATH', ?, ?, ?, ?, ?, ?, ?)",
                {code++, l[0], l[1], l[2], l[3], l[4], l[5]});
        sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('RAMAN', 'Dr.')");
        sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('MEHTA', 'Dr.')");
        // Reference 17 on two days, as when references restart each day.
        store("17", "05/03/2024", "1", "RAVI");
        store("17", "06/03/2024", "2", "SITA");
        setSetting("D_REF_DT", 1);
    }
    void TearDown() override
    {
        G().CUR_TEST_NAME.clear();
        DeskTest::TearDown();
    }
    void store(const QString& ref, const QString& date, const QString& no, const QString& name,
               const QString& paid = "340")
    {
        billing::BillDraft d = sampleDraft();
        d.ref = ref;
        d.billDate = date;
        d.billNo = no;
        d.name = name;
        d.payment = paid;
        const billing::SaveResult r = billing::saveBill(programDb(), d, billing::SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    FRMHIST* open()
    {
        auto* f = qobject_cast<FRMHIST*>(Forms().show(forms::FRMHIST));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // The reference and the bill date typed as a desk user does, ending in the name box.
    void findByKeys(FRMHIST* f, const QString& ref, const QString& date)
    {
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(ref);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
        typeKeys(date);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTRDTW);
        pressKey(Qt::Key_Return);
    }
    static QString cell(FRMHIST* f, int r, int c) { return f->MF3->TextMatrix(r, c); }
    // SAVE pressed on a report that saves: the form says so.
    void saveByButton(FRMHIST* f)
    {
        prompts.expect(QStringLiteral("REPORT SAVED"));
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        prompts.verifyDone();
    }
    // Types a value into the grid's VALUE cell of row r through the cell editor.
    static void typeValue(FRMHIST* f, int r, const QString& text)
    {
        f->MF3->setFocus();
        f->MF3->setCell(r, 2);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }
    // Every saved line of every report, with the bill it is kept under.
    QStringList allSaved()
    {
        return column("SELECT REF_NO || '/' || REC_DT || '/' || COALESCE(CAST(BILL_NO AS TEXT), 'NULL') || '/' || "
                      "S_CODE || '/' || TEST_V || '/' || P_NAME FROM PERH_DT ORDER BY REF_NO, REC_DT, S_CODE");
    }
    QStringList saved(const QString& date)
    {
        return column("SELECT TEST_V FROM PERH_DT WHERE REF_NO = 17 AND REC_DT = ? ORDER BY S_CODE", {date});
    }
    static QString pdfText(const QString& path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(HistoForm, OpensOnTheTemplateWithAnEmptyPatient)
{
    RP().SEL_NAME = "EARLIER PATIENT";
    RP().SEL_REF_NO = "17";
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), "17");
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->TXTINV->text(), "BIOPSY");
    EXPECT_EQ(f->TXTSPECI->text(), "");
    EXPECT_EQ(f->TXTRDT->text(), dmySlash(QDate::currentDate()));
    EXPECT_EQ(cell(f, 3, 2), "greyish");
    EXPECT_EQ(cell(f, 5, 4), "RESULTS");
    EXPECT_EQ(cell(f, 6, 1), "");
    EXPECT_EQ(f->DLIST->count(), 3);
    EXPECT_EQ(f->DLIST->item(0)->text(), " SELF");
}

TEST_F(HistoForm, ReferenceAndDateFindThatDaysBill)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "06/03/2024");
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_EQ(f->txtname->text(), "Mr. SITA");
    EXPECT_EQ(f->txtage->text(), "35 Yrs./M");
    EXPECT_EQ(f->TXTDR->text(), "Dr. RAMAN");
    EXPECT_EQ(f->TXTRDT->text(), "06/03/2024");

    // An unknown reference, an empty one and one that is no number keep the form open.
    struct Case {
        const char* ref;
        QString message;
    };
    for (const Case& c : {Case{"99", "REFRENCE NO NOT FOUND PLEASE ENTER VALID REF. NO."},
                          Case{"1A", reports::hist::kRefNotNumber}}) {
        prompts.expect(c.message);
        findByKeys(f, c.ref, "06/03/2024");
        EXPECT_TRUE(Forms().isLoaded(forms::FRMHIST));
        EXPECT_EQ(QApplication::focusWidget(), f->TXTREF) << c.ref;
    }
    // An empty reference cannot even leave its box.
    f->TXTREF->clear();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);

    prompts.expect(reports::hist::kDateNotCorrect);
    f->TXTRDT->setFocus();
    typeKeys("31/02/2024");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
}

TEST_F(HistoForm, CancelledBillIsRefused)
{
    sql("UPDATE SALES SET RPT_REM = 'CANCELLED' WHERE BILL_NO = 2");
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    prompts.expect(reports::kCancelledMessage);
    EXPECT_FALSE(showFormOnBill(forms::FRMHIST, "17", QDate(2024, 3, 6)));
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->billNo(), 0);
}

TEST_F(HistoForm, GridKeys)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->MF3->setFocus();

    // Typing on a free-text line continues its value; Enter writes it and moves down.
    f->MF3->setCell(3, 2);
    typeKeys(" and firm");
    ASSERT_TRUE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cell(f, 3, 2), "greyish and firm");
    EXPECT_EQ(f->MF3->Row(), 4);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);

    // A key on a heading line only moves down.
    f->MF3->setCell(1, 2);
    typeKeys("x");
    EXPECT_EQ(f->MF3->Row(), 2);
    EXPECT_EQ(cell(f, 1, 2), "");

    struct Case {
        Qt::Key key;
        int row, col;
        QStringList lineAfter;  // columns 1 to 6 of the row
    };
    const Case cases[] = {
        {Qt::Key_F6, 3, 2, {"Colour", "", "ref", "ESC", "", "N"}},
        {Qt::Key_F9, 5, 3, {"", "", "ref", "RESULTS", "", "N"}},
    };
    for (const Case& c : cases) {
        f->MF3->setCell(c.row, c.col);
        f->MF3->setTextMatrix(c.row, 2, "value");
        f->MF3->setTextMatrix(c.row, 3, "ref");
        pressKey(c.key);
        QStringList line;
        for (int col = 1; col <= 6; ++col)
            line << cell(f, c.row, col);
        EXPECT_EQ(line, c.lineAfter) << c.key;
    }

    // Enter in a column short of the last moves down; in the last it goes to VALUE.
    f->MF3->setCell(2, 3);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->Row(), 3);
    EXPECT_EQ(f->MF3->Col(), 3);
    f->MF3->setCell(2, 6);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->Row(), 2);
    EXPECT_EQ(f->MF3->Col(), 2);
    f->MF3->setCell(FRMHIST::kLineRows, 3);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->Row(), FRMHIST::kLineRows);

    // F2 blanks the doctor and goes there; F10 goes to PRINT.
    f->MF3->setFocus();
    pressKey(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDR);
    EXPECT_EQ(f->TXTDR->text(), "");
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
}

TEST_F(HistoForm, DoctorTypedOrPickedFromTheList)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    // Enter through the investigation box opens the list on the bill's doctor.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentItem()->text(), "RAMAN");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), "Dr. RAMAN");

    f->TXTDR->setFocus();
    pressKey(Qt::Key_F12);
    EXPECT_EQ(f->TXTDR->text(), "");
    typeKeys("m");
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentItem()->text(), "MEHTA");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), "Dr. MEHTA");
    EXPECT_FALSE(f->DLIST->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);

    // Pasted or typed text never replaces the doctor taken: the box shows the form's doctor.
    f->TXTDR->setText("Dr. OTHER");
    EXPECT_EQ(f->TXTDR->text(), "Dr. MEHTA");
}

TEST_F(HistoForm, SaveReopenAndPrintRoundTrip)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    f->TXTSPECI->setText("BREAST LUMP");
    typeValue(f, 2, "2 x 1 cm");
    f->Body5->setFocus();
    typeKeys("Firm grey-white nodule");
    saveByButton(f);
    EXPECT_EQ(QApplication::focusWidget(), f->Command3);
    EXPECT_EQ(saved("2024-03-05"),
              (QStringList{"GROSS APPEARANCE", "Firm grey-white nodule", "GROSS", "2 x 1 cm", "greyish"}));

    // The same reference on another day is another patient's report, untouched by this one.
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 6)));
    EXPECT_EQ(cell(f, 2, 2), "");  // nothing of the previous patient
    EXPECT_EQ(f->Body5->toPlainText(), "");
    EXPECT_EQ(f->TXTSPECI->text(), "");
    f->TXTSPECI->setText("SKIN");
    typeValue(f, 2, "5 mm");
    saveByButton(f);
    EXPECT_EQ(saved("2024-03-05"),
              (QStringList{"GROSS APPEARANCE", "Firm grey-white nodule", "GROSS", "2 x 1 cm", "greyish"}));
    EXPECT_EQ(saved("2024-03-06"), (QStringList{"GROSS", "5 mm", "greyish"}));

    // Reopened from the report list's path: the saved report comes back.
    Forms().unload(forms::FRMHIST);
    ASSERT_TRUE(showFormOnBill(forms::FRMHIST, "17", QDate(2024, 3, 5)));
    f = Forms().form<FRMHIST>(forms::FRMHIST);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtname->text(), "Mr. RAVI");
    EXPECT_EQ(f->TXTSPECI->text(), "BREAST LUMP");
    EXPECT_EQ(cell(f, 2, 2), "2 x 1 cm");
    EXPECT_EQ(f->Body5->toPlainText(), "Firm grey-white nodule");

    // PRINT saves what is shown and prints it: the saved lines and this patient.
    RecordingPrompter log;
    Prompter::install(&log);
    f->Command1->click();
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
    ASSERT_TRUE(log.shown.at(0).startsWith(prefix)) << log.shown.at(0).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), f->Command2);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = pdfText(log.shown.at(0).mid(prefix.size()));
        for (const char* want : {"Mr. RAVI", "2 x 1 cm", "BREAST LUMP", "HISTOPATHOLOGY REPORT", "Refered by",
                                 "Firm grey-white nodule"})
            EXPECT_TRUE(text.contains(want)) << want << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("SITA")) << text.toStdString();
        EXPECT_FALSE(text.contains("5 mm")) << text.toStdString();
    }

    // PRINT PREVIEW shows the same, and the focus goes to PRINT.
    f->Command6->click();
    auto* preview = qobject_cast<ReportPreview*>(f->lastPreview());
    ASSERT_NE(preview, nullptr);
    const QStringList texts = preview->model().pages.at(0).texts();
    EXPECT_TRUE(texts.contains("2 x 1 cm"));
    EXPECT_TRUE(texts.contains("BREAST LUMP"));
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    preview->close();
}

TEST_F(HistoForm, ARefusedSavePrintsNothing)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->TXTSPECI->setText("SKIN");
    saveByButton(f);
    ASSERT_EQ(saved("2024-03-05"), (QStringList{"GROSS", "greyish"}));
    const int printsBefore = QDir(AppPaths::printsDir()).entryList(QDir::Files).size();

    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString message;
    };
    const Case cases[] = {
        {"no name", [&] { f->txtname->clear(); }, reports::hist::kNoName},
        {"no date", [&] { f->TXTRDT->clear(); }, kRefAndDateMust},
        {"no specimen", [&] { f->TXTSPECI->clear(); }, reports::hist::kNoSpecimen},
    };
    bool typedOver = false;
    for (const Case& c : cases) {
        for (QPushButton* b : {f->Command1, f->Command6}) {
            // The refused report typed before is given up for the bill loaded again.
            if (typedOver)
                prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
            ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
            typeValue(f, 2, "changed");
            typedOver = true;
            c.spoil();
            prompts.expect(c.message);
            b->click();
            EXPECT_EQ(f->lastPreview(), nullptr) << c.what;
            EXPECT_EQ(saved("2024-03-05"), (QStringList{"GROSS", "greyish"})) << c.what;
        }
    }
    EXPECT_EQ(QDir(AppPaths::printsDir()).entryList(QDir::Files).size(), printsBefore);
}

TEST_F(HistoForm, DuesStopThePrintUnlessTheSettingAllows)
{
    store("18", "05/03/2024", "3", "DUE", "100");
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("18", QDate(2024, 3, 5)));
    f->TXTSPECI->setText("SKIN");
    RecordingPrompter log;
    Prompter::install(&log);
    f->Command6->click();
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1);
    EXPECT_EQ(log.shown.at(0), "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 240");
    EXPECT_EQ(f->lastPreview(), nullptr);

    // Half a rupee still owed after a receipt holds the report back all the same.
    sql("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE, DREF) VALUES (3, '2024-03-06', 239.5, '18')");
    prompts.expect("YOUR REPORT IS PENDING CLEAR DUES  Rs./ 0.50");
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(f->lastPreview(), nullptr);

    setSetting("D_DUE_RPT", 1);
    f->Command6->click();
    ASSERT_NE(f->lastPreview(), nullptr);
    f->lastPreview()->close();
}

TEST_F(HistoForm, OpenedFromTheLauncherAndLeftWithEsc)
{
    Forms().add(FRMRP_D::Name, [] { return new FRMRP_D; });
    auto* launcher = qobject_cast<FRMRP_D*>(Forms().show(FRMRP_D::Name));
    ASSERT_NE(launcher, nullptr);
    showActive(launcher);
    G().CUR_TEST_NAME.clear();
    launcher->List1->setFocus();
    launcher->List1->setCurrentRow(0);
    pressKey(Qt::Key_Return);
    auto* f = Forms().form<FRMHIST>(forms::FRMHIST);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTINV->text(), "BIOPSY");
    EXPECT_EQ(cell(f, 3, 2), "greyish");

    // A test name left by another form later does not change this report's heading or save.
    G().CUR_TEST_NAME = "CBC";
    showActive(f);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->TXTSPECI->setText("SKIN");
    saveByButton(f);
    EXPECT_EQ(column("SELECT DISTINCT TEST_NAME FROM PERH_DT"), QStringList{"HISTOPATH"});

    f->TXTREF->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMHIST));
    EXPECT_TRUE(Forms().isLoaded("FRMI"));
}

TEST_F(HistoForm, ButtonKeysAndLeaving)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    // Enter on PRINT goes to SAVE without printing.
    f->Command1->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command2);
    // NEXT starts the next patient: nothing of this one stays.
    f->Command3->click();
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->TXTDR->text(), "");
    EXPECT_EQ(f->billNo(), 0);
    // Q on SAVE leaves, and a form opened from the report list takes the list and menu along.
    RP().FROM_RPT_LIST = -1;
    Forms().show("FRMRPL");
    Forms().show("FRMUT");
    showActive(f);
    f->Command2->setFocus();
    typeKeys("q");
    flushDeletes();
    for (const char* gone : {"FRMHIST", "FRMRPL", "FRMUT"})
        EXPECT_FALSE(Forms().isLoaded(gone)) << gone;
    EXPECT_TRUE(Forms().isLoaded("FRMI"));
    EXPECT_EQ(RP().FROM_RPT_LIST, 0);
}


TEST_F(HistoForm, PickListValueGoesOnceIntoTheRowTypedOn)
{
    for (const char* v : {"Benign", "Malignant"})
        sql("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES ('RESULTS', ?)", {QString::fromLatin1(v)});
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->MF3->setFocus();
    f->MF3->setCell(5, 2);
    typeKeys("m");
    auto* pick = Forms().form<FRMWI>(FRMWI::Name);
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(f->TEXT2->isVisible());
    showActive(pick);
    pressEnter(pick->txtwis);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
    EXPECT_EQ(cell(f, 5, 2), "Malignant");
    // Coming back to the grid on another row later writes nothing more.
    f->MF3->setCell(2, 2);
    f->TXTINV->setFocus();
    f->MF3->setFocus();
    EXPECT_EQ(cell(f, 2, 2), "");
}

// A line whose list holds no values opens no empty list, which would swallow the value:
// the value typed goes into the cell.
TEST_F(HistoForm, ALineOfAListWithoutValuesTakesTheValueTyped)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    ASSERT_EQ(cell(f, 5, 4), "RESULTS");
    typeValue(f, 5, "Benign");
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
    EXPECT_EQ(cell(f, 5, 2), "Benign");
}

TEST_F(HistoForm, ASaveActsOnTheBillLoadedNotOnWhatTheBoxesSayLater)
{
    store("18", "05/03/2024", "3", "MOHAN");
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "18", "05/03/2024");
    f->TXTSPECI->setText("SKIN");
    typeValue(f, 2, "3 mm");
    saveByButton(f);
    const QStringList before = allSaved();
    ASSERT_EQ(before, (QStringList{"18/2024-03-05/3/1/GROSS/Mr. MOHAN", "18/2024-03-05/3/2/3 mm/Mr. MOHAN",
                                   "18/2024-03-05/3/3/greyish/Mr. MOHAN"}));

    // Another patient is loaded and written, then the reference box is typed over with 18:
    // no button saves RAVI's finding under 18 (or anywhere), and what was typed stays.
    for (QPushButton* button : {f->Command2, f->Command1, f->Command6}) {
        // The refused finding typed before is given up for the bill loaded again.
        if (button != f->Command2)
            prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
        findByKeys(f, "17", "05/03/2024");
        ASSERT_EQ(f->txtname->text(), "Mr. RAVI");
        f->TXTSPECI->setText("LIVER");
        typeValue(f, 2, "malignant cells");
        retypeBox(f->TXTREF, "18");
        prompts.expect(reports::hist::kBoxesChanged);
        QTest::mouseClick(button, Qt::LeftButton);
        prompts.verifyDone();
        EXPECT_EQ(allSaved(), before) << button->text().toStdString();
        EXPECT_EQ(f->lastPreview(), nullptr) << button->text().toStdString();
        EXPECT_EQ(cell(f, 2, 2), "malignant cells") << button->text().toStdString();
        EXPECT_EQ(f->txtname->text(), "Mr. RAVI") << button->text().toStdString();
    }

    // Loading the bill the boxes now name is the way to write its report.
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    findByKeys(f, "18", "05/03/2024");
    EXPECT_EQ(cell(f, 2, 2), "3 mm");
    EXPECT_EQ(f->billNo(), 3);
}

TEST_F(HistoForm, NothingIsSavedWithoutALoadedBill)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    f->TXTSPECI->setText("SKIN");
    saveByButton(f);
    const QStringList before = allSaved();
    ASSERT_EQ(before.size(), 2);

    // NEXT starts another patient; the reference and date boxes still read 17 of 05/03, but
    // no bill is loaded, so what is typed for the next patient never lands on RAVI's bill.
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    typeInto(f->txtname, "GOPAL");
    f->TXTSPECI->setText("SKIN");
    typeValue(f, 2, "2 cm");
    for (QPushButton* button : {f->Command2, f->Command1, f->Command6}) {
        prompts.expect(reports::hist::kNoBillLoaded);
        QTest::mouseClick(button, Qt::LeftButton);
        prompts.verifyDone();
    }
    EXPECT_EQ(allSaved(), before);
    EXPECT_EQ(f->lastPreview(), nullptr);
}

TEST_F(HistoForm, ABillChangedOnAnotherDeskIsNeverWrittenOver)
{
    QSqlDatabase other = anotherDesk();
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    int bill = 10;
    for (const BillChangeElsewhere& c : billChangesElsewhere()) {
        ++bill;
        const QString ref = QString::number(20 + bill);
        store(ref, "05/03/2024", QString::number(bill), "PATIENT");
        // The refused change typed on the bill before is given up for the next bill.
        if (bill > 11)
            prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
        findByKeys(f, ref, "05/03/2024");
        ASSERT_EQ(f->billNo(), bill) << c.name;
        f->TXTSPECI->setText("SKIN");
        typeValue(f, 2, "first finding");
        saveByButton(f);
        const QStringList before = allSaved();
        ASSERT_TRUE(before.join(',').contains("first finding")) << c.name;

        QString why;
        ASSERT_TRUE(changeBillElsewhere(other, c, bill, &why)) << why.toStdString();
        for (QPushButton* button : {f->Command2, f->Command1, f->Command6}) {
            typeValue(f, 2, " changed");
            prompts.expect(c.message);
            QTest::mouseClick(button, Qt::LeftButton);
            prompts.verifyDone();
            EXPECT_EQ(allSaved(), before) << c.name << " / " << button->text().toStdString();
            EXPECT_EQ(f->lastPreview(), nullptr) << c.name;
        }
    }
}

TEST_F(HistoForm, NextPutsTheCursorInTheNameBox)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->Command3->setFocus();
    pressKey(Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->txtname->cursorPosition(), 0);
    EXPECT_EQ(RP().SEL_NAME, "");
}

TEST_F(HistoForm, EscOnAnEscLineWritesTheUsualFindings)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    const QStringList remarks{"Normocytic and normochromic . No immature cell seen",
                              "TLC within normal limit. No immature cell seen", "Adequate in no.", "None found"};
    struct Case {
        int row;
        const char* type;          // the line's type column
        QList<int> written;        // the rows that take the remarks, in order
        int endRow;                // the current row afterwards
    };
    const Case cases[] = {
        {2, "ESC", {2, 5, 8, 9}, 9},
        // Near the last line a remark whose row does not exist is left out: none is written
        // over another.
        {15, "Esc ", {15, 18}, 18},
        {12, " ", {}, 12},  // a line of no type: Esc is no character to type
    };
    for (const Case& c : cases) {
        for (int r = 1; r <= FRMHIST::kLineRows; ++r)
            f->MF3->setTextMatrix(r, 2, QString());
        f->MF3->setTextMatrix(c.row, 4, c.type);
        f->MF3->setFocus();
        f->MF3->setCell(c.row, 2);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(f->TEXT2->isVisible()) << c.row;
        for (int r = 1; r <= FRMHIST::kLineRows; ++r) {
            const qsizetype k = c.written.indexOf(r);
            EXPECT_EQ(cell(f, r, 2), k < 0 ? QString() : remarks.at(k)) << c.row << " row " << r;
        }
        EXPECT_EQ(f->MF3->Row(), c.endRow);
        EXPECT_EQ(f->MF3->Col(), 2);
    }
}

TEST_F(HistoForm, AnotherReferenceLetsThePatientShownGo)
{
    store("18", "05/03/2024", "3", "MOHAN");
    store("19", "06/03/2024", "4", "SURESH NAIR");
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    ASSERT_EQ(f->txtname->text(), "Mr. RAVI");
    f->Body5->setFocus();
    typeKeys("soft tissue");

    // CHANGE, then another reference: giving up the typed narrative is asked first, and No
    // keeps RAVI's report beside his own reference.
    f->Command5->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
    f->TXTREF->selectAll();
    typeKeys("18");
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), "17");
    EXPECT_EQ(f->txtname->text(), "Mr. RAVI");
    EXPECT_EQ(f->Body5->toPlainText(), "soft tissue");
    EXPECT_EQ(f->billNo(), 1);

    // Yes: nothing of RAVI stays, and Enter on the date loads the bill of 18.
    f->TXTREF->selectAll();
    typeKeys("18");
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->txtage->text(), "");
    EXPECT_EQ(f->Body5->toPlainText(), "");
    EXPECT_EQ(f->billNo(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "Mr. MOHAN");
    EXPECT_EQ(f->billNo(), 3);

    // Where a reference alone names a bill, the new reference loads it at once, Down as Enter.
    setSetting("D_REF_DT", 0);
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys("19");
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    EXPECT_EQ(f->txtname->text(), "Mr. SURESH NAIR");
    EXPECT_EQ(f->TXTRDT->text(), "06/03/2024");
    EXPECT_EQ(f->billNo(), 4);

    // Tab out of the box with another reference: nothing was typed, so no question.
    setSetting("D_REF_DT", 1);
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys("17");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTSPECI);
    EXPECT_EQ(f->txtname->text(), "");
    EXPECT_EQ(f->billNo(), 0);
}

TEST_F(HistoForm, TabLeavesNoEditorOpen)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);

    f->TXTREF->setText("17");
    // The date is checked on Tab as on Enter: a wrong one keeps its editor and the focus.
    f->TXTRDT->setFocus();
    typeKeys("31/02/2024");
    prompts.expect(reports::hist::kDateNotCorrect);
    pressKey(Qt::Key_Tab);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    f->TXTRDTW->selectAll();
    typeKeys("05/03/2024");
    pressKey(Qt::Key_Tab);
    EXPECT_FALSE(f->TXTRDTW->isVisible());
    EXPECT_TRUE(f->TXTRDT->isVisible());
    EXPECT_EQ(f->TXTRDT->text(), "05/03/2024");
    EXPECT_EQ(f->txtname->text(), "Mr. RAVI");
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    // Shift+Tab takes the date too, loads that day's bill and goes back to the reference,
    // whose keys then work.
    f->TXTRDT->setFocus();
    typeKeys("06/03/2024");
    pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(f->TXTRDTW->isVisible());
    EXPECT_EQ(f->TXTRDT->text(), "06/03/2024");
    EXPECT_EQ(f->txtname->text(), "Mr. SITA");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    // A click elsewhere puts the editor away too.
    typeKeys("05/03/2024");
    ASSERT_TRUE(f->TXTRDTW->isVisible());
    QTest::mouseClick(f->TXTSPECI, Qt::LeftButton);
    f->TXTSPECI->setFocus();
    EXPECT_FALSE(f->TXTRDTW->isVisible());
    EXPECT_TRUE(f->TXTRDT->isVisible());
}

// However the date editor is left, its date is checked and the bill of the reference and that
// day is loaded, as Enter loads it: the box never shows a day beside a patient of another day.
TEST_F(HistoForm, ADateLeftByAClickLoadsThatDaysBill)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    ASSERT_EQ(f->txtname->text(), "Mr. RAVI");
    const auto leaveByClick = [f] {
        ASSERT_TRUE(f->TXTRDTW->isVisible());
        f->TXTSPECI->setFocus(Qt::MouseFocusReason);
    };

    f->TXTRDT->setFocus();
    typeKeys("06/03/2024");
    leaveByClick();
    EXPECT_FALSE(f->TXTRDTW->isVisible());
    EXPECT_EQ(f->TXTRDT->text(), "06/03/2024");
    EXPECT_EQ(f->txtname->text(), "Mr. SITA");
    EXPECT_EQ(f->billNo(), 2);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTSPECI);
    // The report is that day's, and saves under it.
    f->TXTSPECI->setText("SKIN");
    typeValue(f, 2, "3 mm");
    EXPECT_TRUE(f->savep());
    EXPECT_EQ(saved("2024-03-06"), (QStringList{"GROSS", "3 mm", "greyish"}));

    // A text that is no date is refused as on Enter: the editor keeps it and the focus.
    f->TXTRDT->setFocus();
    typeKeys("31/02/2024");
    prompts.expect(reports::hist::kDateNotCorrect);
    leaveByClick();
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    EXPECT_EQ(f->TXTRDTW->text(), "31/02/2024");
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->TXTRDT->text(), "06/03/2024");

    // The day shown typed again: the bill shown stays, with what is typed, and nothing is asked.
    typeValue(f, 2, ", firm");
    f->TXTRDT->setFocus();
    typeKeys("06/03/2024");
    leaveByClick();
    EXPECT_EQ(cell(f, 2, 2), "3 mm, firm");
    // Another day over a typed report asks first; No keeps the report with its own day.
    f->TXTRDT->setFocus();
    typeKeys("05/03/2024");
    prompts.answer("DO WANT TO QUIT ", false);
    leaveByClick();
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{"DO WANT TO QUIT "});
    EXPECT_EQ(f->TXTRDT->text(), "06/03/2024");
    EXPECT_EQ(f->txtname->text(), "Mr. SITA");
    EXPECT_EQ(cell(f, 2, 2), "3 mm, firm");
    EXPECT_TRUE(f->savep());
    EXPECT_EQ(saved("2024-03-06"), (QStringList{"GROSS", "3 mm, firm", "greyish"}));
}

TEST_F(HistoForm, TheCellEditorNeverStaysOpenUnseen)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    // Tab writes the editor's text into its own cell and moves down as Enter does.
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->MF3->setFocus();
    f->MF3->setCell(3, 2);
    typeKeys(" and firm");
    ASSERT_TRUE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Tab);
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(cell(f, 3, 2), "greyish and firm");
    EXPECT_EQ(f->MF3->Row(), 4);
    // Leaving it for the name box: the name typed there never lands in the cell.
    f->MF3->setCell(2, 2);
    typeKeys("3 mm");
    ASSERT_TRUE(f->TEXT2->isVisible());
    f->txtname->setFocus();
    EXPECT_FALSE(f->TEXT2->isVisible());
    f->txtname->selectAll();
    typeKeys("Mr. SURESH NAIR");
    EXPECT_EQ(cell(f, 2, 2), "3 mm");
    EXPECT_EQ(f->txtname->text(), "Mr. SURESH NAIR");
    f->MF3->setFocus();
    f->MF3->setCell(1, 2);
    typeKeys("x");
    EXPECT_EQ(cell(f, 1, 2), "");
    EXPECT_EQ(cell(f, 2, 2), "3 mm");
}

// A template cell the test master keeps as a lone blank is an empty cell: the text typed into
// it is stored as typed, without a blank before it.
TEST_F(HistoForm, TextTypedIntoABlankTemplateCellIsStoredAsTyped)
{
    sql("UPDATE TSDT SET TEST_V = ' ' WHERE TEST_NAME = 'HISTOPATH' AND DESCRIPTION = 'Size'");
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    ASSERT_EQ(cell(f, 2, 2), " ");
    f->TXTSPECI->setText("BREAST");
    typeValue(f, 2, "Left breast lumpectomy");
    EXPECT_EQ(cell(f, 2, 2), "Left breast lumpectomy");
    saveByButton(f);
    EXPECT_EQ(saved("2024-03-05"), (QStringList{"GROSS", "Left breast lumpectomy", "greyish"}));
}

// The narratives are written one after another by Tab: from the history to the gross
// appearance to the microscopy and on to the grid. The section headings are not in that
// walk (a narrative typed after Tab once went over "GROSS APPEARANCE"); they are reached by
// Tab among themselves, and Shift+Tab from the first narrative.
TEST_F(HistoForm, TabGoesFromNarrativeToNarrative)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    f->TXTSPECI->setText("SKIN");
    f->Body1->setFocus();
    typeKeys("Ulcer for six months");
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Body5);
    typeKeys("Grey-white nodule");
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Body3);
    typeKeys("Benign");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->Text1->text(), "SHORT HISTORY & CLINICAL FINDINGS");
    EXPECT_EQ(f->Text5->text(), "GROSS APPEARANCE");
    EXPECT_EQ(f->Text3->text(), "MICROSCOPIC APPEARANCE & DIGONOSIS");

    // Shift+Tab walks back the same way.
    f->Body3->setFocus();
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Body5);
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Body1);
    // The headings stay within reach, one after another, and may be retitled.
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), f->Text3);
    f->Text1->setFocus();
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Text5);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Text3);
    f->Text3->selectAll();
    typeKeys("MICROSCOPY");
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Body1);

    saveByButton(f);
    EXPECT_EQ(saved("2024-03-05"),
              (QStringList{"SHORT HISTORY & CLINICAL FINDINGS", "Ulcer for six months", "GROSS APPEARANCE",
                           "Grey-white nodule", "MICROSCOPY", "Benign", "GROSS", "greyish"}));
}

// F10 ("PRESS F10 TO GO IN PRINT MODE") goes to PRINT and F11 to PRINT PREVIEW from the
// narratives and their headings, as from the other boxes of the report forms.
TEST_F(HistoForm, PrintKeysWorkInTheNarratives)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    for (QWidget* box : std::initializer_list<QWidget*>{f->Body1, f->Body5, f->Body3, f->Text1, f->Text5, f->Text3}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        pressKey(Qt::Key_F10);
        EXPECT_EQ(QApplication::focusWidget(), f->Command1);
        box->setFocus();
        pressKey(Qt::Key_F11);
        EXPECT_EQ(QApplication::focusWidget(), f->Command6);
    }
    EXPECT_EQ(f->Body1->toPlainText(), "");
    EXPECT_EQ(f->Text1->text(), "SHORT HISTORY & CLINICAL FINDINGS");
}

// SAVE tells that the report went in; a refused save says why instead and nothing more.
TEST_F(HistoForm, SaveSaysTheReportIsSaved)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    typeValue(f, 2, "2 x 1 cm");
    // No specimen: refused, and no word of success.
    prompts.expect("SPECIMEN IS NOT MENTIONED ");
    f->Command2->setFocus();
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_TRUE(saved("2024-03-05").isEmpty());

    f->TXTSPECI->setText("SKIN");
    prompts.expect("REPORT SAVED");
    f->Command2->setFocus();
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->Command3);
    EXPECT_EQ(saved("2024-03-05"), (QStringList{"GROSS", "2 x 1 cm", "greyish"}));
}

// A doctor of the master with a blank title is stored and printed as his name alone, as the
// bills store him, never after the blanks of the empty title.
TEST_F(HistoForm, ADoctorWithABlankTitleIsStoredWithoutLeadingBlanks)
{
    sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('DR. ANIL MEHTA', ' ')");
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    findByKeys(f, "17", "05/03/2024");
    f->TXTSPECI->setText("SKIN");
    f->TXTDR->setFocus();
    pressKey(Qt::Key_F12);
    typeKeys("d");
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    ASSERT_EQ(f->DLIST->currentItem()->text(), "DR. ANIL MEHTA");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), "DR. ANIL MEHTA");

    typeValue(f, 2, "2 x 1 cm");
    saveByButton(f);
    EXPECT_EQ(column("SELECT DISTINCT DR_NAME FROM PERH_DT"), QStringList{"DR. ANIL MEHTA"});

    f->Command6->click();
    auto* preview = qobject_cast<ReportPreview*>(f->lastPreview());
    ASSERT_NE(preview, nullptr);
    const QStringList texts = preview->model().pages.at(0).texts();
    EXPECT_TRUE(texts.contains("DR. ANIL MEHTA")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("  DR. ANIL MEHTA"));
    preview->close();
}

// The patient header boxes are walked by Enter and the arrow keys in their own order, the
// investigation box entered from the specimen at its start; the name and investigation boxes
// type over while the overtype switch is on, the age and specimen boxes never.
TEST_F(HistoForm, HeaderBoxesWalkByEnterAndArrows)
{
    FRMHIST* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));
    f->TXTSPECI->setText("SKIN");
    f->TXTINV->setText("BIOPSY");
    struct Step {
        QLineEdit* from;
        Qt::Key key;
        QWidget* to;
    };
    const Step steps[] = {
        {f->txtname, Qt::Key_Return, f->txtage},   {f->txtname, Qt::Key_Up, f->TXTRDT},
        {f->txtname, Qt::Key_Down, f->TXTSPECI},   {f->txtage, Qt::Key_Return, f->TXTSPECI},
        {f->txtage, Qt::Key_Up, f->txtage},        {f->txtage, Qt::Key_Down, f->txtage},
        {f->TXTSPECI, Qt::Key_Return, f->TXTINV},  {f->TXTSPECI, Qt::Key_Up, f->txtname},
        {f->TXTSPECI, Qt::Key_Down, f->TXTINV},    {f->TXTINV, Qt::Key_Up, f->TXTSPECI},
        {f->TXTINV, Qt::Key_Down, f->TXTDR},       {f->txtname, Qt::Key_F11, f->txtname},
        {f->TXTINV, Qt::Key_F10, f->TXTINV},
    };
    for (const Step& s : steps) {
        s.from->setFocus();
        pressKey(s.key);
        EXPECT_EQ(QApplication::focusWidget(), s.to) << s.from->objectName().toStdString() << " key " << s.key;
    }
    f->TXTSPECI->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    EXPECT_EQ(f->TXTINV->cursorPosition(), 0);
    EXPECT_FALSE(f->TXTINV->hasSelectedText());

    H().KEY_FLAG = -1;
    for (QLineEdit* box : {f->txtname, f->TXTINV, f->txtage, f->TXTSPECI}) {
        box->setText("ABCDE");
        box->setFocus();
        box->setCursorPosition(4);
        typeKeys("x");
        const bool overtypes = box == f->txtname || box == f->TXTINV;
        EXPECT_EQ(box->text(), overtypes ? "ABCDx" : "ABCDxE") << box->objectName().toStdString();
        typeKeys(" ");
        EXPECT_EQ(box->text(), overtypes ? "ABCDx " : "ABCDx E") << box->objectName().toStdString();
    }
    H().KEY_FLAG = 0;
}
