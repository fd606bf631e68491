#include "zonepick/analysis/drawtables.h"

#include <algorithm>

namespace zonepick::analysis {

using common::CellColour;
using common::TableSheet;

namespace {

constexpr int kBuckets = 5;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

void spell(TableSheet& s, int row, int firstCol, std::initializer_list<const char*> chars) {
    int c = firstCol;
    for (const char* ch : chars) s.setText(row, c++, QString::fromUtf8(ch));
}

void writeIssue(TableSheet& s, int row, std::int32_t issue) { s.setText(row, 0, QString::number(issue)); }

bool inRange(int n, int size) { return n >= 1 && n <= size; }

template <std::size_t N>
void sortAscending(std::array<int, N>& a, int count) {
    count = std::min(count, int(N));
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && a[std::size_t(j - 1)] > a[std::size_t(j)]; --j)
            std::swap(a[std::size_t(j - 1)], a[std::size_t(j)]);
}

// A count table: column 0 the issues, columns 1..top + 1 the counts 0..top.
TableSheet countTable(int draws, int top) {
    TableSheet s(draws + 2, top + 2);
    s.setColumnWidthTwips(0, 1000);
    for (int c = 1; c <= top + 1; ++c) {
        s.setColumnWidthTwips(c, 320);
        s.setText(1, c, common::smallNumberText(c - 1));
    }
    s.setText(1, 0, text("个数"));
    s.setText(2, 0, text("期数"));
    return s;
}

// Counters per number of the front and the back zone: in the whole draw a
// back number never shares the counter of a front number of the same value.
struct ZoneCounters {
    std::vector<int> front, back;
    ZoneCounters(int Bitnum, int BitnumHou)
        : front(std::size_t(std::max(Bitnum, 0) + 1), 0), back(std::size_t(std::max(BitnumHou, 0) + 1), 0) {}
};

// The bucket tables of the appearances and the omissions: five groups of
// `cells` count cells, each closed by a blue separator column.
struct BucketLayout {
    int cells = 6;
    int stride = 7;
    int cols() const { return kBuckets * stride + 1; }
    int first(int k) const { return stride * k + 1; }
    int last(int k) const { return stride * k + cells; }
    int separator(int k) const { return stride * (k + 1); }
};

BucketLayout bucketLayout(int zone) {
    BucketLayout l;
    l.cells = std::max(6, zoneNumberCount(zone) + 1);
    l.stride = l.cells + 1;
    return l;
}

TableSheet bucketSheet(const BucketLayout& l, int rows, const char* corner) {
    TableSheet s(rows, l.cols());
    s.setColumnWidthTwips(0, 800);
    for (int c = 1; c < l.cols(); ++c) s.setColumnWidthTwips(c, 280);
    s.setText(0, 0, text(corner));
    s.setText(1, 0, text("期号"));
    for (int k = 0; k < kBuckets; ++k) {
        s.setColumnWidthTwips(l.separator(k), 80);
        s.paintColumn(l.separator(k), CellColour::Blue);
        for (int c = 0; c < l.cells; ++c) s.setText(1, l.first(k) + c, common::smallNumberText(c));
        s.setText(0, l.first(k) + 1, common::smallNumberText(k));
        if (k < kBuckets - 1) {
            s.setText(0, l.first(k) + 3, text("次"));
        } else {
            s.setText(0, l.first(k) + 3, text("以"));
            s.setText(0, l.first(k) + 4, text("上"));
        }
    }
    return s;
}

}  // namespace

std::vector<TableDraw> tableDraws(const state::DrawHistory& h) {
    const int n = std::clamp(h.DrawCount, 0, h.HistoryDraws.rows() - 1);
    std::vector<TableDraw> out(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
        const auto& row = h.HistoryDraws.row(r);
        TableDraw& d = out[std::size_t(r - 1)];
        d.issue = row[0];
        for (int k = 0; k < 7; ++k) d.numbers[std::size_t(k)] = row[std::size_t(k + 1)];
    }
    return out;
}

