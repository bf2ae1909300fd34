// Result entry on the report form, driven by keys: typing values into the result grid, the
// editor's commit with digit grouping and the range marks, Enter on the calculated rows and
// the differential count, the function keys, the pick list and the notes window.
#include "reports/load_fixture.h"

#include "masters/FRMWI.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "reports/calc/ResultCalc.h"

using namespace kesta;
using namespace kesta::test;

namespace {

const QColor kMarked(255, 100, 100);

// Grid rows of the entry bill (row 1 heading, row 2 spacer, the template from row 3).
enum EntryRow {
    TotalBili = 3,
    DirectBili,
    IndirectBili,
    Haemoglobin,
    UrineSugar,
    Tlc,
    JumpRow,
    Skipped,
    TotalCount,  // "Y*": the count three rows above
    Neutrophils,
    Lymphocytes,
    Eosinophils,
    Monocytes,
    Basophils,
    DiffCheck,  // "*"
    AbsNeutrophils,
    AbsLymphocytes,
    AbsBasophils,
    Remark,     // "OV"
    Smear,      // "ESC" block: this row and the rows 3, 6 and 7 below
};

}  // namespace

class ResultEntry : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMWI::Name, [] { return new FRMWI; });
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        PL().reset();
        setSetting("D_BILRU_CAL", 3);
    }
    void TearDown() override
    {
        ReportLoadFixture::TearDown();
        PL().reset();
    }

    void seedEntryBill()
    {
        struct L {
            const char* d;
            const char* normal;
            const char* type;
            const char* code;
            const char* value = "";
        };
        const QList<L> lines = {
            {"BILIRUBIN TOTAL", "0.2-1.2", " ", "NTB"},
            {"BILIRUBIN DIRECT", "0-0.3", " ", "NDB"},
            {"BILIRUBIN INDIRECT", "0.1-1.0", " ", "NINDB"},
            {"HAEMOGLOBIN", "13-17 M 12-15 F", " ", "N"},
            {"URINE SUGAR", "", "URINE SUGAR", "N"},
            {"TOTAL WBC COUNT", "4000-11000", " ", "N"},
            {"ESR", "0-20", " ", "J"},
            {"ESR 2ND HOUR", "", " ", "N"},
            {"DIFFERENTIAL COUNT", "", " ", "Y*"},
            {"NEUTROPHILS", "40-75", " ", "N"},
            {"LYMPHOCYTES", "20-45", " ", "N"},
            {"EOSINOPHILS", "1-6", " ", "N"},
            {"MONOCYTES", "2-10", " ", "N"},
            {"BASOPHILS", "0-1", " ", "N"},
            {"", "", " ", "*"},
            {"ABS NEUTROPHILS", "", " ", "Ndfv1"},
            {"ABS LYMPHOCYTES", "", " ", "Ndfv2"},
            {"ABS BASOPHILS", "", " ", "Ndfv5"},
            {"REMARK", "", " ", "OV", "ABCDEF"},
            {"RBC MORPHOLOGY", "", " ", "ESC"},
            {"", "", " ", "N"},
            {"", "", " ", "N"},
            {"WBC MORPHOLOGY", "", " ", "N"},
            {"", "", " ", "N"},
            {"", "", " ", "N"},
            {"PLATELETS", "", " ", "N"},
            {"PARASITES", "", " ", "N"},
        };
        addPrintValue("PANEL", "PATHOLOGY");
        int t = 1;
        for (const L& l : lines)
            addTemplate({.test = "PANEL", .tsCode = "41", .tCode = t++, .description = QString::fromLatin1(l.d),
                         .value = QString::fromLatin1(l.value), .normal = QString::fromLatin1(l.normal),
                         .type = QString::fromLatin1(l.type), .unit = "mg/dl", .style = QString::fromLatin1(l.code),
                         .method = "Method", .reportName = "PATHOLOGY REPORT"});
        addSale({.billNo = 7, .ref = "17", .item = "PANEL", .tsCode = "41", .sex = "Yrs./F"});
        for (const char* v : {"Absent", "Nil", "Present", "Trace"})
            sql("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES ('URINE SUGAR', ?)", {QString::fromLatin1(v)});
    }

    FRMRP* openLoaded()
    {
        seedEntryBill();
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        if (!f)
            return nullptr;
        EXPECT_EQ(f->MF3->TextMatrix(TotalBili, 1), "BILIRUBIN TOTAL");
        EXPECT_EQ(QApplication::focusWidget(), f->MF3);
        return f;
    }

    // Moves to the VALUE cell of a row with the grid in focus.
    static void goTo(FRMRP* f, int row, int col = 3)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, col);
    }
    // Types a value on the grid and commits it with Enter.
    static void enterValue(FRMRP* f, int row, const QString& text)
    {
        goTo(f, row);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }
    static bool marked(const FRMRP* f, int row)
    {
        return f->MF3->CellForeColor(row, 3) == kMarked && f->MF3->CellFontBold(row, 3);
    }
    static std::pair<int, int> cursor(const FRMRP* f) { return {f->MF3->Row(), f->MF3->Col()}; }
};

