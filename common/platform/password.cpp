#include "common/platform/password.h"

#include <sodium.h>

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
// cannot be one.
QByteArray digestBytes(const QString& stored) {
    if (!isPasswordDigest(stored) || stored.size() >= qsizetype(crypto_pwhash_STRBYTES)) return {};
    for (QChar c : stored)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e) return {};
    return stored.toLatin1();
}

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

bool passwordNeedsRehash(const QString& stored) {
    const QByteArray digest = digestBytes(stored);
    if (digest.isEmpty()) return true;
    initSodium();
    return crypto_pwhash_str_needs_rehash(digest.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

}  // namespace common::platform