int zoneNumberCount(int zone) {
    switch (zone) {
    case state::FrontZone: return 5;
    case state::BackZone: return 2;
    case state::WholeZone: return 7;
    default: return 0;
    }
}

TakenNumbers takenNumbers(const TableDraw& d, int zone, int Bitnum, int BitnumHou) {
    TakenNumbers t;
    if (zone == state::FrontZone || zone == state::WholeZone)
        for (int k = 0; k < 5; ++k)
            if (const int n = d.numbers[std::size_t(k)]; inRange(n, Bitnum)) t.front[std::size_t(t.frontCount++)] = n;
    if (zone == state::BackZone || zone == state::WholeZone)
        for (int k = 5; k < 7; ++k)
            if (const int n = d.numbers[std::size_t(k)]; inRange(n, BitnumHou)) t.back[std::size_t(t.backCount++)] = n;
    // Stored draws are ascending; one that is not must not miscount.
    sortAscending(t.front, t.frontCount);
    sortAscending(t.back, t.backCount);
    return t;
}

int edgeCount(std::span<const int> prev, std::span<const int> cur) {
    std::size_t p = 0, c = 0;
    int count = 0;
    while (p < prev.size() && c < cur.size()) {
        if (prev[p] < cur[c] - 1) {
            ++p;
        } else if (prev[p] > cur[c] + 1) {
            ++c;
        } else {
            if (prev[p] != cur[c]) ++count;
            ++p, ++c;
        }
    }
    return count;
}

int repeatCount(std::span<const int> prev, std::span<const int> cur) {
    std::size_t p = 0, c = 0;
    int count = 0;
    while (p < prev.size() && c < cur.size()) {
        if (prev[p] < cur[c]) {
            ++p;
        } else if (prev[p] > cur[c]) {
            ++c;
        } else {
            ++count;
            ++p, ++c;
        }
    }
    return count;
}

int consecutiveCount(std::span<const int> numbers, int step) {
    int count = 0;
    for (std::size_t k = 1; k < numbers.size(); ++k) count += numbers[k - 1] + step == numbers[k];
    return count;
}

double parityHalf(int zone, int Bitnum, int BitnumHou) { return (zone == state::BackZone ? BitnumHou : Bitnum) / 2.0; }

bool ofParityKind(int n, int kind, double half) {
    switch (kind) {
    case 0: return n % 2 == 1;
    case 1: return n % 2 == 0;
    case 2: return n > half;
    case 3: return n <= half;
    default: return false;
    }
}

int FiveIntervals::of(int n) const {
    if (!inRange(n, size)) return -1;
    return int((long long)(n - 1) * 5 / size);
}

FiveIntervals fiveIntervals(int size) {
    FiveIntervals iv;
    iv.size = std::max(size, 0);
    iv.low.fill(0);
    iv.high.fill(0);
    for (int n = iv.size; n >= 1; --n) iv.low[std::size_t(iv.of(n))] = n;
    for (int n = 1; n <= iv.size; ++n) iv.high[std::size_t(iv.of(n))] = n;
    return iv;
}

int intervalZoneSize(int zone, int Bitnum, int BitnumHou) { return zone == state::BackZone ? BitnumHou : Bitnum; }

TableSheet appearanceTable(const TableInput& in) {
    const int draws = int(in.draws.size());
    const BucketLayout l = bucketLayout(in.zone);
    TableSheet s = bucketSheet(l, draws + 3, "出现次");
    ZoneCounters window(in.Bitnum, in.BitnumHou);
    std::array<long long, kBuckets> totals{};
    auto taken = [&](int i) { return takenNumbers(in.draws[std::size_t(i)], in.zone, in.Bitnum, in.BitnumHou); };
    for (int i = 0; i < draws; ++i) {
        const TakenNumbers t = taken(i);
        std::array<int, kBuckets> counts{};
        // The window holds the ten draws before this one.
        for (int n : t.frontNumbers()) ++counts[std::size_t(std::min(window.front[std::size_t(n)], 4))];
        for (int n : t.backNumbers()) ++counts[std::size_t(std::min(window.back[std::size_t(n)], 4))];
        for (int n : t.frontNumbers()) ++window.front[std::size_t(n)];
        for (int n : t.backNumbers()) ++window.back[std::size_t(n)];
        if (i >= 10) {
            const TakenNumbers old = taken(i - 10);
            for (int n : old.frontNumbers()) --window.front[std::size_t(n)];
            for (int n : old.backNumbers()) --window.back[std::size_t(n)];
        }
        const int row = i + 2;
        writeIssue(s, row, in.draws[std::size_t(i)].issue);
        for (int k = 0; k < kBuckets; ++k) {
            totals[std::size_t(k)] += counts[std::size_t(k)];
            s.markCountCell(row, l.first(k), counts[std::size_t(k)], l.cells - 1);
        }
    }
    const int row = draws + 2;
    s.setText(row, 0, text("前期总计"));
    for (int k = 0; k < kBuckets; ++k) s.writeDigitCells(row, l.last(k), totals[std::size_t(k)]);
    return s;
}

