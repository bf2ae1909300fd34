// The general report form driven by keys: the report grid's function keys and editor, loading
// a bill and its saved report, saving and printing round trips read back from the PDF, and
// opening the form from the descriptive-test launcher and on a bill from the report desk.
#include "load_fixture.h"

#include "../platform/report/ReportTestSupport.h"
#include "billing/BillCancel.h"
#include "billing/StoredBill.h"
#include "support/Retype.h"
#include "support/BillChanges.h"
#include "support/TestServer.h"
#include "common/FormNames.h"
#include "reports/FRMRP_D.h"
#include "reports/OpensOnBill.h"
#include "reports/calc/ResultCalc.h"
#include "reports/general/FRMGN.h"
#include "billing/FRMDA.h"
#include "common/Vb.h"

#include <QFile>
#include <QFileInfo>

namespace kesta::test {
namespace {

using namespace reports::general;

class GeneralForm : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        Forms().add(FRMRP_D::Name, [] { return new FRMRP_D; });
        standIns({QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        const char* tmpl[][4] = {{"Colour", "Pale yellow", "", " "},
                                 {"HbA1c", "", "4 - 6", "GHP"},
                                 {"Mean glucose", "", "< 140", "GHA"},
                                 {"Remarks", "", "", " "},
                                 {"END", "", "", " "}};
        for (int i = 0; i < 5; ++i)
            addTemplate({.test = "GENERAL", .tCode = i + 1, .description = tmpl[i][0], .value = tmpl[i][1],
                         .normal = tmpl[i][2], .unit = i == 1 ? QVariant("%") : QVariant(" "),
                         .style = tmpl[i][3]});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .title = "Mr. ", .age = "45", .sex = "Yrs./M", .doctor = "DR. MEHTA"});
        addSale({.billNo = 12, .date = {2024, 3, 5}, .ref = "6", .item = "GENERAL", .tCode = "7",
                 .name = "SITA DEVI", .age = "30", .sex = "Yrs./F"});
        setSetting(QStringLiteral("D_REF_DT"), 1);
        setSetting(QStringLiteral("D_DUE_RPT"), 1);
        setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LAB"));
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
        RP().SEL_REF_NO.clear();
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
    FRMGN* open()
    {
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // Every saved line of every report, with the bill it is kept under.
    QStringList allSaved()
    {
        return column(QStringLiteral(
            "SELECT REF_NO || '|' || REC_DT || '|' || COALESCE(CAST(BILL_NO AS TEXT), 'NULL') || '|' || S_CODE || "
            "'|' || TEST_V || '|' || P_NAME FROM PERG_DT ORDER BY REC_DT, PAD, REF_NO, S_CODE"));
    }
    // Types a value into line r's value cell through the cell editor.
    static void typeValue(FRMGN* f, int r, const QString& text)
    {
        at(f, r, 2);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }
    static QStringList row(FRMGN* f, int r) { return cellsOf(f->MF3, r).mid(1, kCols); }
    static void at(FRMGN* f, int r, int c)
    {
        // Out of the date box the focus goes to the day's list first, as Enter sends it.
        if (QApplication::focusWidget() == f->TXTRDT)
            pressKey(Qt::Key_Return);
        f->MF3->setFocus();
        f->MF3->setCell(r, c);
    }
};

TEST_F(GeneralForm, GridKeysMoveWholeLinesAndEditByAppending)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    const QStringList hba1c = row(f, 2), mean = row(f, 3);
    EXPECT_EQ(hba1c, (QStringList{"HbA1c", "", "4 - 6", "N", "%", "GHP"}));

    at(f, 2, 2);
    pressKey(Qt::Key_F4);
    EXPECT_EQ(row(f, 2), QStringList(kCols, QString()));
    EXPECT_EQ(row(f, 3), hba1c);
    EXPECT_EQ(row(f, 4), mean);
    EXPECT_EQ(f->MF3->Row(), 2);
    EXPECT_EQ(f->MF3->Col(), 1);

