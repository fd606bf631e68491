/*
 * Runs passwords through hashPassword and verifyPassword, and checks the two functions that judge
 * a stored string, isPasswordDigest and passwordNeedsRehash. The inputs range over empty,
 * non-Latin and very long passwords, two Unicode spellings of one letter, and stored values that
 * are plain text or damaged. The tests share no state: whichever needs a digest makes its own.
 */
#include "common/platform/password.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace plat;

namespace {

TEST(Password, VerifiesOnlyTheRightPassword) {
    const QStringList passwords = {"secret", "", "密码123", "pässwörd", QString(200, 'x')};
    for (const QString& pw : passwords) {
        SCOPED_TRACE(pw.toStdString());
        const QString stored = hashPassword(pw);
        EXPECT_TRUE(isPasswordDigest(stored)) << stored.toStdString();
        // Every string contains the empty one, so the check that the password does not show in its
        // digest means nothing for "".
        if (!pw.isEmpty()) {
            EXPECT_FALSE(stored.contains(pw));
        }
        EXPECT_TRUE(verifyPassword(stored, pw));
        EXPECT_FALSE(verifyPassword(stored, pw + "x"));
        // Upper-casing is a wrong password only if it changes something: "secret" is tried as
        // "SECRET", while "" and "密码123" equal their upper case and get a trailing space instead.
        EXPECT_FALSE(verifyPassword(stored, pw.toUpper() == pw ? pw + " " : pw.toUpper()));
        EXPECT_FALSE(passwordNeedsRehash(stored));
    }
}

TEST(Password, EachDigestHasItsOwnSalt) {
    const QString a = hashPassword("张三的密码");
    const QString b = hashPassword("张三的密码");
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword(a, "张三的密码"));
    EXPECT_TRUE(verifyPassword(b, "张三的密码"));
    EXPECT_FALSE(verifyPassword(a, "李四的密码"));
}

TEST(Password, ComposedAndDecomposedLettersAreOnePassword) {
    const QString composed = QString::fromUtf8("caf\xC3\xA9");     // é as one code point
    const QString decomposed = QString::fromUtf8("cafe\xCC\x81");  // e + combining acute
    ASSERT_NE(composed, decomposed);
    EXPECT_TRUE(verifyPassword(hashPassword(composed), decomposed));
}

TEST(Password, PlainAndDamagedValuesNeverVerify) {
    // A legacy plain value is not a digest, even when it equals the password.
    EXPECT_FALSE(isPasswordDigest("secret"));
    EXPECT_FALSE(verifyPassword("secret", "secret"));
    EXPECT_FALSE(isPasswordDigest(""));
    EXPECT_FALSE(verifyPassword("", ""));
    EXPECT_TRUE(passwordNeedsRehash("secret"));

    const QString good = hashPassword("pw");
    // Prefix alone, prefix with junk, cut by four characters, lengthened by a little and by a lot,
    // first character changed, and a non-ASCII character appended.
    for (const QString& bad :
         {QString("$argon2id$"), QString("$argon2id$garbage"), good.left(good.size() - 4), good + "AAAA",
          QString(good).replace(0, 1, "#"), good + QString(200, 'A'), QString(good).append(QChar(0x4E2D))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(verifyPassword(bad, "pw"));
    }
}

}  // namespace
