/*
 * start() fills the queue and next() takes one batch off its front, calling itself again from each
 * accepted reply until the queue is empty, a cancel is seen or a request fails.
 */
#include "service/BulkSms.h"

#include <QTimer>

namespace kesta::service {

BulkSender::BulkSender(net::SmsGatewayConfig config, QObject* parent)
    : QObject(parent), gateway_(std::move(config), this)
{
}

void BulkSender::start(const QStringList& numbers, const QString& text, const QString& sender)
{
    pending_ = numbers;
    text_ = text;
    sender_ = sender;
    total_ = int(numbers.size());
    cancelled_ = false;
    busy_ = true;
    outcome_ = BulkOutcome{};
    // Deferred to the event loop, so even an empty list emits finished only after start() has
    // returned.
    QTimer::singleShot(0, this, [this] { next(); });
}

void BulkSender::next()
{
    if (pending_.isEmpty() || cancelled_) {
        // A cancel during the last request leaves nothing pending, so it does not count as
        // cancelled.
        outcome_.cancelled = cancelled_ && !pending_.isEmpty();
        outcome_.notSent = pending_;
        pending_.clear();
        busy_ = false;
        emit finished(outcome_);
        return;
    }
    net::SmsMessage m;
    m.mobiles = pending_.mid(0, batch_);
    pending_ = pending_.mid(batch_);
    m.text = text_;
    m.sender = sender_;
    gateway_.send(m, [this, numbers = m.mobiles](const net::SmsResult& r) {
        if (r.ok()) {
            outcome_.sent << numbers;
        } else {
            outcome_.failed << numbers;
            outcome_.error = r.error;
            outcome_.notSent = pending_;
            pending_.clear();
        }
        // Failed numbers count as done too: with 120 numbers in batches of 50, a failing second
        // request reports 100 of 120 and leaves 20 in notSent.
        emit replied(BulkReply{numbers, r}, int(outcome_.sent.size() + outcome_.failed.size()), total_);
        if (!r.ok()) {
            busy_ = false;
            emit finished(outcome_);
            return;
        }
        next();
    });
}

}  // namespace kesta::service
