// The bill edit form: a stored bill corrected on a screen that shows less of it than the
// modification screen; what it does not show survives the save, and a new reference number
// takes the bill's results and receipts along.
#include "billing/StoredBillFixture.h"

#include "data/Schema.h"
#include "platform/widgets/TypeAhead.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTest>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// Every stored column of the bill's rows, one text per row. The server's row key is no column
// of the bill: a save that writes the rows again gives them new keys there.
QStringList everyColumn(const QSqlDatabase& db, const QString& table, qint64 billNo)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM %1 WHERE BILL_NO = ? ORDER BY 1, 2").arg(table), {billNo});
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i) != QLatin1String(schema::kServerRowKey))
                cells << schema::fieldName(q.record(), i) + QLatin1Char('=') + q.value(i).toString();
        out << cells.join(QLatin1Char(';'));
    }
    return out;
}

}  // namespace

TEST_F(StoredBillScreenTest, TheEditFormShowsLessAndSavesEveryColumnItDoesNotShowAsStored)
{
    storeBill();
    sql("UPDATE SALES SET RPT_REM = ' (------ PRINTED ------) ', D_COL_CH = 0 WHERE BILL_NO = 57 AND SL = 1");
    auto* f = openModify(FRMBILLE::Name);
    EXPECT_EQ(f->windowTitle(), "BILL EDIT/ MODIFY");
    EXPECT_EQ(f->CMDDEL, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{f->TXTINVD, f->TXTCOL_CH, f->TXT_SALES_PER, f->TXTGP, f->TXT_MSG})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (int c = 10; c <= 15; ++c)
        EXPECT_EQ(f->MF2->ColWidth(c), 0) << c;

    struct Case {
        const char* what;
        std::function<void()> change;
        QStringList columns;  // SALES columns that change
    };
    const QList<Case> cases = {
        {"nothing", [] {}, {}},
        {"name", [f] { f->txtname->setText(QStringLiteral("RAVI KUMAR")); }, {"WT_NAME"}},
        {"age", [f] { f->txtage->setText(QStringLiteral("36")); }, {"AGE"}},
        {"mobile", [f] { f->txtmob->setText(QStringLiteral("9000000001")); }, {"DMBN"}},
        {"uhid", [f] { f->TXTUHID->setText(QStringLiteral("UH-9")); }, {"DUHID"}},
        {"payment",
         [f] {
             f->txtpay->setFocus();
             f->txtpay->setText(QStringLiteral("160"));
             pressKey(Qt::Key_Return);
         },
         // Taken today, after the bill's day: a receipt of today, the payment at billing as it was.
         {"DUE_AMT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList sales = everyColumn(programDb(), "SALES", 57);
        const QStringList dsale = everyColumn(programDb(), "DSALE", 57);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        c.change();
        f->Command6->click();
        prompts.verifyDone();
        const QStringList salesAfter = everyColumn(programDb(), "SALES", 57);
        ASSERT_EQ(salesAfter.size(), sales.size());
        for (int i = 0; i < sales.size(); ++i) {
            const QStringList was = sales[i].split(';'), now = salesAfter[i].split(';');
            QStringList changed;
            for (int k = 0; k < was.size(); ++k)
                if (was[k] != now[k])
                    changed << was[k].section('=', 0, 0);
            EXPECT_EQ(changed, c.columns) << "line " << i + 1;
        }
        if (c.columns.isEmpty() || c.columns == QStringList{"AGE"} || c.columns == QStringList{"DMBN"}
            || c.columns == QStringList{"DUHID"})
            EXPECT_EQ(everyColumn(programDb(), "DSALE", 57), dsale);
    }
    EXPECT_EQ(column("SELECT RPT_REM FROM SALES WHERE BILL_NO = 57 ORDER BY SL").first(), " (------ PRINTED ------) ");
    EXPECT_EQ(column("SELECT DISTINCT D_SALES_PER FROM SALES WHERE BILL_NO = 57"), QStringList{"AGENT ONE"});
}

TEST_F(StoredBillScreenTest, ANewReferenceOnTheEditFormTakesResultsAndReceiptsAlongOrIsRefused)
{
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, REC_DT) VALUES (57, '17', 50, '2024-03-06')");
    sql("INSERT INTO PER_DT (REF_NO, REC_DT, TEST_NAME, TEST_V, BILL_NO) VALUES (17, '2024-03-05', 'BS', '95', 57)");
    auto* f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");

    // Another bill of the day has 30: refused as the box is left.
    f->TXTREF->setFocus();
    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("30"));
    prompts.expect(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
    pressKey(Qt::Key_Tab);
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->TXTREF);

    f->TXTREF->selectAll();
    typeKeys(QStringLiteral("31"));
    pressKey(Qt::Key_Tab);
    EXPECT_NE(focus(), f->TXTREF);
    EXPECT_EQ(f->txtkot->text(), "57");  // still the loaded bill
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT DREF FROM SALES WHERE BILL_NO = 57"), QStringList{"31"});
    EXPECT_EQ(column("SELECT DREF FROM DSALE WHERE BILL_NO = 57"), QStringList{"31"});
    EXPECT_EQ(column("SELECT DREF FROM RECEIVE WHERE DREC_NO = 57"), QStringList{"31"});
    EXPECT_EQ(column("SELECT REF_NO FROM PER_DT WHERE BILL_NO = 57"), QStringList{"31"});
    EXPECT_EQ(column("SELECT DISTINCT DREF FROM SALES WHERE BILL_NO = 58"), QStringList{"30"});
}

