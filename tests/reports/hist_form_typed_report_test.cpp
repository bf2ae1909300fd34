// The histopathology form keeps a report being written: loading a bill over typed narrative or
// grid lines asks first, with No as the default, and No keeps every typed line; a report just
// saved, or one not yet typed in, loads the next bill without a question.
#include "support/DeskTest.h"

#include "../billing/SampleDraft.h"
#include "billing/BillSave.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "platform/grid/FlexGrid.h"
#include "reports/OpensOnBill.h"
#include "reports/hist/FRMHIST.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

const QString kDropTyped = QStringLiteral("DO WANT TO QUIT ");

class HistoTypedReport : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        standIns({"FRMI", "FRMRPL", "FRMUT"}, VbForm::Kind::MdiChild);
        G().CUR_TEST_NAME = "HISTOPATH";
        G().RDT_FLAG = -1;
        sql("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE, DV, PV) VALUES (1, 'H', 'HISTOPATH', "
            "'Descriptive', 'BIOPSY', 'HISTOPATHOLOGY REPORT')");
        const char* lines[][3] = {{"GROSS", " ", "Y"}, {"Size", "ESC", "N"}, {"Result", "ESC", "N"}};
        int code = 1;
        for (const auto& l : lines)
            sql("INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE) "
                "VALUES ('HISTOPATH', ?, ?, '', '', ?, ' ', ?)",
                {code++, l[0], l[1], l[2]});
        store("17", "1", "RAVI");
        store("18", "2", "SITA");
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMHIST);
        flushDeletes();
        G().CUR_TEST_NAME.clear();
        DeskTest::TearDown();
    }
    void store(const QString& ref, const QString& no, const QString& name)
    {
        billing::BillDraft d = sampleDraft();
        d.ref = ref;
        d.billDate = QStringLiteral("05/03/2024");
        d.billNo = no;
        d.name = name;
        const billing::SaveResult r = billing::saveBill(programDb(), d, billing::SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    FRMHIST* openOn(const QString& ref)
    {
        auto* f = qobject_cast<FRMHIST*>(Forms().show(forms::FRMHIST));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        EXPECT_TRUE(f->openOnBill(ref, QDate(2024, 3, 5)));
        return f;
    }
    // The next reference typed as the desk does: Ref No., Enter, Enter on the date shown.
    static void loadByKeys(FRMHIST* f, const QString& ref)
    {
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(ref);
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
    }
    static void typeResult(FRMHIST* f, const QString& text)
    {
        f->MF3->setFocus();
        f->MF3->setCell(3, 2);
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }
};

}  // namespace

TEST_F(HistoTypedReport, LoadingAnotherBillOverATypedReportAsksAndNoKeepsIt)
{
    FRMHIST* f = openOn("17");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->txtname->text(), QStringLiteral("Mr. RAVI"));

    // Typed in a narrative box only, then another reference: asked; No keeps it all.
    f->Body1->setFocus();
    typeKeys(QStringLiteral("Ulcer for six months"));
    typeResult(f, QStringLiteral("Benign"));
    prompts.answer(kDropTyped, false);
    loadByKeys(f, "18");
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{kDropTyped});
    EXPECT_EQ(f->Body1->toPlainText(), QStringLiteral("Ulcer for six months"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("Benign"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("Mr. RAVI"));
    // The boxes name the bill the report was typed for again.
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("17"));
    EXPECT_EQ(f->billNo(), 1);

    // Saved, the next bill loads at once; a report not typed in asks nothing either.
    f->TXTSPECI->setText(QStringLiteral("Skin"));
    ASSERT_TRUE(f->savep());
    loadByKeys(f, "18");
    EXPECT_EQ(f->txtname->text(), QStringLiteral("Mr. SITA"));
    EXPECT_EQ(f->Body1->toPlainText(), QString());
    loadByKeys(f, "17");
    EXPECT_EQ(f->txtname->text(), QStringLiteral("Mr. RAVI"));
    EXPECT_EQ(f->Body1->toPlainText(), QStringLiteral("Ulcer for six months"));

    // Yes gives the typed lines up for the bill asked for.
    typeResult(f, QStringLiteral(" and clear"));
    prompts.answer(kDropTyped, true);
    loadByKeys(f, "18");
    prompts.verifyDone();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("Mr. SITA"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QString());
}

// NEXT starts a new patient; what is typed after it is kept the same way.
TEST_F(HistoTypedReport, WhatIsTypedAfterNextIsKeptWhenABillIsLoaded)
{
    FRMHIST* f = openOn("17");
    ASSERT_NE(f, nullptr);
    f->Command3->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->txtname);
    typeResult(f, QStringLiteral("Benign"));
    prompts.answer(kDropTyped, false);
    loadByKeys(f, "18");
    prompts.verifyDone();
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("Benign"));
}