    pressKey(Qt::Key_F9);  // the inserted line goes again, everything moves back
    EXPECT_EQ(row(f, 2), hba1c);
    EXPECT_EQ(row(f, 3), mean);
    EXPECT_TRUE(isEndMarker(f->MF3->TextMatrix(5, 1)));
    EXPECT_EQ(row(f, kLines), QStringList(kCols, QString()));

    // Typing appends to the cell; Enter in the editor writes it and moves right.
    at(f, 2, 2);
    f->MF3->setTextMatrix(2, 2, QStringLiteral("6."));
    typeKeys(QStringLiteral("5"));
    ASSERT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("6.5"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("6.5"));
    EXPECT_EQ(f->MF3->Col(), 3);
    EXPECT_TRUE(f->MF3->TextMatrix(3, 2).isEmpty());  // the editor's Enter works nothing out

    // Enter in the grid on the GHP line works the mean glucose out by the value rule.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), reports::calc::meanGlucoseText(QStringLiteral("6.5")));
    EXPECT_FALSE(f->MF3->TextMatrix(3, 2).isEmpty());

    // F6 blanks the current cell only; Esc in the editor leaves the cell as it was.
    at(f, 1, 2);
    pressKey(Qt::Key_F6);
    EXPECT_TRUE(f->MF3->TextMatrix(1, 2).isEmpty());
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("Colour"));
    at(f, 1, 1);
    typeKeys(QStringLiteral("x"));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("Colour"));

    // F10 goes to PRINT.
    at(f, 1, 1);
    pressKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
}

