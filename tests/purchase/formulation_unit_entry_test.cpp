// The formulation header under the keys: the unit stands as typed, a unit master without
// entries leaves the unit box a plain box, and a product typed over a selected name is
// looked up on its own.
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"
#include "purchase/FRMNM.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

class FormulationUnitEntry : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        for (const char* t : {"LFT", "CBC", "BLOOD SUGAR"})
            sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME) VALUES (?)"), {QString::fromLatin1(t)});
    }
    FRMNM* open()
    {
        auto* f = qobject_cast<FRMNM*>(Forms().show(FRMNM::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // A new formulation for the test typed, with quantity 1 and the unit box holding the keys.
    void toUnitBox(FRMNM* f, const char* test)
    {
        f->txtname->setFocus();
        f->txtname->clear();
        typeKeys(QString::fromLatin1(test));
        pressKey(Qt::Key_Return);
        f->TXTQTY->selectAll();
        typeKeys(QStringLiteral("1"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
    }
    void oneLineAndSave(FRMNM* f)
    {
        ASSERT_EQ(QApplication::focusWidget(), f->MF2);
        typeKeys(QStringLiteral("glu"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_F2);
    }
};

// Enter takes the unit box as typed to the raw materials, whatever the list highlights.
TEST_F(FormulationUnitEntry, EnterKeepsTheUnitAsTypedAndGoesToTheGrid)
{
    FRMNM* f = open();
    ASSERT_NE(f, nullptr);
    toUnitBox(f, "lf");
    typeKeys(QStringLiteral("n"));
    ASSERT_EQ(currentEntry(f->List2), "NOS");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTUN->text(), "n");
    EXPECT_FALSE(f->List2->isVisible());
    oneLineAndSave(f);
    EXPECT_EQ(rows(QStringLiteral("SELECT item, UNIT FROM frmu")), QStringList{"LFT|n"});
    // The save is offered on the form itself.
    const auto labels = f->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
        return l->isVisible() && l->text() == QStringLiteral("PRESS F2 TO SAVE");
    }));
    prompts.verifyDone();
}

// With no unit in the master there is nothing to pick: the unit is typed as in any box.
TEST_F(FormulationUnitEntry, AnEmptyUnitMasterLeavesTheUnitToBeTyped)
{
    sql(QStringLiteral("DELETE FROM UNM"));
    FRMNM* f = open();
    ASSERT_NE(f, nullptr);
    toUnitBox(f, "lf");
    ASSERT_EQ(f->TXTUN->text(), " ");
    // Down has no list to go to.
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTUN);
    typeKeys(QStringLiteral("mx"));
    EXPECT_EQ(f->TXTUN->text(), "mx") << "the blank of no unit gives way to the typing";
    pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("l"));
    EXPECT_EQ(f->TXTUN->text(), "ml");
    EXPECT_FALSE(f->List2->isVisible());
    pressKey(Qt::Key_Return);
    oneLineAndSave(f);

    // Left as it stands, the blank of no unit still goes on and saves.
    toUnitBox(f, "cb");
    pressKey(Qt::Key_Return);
    oneLineAndSave(f);
    EXPECT_EQ(rows(QStringLiteral("SELECT item, UNIT FROM frmu ORDER BY item")), (QStringList{"CBC| ", "LFT|ml"}));
    prompts.verifyDone();
}

// A name selected whole and typed over starts a new search: Enter loads the product typed.
TEST_F(FormulationUnitEntry, AProductTypedOverTheSelectedNameIsTheOneLoaded)
{
    sql(QStringLiteral("INSERT INTO frmu VALUES ('CBC', '1', 'NOS', 'Gloves', '2', '2.4', '4.8', 'BOX'), "
                       "('LFT', '3', 'ML', 'Glucose Kit', '1', '40', '40', 'KIT')"));
    FRMNM* f = open();
    ASSERT_NE(f, nullptr);
    typeKeys(QStringLiteral("cb"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF2->TextMatrix(1, 1), "Gloves");
    for (Qt::Key select : {Qt::Key_A, Qt::Key_Home}) {
        SCOPED_TRACE(select == Qt::Key_A ? "Ctrl+A" : "Shift+Home");
        f->txtname->setFocus();
        if (select == Qt::Key_A)
            pressKey(Qt::Key_A, Qt::ControlModifier);
        else
            pressKey(Qt::Key_Home, Qt::ShiftModifier);
        ASSERT_TRUE(f->txtname->hasSelectedText());
        typeKeys(QStringLiteral("lf"));
        EXPECT_EQ(f->txtname->text(), "lf");
        EXPECT_EQ(currentEntry(f->wlist), "LFT");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtname->text(), "LFT");
        EXPECT_EQ(f->TXTQTY->text(), "3");
        EXPECT_EQ(f->MF2->TextMatrix(1, 1), "Glucose Kit");
        // Back to CBC for the next way of selecting.
        f->txtname->setFocus();
        f->txtname->clear();
        typeKeys(QStringLiteral("cb"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF2->TextMatrix(1, 1), "Gloves");
    }
}
