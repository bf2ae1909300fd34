#pragma once
// Sends one text to many numbers through the SMS gateway, a batch of numbers per request,
// one request after another, so that the desk sees each gateway reply as it comes, can stop
// between two requests, and learns which numbers got the text when one request fails.
#include "platform/net/SmsGateway.h"

#include <QObject>
#include <QStringList>

namespace kesta::service {

struct BulkReply {
    QStringList numbers;  // the numbers of the request
    net::SmsResult result;
};

struct BulkOutcome {
    QStringList sent;     // numbers whose request the gateway accepted
    QStringList failed;   // numbers of the request that failed
    QStringList notSent;  // numbers not tried (after a failure or a cancel)
    QString error;        // why the failing request failed
    bool cancelled = false;
    bool ok() const { return failed.isEmpty() && notSent.isEmpty() && !cancelled; }
};

class BulkSender : public QObject {
    Q_OBJECT
public:
    explicit BulkSender(net::SmsGatewayConfig config, QObject* parent = nullptr);

    void setBatchSize(int n) { batch_ = n > 0 ? n : 1; }
    int batchSize() const { return batch_; }
    // Starts sending to these ten-digit numbers; returns at once.
    void start(const QStringList& numbers, const QString& text, const QString& sender);
    // Stops after the request under way.
    void cancel() { cancelled_ = true; }
    bool busy() const { return busy_; }

signals:
    void replied(const kesta::service::BulkReply& reply, int done, int total);
    void finished(const kesta::service::BulkOutcome& outcome);

private:
    void next();

    net::SmsGateway gateway_;
    int batch_ = 50;
    QStringList pending_;
    QString text_, sender_;
    int total_ = 0;
    bool cancelled_ = false;
    bool busy_ = false;
    BulkOutcome outcome_;
};

}  // namespace kesta::service
