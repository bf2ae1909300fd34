// One patient of the older edition from the bill to the printed report, driven by keys: the
// bill stored by the bill save on the older layout, its results typed and saved into print
// rows without a report name, the descriptive print on the named layout with its end row and
// no header question; with no printer the pages become a PDF that is read back.
#include "older/older_desk_fixture.h"
#include "reports/road_bill.h"
#include "support/RecordingPrompter.h"
#include "../platform/report/ReportTestSupport.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "reports/printlayout/PrintChoice.h"
#include "reports/save/ReportSave.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

using namespace kesta;
using namespace kesta::test;

namespace {

enum Row { TotalBili = 3, DirectBili, IndirectBili, Albumin };

class OlderReportRoad : public OlderDeskFixture {
protected:
    void SetUp() override
    {
        OlderDeskFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        setSetting("D_BILRU_CAL", 3);
        setSetting("D_BL_CL", 0);
        setSetting("D_DUE_RPT", 0);
        setSetting("D_END_RPT", 1);
        setSetting("D_PRINT_MOD", "L");
        setSetting("D_MTHD_SHOW", 0);
        setSetting("D_BG", 0);
        setSetting("D_RPT_DES", 1);
        // The header question is switched on; the descriptive print must not ask it.
        setSetting("D_RPT_TY_RNTM", 1);
        setSetting("D_RPT_TY", 1);
        setSetting("d_kot_printer", "");
    }

    void saveTheBill()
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
            addOlderTemplate({.test = "LFT", .tsCode = "12", .tCode = t++, .description = QString::fromLatin1(l.d),
                              .normal = QString::fromLatin1(l.normal), .type = " ", .unit = "mg/dl",
                              .style = QString::fromLatin1(l.code)});
        addOlderTemplate({.test = "TSH", .tsCode = "13", .tCode = 1, .description = "TSH", .normal = "0.4-4.0",
                          .type = " ", .unit = "uIU/ml", .style = "N"});

        const billing::SaveResult saved = billing::saveBill(data(), roadBillDraft(), {});
        ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    }

    static void enterValue(FRMRP* f, int row, const QString& text)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, 3);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }

    // The column names of one of this desk's print-row tables.
    QStringList columnsOf(const QString& table)
    {
        // temp. names this connection's own table on either engine; the server's row key is
        // its own addition, not one of the print row's columns.
        QString error;
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT * FROM temp.%1 LIMIT 0").arg(table), {}, &error);
        EXPECT_TRUE(q.isActive()) << error.toStdString();
        const QSqlRecord r = q.record();
        QStringList names;
        for (int i = 0; i < r.count(); ++i)
            if (db::engineOf(programDb()) == db::Engine::Sqlite || r.fieldName(i) != QLatin1String(schema::kServerRowKey))
                names << r.fieldName(i).toUpper();
        return names;
    }
};

