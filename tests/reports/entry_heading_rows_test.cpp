// The result grid between two tests: Enter on a test's last value goes on in the next test's
// first value, a key typed on a heading or spacer row lands in the value cell below it, and
// F2 leaves the grid for the upper boxes with the report's doctor kept.
#include "reports/load_fixture.h"

#include "masters/FRMWI.h"
#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

namespace {

// The grid of the bill: two single tests, each a heading and a spacer row, its lines and its
// closing rows.
enum Row {
    FirstHeading = 1,
    FirstSpacer,
    Haemoglobin,
    Tlc,
    BloodGroup,         // its value is taken from a list
    SecondHeading = 8,  // after the first test's closing rows
    SecondSpacer,
    Subheading,         // a template line coded Y
    Glucose,
    Urea,
    Comment,  // coded OV: typing goes over the text it holds
    Smear,    // coded ESC: typing starts a new text
};

}  // namespace

class ResultGridHeadings : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMWI::Name, [] { return new FRMWI; });
        PL().reset();
    }
    void TearDown() override
    {
        ReportLoadFixture::TearDown();
        PL().reset();
    }

    FRMRP* openLoaded(int doctorEdit = 0)
    {
        setSetting("D_DR_ED", doctorEdit);
        addPrintValue("HAEMOGRAM", "HAEMATOLOGY");
        addPrintValue("BIOCHEM", "BIOCHEMISTRY");
        addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = 1, .description = "HAEMOGLOBIN",
                     .normal = "12-15", .type = " "});
        addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = 2, .description = "TOTAL WBC COUNT",
                     .normal = "4000-11000", .type = " "});
        addTemplate({.test = "HAEMOGRAM", .tsCode = "11", .tCode = 3, .description = "BLOOD GROUP",
                     .type = "BLOOD GROUPS"});
        sql("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES ('BLOOD GROUPS', 'A +ve'), ('BLOOD GROUPS', 'B +ve')");
        addTemplate({.test = "BIOCHEM", .tsCode = "21", .tCode = 1, .description = "RENAL", .type = " ",
                     .style = "Y"});
        addTemplate({.test = "BIOCHEM", .tsCode = "21", .tCode = 2, .description = "GLUCOSE", .normal = "70-110",
                     .type = " "});
        addTemplate({.test = "BIOCHEM", .tsCode = "21", .tCode = 3, .description = "UREA", .normal = "15-40",
                     .type = " "});
        addTemplate({.test = "BIOCHEM", .tsCode = "21", .tCode = 4, .description = "COMMENT", .value = "ABCDEF",
                     .type = " ", .style = "OV"});
        addTemplate({.test = "BIOCHEM", .tsCode = "21", .tCode = 5, .description = "SMEAR", .value = "Normal",
                     .type = " ", .style = "ESC"});
        addSale({.sl = 1, .item = "HAEMOGRAM", .tsCode = "11", .group = 1, .dline = 1});
        addSale({.sl = 2, .item = "BIOCHEM", .tsCode = "21", .group = 2, .dline = 2});
        sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('MEHTA', 'DR.')");
        sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('RAMAN', 'Dr.')");
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        if (!f)
            return nullptr;
        EXPECT_EQ(f->MF3->TextMatrix(Tlc, 1), "TOTAL WBC COUNT");
        EXPECT_EQ(f->MF3->TextMatrix(SecondHeading, 1), "BIOCHEMISTRY");
        EXPECT_EQ(f->MF3->TextMatrix(Glucose, 1), "GLUCOSE");
        return f;
    }
    static void goTo(FRMRP* f, int row, int col = 3)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, col);
    }
    static QString value(const FRMRP* f, int row) { return f->MF3->TextMatrix(row, 3); }
    static std::pair<int, int> cursor(const FRMRP* f) { return {f->MF3->Row(), f->MF3->Col()}; }
};

