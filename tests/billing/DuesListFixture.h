#pragma once
// Stored bills and dues receipts for the dues list tests.
#include "support/DeskTest.h"

#include "billing/BillCancel.h"
#include "billing/DuesCollection.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Users.h"

namespace kesta::test {

struct DuesBill {
    qint64 no = 0;
    QDate date;
    double gross = 0;
    double discount = 0;  // an amount
    double payment = 0;   // paid at billing
    QString name;         // empty: "PATIENT <no>"
    double charge = 0;    // the collection charge
};

// Saves the bill through the bill save, with one test line of the gross amount.
inline void storeDuesBill(const QSqlDatabase& db, const DuesBill& b)
{
    billing::BillDraft d = sampleDraft();
    d.billNo = QString::number(b.no);
    d.billDate = dmySlash(b.date);
    d.ref = QString::number(b.no * 10);
    d.name = b.name.isEmpty() ? QStringLiteral("PATIENT %1").arg(b.no) : b.name;
    d.gross = QString::number(b.gross);
    d.discountTyped = QString::number(b.discount);
    d.discountAmount = b.discount;
    d.collection = b.charge > 0 ? QString::number(b.charge) : QString();
    d.net = QString::number(b.gross - b.discount + b.charge);
    d.payment = QString::number(b.payment);
    d.due = QString::number(b.gross - b.discount + b.charge - b.payment);
    d.outsideAmount = 0;
    d.rows = {line(QStringLiteral("TEST"), QString::number(b.gross))};
    while (d.rows.size() < 104)
        d.rows << QStringList(15, QString());
    d.today = b.date;
    const billing::SaveResult r = billing::saveBill(db, d, billing::SaveOptions{});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
}

// A due collected on the bill on that day, as the dues collection records it.
inline void storeReceipt(const QSqlDatabase& db, qint64 billNo, const QDate& on, double amount)
{
    QString error;
    ASSERT_TRUE(db::exec(db,
                         QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, "
                                        "DUES_BAL, REC_DT, DREC_NO, DREF) "
                                        "SELECT BILL_DT, NAME, GROSS, 0, NET_AMOUNT, ?, 0, ?, BILL_NO, DREF "
                                        "FROM DSALE WHERE BILL_NO = ?"),
                         {amount, isoDate(on), billNo}, &error)
                    .isActive())
        << error.toStdString();
}

// A due collected on the bill on that day through the dues collection itself, so the receipt
// carries the bill's figures and the balance after it as the desk stores them.
inline void collectDue(const QSqlDatabase& db, const DuesBill& b, const QDate& on, double amount)
{
    billing::CollectionRequest req;
    req.bill = {b.no, QString::number(b.no * 10), b.date};
    req.paymentTyped = QString::number(amount);
    req.collectedOn = on;
    const billing::CollectionResult r = billing::recordCollection(db, req);
    ASSERT_TRUE(r.ok()) << billing::collectionRefusalText(r).toStdString() << r.error.toStdString();
}

inline void cancelStoredBill(const QSqlDatabase& db, qint64 billNo)
{
    ASSERT_TRUE(billing::cancelBill(db, billNo, users::SADM).ok());
}

}  // namespace kesta::test
