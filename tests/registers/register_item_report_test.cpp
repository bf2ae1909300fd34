// The item-wise sale summary and details as the register form previews them, read back from
// the preview's pages; and the keys of the name list: Down into it, F3 for a new doctor.
#include "registers/OtherRegistersFixture.h"

#include "billing/FRMDA.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTestSupport.h"
#include "registers/FRMSLR.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

using namespace kesta;
using namespace kesta::test;

namespace {

class ItemReports : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        S().G_D_SLREG_OD_SU = S().G_D_SLREG_OD_D = S().G_D_SLREG_OD_IT = 1;
        S().G_D_COMP_AD1 = QStringLiteral("1 FIRST LINE");
        S().G_D_COMP_AD2 = QStringLiteral("12 STATION ROAD");
        S().G_D_COMP_AD3 = QStringLiteral("PHONE 5550 1234");
        S().G_D_COMP_AD4 = QStringLiteral("OPEN 7 TO 9");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w))
                w->close();
        flushDeletes();
        OtherRegistersFixture::TearDown();
    }
    FRMSLR* openForm(const char* from = "01042024", const char* to = "30042024")
    {
        auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        for (auto [box, digits] : {std::pair{f->TXTDT1, from}, std::pair{f->TXTDT2, to}}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
            typeInto(box, QString::fromLatin1(digits));
        }
        return f;
    }
    // The preview's pages as a PDF, read back as text (one printed line a line).
    static QString printed(ReportPreview* preview)
    {
        static int n = 0;
        const QString pdf = reporttest::scratchPath(QStringLiteral("item-%1.pdf").arg(++n));
        EXPECT_TRUE(preview->saveAsPdf(pdf).ok);
        return reporttest::pdfText(pdf);
    }
    // The printed line that holds the word, blanks between its words made single.
    static QString lineWith(const QString& text, const QString& word)
    {
        for (const QString& line : text.split(u'\n'))
            if (line.simplified().contains(word))
                return line.simplified();
        return {};
    }
    static bool noPoppler() { return !reporttest::haveTool("pdftotext"); }
};

}  // namespace