TEST_F(ResultEntry, TypedValueOpensTheEditorAndEnterWritesItMarksItAndMovesDown)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    goTo(f, Haemoglobin);
    typeKeys("1");
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
    EXPECT_EQ(f->TEXT2->text(), "1");
    EXPECT_EQ(f->TEXT2->geometry(), f->MF3->cellRectInParent(Haemoglobin, 3));
    typeKeys("6");
    pressKey(Qt::Key_Return);
    // 16 is inside the male range but outside the female one, and the bill is a woman's.
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 3), "16");
    EXPECT_TRUE(marked(f, Haemoglobin));
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 13), "1");
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(cursor(f), std::make_pair(int(UrineSugar), 3));
    // Only the current cell is red.
    EXPECT_EQ(f->MF3->CellBackColor(UrineSugar, 3), kFocusRed);
    EXPECT_EQ(f->MF3->CellBackColor(Haemoglobin, 3), kWhite);

    // The sex corrected in the header counts for the next check.
    f->txtyfm->setText("Yrs./M");
    EXPECT_EQ(f->ASC_SEX_F, 0);
    enterValue(f, Haemoglobin, "16");
    EXPECT_FALSE(marked(f, Haemoglobin));
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 13), "0");
    f->txtyfm->setText("Yrs./F");
    EXPECT_EQ(f->ASC_SEX_F, -1);
}

TEST_F(ResultEntry, CommittedCountsAreGroupedAndDecimalsKeptAsTyped)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const QList<std::pair<QString, QString>> cases = {
        {"5", "5"},           {"999", "999"},         {"9.5", "9.5"},
        {"12345", "12,345"},  {"150000", "1,50,000"}, {"2500000", "25,00,000"},
        {"12345678", "1,23,45,678"},
        {"1500.6", "1500.6"},  // a typed decimal is never rounded away
        {"8000.25", "8000.25"},
    };
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed.toStdString());
        enterValue(f, Tlc, typed);
        EXPECT_EQ(f->MF3->TextMatrix(Tlc, 3), shown);
        EXPECT_EQ(cursor(f), std::make_pair(int(JumpRow), 3));
    }
    // A grouped count is checked against its range as the number typed.
    enterValue(f, Tlc, "12000");
    EXPECT_EQ(f->MF3->TextMatrix(Tlc, 3), "12,000");
    EXPECT_TRUE(marked(f, Tlc));
    enterValue(f, Tlc, "8000");
    EXPECT_EQ(f->MF3->TextMatrix(Tlc, 3), "8,000");
    EXPECT_FALSE(marked(f, Tlc));
}

TEST_F(ResultEntry, EnterOnATriggerRowFillsTheCalculatedRowAndContinuesBelowIt)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    enterValue(f, TotalBili, "1.5");
    EXPECT_EQ(cursor(f), std::make_pair(int(DirectBili), 3));
    typeKeys("0.4");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(cursor(f), std::make_pair(int(IndirectBili), 3));
    // Enter on the indirect row works it out, checks it against its range and moves on.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(IndirectBili, 3), "1.1");
    EXPECT_TRUE(marked(f, IndirectBili));
    EXPECT_EQ(f->MF3->TextMatrix(IndirectBili, 13), "1");
    EXPECT_EQ(cursor(f), std::make_pair(int(Haemoglobin), 3));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_FALSE(f->TEXT2->isVisible());
}

TEST_F(ResultEntry, EnterMovesByTheRowCode)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    struct Case {
        int row, col;
        std::pair<int, int> to;
    };
    const QList<Case> cases = {
        {Haemoglobin, 3, {UrineSugar, 3}},  // a plain row: the next row, same column
        {Haemoglobin, 2, {UrineSugar, 2}},
        {JumpRow, 3, {TotalCount, 3}},       // "J" passes over the next row
        {Haemoglobin, 14, {Haemoglobin, 3}}, // the last column returns to the value
        {500, 3, {500, 3}},                  // no row past the last one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.col);
        goTo(f, c.row, c.col);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(cursor(f), c.to);
    }
    // Typing on a heading or spacer row enters nothing there: the key goes on to the first
    // row below that takes a value.
    goTo(f, 1);
    typeKeys("5");
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), "5");
    EXPECT_EQ(f->MF3->TextMatrix(1, 3), "");
    EXPECT_EQ(cursor(f), std::make_pair(int(TotalBili), 3));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(TotalBili, 3), "5");
}

