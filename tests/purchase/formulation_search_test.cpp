// The formulation's product and unit boxes search their pick lists as the user types.
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"
#include "purchase/FRMNM.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

class FormulationSearch : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        for (const char* t : {"LFT", "CBC", "BLOOD SUGAR"})
            sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME) VALUES (?)"), {QString::fromLatin1(t)});
    }
    // The form with a new formulation started for LFT and the unit box holding the keys.
    FRMNM* atUnitBox()
    {
        auto* f = qobject_cast<FRMNM*>(Forms().show(FRMNM::Name));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        typeKeys(QStringLiteral("lf"));
        pressKey(Qt::Key_Return);
        f->TXTQTY->selectAll();
        typeKeys(QStringLiteral("1"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTUN);
        return f;
    }
};

// Units ML, NOS and TEST: a character after which no unit begins is refused, and the box
// keeps the text that still matched.
TEST_F(FormulationSearch, TheUnitBoxRefusesACharacterNoUnitContinues)
{
    FRMNM* f = atUnitBox();
    ASSERT_NE(f, nullptr);
    const struct {
        const char* typed;
        const char* shown;
        const char* highlight;
    } cases[] = {
        {"mlx", "ml", "ML"},
        {"nz", "n", "NOS"},
        {"q", " ", nullptr},  // nothing matched yet: the blank of no unit stays
        {"teZst", "test", "TEST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->TXTUN->setText(QStringLiteral(" "));
        f->TXTQTY->setFocus();
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
        typeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(f->TXTUN->text(), QString::fromLatin1(c.shown));
        if (c.highlight)
            EXPECT_EQ(currentEntry(f->List2), QString::fromLatin1(c.highlight));
    }
}

// A blank unit is no unit left unsaid: refused keys leave it, Enter goes on, and it is saved.
TEST_F(FormulationSearch, ABlankUnitStillSavesAfterARefusedKey)
{
    FRMNM* f = atUnitBox();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->TXTUN->text(), " ");
    typeKeys(QStringLiteral("xy"));
    EXPECT_EQ(f->TXTUN->text(), " ");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    typeKeys(QStringLiteral("glu"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_F2);
    EXPECT_EQ(rows(QStringLiteral("SELECT item, UNIT FROM frmu")), QStringList{"LFT| "});
    prompts.verifyDone();
}

// Emptying a box by selecting its text and deleting it starts the search afresh.
TEST_F(FormulationSearch, AnEmptiedBoxForgetsWhatWasTypedBefore)
{
    FRMNM* f = atUnitBox();
    ASSERT_NE(f, nullptr);
    typeKeys(QStringLiteral("ml"));
    ASSERT_EQ(f->TXTUN->text(), "ml");
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Delete);
    ASSERT_EQ(f->TXTUN->text(), "");
    typeKeys(QStringLiteral("n"));
    EXPECT_EQ(f->TXTUN->text(), "n");
    EXPECT_EQ(currentEntry(f->List2), "NOS");

    // The product box the same way: "cb", emptied, then "l" finds LFT.
    f->txtname->setFocus();
    f->txtname->clear();
    typeKeys(QStringLiteral("cb"));
    ASSERT_EQ(f->txtname->text(), "cb");
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Delete);
    ASSERT_EQ(f->txtname->text(), "");
    typeKeys(QStringLiteral("l"));
    EXPECT_EQ(f->txtname->text(), "l");
    EXPECT_EQ(currentEntry(f->wlist), "LFT");
}
