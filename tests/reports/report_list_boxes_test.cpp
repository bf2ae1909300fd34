// The report list's search boxes and its grid keys: which box shows the focus, the empty
// mobile box, the on-screen editor of column 8 and F9 on a listed line.
#include "reports/report_list_fixture.h"

#include "platform/forms/VbEvents.h"

#include <QApplication>

using namespace kesta;
using namespace kesta::test;

namespace {

class ReportListBoxes : public ReportListFixture {
protected:
    void SetUp() override
    {
        ReportListFixture::SetUp();
        addBill(1, QStringLiteral("17"), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("9876543210"),
                {QStringLiteral("HB"), QStringLiteral("ESR")});
    }

    static void search(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }
};

TEST_F(ReportListBoxes, OnlyTheReferenceBoxShowsTheFocus)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    f->TXTREF->setFocus();
    EXPECT_EQ(backColor(f->TXTREF), kFocusRed);
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(backColor(f->TXTREF), kWhite);
    for (QLineEdit* box : {f->TXTKOT, f->TXTN, f->TXTMOB}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(backColor(box), kWhite);
        typeKeys(QStringLiteral("1"));
        EXPECT_EQ(backColor(box), kWhite);
    }
}

TEST_F(ReportListBoxes, AnEmptyMobileBoxListsTheLinesSavedWithoutAMobileNumber)
{
    // The bill save writes an empty mobile box as a blank; older lines hold an empty text or
    // nothing.
    addSale({.billNo = 5, .ref = QStringLiteral("21"), .item = QStringLiteral("TSH"), .name = QStringLiteral("RAVI"),
             .mobile = QStringLiteral(" ")});
    addSale({.billNo = 6, .ref = QStringLiteral("22"), .item = QStringLiteral("CBC"), .name = QStringLiteral("MANI"),
             .mobile = QString()});
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, USER_NAME, TIME) "
                       "VALUES (7, '2024-03-05', 'NILA', 1, 'LFT', 100, '23', 'DESK', '10:00:00')"));
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTMOB, QString());
    prompts.verifyDone();
    EXPECT_EQ(f->MF3->TextMatrix(1, 3), QStringLiteral("BILL DETAILS"));
    QStringList items;
    for (int r = 2; r <= 4; ++r)
        items << f->MF3->TextMatrix(r, 4) + u' ' + f->MF3->TextMatrix(r, 8);
    EXPECT_EQ(items, (QStringList{"TSH 5", "CBC 6", "LFT 7"}));
    EXPECT_EQ(f->MF3->TextMatrix(5, 4), QString());  // not the lines of a mobile number

    // Blanks typed count as an empty box; a number lists its own lines only.
    search(f->TXTMOB, QStringLiteral("  "));
    EXPECT_EQ(f->MF3->TextMatrix(2, 8), QStringLiteral("5"));
    search(f->TXTMOB, QStringLiteral("9876543210"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 4), QStringLiteral("HB"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 4), QStringLiteral("ESR"));
    EXPECT_EQ(f->MF3->TextMatrix(4, 4), QString());
}

TEST_F(ReportListBoxes, ATypedCharacterEditsColumnEightAndEnterWritesItAndGoesHome)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTREF, QStringLiteral("17"));
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Right);
    ASSERT_EQ(f->MF3->Row(), 2);
    ASSERT_EQ(f->MF3->Col(), 2);

    typeKeys(QStringLiteral("x"));
    EXPECT_TRUE(f->Text2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->Text2);
    EXPECT_EQ(f->MF3->Row(), 2);
    EXPECT_EQ(f->MF3->Col(), 8);
    EXPECT_EQ(f->Text2->text(), QStringLiteral("x"));  // the cell's text is not carried in
    EXPECT_EQ(f->Text2->geometry(), f->MF3->cellRectInParent(2, 8));
    typeKeys(QStringLiteral("ray"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(2, 8), QStringLiteral("xray"));
    EXPECT_FALSE(f->Text2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->Row(), 1);
    EXPECT_EQ(f->MF3->Col(), 1);
    // On screen only: the line still opens and deletes as the bill it lists.
    ASSERT_TRUE(f->lineAt(2).has_value());
    EXPECT_EQ(f->lineAt(2)->billNo, 1);
    EXPECT_EQ(f->MF3->TextMatrix(2, 4), QStringLiteral("HB"));

    // F9 empties the line's columns 1 to 7; column 8 keeps what it shows.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_F9);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(f->MF3->TextMatrix(2, c), QString()) << c;
    EXPECT_EQ(f->MF3->TextMatrix(2, 8), QStringLiteral("xray"));
    EXPECT_FALSE(f->lineAt(2).has_value());
    EXPECT_EQ(count(QStringLiteral("SALES"), 1), 2);
}

}  // namespace