TEST_F(ResultEntry, DifferentialCountFromAGroupedTotalCount)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    // Typed 8000 and shown "8,000": the absolute counts are worked from 8000.
    enterValue(f, Tlc, "8000");
    EXPECT_EQ(f->MF3->TextMatrix(Tlc, 3), "8,000");
    // Right after the load nothing was counted yet.
    goTo(f, AbsNeutrophils);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(AbsNeutrophils, 3), "0");

    goTo(f, TotalCount);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->differential().tlc, 8000.0f);
    EXPECT_EQ(cursor(f), std::make_pair(int(Neutrophils), 3));
    const QStringList percents{"60", "30", "5", "4", "1"};
    for (const QString& p : percents) {
        typeKeys(p);
        pressKey(Qt::Key_Return);
    }
    EXPECT_EQ(cursor(f), std::make_pair(int(DiffCheck), 3));
    pressKey(Qt::Key_Return);  // sums to 100: no message
    EXPECT_EQ(cursor(f), std::make_pair(int(AbsNeutrophils), 3));
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(AbsNeutrophils, 3), "4800");
    EXPECT_EQ(f->MF3->TextMatrix(AbsLymphocytes, 3), "2400");
    EXPECT_EQ(f->MF3->TextMatrix(AbsBasophils, 3), "80");

    // A sum that is not 100 says so and sends entry back to the first percentage.
    enterValue(f, Basophils, "0");
    // The sum follows the text with no blank between.
    prompts.expect("Your Differenetial Count must be 10099");
    goTo(f, DiffCheck);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(cursor(f), std::make_pair(int(Neutrophils), 3));

    // A key typed on the "Y*" row takes the count as well.
    enterValue(f, Tlc, "5000");
    goTo(f, TotalCount);
    typeKeys("x");
    EXPECT_EQ(f->differential().tlc, 5000.0f);
    EXPECT_EQ(cursor(f), std::make_pair(int(Neutrophils), 3));
}

TEST_F(ResultEntry, FunctionKeys)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    enterValue(f, Haemoglobin, "14");
    const auto plainBefore = marked(f, Haemoglobin);
    ASSERT_FALSE(plainBefore);

    // F6 empties the method and stays in its column; F9 the value.
    goTo(f, Haemoglobin);
    pressKey(Qt::Key_F6);
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 2), "");
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 3), "14");
    EXPECT_EQ(cursor(f), std::make_pair(int(Haemoglobin), 2));
    pressKey(Qt::Key_F9);
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 3), "");
    EXPECT_EQ(cursor(f), std::make_pair(int(Haemoglobin), 3));

    // F12 toggles the row's mark by hand; twice gives back the plain value.
    pressKey(Qt::Key_F12);
    EXPECT_TRUE(marked(f, Haemoglobin));
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 13), "1");
    EXPECT_EQ(cursor(f), std::make_pair(int(Haemoglobin), 13));
    pressKey(Qt::Key_F12);
    EXPECT_FALSE(marked(f, Haemoglobin));
    EXPECT_EQ(f->MF3->TextMatrix(Haemoglobin, 13), "0");

    // F2 leaves the grid for the investigation box with the doctor kept.
    goTo(f, Haemoglobin);
    ASSERT_EQ(f->TXTDR->text(), "DR. MEHTA");
    pressKey(Qt::Key_F2);
    EXPECT_EQ(f->TXTDR->text(), "DR. MEHTA");
    EXPECT_EQ(f->SEL_TEXT, "DR. MEHTA");
    EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);
    EXPECT_EQ(f->TXTINV->cursorPosition(), 0);
    EXPECT_EQ(f->MF3->CellBackColor(Haemoglobin, 3), kWhite);

    const QList<std::pair<Qt::Key, QWidget*>> moves = {
        {Qt::Key_F5, f->txts}, {Qt::Key_F10, f->Command1}, {Qt::Key_F11, f->Command6}};
    for (const auto& [key, target] : moves) {
        goTo(f, Haemoglobin);
        pressKey(key);
        EXPECT_EQ(QApplication::focusWidget(), target) << key;
    }
    EXPECT_TRUE(f->txts->isVisible());
}

