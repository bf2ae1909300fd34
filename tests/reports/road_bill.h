#pragma once
// The bill of the road tests (one patient from the bill to the printed report): Kavya Nair's
// LFT and TSH, reference 17 of 05/03/2024, as the bill screen hands it to the save.
#include "billing/BillLine.h"
#include "billing/BillSave.h"

namespace kesta::test {

// Columns 1 to 15 of one bill line of a single test.
inline QStringList roadBillLine(const QString& name, const QString& tsCode, const QString& amount)
{
    QStringList l(15, QString());
    l[billing::ColName - 1] = name;
    l[billing::ColQty - 1] = QStringLiteral("1");
    l[billing::ColRate - 1] = amount;
    l[billing::ColAmount - 1] = amount;
    l[billing::ColTsCode - 1] = tsCode;
    l[billing::ColGsCode - 1] = QStringLiteral(" ");
    l[billing::ColTsType - 1] = QStringLiteral("Single");
    l[billing::ColTCode - 1] = tsCode;
    l[billing::ColDrcp - 1] = QStringLiteral("0");
    l[billing::ColDline - 1] = QStringLiteral("1");
    l[billing::ColHeading - 1] = QStringLiteral("BIOCHEMISTRY");
    l[billing::ColGroup - 1] = QStringLiteral("BIO");
    l[billing::ColGroupCode - 1] = QStringLiteral("1");
    l[billing::ColShortDes - 1] = name;
    return l;
}

// Bill 57: LFT (test code 12) for 300 and TSH (13) for 200, paid in full; with a due other
// than "0" the bill owes that due and 350 is paid.
inline billing::BillDraft roadBillDraft(const QString& due = QStringLiteral("0"))
{
    billing::BillDraft d;
    d.billNo = QStringLiteral("57");
    d.billDate = QStringLiteral("05/03/2024");
    d.medDate = QStringLiteral("  /  /    ");
    d.ref = QStringLiteral("17");
    d.name = QStringLiteral("KAVYA NAIR");
    d.title = QStringLiteral("Miss ");
    d.age = QStringLiteral("29");
    d.sex = QStringLiteral("Yrs./F");
    d.mobile = QStringLiteral(" 9876543210");
    d.patientType = QStringLiteral("CGS");
    d.doctor = QStringLiteral("DR. MEHTA");
    d.gross = QStringLiteral("500.00");
    d.net = QStringLiteral("500.00");
    d.payment = due == QStringLiteral("0") ? QStringLiteral("500") : QStringLiteral("350");
    d.due = due;
    d.investigation = QStringLiteral("LFT,TSH,");
    d.rows << roadBillLine(QStringLiteral("LFT"), QStringLiteral("12"), QStringLiteral("300"))
           << roadBillLine(QStringLiteral("TSH"), QStringLiteral("13"), QStringLiteral("200"));
    while (d.rows.size() < 104)
        d.rows << QStringList(15, QString());
    d.userName = QStringLiteral("DESK");
    d.userType = QStringLiteral("ADM");
    d.time = QTime(10, 35, 12);
    d.today = QDate(2024, 3, 5);
    return d;
}

}  // namespace kesta::test
