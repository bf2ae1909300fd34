// The older report form driven by keys: loading a test, the header and doctor keys, the
// result grid's keys and editor, saving the grid as print rows, NEXT reloading the test, and
// the printed letter report.
#include "reports/load_fixture.h"

#include "platform/report/ReportPreview.h"
#include "masters/FRMWI.h"
#include "reports/FRMRPBR.h"
#include "reports/older/OlderReport.h"

#include <QFileInfo>

using namespace kesta;
using namespace kesta::test;

namespace {

class OlderReportForm : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMRPBR::Name, [] { return new FRMRPBR; });
        standIns({QStringLiteral("FRMI")});
        G().CUR_TEST_NAME = QStringLiteral("BLOOD SMEAR");
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, DV) VALUES ('BLOOD SMEAR', 'PERIPHERAL SMEAR')"));
        int code = 1;
        auto add = [&](const char* d, const char* v, const char* normal, QVariant kind, QVariant unit, QVariant flag) {
            addTemplate({.test = QStringLiteral("BLOOD SMEAR"), .tsCode = QStringLiteral("9"), .tCode = code++,
                         .description = QString::fromLatin1(d), .value = QString::fromLatin1(v),
                         .normal = QString::fromLatin1(normal), .type = kind, .unit = unit, .style = flag});
        };
        add("HAEMATOLOGY", "", "", " ", " ", "Y");           // 1 heading, locked
        add("HAEMOGLOBIN", "", "12-15", " ", "   g/dl", "N");  // 2 free text
        add("ESR", "", "0-20", " ", QVariant(), "J");          // 3 Enter skips a line
        add("SKIPPED", "", "", " ", " ", "N");                  // 4
        add("RBC", "", "", "ESC", " ", "N");                    // 5 smear comments: 5, 8, 11, 12
        for (const char* d : {"a", "b", "WBC", "c", "d", "PLATELETS", "PARASITES"})
            add(d, "", "", " ", " ", "N");                      // 6 .. 12
        add("COLOUR", "", "", "COLOURS", " ", "N");             // 13 pick list
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN) VALUES ('ANAND', 'Dr.'), ('MEHTA', 'Dr.'), ('MOHAN', NULL)"));
        sql(QStringLiteral("INSERT INTO DOCTOR1 (FIELD1, FIELD2, FIELD3, FIELD4) VALUES ('DR. A. SEN', 'MD', "
                           "'PATHOLOGIST', 'REG 11')"));
        sql(QStringLiteral("INSERT INTO DOCTOR2 (FIELD1, FIELD2, FIELD3, FIELD4) VALUES ('DR. B. ROY', 'DCP', "
                           "'MICROBIOLOGIST', 'REG 22')"));
        setSetting(QStringLiteral("D_COMP_AD1"), QStringLiteral("12 LAKE ROAD"));
    }

    FRMRPBR* open()
    {
        auto* f = qobject_cast<FRMRPBR*>(Forms().show(FRMRPBR::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }

    static void typeOnRow(FRMRPBR* f, int row, const QString& keys)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, 2);
        typeKeys(keys);
    }
};

TEST_F(OlderReportForm, LoadsTheTestsSpecimenInvestigationTemplateDoctorsAndPathologists)
{
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTSPECI->text(), QStringLiteral("BLOOD SMEAR"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("PERIPHERAL SMEAR"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 1), QStringLiteral("HAEMOGLOBIN"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 3), QStringLiteral("12-15"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 5), QStringLiteral("g/dl"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 5), QStringLiteral(" "));
    EXPECT_EQ(f->MF3->TextMatrix(14, 1), QString());
    EXPECT_EQ(f->MF3->TextMatrix(14, 0), QStringLiteral(" 14"));
    EXPECT_EQ(f->firstPathologist[2], QStringLiteral("PATHOLOGIST"));
    EXPECT_EQ(f->secondPathologist[0], QStringLiteral("DR. B. ROY"));
    EXPECT_TRUE(f->DLIST->isHidden());
    EXPECT_TRUE(f->TEXT2->isHidden());
    f->Unload();

    struct Case {
        const char* test;
        const char* specimen;
    };
    for (const Case& c : {Case{"WIDAL TEST", "BLOOD"}, Case{"BIOCHEM", "BLOOD"}, Case{"CULTURE", ""},
                          Case{"GENERAL", ""}, Case{"C.S.F", "C.S.F"}, Case{"biochem", "biochem"}}) {
        SCOPED_TRACE(c.test);
        G().CUR_TEST_NAME = QString::fromLatin1(c.test);
        f = open();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->TXTSPECI->text(), QString::fromLatin1(c.specimen));
        EXPECT_EQ(f->TXTINV->text(), QString());  // no test master row
        f->Unload();
    }
}