TEST_F(ResultEntry, PickListHandsItsValueBackToTheRowTypedOn)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    goTo(f, UrineSugar);
    typeKeys("p");
    auto* pick = Forms().form<FRMWI>(FRMWI::Name);
    ASSERT_NE(pick, nullptr);
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(PL().GRID_CELLS[4], "URINE SUGAR");
    EXPECT_EQ(pick->LISTWI->currentItem()->text(), "Present");
    showActive(pick);
    pressEnter(pick->txtwis);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
    EXPECT_EQ(f->MF3->TextMatrix(UrineSugar, 3), "Present");
    EXPECT_EQ(cursor(f), std::make_pair(int(Tlc), 3));
    EXPECT_EQ(PL().WK_I10, 0);
    EXPECT_EQ(PL().WK_I11, 0);
    // Coming back to the grid later writes nothing more.
    f->TXTINV->setFocus();
    f->MF3->setFocus();
    EXPECT_EQ(f->MF3->TextMatrix(Tlc, 3), "");

    // A value added to the list goes into the row, and entry stays on it.
    goTo(f, UrineSugar);
    typeKeys("c");
    pick = Forms().form<FRMWI>(FRMWI::Name);
    ASSERT_NE(pick, nullptr);
    showActive(pick);
    pressKey(Qt::Key_F3);
    typeKeys("Cloudy");
    pressEnter(pick->txtwi);
    flushDeletes();
    EXPECT_EQ(f->MF3->TextMatrix(UrineSugar, 3), "Cloudy");
    EXPECT_EQ(cursor(f), std::make_pair(int(UrineSugar), 3));

    // F8, then leaving the grid and coming back without the list: nothing written, the
    // sensitivity-pattern mode is over.
    goTo(f, UrineSugar);
    pressKey(Qt::Key_F8);
    EXPECT_EQ(PL().WK_I21, -1);
    pressKey(Qt::Key_F2);
    f->MF3->setFocus();
    EXPECT_EQ(PL().WK_I21, 0);
    EXPECT_EQ(f->MF3->TextMatrix(UrineSugar, 3), "Cloudy");
}

// A row whose type names a list that holds no values opens no empty list: what is typed
// goes into the cell as on a row typed freely, and nothing swallows the next value.
TEST_F(ResultEntry, ARowOfAListWithoutValuesTakesTheValueTyped)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    sql("DELETE FROM MWI WHERE \"DESC\" = 'URINE SUGAR'");
    goTo(f, UrineSugar);
    typeKeys("1+");
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
    EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(UrineSugar, 3), "1+");
    EXPECT_EQ(cursor(f), std::make_pair(int(Tlc), 3));
    // The next value goes into the next row.
    typeKeys("5000");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(Tlc, 3), "5,000");
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
}

TEST_F(ResultEntry, OverwriteLinesSmearDefaultsAndTheQuitQuestion)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->MF3->TextMatrix(Remark, 3), "ABCDEF");
    // With overwrite mode on after the load, typed keys replace the old text from the start,
    // the key that opened the editor first.
    goTo(f, Remark);
    typeKeys("x");
    EXPECT_EQ(f->TEXT2->text(), "xBCDEF");
    EXPECT_EQ(f->TEXT2->cursorPosition(), 1);
    typeKeys("98");
    EXPECT_EQ(f->TEXT2->text(), "x98DEF");
    // Insert switches overwrite mode off.
    pressKey(Qt::Key_Insert);
    typeKeys("7");
    EXPECT_EQ(f->TEXT2->text(), "x987DEF");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(Remark, 3), "x987DEF");
    EXPECT_EQ(H().KEY_FLAG, 0);

    // Esc on the smear block fills its usual findings, after the quit question.
    prompts.answer("DO WANT TO QUIT ", false);
    goTo(f, Smear);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_EQ(f->MF3->TextMatrix(Smear, 3), "Normocytic and normochromic . No immature cell seen");
    EXPECT_EQ(f->MF3->TextMatrix(Smear + 3, 3), "TLC within normal limit. No immature cell seen");
    EXPECT_EQ(f->MF3->TextMatrix(Smear + 6, 3), "Adequate in no.");
    EXPECT_EQ(f->MF3->TextMatrix(Smear + 7, 3), "None found");
    EXPECT_EQ(cursor(f), std::make_pair(Smear + 7, 3));

    // Another key on the smear row opens the editor with that key: on an empty text, or for
    // a blood report before the text there (overwrite mode is off by now).
    for (const auto& [test, text, caret] :
         {std::tuple{QString("BLOOD"), QString("qNormocytic and normochromic . No immature cell seen"), 1},
          std::tuple{QString("PANEL"), QString("q"), 1}}) {
        G().CUR_TEST_NAME = test;
        goTo(f, Smear);
        typeKeys("q");
        EXPECT_EQ(f->TEXT2->text(), text) << test.toStdString();
        EXPECT_EQ(f->TEXT2->cursorPosition(), caret);
        EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
        pressKey(Qt::Key_Return);
    }

    // Esc on a heading row answered No moves on like any key there.
    prompts.answer("DO WANT TO QUIT ", false);
    goTo(f, 1);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_EQ(cursor(f), std::make_pair(2, 3));
    EXPECT_TRUE(Forms().isLoaded(FRMRP::Name));

    // Esc in the open editor keeps it open with its text.
    goTo(f, Haemoglobin);
    typeKeys("1");
    prompts.answer("DO WANT TO QUIT ", false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), "1");
}

