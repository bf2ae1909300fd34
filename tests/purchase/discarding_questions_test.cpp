/*
 * Checks that a question whose Yes would discard stored or typed data is asked with No as its
 * default. A record is written straight through the store, the form is opened, and a refusal is
 * queued under the exact question text before the key or click that raises it. Afterwards the data
 * must be unchanged, and prompts.askedDefaultNo must hold the questions in the order they were
 * asked.
 */
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "purchase/FRMNM.h"
#include "purchase/FRMPUR.h"
#include "purchase/FormulationStore.h"
#include "purchase/LineGrid.h"
#include "purchase/PurchaseStore.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

namespace {

class DiscardingQuestions : public PurchaseFixture {
protected:
    // EXPECT_NE does not stop the function, and ASSERT cannot be used in one that returns a value,
    // so a null form is returned and each test has to assert on it.
    template <class F>
    F* open()
    {
        auto* f = qobject_cast<F*>(Forms().show(F::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    void storeBill()
    {
        PurchaseBill b;
        b.date = QDate(2026, 2, 1);
        b.lines = {{QStringLiteral("Gloves"), kUnit, 5 * kUnit, 5 * kUnit, QStringLiteral("BOX")}};
        // ASSERT here leaves just this helper. The test that called it goes on.
        ASSERT_TRUE(savePurchase(programDb(), b, std::nullopt).ok);
    }
};

// A question whose Yes throws away a stored bill or the lines typed on screen is asked with No
// as its default button, so that an Enter struck in passing keeps them.
TEST_F(DiscardingQuestions, PurchaseDeleteAndReplacingTypedLinesDefaultToNo)
{
    storeBill();
    FRMPUR* f = open<FRMPUR>();
    ASSERT_NE(f, nullptr);

    // The question names bill 1, the one storeBill() put into the fresh data file.
    const QString replace = QStringLiteral("REPLACE THE LINES ON SCREEN WITH PURCHASE BILL NO. 1 ?");
    f->grid()->setLines({{QStringLiteral("Glucose Kit"), kUnit, 40 * kUnit, 40 * kUnit, QStringLiteral("KIT")}});
    f->txtkot->setFocus();
    f->txtkot->setText(QStringLiteral("1"));
    prompts.answer(replace, false);
    pressKey(Qt::Key_Return);
    // The typed line is still there. Had the bill been loaded, row 1 would read Gloves.
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("Glucose Kit"));

    const QString remove = QStringLiteral("DELETE PURCHASE BILL NO. 1 ?");
    f->txtkot->setText(QStringLiteral("1"));
    prompts.answer(remove, false);
    f->Command5->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PUR")), QStringList{"1"});

    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, (QStringList{replace, remove}));
}

// No line is entered in the grid, so F2 would save an empty formulation, and that raises the
// removal question.
TEST_F(DiscardingQuestions, RemovingAFormulationDefaultsToNo)
{
    ASSERT_TRUE(saveFormulation(programDb(), {QStringLiteral("LFT"), kUnit, QStringLiteral("TEST"),
                                              {{QStringLiteral("Gloves"), kUnit, kUnit, kUnit, QStringLiteral("BOX")}}}));
    FRMNM* f = open<FRMNM>();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("LFT"));
    f->TXTQTY->setText(QStringLiteral("1"));
    f->TXTUN->setText(QStringLiteral("TEST"));
    f->MF2->setFocus();
    const QString remove = QStringLiteral("REMOVE THE FORMULATION OF LFT ?");
    prompts.answer(remove, false);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM frmu")), QStringList{"1"});
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{remove});
}

}  // namespace
