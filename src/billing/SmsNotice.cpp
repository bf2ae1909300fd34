/*
 * Composes the text message a patient gets about a stored bill and hands it to the SMS gateway
 * client. billNotice reads the bill and joins greeting, tests and amount into one text;
 * sendBillNotice wraps a number and a text through noticeMessage, sends them and reports the
 * answer. Neither calls the other, so the caller carries the text between them.
 */
#include "billing/SmsNotice.h"

#include "billing/BillPrint.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"

#include <QObject>
#include <QPointer>

namespace kesta::billing {

QString noticeGreeting(const QString& name, const QString& refNo)
{
    // The pieces bring their own separators: this one ends in " - " and the amount starts with a
    // blank, so billNotice joins them as they are.
    return QStringLiteral("Hi ") + name + QStringLiteral(" ") + QStringLiteral("thanks for choosing")
           + QStringLiteral(" ") + S().G_D_COMP_NAME + QStringLiteral(" your Lab Id/ Ref. No.")
           + QStringLiteral(" ") + refNo + QStringLiteral(" - ");
}

QString noticeTests(const QStringList& testNames) { return testNames.join(QStringLiteral(", ")); }

QString noticeAmount(const QString& netTotalText)
{
    return QStringLiteral(" ") + QStringLiteral("RS. ") + netTotalText + QStringLiteral(" ")
           + QStringLiteral("You will get a message when the report is ready");
}

std::optional<BillNotice> billNotice(QSqlDatabase database, qint64 billNo, QString* error)
{
    QString why;
    const auto bill = readStoredBill(database, billNo, &why);
    // A read that succeeds but brings no lines counts as not stored; a failed read keeps the
    // reason it gave.
    if (bill && bill->lines.rowCount() == 0)
        why = QStringLiteral("bill %1 is not stored").arg(billNo);
    if (!bill || bill->lines.rowCount() == 0) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    QStringList tests;
    for (int r = 0; r < bill->lines.rowCount(); ++r)
        tests << bill->lines.value(r, QStringLiteral("ITEM")).toString();
    BillNotice n;
    n.mobile = Trim(bill->mobile);
    n.text = noticeGreeting(bill->name, bill->refNo) + noticeTests(tests)
             + noticeAmount(Format(toRupees(bill->money.net), QStringLiteral("######.00")));
    return n;
}

net::SmsMessage noticeMessage(const QString& mobile, const QString& text)
{
    net::SmsMessage m;
    m.mobiles = QStringList{mobile.trimmed()};
    m.text = text;
    m.sender = S().G_DMSDR;
    m.route = QStringLiteral("4");
    return m;
}

void sendBillNotice(const QString& mobile, const QString& text, QObject* context,
                    std::function<void(const net::SmsResult&)> done)
{
    // The gateway object lives until its answer is in, whatever happens to the form.
    auto* gateway = new net::SmsGateway(net::SmsGatewayConfig::fromIni());
    const bool hasContext = context != nullptr;
    // The guard is null both when no context was given and when it has been destroyed; hasContext
    // tells the two apart.
    QPointer<QObject> guard(context);
    gateway->send(noticeMessage(mobile, text), [gateway, hasContext, guard, done](const net::SmsResult& r) {
        if (r.ok())
            MsgBox(QStringLiteral(" MESSAGE SEND SUCCESSFULLY"));
        else
            MsgBox(QStringLiteral("ERROR ") + r.error);
        if (done && (!hasContext || guard))
            done(r);
        // Deletion waits for the event loop because this callback may still be running inside the
        // gateway's own code.
        gateway->deleteLater();
    });
}

}  // namespace kesta::billing
