/*
 * Words what the user is told about a history text that was read. importReport collects sentences
 * in a fixed order, the outcome first and then what was dropped, numbered, reordered or skipped,
 * and joins them with line breaks. The refusal of a repeated issue quotes both lines through
 * lineRef, which shortens them with quotedLine.
 */
#include "common/history/historyimport.h"

#include "common/history/updateplan.h"

namespace common {
inline namespace history {

QString quotedLine(const QString& text) {
    constexpr int kLongest = 60;
    const QString t = text.size() > kLongest ? text.left(kLongest) + QStringLiteral("…") : text;
    return QStringLiteral("“") + t + QStringLiteral("”");
}

QString lineRef(int lineNo, const QString& text) {
    return QStringLiteral("第%1行 %2").arg(lineNo).arg(quotedLine(text));
}

QString importReport(const TextRead& r, bool append, std::int32_t lastIssueBefore, int drawsBefore,
                     const QString& badLines, int maxDraws, const QString& leaving) {
    QStringList parts;
    const int n = static_cast<int>(r.draws.size());
    // front() and back() need at least one draw, so the issue range is built only here; an empty
    // read gets a sentence saying nothing was stored.
    if (n > 0) {
        const QString range = issueRange(r.draws.front().issue, r.draws.back().issue);
        if (append)
            parts << QStringLiteral("已追加%1期历史号码(%2)。").arg(n).arg(range);
        else if (drawsBefore > 0)
            parts << QStringLiteral("已读入%1期历史号码(%2)，原有的历史号码已被替换。").arg(n).arg(range);
        else
            parts << QStringLiteral("已读入%1期历史号码(%2)。").arg(n).arg(range);
    } else if (append) {
        parts << (lastIssueBefore > 0 ? QStringLiteral("文本中没有比已有的最后一期(第%1期)更新的历史号码，没有追加。")
                                            .arg(lastIssueBefore)
                                      : QStringLiteral("文本中没有可以追加的历史号码，没有追加。"));
    } else {
        parts << QStringLiteral("文本中没有可以读入的历史号码，原有历史号码保持不变。");
    }
    // An append tells of leaving draws in the caller's words, even though its droppedOldest may be
    // set too; only a whole import words that count here.
    if (append && !leaving.isEmpty())
        parts << leaving;
    else if (!append && r.droppedOldest > 0)
        parts << QStringLiteral("文本中较早的%1期没有读入(历史号码最多%2期)。").arg(r.droppedOldest).arg(maxDraws);
    // An append whose draws all repeat stored ones is still marked numbered, but nothing received
    // a number, hence the check on n.
    if (r.numbered && n > 0)
        parts << (append ? QStringLiteral("文本中没有期号，各期按顺序接在已有的最后一期之后编号。")
                         : QStringLiteral("文本中没有期号，各期按顺序从1开始编号。"));
    if (r.reordered)
        parts << QStringLiteral("文本中的各期不是按期号从旧到新排列的(例如从新到旧)，已按期号从旧到新存入。");
    if (r.alreadyStored > 0)
        parts << QStringLiteral("文本开头的%1期与已有的最后%1期号码相同，已跳过。").arg(r.alreadyStored);
    if (r.olderLines > 0)
        parts << QStringLiteral("有%1行的期号不晚于已有的最后一期(第%2期)，已跳过。")
                     .arg(r.olderLines)
                     .arg(lastIssueBefore);
    if (r.mergedLines > 0)
        parts << QStringLiteral("有%1行与前面一行的期号和号码都相同，只读入一次。").arg(r.mergedLines);
    if (!badLines.isEmpty()) parts << badLines;
    return parts.join(QLatin1Char('\n'));
}

QString repeatedIssueText(std::int32_t issue, int firstLine, const QString& firstText, int line, const QString& text) {
    // The two quoted lines go in through one arg() call, which fills both places in a single pass:
    // a "%3" inside the user's own text is not taken for a placeholder.
    return QStringLiteral("文本中第%1期出现了两次，号码却不同：\n%2\n%3\n每一期只能有一组号码，请改正文本后再读入。\n")
               .arg(issue)
               .arg(lineRef(firstLine, firstText), lineRef(line, text)) +
           QStringLiteral("原有历史号码保持不变。");
}

}  // namespace history
}  // namespace common