TEST_F(ItemReports, SummaryPreviewHoldsEachTestAndTheTotalAndAnEmptyRangeShowsNone)
{
    if (noPoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command8);
    prompts.verifyDone();
    QPointer<ReportPreview> first = f->itemPreview();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("ITEM WISE DETAILS"));
    EXPECT_TRUE(opened.isEmpty());  // the preview is all it shows

    const QString text = printed(first);
    EXPECT_EQ(lineWith(text, QStringLiteral("CITY LAB")), QStringLiteral("CITY LAB"));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("ITEM WISE SALE DETAILS FROM 01/04/2024 TO 30/04/2024")))
        << text.toStdString();
    // The billed amount beside the master's rate; the cancelled X-RAY and LIPID, which is in
    // no master, are not listed.
    const struct {
        const char* test;
        const char* line;
    } rows[] = {{"BLOOD SUGAR", "BLOOD SUGAR 1.00 200.00 200.00"},
                {"CBC", "CBC 1.00 110.00 100.00"},
                {"ESR", "ESR 1.00 30.00 30.00"},
                {"MRI", "MRI 1.00 1,000.00 1,000.00"},
                {"TSH", "TSH 1.00 300.00 300.00"}};
    for (const auto& r : rows)
        EXPECT_EQ(lineWith(text, QString::fromLatin1(r.test)), QString::fromLatin1(r.line)) << text.toStdString();
    EXPECT_TRUE(lineWith(text, QStringLiteral("X-RAY")).isEmpty());
    EXPECT_TRUE(lineWith(text, QStringLiteral("LIPID")).isEmpty());
    // The total row in the list, then the total in the footer without separators.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL\\s+-----\\s+----\\s+1,630.00"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL\\s+1630\\s*\\n")))) << text.toStdString();

    // A range without sales: told, and the report shown with its headings and a total of 0;
    // the window of the earlier run gives way to it.
    for (QLineEdit* box : {f->TXTDT1, f->TXTDT2}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        typeInto(box, QStringLiteral("01012023"));
    }
    prompts.expect(QStringLiteral("NO DATA FOUND"));
    pressEnter(f->Command8);
    prompts.verifyDone();
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(f->itemPreview(), nullptr);
    const QString empty = printed(f->itemPreview());
    EXPECT_TRUE(empty.contains(QStringLiteral("ITEM WISE SALE DETAILS FROM 01/01/2023")));
    EXPECT_FALSE(empty.contains(QStringLiteral("CBC")));
    EXPECT_TRUE(empty.contains(QRegularExpression(QStringLiteral("TOTAL\\s+0\\s*\\n")))) << empty.toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ItemReports, DetailsPreviewOfATestPickedByKeysAndOfEveryTest)
{
    if (noPoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command10);
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    typeKeys(QStringLiteral("cbc"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    ASSERT_NE(f->itemDetailsPreview(), nullptr);
    EXPECT_EQ(f->itemDetailsPreview()->windowTitle(), QStringLiteral("DataReport2"));
    const QString cbc = printed(f->itemDetailsPreview());
    // The letterhead from the second address line on, the column headings, then the test.
    for (const char* line : {"CITY LAB", "12 STATION ROAD", "PHONE 5550 1234", "OPEN 7 TO 9",
                             "REF. NO DATE PATIENT NAME DOCTOR NAME"})
        EXPECT_EQ(lineWith(cbc, QString::fromLatin1(line)), QString::fromLatin1(line)) << cbc.toStdString();
    EXPECT_FALSE(cbc.contains(QStringLiteral("1 FIRST LINE")));
    EXPECT_EQ(lineWith(cbc, QStringLiteral("ASHA")), QStringLiteral("7 05. 04. 24 ASHA DR. RAO"));
    EXPECT_EQ(cbc.count(QString(50, u'-')), 2 * 2);  // opening and closing rule, two columns each
    EXPECT_FALSE(cbc.contains(QStringLiteral("MRI")));
    EXPECT_FALSE(cbc.contains(QStringLiteral("LATE")));  // bill 106 is after the range

    // Every test: only the billed ones, in the order of their names; the cancelled X-RAY too.
    f->TEXT2->setFocus();
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(f->TEXT2->text().isEmpty());
    pressEnter(f->Command9);
    prompts.verifyDone();
    const QString all = printed(f->itemDetailsPreview());
    int at = 0;
    for (const char* line : {"BLOOD SUGAR", "100 08. 04. 24 EVA DR. SEN", "CBC", "7 05. 04. 24 ASHA DR. RAO", "ESR",
                             "MRI", "9 07. 04. 24 DEV DR. RAO", "TSH", "7 06. 04. 24 BINA DR. SEN", "X-RAY",
                             "10 06. 04. 24 ZED DR. SEN"}) {
        const QRegularExpression re(QRegularExpression::escape(QString::fromLatin1(line)).replace(
            QStringLiteral("\\ "), QStringLiteral("\\s+")));
        const auto m = re.match(all, at);
        ASSERT_TRUE(m.hasMatch()) << line << "\n" << all.toStdString();
        at = int(m.capturedEnd());
    }
}

TEST_F(ItemReports, DownLeadsIntoTheNameListWhichAnswersTheBoxItCameFrom)
{
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->TXTDT2);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    pressKey(Qt::Key_Return);  // no doctor: the list shows its empty entry
    ASSERT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    EXPECT_TRUE(f->DLIST->isVisible());
    EXPECT_EQ(f->DLIST->currentRow(), 0);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_TRUE(f->DLIST->isVisible());
    for (int i = 0; i < f->DLIST->count() && f->DLIST->currentItem()->text() != QStringLiteral("SEN"); ++i)
        pressKey(Qt::Key_Down);
    ASSERT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("SEN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("DR. SEN"));
    EXPECT_TRUE(f->TXTINV->text().isEmpty());

    // Down in the doctor box goes one past the entry its typing found.
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("ra"));
    ASSERT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("RAO"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), f->DLIST->row(f->DLIST->findItems(QStringLiteral("RAO"), Qt::MatchExactly)[0]) + 1);

    // F10 in the grid leads to QUIT.
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), f->Command2);
}

TEST_F(ItemReports, F3InTheNameListAddsADoctorAndNamesHimInTheDoctorBox)
{
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->TXTDT2);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("s"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    pressKey(Qt::Key_F3);
    auto* da = Forms().form<FRMDA>(FRMDA::Name);
    ASSERT_NE(da, nullptr);
    showActive(da);
    da->TXTD->setFocus();
    typeKeys(QStringLiteral("O'NEIL"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), da->List1);
    pressKey(Qt::Key_Down);  // Dr.
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), da->txtsn);
    pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDA::Name));
    EXPECT_EQ(column(QStringLiteral("SELECT SN || ' ' || DR_NAME FROM DNMK WHERE DR_NAME = 'O''NEIL'")),
              QStringList{"Dr. O'NEIL"});
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. O'NEIL"));
    EXPECT_TRUE(f->TXT_SALES_PER->text().isEmpty());
    // Enter in the doctor box takes the doctor just added, though the list does not hold him.
    showActive(f);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. O'NEIL"));
}
