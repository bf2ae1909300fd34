// The older edition's report form: its 14-column grid of 239 entry rows, the print choice
// placed by its left edge alone, Enter without the newer edition's three calculated rows, the
// bill loaded without report names, and its bill and utility buttons.
#include "older/older_desk_fixture.h"

#include "common/Vb.h"
#include "platform/forms/Twips.h"
#include "reports/calc/ResultCalc.h"

#include <QGroupBox>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::reports::calc;

namespace {

// Grid rows of a one-test bill: a heading and a spacer, then the template lines.
constexpr int kFirstLine = 3;

class OlderEditionReportForm : public OlderDeskFixture {};

TEST_F(OlderEditionReportForm, OpensWithItsOwnGridAndChoiceFrame)
{
    setSetting("D_LEFT_CHW", 3000);
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->MF3->Cols(), 14);
    EXPECT_EQ(f->MF3->Rows(), 240);
    EXPECT_EQ(f->MF3->TextMatrix(1, 0), "1");
    EXPECT_EQ(f->MF3->TextMatrix(239, 0), "239");
    EXPECT_EQ(f->MF3->TextMatrix(0, 4), "NORMAL VALUE");
    // Widths come back through whole pixels.
    EXPECT_NEAR(f->MF3->ColWidth(0), 500, 15);
    EXPECT_NEAR(f->MF3->ColWidth(1), 4000, 15);
    // The frame: left from the setting, the rest as designed.
    EXPECT_EQ(f->Frame1->geometry(), QRect(tw(3000), tw(120), tw(4935), tw(6255)));
    EXPECT_EQ(f->RLIST->height(), tw(4920));
    for (QWidget* b : std::initializer_list<QWidget*>{f->CMDOK, f->XMD_SEL, f->CMD_R_C})
        EXPECT_EQ(b->y(), tw(5520)) << b->objectName().toStdString();
}

// Enter on each row code, in the older and in the newer edition: where entry goes on and
// whether the value cells change.
TEST(OlderGridEnter, CodesTheOlderEditionDoesNotCalculateOnlyMoveDown)
{
    CalcSettings older;
    older.edition = Edition::Sms;
    older.D_HB_P = 1;
    older.D_HB_CNVF = 14.8f;
    older.D_EGFR = 3;
    older.D_BLD_SCH = 3;
    CalcSettings newer = older;
    newer.edition = Edition::Barcode;
    const PatientFacts patient{QStringLiteral("40"), false, QStringLiteral("Yrs./M")};

    // Rows 1-3: inputs of each calculation; row 4 the trigger.
    auto grid = [](const QString& trigger) {
        QList<ResultRow> rows(6);
        rows[1] = {.value = QStringLiteral("12.0"), .code = QStringLiteral("NHB"), .testCode = QStringLiteral("NGAG")};
        rows[2] = {.value = QStringLiteral("70"), .code = QStringLiteral("NBIR"), .testCode = QStringLiteral("NGWT")};
        rows[3] = {.value = QStringLiteral("1.0"), .code = QStringLiteral("NBFR"), .testCode = QStringLiteral("NGC")};
        rows[4] = {.value = QString(), .code = trigger, .testCode = trigger};
        return rows;
    };
    struct Case {
        const char* code;
        int row;
    };
    for (const Case c : {Case{"HBC", 2}, Case{"HBC#", 2}, Case{"NGGFR", 4}, Case{"NBLSCH", 4}}) {
        const QString code = QString::fromLatin1(c.code);
        // HBC works on the row above it: put the haemoglobin there.
        QList<ResultRow> rows = grid(code);
        if (c.row == 2)
            rows[1] = {.value = QStringLiteral("12.0"), .code = QStringLiteral("NHB")};
        const int at = c.row == 2 ? 2 : 4;
        if (c.row == 2)
            rows[2].code = code;
        DifferentialState diff;
        const CalcResult o = onGridEnter(rows, at, GridCol::Value, older, patient, diff);
        EXPECT_TRUE(o.writes.isEmpty()) << c.code;
        EXPECT_EQ(o.continueRow, at + 1) << c.code;
        EXPECT_EQ(o.continueCol, GridCol::Value) << c.code;
        // The newer edition calculates on the same rows.
        const CalcResult n = onGridEnter(rows, at, GridCol::Value, newer, patient, diff);
        EXPECT_FALSE(n.writes.isEmpty()) << c.code;
    }

    // The kept calculations still run: indirect bilirubin from total and direct.
    QList<ResultRow> bili(5);
    bili[1] = {.value = QStringLiteral("1.5"), .code = QStringLiteral("NTB")};
    bili[2] = {.value = QStringLiteral("0.4"), .code = QStringLiteral("NDB")};
    bili[3] = {.code = QStringLiteral("NINDB")};
    older.D_BILRU_CAL = 2;
    DifferentialState diff;
    const CalcResult b = onGridEnter(bili, 3, GridCol::Value, older, patient, diff);
    QStringList written;
    for (const CellWrite& w : b.writes)
        written << w.text.value_or(QString());
    EXPECT_TRUE(written.contains("1.1")) << written.join('/').toStdString();

    // Column 13 is the older grid's last: Enter there goes back to the VALUE column; in the
    // newer grid column 13 is an ordinary column.
    QList<ResultRow> plain(4);
    plain[1].unit = QStringLiteral("J");
    const CalcResult last = onGridEnter(plain, 1, 13, older, patient, diff);
    EXPECT_EQ(last.continueCol, GridCol::Value);
    EXPECT_EQ(last.continueRow, 3);
    EXPECT_EQ(onGridEnter(plain, 1, 13, newer, patient, diff).continueCol, 13);
}