TEST_F(OlderReportForm, GridKeysTypeSkipLockAndFillTheSmearComments)
{
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    // Typing appends to the cell through the editor; its Enter moves one line down.
    f->MF3->setTextMatrix(2, 2, QStringLiteral("1"));
    typeOnRow(f, 2, QStringLiteral("3.5"));
    ASSERT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("13.5"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("13.5"));
    EXPECT_TRUE(f->TEXT2->isHidden());
    EXPECT_EQ(f->MF3->Row(), 3);
    EXPECT_EQ(f->MF3->Col(), 2);

    // Enter in the grid on a "J" line skips one line.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->Row(), 5);

    // A locked line takes nothing and moves on.
    typeOnRow(f, 1, QStringLiteral("x"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QString());
    EXPECT_EQ(f->MF3->Row(), 2);
    EXPECT_TRUE(f->TEXT2->isHidden());

    // Esc on the smear line writes the four comments 0, 3, 6 and 7 lines down.
    f->MF3->setTextMatrix(8, 2, QStringLiteral("old"));
    f->MF3->setFocus();
    f->MF3->setCell(5, 2);
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->MF3->TextMatrix(5, 2), QStringLiteral("Normocytic and normochromic . No immature cell seen"));
    EXPECT_EQ(f->MF3->TextMatrix(8, 2), QStringLiteral("TLC within normal limit. No immature cell seen"));
    EXPECT_EQ(f->MF3->TextMatrix(11, 2), QStringLiteral("Adequate in no."));
    EXPECT_EQ(f->MF3->TextMatrix(12, 2), QStringLiteral("None found"));
    EXPECT_EQ(f->MF3->Row(), 12);

    // F9 empties description and value only; F6 the current cell.
    pressKey(Qt::Key_F9);
    EXPECT_EQ(f->MF3->TextMatrix(12, 1), QString());
    EXPECT_EQ(f->MF3->TextMatrix(12, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(12, 6), QStringLiteral("N"));
    f->MF3->setCell(11, 2);
    pressKey(Qt::Key_F6);
    EXPECT_EQ(f->MF3->TextMatrix(11, 2), QString());

    // A pick-list line takes its value from the list opened for it, once: later returns to
    // the grid write nothing more.
    sql(QStringLiteral("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES ('COLOURS', 'PALE'), ('COLOURS', 'RED')"));
    typeOnRow(f, 13, QStringLiteral("r"));
    auto* pick = Forms().form<FRMWI>(FRMWI::Name);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(f->MF3->TextMatrix(13, 2), QString());
    showActive(pick);
    pick->LISTWI->setFocus();
    pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_EQ(f->MF3->TextMatrix(13, 2), QStringLiteral("RED"));
    showActive(f);
    f->Command1->setFocus();
    f->MF3->setCell(10, 2);
    f->MF3->setFocus();
    EXPECT_EQ(f->MF3->TextMatrix(10, 2), QString());
}

TEST_F(OlderReportForm, HeaderKeysDoctorTypeAheadAndTheReceivedDay)
{
    G().RDT_FLAG = -1;
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTRDT->text(), dmySlash(QDate::currentDate()));
    f->TXTREF->setFocus();
    typeKeys(QStringLiteral("31"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
    // A day typed in the received date: the day of this month.
    typeKeys(QStringLiteral("7"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTRDT->text(), dmySlash(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 7)));
    ASSERT_EQ(QApplication::focusWidget(), f->txtname);
    f->TXTRDT->setFocus();
    typeKeys(QStringLiteral("45"));
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_TRUE(f->TXTRDTW->isVisible());

    // The doctor: a letter selects the first doctor beginning with it and leads into the
    // list, where Enter takes the title.
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("m"));
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("MEHTA"));
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("m"));
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("Dr. MEHTA"));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Col(), 2);
    // A doctor without a title goes in by name.
    f->SEL_TEXT.clear();
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("M"));
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("MOHAN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDR->text(), QStringLiteral("MOHAN"));

    // Esc in the reference box leaves for the main screen.
    f->TXTREF->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRPBR::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
}