TEST_F(GeneralForm, EmptyOrUnknownReferenceKeepsTheFormAndForgetsThePatient)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    f->MF3->setTextMatrix(4, 2, QStringLiteral("typed for Ravi"));

    bool typed = true;
    for (const char* ref : {"", "99", "abc"}) {
        // The line typed for Ravi goes only when the user says so.
        if (std::exchange(typed, false))
            prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
        prompts.expect(kTestNotFound);
        f->TXTREF->setFocus();
        f->TXTREF->setText(QString::fromLatin1(ref));
        pressEnter(f->TXTREF);
        prompts.verifyDone();
        EXPECT_TRUE(Forms().isLoaded(forms::FRMGN)) << ref;
        EXPECT_TRUE(f->txtname->text().isEmpty()) << ref;
        EXPECT_TRUE(f->MF3->TextMatrix(4, 2).isEmpty()) << ref;
    }
    // The next bill shows its own patient and the template.
    f->TXTREF->setText(QStringLiteral("6"));
    pressEnter(f->TXTREF);
    EXPECT_EQ(f->txtname->text(), QStringLiteral("SITA DEVI"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("Pale yellow"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
}

TEST_F(GeneralForm, SaveReopenPrintRoundTrip)
{
    if (!reporttest::haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    f->TXTSPECI->setText(QStringLiteral("Blood"));
    f->datamf2();  // the day's bills listed, as leaving the date box does
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    EXPECT_FALSE(f->MF2->isVisible());
    at(f, 2, 2);
    typeKeys(QStringLiteral("7.1"));
    pressKey(Qt::Key_Return);
    // Writing a cell leaves the focus in the grid: the bill list stays hidden.
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_FALSE(f->MF2->isVisible());

    const QString pdf = home.filePath(QStringLiteral("general.pdf"));
    f->pdfOutput = pdf;
    f->Command1_Click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Mr. RAVI KUMAR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("7.1 %"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Blood")));
    EXPECT_TRUE(text.contains(QStringLiteral("Date of Reporting : 05/03/2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CITY DIAGNOSTIC LAB")));  // plain paper
    EXPECT_FALSE(text.contains(QStringLiteral("SITA")));
    EXPECT_TRUE(text.contains(QStringLiteral("REPORT ON PATHOLOGICAL EXAMINATION")));
    EXPECT_EQ(QApplication::focusWidget(), f->Command3);

    // NEXT, another patient, then the first bill again: the saved report comes back.
    f->Command3_Click();
    EXPECT_TRUE(f->txtname->text().isEmpty());
    EXPECT_TRUE(f->MF3->TextMatrix(2, 2).isEmpty());
    ASSERT_TRUE(f->openOnBill(QStringLiteral("6"), QDate(2024, 3, 5)));
    EXPECT_TRUE(f->MF3->TextMatrix(2, 2).isEmpty());
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("7.1"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 6), QStringLiteral("GHP"));
    EXPECT_EQ(f->TXTSPECI->text(), QStringLiteral("Blood"));
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mr. "));

    // A refused save prints nothing.
    QFile::remove(pdf);
    f->txtname->clear();
    prompts.expect(kNameMissing);
    f->Command1_Click();
    prompts.verifyDone();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Letterhead paper: the lab's heading is not printed.
    setSetting(QStringLiteral("D_RPT_TY"), 1);
    f->txtname->setText(QStringLiteral("RAVI KUMAR"));
    f->Command1_Click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_FALSE(reporttest::pdfText(pdf).contains(QStringLiteral("CITY DIAGNOSTIC LAB")));
}

TEST_F(GeneralForm, CancelledBillsAndDuesAreNotReportedOn)
{
    addSale({.billNo = 13, .date = {2024, 3, 5}, .ref = "7", .item = "GENERAL", .tCode = "7", .remark = "CANCELLED"});
    addSale({.billNo = 14, .date = {2024, 3, 5}, .ref = "9", .item = "GENERAL", .tCode = "7", .name = "OWES",
             .due = 250.0});
    sql(QStringLiteral("UPDATE SALES SET TOT_AMT = 300, AMOUNT = 300, PAYMENT = 50, DISCOUNT = 0 WHERE BILL_NO = 14"));
    setSetting(QStringLiteral("D_DUE_RPT"), 0);
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    prompts.expect(QStringLiteral("THIS BILL IS CANCELLED , YOU CAN NOT PRINT REPORT"));
    EXPECT_FALSE(f->openOnBill(QStringLiteral("7"), QDate(2024, 3, 5)));
    prompts.verifyDone();

    ASSERT_TRUE(f->openOnBill(QStringLiteral("9"), QDate(2024, 3, 5)));
    f->pdfOutput = home.filePath(QStringLiteral("dues.pdf"));
    prompts.expect(QStringLiteral("YOUR REPORT IS PENDING CLEAR DUES  Rs./ 250"));
    f->Command1_Click();
    prompts.verifyDone();
    EXPECT_FALSE(QFileInfo::exists(f->pdfOutput));
    EXPECT_TRUE(column(QStringLiteral("SELECT REF_NO FROM PERG_DT")).isEmpty());

    // Half a rupee still owed after a receipt holds the report back all the same.
    sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE, DREF) VALUES (14, '2024-03-06', 249.5, '9')"));
    prompts.expect(QStringLiteral("YOUR REPORT IS PENDING CLEAR DUES  Rs./ 0.50"));
    f->Command1_Click();
    prompts.verifyDone();
    EXPECT_FALSE(QFileInfo::exists(f->pdfOutput));
}

TEST_F(GeneralForm, DoctorBoxPicksFromTheListByItsFirstLetters)
{
    sql(QStringLiteral("INSERT INTO DNMK (SN, DR_NAME) VALUES (NULL, 'ALPHA'), ('Dr.', 'SIERRA'), ('Dr.', 'SIGMA')"));
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    EXPECT_EQ(f->DLIST->count(), 5);

    // A letter no doctor starts with: the list stays open and the box keeps the focus.
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("z"));
    EXPECT_TRUE(f->DLIST->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDR);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("z"));

    // "s": the first doctor starting so is chosen in the list; Enter takes it with its title.
    typeKeys(QStringLiteral("s"));
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("SIERRA"));
    pressKey(Qt::Key_Down);
    pressEnter(f->DLIST);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("Dr. SIGMA"));
    EXPECT_FALSE(f->DLIST->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 2);

    // A doctor without a title keeps the bare name; Enter in the investigation box opens the
    // list on the report's doctor.
    f->TXTINV->setFocus();
    pressEnter(f->TXTINV);
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("SIGMA"));
    f->DLIST->setCurrentRow(2);
    pressEnter(f->DLIST);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("ALPHA"));

    // The saved report keeps the doctor as shown and the master's name.
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("s"));
    pressEnter(f->DLIST);
    f->pdfOutput = home.filePath(QStringLiteral("doctor.pdf"));
    prompts.expect(QStringLiteral("REPORT SAVED"));
    f->Command2_Click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Dr_NAME || '|' || DR_NAME2 FROM PERG_DT")),
              QStringList{QStringLiteral("Dr. SIERRA|SIERRA")});
}

