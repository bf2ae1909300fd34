// The grids of the six bill screens walked with the keys: Enter, Tab and typed keys from the
// first cell to past the last line. The code columns (TS_CODE, GS_CODE, TS_TYPE, T_CODE), which
// the test master fills, take no typed text on any grid; the columns a screen does not show take
// none either, and no key puts the cursor in one of them.
#include "billing/StoredBillFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "billing/rm.h"
#include "common/FormNames.h"

#include <functional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class BillGridWalk : public StoredBillScreenTest {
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

    // Each screen with two lines on its grid, typed or loaded by keys.
    BillScreen* newBill()
    {
        FRMBILL* f = open();
        readyForTests(f);
        for (const char* name : {"alk", "blo"}) {
            typeKeys(QString::fromLatin1(name));
            pressKey(Qt::Key_Return);
        }
        return f;
    }
    BillScreen* storedBill(const QString& name)
    {
        StoredBillScreen* f = openModify(name);
        loadByKeys(f, QStringLiteral("17"));
        return f;
    }
    BillScreen* duesBeforeABill()
    {
        // Until a bill is loaded the dues screen's grid takes lines typed by hand.
        auto* f = show<FRMDUECOL>(FRMDUECOL::Name);
        // A test taken there stays on its line: each goes on a line of its own.
        f->MF2->setFocus();
        int row = 0;
        for (const char* name : {"alk", "blo"}) {
            f->MF2->setCell(++row, ColName);
            typeKeys(QString::fromLatin1(name));
            pressKey(Qt::Key_Return);
        }
        return f;
    }
    BillScreen* deleteScreen()
    {
        auto* f = show<FRMBILLD>(forms::FRMBILLD);
        f->TXTRDT->setFocus();
        f->TXTRDT->selectAll();
        typeKeys(QStringLiteral("05032024"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 57);
        return f;
    }
    BillScreen* cancelScreen()
    {
        auto* f = show<rm>(forms::rm);
        typeKeys(QStringLiteral("57"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 57);
        return f;
    }

    struct Screen {
        QString name;
        std::function<BillScreen*()> ready;
    };
    QList<Screen> screens()
    {
        return {
            {FRMBILL::Name, [this] { return newBill(); }},
            {FRMBILLed::Name, [this] { return storedBill(FRMBILLed::Name); }},
            {FRMBILLE::Name, [this] { return storedBill(FRMBILLE::Name); }},
            {FRMDUECOL::Name, [this] { return duesBeforeABill(); }},
            {forms::FRMBILLD, [this] { return deleteScreen(); }},
            {forms::rm, [this] { return cancelScreen(); }},
        };
    }

    // A column the screen does not show: hidden, or drawn without width.
    static bool hidden(BillScreen* f, int c) { return f->MF2->isColumnHidden(c - 1) || f->MF2->ColWidth(c) == 0; }
    // The columns of the test's codes.
    static bool codes(int c) { return c >= ColTsCode && c <= ColTCode; }

    // The cells no key may change: the code columns and the columns the screen hides, of the
    // lines and of the row after them.
    static QStringList fixedCells(BillScreen* f, int lines)
    {
        QStringList out;
        for (int r = 1; r <= lines + 1; ++r)
            for (int c = ColName; c < f->MF2->Cols(); ++c)
                if (codes(c) || hidden(f, c))
                    out << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(f->MF2->TextMatrix(r, c));
        return out;
    }

    // Clicks a cell of the grid.
    static void clickCell(BillScreen* f, int row, int col)
    {
        const QRect cell = f->MF2->visualRect(f->MF2->model()->index(row - 1, col - 1));
        QTest::mouseClick(f->MF2->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Walks the grid from its first cell until the cursor stands past the last line. On every
    // cell: Tab out of the grid and Shift+Tab back; a digit typed on every cell but the test
    // name (on the second line the editor it opens is left with Tab and the cell clicked
    // again); Enter, and Enter again where a taken rate leaves the cursor on it. Every key is
    // followed by the checks; the keys pressed are told on a failure.
    void walk(BillScreen* f, int lines)
    {
        const QStringList before = fixedCells(f, lines);
        ASSERT_FALSE(before.isEmpty());
        QStringList done;
        auto trail = [&] { return done.join(QLatin1Char(' ')).toStdString(); };
        auto check = [&](const char* key) {
            done << QStringLiteral("%1@%2,%3").arg(QString::fromLatin1(key)).arg(f->MF2->Row()).arg(f->MF2->Col());
            EXPECT_FALSE(hidden(f, f->MF2->Col())) << "the cursor in a hidden column after " << trail();
        };
        f->MF2->setFocus();
        f->MF2->setCell(1, ColName);
        // The grid's own moves pass the hidden columns by.
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Right, Qt::Key_Home}) {
            pressKey(key);
            check(key == Qt::Key_End ? "End" : key == Qt::Key_Right ? "Right" : "Home");
        }
        ASSERT_EQ(f->MF2->Col(), ColName);
        for (int step = 0; step < 200 && f->MF2->Row() <= lines; ++step) {
            const int r = f->MF2->Row();
            const int c = f->MF2->Col();
            ASSERT_EQ(focus(), f->MF2) << "the walk lost the grid after " << trail();
            pressKey(Qt::Key_Tab);
            check("Tab");
            EXPECT_NE(focus(), f->MF2) << "Tab stays in the grid after " << trail();
            if (focus() == f->LBLTOT && f->keys().find(QStringLiteral("LBLTOT"), Qt::Key_Backtab)) {
                // A total box that hands the focus on to the discount however it is left (the
                // dues screen's, next after the grid): the grid is taken back as a handler does.
                f->MF2->setFocus();
                check("back");
            } else {
                pressKey(Qt::Key_Backtab);
                check("Shift+Tab");
            }
            ASSERT_EQ(focus(), f->MF2) << "Shift+Tab does not come back to the grid after " << trail();
            if (c != ColName) {
                typeKeys(QStringLiteral("5"));
                check("5");
                if (r == 2 && focus() == f->TEXT2) {
                    // Tab out of the open editor: it closes, writing nothing; a click brings
                    // the grid back on the same cell.
                    const QString held = f->MF2->TextMatrix(r, c);
                    pressKey(Qt::Key_Tab);
                    check("Tab");
                    EXPECT_FALSE(f->TEXT2->isVisible()) << trail();
                    EXPECT_EQ(f->MF2->TextMatrix(r, c), held) << trail();
                    clickCell(f, r, c);
                    check("click");
                    ASSERT_EQ(focus(), f->MF2) << trail();
                }
            }
            pressKey(Qt::Key_Return);
            check("Enter");
            if (f->MF2->Row() == r && f->MF2->Col() == c && focus() == f->MF2) {
                pressKey(Qt::Key_Return);
                check("Enter");
            }
        }
        EXPECT_GT(f->MF2->Row(), lines) << trail();
        EXPECT_EQ(fixedCells(f, lines), before) << trail();
    }
};

}  // namespace

