#pragma once
// Stored password hashes: a random salt and the hash of salt and password in one text
// (Argon2id, self-describing). Letter case counts; nothing else is stored of a password.
#include <QString>

namespace kesta {

// A new stored hash of the password as passed (callers decide on trimming); empty when
// the hashing library could not run.
QString makePasswordHash(const QString& password);
// Whether the password is the one that was hashed; a stored value that is no hash
// (empty, or an old plain text) verifies nothing.
bool verifyPassword(const QString& password, const QString& storedHash);
bool looksLikePasswordHash(const QString& stored);

}  // namespace kesta
