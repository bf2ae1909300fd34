// Backspace in every box and grid of the report forms that saves text: it takes away the last
// character typed, and no control character reaches a saved report.
#include "reports/load_fixture.h"

#include "../billing/SampleDraft.h"
#include "billing/BillSave.h"
#include "common/FormNames.h"
#include "labtests/FRMNT.h"
#include "masters/FRMWI.h"
#include "reports/FRMRPBR.h"
#include "reports/general/FRMGN.h"
#include "reports/hist/FRMHIST.h"

#include <QSqlRecord>

using namespace kesta;
using namespace kesta::test;

// Drives four report forms with key presses, then reads their tables back to see what was stored.
// SetUp registers the forms these tests need beyond those of the base fixture and fixes the user
// and settings. Each test seeds its own template, edits grid values with Backspace, saves or
// prints, and only then calls controlCharacters, which fails on an empty table. The user,
// CUR_TEST_NAME and PL() are global state, so they are set or cleared around each test.
class ReportBackspace : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMWI::Name, [] { return new FRMWI; });
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        standIns({QStringLiteral("FRMI"), QStringLiteral("FRMUT")}, VbForm::Kind::MdiChild);
        PL().reset();
        G().LOGIN_USER_NAME = "DESK";
        G().LOGIN_USER_TYPE = "ADM";
        setSetting("D_REF_DT", 1);
        setSetting("D_DUE_RPT", 1);
        setSetting("D_RPT_TY_RNTM", 0);
        setSetting("D_BL_CL", 0);
        setSetting("D_END_RPT", 0);
    }
    void TearDown() override
    {
        // Three of the tests set this global to their own test name; left in place, it would carry
        // over into the next test in the process.
        G().CUR_TEST_NAME.clear();
        PL().reset();
        ReportLoadFixture::TearDown();
    }

    // Every text a table holds that carries a control character, as "COLUMN=text".
    QStringList controlCharacters(const QString& table)
    {
        QStringList found;
        QSqlQuery q(data());
        // The table name is joined into the statement because SQL cannot bind an identifier. Every
        // row is read, not just those of the bill under test.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + table)) << table.toStdString();
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                // toString turns numbers into digits and NULL into an empty text, so the columns
                // need no sorting by type.
                const QString text = q.value(i).toString();
                // Codes 0 to 31 count, so Backspace (8) is caught, and so are tab and line breaks.
                // The break leaves only this character loop: a field with two such characters is
                // listed once, and the columns after it are still read.
                for (QChar c : text)
                    if (c.unicode() < 32) {
                        found << rec.fieldName(i) + QLatin1Char('=') + text.toHtmlEscaped();
                        break;
                    }
            }
        }
        // Without this, a save that wrote no rows would give an empty list and look like a pass.
        EXPECT_GT(rows, 0) << table.toStdString() << " holds nothing";
        return found;
    }
    // Types text into the box (after what it holds), then Backspace: the box ends as expected.
    static void typeAndRubOut(QLineEdit* box, const QString& text, const QString& expected)
    {
        box->setFocus();
        // Puts the cursor at the end and drops any selection, so the typed text is appended rather
        // than replacing what the box holds. The last character of the text is the one to be lost:
        // "5" typed after "40" makes "405", then "40" again.
        box->end(false);
        typeKeys(text);
        pressKey(Qt::Key_Backspace);
        EXPECT_EQ(box->text(), expected) << box->objectName().toStdString();
    }
};