TEST_F(StoredBillScreenTest, TwoScreensOnOneBillTheLaterSaveIsRefusedNotUndoingTheEarlier)
{
    storeBill();
    auto* edit = openModify(FRMBILLE::Name);
    loadByKeys(edit, QStringLiteral("17"));
    auto* modify = openModify(FRMBILLed::Name);
    loadByKeys(modify, QStringLiteral("17"));
    ASSERT_EQ(edit->txtkot->text(), "57");
    ASSERT_EQ(modify->txtkot->text(), "57");

    showActive(edit);
    edit->txtname->setText(QStringLiteral("RAVI KUMAR"));
    edit->Command6->click();
    prompts.verifyDone();

    showActive(modify);
    modify->txtage->setText(QStringLiteral("53"));
    prompts.expect(QStringLiteral("THIS BILL WAS CHANGED ON ANOTHER DESK AFTER IT WAS LOADED: NOTHING IS SAVED. "
                                  "LOAD THE BILL AGAIN AND MAKE YOUR CHANGES ON IT"));
    modify->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME || '/' || AGE FROM SALES WHERE BILL_NO = 57"),
              QStringList{"RAVI KUMAR/35"});
    // The refused change is still on the screen to be made again on the bill as now stored.
    EXPECT_EQ(modify->txtage->text(), "53");
}

TEST_F(StoredBillScreenTest, LoadingAnotherBillAsksBeforeLeavingUnsavedChanges)
{
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    auto* f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    EXPECT_FALSE(f->changedSinceLoad());
    f->txtname->setText(QStringLiteral("CHANGED"));
    EXPECT_TRUE(f->changedSinceLoad());
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    EXPECT_FALSE(f->close());
    prompts.verifyDone();
    const QString ask =
        QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND LOAD ANOTHER BILL?");
    prompts.answer(ask, false);
    loadByKeys(f, QStringLiteral("30"));
    prompts.verifyDone();
    // Yes throws the changes away: Enter alone keeps them, and so does closing's question.
    EXPECT_EQ(prompts.askedDefaultNo, (QStringList{QStringLiteral("DO WANT TO QUIT "), ask}));
    EXPECT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(f->txtname->text(), "CHANGED");
    EXPECT_EQ(focus(), f->TXTREF);
    prompts.answer(ask, true);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->txtkot->text(), "58");
    EXPECT_EQ(f->txtname->text(), "RAVI");
}