TEST_F(ResultGridHeadings, EnterOnATestsLastValueGoesOnInTheNextTestsFirstValue)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    goTo(f, Haemoglobin);
    for (const char* v : {"13.5", "7600"}) {
        typeKeys(v);
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(value(f, Haemoglobin), "13.5");
    EXPECT_EQ(value(f, Tlc), "7,600");
    // The test's last value is taken from its list; Enter there passes the heading, spacer
    // and sub-heading rows between as well.
    ASSERT_EQ(cursor(f), std::make_pair(int(BloodGroup), 3));
    typeKeys("b");
    auto* pick = Forms().form<FRMWI>(FRMWI::Name);
    ASSERT_NE(pick, nullptr);
    showActive(pick);
    pressEnter(pick->txtwis);
    flushDeletes();
    EXPECT_EQ(value(f, BloodGroup), "B +ve");
    EXPECT_EQ(cursor(f), std::make_pair(int(Glucose), 3));
    f->MF3->setFocus();
    typeKeys("12.8");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(value(f, Glucose), "12.8");
    EXPECT_EQ(cursor(f), std::make_pair(int(Urea), 3));
    for (int r = BloodGroup + 1; r < Glucose; ++r)
        EXPECT_EQ(value(f, r), "") << r;

    // Enter in the grid without typing passes them the same way.
    goTo(f, BloodGroup);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cursor(f), std::make_pair(int(Glucose), 3));
}

TEST_F(ResultGridHeadings, AKeyTypedOnAHeadingOrSpacerRowLandsInTheValueBelow)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const QList<std::pair<int, int>> from = {
        {FirstHeading, Haemoglobin}, {FirstSpacer, Haemoglobin}, {SecondHeading, Glucose},
        {SecondSpacer, Glucose},     {Subheading, Glucose},      {BloodGroup + 1, Glucose},
    };
    for (const auto& [row, lands] : from) {
        SCOPED_TRACE(row);
        goTo(f, row, row == FirstSpacer ? 2 : 3);
        typeKeys("12.8");
        ASSERT_TRUE(f->TEXT2->isVisible());
        EXPECT_EQ(f->TEXT2->text(), "12.8");
        EXPECT_EQ(cursor(f), std::make_pair(lands, 3));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(value(f, lands), "12.8");
        EXPECT_EQ(value(f, row), "");
        f->MF3->setTextMatrix(lands, 3, QString());
    }

    // Below the last value of the bill there is no row to take a key: nothing is written
    // and the cursor stays.
    const int below = Smear + 1;
    goTo(f, below);
    typeKeys("5");
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(cursor(f), std::make_pair(below, 3));
    for (int r = below; r < below + 5; ++r)
        EXPECT_EQ(value(f, r), "") << r;
}

TEST_F(ResultGridHeadings, F2MovesUpAndKeepsTheDoctor)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->TXTDR->text(), "DR. MEHTA");
    goTo(f, Haemoglobin);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);
    EXPECT_EQ(f->TXTINV->cursorPosition(), 0);
    EXPECT_EQ(f->TXTDR->text(), "DR. MEHTA");
    EXPECT_EQ(f->SEL_TEXT, "DR. MEHTA");
    EXPECT_EQ(f->MF3->CellBackColor(Haemoglobin, 3), kWhite);
    // Down to the doctor box: the doctor is still there, and a typed letter replaces it.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDR);
    EXPECT_EQ(f->TXTDR->text(), "DR. MEHTA");
    typeKeys("r");
    EXPECT_EQ(f->SEL_TEXT, "r");
    EXPECT_EQ(f->DLIST->currentItem()->text(), "RAMAN");
}

TEST_F(ResultGridHeadings, F2KeepsTheDoctorForTheInvestigationBoxsDoctorSearch)
{
    FRMRP* f = openLoaded(1);
    ASSERT_NE(f, nullptr);
    goTo(f, Haemoglobin);
    pressKey(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    EXPECT_EQ(f->SEL_TEXT, "DR. MEHTA");
    // The kept doctor counts as chosen: a typed letter starts a new search rather than
    // being refused as no continuation of that name.
    typeKeys("r");
    EXPECT_EQ(f->SEL_TEXT, "r");
    EXPECT_EQ(f->DLIST->currentItem()->text(), "RAMAN");
    typeKeys("a");
    EXPECT_EQ(f->SEL_TEXT, "ra");
}

TEST_F(ResultGridHeadings, TheKeyThatOpensTheEditorIsItsFirstCharacter)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(value(f, Comment), "ABCDEF");
    // An overwrite line: the keys go over the text from its start (overwrite mode is on
    // after the load).
    goTo(f, Comment);
    typeKeys("12.8");
    EXPECT_EQ(f->TEXT2->text(), "12.8EF");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(value(f, Comment), "12.8EF");
    // A smear line starts a new text with the key typed.
    goTo(f, Smear);
    typeKeys("Nil");
    EXPECT_EQ(f->TEXT2->text(), "Nil");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(value(f, Smear), "Nil");
}