TEST_F(BillGridWalk, NoKeyTypesIntoACodeColumnOrAHiddenColumnOnAnyBillScreen)
{
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name.toStdString());
        BillScreen* f = s.ready();
        ASSERT_NE(f, nullptr);
        ASSERT_FALSE(f->MF2->TextMatrix(2, ColName).isEmpty());
        walk(f, 2);
        Forms().unload(s.name);
        flushDeletes();
    }
}

// Each grid walks as its own screen's: the new-bill and modification grids step Enter through
// the codes to the order code and leave a typed rate current, their editor stepping on to the
// last column; the nine-column grids end a line at the amount, move from a typed rate to the
// amount, and their editor goes from the commission to the next line.
TEST_F(BillGridWalk, EnterWalksEachGridAsItsScreenHasIt)
{
    const QList<int> wide{ColRate, ColAmount, ColTsCode, ColGsCode, ColTsType, ColTCode, ColName};
    const QList<int> narrow{ColRate, ColAmount, ColName};
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name.toStdString());
        const bool nine = s.name != FRMBILL::Name && s.name != FRMBILLed::Name;
        BillScreen* f = s.ready();
        ASSERT_NE(f, nullptr);
        f->MF2->setFocus();
        f->MF2->setCell(1, ColName);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF2->Col(), ColQty);
        QList<int> walked;
        while (walked.size() < 20 && (walked.isEmpty() || walked.last() != ColName)) {
            pressKey(Qt::Key_Return);
            walked << f->MF2->Col();
        }
        EXPECT_EQ(walked, nine ? narrow : wide);
        EXPECT_EQ(f->MF2->Row(), 2);

        // Through the editor: a quantity leads to the rate, a rate as the screen has it.
        pressKey(Qt::Key_Up);
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("1"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->Col(), ColRate);
        typeKeys(QStringLiteral("60"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->Col(), nine ? ColAmount : ColRate);
        EXPECT_EQ(f->MF2->TextMatrix(1, ColAmount), QStringLiteral("60"));
        // The commission typed: the next column, or the next line's test name.
        while (f->MF2->Col() < ColDrcp)
            pressKey(Qt::Key_Right);
        typeKeys(QStringLiteral("3"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(1, ColDrcp), QStringLiteral("3"));
        EXPECT_EQ(f->MF2->Row(), nine ? 2 : 1);
        EXPECT_EQ(f->MF2->Col(), nine ? ColName : ColDrcp + 1);
        Forms().unload(s.name);
        flushDeletes();
    }
}

