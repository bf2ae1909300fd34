/*
 * Checks password hashing as a round trip: a stored hash verifies only against the exact text it
 * was made from, case and trailing space included.
 */
#include <gtest/gtest.h>

#include "data/Passwords.h"

using namespace kesta;

TEST(Passwords, SaltedCaseSensitiveAndOnlyRealHashesVerify)
{
    const QString a = makePasswordHash(QStringLiteral("Secret"));
    const QString b = makePasswordHash(QStringLiteral("Secret"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);  // a new salt each time
    EXPECT_FALSE(a.contains(QStringLiteral("Secret")));
    EXPECT_TRUE(verifyPassword(QStringLiteral("Secret"), a));
    // Both hashes verify though they differ, so the salt must travel inside the stored string.
    EXPECT_TRUE(verifyPassword(QStringLiteral("Secret"), b));
    EXPECT_FALSE(verifyPassword(QStringLiteral("secret"), a));
    EXPECT_FALSE(verifyPassword(QStringLiteral("Secret "), a));
    EXPECT_FALSE(verifyPassword(QString(), a));

    // Values that are no stored hash verify nothing, not even their own text.
    for (const QString& stored : {QString(), QStringLiteral("Secret"), QStringLiteral("$argon2id$broken")})
        EXPECT_FALSE(verifyPassword(stored, stored)) << stored.toStdString();

    // An empty password gets a real hash that verifies, unlike the empty stored string above,
    // which rejects even an empty password.
    const QString empty = makePasswordHash(QString());
    EXPECT_TRUE(verifyPassword(QString(), empty));
    EXPECT_FALSE(verifyPassword(QStringLiteral(" "), empty));
}
