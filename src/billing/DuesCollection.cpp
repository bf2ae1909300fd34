#include "billing/DuesCollection.h"

#include "billing/EarlierTry.h"
#include "billing/BillCancel.h"
#include "billing/BillFigures.h"
#include "billing/StoredBill.h"
#include "common/Amounts.h"
#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/TableSync.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta::billing {

std::optional<double> receivedAmount(const QString& typed)
{
    const TypedAmount a = readTypedMoney(typed);
    if (a.kind != TypedAmount::Kind::Amount || a.value < 0)
        return std::nullopt;
    return toNearestPaisa(a.value);
}

std::optional<QStringList> duesBasis(const QSqlDatabase& db, qint64 billNo, QString* error)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT SL, ITEM, QTY, RATE, AMOUNT, TOT_AMT, DISCP, DISCOUNT, D_COL_CH, PAYMENT "
                                          "FROM SALES WHERE BILL_NO = ? ORDER BY SL, ITEM"),
                           {billNo}, error);
    if (!q.isActive())
        return std::nullopt;
    QStringList lines;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 10; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("\x01") : q.value(i).toString());
        lines << cells.join(QLatin1Char('\x1f'));
    }
    return lines;
}

QString foundStoredText(const DuesReceipt& receipt)
{
    return QStringLiteral("RECEIPT SAVED FOR BILL NO %1").arg(receipt.billNo);
}

CollectionResult recordCollection(const QSqlDatabase& db, const CollectionRequest& request,
                                  const std::optional<CollectionResult>& lastTry)
{
    CollectionResult out;
    // An earlier try on this bill whose answer was lost is looked up first: its receipt
    // stored, it is this collection.
    if (lastTry && lastTry->unconfirmed.isSet() && lastTry->receipt.billNo == request.bill.billNo)
        if (auto told = earlierTryOutcome(db, *lastTry))
            return *told;
    const auto received = receivedAmount(request.paymentTyped);
    if (!received) {
        // A receipt beyond what the column keeps is told as such, and a text that is no amount
        // of money as that, not as no number.
        const TypedAmount typed = readTypedMoney(request.paymentTyped);
        out.status = typed.kind == TypedAmount::Kind::TooLarge && typed.value > 0 ? CollectionResult::Status::TooLarge
                     : typed.kind == TypedAmount::Kind::NotAnAmount             ? CollectionResult::Status::NotAnAmount
                                                                                : CollectionResult::Status::BadPayment;
        return out;
    }
    if (!request.collectedOn.isValid()) {
        out.status = CollectionResult::Status::BadDate;
        return out;
    }
    // The write lock is taken first, so the receipts summed below are every receipt there
    // is until this one is committed: a neighbour's collection waits for this one and then
    // counts it.
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok()) {
        out.error = tx.failure(QStringLiteral("the data file is busy or cannot be written"));
        return out;
    }
    const qint64 billNo = request.bill.billNo;
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT DREF, BILL_DT, WT_NAME, TOT_AMT, DISCP, RPT_REM FROM SALES "
                                          "WHERE BILL_NO = ? ORDER BY SL"),
                           {billNo}, &out.error);
    if (!q.isActive())
        return out;
    if (!q.next()) {
        out.status = CollectionResult::Status::NoBill;
        return out;
    }
    DuesReceipt& r = out.receipt;
    r.billNo = billNo;
    r.ref = q.value(0).toString();
    r.billDate = readStoredDate(q.value(1).toString()).value_or(QDate());
    r.name = q.value(2).toString();
    r.discount = qint64(roundHalfEven(Val(q.value(4).toString())));
    if (!sameRef(r.ref, request.bill.ref) || r.billDate != request.bill.billDate) {
        out.status = CollectionResult::Status::NoBill;
        return out;
    }
    bool cancelled = true;
    do {
        if (!isCancelledRemark(q.value(5).toString()))
            cancelled = false;
    } while (q.next());
    if (cancelled) {
        out.status = CollectionResult::Status::Cancelled;
        return out;
    }
    // The screen took the payment against the figures it showed: if another desk has changed
    // the bill since, the user sees the bill again before anything is recorded.
    if (request.loadedBasis) {
        const auto now = duesBasis(db, billNo, &out.error);
        if (!now)
            return out;
        if (*now != *request.loadedBasis) {
            out.status = CollectionResult::Status::Changed;
            return out;
        }
    }

    // The bill's figures as every screen shows them, with every receipt stored now.
    const auto before = billFigures(db, billNo, request.discountIsPercent, &out.error);
    if (!before)
        return out;
    // The receipt row keeps the bill's gross and net as its figures give them, paise and all,
    // so that a receipt whose bill is gone still tells what was paid on it.
    r.gross = toRupees(before->gross);
    r.discountAmount = toRupees(before->discount);
    r.net = toRupees(before->net);
    r.paidBefore = toRupees(before->paid());
    r.received = *received;
    r.balance = toRupees(before->balance() - toPaise(r.received));
    r.collectedOn = request.collectedOn;

    QSqlQuery ins = db::exec(db,
                             QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, "
                                            "DUES_BAL, REC_DT, DREC_NO, DREF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {isoDate(r.billDate), r.name, r.gross, r.discount, r.net, r.received, r.balance,
                              isoDate(r.collectedOn), billNo, r.ref},
                             &out.error);
    if (!ins.isActive())
        return out;
    QSqlQuery upd = db::exec(db, QStringLiteral("UPDATE SALES SET DUE_AMT = ? WHERE BILL_NO = ?"), {r.balance, billNo},
                             &out.error);
    if (!upd.isActive())
        return out;
    if (!tx.recordSave(&out.error))
        return out;
    if (!tx.commit(&out.error)) {
        // The answer may be all that was lost: the server tells whether the receipt counted.
        if (db::lostCommitStored(db, tx.unconfirmed(), &out.unconfirmed)) {
            out.status = CollectionResult::Status::Saved;
            out.error.clear();
            out.foundStored = true;
        }
        return out;
    }
    out.status = CollectionResult::Status::Saved;
    return out;
}

