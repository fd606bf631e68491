/*
 * Holds the rules of the digit lists that need no window: names, building, progress, paging, flag
 * operations and texts. For a build, chosenDigits turns the selection into one vector per
 * position, betCount and betOrder work on those vectors, and buildFromDigits stores the result.
 * The lists are opened through common::openList, and source and position count together decide
 * which table and kind are used.
 */
#include "digitpick/lists/digitlist.h"

#include "common/platform/numbers.h"

#include <algorithm>
#include <climits>

namespace digitpick::lists {

QString formName(ListSource s) {
    switch (s) {
    case ListSource::Generated: return QStringLiteral("GAgan");
    case ListSource::Recalled: return QStringLiteral("GAganMb");
    case ListSource::ReadFromText: return QStringLiteral("GAganRead");
    case ListSource::GroupTemplate: return QStringLiteral("GAganZhMb");
    }
    return {};
}

// Generated and Recalled share one table, so the recalled window shows what the last build left;
// the other two sources have their own and are not touched by a build.
QString listTable(ListSource s) {
    switch (s) {
    case ListSource::Generated:
    case ListSource::Recalled: return QStringLiteral("zuhe");
    case ListSource::ReadFromText: return QStringLiteral("zuheRead");
    case ListSource::GroupTemplate: return QStringLiteral("zuheMoban");
    }
    return {};
}

common::ListKind digitKind(int positions) {
    return {betlist::Shape::digits(std::clamp(positions, 3, state::cap::MaxPositions)), false};
}

std::shared_ptr<StoredList> openDigitList(const QString& databasePath, ListSource source, int positions) {
    return common::openList(databasePath, listTable(source), digitKind(positions));
}

// ---------------------------------------------------------------- building

std::vector<std::vector<int>> chosenDigits(const state::DigitSelection& s, int positions) {
    // A position without a digit still adds an empty vector, so the outer size stays the position
    // count and betCount comes to 0 instead of skipping that position.
    std::vector<std::vector<int>> out;
    for (int p = 1; p <= std::clamp(positions, 0, state::cap::MaxPositions); ++p) {
        std::vector<int> digits;
        // The stored count is brought into range first, so that k never asks for more digits than
        // a position can have.
        const int n = std::clamp(s.ChosenDigitCounts[p], 0, state::cap::Digits);
        for (int k = 1; k <= n; ++k) digits.push_back(s.ChosenDigits(p, k));
        out.push_back(std::move(digits));
    }
    return out;
}

long long betCount(const std::vector<std::vector<int>>& chosen) { return betlist::digitCount(chosen); }

betlist::Source betOrder(const std::vector<std::vector<int>>& chosen) { return betlist::digitChoices(chosen); }

// Never below 1, so it can be divided by: 50 bets give 1, 1000 bets give 15.
long long progressStep(long long n) { return std::max(1LL, n / 64); }

// `total` measures work, not bets, so `done` is first scaled to bets. With n = 1000, 1000 of 2000
// done stands for 500 bets, and 500 / 15 gives 33 units; the full bar is 66.
long long progressBarLength(long long n, long long done, long long total) {
    if (n <= 0 || total <= 0) return 0;
    done = std::clamp(done, 0LL, total);
    // Bets as far as the work has come, in 128-bit arithmetic: n * done may
    // pass 64 bits for the largest lists.
    const long long bets = (long long)((__int128)n * done / total);
    return bets / progressStep(n);
}

betlist::BuildResult buildFromDigits(StoredList& list, const std::vector<std::vector<int>>& chosen,
                                     const common::Progress& progress) {
    // The kind follows the number of chosen positions and is set before the build, which stores
    // bets of that shape.
    list.setKind(digitKind(int(chosen.size())));
    return list.build(betOrder(chosen), progress);
}

// ------------------------------------------------------------------- pages

std::optional<long long> pageFromText(const QString& text) {
    const auto page = common::parsePage(text);
    // Dividing the limit instead of multiplying the page keeps the test itself from overflowing; a
    // page that passes has page * PageSize within INT_MAX.
    if (!page || *page > (long long)INT_MAX / PageSize) return std::nullopt;
    return page;
}

// ---------------------------------------------------------- list operations

betlist::CommandResult applyFlagOp(betlist::BetList& list, FlagOp op) {
    switch (op) {
    case FlagOp::Reset: return list.resetAll();
    case FlagOp::Undo: return list.restoreUndoCopy();
    case FlagOp::InvertAll: return list.invertAll({});
    case FlagOp::InvertLast: return list.invertLast({});
    }
    return {};
}

betlist::CommandResult applyFlagOp(StoredList& list, FlagOp op) {
    // The inner call picks the BetList overload, so both kinds of list share one mapping of
    // operations.
    return list.run([op](betlist::BetList& l) { return applyFlagOp(l, op); });
}

// ---------------------------------------------------------- texts

QString initialCaption() { return QStringLiteral("复选组合情况排列总表（每页至多显示10000注）："); }

QString generatedCaption(long long count) {
    return QStringLiteral("复选组合情况排列总表合计：") + QString::number(count) + QStringLiteral("注");
}

QString recalledCaption(long long remaining) {
    return QStringLiteral("复选组合情况排列总表   合计：") + QString::number(remaining) + QStringLiteral("注");
}

QString refreshCaption(long long remaining) {
    return QStringLiteral("合计：") + QString::number(remaining) + QStringLiteral("注：");
}

QString manualCaption(long long remaining) {
    return QStringLiteral("复选组合情况排列总表（每页至多显示10000注，双击任意注可删除）   合计：") +
           QString::number(remaining) + QStringLiteral("注");
}

// The index column comes first, so position p has its header at index p: three positions give four
// headers.
QStringList positionHeaders(int positions) {
    QStringList h{QStringLiteral("号码索引")};
    for (int p = 1; p <= std::clamp(positions, 0, state::cap::MaxPositions); ++p) h << QStringLiteral("%1位").arg(p);
    return h;
}

int countBoxValue(const QString& text) {
    const double v = plat::leadingNumber(text);
    // Written as a negated comparison so that a NaN gives 0 as well.
    if (!(v > 0)) return 0;
    // The value is cut to 1e9 before rounding so that the result fits an int, and to 32767 after
    // it: 2.5 gives 2, 3.5 gives 4, 40000 gives 32767.
    return std::min(plat::roundHalfEven(std::min(v, 1e9)), 32767);
}

QString bigListQuestion(long long count) {
    return QStringLiteral("所选号码共可组成 %1 注，超过一百万注，生成需要较长时间和较多磁盘空间。\n是否继续生成？")
        .arg(count);
}

}  // namespace digitpick::lists
