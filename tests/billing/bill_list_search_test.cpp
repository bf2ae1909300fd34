// The bill screens' search lists (tests, doctors, sales persons) look for the typed letters
// anywhere in a name, but a name that begins with them is the one highlighted first: "UR"
// typed for URINE ROUTINE must never bill BLOOD UREA, which stands before it in the list.
#include "billing/StoredBillFixture.h"

#include "common/Vb.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class BillListSearch : public StoredBillScreenTest {
protected:
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        price("BLOOD UREA", "401", 120, 110, 100, "6", "BIOCHEMISTRY", "2", "UREA");
        price("URINE ROUTINE", "402", 80, 70, 60, "7", "PATHOLOGY", "5", "URINE");
        // ANIL KUMAR stands before KUMAR RAO and holds "kum"; only KUMAR RAO begins with it.
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('KUMAR RAO', 'Dr.', 5)"));
    }
};

}  // namespace

TEST_F(BillListSearch, ANameThatBeginsWithTheTypedTextIsHighlightedBeforeOneThatHoldsIt)
{
    struct Case {
        const char* typed;
        const char* highlighted;
        const char* shown = nullptr;  // what the box then holds, when not all that was typed
    };
    // "UR" begins URINE ROUTINE; "REA" begins no test and is held by BLOOD UREA alone, its
    // first letter by PHOSPHORUS and TRIGLYCERIDES; a letter held by no name is refused.
    const QList<Case> tests{{"ur", "URINE ROUTINE"}, {"rea", "BLOOD UREA"}, {"urx", "URINE ROUTINE", "ur"}};
    const QList<Case> doctors{{"kum", "KUMAR RAO"}, {"rao", "KUMAR RAO"}, {"nil", "ANIL KUMAR"}};

    storeBill();
    struct Screen {
        const char* name;
        std::function<BillScreen*()> open;
        int freeLine;
    };
    const QList<Screen> screens{
        {"new bill",
         [this]() -> BillScreen* {
             FRMBILL* f = open();
             readyForTests(f);
             return f;
         },
         1},
        {"modification",
         [this]() -> BillScreen* {
             StoredBillScreen* f = openModify();
             loadByKeys(f, QStringLiteral("17"));
             return f;
         },
         3},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        for (const Case& c : tests) {
            SCOPED_TRACE(c.typed);
            BillScreen* f = s.open();
            ASSERT_NE(f, nullptr);
            f->MF2->setFocus();
            f->MF2->setCell(s.freeLine, ColName);
            typeKeys(QString::fromLatin1(c.typed));
            EXPECT_EQ(f->TEXT2->text(), QString::fromLatin1(c.shown ? c.shown : c.typed));
            EXPECT_EQ(highlightedEntry(f->List1), QString::fromLatin1(c.highlighted));
            pressKey(Qt::Key_Return);
            EXPECT_EQ(f->MF2->TextMatrix(s.freeLine, ColName), QString::fromLatin1(c.highlighted));
            Forms().unload(f->objectName());
            flushDeletes();
        }
    }

    // The doctor and the sales person of the new bill, from the one doctor list.
    for (const Case& c : doctors) {
        SCOPED_TRACE(c.typed);
        FRMBILL* f = open();
        f->TXTINV->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(highlightedEntry(f->DLIST), QString::fromLatin1(c.highlighted));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. ") + QString::fromLatin1(c.highlighted));

        f->TXT_SALES_PER->setFocus();
        pressKey(Qt::Key_Home, Qt::ShiftModifier);
        typeKeys(QString::fromLatin1(c.typed));
        EXPECT_EQ(highlightedEntry(f->DLIST), QString::fromLatin1(c.highlighted));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ") + QString::fromLatin1(c.highlighted));
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
}