TEST_F(OlderReportForm, SaveWritesThePrintRowsPrintShowsTheLetterAndNextReloadsTheTest)
{
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    f->TXTREF->setText(QStringLiteral("31"));
    f->txtname->setText(QStringLiteral("ASHA RAO"));
    f->TXTRDT->clear();
    typeOnRow(f, 2, QStringLiteral("13"));
    pressKey(Qt::Key_Return);
    typeOnRow(f, 8, QStringLiteral("7000"));
    pressKey(Qt::Key_Return);

    f->Command2->click();
    const QStringList saved = column(QStringLiteral("SELECT TEST_V FROM TEMP_DT ORDER BY S_CODE, SL"));
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.at(0), QStringLiteral("HAEMATOLOGY"));
    EXPECT_TRUE(saved.at(1).startsWith(QLatin1String("HAEMOGLOBIN    13    g/dl"))) << saved.at(1).toStdString();
    EXPECT_TRUE(saved.at(1).endsWith(QLatin1String("12-15")));
    EXPECT_TRUE(saved.at(2).startsWith(QLatin1String("WBC    7000")));
    // A second save replaces the rows, it does not add to them.
    f->Command2->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TEMP_DT")).value(0), QStringLiteral("3"));

    f->Command1->click();
    ASSERT_NE(f->preview, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f->Command2);
    const PageModel& pages = f->preview->model();
    ASSERT_EQ(pages.pageCount(), 1);
    const Page& p = pages.pages.at(0);
    const QStringList texts = p.texts();
    for (const char* shown : {"DR. A. SEN", "MICROBIOLOGIST", "31", "ASHA RAO", "PERIPHERAL SMEAR", "12 LAKE ROAD",
                              "REPORT ON EXAMINATION OF BLOOD SMEAR", "HAEMATOLOGY", "( DR. B. ROY )"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown;
    // No received date: its caption is blank.
    EXPECT_FALSE(texts.contains(QStringLiteral("Recd. on")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ref No.")));
    EXPECT_EQ(p.itemsOf(QStringLiteral("Text1")).size(), 3);
    f->preview->close();
    flushDeletes();
    showActive(f);

    // The same report to a PDF file.
    reports::older::LetterHeader h;
    h.name = QStringLiteral("ASHA RAO");
    h.specimen = QStringLiteral("BLOOD SMEAR");
    h.today = QDate(2024, 3, 5);
    auto rpt = reports::older::letterReport(reports::older::storedPrintRows(data()), h);
    ASSERT_NE(rpt, nullptr);
    const QString pdf = home.filePath(QStringLiteral("older.pdf"));
    const PrintResult out = rpt->exportPdf(pdf);
    EXPECT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // NEXT names the test and loads its template afresh: the typed values are gone, also
    // below the template's lines.
    f->MF3->setTextMatrix(14, 2, QStringLiteral("stale"));
    prompts.expect(QStringLiteral("BLOOD SMEAR"));
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(14, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(2, 1), QStringLiteral("HAEMOGLOBIN"));
    EXPECT_EQ(f->txtname->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);

    // Nothing to print: PRINT shows nothing.
    f->MF3->setTextMatrix(1, 1, QStringLiteral("END"));
    f->Command1->click();
    EXPECT_EQ(f->preview, nullptr);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TEMP_DT")).value(0), QStringLiteral("0"));
}

}  // namespace