TEST_F(ResultEntry, NotesWindowShowsTheBillsTenLinesAndHandsThemBack)
{
    addNotes("DNOTE", "TS_CODE", "41", "panel note");
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    f->CMDNT->click();
    auto* notes = Forms().form<FRMNT>(FRMNT::Name);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->texts()[0], "panel note");
    EXPECT_EQ(notes->texts()[1], "second line");
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(notes->texts()[i], "") << i;
    // Ten one-line boxes stacked in number order.
    EXPECT_EQ(notes->TXTNT1->geometry(), QRect(tw(360), tw(360), tw(7575), tw(495)));
    EXPECT_EQ(notes->TXTNT10->geometry(), QRect(tw(360), tw(4680), tw(7575), tw(495)));
    EXPECT_EQ(notes->TXTNT10->font().pointSize(), 12);
    showActive(notes);
    notes->TXTNT1->setFocus();
    for (int i = 0; i < 10; ++i) {
        QLineEdit* box = notes->boxes()[i];
        EXPECT_EQ(QApplication::focusWidget(), box) << i;
        box->selectAll();
        typeKeys(QStringLiteral("line %1").arg(i + 1));
        pressKey(Qt::Key_Return);
    }
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMNT::Name));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(NOTE_LINES()[i], QStringLiteral("line %1").arg(i + 1));
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
}

TEST_F(ResultEntry, ACellLeftTurnsWhiteAndAlignsLeftTop)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;
    // The grid's own move (Down) and the moves the handlers make (Enter, a skip row).
    struct Case {
        int row, col;
        Qt::Key key;
        std::pair<int, int> to;
    };
    const QList<Case> cases = {
        {Haemoglobin, 4, Qt::Key_Down, {UrineSugar, 4}},
        {Haemoglobin, 3, Qt::Key_Return, {UrineSugar, 3}},
        {1, 2, Qt::Key_X, {TotalBili, 3}},  // the key goes on to the first value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.col);
        goTo(f, c.row, c.col);
        f->MF3->setCellAlignment(c.row, c.col, Qt::AlignRight | Qt::AlignVCenter);
        pressKey(c.key);
        ASSERT_EQ(cursor(f), c.to);
        EXPECT_EQ(f->MF3->CellAlignment(c.row, c.col), leftTop);
        EXPECT_EQ(f->MF3->CellBackColor(c.row, c.col), kWhite);
        EXPECT_EQ(f->MF3->CellBackColor(c.to.first, c.to.second), kFocusRed);
    }
}

TEST_F(ResultEntry, TextValuesAndRowsWithoutARangeAreNeverMarked)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    // Haemoglobin is 12 to 15 for this woman; the second-hour ESR row has no range. Each
    // value is committed over the one before, so a text clears an earlier mark.
    struct Case {
        int row;
        const char* typed;
        bool marked;
    };
    const QList<Case> cases = {
        {Haemoglobin, "16", true},
        {Haemoglobin, "Positive", false},  // no number: nothing to compare
        {Haemoglobin, "9", true},
        {Haemoglobin, "-", false},
        {Haemoglobin, "13 gm", false},     // the number it starts with counts
        {Haemoglobin, "11 gm", true},
        {Skipped, "5", false},             // no range: no mark, whatever the value
        {Skipped, "Nil", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        enterValue(f, c.row, QString::fromLatin1(c.typed));
        ASSERT_EQ(f->MF3->TextMatrix(c.row, 3), QString::fromLatin1(c.typed));
        EXPECT_EQ(marked(f, c.row), c.marked);
        EXPECT_EQ(f->MF3->TextMatrix(c.row, 13), c.marked ? "1" : "0");
    }
}
