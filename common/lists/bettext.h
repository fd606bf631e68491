#pragma once
// Text files of bets, one bet a line, as both programs read them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace common {
inline namespace lists {

// UTF-8 when the bytes are valid UTF-8, GB18030 otherwise.
QString decodeBetText(const QByteArray& bytes);
// Lines end at CR LF or a lone CR (and at a lone LF); a last line without an
// end counts too.
QStringList splitBetLines(const QString& text);

}  // namespace lists
}  // namespace common