TEST_F(ReportBackspace, HistopathologyGridAndBoxes)
{
    G().CUR_TEST_NAME = "HISTOPATH";
    standIns({"FRMRPL"}, VbForm::Kind::MdiChild);
    sql("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE, DV, PV) VALUES (1, 'H', 'HISTOPATH', "
        "'Descriptive', 'BIOPSY', 'HISTOPATHOLOGY REPORT')");
    // Each entry gives description, value, type and style. Codes run from 1, so Size is grid row 2
    // and Colour row 3, both free text. Row 1 is a heading by its style Y, and row 4 takes its
    // values from the RESULTS list added to MWI below.
    const char* lines[][4] = {{"GROSS", "", " ", "Y"}, {"Size", "2 x 1 cm", "ESC", "N"},
                              {"Colour", "greyish", " ", "N"}, {"Result", "", "RESULTS", "N"}};
    int code = 1;
    for (const auto& l : lines)
        sql("INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE) "
            "VALUES ('HISTOPATH', ?, ?, ?, '', ?, ' ', ?)",
            {code++, l[0], l[1], l[2], l[3]});
    sql("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES ('RESULTS', 'Benign')");
    // This bill goes through the real save. The reference, the date and the bill number 57 used
    // further down must match what it stores.
    billing::BillDraft d = sampleDraft();
    const billing::SaveResult saved = billing::saveBill(programDb(), d, billing::SaveOptions{});
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();

    auto* f = qobject_cast<FRMHIST*>(Forms().show(forms::FRMHIST));
    ASSERT_NE(f, nullptr);
    showActive(f);
    ASSERT_TRUE(f->openOnBill("17", QDate(2024, 3, 5)));

    // Backspace on a free-text line takes the last character of its value away.
    f->MF3->setFocus();
    f->MF3->setCell(2, 2);
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), "2 x 1 c");
    // The editor holds "2 x 1 c", so "mm" is added to it and Return writes "2 x 1 cmm" to the
    // cell.
    typeKeys("mm");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), "2 x 1 cmm");
    f->MF3->setCell(3, 2);
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), "greyis");
    // In the open editor Backspace is ordinary editing.
    typeKeys("hx");
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), "greyish");
    // On a heading line or a list line Backspace puts nothing into the value.
    for (int row : {1, 4}) {
        f->MF3->setFocus();
        f->MF3->setCell(row, 2);
        pressKey(Qt::Key_Backspace);
        EXPECT_EQ(f->MF3->TextMatrix(row, 2), "") << row;
    }
    flushDeletes();

    // The boxes above the grid.
    typeAndRubOut(f->txtname, "x", "Mr. RAVI");
    typeAndRubOut(f->txtage, "x", "35 Yrs./M");
    // This box starts empty, so the whole specimen is typed; the boxes around it already hold the
    // expected text.
    typeAndRubOut(f->TXTSPECI, "SKINx", "SKIN");
    typeAndRubOut(f->TXTINV, "x", "BIOPSY");
    typeAndRubOut(f->Text1, "x", "SHORT HISTORY & CLINICAL FINDINGS");
    typeAndRubOut(f->Text5, "x", "GROSS APPEARANCE");
    typeAndRubOut(f->Text3, "x", "MICROSCOPIC APPEARANCE & DIGONOSIS");
    // These are multi-line editors, which typeAndRubOut cannot take. They start empty, so "note"
    // is their whole text.
    for (QPlainTextEdit* body : {f->Body1, f->Body5, f->Body3}) {
        body->setFocus();
        typeKeys("noted");
        pressKey(Qt::Key_Backspace);
        EXPECT_EQ(body->toPlainText(), "note") << body->objectName().toStdString();
    }
    // The doctor box: Backspace shortens the doctor text it shows.
    f->TXTDR->setFocus();
    // Nothing is typed first, so the character lost belongs to the loaded name. It also shows that
    // focus alone leaves the text unselected, or Backspace would clear the box.
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTDR->text(), "Dr. RAMA");
    f->DLIST->hide();

    ASSERT_TRUE(f->savep());
    EXPECT_EQ(controlCharacters("PERH_DT"), QStringList{});
    // The scan would also pass if the edited values had never been stored, so both are looked up
    // by their text.
    EXPECT_EQ(column("SELECT TEST_V FROM PERH_DT WHERE BILL_NO = 57 AND TEST_V IN ('2 x 1 cmm', 'greyish')"),
              (QStringList{"2 x 1 cmm", "greyish"}));
    Forms().unload(forms::FRMHIST);
    flushDeletes();
}

TEST_F(ReportBackspace, GeneralGridAndBoxes)
{
    G().CUR_TEST_NAME = "GENERAL";
    sql("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
        "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')");
    addTemplate({.test = "GENERAL", .tCode = 1, .description = "Colour", .value = "Pale yellow", .style = " "});
    addTemplate({.test = "GENERAL", .tCode = 2, .description = "Remarks", .style = " "});
    addTemplate({.test = "GENERAL", .tCode = 3, .description = "END", .style = " "});
    addSale({.billNo = 11, .ref = "5", .item = "GENERAL", .tCode = "7", .name = "RAVI KUMAR", .title = "Mr. ",
             .age = "45", .sex = "Yrs./M", .doctor = "DR. MEHTA"});
    auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
    ASSERT_NE(f, nullptr);
    showActive(f);
    ASSERT_TRUE(f->openOnBill("5", QDate(2024, 3, 5)));

    f->MF3->setFocus();
    f->MF3->setCell(1, 2);
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(f->TEXT2->isVisible());
    // The cell ends with the text it began with, so this check on the open editor is what shows
    // that Backspace took the "w" away.
    EXPECT_EQ(f->TEXT2->text(), "Pale yello");
    typeKeys("wx");
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), "Pale yellow");

    // The expected text is read before the helper types, so this checks that the box returns to
    // whatever the form loaded.
    typeAndRubOut(f->txtname, "x", f->txtname->text());
    typeAndRubOut(f->txtage, "x", "45");
    typeAndRubOut(f->TXTSPECI, "Urinex", "Urine");
    typeAndRubOut(f->TXTINV, "x", f->TXTINV->text());
    typeAndRubOut(f->Text1, "x", f->Text1->text());

    ASSERT_TRUE(f->savep());
    EXPECT_EQ(controlCharacters("PERG_DT"), QStringList{});
    Forms().unload(forms::FRMGN);
    flushDeletes();
}

