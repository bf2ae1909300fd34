// Enter on the test name of a line without a test, on every bill screen's grid: a test is
// billed only when the user reached it by typing or by the arrow keys. With nothing typed the
// lines end and the walk goes on in the total box; a list opened on an entry no key reached
// never gives that entry to the next Enter.
#include "billing/StoredBillFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "billing/rm.h"
#include "common/FormNames.h"
#include "common/Vb.h"
#include "platform/widgets/TypeAhead.h"

#include <functional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class EmptyLineEnter : public StoredBillScreenTest {
protected:
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        storeBill();  // bill 57, reference 17: ALKALINE PHOSPHATASE and BLOOD SUGAR
    }

    template <class T>
    T* show(const QString& name)
    {
        auto* f = qobject_cast<T*>(Forms().show(name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    struct Screen {
        QString name;
        std::function<BillScreen*()> ready;  // the screen with its lines, by keys
        bool takesTests = true;              // its test list holds the price list
        bool escSearches = false;            // Esc on a test name opens the search again
    };
    QList<Screen> screens()
    {
        return {
            {FRMBILL::Name,
             [this]() -> BillScreen* {
                 // BLOOD SUGAR, then TSH taken last: the list's first test is on no line.
                 FRMBILL* f = open();
                 readyForTests(f);
                 for (const char* name : {"blo", "tsh"}) {
                     typeKeys(QString::fromLatin1(name));
                     pressKey(Qt::Key_Return);
                 }
                 return f;
             },
             // Esc asks whether to leave here; answered No on a line with no search typed, it
             // opens nothing (a test of its own).
             true, false},
            {FRMBILLed::Name,
             [this]() -> BillScreen* {
                 StoredBillScreen* f = openModify(FRMBILLed::Name);
                 loadByKeys(f, QStringLiteral("17"));
                 return f;
             },
             true, true},
            {FRMBILLE::Name,
             [this]() -> BillScreen* {
                 StoredBillScreen* f = openModify(FRMBILLE::Name);
                 loadByKeys(f, QStringLiteral("17"));
                 return f;
             },
             true, true},
            {FRMDUECOL::Name,
             [this]() -> BillScreen* {
                 // A loaded bill's grid takes no keys; until then it takes lines typed by
                 // hand, each test staying on its line.
                 auto* f = show<FRMDUECOL>(FRMDUECOL::Name);
                 f->MF2->setFocus();
                 int row = 0;
                 for (const char* name : {"alk", "tsh"}) {
                     f->MF2->setCell(++row, ColName);
                     typeKeys(QString::fromLatin1(name));
                     pressKey(Qt::Key_Return);
                 }
                 return f;
             },
             true, true},
            {forms::FRMBILLD,
             [this]() -> BillScreen* {
                 auto* f = show<FRMBILLD>(forms::FRMBILLD);
                 f->TXTRDT->setFocus();
                 f->TXTRDT->selectAll();
                 typeKeys(QStringLiteral("05032024"));
                 pressKey(Qt::Key_Return);
                 typeKeys(QStringLiteral("17"));
                 pressKey(Qt::Key_Return);
                 return f;
             },
             true, false},
            {forms::rm,
             [this]() -> BillScreen* {
                 auto* f = show<rm>(forms::rm);
                 typeKeys(QStringLiteral("57"));
                 pressKey(Qt::Key_Return);
                 return f;
             },
             false, false},
        };
    }

    static QStringList names(BillScreen* f)
    {
        QStringList out;
        for (int r = 1; r < f->MF2->Rows(); ++r)
            out << f->MF2->TextMatrix(r, ColName);
        return out;
    }
    // What the lines on the grid come to.
    static double linesAmount(BillScreen* f)
    {
        double sum = 0;
        for (int r = 1; r < f->MF2->Rows(); ++r)
            if (!f->MF2->TextMatrix(r, ColName).isEmpty())
                sum += Val(f->MF2->TextMatrix(r, ColAmount));
        return sum;
    }
    // The cursor walked down by the arrow key to the first line without a test (past an end
    // mark the screen wrote below the lines); its row.
    static int toFreeLine(BillScreen* f)
    {
        f->MF2->setFocus();
        f->MF2->setCell(1, ColName);
        for (int i = 0; i < 10 && !f->MF2->TextMatrix(f->MF2->Row(), ColName).isEmpty(); ++i)
            pressKey(Qt::Key_Down);
        return f->MF2->Row();
    }
    void close(const Screen& s)
    {
        prompts.verifyDone();
        Forms().unload(s.name);
        flushDeletes();
    }
};

}  // namespace

// After the last test, Enter and Enter again: no test is added, the first Enter ends the lines
// in the total box (nothing left open over the grid) and the total stays what the lines make.
TEST_F(EmptyLineEnter, EnterOnALineWithoutATestEndsTheLinesAndBillsNothing)
{
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name.toStdString());
        BillScreen* f = s.ready();
        ASSERT_NE(f, nullptr);
        const int row = toFreeLine(f);
        ASSERT_GE(row, 3);
        ASSERT_EQ(focus(), f->MF2);
        const QStringList before = names(f);

        pressKey(Qt::Key_Return);
        EXPECT_EQ(focus(), f->LBLTOT);
        EXPECT_FALSE(f->List1->isVisible());
        EXPECT_FALSE(f->TEXT2->isVisible());
        pressKey(Qt::Key_Return);
        EXPECT_NE(focus(), f->TEXT2);
        EXPECT_EQ(names(f), before);
        EXPECT_EQ(Val(f->LBLTOT->text()), linesAmount(f));
        close(s);
    }
}