TEST_F(OlderReportRoad, BillToDescriptivePrintByKeys)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    saveTheBill();
    FRMRP* f = openForm();
    ASSERT_NE(f, nullptr);
    loadBillByKeys(f, QStringLiteral("05/03/2024"), QStringLiteral("17"));
    ASSERT_EQ(f->txtname->text(), "KAVYA NAIR");
    ASSERT_EQ(f->MF3->TextMatrix(TotalBili, 1), "BILIRUBIN TOTAL");

    // Results typed; Enter on the indirect row works it out, as in the newer edition.
    enterValue(f, TotalBili, "1.5");
    typeKeys("0.4");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->Row(), int(IndirectBili));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(IndirectBili, 3), "1.1");
    enterValue(f, Albumin, "4.2");

    // PRINT (F10, any key) saves: the print rows have the older edition's 37 columns.
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_P);
    ASSERT_TRUE(f->Frame1->isVisible());
    const QStringList work = columnsOf(QStringLiteral("TEMP_DT"));
    ASSERT_EQ(work.size(), 37);
    EXPECT_EQ(work.last(), "D_MOBILE");
    // Each printed value with its unit, as a new folder prints them; the saved results bare.
    EXPECT_EQ(column("SELECT TEST_V FROM TEMP_DT WHERE TEST_V IN ('1.5 mg/dl', '0.4 mg/dl', '1.1 mg/dl', "
                     "'4.2 mg/dl') ORDER BY SL"),
              (QStringList{"1.5 mg/dl", "0.4 mg/dl", "1.1 mg/dl", "4.2 mg/dl"}));
    EXPECT_EQ(column("SELECT TEST_V FROM PER_DT WHERE REF_NO = 17 AND BILL_NO = 57 AND TS_CODE = '12' "
                     "ORDER BY T_CODE"),
              (QStringList{"1.5", "0.4", "1.1", "4.2"}));

    // LFT chosen by keys, then DESCRIPTIVE: no header question, the print goes to a PDF.
    ASSERT_EQ(f->RLIST->count(), 2);
    f->RLIST->setFocus();
    f->RLIST->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    pressKey(Qt::Key_Space);
    RecordingPrompter log(true);
    Prompter::install(&log);
    f->CMD_R_C->setFocus();
    pressKey(Qt::Key_Space);
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
    ASSERT_TRUE(log.shown.at(0).startsWith(prefix)) << log.shown.at(0).toStdString();
    // The report medium stays the loaded one.
    EXPECT_EQ(S().G_D_RPT_TY, 1);

    // The print rows: the chosen test's rows, then one end row of 37 values.
    EXPECT_EQ(columnsOf(QStringLiteral("TEMP_DT_PRINT")).size(), 37);
    EXPECT_EQ(column("SELECT TEST_V FROM TEMP_DT_PRINT WHERE TEST_V IN ('1.5 mg/dl', '0.4 mg/dl', '1.1 mg/dl', "
                     "'4.2 mg/dl') ORDER BY SL"),
              (QStringList{"1.5 mg/dl", "0.4 mg/dl", "1.1 mg/dl", "4.2 mg/dl"}));
    EXPECT_EQ(column("SELECT TEST_V FROM TEMP_DT_PRINT ORDER BY S_CODE DESC LIMIT 1"),
              QStringList{"------End of Report------"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT_PRINT WHERE TEST_V = '------End of Report------'"),
              QStringList{"1"});
    EXPECT_EQ(column("SELECT S_CODE FROM TEMP_DT_PRINT WHERE TEST_V = '------End of Report------'"),
              column("SELECT SUM(SL) + 1 FROM TEMP_DT_PRINT WHERE TEST_V <> '------End of Report------'"));
    EXPECT_EQ(column("SELECT D_MOBILE FROM TEMP_DT_PRINT WHERE TEST_V = '------End of Report------'"),
              QStringList{f->txtmob->text()});
    EXPECT_EQ(f->txtmob->text().trimmed(), "9876543210");

    const QString text = reporttest::pdfText(log.shown.at(0).mid(prefix.size()));
    for (const char* s : {"KAVYA NAIR", "BILIRUBIN TOTAL", "1.5", "1.1", "4.2", "End of Report"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("uIU/ml"))) << text.toStdString();
    EXPECT_EQ(column("SELECT RPT_REM FROM SALES WHERE BILL_NO = 57 ORDER BY SL"),
              (QStringList{reports::kPrintedMark, " "}));
    EXPECT_FALSE(f->Frame1->isVisible());
}

// The save of a grid line whose report-name cell holds text: the older edition's rows have
// 37 values and none of that text.
TEST(OlderWorkRows, ThirtySevenValuesWithoutTheReportName)
{
    reports::GridRow heading;
    heading.cells[1] = QStringLiteral("LIVER PROFILE");
    heading.cells[7] = QStringLiteral("Y");
    reports::GridRow value;
    value.cells[1] = QStringLiteral("ALBUMIN");
    value.cells[3] = QStringLiteral("4.2");
    value.cells[7] = QStringLiteral("N");
    value.cells[8] = QStringLiteral("12");
    value.cells[14] = QStringLiteral("LIVER");
    reports::GridRow end;
    end.cells[1] = QStringLiteral("END");
    reports::ReportHeaderValues h;
    h.ref = QStringLiteral("17");
    h.name = QStringLiteral("KAVYA NAIR");
    h.mobile = QStringLiteral("9876543210");
    reports::WorkRowSettings older;
    older.edition = Edition::Sms;
    const reports::WorkRows rows = reports::buildWorkRows({heading, value, end}, h, older, {});
    ASSERT_EQ(rows.rows.columns().size(), 37);
    EXPECT_EQ(rows.rows.columns().last(), "D_MOBILE");
    ASSERT_EQ(rows.rows.rowCount(), 2);
    for (int r = 0; r < rows.rows.rowCount(); ++r) {
        EXPECT_EQ(rows.rows.value(r, 36).toString(), "9876543210");
        for (int c = 0; c < 37; ++c)
            EXPECT_NE(rows.rows.value(r, c).toString(), "LIVER") << r << "/" << c;
    }
    // The newer edition keeps it in its 38th column.
    const reports::WorkRows newer = reports::buildWorkRows({heading, value, end}, h, {}, {});
    ASSERT_EQ(newer.rows.columns().size(), 38);
    EXPECT_EQ(newer.rows.value(1, 37).toString(), "LIVER");
}

}  // namespace