TEST_F(GeneralForm, OpensFromTheLauncherAndOnABillFromTheReportDesk)
{
    sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE) VALUES (8, 'W', 'WIDAL', 'Descriptive')"));
    addTemplate({.test = "WIDAL", .tCode = 1, .description = "Salmonella typhi O", .tsType = "Descriptive"});

    auto* launcher = qobject_cast<FRMRP_D*>(Forms().show(FRMRP_D::Name));
    ASSERT_NE(launcher, nullptr);
    showActive(launcher);
    int widal = -1;
    for (int i = 0; i < launcher->List1->count(); ++i)
        if (launcher->List1->item(i)->text().contains(QStringLiteral("WIDAL")))
            widal = i;
    ASSERT_GE(widal, 0);
    launcher->List1->setFocus();
    launcher->List1->setCurrentRow(widal);
    pressEnter(launcher->List1);
    flushDeletes();
    auto* f = qobject_cast<FRMGN*>(Forms().form(forms::FRMGN));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->testName(), QStringLiteral("WIDAL"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("Salmonella typhi O"));
    // Another form changing the shared test name later does not change this report's test.
    G().CUR_TEST_NAME.clear();
    EXPECT_EQ(f->testName(), QStringLiteral("WIDAL"));
    Forms().unload(forms::FRMGN);
    Forms().unload(FRMRP_D::Name);
    flushDeletes();

    G().CUR_TEST_NAME = QStringLiteral("GENERAL");
    ASSERT_TRUE(showFormOnBill(forms::FRMGN, QStringLiteral("5"), QDate(2024, 3, 5)));
    f = qobject_cast<FRMGN*>(Forms().form(forms::FRMGN));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(f->TXTRDT->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(f->loadedBill(), 11);
}