QString collectionRefusalText(const CollectionResult& result)
{
    switch (result.status) {
    case CollectionResult::Status::Saved:
        return {};
    case CollectionResult::Status::BadPayment:
        return QStringLiteral("AMOUNT PAID SHOULD BE A NUMBER OF 0 OR MORE");
    case CollectionResult::Status::NotAnAmount:
        return QStringLiteral("AMOUNT PAID IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)");
    case CollectionResult::Status::TooLarge:
        return QStringLiteral("AMOUNT PAID IS TOO LARGE: THE RECEIPT CANNOT STORE IT");
    case CollectionResult::Status::BadDate:
        return QStringLiteral("DATE IS NOT CORRECT");
    case CollectionResult::Status::NoBill:
        return QStringLiteral("REFRENCE NO NOT FOUND PLEASE ENTER VALID REF. NO.");
    case CollectionResult::Status::Changed:
        return kBillChangedElsewhere;
    case CollectionResult::Status::Cancelled:
        return QStringLiteral("BILL NO %1 IS CANCELLED: NO DUES ARE COLLECTED ON IT").arg(result.receipt.billNo);
    case CollectionResult::Status::Failed:
        break;
    }
    // Told in the one frame of every failed save, so a lost connection reads alike on every
    // screen.
    return saveFailedText(result.error);
}

qint64 nextCollectionNumber(const QSqlDatabase& db)
{
    qint64 highest = 0;
    // Whether the rows carry the column is asked of the rows themselves, as either engine
    // names it.
    QSqlQuery columns = db::exec(db, QStringLiteral("SELECT * FROM SALES WHERE 1 = 0"));
    if (columns.isActive() && columns.record().contains(QStringLiteral("DREC_NO"))) {
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT MAX(DREC_NO) FROM SALES"));
        if (q.isActive() && q.next())
            highest = q.value(0).toLongLong();
    }
    return highest + 1;
}

}  // namespace kesta::billing