TEST_F(StoredBillScreenTest, TheEditFormWorksOnTheDataFileTheSettingNames)
{
    if (db::engineOf(programDb()) == db::Engine::Postgres)
        GTEST_SKIP() << "on a server every form works on the server database; no data file is named";
    // A data file away from the program folder, holding the bill; the program folder's own
    // file holds none.
    const QString other = home.filePath(QStringLiteral("elsewhere/DATA.db"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(other).absolutePath()));
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        d.setDatabaseName(other);
        ASSERT_TRUE(d.open());
        QString error;
        ASSERT_TRUE(d.transaction());
        ASSERT_TRUE(schema::createMissing(d, Edition::Barcode, &error)) << error.toStdString();
        ASSERT_TRUE(d.commit());
        BillDraft b;
        b.billNo = "5";
        b.billDate = "05/03/2024";
        b.medDate = b.billDate;
        b.ref = "17";
        b.name = "ELSEWHERE";
        b.patientType = "GENERAL";
        b.rows << QStringList{"BLOOD SUGAR", "1", "60", "60", "2", "G", "Single", "2", "0", "0", "BIOCHEMISTRY",
                              "BIOCHEMISTRY", "2", "BS", " "};
        b.gross = "60";
        b.payment = "60";
        b.userName = "DESK";
        b.userType = "SADM";
        b.time = QTime(9, 0);
        b.today = QDate(2024, 3, 5);
        ASSERT_TRUE(saveBill(d, b, SaveOptions{}).ok());
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    S().G_D_DATA_FL = other;

    auto* f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    EXPECT_EQ(f->txtname->text(), "ELSEWHERE");
    f->txtname->setText(QStringLiteral("ELSEWHERE TOO"));
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES"), QStringList{"0"});
    Forms().unload(FRMBILLE::Name);
    flushDeletes();
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        d.setDatabaseName(other);
        ASSERT_TRUE(d.open());
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 5"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), "ELSEWHERE TOO");
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
}

TEST_F(StoredBillScreenTest, EnterThroughTheHeaderKeepsTheLoadedPatientTypeAndDoctor)
{
    storeBill();
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    sql("UPDATE SALES SET DR_NAME = 'SELF', DSAMP = 'LAB' WHERE BILL_NO = 58");
    sql("UPDATE SALES SET DSAMP = 'CGS' WHERE BILL_NO = 57");
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        auto* f = openModify(form);
        // A bill of another doctor first, so the doctor list holds a choice of its own.
        loadByKeys(f, QStringLiteral("30"));
        f->TXTINV->setFocus();
        pressKey(Qt::Key_Return);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        f->TXTSAMP->setFocus();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTSAMP->text(), "CGS");
        f->TXTINV->setFocus();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), "Dr. RAMAN");
        EXPECT_EQ(focus(), f->MF2);
        EXPECT_FALSE(f->changedSinceLoad());
        Forms().unload(form);
        flushDeletes();
    }
}

TEST_F(StoredBillScreenTest, TheEditFormsSampleBoxListsTheCentresAndTestsAreBilledAtTheGeneralPrice)
{
    sql("INSERT INTO SAMPS (UN_NO, UN_NAME) VALUES (1, 'RURAL CAMP  '), (2, 'CITY CENTRE')");
    storeBill();
    sql("UPDATE SALES SET DSAMP = 'CGS' WHERE BILL_NO = 57");
    auto* f = openModify(FRMBILLE::Name);
    EXPECT_EQ(f->Label16->text(), "Sample From");
    EXPECT_EQ(entries(f->SAMPLIST), (QStringList{" ", "CITY CENTRE", "RURAL CAMP"}));
    loadByKeys(f, QStringLiteral("17"));
    f->TXTSAMP->setFocus();
    EXPECT_EQ(f->TXTSAMP->text(), "CGS");
    pressKey(Qt::Key_Home, Qt::ShiftModifier);  // selected, it gives way to the centre typed
    typeKeys(QStringLiteral("ci"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), "CITY CENTRE");
    // TSH costs 400 in general, 350 for CGS: the edit form bills the general price.
    f->MF2->setFocus();
    f->MF2->setCell(3, 1);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 3), "TSH|1|400|400|12");
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT DSAMP FROM SALES WHERE BILL_NO = 57"), QStringList{"CITY CENTRE"});
    EXPECT_EQ(column("SELECT CAST(RATE AS INTEGER) FROM SALES WHERE BILL_NO = 57 AND ITEM = 'TSH'"), QStringList{"400"});
}

