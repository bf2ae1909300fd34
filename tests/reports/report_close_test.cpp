// Closing the report form's window, or loading a bill over it, while results are typed:
// asked as Esc asks.
#include "reports/load_fixture.h"

#include "platform/forms/VbEvents.h"

#include <QGroupBox>

using namespace kesta;
using namespace kesta::test;

class ReportClosing : public ReportLoadFixture {
protected:
    FRMRP* openLoaded()
    {
        FRMRP* f = openReportDeskOnBill(QStringLiteral("05/03/2024"), QStringLiteral("17"));
        if (!f)
            return nullptr;
        EXPECT_TRUE(f->billLoaded());
        return f;
    }

    void addHaemoglobinBill(int billNo, const QString& ref, const QString& name)
    {
        addSale({.billNo = billNo, .ref = ref, .item = QStringLiteral("HB"), .tsCode = QStringLiteral("41"),
                 .name = name});
    }

    void addHaemoglobin()
    {
        addPrintValue(QStringLiteral("HB"), QStringLiteral("PATHOLOGY"));
        addTemplate({.test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"), .tCode = 1,
                     .description = QStringLiteral("HAEMOGLOBIN"), .normal = QStringLiteral("12-15"),
                     .type = QStringLiteral(" "), .unit = QStringLiteral("g/dl"), .style = QStringLiteral("N"),
                     .reportName = QStringLiteral("PATHOLOGY REPORT")});
    }

    static int haemoglobinRow(FRMRP* f)
    {
        for (int r = 1; r < f->MF3->Rows(); ++r)
            if (f->MF3->TextMatrix(r, 1) == QLatin1String("HAEMOGLOBIN"))
                return r;
        return 0;
    }

    // CHANGE, the reference typed over the box's text (none: the box as it stands), Enter.
    static void changeTo(FRMRP* f, const QString& ref = {})
    {
        f->Command5->click();
        ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
        if (!ref.isEmpty()) {
            f->TXTREF->selectAll();
            typeKeys(ref);
        }
        pressKey(Qt::Key_Return);
    }
};

TEST_F(ReportClosing, TheWindowAsksOnlyWhileResultsAreTyped)
{
    addPrintValue(QStringLiteral("HB"), QStringLiteral("PATHOLOGY"));
    addTemplate({.test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"), .tCode = 1,
                 .description = QStringLiteral("HAEMOGLOBIN"), .normal = QStringLiteral("12-15"),
                 .type = QStringLiteral(" "), .unit = QStringLiteral("g/dl"), .style = QStringLiteral("N"),
                 .reportName = QStringLiteral("PATHOLOGY REPORT")});
    addSale({.billNo = 7, .ref = QStringLiteral("17"), .item = QStringLiteral("HB"), .tsCode = QStringLiteral("41")});

    // Loaded and nothing typed: the window closes without a question.
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->outerWindow()->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));

    f = openLoaded();
    ASSERT_NE(f, nullptr);
    int row = 0;
    for (int r = 1; r < f->MF3->Rows() && row == 0; ++r)
        if (f->MF3->TextMatrix(r, 1) == QLatin1String("HAEMOGLOBIN"))
            row = r;
    ASSERT_GT(row, 0);
    f->MF3->setFocus();
    f->MF3->setCell(row, 3);
    typeKeys(QStringLiteral("13"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    EXPECT_FALSE(f->outerWindow()->close());
    // Yes throws the typed result away: Enter alone keeps it.
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{"DO WANT TO QUIT "});
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMRP::Name));
    EXPECT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    EXPECT_TRUE(f->outerWindow()->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
}