TEST_F(GeneralForm, ASaveActsOnTheBillLoadedNotOnWhatTheBoxesSayLater)
{
    // Reference 5 again the next day: another patient, whose report is saved.
    addSale({.billNo = 15, .date = {2024, 3, 6}, .ref = "5", .item = "GENERAL", .tCode = "7", .name = "GITA RANI",
             .age = "50", .sex = "Yrs./F"});
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 6)));
    typeValue(f, 4, QStringLiteral("normal study"));
    prompts.expect(QStringLiteral("REPORT SAVED"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    prompts.verifyDone();
    const QStringList before = allSaved();
    ASSERT_TRUE(before.join(',').contains(QStringLiteral("2024-03-06|15|4|normal study|GITA RANI"))) << before.join(QLatin1Char(',')).toStdString();

    // Ravi's report is written, then the date box is typed over with the other day.
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    typeValue(f, 4, QStringLiteral("fatty liver"));
    retypeBox(f->TXTRDT, QStringLiteral("06032024"));
    prompts.expect(kBoxesChanged);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(allSaved(), before);
    EXPECT_EQ(f->MF3->TextMatrix(4, 2), QStringLiteral("fatty liver"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));

    // A reference that names no bill: nothing typed is saved under it either.
    retypeBox(f->TXTRDT, QStringLiteral("05032024"));
    pressKey(Qt::Key_Return);  // out of the date box to the day's list
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    prompts.expect(kTestNotFound);
    retypeBox(f->TXTREF, QStringLiteral("99"));
    prompts.expect(kNoBillLoaded);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(allSaved(), before);
}

TEST_F(GeneralForm, PrintAfterTheDateWasChangedKeepsWhatWasTyped)
{
    addSale({.billNo = 15, .date = {2024, 3, 6}, .ref = "5", .item = "GENERAL", .tCode = "7", .name = "GITA RANI"});
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    f->pdfOutput = home.filePath(QStringLiteral("changed.pdf"));
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    typeValue(f, 4, QStringLiteral("fatty liver"));
    for (QPushButton* button : {f->Command1, f->Command6}) {
        retypeBox(f->TXTRDT, QStringLiteral("06032024"));
        prompts.expect(kBoxesChanged);
        QTest::mouseClick(button, Qt::LeftButton);
        prompts.verifyDone();
        EXPECT_EQ(f->MF3->TextMatrix(4, 2), QStringLiteral("fatty liver")) << button->text().toStdString();
        EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR")) << button->text().toStdString();
        EXPECT_EQ(f->loadedBill(), 11);
        EXPECT_FALSE(QFileInfo::exists(f->pdfOutput)) << button->text().toStdString();
        EXPECT_TRUE(allSaved().isEmpty()) << button->text().toStdString();
    }

    // With the date put back, PRINT saves and prints the report that was typed.
    retypeBox(f->TXTRDT, QStringLiteral("05032024"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(f->pdfOutput));
    EXPECT_TRUE(allSaved().contains(QStringLiteral("5|2024-03-05|11|4|fatty liver|RAVI KUMAR"))) << allSaved().join(',').toStdString();
}

TEST_F(GeneralForm, ABillChangedOnAnotherDeskIsNeverWrittenOver)
{
    QSqlDatabase other = anotherDesk();
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    f->pdfOutput = home.filePath(QStringLiteral("other-desk.pdf"));
    int bill = 20;
    for (const BillChangeElsewhere& c : billChangesElsewhere()) {
        ++bill;
        const QString ref = QString::number(30 + bill);
        addSale({.billNo = bill, .date = {2024, 3, 5}, .ref = ref, .item = "GENERAL", .tCode = "7", .name = "PATIENT"});
        ASSERT_TRUE(f->openOnBill(ref, QDate(2024, 3, 5))) << c.name;
        typeValue(f, 4, QStringLiteral("first finding"));
        prompts.expect(QStringLiteral("REPORT SAVED"));
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        prompts.verifyDone();
        const QStringList before = allSaved();
        ASSERT_TRUE(before.join(',').contains(QStringLiteral("first finding"))) << c.name;

        QString why;
        ASSERT_TRUE(changeBillElsewhere(other, c, bill, &why)) << why.toStdString();
        for (QPushButton* button : {f->Command2, f->Command1, f->Command6}) {
            typeValue(f, 4, QStringLiteral(" changed"));
            prompts.expect(c.message);
            QTest::mouseClick(button, Qt::LeftButton);
            prompts.verifyDone();
            EXPECT_EQ(allSaved(), before) << c.name << " / " << button->text().toStdString();
            EXPECT_FALSE(QFileInfo::exists(f->pdfOutput)) << c.name;
        }
    }
}

TEST_F(GeneralForm, EntryBoxesTypeOverTheCharacterAfterTheCaret)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    struct Case {
        QLineEdit* box;
        const char* before;
        int caret;
        const char* typed;
        const char* after;
    };
    // The reference box comes last: leaving it with another number would load that bill.
    const Case cases[] = {
        {f->txtname, "ABCDE", 4, "X", "ABCDX"}, {f->txtname, "ABCDE", 5, "X", "ABCDEX"},
        {f->txtage, "25", 0, "4", "45"},        {f->txtage, "25", 0, " ", " 25"},
        {f->TXTINV, "ABC", 1, "x", "AxC"},      {f->TXTINV, "ABC", 1, " ", "A BC"},
        {f->TXTREF, "15", 0, "2", "25"},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        c.box->setText(QString::fromLatin1(c.before));
        c.box->setCursorPosition(c.caret);
        typeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.after)) << c.box->objectName().toStdString() << " " << c.before;
    }
    f->TXTREF->setText(QStringLiteral("5"));
}

