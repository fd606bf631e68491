/*
 * Supplies the default way a store drops its oldest draws, and words the sentences around a write
 * to the history. The default joins stored and fresh draws in one list, trims its front and passes
 * the rest to the virtual store() as a replacement. The texts are only built here, except that
 * tellUnlessTextWritten also shows its own.
 */
#include "common/history/historygame.h"

#include "common/platform/prompter.h"

#include <QDir>

#include <algorithm>
#include <cstddef>

namespace common {
inline namespace history {

Status HistoryStore::storeDroppingOldest(const std::vector<Draw>& fresh, int drop) {
    // Dropping the oldest changes every omission figure after them: the
    // newest draws are stored anew, as a whole import of them would be.
    std::vector<Draw> all = storedDraws();
    all.insert(all.end(), fresh.begin(), fresh.end());
    // The fresh draws are already in the list, so the drop counts over both: 3 stored, 2 fresh and
    // a drop of 4 leave only the last fresh one. The clamp keeps the end iterator inside the list.
    all.erase(all.begin(), all.begin() + std::clamp<std::ptrdiff_t>(drop, 0, static_cast<std::ptrdiff_t>(all.size())));
    return store(all, true);
}

namespace {

QString storedDrawsText(long long shown, long long stored) {
    if (stored <= 0) return {};
    if (stored <= shown) return QStringLiteral("现有的全部%1期历史号码").arg(stored);
    return QStringLiteral("现有的全部%1期历史号码(显示的%2期和更早的%3期)").arg(stored).arg(shown).arg(stored - shown);
}

}  // namespace

QString replacedDrawsSentence(long long shown, long long stored, const QString& lead) {
    const QString what = storedDrawsText(shown, stored);
    return what.isEmpty() ? QString() : lead + what + QStringLiteral("。");
}

QString replacedDrawsSentence(const HistoryStore& store, const QString& lead) {
    return replacedDrawsSentence(store.drawCount(), store.storedRows(), lead);
}

QString storeFailureText(const Status& st) {
    return QStringLiteral("历史号码未能保存，原有历史号码保持不变。\n") + st.message;
}

QString textNotWrittenText(const QString& textPath) {
    return QStringLiteral("历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
        .arg(QDir::toNativeSeparators(textPath));
}

void tellUnlessTextWritten(bool written, const QString& textPath) {
    if (!written) plat::prompter().message(textNotWrittenText(textPath), plat::mb::OKOnly | plat::mb::Exclamation);
}

}  // namespace history
}  // namespace common
