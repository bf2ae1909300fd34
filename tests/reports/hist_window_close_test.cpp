// The histopathology form's window closed by its X or by Alt+F4 keeps a report being written
// unless the user gives it up; a report not typed in closes without a question.
#include "support/DeskTest.h"

#include "../billing/SampleDraft.h"
#include "billing/BillSave.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "reports/hist/FRMHIST.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace kesta;
using namespace kesta::test;

namespace {

// Drives the real histopathology form on a saved bill and tries to close its window. SetUp
// prepares the test, its template and bill 17 in the database, and openOn17 loads that bill into
// the form. The tests then type or leave the report alone, close the window, and check the prompts
// and whether the form is still loaded. Deferred deletes are flushed before that last check, so a
// closed form is really gone.
class HistoWindowClose : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        standIns({"FRMI", "FRMRPL", "FRMUT"}, VbForm::Kind::MdiChild);
        G().CUR_TEST_NAME = "HISTOPATH";
        G().RDT_FLAG = -1;
        sql("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE, DV, PV) VALUES (1, 'H', 'HISTOPATH', "
            "'Descriptive', 'BIOPSY', 'HISTOPATHOLOGY REPORT')");
        sql("INSERT INTO TSDT (TEST_NAME, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE) "
            "VALUES ('HISTOPATH', 1, 'GROSS', '', '', ' ', ' ', 'Y')");
        billing::BillDraft d = sampleDraft();
        d.ref = QStringLiteral("17");
        d.billDate = QStringLiteral("05/03/2024");
        d.billNo = QStringLiteral("1");
        d.name = QStringLiteral("RAVI");
        // The bill goes in through the program's own save, so that openOnBill can find it by
        // reference and date.
        const billing::SaveResult r = billing::saveBill(programDb(), d, billing::SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    void TearDown() override
    {
        // The form is unloaded and its deferred delete carried out before the base class tears
        // down what it was using.
        Forms().unload(forms::FRMHIST);
        flushDeletes();
        G().CUR_TEST_NAME.clear();
        DeskTest::TearDown();
    }
    // ASSERT cannot be used in a function that returns a value, so a failure gives null and each
    // test asserts on the result.
    FRMHIST* openOn17()
    {
        auto* f = qobject_cast<FRMHIST*>(Forms().show(forms::FRMHIST));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        EXPECT_TRUE(f->openOnBill(QStringLiteral("17"), QDate(2024, 3, 5)));
        return f;
    }
};

}  // namespace

TEST_F(HistoWindowClose, XAndAltF4AskBeforeATypedReportGoes)
{
    FRMHIST* f = openOn17();
    ASSERT_NE(f, nullptr);
    f->Body1->setFocus();
    typeKeys(QStringLiteral("Ulcer for six months"));
    const QString quit = QStringLiteral("DO WANT TO QUIT ");

    prompts.answer(quit, false);
    EXPECT_FALSE(f->outerWindow()->close());
    flushDeletes();
    prompts.verifyDone();
    ASSERT_TRUE(Forms().isLoaded(forms::FRMHIST));
    EXPECT_EQ(f->Body1->toPlainText(), QStringLiteral("Ulcer for six months"));
    // The question must have No as its default, so a stray Enter keeps the report.
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{quit});

    prompts.answer(quit, false);
    // The key goes to the focused widget, so focus is put back in the text first.
    f->Body1->setFocus();
    pressKey(Qt::Key_F4, Qt::AltModifier);
    flushDeletes();
    prompts.verifyDone();
    ASSERT_TRUE(Forms().isLoaded(forms::FRMHIST));
    EXPECT_EQ(f->Body1->toPlainText(), QStringLiteral("Ulcer for six months"));

    prompts.answer(quit, true);
    pressKey(Qt::Key_F4, Qt::AltModifier);
    flushDeletes();
    prompts.verifyDone();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMHIST));
}

TEST_F(HistoWindowClose, AReportNotTypedInClosesWithoutAQuestion)
{
    FRMHIST* f = openOn17();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->outerWindow()->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMHIST));
    // An answer given to no question would hide a prompt; an empty list proves none was shown.
    EXPECT_TRUE(prompts.shown.isEmpty());
}
