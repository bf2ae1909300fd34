/*
 * Puts one raw material in the table, loads it on the raw-material screen, answers No to DELETE,
 * and checks that the row stays and that the question had No as its default.
 */
#include "support/DeskTest.h"

#include "masters/FRMFIND.h"
#include "stock/FRMRMA.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RawMaterialDeleteQuestion : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMRMA::Name, [] { return new FRMRMA; });
        Forms().add(FRMFIND::Name, [] { return new FRMFIND; });
    }
    void TearDown() override
    {
        // Both forms are unloaded and flushDeletes run before the base TearDown, the reverse of
        // the order in SetUp.
        Forms().unload(FRMFIND::Name);
        Forms().unload(FRMRMA::Name);
        flushDeletes();
        DeskTest::TearDown();
    }
};

// Deleting a raw material asks with No as the default button: an Enter struck in passing
// keeps it.
TEST_F(RawMaterialDeleteQuestion, DeleteDefaultsToNo)
{
    sql(QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY) VALUES "
                       "('1', 'SUGAR', 'KG', 12, 0, 5)"));
    auto* f = qobject_cast<FRMRMA*>(Forms().show(FRMRMA::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->TXTCODE->setFocus();
    f->TXTCODE->setText(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    // The question quotes the code and name, so SUGAR must be loaded before DELETE is clicked.
    ASSERT_EQ(f->txtname->text(), QStringLiteral("SUGAR"));
    const QString question = QStringLiteral("DELETE RAW MATERIAL 1 \"SUGAR\"?");
    // No purchase, formulation or issue line names SUGAR here, so the question has one line.
    prompts.answer(question, false);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SCHEEMR")), QStringList{"1"});
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{question});
}

}  // namespace
