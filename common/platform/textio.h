#pragma once
// Text files. What the programs write is UTF-8; what they read may be UTF-8
// (with or without a byte-order mark) or GB18030, the encoding of files made
// by the older Chinese Windows programs.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "common/platform/alias.h"

namespace common::platform {

// The whole file decoded: UTF-8 when the bytes are UTF-8 (a BOM is dropped;
// a character cut at the end or a stray byte becomes U+FFFD), UTF-16 when it
// starts with a UTF-16 BOM, GB18030 when the bytes are not UTF-8 at all.
// *ok is false (and the result empty) when the file cannot be read.
QString readText(const QString& path, bool* ok = nullptr);

// The lines of readText(): CRLF, LF and a lone CR all end a line; the empty
// piece after a final line end is not a line.
QStringList readLines(const QString& path, bool* ok = nullptr);

// The lines of a text already read, split as readLines does.
QStringList splitLines(const QString& text);

// Replaces the file with `text` in UTF-8 (no BOM) all at once: a reader sees
// the old or the new file, never a half-written one. Line ends are written as
// given. The folder must exist.
bool writeText(const QString& path, const QString& text);

// Bytes decoded as readText decodes a file's contents.
QString decodeText(const QByteArray& bytes);

// The encodings decodeText tells apart. A text read in pieces has its
// encoding guessed once, from its start, and every piece decoded with it:
// guessed piece by piece, a text with a few stray bytes reads one way here
// and another there.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Gb18030 };
struct TextGuess {
    TextEncoding encoding = TextEncoding::Utf8;
    qsizetype bom = 0;  // the bytes of the byte-order mark it starts with
};
// What decodeText would take `bytes` for.
TextGuess guessEncoding(QByteArrayView bytes);
// Bytes known to be in `encoding`, with no mark: a text cut after its line
// ends decodes piece by piece as it does whole.
QString decodeAs(QByteArrayView bytes, TextEncoding encoding);

}  // namespace common::platform
