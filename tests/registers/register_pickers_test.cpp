// The register form's window and pickers driven by keys: its place on each activation, the
// empty doctor box, list entries that name nobody, the sales person shared with the bill
// screens, the test box's two Enters; and what the item-wise summary and details take.
#include "registers/OtherRegistersFixture.h"

#include "platform/report/ReportPreview.h"
#include "registers/ItemSales.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterPickers : public OtherRegistersFixture {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w))
                w->close();
        flushDeletes();
        OtherRegistersFixture::TearDown();
    }
    static void downTo(QListWidget* list, const QString& entry)
    {
        for (int i = 0; i <= list->count() && currentText(list) != entry; ++i)
            pressKey(currentText(list) < entry || currentText(list).isEmpty() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(currentText(list), entry);
    }
    static QString currentText(QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }
    void closeForm(FRMSLR* f)
    {
        pressEnter(f->Command2);
        flushDeletes();
        ASSERT_FALSE(Forms().isLoaded(FRMSLR::Name));
    }
};

TEST_F(RegisterPickers, EachActivationPutsTheWindowBackAtItsPlaceAndSize)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    VbForm other(QStringLiteral("OTHER"), VbForm::Kind::TopLevel);
    other.resize(200, 100);
    const auto activateAgain = [&] {
        showActive(&other);
        showActive(f);
    };
    activateAgain();
    QWidget* window = f->outerWindow();
    const QRect place = window->geometry();
    // Moved and made smaller by the user, the window comes back on the next activation, and
    // again on the one after.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        window->setGeometry(place.adjusted(60, 40, -200, -150));
        ASSERT_NE(window->geometry(), place);
        activateAgain();
        EXPECT_EQ(window->geometry(), place);
    }
}

TEST_F(RegisterPickers, EnterInTheEmptyDoctorBoxShowsTheEmptyEntryAndAnEntryWithoutAMasterRowNamesNobody)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    ASSERT_FALSE(f->DLIST->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    EXPECT_TRUE(f->DLIST->isVisible());
    EXPECT_EQ(f->DLIST->currentRow(), 0);
    EXPECT_EQ(currentText(f->DLIST), QString());
    EXPECT_EQ(f->TXTINV->text(), QString());

    // Into the list for the sales person: "SELF" and the empty entry have no row in the
    // master, so Enter writes no box and the list keeps the focus.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    for (const QString& entry : {QStringLiteral("SELF"), QString()}) {
        SCOPED_TRACE(entry.toStdString());
        downTo(f->DLIST, entry);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
        EXPECT_TRUE(f->DLIST->isVisible());
        EXPECT_EQ(f->TXT_SALES_PER->text(), QString());
        EXPECT_EQ(f->TXTINV->text(), QString());
    }
    // A name of the master is written as title and name, and the register command is next.
    downTo(f->DLIST, QStringLiteral("SEN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("DR. SEN"));
    EXPECT_TRUE(f->TXTINV->text().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), f->DLIST);
}

TEST_F(RegisterPickers, TheSalesPersonIsTheOneTheBillScreensTookLast)
{
    G().SALES_PER_TXT = QStringLiteral("MEENA");  // as the new-bill screen leaves it
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_Return);  // no doctor
    ASSERT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("MEENA"));

    // Its register takes it: MEENA's bills 102, 103 and 105 in the bill-and-item register.
    S().G_D_IT_BL = 1;
    pressEnter(f->CMD_BL_IT);
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    QString error;
    const auto sheets = readXlsx(opened.last(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    QStringList names;
    for (auto it = sheets->first().cells.cbegin(); it != sheets->first().cells.cend(); ++it)
        if (it->value.toString() == QLatin1String("ASHA") || it->value.toString() == QLatin1String("BINA") ||
            it->value.toString() == QLatin1String("EVA"))
            names << it->value.toString();
    names.sort();
    names.removeDuplicates();
    EXPECT_EQ(names, (QStringList{"BINA", "EVA"}));

    // A sales person taken here is the one the bill screens take next.
    f->TXT_SALES_PER->setFocus();
    for (int i = 0; i < 8; ++i)
        pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("rao"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("DR. RAO"));
    EXPECT_EQ(G().SALES_PER_TXT, QStringLiteral("DR. RAO"));
}

TEST_F(RegisterPickers, TheEmptyTestBoxTakesTheFirstTestOnTheSecondEnterAndKeepsItForTheRun)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command10);
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    ASSERT_TRUE(f->TEXT2->text().isEmpty());

    // First Enter: the first test is chosen, nothing is produced.
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->List1->currentRow(), 0);
    EXPECT_EQ(currentText(f->List1), QStringLiteral("BLOOD SUGAR"));
    EXPECT_TRUE(f->TEXT2->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
    EXPECT_EQ(f->itemDetailsPreview(), nullptr);

    // Second Enter: that test is taken and its details produced.
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("BLOOD SUGAR"));
    ASSERT_NE(f->itemDetailsPreview(), nullptr);
    f->itemDetailsPreview()->close();
    flushDeletes();

    // The test stays for the run: the form opened again shows it in its test box.
    closeForm(f);
    f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command10);
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    EXPECT_EQ(f->TEXT2->text(), QStringLiteral("BLOOD SUGAR"));
}