TEST_F(GeneralForm, HeaderBoxesGoToPrintAndPreviewOnF10AndF11)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    struct Case {
        QLineEdit* box;
        Qt::Key key;
        QWidget* to;
    };
    const Case cases[] = {
        {f->txtmr, Qt::Key_F10, f->Command1},  {f->txtmr, Qt::Key_F11, f->Command6},
        {f->txtage, Qt::Key_F10, f->Command1}, {f->txtage, Qt::Key_F11, f->Command6},
        {f->txtyfm, Qt::Key_F10, f->Command1}, {f->txtyfm, Qt::Key_F11, f->Command6},
        {f->txtname, Qt::Key_F10, f->txtname}, {f->txtname, Qt::Key_F11, f->txtname},
    };
    for (const Case& c : cases) {
        c.box->setFocus();
        pressKey(c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.to) << c.box->objectName().toStdString() << " " << c.key;
    }
}

TEST_F(GeneralForm, EveryDeskUserAddsADoctorFromTheList)
{
    Forms().add(forms::FRMDA, [] { return new FRMDA; });
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    for (const char* type : {"ADM", "SADM", "SUADM"}) {
        G().CUR_USER_TYPE = QString::fromLatin1(type);
        showActive(f);
        f->TXTINV->setFocus();
        pressEnter(f->TXTINV);
        ASSERT_EQ(QApplication::focusWidget(), f->DLIST) << type;
        pressKey(Qt::Key_F3);
        prompts.verifyDone();  // no refusal
        EXPECT_TRUE(Forms().isLoaded(forms::FRMDA)) << type;
        Forms().unload(forms::FRMDA);
        flushDeletes();
        // The dialog left without a doctor: the next Enter goes on to the lines with the
        // doctor shown before.
        showActive(f);
        f->TXTINV->setFocus();
        pressEnter(f->TXTINV);
        EXPECT_EQ(QApplication::focusWidget(), f->MF3) << type;
        EXPECT_EQ(f->TXTDR->text(), QStringLiteral("DR. MEHTA")) << type;
    }
}

TEST_F(GeneralForm, F7EmptiesTheDateForTheReportFormsAndTheDateBoxStaysWithinReach)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(G().RDT_FLAG, -1);
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_F7);
    EXPECT_TRUE(Trim(f->TXTRDT->text().remove(QLatin1Char('/'))).isEmpty()) << f->TXTRDT->text().toStdString();
    EXPECT_EQ(G().RDT_FLAG, 0);

    // A reference typed before the date: the date box can be reached to type the date in.
    // (Enter leads to the day's list, empty without a date; Enter there to the reference.)
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
    typeKeys(QStringLiteral("5"));
    pressKey(Qt::Key_Down);
    prompts.verifyDone();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
    typeKeys(QStringLiteral("05032024"));
    f->TXTREF->setFocus();
    pressEnter(f->TXTREF);
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
}

TEST_F(GeneralForm, TheDayListLeavesTheValueColumnInSight)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    f->TXTRDT->setText(QStringLiteral("05/03/2024"));
    f->datamf2();
    ASSERT_TRUE(f->MF2->isVisible());
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("5"));
    const QRect valueCell = f->MF3->cellRectInParent(1, 2);
    const QRect valueColumn(valueCell.left(), f->MF3->geometry().top(), valueCell.width(), f->MF3->height());
    EXPECT_FALSE(f->MF2->geometry().intersects(valueColumn));
}

TEST_F(GeneralForm, LoadingAnotherBillAsksBeforeTypedLinesAreDropped)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    const QString ask = QStringLiteral("DO WANT TO QUIT ");
    enum class Way { Leave, Enter };
    for (const Way way : {Way::Leave, Way::Enter}) {
        ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
        typeValue(f, 4, QStringLiteral("typed for Ravi"));
        auto another = [&](bool yes) {
            retypeBox(f->TXTREF, QStringLiteral("6"));
            prompts.answer(ask, yes);
            if (way == Way::Leave)
                f->TXTSPECI->setFocus();
            else
                pressEnter(f->TXTREF);
            prompts.verifyDone();
        };
        // No (the default): the lines stay with Ravi's bill, and the boxes name it again.
        prompts.askedDefaultNo.clear();
        another(false);
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{ask});
        EXPECT_EQ(f->MF3->TextMatrix(4, 2), QStringLiteral("typed for Ravi"));
        EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
        EXPECT_EQ(f->TXTREF->text(), QStringLiteral("5"));
        EXPECT_EQ(f->loadedBill(), 11);
        // Yes: the other bill is loaded on its template.
        another(true);
        EXPECT_EQ(f->txtname->text(), QStringLiteral("SITA DEVI"));
        EXPECT_TRUE(f->MF3->TextMatrix(4, 2).isEmpty());
        EXPECT_EQ(f->loadedBill(), 12);
    }
    // Nothing typed since the load (or since the save): no question.
    retypeBox(f->TXTREF, QStringLiteral("5"));
    f->TXTSPECI->setFocus();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
    typeValue(f, 4, QStringLiteral("saved for Ravi"));
    prompts.expect(QStringLiteral("REPORT SAVED"));
    f->Command2_Click();
    retypeBox(f->TXTREF, QStringLiteral("6"));
    f->TXTSPECI->setFocus();
    prompts.verifyDone();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("SITA DEVI"));
}

