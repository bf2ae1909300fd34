// The formulation's TOTAL is the total of the lines on screen: a grid emptied by a save, or
// for a test that has no formulation yet, shows no total of another formulation beside it.
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "purchase/FRMNM.h"
#include "purchase/FormulationStore.h"
#include "purchase/LineGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

namespace {

class FormulationTotal : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        for (const char* t : {"LFT", "CBC"})
            sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME) VALUES (?)"), {QString::fromLatin1(t)});
        ASSERT_TRUE(saveFormulation(programDb(),
                                    {QStringLiteral("CBC"), kUnit, QStringLiteral("TEST"),
                                     {{QStringLiteral("Gloves"), 2 * kUnit, 5 * kUnit, 10 * kUnit, QStringLiteral("BOX")},
                                      {QStringLiteral("Glucose Kit"), kUnit, 40 * kUnit, 40 * kUnit,
                                       QStringLiteral("KIT")}}}));
    }
    FRMNM* open()
    {
        auto* f = qobject_cast<FRMNM*>(Forms().show(FRMNM::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    void loadProduct(FRMNM* f, const QString& typed)
    {
        f->txtname->setFocus();
        f->txtname->selectAll();
        QTest::keyClick(f->txtname, Qt::Key_Delete);
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
};

TEST_F(FormulationTotal, AnEmptiedGridShowsNoTotal)
{
    FRMNM* f = open();
    ASSERT_NE(f, nullptr);
    loadProduct(f, QStringLiteral("cb"));
    ASSERT_EQ(f->txtname->text(), "CBC");
    ASSERT_EQ(f->MF2->TextMatrix(2, ColName), "Glucose Kit");
    EXPECT_EQ(f->LBLTOT->text(), "50");

    // Saved: the grid is emptied for the next formulation, and so is its total.
    f->grid()->enterAtTop();
    pressKey(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_TRUE(f->MF2->TextMatrix(1, ColName).isEmpty());
    EXPECT_EQ(f->LBLTOT->text(), "");

    // A test without a formulation, chosen after one that has one.
    loadProduct(f, QStringLiteral("cb"));
    EXPECT_EQ(f->LBLTOT->text(), "50");
    loadProduct(f, QStringLiteral("lf"));
    ASSERT_EQ(f->txtname->text(), "LFT");
    EXPECT_TRUE(f->MF2->TextMatrix(1, ColName).isEmpty());
    EXPECT_EQ(f->LBLTOT->text(), "");
    prompts.verifyDone();
}

}  // namespace