TEST_F(OlderEditionReportForm, EnterOnAnHbRowByKeysOnlyMovesDown)
{
    addOneTestBill({QStringLiteral("NHB"), QStringLiteral("HBC"), QStringLiteral("N")});
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    loadBillByKeys(f, QStringLiteral("05/03/2024"), QStringLiteral("17"));
    ASSERT_EQ(f->MF3->TextMatrix(kFirstLine, 1), "LINE NHB");
    f->MF3->setFocus();
    f->MF3->setCell(kFirstLine, 3);
    typeKeys(QStringLiteral("12.0"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->Row(), kFirstLine + 1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->Row(), kFirstLine + 2);
    EXPECT_EQ(f->MF3->Col(), 3);
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine, 3), "12.0");
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine + 1, 3), "");
}

// From where the load leaves the cursor, by keys only: keys typed on the test's heading and
// spacer rows pass over them, and "15" and Enter on a plain line write 15 there and move on,
// with no pick list opened.
TEST_F(OlderEditionReportForm, ResultsAreTypedByKeysFromWhereTheLoadLeavesTheCursor)
{
    addOneTestBill({QStringLiteral("N"), QStringLiteral("N")});
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    loadBillByKeys(f, QStringLiteral("05/03/2024"), QStringLiteral("17"));
    ASSERT_EQ(QApplication::focusWidget(), f->MF3);
    ASSERT_EQ(f->MF3->Row(), 1);
    ASSERT_EQ(f->MF3->TextMatrix(kFirstLine, 1), "LINE N");
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(f->MF3->Row(), kFirstLine);
    typeKeys(QStringLiteral("15"));
    EXPECT_TRUE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine, 3), "15");
    EXPECT_EQ(f->MF3->Row(), kFirstLine + 1);
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMWI")));
    typeKeys(QStringLiteral("1.5"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine + 1, 3), "1.5");
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMWI")));
}

