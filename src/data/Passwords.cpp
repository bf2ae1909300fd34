/*
 * Makes and checks password hashes through libsodium, which is initialised on first use. Checking
 * needs no separate salt or cost settings, since the stored text carries them.
 */
#include "data/Passwords.h"

#include <sodium.h>

namespace kesta {

namespace {
bool ready()
{
    // Runs once per process; sodium_init gives 1 when the library was already initialised, which
    // counts as ready too.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

QString makePasswordHash(const QString& password)
{
    if (!ready())
        return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool looksLikePasswordHash(const QString& stored)
{
    // Strictly shorter, because crypto_pwhash_STRBYTES counts the closing zero byte.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() < crypto_pwhash_STRBYTES;
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    if (!ready() || !looksLikePasswordHash(storedHash))
        return false;
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

}  // namespace kesta
