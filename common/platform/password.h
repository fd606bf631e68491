#pragma once
// User passwords as salted one-way digests (Argon2id, libsodium's
// interactive limits). The stored value carries its own salt and parameters.

#include <QString>

#include "common/platform/alias.h"

namespace common::platform {

// A new digest of `plain`; two calls never give the same value. Throws
// std::runtime_error when the digest cannot be made (out of memory): an empty
// or plain value must never be stored in its place.
QString hashPassword(const QString& plain);

// True when `plain` matches a digest made by hashPassword. A stored value
// that is not a digest never matches: compare legacy plain values yourself,
// then store hashPassword(plain). A digest that is not checkable never
// matches either, and is never run.
bool verifyPassword(const QString& stored, const QString& plain);

// True for a digest ("$argon2..."), false for a legacy plain value.
bool isPasswordDigest(const QString& stored);

// True for a digest of the form hashPassword writes ("$argon2id$v=19$m=<KiB>,
// t=<passes>,p=1$<salt>$<hash>", its salt and hash of their lengths) whose
// memory and passes are at most those it uses now. The digest names the work
// its check takes: one edited by hand may ask for gigabytes or for hours, so
// any other digest is damaged and is never run.
bool isCheckableDigest(const QString& stored);

// True when a digest was made with weaker limits than hashPassword uses now.
bool passwordNeedsRehash(const QString& stored);

}  // namespace common::platform
