/*
 * Sends a text message to an HTTP gateway as one form-encoded POST and turns whatever comes back
 * into a single SmsResult. send checks the configuration, then the message, and only then posts;
 * the finished reply is read by resultOf, or recorded as a timeout, and the outcome goes to the
 * caller's done. sendAndWait wraps send in a local event loop. Texts taken from the reply or from
 * Qt's errors pass through scrub before they enter a result, since they could quote the key.
 */
#include "platform/net/SmsGateway.h"

#include "common/AppPaths.h"
#include "common/Log.h"
#include "platform/net/UrlEncode.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace kesta::net {

namespace {

const QString kPath = QStringLiteral("/api/sendhttp.php?");
constexpr int kReplyShown = 200;  // characters of a gateway reply quoted in an error

// Builds the send address from either a bare base or one that already includes the send path. A
// base ending in "/api/sendhttp.php?" first loses the "?", then the path, then any slash left
// over, so appending kPath never doubles it.
QUrl endpoint(const SmsGatewayConfig& c)
{
    QString base = c.baseAddress.trimmed();
    // An address copied whole from the gateway's papers already ends with the send path.
    while (base.endsWith(QLatin1Char('?')) || base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString path = kPath.chopped(1);
    if (base.endsWith(path, Qt::CaseInsensitive))
        base.chop(path.size());
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + kPath, QUrl::StrictMode);
}

// Decides from the text alone, with no name lookup: "localhost" or a loopback IP literal. Any
// other host name gives a null QHostAddress and counts as another computer.
bool isThisComputer(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// Folds line breaks and runs of blanks into single blanks, so a reply fits on one line. Longer
// texts are cut to 200 characters plus the dots, 203 in all. Callers scrub first: a cut through
// the key would leave a piece that scrub no longer recognises.
QString excerpt(const QString& text)
{
    const QString s = text.simplified();
    return s.size() <= kReplyShown ? s : s.left(kReplyShown) + QStringLiteral("...");
}

// A reply that says it failed, or an empty text when it does not.
QString errorMarkerOf(const QString& reply)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.toUtf8(), &pe);
    if (pe.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject o = doc.object();
        // The first of the two keys that is present decides, and "type" goes before "status".
        // {"type":"error","message":"no credit"} gives "no credit"; a type of "success" ends the
        // search whatever status says. A value other than success or ok counts as failure.
        for (const char* key : {"type", "status"}) {
            if (!o.contains(QLatin1String(key)))
                continue;
            const QString v = o.value(QLatin1String(key)).toVariant().toString().trimmed();
            if (v.compare(QLatin1String("success"), Qt::CaseInsensitive) == 0
                || v.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
                return {};
            const QString why = o.value(QStringLiteral("message")).toVariant().toString();
            return why.trimmed().isEmpty() ? reply : why;
        }
    }
    // Reached by plain text and by JSON objects with neither key. The word boundaries keep "fail"
    // from matching inside a longer word, which is why "failed" and "failure" are listed
    // themselves.
    static const QRegularExpression marker(
        QStringLiteral("\\b(error|invalid|fail|failed|failure|unauthori[sz]ed|denied)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return marker.match(reply).hasMatch() ? reply : QString();
}

// Every form in which a reply, an error or an address could spell the key: as it is,
// form-encoded as the request sends it, percent-encoded, and escaped inside a JSON string
// (with "/" written plain or as "\/"). Longest first, so no form is cut by a shorter one.
QStringList keyForms(const QString& key)
{
    // For a key a/b the sorted list holds a%2Fb, then a\/b, then a/b. Empty forms must go, because
    // replacing an empty text would insert the mark between all characters.
    QStringList forms{key, URLEncode(key), QString::fromLatin1(QUrl::toPercentEncoding(key))};
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact));
    json = json.mid(2, json.size() - 4);  // the text between [" and "]
    forms << json;
    json.replace(QLatin1Char('/'), QStringLiteral("\\/"));
    forms << json;
    forms.removeDuplicates();
    forms.removeAll(QString());
    std::sort(forms.begin(), forms.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return forms;
}

// The readings of a text that a person or a tool would decode: JSON escapes (\/ and
// \uXXXX) undone, and percent-encoding undone (with "+" as a blank or as itself).
QStringList decodedReadings(const QString& text)
{
    QString json = text;
    json.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    static const QRegularExpression unicode(QStringLiteral("\\\\u([0-9A-Fa-f]{4})"));
    QString unescaped;
    qsizetype last = 0;
    for (auto it = unicode.globalMatch(json); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        unescaped += json.mid(last, m.capturedStart() - last);
        unescaped += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    unescaped += json.mid(last);
    QStringList readings{json, unescaped};
    for (const QString& t : {text, unescaped}) {
        readings << QUrl::fromPercentEncoding(t.toUtf8());
        QString plus = t;
        plus.replace(QLatin1Char('+'), QLatin1Char(' '));
        readings << QUrl::fromPercentEncoding(plus.toUtf8());
    }
    return readings;
}

}  // namespace

// ---- configuration

SmsGatewayConfig SmsGatewayConfig::fromIni()
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SmsGateway"));
    SmsGatewayConfig c;
    c.baseAddress = ini.value(QStringLiteral("BaseAddress")).toString().trimmed();
    c.authKey = ini.value(QStringLiteral("AuthKey")).toString().trimmed();
    return c;
}

// Returns the first problem found, or an empty text when sending may go ahead. The empty check
// comes before endpoint, which would otherwise build an address from the path alone. Plain http
// passes only for this computer.
QString SmsGatewayConfig::problem() const
{
    if (baseAddress.trimmed().isEmpty() || authKey.trimmed().isEmpty())
        return QStringLiteral("the SMS gateway's address and key are not set in kesta.ini");
    const QUrl url = endpoint(*this);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("the SMS gateway's address in kesta.ini is not a web address");
    if (scheme == QLatin1String("http") && !isThisComputer(url.host()))
        return QStringLiteral("the SMS gateway's address in kesta.ini must begin with https://, "
                              "so that its key is not sent in clear");
    if (timeoutMs <= 0)
        return QStringLiteral("the SMS gateway has no time limit");
    return {};
}

// ---- request

QByteArray smsFormBody(const QString& authKey, const SmsMessage& message)
{
    QStringList numbers;
    for (const QString& m : message.mobiles)
        numbers << QStringLiteral("91") + m.trimmed();
    const QString body = QStringLiteral("authkey=") + URLEncode(authKey)
                         + QStringLiteral("&mobiles=") + URLEncode(numbers.join(QLatin1Char(',')))
                         + QStringLiteral("&message=") + URLEncode(message.text)
                         + QStringLiteral("&sender=") + URLEncode(message.sender)
                         + QStringLiteral("&route=") + URLEncode(message.route);
    return body.toLatin1();  // URLEncode leaves nothing outside ASCII
}

// One bad number refuses the whole message, so nothing is sent to the others. Sender and route are
// not checked here.
QString smsMessageProblem(const SmsMessage& message)
{
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    if (message.mobiles.isEmpty())
        return QStringLiteral("no mobile number given");
    for (const QString& m : message.mobiles) {
        const QString n = m.trimmed();
        if (n.isEmpty())
            return QStringLiteral("no mobile number given");
        if (!tenDigits.match(n).hasMatch())
            return QStringLiteral("the mobile number \"%1\" is not a 10-digit number").arg(n);
    }
    if (message.text.trimmed().isEmpty())
        return QStringLiteral("the message is empty");
    return {};
}

// ---- sending

SmsGateway::SmsGateway(SmsGatewayConfig config, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_nam(new QNetworkAccessManager(this))
{
}

SmsGateway::~SmsGateway() = default;

// Works in three steps: known spellings of the key are replaced, what remains is decoded to see
// whether the key still shows, and last the gateway's address is masked. Matching ignores case
// throughout. With no key set only the address is masked.
QString SmsGateway::scrub(QString text) const
{
    const QString key = m_config.authKey.trimmed();
    if (!key.isEmpty()) {
        for (const QString& form : keyForms(key))
            text.replace(form, QStringLiteral("[key]"), Qt::CaseInsensitive);
        // Spelled some other way (partly escaped, say): the whole text is withheld.
        for (const QString& reading : decodedReadings(text))
            if (reading.contains(key, Qt::CaseInsensitive))
                return QStringLiteral("[withheld: it quoted the gateway's key]");
    }
    // The address in every form a message could quote it, longest first.
    const QUrl url = endpoint(m_config);
    const QString origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
    for (const QString& s : {url.toString(), m_config.baseAddress.trimmed(), origin, url.authority(), url.host()})
        if (!s.isEmpty())
            text.replace(s, QStringLiteral("[gateway]"), Qt::CaseInsensitive);
    return text;
}

// The order of the tests matters. Qt also reports an error for HTTP statuses such as 404, so the
// status is judged first, or a refusal would pass for a network failure. A redirect, not being
// followed, is refused here as well. readAll empties the reply, so this can run only once per
// reply.
SmsResult SmsGateway::resultOf(QNetworkReply* reply) const
{
    SmsResult r;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 stands for no HTTP answer at all, as when the host was not found.
    r.httpStatus = status.isValid() ? status.toInt() : 0;
    const QString raw = QString::fromUtf8(reply->readAll()).trimmed();
    r.reply = scrub(raw);
    const bool answered = r.httpStatus != 0;
    if (answered && (r.httpStatus < 200 || r.httpStatus > 299)) {
        r.status = SmsResult::Status::Refused;
        r.error = QStringLiteral("the SMS gateway answered with HTTP status %1").arg(r.httpStatus);
        if (!r.reply.isEmpty())
            r.error += QStringLiteral(": ") + excerpt(r.reply);
        return r;
    }
    if (reply->error() != QNetworkReply::NoError) {
        r.status = SmsResult::Status::NetworkError;
        r.error = QStringLiteral("could not reach the SMS gateway: %1").arg(scrub(reply->errorString()));
        return r;
    }
    if (raw.isEmpty()) {
        r.status = SmsResult::Status::Refused;
        r.error = QStringLiteral("the SMS gateway gave an empty reply");
        return r;
    }
    // The marker is looked for in the reply as it came; what it says is scrubbed after the
    // JSON is decoded, since the decoding can spell the key plain again.
    if (const QString marked = errorMarkerOf(raw); !marked.isEmpty()) {
        r.status = SmsResult::Status::Refused;
        r.error = QStringLiteral("the SMS gateway did not send the message: %1").arg(excerpt(scrub(marked)));
        return r;
    }
    r.status = SmsResult::Status::Sent;
    return r;
}

void SmsGateway::send(const SmsMessage& message, Done done)
{
    SmsResult refused;
    if (const QString p = m_config.problem(); !p.isEmpty()) {
        refused.status = SmsResult::Status::NotConfigured;
        refused.error = p;
    } else if (const QString q = smsMessageProblem(message); !q.isEmpty()) {
        refused.status = SmsResult::Status::BadRequest;
        refused.error = q;
    }
    if (!refused.error.isEmpty()) {
        if (refused.status == SmsResult::Status::NotConfigured)
            logWarning(QStringLiteral("SMS not sent: %1").arg(refused.error));
        // Deferred to the event loop so that done does not run inside send, just as with a real
        // reply. Being tied to this object, it is dropped if the gateway is destroyed first.
        QTimer::singleShot(0, this, [refused, done] { done(refused); });
        return;
    }

    QNetworkRequest request(endpoint(m_config));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // A redirect would carry the key to wherever it points: take it as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_nam->post(request, smsFormBody(m_config.authKey, message));

    // Shared by both handlers. It must be set before abort, because abort emits finished at once
    // and that handler then has to tell a timeout from other failures.
    auto timedOut = std::make_shared<bool>(false);
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const int limit = m_config.timeoutMs;
    // With the gateway as context, a gateway destroyed while waiting never calls done. The limit
    // is shown in seconds to three digits: 1500 ms reads "1.5".
    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, limit, done] {
        SmsResult r;
        if (*timedOut) {
            r.status = SmsResult::Status::Timeout;
            r.error = QStringLiteral("the SMS gateway did not answer within %1 seconds")
                          .arg(QString::number(limit / 1000.0, 'g', 3));
        } else {
            r = resultOf(reply);
        }
        // Deleted later because the reply is still emitting its signal; the timer is its child and
        // goes with it.
        reply->deleteLater();
        if (!r.ok())
            logWarning(QStringLiteral("SMS not sent: %1").arg(logText(r)));
        done(r);
    });
    timer->start(limit);
}

QString SmsGateway::logText(const SmsResult& r) const
{
    // The gateway's reply may quote the key in a form no scrub foresaw: the log gets the
    // outcome only, never the reply's words.
    if (r.status == SmsResult::Status::Refused)
        return r.httpStatus != 0 ? QStringLiteral("the SMS gateway refused the message (HTTP status %1)").arg(r.httpStatus)
                                 : QStringLiteral("the SMS gateway refused the message");
    return scrub(r.error);
}

// Blocks the caller but keeps handling events, so other slots can run before it returns.
SmsResult SmsGateway::sendAndWait(const SmsMessage& message)
{
    // This preset is what the caller gets when the loop ends without an outcome, as when the
    // gateway is destroyed during the wait.
    SmsResult result;
    result.status = SmsResult::Status::NetworkError;
    result.error = QStringLiteral("the sending was cancelled");
    bool finished = false;
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    send(message, [&](const SmsResult& r) {
        result = r;
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return result;
}

}  // namespace kesta::net
