#pragma once
// The bill's SMS notice to the patient: its text, composed from the bill as saved and the
// settings, and its sending through the program's SMS gateway client. Sending is manual
// (the bill form's SEND SMS button); saving and printing never send.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/net/SmsGateway.h"

class QObject;

namespace kesta::billing {

// The pieces of the notice, in the order the bill form writes them while a bill is typed:
// the greeting when the name is confirmed, the tests as they are added, the amount when
// the collection charge is confirmed.
//   "Hi <name> thanks for choosing <lab name> your Lab Id/ Ref. No. <ref> - "
QString noticeGreeting(const QString& name, const QString& refNo);
//   "<test 1>, <test 2>, <test 3>"
QString noticeTests(const QStringList& testNames);
//   " RS. <net total> You will get a message when the report is ready"
QString noticeAmount(const QString& netTotalText);

struct BillNotice {
    QString mobile;  // the bill's mobile number, trimmed
    QString text;    // greeting, tests and amount
};

// The notice of a stored bill: the patient's name and reference number, its tests in line
// order and its net total ("######.00"), with the lab name of the settings. Empty (the
// reason in *error) when the bill is not stored or cannot be read.
std::optional<BillNotice> billNotice(QSqlDatabase database, qint64 billNo, QString* error = nullptr);

// The gateway message of a notice: one number, the sender name of the settings (DMSDR),
// route "4".
net::SmsMessage noticeMessage(const QString& mobile, const QString& text);

// Sends a notice and tells the user how it went: " MESSAGE SEND SUCCESSFULLY" when the
// gateway took it, else "ERROR " and the reason (a wrong number, no answer in time, the
// gateway's refusal). Returns at once; done (when given) runs after the message box, as
// long as context still exists. The caller keeps its SEND button disabled until then.
void sendBillNotice(const QString& mobile, const QString& text, QObject* context = nullptr,
                    std::function<void(const net::SmsResult&)> done = {});

}  // namespace kesta::billing