TEST_F(GeneralForm, AnEndLineMarksTheCodedLinesOfThePrintBold)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    // Line 1 takes a line code by keys; lines 2 and 3 carry the template's GHP and GHA.
    at(f, 1, 6);
    typeKeys(QStringLiteral("7"));
    pressKey(Qt::Key_Return);
    // The template's blank in the cell is no part of the typed code.
    ASSERT_EQ(f->MF3->TextMatrix(1, 6), QStringLiteral("7"));

    struct Case {
        bool endRow;
        QList<int> bold;  // the heading row, lines 1 to 4, and the end row when there is one
    };
    const Case cases[] = {
        {true, {1, 1, 1, 1, 0, 1}},
        {false, {1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        PrintRowSettings settings;
        settings.endRow = c.endRow;
        const ReportRows rows = printRows(f->header(), f->lines(), settings);
        QList<int> bold;
        for (int r = 0; r < rows.rowCount(); ++r)
            bold << rows.value(r, QStringLiteral("D_BL_YN")).toInt();
        EXPECT_EQ(bold, c.bold) << c.endRow;
    }
    // Without the END line nothing is made bold but the heading.
    at(f, 5, 1);
    pressKey(Qt::Key_F6);
    const ReportRows rows = printRows(f->header(), f->lines(), PrintRowSettings{});
    ASSERT_GE(rows.rowCount(), 6);
    for (int r = 1; r < rows.rowCount(); ++r)
        EXPECT_EQ(rows.value(r, QStringLiteral("D_BL_YN")).toInt(), 0) << r;
}

// NEXT clears the patient and the lines for the next report; the boxes that usually hold the
// same for the next patient (title, age unit, collection date, dates, specimen, investigation,
// findings heading) and the template's own columns stay as they were.
TEST_F(GeneralForm, NextClearsThePatientAndKeepsTheReportBoxes)
{
    FRMGN* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
    f->txtcdt->setText(QStringLiteral("04/03/2024"));
    f->TXTSPECI->setText(QStringLiteral("Blood"));
    f->Text1->setText(QStringLiteral("IMPRESSION:"));
    typeValue(f, 2, QStringLiteral("6.1"));
    const QString investigation = f->TXTINV->text(), reportDate = f->TXTRDT->text();

    // The typed report is given up for the next patient.
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    f->Command3->click();
    prompts.verifyDone();

    for (QLineEdit* cleared : {f->TXTREF, f->txtname, f->txtage, f->TXTDR})
        EXPECT_TRUE(cleared->text().isEmpty()) << cleared->objectName().toStdString();
    EXPECT_TRUE(RP().SEL_REF_NO.isEmpty());
    EXPECT_TRUE(RP().SEL_NAME.isEmpty());
    EXPECT_TRUE(f->MF3->TextMatrix(2, 2).isEmpty());
    EXPECT_EQ(row(f, 2).mid(2), (QStringList{"4 - 6", "N", "%", "GHP"}));

    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mr. "));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./M"));
    EXPECT_EQ(f->txtcdt->text(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(f->TXTSPECI->text(), QStringLiteral("Blood"));
    EXPECT_EQ(f->TXTINV->text(), investigation);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("IMPRESSION:"));
    EXPECT_EQ(f->TXTRDT->text(), reportDate);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->cursorPosition(), 0);
}

}  // namespace
}  // namespace kesta::test
