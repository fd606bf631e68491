#include "common/platform/password.h"

#include <sodium.h>

#include <QRegularExpression>

#include <stdexcept>

namespace common::platform {

namespace {

void initSodium() {
    // sodium_init is idempotent and thread-safe; the static keeps it to one call.
    static const int rc = sodium_init();
    if (rc < 0) throw std::runtime_error("libsodium could not be initialised");
}

// One spelling of each password: an accented letter typed composed or
// decomposed is the same password.
QByteArray passwordBytes(const QString& plain) { return plain.normalized(QString::NormalizationForm_C).toUtf8(); }

// The digest as the NUL-terminated ASCII libsodium reads, or empty when it
// is not one the program checks.
QByteArray digestBytes(const QString& stored) {
    if (!isCheckableDigest(stored)) return {};
    return stored.toLatin1();
}

// The length of `bytes` in base64 without padding, as libsodium writes a
// digest's salt and hash (of 32 bytes in every digest crypto_pwhash_str makes).
constexpr qsizetype base64Length(std::size_t bytes) { return qsizetype((bytes * 4 + 2) / 3); }
constexpr std::size_t kHashBytes = 32;

}  // namespace

QString hashPassword(const QString& plain) {
    initSodium();
    const QByteArray pw = passwordBytes(plain);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password digest failed (out of memory)");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& stored, const QString& plain) {
    const QByteArray digest = digestBytes(stored);
    if (digest.isEmpty()) return false;
    initSodium();
    const QByteArray pw = passwordBytes(plain);
    return crypto_pwhash_str_verify(digest.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) ==
           0;
}

bool isPasswordDigest(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool isCheckableDigest(const QString& stored) {
    if (stored.size() >= qsizetype(crypto_pwhash_STRBYTES)) return false;
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
        "\\$argon2id\\$v=19\\$m=([1-9][0-9]{0,9}),t=([1-9][0-9]{0,9}),p=1\\$([A-Za-z0-9+/]+)\\$([A-Za-z0-9+/]+)")));
    const QRegularExpressionMatch m = form.match(stored);
    if (!m.hasMatch() || m.capturedLength(3) != base64Length(crypto_pwhash_SALTBYTES) ||
        m.capturedLength(4) != base64Length(kHashBytes))
        return false;
    return m.captured(1).toULongLong() <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
           m.captured(2).toULongLong() <= crypto_pwhash_OPSLIMIT_INTERACTIVE;
}

bool passwordNeedsRehash(const QString& stored) {
    const QByteArray digest = digestBytes(stored);
    if (digest.isEmpty()) return true;
    initSodium();
    return crypto_pwhash_str_needs_rehash(digest.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

}  // namespace common::platform