TEST_F(OlderEditionReportForm, LoadedRowsEndAtTheFlagColumn)
{
    addSale({.item = QStringLiteral("LFT"), .tsCode = QStringLiteral("12")});
    addSale({.sl = 2, .item = QStringLiteral("TSH"), .tsCode = QStringLiteral("13"), .tCode = QStringLiteral("2")});
    addPrintValue(QStringLiteral("LFT"), QStringLiteral("BIOCHEMISTRY"));
    addPrintValue(QStringLiteral("TSH"), QStringLiteral("HORMONES"));
    addOlderTemplate({.test = "LFT", .tsCode = "12", .tCode = 1, .description = "ALBUMIN", .style = "N"});
    addOlderTemplate({.test = "TSH", .tsCode = "13", .tCode = 1, .description = "TSH", .style = "N"});
    addSaved({.tsCode = "12", .tCode = 1, .value = "4.2", .flag = 1});

    const reports::LoadedBill bill = reports::loadBill(data(), "17", "05/03/2024", {}, false, Edition::Sms);
    ASSERT_EQ(bill.outcome, reports::LoadedBill::Outcome::Loaded);
    QStringList descriptions;
    for (const reports::GridRow& r : bill.grid.rows) {
        EXPECT_TRUE(r.cells[14].isEmpty()) << r.cells[1].toStdString();
        descriptions << r.cells[1];
    }
    EXPECT_TRUE(descriptions.contains("ALBUMIN"));
    EXPECT_TRUE(descriptions.contains("TSH"));

    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    loadBillByKeys(f, QStringLiteral("05/03/2024"), QStringLiteral("17"));
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine, 1), "ALBUMIN");
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine, 3), "4.2");
    EXPECT_EQ(f->MF3->TextMatrix(kFirstLine, 13), "1");
    EXPECT_EQ(f->MF3->Cols(), 14);
}

// A bill of a newer-layout file read by the older loader: the same rows, no report name.
class OlderLoaderOnNewerFile : public ReportLoadFixture {};

TEST_F(OlderLoaderOnNewerFile, ShowsNoReportName)
{
    addSale({.item = QStringLiteral("LFT"), .tsCode = QStringLiteral("12")});
    addSale({.sl = 2, .item = QStringLiteral("TSH"), .tsCode = QStringLiteral("13"), .tCode = QStringLiteral("2")});
    addPrintValue(QStringLiteral("LFT"), QStringLiteral("BIOCHEMISTRY"));
    addPrintValue(QStringLiteral("TSH"), QStringLiteral("HORMONES"));
    addTemplate({.test = "LFT", .tsCode = "12", .tCode = 1, .description = "ALBUMIN", .reportName = "LIVER"});
    addTemplate({.test = "TSH", .tsCode = "13", .tCode = 1, .description = "TSH", .reportName = "THYROID"});

    const reports::LoadedBill newer = reports::loadBill(data(), "17", "05/03/2024", {});
    const reports::LoadedBill older = reports::loadBill(data(), "17", "05/03/2024", {}, false, Edition::Sms);
    ASSERT_EQ(older.grid.rows.size(), newer.grid.rows.size());
    bool newerNamed = false;
    for (int i = 0; i < older.grid.rows.size(); ++i) {
        for (int c = 1; c <= 13; ++c)
            EXPECT_EQ(older.grid.rows[i].cells[c], newer.grid.rows[i].cells[c]) << i << "/" << c;
        EXPECT_TRUE(older.grid.rows[i].cells[14].isEmpty()) << i;
        newerNamed = newerNamed || Trim(newer.grid.rows[i].cells[14]) == "LIVER";
    }
    EXPECT_TRUE(newerNamed);
}

TEST_F(OlderEditionReportForm, BillAndUtilityButtonsLeaveTheForm)
{
    standIns({QStringLiteral("FRMBILL"), QStringLiteral("FRMUT"), QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
    struct Case {
        const char* button;
        const char* opens;
    };
    for (const Case c : {Case{"CMDBILL", "FRMBILL"}, Case{"CMDUT", "FRMUT"}}) {
        FRMRP* f = openForm();
        ASSERT_NE(f, nullptr);
        auto* b = f->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(b, nullptr) << c.button;
        QTest::mouseClick(b, Qt::LeftButton);
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(FRMRP::Name)) << c.button;
        EXPECT_TRUE(Forms().isLoaded(QString::fromLatin1(c.opens))) << c.button;
        Forms().unload(QString::fromLatin1(c.opens));
    }
}

TEST_F(OlderEditionReportForm, LeavingWithUnsavedResultsAsksFirst)
{
    standIns({QStringLiteral("FRMBILL"), QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
    addOneTestBill({QStringLiteral("N"), QStringLiteral("N")});
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    loadBillByKeys(f, QStringLiteral("05/03/2024"), QStringLiteral("17"));
    f->MF3->setFocus();
    f->MF3->setCell(kFirstLine, 3);
    typeKeys(QStringLiteral("7"));
    pressKey(Qt::Key_Return);
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    QTest::mouseClick(f->CMDBILL, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRMRP::Name));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMBILL")));
}

}  // namespace
