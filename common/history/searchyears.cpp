/*
 * Turns the user's typed answer into a number of years from 2 to 10. The dialog comes back until
 * the answer parses or is blank, and only a parsed one is saved.
 */
#include "common/history/searchyears.h"

#include "common/platform/prompter.h"
#include "common/platform/settings.h"

namespace common {
inline namespace history {

std::optional<int> parseSearchYears(const QString& answer) {
    const QString t = answer.trimmed();
    // At most three characters keep v at 999 or below, so the arithmetic cannot overflow; "010"
    // still reads as 10.
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    int v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v < 2 || v > 10) return std::nullopt;
    return v;
}

int askSearchYears(const QString& userApp, int current) {
    for (;;) {
        const QString answer =
            plat::prompter().input(QStringLiteral("请输入需要统计的历史号码的年数（2~10中的任意自然数）"),
                                   QStringLiteral("设置年数"), QString::number(current));
        // Tested before parsing, which refuses a blank too: Cancel would otherwise bring the error
        // message and the question again.
        if (answer.trimmed().isEmpty()) return current;
        if (const auto v = parseSearchYears(answer)) {
            plat::SaveSetting(userApp, QStringLiteral("IniSetting"), QStringLiteral("IniSerchDay"),
                              QString::number(*v));
            return *v;
        }
        plat::prompter().message(
            QStringLiteral("为了保证时效性和提高计算效率，软件只能统计10年以内的数据，请输入2到10中的自然数。"),
            plat::mb::OKOnly, QStringLiteral("输入有误"));
    }
}

}  // namespace history
}  // namespace common