// The edit form keeps the profile list beside the grid: a profile's priced lines become the
// pick list, and a name the test master no longer holds is told.
TEST_F(StoredBillScreenTest, TheEditFormsProfileListNarrowsThePickList)
{
    storeBill();
    auto* f = openModify(FRMBILLE::Name);
    EXPECT_TRUE(f->List5->isVisible());
    loadByKeys(f, QStringLiteral("17"));
    f->List5->setFocus();
    ASSERT_EQ(focus(), f->List5);
    pressKey(Qt::Key_End);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), (QStringList{"CHOLESTEROL", "TRIGLYCERIDES"}));
    ASSERT_EQ(focus(), f->MF2);
    // The profile leads to the first line; the free line below the end mark takes the test,
    // typed for: the profile's line, not TSH.
    EXPECT_EQ(f->MF2->Row(), 1);
    const int row = 4;
    f->MF2->setCell(row, 1);
    typeKeys(QStringLiteral("t"));
    EXPECT_TRUE(f->List1->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(row, 1), QStringLiteral("TRIGLYCERIDES"));

    sql(QStringLiteral("DELETE FROM TNMK WHERE TEST_NAME = 'TSH'"));
    f->List5->setFocus();
    f->List5->setCurrentRow(4);
    prompts.expect(QStringLiteral("NO TEST FOUND FOR THIS GROUP"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), (QStringList{"CHOLESTEROL", "TRIGLYCERIDES"}));
}

// The edit form shows no collection charge: Enter in the discount goes on to the amount paid
// instead of staying in the box.
TEST_F(StoredBillScreenTest, EnterInTheEditFormsDiscountGoesOnToTheAmountPaid)
{
    storeBill();
    auto* f = openModify(FRMBILLE::Name);
    loadByKeys(f, QStringLiteral("17"));
    f->txtdisp->setFocus();
    f->txtdisp->selectAll();
    typeKeys(QStringLiteral("10"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtpay);
    EXPECT_EQ(f->lbldisamt->text(), QStringLiteral("10.00"));
}

// The loaded bill's doctor stands chosen when the box is entered, by Enter or Tab from the
// unit box or by the mouse: the letters typed take its place, Enter opens the doctor list on
// the first doctor they name, Enter there takes her and the save stores her. Typed over the
// doctor, the letters are never dropped for the bill's own doctor without a word.
TEST_F(StoredBillScreenTest, TypingOverTheEditFormsLoadedDoctorChoosesTheDoctorTyped)
{
    storeBill();
    sql("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('MEERA', 'Dr.', 8)");
    struct Case {
        const char* what;
        std::function<void(StoredBillScreen*)> enter;
    };
    const Case cases[] = {
        {"Enter in the unit box",
         [](StoredBillScreen* f) {
             f->txtyfm->setFocus();
             pressKey(Qt::Key_Return);
         }},
        {"Tab from the unit box",
         [](StoredBillScreen* f) {
             f->txtyfm->setFocus();
             pressKey(Qt::Key_Tab);
         }},
        {"click",
         [](StoredBillScreen* f) {
             QTest::mouseClick(f->TXTINV, Qt::LeftButton, {}, QPoint(4, f->TXTINV->height() / 2));
             QApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* f = openModify(FRMBILLE::Name);
        loadByKeys(f, QStringLiteral("17"));
        c.enter(f);
        ASSERT_EQ(focus(), f->TXTINV);
        EXPECT_EQ(f->TXTINV->selectedText(), "Dr. RAMAN");
        typeKeys(QStringLiteral("ME"));
        EXPECT_EQ(f->TXTINV->text(), "ME");
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->DLIST.ifMade());
        EXPECT_EQ(highlightedEntry(f->DLIST), "MEERA");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), "Dr. MEERA");
        EXPECT_EQ(focus(), f->MF2);
        f->Command6->click();
        prompts.verifyDone();
        EXPECT_EQ(column("SELECT DISTINCT DR_NAME || '|' || CAST(CPER AS INTEGER) FROM SALES WHERE BILL_NO = 57"),
                  QStringList{"Dr. MEERA|8"});
        Forms().unload(FRMBILLE::Name);
        flushDeletes();
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
        storeBill();
    }
}