// CHANGE and Enter load the bill of the reference box again. Over results typed since the
// load that is asked first, with the closing question: No keeps the results and the bill
// they belong to, the boxes naming it again (also when another day or reference was typed); Yes loads afresh. Without typed
// results nothing is asked.
TEST_F(ReportClosing, LoadingOverTypedResultsAsksFirst)
{
    addHaemoglobin();
    addHaemoglobinBill(7, QStringLiteral("17"), QStringLiteral("ASHA RAO"));
    addHaemoglobinBill(8, QStringLiteral("18"), QStringLiteral("RAVI KUMAR"));
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const int row = haemoglobinRow(f);
    ASSERT_GT(row, 0);

    changeTo(f);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(f->TXTBILL->text(), QStringLiteral("7"));

    f->MF3->setFocus();
    f->MF3->setCell(row, 3);
    typeKeys(QStringLiteral("13"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));

    const struct {
        QString day, ref;
    } refused[] = {{{}, {}}, {{}, QStringLiteral("18")}, {QStringLiteral("06/03/2024"), QStringLiteral("18")}};
    for (const auto& c : refused) {
        SCOPED_TRACE((c.day + QLatin1Char(' ') + c.ref).toStdString());
        if (!c.day.isEmpty()) {
            f->TXTRDT->setFocus();
            f->TXTRDT->setText(c.day);
            pressKey(Qt::Key_Return);
        }
        prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
        changeTo(f, c.ref);
        prompts.verifyDone();
        EXPECT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
        EXPECT_EQ(f->TXTREF->text(), QStringLiteral("17"));
        EXPECT_EQ(f->TXTBILL->text(), QStringLiteral("7"));
        EXPECT_EQ(f->txtname->text(), QStringLiteral("ASHA RAO"));
        EXPECT_EQ(f->TXTRDT->displayText(), QStringLiteral("05/03/2024"));
        EXPECT_FALSE(f->MF2->isVisibleTo(f));
    }

    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    changeTo(f);
    prompts.verifyDone();
    EXPECT_EQ(f->TXTBILL->text(), QStringLiteral("7"));
    EXPECT_EQ(f->MF3->TextMatrix(haemoglobinRow(f), 3), QString());
    // Freshly loaded: nothing typed, so the next CHANGE and Enter asks nothing.
    changeTo(f, QStringLiteral("18"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("RAVI KUMAR"));
}

// QUIT and NEXT let the bill on screen go. Over results typed since the load or the last save
// they ask first, with the closing question and No as its default: No keeps the results on
// screen with their bill; Yes leaves (QUIT) or starts the next patient (NEXT). Pressed by a
// click or from the keyboard alike; with nothing typed they ask nothing.
TEST_F(ReportClosing, QuitAndNextAskOverTypedResults)
{
    addHaemoglobin();
    addHaemoglobinBill(7, QStringLiteral("17"), QStringLiteral("ASHA RAO"));
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    const struct {
        const char* how;
        std::function<void(FRMRP*)> press;
        bool leaves;
    } ways[] = {
        {"QUIT clicked", [](FRMRP* f) { QTest::mouseClick(f->Command4, Qt::LeftButton); }, true},
        {"Space on QUIT",
         [](FRMRP* f) {
             f->Command4->setFocus(Qt::TabFocusReason);
             pressKey(Qt::Key_Space);
         },
         true},
        {"Enter on QUIT",
         [](FRMRP* f) {
             f->Command4->setFocus(Qt::TabFocusReason);
             pressKey(Qt::Key_Return);
         },
         true},
        {"Alt+Q",
         [](FRMRP* f) {
             f->MF3->setFocus();
             pressKey(Qt::Key_Q, Qt::AltModifier);
             QTest::qWait(250);
         },
         true},
        {"NEXT clicked", [](FRMRP* f) { QTest::mouseClick(f->Command3, Qt::LeftButton); }, false},
        {"Enter on NEXT",
         [](FRMRP* f) {
             f->Command3->setFocus(Qt::TabFocusReason);
             pressKey(Qt::Key_Return);
         },
         false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        prompts.askedDefaultNo.clear();
        FRMRP* f = openLoaded();
        ASSERT_NE(f, nullptr);
        const int row = haemoglobinRow(f);
        ASSERT_GT(row, 0);
        f->MF3->setFocus();
        f->MF3->setCell(row, 3);
        typeKeys(QStringLiteral("13"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));

        prompts.answer(quit, false);
        way.press(f);
        prompts.verifyDone();
        flushDeletes();
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{quit});
        ASSERT_TRUE(Forms().isLoaded(FRMRP::Name));
        EXPECT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
        EXPECT_TRUE(f->billLoaded());
        EXPECT_EQ(f->txtname->text(), QStringLiteral("ASHA RAO"));

        prompts.answer(quit, true);
        way.press(f);
        prompts.verifyDone();
        flushDeletes();
        if (way.leaves) {
            EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
            // Loaded again and nothing typed: it leaves without a question.
            f = openLoaded();
            ASSERT_NE(f, nullptr);
        } else {
            ASSERT_TRUE(Forms().isLoaded(FRMRP::Name));
            EXPECT_FALSE(f->billLoaded());
            EXPECT_EQ(f->txtname->text(), QString());
            // The bill loaded again: nothing typed, so NEXT asks nothing.
            changeTo(f, QStringLiteral("17"));
            ASSERT_TRUE(f->billLoaded());
        }
        const qsizetype asked = prompts.shown.size();
        way.press(f);
        flushDeletes();
        EXPECT_EQ(prompts.shown.size(), asked);
        if (way.leaves) {
            EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
        } else {
            EXPECT_FALSE(f->billLoaded());
            Forms().unload(FRMRP::Name);
            flushDeletes();
        }
    }
}

// Results saved by PRINT are at rest: QUIT then leaves without a question.
TEST_F(ReportClosing, QuitAfterTheSaveAsksNothing)
{
    addHaemoglobin();
    addHaemoglobinBill(7, QStringLiteral("17"), QStringLiteral("ASHA RAO"));
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const int row = haemoglobinRow(f);
    ASSERT_GT(row, 0);
    f->MF3->setFocus();
    f->MF3->setCell(row, 3);
    typeKeys(QStringLiteral("13"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    ASSERT_EQ(column(QStringLiteral("SELECT TEST_V FROM PER_DT")), QStringList{"13"});
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('/').toStdString();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
}

// A value still being typed in the cell editor is typed work as much as one written into its
// cell: Esc in the editor and the window's close ask with No the default, and No leaves the
// value in the editor to be finished. An editor opened and left as the cell holds asks nothing
// more than the cell would.
TEST_F(ReportClosing, AValueStillInTheCellEditorCountsAsTyped)
{
    addHaemoglobin();
    addHaemoglobinBill(7, QStringLiteral("17"), QStringLiteral("ASHA RAO"));
    const QString quit = QStringLiteral("DO WANT TO QUIT ");
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    const int row = haemoglobinRow(f);
    ASSERT_GT(row, 0);
    f->MF3->setFocus();
    f->MF3->setCell(row, 3);
    typeKeys(QStringLiteral("13"));
    ASSERT_TRUE(f->TEXT2->isVisible());
    ASSERT_EQ(f->TEXT2->text(), QStringLiteral("13"));

    prompts.answer(quit, false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{quit});
    ASSERT_TRUE(Forms().isLoaded(FRMRP::Name));
    EXPECT_TRUE(f->TEXT2->isVisible());
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("13"));

    prompts.answer(quit, false);
    EXPECT_FALSE(f->outerWindow()->close());
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, (QStringList{quit, quit}));
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMRP::Name));

    // Finished with Enter, the value is in its cell and still asked about.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
    prompts.answer(quit, true);
    EXPECT_TRUE(f->outerWindow()->close());
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, (QStringList{quit, quit, quit}));
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));

    // Yes to Esc in the editor leaves, asked once.
    f = openLoaded();
    ASSERT_NE(f, nullptr);
    f->MF3->setFocus();
    f->MF3->setCell(row, 3);
    typeKeys(QStringLiteral("14"));
    ASSERT_TRUE(f->TEXT2->isVisible());
    prompts.answer(quit, true);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
    EXPECT_EQ(prompts.askedDefaultNo, (QStringList{quit, quit, quit, quit}));
}