// On that line a test is still billed when typed for, or reached in the list by the arrows.
TEST_F(EmptyLineEnter, ATestTypedForOrReachedByTheArrowsIsBilledOnIt)
{
    for (const Screen& s : screens()) {
        if (!s.takesTests)
            continue;
        SCOPED_TRACE(s.name.toStdString());
        BillScreen* f = s.ready();
        ASSERT_NE(f, nullptr);
        const int row = toFreeLine(f);
        typeKeys(QStringLiteral("hae"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(row, ColName), "HAEMOGLOBIN");

        // The next line: "p" finds PHOSPHORUS; Down enters the list on it and goes on to the
        // entry below, which Enter takes.
        f->MF2->setFocus();
        f->MF2->setCell(row + 1, ColName);
        typeKeys(QStringLiteral("p"));
        ASSERT_EQ(highlightedEntry(f->List1), "PHOSPHORUS");
        pressKey(Qt::Key_Down);
        ASSERT_EQ(focus(), f->List1.ifMade());
        pressKey(Qt::Key_Down);
        const QString reached = currentEntry(f->List1);
        ASSERT_EQ(reached, "TRIGLYCERIDES");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(row + 1, ColName), reached);
        close(s);
    }
}

// The search open over a line without a test, nothing in it: a letter typed and taken back,
// a blank alone, or Esc where it opens the search again. No entry stands highlighted and Enter
// bills nothing: the lines end in the total box.
TEST_F(EmptyLineEnter, ASearchHoldingNothingTypedBillsNothing)
{
    const struct {
        const char* how;
        std::function<void(BillScreen*)> open;
        bool onlyWhereEscSearches;
    } ways[] = {
        {"a letter typed and taken back", [](BillScreen*) {
             typeKeys(QStringLiteral("t"));
             pressKey(Qt::Key_Backspace);
         }, false},
        {"a blank typed", [](BillScreen*) { typeKeys(QStringLiteral(" ")); }, false},
        {"Esc", [](BillScreen*) { pressKey(Qt::Key_Escape); }, true},
    };
    for (const Screen& s : screens()) {
        if (!s.takesTests)
            continue;
        for (const auto& way : ways) {
            if (way.onlyWhereEscSearches && !s.escSearches)
                continue;
            SCOPED_TRACE(s.name.toStdString() + ": " + way.how);
            BillScreen* f = s.ready();
            ASSERT_NE(f, nullptr);
            const int row = toFreeLine(f);
            const QStringList before = names(f);
            // A search of another line matched last leaves its entry behind in the list.
            way.open(f);
            ASSERT_EQ(focus(), f->TEXT2);
            ASSERT_TRUE(f->List1->isVisible());
            EXPECT_EQ(highlightedEntry(f->List1), QString());
            pressKey(Qt::Key_Return);
            EXPECT_EQ(focus(), f->LBLTOT);
            EXPECT_FALSE(f->List1->isVisible());
            EXPECT_TRUE(f->MF2->TextMatrix(row, ColName).isEmpty());
            EXPECT_EQ(names(f), before);
            close(s);
        }
    }
}

// A search left off on a line (Esc in the editor) goes on as it stood when Enter comes back to
// the line: the editor shows the letters typed, the list the test they found, and the next
// Enter bills that test, not the list's first.
TEST_F(EmptyLineEnter, EnterGoesOnWithASearchLeftOff)
{
    StoredBillScreen* f = openModify(FRMBILLed::Name);
    loadByKeys(f, QStringLiteral("17"));
    f->MF2->setFocus();
    f->MF2->setCell(3, ColName);
    typeKeys(QStringLiteral("ts"));
    ASSERT_EQ(highlightedEntry(f->List1), "TSH");
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(focus(), f->MF2);
    ASSERT_FALSE(f->TEXT2->isVisible());

    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TEXT2);
    EXPECT_EQ(f->TEXT2->text(), "ts");
    EXPECT_EQ(highlightedEntry(f->List1), "TSH");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(3, ColName), "TSH");
    EXPECT_EQ(f->MF2->TextMatrix(4, ColName), "");
}

// The search opened again over a line that holds a test, nothing typed: Enter keeps the line's
// own test and closes the search.
TEST_F(EmptyLineEnter, EnterWithNothingTypedKeepsTheTestOfItsLine)
{
    StoredBillScreen* f = openModify(FRMBILLed::Name);
    loadByKeys(f, QStringLiteral("17"));
    f->MF2->setFocus();
    f->MF2->setCell(2, ColName);
    pressKey(Qt::Key_Escape);
    ASSERT_EQ(focus(), f->TEXT2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(2, ColName), "BLOOD SUGAR");
    EXPECT_EQ(f->MF2->TextMatrix(3, ColName), "");
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 2);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->TEXT2->isVisible());
}

namespace {

class OlderEditionEmptyLineEnter : public BillFormTest {
protected:
    Edition edition() const override { return Edition::Sms; }
};

}  // namespace

// The older edition's new bill: after the last test Enter and Enter bill nothing either.
TEST_F(OlderEditionEmptyLineEnter, EnterOnALineWithoutATestEndsTheLines)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    readyForTests(f);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(lineOf(f, 1), "TSH|1|400|400|0");
    ASSERT_EQ(f->MF2->Row(), 2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->LBLTOT);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(2, ColName), "");
    EXPECT_EQ(Val(f->LBLTOT->text()), 400);
    prompts.verifyDone();
}
