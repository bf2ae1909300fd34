/*
 * Gives the register tests a database that already holds a small set of bills and later receipts,
 * and a spreadsheet opener that only records the path it is handed. The settings and the opener
 * are in place before the bills go in, through the same insert helpers that derived fixtures call
 * for bills of their own. A ready-made query and two opposite layouts serve as arguments for
 * reading and writing the registers, so a test changes only the fields it is about.
 */
#pragma once
// One month of bills for the register tests (April 2024):
//
//  bill  day    ref  lines                          discount       paid  received later        net  due
//  101   05/04  7    CBC 100, LIPID 50 out, ESR 30  20 (amount)    100   40 on 02/05 (after)   160   20
//  102   06/04  7    TSH 300                        10 per cent    200   50 on 10/04           270   20
//  103   06/04  10   X-RAY 500  (cancelled)         0              500   -
//  104   07/04  9    MRI 1000                       100.50         500   100 on 08/04          900  300
//  105   08/04  100  BLOOD SUGAR 200, +10 charge    0              0     -                     210  210
//   90   30/03  3    (before the range)                                  25 on 02/04
//  106   01/05  11   (after the range)
//
// Bills 101 and 102 share the reference 7 on two days; 104's net 899.50 goes to the even 900.
#include "support/DeskTest.h"

#include "data/Settings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/XlsxReadBack.h"
#include "registers/RegisterSheets.h"

#include <QDate>

namespace kesta::test {

class RegisterFixture : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        S().G_D_COMP_NAME = QStringLiteral("CITY LAB");
        // The lambda reads openerWorks at each call, so a test can make opening fail midway; the
        // path is recorded either way.
        setSpreadsheetOpener([this](const QString& p) {
            opened << p;
            return openerWorks;
        });
        addBills();
    }
    void TearDown() override
    {
        // The opener captures this fixture, so it is replaced before the fixture goes away; a
        // later call would otherwise reach a destroyed object.
        setSpreadsheetOpener({});
        DeskTest::TearDown();
    }

    struct Line {
        const char* item;
        double amount;
        bool outside = false;
    };
    // Filled by position in brace lists here and in derived fixtures, so a field added or moved in
    // the middle shifts the values of every such list.
    struct Bill {
        int billNo;
        const char* day;
        const char* ref;
        const char* name;
        const char* age;
        const char* sex;
        const char* doctor;
        const char* salesPerson;
        const char* user;
        QVariant discount;  // the stored amount; null: only the typed value below
        int discountTyped;
        double collection;
        int payment;
        bool cancelled;
        QList<Line> lines;
    };

    // Stores one SALES row per line, numbered from 1, and repeats the bill's own values on each:
    // bill 101 becomes three rows that all carry PAYMENT 100, which must count once and not as
    // 300. A bill without lines stores nothing.
    void addBill(const Bill& b)
    {
        int sl = 0;
        for (const Line& l : b.lines)
            sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DR_NAME, RPT_REM, "
                               "USER_NAME, PAYMENT, DISCP, DISCOUNT, DREF, AGE, SEX, DUHID, DMBN, D_COL_CH, "
                               "D_SALES_PER, TEST_PLACE, TOT_AMT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, 0)"),
                {b.billNo, QString::fromLatin1(b.day), QString::fromLatin1(b.name), ++sl, QString::fromLatin1(l.item),
                 l.amount, QString::fromLatin1(b.doctor),
                 b.cancelled ? QStringLiteral("CANCELLED") : QStringLiteral(" (------ PRINTED ------) "),
                 QString::fromLatin1(b.user), b.payment, b.discountTyped, b.discount, QString::fromLatin1(b.ref),
                 QString::fromLatin1(b.age), QString::fromLatin1(b.sex), QStringLiteral("U%1").arg(b.billNo),
                 QStringLiteral("98000%1").arg(b.billNo), b.collection, QString::fromLatin1(b.salesPerson),
                 l.outside ? QStringLiteral("OUTSIDE") : QStringLiteral("INSIDE")});
    }
    // Leaves the SALES rows alone, so PAYMENT stays what was taken at billing. The bill number is
    // needed beside the reference, since 101 and 102 both have reference 7.
    void addReceipt(int billNo, const char* ref, const char* name, const char* day, int amount)
    {
        sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, DREF, NAME, REC_DT, DUES_RECE) VALUES (?, ?, ?, ?, ?)"),
            {billNo, QString::fromLatin1(ref), QString::fromLatin1(name), QString::fromLatin1(day), amount});
    }
    void addBills()
    {
        addBill({101, "2024-04-05", "7", "ASHA", "30", "F", "DR. RAO", "RAVI", "ANU", 20, 20, 0, 100, false,
                 {{"CBC", 100}, {"LIPID", 50, true}, {"ESR", 30}}});
        // The null discount leaves only the typed 10, a percentage under april(): 300 less 30 is
        // 270, and 200 paid plus 50 received leaves 20 due.
        addBill({102, "2024-04-06", "7", "BINA", "45", "F", "DR. SEN", "MEENA", "JOY", QVariant(), 10, 0, 200, false,
                 {{"TSH", 300}}});
        addBill({103, "2024-04-06", "10", "ZED", "20", "M", "DR. SEN", "MEENA", "ANU", 0, 0, 0, 500, true,
                 {{"X-RAY", 500}}});
        addBill({104, "2024-04-07", "9", "DEV", "50", "M", "DR. RAO", "RAVI", "ANU", 100.5, 0, 0, 500, false,
                 {{"MRI", 1000}}});
        addBill({105, "2024-04-08", "100", "EVA", "60", "F", "DR. SEN", "MEENA", "JOY", 0, 0, 10, 0, false,
                 {{"BLOOD SUGAR", 200}}});
        // Stored after later bills, so row order is not date order. Its bill falls before April
        // but its receipt of 25 falls within it, making April's receipts 50 + 100 + 25 = 175.
        addBill({90, "2024-03-30", "3", "OLD", "70", "M", "DR. SEN", "MEENA", "JOY", 0, 0, 0, 0, false, {{"CBC", 125}}});
        addBill({106, "2024-05-01", "11", "LATE", "10", "F", "DR. RAO", "RAVI", "ANU", 0, 0, 0, 0, false, {{"CBC", 80}}});
        addReceipt(101, "7", "ASHA", "2024-05-02", 40);
        addReceipt(102, "7", "BINA", "2024-04-10", 50);
        addReceipt(104, "9", "DEV", "2024-04-08", 100);
        addReceipt(90, "3", "OLD", "2024-04-02", 25);
    }

    registers::RegisterQuery april() const
    {
        registers::RegisterQuery q;
        q.from = QDate(2024, 4, 1);
        q.to = QDate(2024, 4, 30);
        q.discountIsPercent = true;
        return q;
    }
    static registers::RegisterLayout allOn()
    {
        registers::RegisterLayout l;
        l.labName = QStringLiteral("CITY LAB");
        l.ageSex = l.otherField = l.outside = l.doctor = l.discount = l.cash = l.salesPerson = l.mobile = true;
        l.otherCaption = QStringLiteral("UHID");
        return l;
    }
    // The caption is set although its column is off, so a test can switch on otherField alone.
    static registers::RegisterLayout allOff()
    {
        registers::RegisterLayout l;
        l.labName = QStringLiteral("CITY LAB");
        l.otherCaption = QStringLiteral("UHID");
        return l;
    }

    QStringList opened;
    bool openerWorks = true;
};

}  // namespace kesta::test