TEST_F(ReportBackspace, ResultGridBoxesAndNotes)
{
    addTemplate({.test = "CBC", .tsCode = "5", .tCode = 1, .description = "HAEMOGLOBIN", .normal = "12 - 16",
                 .type = " ", .unit = "g/dl"});
    addTemplate({.test = "CBC", .tsCode = "5", .tCode = 2, .description = "REMARK", .type = " "});
    addSale({.billNo = 4, .ref = "17", .item = "CBC", .tsCode = "5", .name = "ROHAN DAS", .title = "Mr. ",
             .sex = "Yrs./M"});
    // Gives the specimen box an entry that matches the typed "se"; Backspace must still leave just
    // "s".
    sql("INSERT INTO DSPECIMAN (DSP_NAME) VALUES ('SERUM')");
    FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
    ASSERT_NE(f, nullptr);
    // The test's heading and a spacer fill rows 1 and 2. On this form the value is in column 3,
    // not 2.
    constexpr int haemoglobin = 3;
    ASSERT_EQ(f->MF3->TextMatrix(haemoglobin, 1), "HAEMOGLOBIN");

    // In the cell editor Backspace is ordinary editing.
    f->MF3->setFocus();
    f->MF3->setCell(haemoglobin, 3);
    typeKeys("13.57");
    pressKey(Qt::Key_Backspace);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(haemoglobin, 3), "13.5");
    // On a value in the grid it takes the value's last character away.
    f->MF3->setCell(haemoglobin, 3);
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), "13.");
    typeKeys("8");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(haemoglobin, 3), "13.8");

    typeAndRubOut(f->txtname, "x", f->txtname->text());
    typeAndRubOut(f->txtage, "5", "40");
    typeAndRubOut(f->TXTINV, "x", "CBC, LFT");
    f->TXTSPECI->setFocus();
    typeKeys("se");
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTSPECI->text(), "s");
    f->TXTDR->setFocus();
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->TXTDR->text(), "DR. MEHT");

    // The notes window's lines.
    f->CMDNT->click();
    auto* notes = Forms().form<FRMNT>(FRMNT::Name);
    ASSERT_NE(notes, nullptr);
    showActive(notes);
    notes->TXTNT1->setFocus();
    typeKeys("see notex");
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(notes->TXTNT1->text(), "see note");
    for (int i = 0; i < 10; ++i)
        pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_EQ(NOTE_LINES()[0], "see note");

    // PRINT saves the report before the print choice.
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(controlCharacters("PER_DT"), QStringList{});
    // The scan needs at least one row, so this also requires the note typed above to have been
    // saved with the report.
    EXPECT_EQ(controlCharacters("DNOTE_PER"), QStringList{});
    EXPECT_EQ(column("SELECT TEST_V FROM PER_DT WHERE BILL_NO = 4 AND T_CODE = 1"), QStringList{"13.8"});
}

TEST_F(ReportBackspace, OlderReportFormGrid)
{
    // Registered here because no other test opens this form.
    Forms().add(FRMRPBR::Name, [] { return new FRMRPBR; });
    G().CUR_TEST_NAME = "SMEAR";
    sql("INSERT INTO TNMK (TEST_NAME, DV) VALUES ('SMEAR', 'PERIPHERAL SMEAR')");
    addTemplate({.test = "SMEAR", .tsCode = "9", .tCode = 1, .description = "HAEMOGLOBIN", .value = "13.5",
                 .type = " ", .unit = " ", .style = "N"});
    addTemplate({.test = "SMEAR", .tsCode = "9", .tCode = 2, .description = "COLOUR", .type = "COLOURS",
                 .unit = " ", .style = "N"});
    auto* f = qobject_cast<FRMRPBR*>(Forms().show(FRMRPBR::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    // No sale is seeded and no bill opened, so the reference and name are filled in directly.
    f->TXTREF->setText("31");
    f->txtname->setText("ASHA RAO");
    f->MF3->setFocus();
    f->MF3->setCell(1, 2);
    pressKey(Qt::Key_Backspace);
    ASSERT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), "13.");
    typeKeys("8");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), "13.8");
    // Backspace on a list line puts nothing into the value and opens no list.
    f->MF3->setCell(2, 2);
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), "");
    // SetUp registers this form, so it could have been opened here; finding it not loaded shows
    // that the key did not bring up the list.
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));

    f->Command2->click();
    EXPECT_EQ(controlCharacters("TEMP_DT"), QStringList{});
    Forms().unload(FRMRPBR::Name);
    flushDeletes();
}