namespace {

template <typename Count>
TableSheet previousDrawTable(const TableInput& in, std::initializer_list<const char*> heading, Count count) {
    const int draws = int(in.draws.size());
    TableSheet s = countTable(draws, 7);
    spell(s, 0, 1, heading);
    TakenNumbers prev;
    for (int i = 0; i < draws; ++i) {
        const TakenNumbers cur = takenNumbers(in.draws[std::size_t(i)], in.zone, in.Bitnum, in.BitnumHou);
        if (i > 0) {
            const int c = count(prev.frontNumbers(), cur.frontNumbers()) + count(prev.backNumbers(), cur.backNumbers());
            writeIssue(s, i + 2, in.draws[std::size_t(i)].issue);
            s.markCountCell(i + 2, 1, c, 7);
        }
        prev = cur;
    }
    return s;
}

}  // namespace

TableSheet edgeTable(const TableInput& in) {
    return previousDrawTable(in, {"上", "期", "边", "号", "个", "数"}, edgeCount);
}

TableSheet repeatTable(const TableInput& in) {
    return previousDrawTable(in, {"重", "上", "期", "号", "个", "数"}, repeatCount);
}

TableSheet consecutiveTable(const TableInput& in, int step) {
    const int draws = int(in.draws.size());
    TableSheet s = countTable(draws, 6);
    spell(s, 0, 2, {"连", "号", "个", "数"});
    for (int i = 0; i < draws; ++i) {
        // The front numbers, whatever the zone.
        const TakenNumbers t = takenNumbers(in.draws[std::size_t(i)], state::FrontZone, in.Bitnum, in.BitnumHou);
        writeIssue(s, i + 2, in.draws[std::size_t(i)].issue);
        s.markCountCell(i + 2, 1, consecutiveCount(t.frontNumbers(), step), 6);
    }
    return s;
}

TableSheet parityTable(const TableInput& in, int kind) {
    const int draws = int(in.draws.size());
    // Counts 0..6, and 0..7 for the seven numbers of the whole draw.
    const int top = std::max(6, zoneNumberCount(in.zone));
    TableSheet s = countTable(draws, top);
    static const char* const kinds[] = {"奇", "偶", "大", "小"};
    if (kind >= 0 && kind < 4) s.setText(0, 2, text(kinds[kind]));
    spell(s, 0, 3, {"数", "个", "数"});
    const double half = parityHalf(in.zone, in.Bitnum, in.BitnumHou);
    for (int i = 0; i < draws; ++i) {
        const TakenNumbers t = takenNumbers(in.draws[std::size_t(i)], in.zone, in.Bitnum, in.BitnumHou);
        int count = 0;
        for (int n : t.frontNumbers()) count += ofParityKind(n, kind, half);
        for (int n : t.backNumbers()) count += ofParityKind(n, kind, half);
        writeIssue(s, i + 2, in.draws[std::size_t(i)].issue);
        s.markCountCell(i + 2, 1, count, top);
    }
    return s;
}

