// The dues list over a range of more bills than the grid's rows, then over a short range,
// typed and listed with the keys.
#include "billing/DuesListFixture.h"
#include "billing/BillSave.h"
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "platform/grid/FlexGrid.h"

#include <QLineEdit>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// Many bills of one line each, written in one transaction (the bill save of each would take
// minutes): bill n on `day`, gross 100 + n % 7, paid 100.
void storeManyBills(const QSqlDatabase& db, int first, int count, const QDate& day)
{
    QSqlDatabase d = db;
    ASSERT_TRUE(d.transaction());
    for (int n = first; n < first + count; ++n) {
        BillDraft b = sampleDraft();
        b.billNo = QString::number(n);
        b.billDate = dmySlash(day);
        b.ref = QString::number(n);
        b.name = QStringLiteral("PATIENT %1").arg(n % 40);
        const QString gross = QString::number(100 + n % 7);
        b.gross = gross;
        b.discountTyped = QStringLiteral("0");
        b.discountAmount = 0;
        b.collection = QString();
        b.net = gross;
        b.payment = QStringLiteral("100");
        b.due = QString::number(n % 7);
        b.outsideAmount = 0;
        b.rows = {line(QStringLiteral("TEST"), gross)};
        b.today = day;
        QString error;
        ASSERT_TRUE(insertBillRows(d, salesRows(b), dsaleRow(b), &error)) << error.toStdString();
    }
    ASSERT_TRUE(d.commit());
}

}  // namespace

class DuesListLongRange : public DeskTest {};

// 6100 bills over two days do not fit the grid's 5999 rows: the grid takes them all with their
// row numbers and its last figure is the current cell. A day of three bills listed after it
// shows those alone: nothing of the long list stays below it, and the red cell moves to the
// new grand total.
TEST_F(DuesListLongRange, AListLongerThanTheGridThenAShortOneLeavesNothingOfTheFirst)
{
    QSqlDatabase db = programDb();
    const QDate first(2024, 3, 1), second(2024, 3, 2), short_(2024, 3, 5);
    storeManyBills(db, 1, 3050, first);
    storeManyBills(db, 3051, 3050, second);
    storeManyBills(db, 7001, 3, short_);

    auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
    ASSERT_TRUE(f);
    showActive(f);
    auto listRange = [&](const QString& from, const QString& to) {
        f->TXTDT1->setFocus();
        typeKeys(from);
        pressKey(Qt::Key_Return);
        f->txtdt2->setFocus();
        typeKeys(to);
        pressKey(Qt::Key_Return);
        pressEnter(f->txtdt2);
        QApplication::processEvents();
    };

    listRange(QStringLiteral("01/03/2024"), QStringLiteral("02/03/2024"));
    ASSERT_TRUE(f->listing());
    const int rows = int(f->listing()->rows.size());
    // 6100 bills, two free rows, the TOTAL, the caption, the final TOTAL.
    EXPECT_EQ(rows, 6100 + 5);
    EXPECT_GE(f->MF3->Rows(), rows + 1);
    EXPECT_EQ(f->MF3->TextMatrix(6100, 0), QStringLiteral(" 6100"));
    EXPECT_EQ(f->MF3->TextMatrix(6100, 1), QStringLiteral("6100"));
    EXPECT_EQ(f->MF3->TextMatrix(6100, 3), QStringLiteral("PATIENT 20"));
    EXPECT_EQ(f->MF3->TextMatrix(6103, DlNet), QStringLiteral("TOTAL"));
    EXPECT_EQ(f->MF3->TextMatrix(6103, DlSale), QString::number(6100 * 100));
    EXPECT_EQ(f->MF3->TextMatrix(rows, DlNet), QStringLiteral("TOTAL"));
    EXPECT_EQ(f->MF3->Row(), rows);
    EXPECT_EQ(f->MF3->Col(), int(DlGrand));
    EXPECT_EQ(f->MF3->CellBackColor(rows, DlGrand), QColor(255, 100, 100));

    listRange(QStringLiteral("05/03/2024"), QStringLiteral("05/03/2024"));
    ASSERT_TRUE(f->listing());
    EXPECT_EQ(f->listing()->from, short_);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("7001"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 1), QStringLiteral("7003"));
    EXPECT_EQ(f->MF3->TextMatrix(6, DlNet), QStringLiteral("TOTAL"));
    EXPECT_EQ(f->MF3->TextMatrix(6, DlSale), QStringLiteral("300"));
    EXPECT_EQ(f->MF3->TextMatrix(7, 3), QStringLiteral("DUES COLLECTION"));
    EXPECT_EQ(f->MF3->TextMatrix(8, DlNet), QStringLiteral("TOTAL"));
    for (int r = 9; r < f->MF3->Rows(); r += 97)
        for (int c = 1; c <= DlColumns; ++c)
            ASSERT_EQ(f->MF3->TextMatrix(r, c), QString()) << "row " << r << " column " << c;
    EXPECT_EQ(f->MF3->TextMatrix(6100, 1), QString());
    EXPECT_EQ(f->MF3->TextMatrix(rows, DlNet), QString());
    EXPECT_EQ(f->MF3->TextMatrix(6100, 0), QStringLiteral(" 6100"));
    EXPECT_EQ(f->MF3->Row(), 8);
    EXPECT_EQ(f->MF3->CellBackColor(8, DlGrand), QColor(255, 100, 100));
    EXPECT_EQ(f->MF3->CellBackColor(rows, DlGrand), QColor(Qt::white));
}