// Whatever puts the focus on QUIT leaves the form: Tab and Shift+Tab onto it, Q on SAVE or
// PRINT, a click, Enter or Space on it, Alt+Q; Esc in Ref No. leaves the same way. Over a report typed since its load or save it
// asks first, once, with No as the default; No keeps the report and the form open.
TEST_F(HistoTypedReport, QuitTakingTheFocusLeavesAskingOverATypedReport)
{
    const struct {
        const char* how;
        std::function<void(FRMHIST*)> press;
    } ways[] = {
        {"Tab from CHANGE",
         [](FRMHIST* f) {
             f->Command5->setFocus();
             pressKey(Qt::Key_Tab);
         }},
        {"Shift+Tab from the first heading",
         [](FRMHIST* f) {
             f->Text1->setFocus();
             pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"Q on SAVE",
         [](FRMHIST* f) {
             f->Command2->setFocus();
             typeKeys(QStringLiteral("q"));
         }},
        {"Q on PRINT",
         [](FRMHIST* f) {
             f->Command1->setFocus();
             typeKeys(QStringLiteral("Q"));
         }},
        {"clicked", [](FRMHIST* f) { QTest::mouseClick(f->Command4, Qt::LeftButton); }},
        {"Esc in Ref No.",
         [](FRMHIST* f) {
             f->TXTREF->setFocus();
             pressKey(Qt::Key_Escape);
         }},
        {"Alt+Q",
         [](FRMHIST* f) {
             f->MF3->setFocus();
             pressKey(Qt::Key_Q, Qt::AltModifier);
             QTest::qWait(250);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        prompts.askedDefaultNo.clear();
        FRMHIST* f = openOn("17");
        ASSERT_NE(f, nullptr);
        typeResult(f, QStringLiteral("Benign"));
        const QString typed = f->MF3->TextMatrix(3, 2);

        prompts.answer(kDropTyped, false);
        way.press(f);
        prompts.verifyDone();
        flushDeletes();
        EXPECT_EQ(prompts.askedDefaultNo, QStringList{kDropTyped});
        ASSERT_TRUE(Forms().isLoaded(forms::FRMHIST));
        EXPECT_EQ(f->MF3->TextMatrix(3, 2), typed);
        EXPECT_EQ(f->billNo(), 1);
        // Standing on QUIT after No, a stray Enter asks again and keeps the report.
        if (QApplication::focusWidget() == f->Command4) {
            prompts.answer(kDropTyped, false);
            pressKey(Qt::Key_Return);
            prompts.verifyDone();
            flushDeletes();
            ASSERT_TRUE(Forms().isLoaded(forms::FRMHIST));
        }

        prompts.answer(kDropTyped, true);
        way.press(f);
        prompts.verifyDone();
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(forms::FRMHIST));
        EXPECT_TRUE(Forms().isLoaded("FRMI"));

        // Nothing typed since the load, or since the save: it leaves without a question.
        for (const bool typedAndSaved : {false, true}) {
            f = openOn("17");
            ASSERT_NE(f, nullptr);
            if (typedAndSaved) {
                typeResult(f, QStringLiteral("Benign"));
                f->TXTSPECI->setText(QStringLiteral("Skin"));
                ASSERT_TRUE(f->savep());
            }
            const qsizetype asked = prompts.shown.size();
            way.press(f);
            flushDeletes();
            EXPECT_EQ(prompts.shown.size(), asked);
            EXPECT_FALSE(Forms().isLoaded(forms::FRMHIST)) << typedAndSaved;
        }
    }
}

// NEXT starts the next patient over the report on screen. A refused SAVE leaves the focus on
// NEXT, so the next Enter there asks before the typed report goes, with No as the default.
TEST_F(HistoTypedReport, NextOverATypedReportAsksFirst)
{
    FRMHIST* f = openOn("17");
    ASSERT_NE(f, nullptr);
    typeResult(f, QStringLiteral("Benign"));
    prompts.expect(reports::hist::kNoSpecimen);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    prompts.verifyDone();
    ASSERT_EQ(QApplication::focusWidget(), f->Command3);

    prompts.answer(kDropTyped, false);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{kDropTyped});
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("Benign"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("Mr. RAVI"));
    EXPECT_EQ(f->billNo(), 1);

    prompts.answer(kDropTyped, true);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QString());
    EXPECT_EQ(f->txtname->text(), QString());
    EXPECT_EQ(f->billNo(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
}