// What is typed over a code, or past the last shown column, never reaches the saved bill: a
// "UR" typed on the group code of a new bill's HAEMOGLOBIN line, and on the edit form the keys
// typed after Enter in the commission column, which lead to the next line's test name and not
// into the columns the form does not show.
TEST_F(BillGridWalk, NothingTypedOnTheGridReachesTheSavedCodesOrTheUnseenColumns)
{
    // The columns of the saved lines that only the test master fills.
    auto unseen = [this](const char* bills) {
        return rows(QStringLiteral("SELECT ITEM, TS_CODE, GS_CODE, TS_TYPE, T_CODE, DLINE, TEST_HEADING, TEST_GROUP, "
                                   "TEST_GROUP_CODE, DSH_DES, TEST_PLACE FROM SALES WHERE BILL_NO %1 ORDER BY SL")
                        .arg(QString::fromLatin1(bills)));
    };
    {
        FRMBILL* f = open();
        readyForTests(f);
        typeKeys(QStringLiteral("haem"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Up);
        for (int c = ColName; c < ColGsCode; ++c)
            pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF2->Col(), ColGsCode);
        typeKeys(QStringLiteral("UR"));
        EXPECT_NE(focus(), f->TEXT2);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->Col(), ColTsType);
        EXPECT_EQ(f->MF2->TextMatrix(1, ColGsCode), QStringLiteral("G"));
        const QStringList shown = saveRecorded(f);
        ASSERT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE WHERE BILL_NO <> 57")), QStringList{"1"})
            << shown.join(u'|').toStdString();
        const QStringList saved = unseen("<> 57");
        ASSERT_EQ(saved.size(), 1);
        EXPECT_TRUE(saved.first().startsWith(QStringLiteral("HAEMOGLOBIN|4|G|Single|"))) << saved.first().toStdString();
        Forms().unload(FRMBILL::Name);
        flushDeletes();
    }
    {
        const QStringList stored = unseen("= 57");
        ASSERT_EQ(stored.size(), 2);
        StoredBillScreen* f = openModify(FRMBILLE::Name);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(focus(), f->TXTSAMP);
        f->MF2->setFocus();
        for (int c = ColName; c < ColDrcp; ++c)
            pressKey(Qt::Key_Right);
        ASSERT_EQ(f->MF2->Col(), ColDrcp);
        typeKeys(QStringLiteral("7"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->Row(), 2);
        EXPECT_EQ(f->MF2->Col(), ColName);
        // A figure typed on: the next line's test name refuses it, and Enter takes no test
        // without being told.
        typeKeys(QStringLiteral("9"));
        EXPECT_EQ(f->TEXT2->text(), QString());
        RecordingPrompter told(false);
        Prompter::install(&told);
        pressKey(Qt::Key_Return);
        Prompter::install(&prompts);
        EXPECT_EQ(f->MF2->TextMatrix(2, ColName), QStringLiteral("BLOOD SUGAR")) << told.shown.join(u'|').toStdString();
        RecordingPrompter recorded(true);
        Prompter::install(&recorded);
        f->Command3->click();
        Prompter::install(&prompts);
        EXPECT_EQ(unseen("= 57"), stored) << recorded.shown.join(u'|').toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT CPER FROM SALES WHERE BILL_NO = 57 ORDER BY SL")),
                  (QStringList{"7", "12"}));
    }
}
