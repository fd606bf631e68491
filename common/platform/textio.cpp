#include "common/platform/textio.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace common::platform {

namespace {

// Walks UTF-8: `ok(from, to)` for each run of well-formed text, `fault()` for
// each byte that starts no sequence and each sequence cut short. Returns the
// number of well-formed sequences of two bytes or more.
template <typename Ok, typename Fault>
qsizetype walkUtf8(QByteArrayView bytes, Ok ok, Fault fault) {
    qsizetype sequences = 0;
    const qsizetype n = bytes.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    qsizetype run = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        int k = len == 0 ? 0 : 1;
        for (; k > 0 && k < len && i + k < n; ++k) {
            const unsigned char x = at(i + k);
            if (k == 1 ? (x < lo || x > hi) : (x < 0x80 || x > 0xBF)) break;
        }
        if (len > 0 && k == len) {
            ++sequences;
            i += len;
            continue;
        }
        ok(run, i);
        fault();
        i += std::max(k, 1);
        run = i;
    }
    ok(run, n);
    return sequences;
}

// UTF-8 with one U+FFFD for each fault. A U+FEFF is a character wherever
// it stands: fromUtf8 would drop it at the start of each run.
QString decodeUtf8Replacing(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    walkUtf8(
        bytes,
        [&](qsizetype from, qsizetype to) {
            QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            out += dec.decode(bytes.sliced(from, to - from));
        },
        [&] { out += QChar::ReplacementCharacter; });
    return out;
}

}  // namespace

TextGuess guessEncoding(QByteArrayView bytes) {
    // A BOM says UTF-8 even if a stray byte is wrong.
    if (bytes.startsWith("\xEF\xBB\xBF")) return {TextEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE")) return {TextEncoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF")) return {TextEncoding::Utf16BE, 2};
    // UTF-8 with a fault or two (a character cut at the end, a stray byte) is
    // still UTF-8: only the faulty bytes become replacement characters. A
    // GB18030 text is faulty as UTF-8 nearly everywhere.
    qsizetype faults = 0;
    const qsizetype sequences = walkUtf8(
        bytes, [](qsizetype, qsizetype) {}, [&] { ++faults; });
    if (faults <= 1 || faults * 16 <= sequences) return {TextEncoding::Utf8, 0};
    // Without ICU there is no GB18030; keep what UTF-8 gives rather than nothing.
    static const bool haveGb = QStringDecoder("GB18030").isValid();
    return {haveGb ? TextEncoding::Gb18030 : TextEncoding::Utf8, 0};
}

QString decodeAs(QByteArrayView bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        QStringDecoder dec(encoding == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::ConvertInitialBom);
        return dec.decode(bytes);
    }
    case TextEncoding::Gb18030: {
        QStringDecoder gb("GB18030");
        if (gb.isValid()) return gb.decode(bytes);
        break;
    }
    case TextEncoding::Utf8: break;
    }
    return decodeUtf8Replacing(bytes);
}

QString decodeText(const QByteArray& bytes) {
    const TextGuess guess = guessEncoding(bytes);
    return decodeAs(QByteArrayView(bytes).sliced(guess.bom), guess.encoding);
}

QString readText(const QString& path, bool* ok) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (ok) *ok = f.error() == QFileDevice::NoError;
    return decodeText(bytes);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

QStringList readLines(const QString& path, bool* ok) { return splitLines(readText(path, ok)); }

bool writeText(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace common::platform
