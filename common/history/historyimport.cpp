#include "common/history/historyimport.h"

namespace common {

QString quotedLine(const QString& text) {
    constexpr int kLongest = 60;
    const QString t = text.size() > kLongest ? text.left(kLongest) + QStringLiteral("…") : text;
    return QStringLiteral("“") + t + QStringLiteral("”");
}

QString lineRef(int lineNo, const QString& text) {
    return QStringLiteral("第%1行 %2").arg(lineNo).arg(quotedLine(text));
}

}  // namespace common
