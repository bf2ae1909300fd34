#pragma once
// The SMS gateway client that every form sends through: the bill notice, the report-ready
// message and bulk SMS.
//
// The gateway's address and key are installation secrets. They live in kesta.ini in the
// program folder (readable by its owner only), group [SmsGateway], keys BaseAddress (for
// example https://sms.example.in: the gateway's site, without the send path) and AuthKey. They never go into a table, the log, a
// message box or a result text: texts that could carry them (a network error naming the
// host, a gateway reply echoing the key raw, form- or percent-encoded or JSON-escaped) are
// scrubbed after any decoding, and the log never gets a gateway's reply at all.
//
// The request: POST to <BaseAddress>/api/sendhttp.php? (an address that already ends with
// /api/sendhttp.php, as gateways print it, is taken as it stands) with the content type
// application/x-www-form-urlencoded and the body fields authkey, mobiles, message,
// sender and route, in that order, every value passed through URLEncode (so a sender
// holding "&" cannot break the body). mobiles is each number with the prefix "91",
// joined by commas.
//
// What counts as sent: the gateway answered within the time limit, with an HTTP status
// of 200 to 299 and a reply that is not empty and carries no error marker. An error marker
// is, for a JSON reply with a "type" or "status" field, any value of that field other
// than "success" or "ok"; for any other reply, one of the words error, invalid, fail,
// failed, failure, unauthorised, unauthorized or denied (any letter case). Everything else
// (no connection, a timeout, a redirect, HTTP 4xx/5xx, an empty reply, a marked reply)
// is a failure with the reason in words.
//
// Sending never blocks the user-interface thread: send() returns at once and calls back
// from the event loop. sendAndWait() runs a local event loop until the result is in, so
// the windows keep painting and answering; a caller that uses it must keep the user from
// starting a second send meanwhile (disable its button).
#include <QObject>
#include <QStringList>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kesta::net {

struct SmsGatewayConfig {
    QString baseAddress;
    QString authKey;
    int timeoutMs = 20000;

    // The installation's gateway from kesta.ini, with the default time limit.
    static SmsGatewayConfig fromIni();
    // Why this configuration cannot be used, in words for the user (never quoting the
    // address or key); empty when it can. The address must be https, except on this
    // computer itself (127.0.0.1, localhost), so the key never crosses a network in clear.
    QString problem() const;
};

struct SmsMessage {
    QStringList mobiles;  // ten-digit numbers; blanks around them are dropped
    QString text;
    QString sender;       // the sender name of the settings (DMSDR)
    QString route = QStringLiteral("4");
};

struct SmsResult {
    enum class Status {
        Sent,
        NotConfigured,  // no usable address or key in kesta.ini
        BadRequest,     // a mobile number that is not ten digits, no number, an empty text
        Timeout,        // no answer within the time limit
        NetworkError,   // the gateway could not be reached or the connection broke
        Refused,        // the gateway answered, but not with success
    };
    Status status = Status::NotConfigured;
    QString error;       // why it was not sent, in words for the user
    QString reply;       // the gateway's reply text, when it gave one
    int httpStatus = 0;  // 0 when no HTTP answer came

    bool ok() const { return status == Status::Sent; }
};

// The request body for this key and message, exactly as it is posted.
QByteArray smsFormBody(const QString& authKey, const SmsMessage& message);

// Why a message cannot be sent as it stands (a bad number, no number, empty text), in
// words for the user; empty when it can.
QString smsMessageProblem(const SmsMessage& message);

class SmsGateway : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const SmsResult&)>;

    explicit SmsGateway(SmsGatewayConfig config = SmsGatewayConfig::fromIni(),
                        QObject* parent = nullptr);
    ~SmsGateway() override;

    // Starts sending and returns at once. done runs exactly once, later, from the event
    // loop of this thread (also when the message is refused before anything is sent),
    // unless the gateway object is destroyed first.
    void send(const SmsMessage& message, Done done);
    // Sends and waits for the result in a local event loop.
    SmsResult sendAndWait(const SmsMessage& message);

private:
    SmsResult resultOf(QNetworkReply* reply) const;
    // The text with the key (in each of its encodings) and the gateway's address taken out.
    QString scrub(QString text) const;
    // The line the log gets for a failed send: never the gateway's reply.
    QString logText(const SmsResult& r) const;

    SmsGatewayConfig m_config;
    QNetworkAccessManager* m_nam;
};

}  // namespace kesta::net