TableSheet intervalTable(const TableInput& in) {
    const int draws = int(in.draws.size());
    // Count cells 0..cells - 1, and the separator that closes the group holds
    // the count `cells`: 5 for five numbers, 7 for the whole draw.
    const int cells = std::max(5, zoneNumberCount(in.zone));
    const int stride = cells + 1;
    const int cols = kBuckets * stride + 1;
    TableSheet s(draws + 4, cols);
    s.setColumnWidthTwips(0, 800);
    for (int c = 1; c < cols; ++c) s.setColumnWidthTwips(c, 280);
    s.setText(0, 0, text("区间"));
    s.setText(1, 0, text("期号"));
    const FiveIntervals iv = fiveIntervals(intervalZoneSize(in.zone, in.Bitnum, in.BitnumHou));
    for (int k = 0; k < kBuckets; ++k) {
        const int first = stride * k + 1;
        s.setColumnWidthTwips(first + cells, 80);
        s.paintColumn(first + cells, CellColour::Blue);
        for (int c = 0; c <= cells; ++c) s.setText(1, first + c, common::smallNumberText(c));
        s.setText(0, first + 1, QString::number(iv.low[std::size_t(k)]));
        s.setText(0, first + 2, QStringLiteral("~"));
        s.setText(0, first + 3, QString::number(iv.high[std::size_t(k)]));
    }
    std::array<long long, kBuckets> totals{}, lastTen{};
    for (int i = 0; i < draws; ++i) {
        const TakenNumbers t = takenNumbers(in.draws[std::size_t(i)], in.zone, in.Bitnum, in.BitnumHou);
        std::array<int, kBuckets> counts{};
        // Back numbers of the whole draw fall into the front zone's intervals.
        for (int n : t.frontNumbers())
            if (const int g = iv.of(n); g >= 0) ++counts[std::size_t(g)];
        for (int n : t.backNumbers())
            if (const int g = iv.of(n); g >= 0) ++counts[std::size_t(g)];
        writeIssue(s, i + 2, in.draws[std::size_t(i)].issue);
        for (int k = 0; k < kBuckets; ++k) {
            totals[std::size_t(k)] += counts[std::size_t(k)];
            if (i >= draws - 10) lastTen[std::size_t(k)] += counts[std::size_t(k)];
            s.markCountCell(i + 2, stride * k + 1, counts[std::size_t(k)], cells);
        }
    }
    s.setText(draws + 2, 0, text("近十区间次"));
    s.setText(draws + 3, 0, text("区间总计"));
    for (int k = 0; k < kBuckets; ++k) {
        s.writeDigitCells(draws + 2, stride * k + cells, lastTen[std::size_t(k)]);
        s.writeDigitCells(draws + 3, stride * k + cells, totals[std::size_t(k)]);
    }
    return s;
}

namespace {

// How many of a zone's k numbers drawn from 1..size can share a last digit.
int mostOfOneTail(int size, int k) {
    int most = 0;
    for (int d = 0; d < 10; ++d) {
        int n = 0;
        for (int v = 1; v <= size; ++v) n += v % 10 == d;
        most = std::max(most, std::min(n, k));
    }
    return most;
}

int mostOfOneTail(const TableInput& in) {
    int most = 0;
    if (in.zone == state::FrontZone || in.zone == state::WholeZone) most += mostOfOneTail(in.Bitnum, 5);
    if (in.zone == state::BackZone || in.zone == state::WholeZone) most += mostOfOneTail(in.BitnumHou, 2);
    return most;
}

}  // namespace

