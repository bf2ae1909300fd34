#pragma once
// A bill as the screen hands it to the save: three grid lines (one of them free) of a
// 104-line grid, every header box filled. Used by the save and the read-back tests.
#include "billing/BillSave.h"

namespace kesta::test {

inline QStringList line(const QString& name, const QString& amount, const QString& drcp = QStringLiteral("12"))
{
    // Columns 1 to 15 of a grid line.
    return {name, QStringLiteral("1"), amount, amount, QStringLiteral("7"), QStringLiteral("G7"),
            QStringLiteral("Single"), QStringLiteral("7"), drcp, QStringLiteral("0"), QStringLiteral("BIOCHEMISTRY"),
            QStringLiteral("BIO"), QStringLiteral("2"), QStringLiteral("SD-") + name, QString()};
}

inline billing::BillDraft sampleDraft()
{
    billing::BillDraft d;
    d.billNo = QStringLiteral("57");
    d.billDate = QStringLiteral("05/03/2024");
    d.medDate = QStringLiteral("  /  /    ");
    d.ref = QStringLiteral("17");
    d.name = QStringLiteral("RAVI");
    d.title = QStringLiteral("Mr. ");
    d.age = QStringLiteral("35");
    d.sex = QStringLiteral("Yrs./M");
    d.mobile = QStringLiteral("  9876543210");
    d.patientType = QStringLiteral("CGS");
    d.doctor = QStringLiteral("Dr. RAMAN");
    d.gross = QStringLiteral("300.00");
    d.discountTyped = QStringLiteral("10");
    d.discountAmount = 10;
    d.collection = QStringLiteral("50");
    d.net = QStringLiteral("340.00");
    d.payment = QStringLiteral("150.5");
    d.due = QStringLiteral("189.50");
    d.investigation = QStringLiteral("ALP,BS,");
    d.outsideAmount = 40;
    d.rows << line(QStringLiteral("ALP"), QStringLiteral("120")) << line(QStringLiteral("FREE"), QStringLiteral("0"))
           << line(QStringLiteral("BS"), QStringLiteral("180"));
    while (d.rows.size() < 104)
        d.rows << QStringList(15, QString());
    d.userName = QStringLiteral("DESK");
    d.userType = QStringLiteral("ADM");
    d.time = QTime(10, 35, 12);
    d.today = QDate(2024, 3, 6);
    return d;
}

// The sample bill under number and reference n, for patient "PATIENT n".
inline billing::BillDraft numberedDraft(int n)
{
    billing::BillDraft d = sampleDraft();
    d.billNo = QString::number(n);
    d.ref = QString::number(n);
    d.name = QStringLiteral("PATIENT %1").arg(n);
    return d;
}

}  // namespace kesta::test