TEST_F(RegisterPickers, AnEmptyTestMasterIsToldBeforeTheEmptySummary)
{
    sql(QStringLiteral("DELETE FROM BNMK"));
    S().G_D_SLREG_OD_SU = 1;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    prompts.expect(QStringLiteral("TEST NOT FOUND"));
    prompts.expect(QStringLiteral("NO DATA FOUND"));
    pressEnter(f->Command8);
    prompts.verifyDone();
    EXPECT_NE(f->itemPreview(), nullptr);

    // Tests in the master, none sold in the range: only the empty summary is told.
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, PRICE) VALUES ('CBC', 110)"));
    for (QLineEdit* box : {f->TXTDT1, f->TXTDT2}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        typeInto(box, QStringLiteral("01012023"));
    }
    prompts.expect(QStringLiteral("NO DATA FOUND"));
    pressEnter(f->Command8);
    prompts.verifyDone();
}

TEST_F(RegisterPickers, TheSummaryCountsWholeTestsAndLeavesOutTestsBilledForLessThanARupee)
{
    for (const char* t : {"URINE", "STOOL"})
        sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, PRICE) VALUES (?, 50)"), {QString::fromLatin1(t)});
    const struct {
        int billNo;
        const char* item;
        double qty;
        double amount;
    } lines[] = {
        {110, "ESR", 1.5, 30},    // ESR: 1 + 1.5 = 2.5 tests, counted as 2
        {111, "URINE", 1, 0},     // URINE: free, then half a rupee: left out
        {112, "URINE", 1, 0.5},
        {113, "STOOL", 1, 0.6},   // STOOL: 0.6 is a rupee: listed
        {114, "TSH", 3.5, 1050},  // TSH: 1 + 3.5 = 4.5 tests, counted as 4
    };
    for (const auto& l : lines)
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, AMOUNT, RPT_REM) "
                           "VALUES (?, '2024-04-20', 'PATIENT', 1, ?, ?, ?, ' ')"),
            {l.billNo, QString::fromLatin1(l.item), l.qty, l.amount});
    QString error;
    const auto sum = registers::readItemSummary(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), &error);
    ASSERT_TRUE(sum.has_value()) << error.toStdString();
    QStringList rows;
    for (const auto& r : sum->rows)
        rows << QStringLiteral("%1 %2 %3").arg(r.test).arg(r.quantity).arg(r.amount);
    EXPECT_EQ(rows, (QStringList{"BLOOD SUGAR 1 20000", "CBC 1 10000", "ESR 2 6000", "MRI 1 100000", "STOOL 1 60",
                                 "TSH 4 135000"}));
    EXPECT_FALSE(sum->noTests);
}

TEST_F(RegisterPickers, TheDetailsListTheLinesOfCancelledBillsLikeAnyOther)
{
    QString error;
    const auto xray =
        registers::readItemDetails(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("X-RAY"), &error);
    ASSERT_TRUE(xray.has_value()) << error.toStdString();
    ASSERT_EQ(xray->size(), 1);
    ASSERT_EQ(xray->first().lines.size(), 1);
    const registers::ItemDetailLine& l = xray->first().lines.first();
    EXPECT_EQ(QStringList({l.ref, l.billDate.toString(Qt::ISODate), l.patient, l.doctor}),
              (QStringList{"10", "2024-04-06", "ZED", "DR. SEN"}));

    const auto all = registers::readItemDetails(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), QString(), &error);
    ASSERT_TRUE(all.has_value()) << error.toStdString();
    QStringList tests;
    for (const auto& g : *all)
        tests << g.test;
    EXPECT_EQ(tests, (QStringList{"BLOOD SUGAR", "CBC", "ESR", "MRI", "TSH", "X-RAY"}));
}

}  // namespace
