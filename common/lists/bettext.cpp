/*
 * Turns the bytes of a bet file into text, then cuts that text into lines. Empty lines in between
 * are kept, so positions still match the file.
 */
#include "common/lists/bettext.h"

#include <QStringDecoder>

namespace common {
inline namespace lists {

QString decodeBetText(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error too, instead of waiting for more
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Not every Qt build has this codec; without it the system's encoding is used.
    QStringDecoder gb("GB18030");
    if (gb.isValid()) return gb.decode(bytes);
    return QString::fromLocal8Bit(bytes);
}

QStringList splitBetLines(const QString& text) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        out << text.mid(start, i - start);
        // The pair is one line end; otherwise an empty line would follow.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    if (start < text.size()) out << text.mid(start);
    return out;
}

}  // namespace lists
}  // namespace common