TableSheet tailTable(const TableInput& in) {
    const int draws = int(in.draws.size());
    // Count cells 0..4, or as many as one tail can reach (0..6 in the whole
    // draw: four front numbers and both back numbers); a blue separator
    // opens each tail's group and one closes the last.
    const int cells = std::max(5, mostOfOneTail(in) + 1);
    const int stride = cells + 1;
    const int distinctFirst = stride * 10 + 2;  // the column of "1" different tail
    const int cols = distinctFirst + 7;
    TableSheet s(draws + 4, cols);
    s.setColumnWidthTwips(0, 800);
    for (int c = 1; c < cols; ++c) s.setColumnWidthTwips(c, 180);
    for (int d = 0; d <= 10; ++d) {
        s.setColumnWidthTwips(stride * d + 1, 40);
        s.paintColumn(stride * d + 1, CellColour::Blue);
    }
    for (int d = 0; d < 10; ++d) {
        s.setText(0, stride * d + 3, common::smallNumberText(d));
        s.setText(0, stride * d + 5, text("尾"));
        for (int c = 0; c < cells; ++c) s.setText(1, stride * d + 2 + c, common::smallNumberText(c));
    }
    spell(s, 0, distinctFirst + 1, {"尾", "数", "个", "数"});
    for (int j = 1; j <= 7; ++j) s.setText(1, distinctFirst + j - 1, common::smallNumberText(j));
    std::array<long long, 10> totals{}, lastTen{};
    for (int i = 0; i < draws; ++i) {
        const TakenNumbers t = takenNumbers(in.draws[std::size_t(i)], in.zone, in.Bitnum, in.BitnumHou);
        std::array<int, 10> counts{};
        for (int n : t.frontNumbers()) ++counts[std::size_t(n % 10)];
        for (int n : t.backNumbers()) ++counts[std::size_t(n % 10)];
        const int row = i + 2;
        writeIssue(s, row, in.draws[std::size_t(i)].issue);
        int distinct = 0;
        for (int d = 0; d < 10; ++d) {
            const int c = counts[std::size_t(d)];
            totals[std::size_t(d)] += c;
            if (i >= draws - 10) lastTen[std::size_t(d)] += c;
            s.markCountCell(row, stride * d + 2, c, cells - 1);
            distinct += c > 0;
        }
        // A draw without numbers has no tail to count, and no cell.
        if (distinct > 0) s.markCountCell(row, distinctFirst - 1, distinct, 7);
    }
    s.setText(draws + 2, 0, text("近十尾数次"));
    s.setText(draws + 3, 0, text("尾数次总计"));
    for (int d = 0; d < 10; ++d) {
        s.writeDigitCells(draws + 2, stride * d + 1 + cells, lastTen[std::size_t(d)]);
        s.writeDigitCells(draws + 3, stride * d + 1 + cells, totals[std::size_t(d)]);
    }
    return s;
}

TableSheet omissionTable(const TableInput& in) {
    const int draws = int(in.draws.size());
    const BucketLayout l = bucketLayout(in.zone);
    TableSheet s = bucketSheet(l, draws + 4, "遗漏");
    ZoneCounters omission(in.Bitnum, in.BitnumHou);
    std::array<long long, kBuckets> totals{}, lastTen{};
    for (int i = 0; i < draws; ++i) {
        const TakenNumbers t = takenNumbers(in.draws[std::size_t(i)], in.zone, in.Bitnum, in.BitnumHou);
        std::array<int, kBuckets> counts{};
        for (int n : t.frontNumbers()) ++counts[std::size_t(std::min(omission.front[std::size_t(n)], 4))];
        for (int n : t.backNumbers()) ++counts[std::size_t(std::min(omission.back[std::size_t(n)], 4))];
        for (int& o : omission.front) ++o;
        for (int& o : omission.back) ++o;
        for (int n : t.frontNumbers()) omission.front[std::size_t(n)] = 0;
        for (int n : t.backNumbers()) omission.back[std::size_t(n)] = 0;
        const int row = i + 2;
        writeIssue(s, row, in.draws[std::size_t(i)].issue);
        for (int k = 0; k < kBuckets; ++k) {
            totals[std::size_t(k)] += counts[std::size_t(k)];
            if (i >= draws - 10) lastTen[std::size_t(k)] += counts[std::size_t(k)];
            s.markCountCell(row, l.first(k), counts[std::size_t(k)], l.cells - 1);
        }
    }
    s.setText(draws + 2, 0, text("近十遗漏计"));
    s.setText(draws + 3, 0, text("遗漏总计"));
    for (int k = 0; k < kBuckets; ++k) {
        s.writeDigitCells(draws + 2, l.last(k), lastTen[std::size_t(k)]);
        s.writeDigitCells(draws + 3, l.last(k), totals[std::size_t(k)]);
    }
    return s;
}

}  // namespace zonepick::analysis
