/*
 * Produces bet lists lazily and packs them into chunks. Making a source only captures its inputs
 * and works out a total; the bets appear when build calls its run, which pushes them in batches
 * through a sink until the sink returns false. The generating sources collect bets in Out, whose
 * last partial batch needs an explicit flush, and build copies each batch into Builder. Sources
 * can be wrapped, as playable does, and share a refusal text with build through a pointer.
 * Importing a stored table takes its own path: it reads rows, sets flags and reasons in one edit,
 * then attaches the list.
 */
#include "common/betlist/generate.h"

#include "common/platform/db.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace common::betlist {

// Fills the chunks of a new list; BetList is its friend.
struct Builder {
    std::shared_ptr<BetList::Numbers> numbers = std::make_shared<BetList::Numbers>();
    long long size = 0;
    // Starting at full makes the first add open a chunk, and leaves a list without bets with no
    // chunk at all.
    std::uint32_t fill = ChunkBets;  // bets in the last chunk

    void add(const Packed* bets, std::size_t n) {
        while (n) {
            // A batch may straddle chunks: with 100 places left, a batch of 4096 puts 100 bets
            // here and the rest in the next chunk.
            if (fill == ChunkBets) {
                numbers->chunks.emplace_back(ChunkBets);
                fill = 0;
            }
            const std::size_t take = std::min<std::size_t>(n, ChunkBets - fill);
            std::memcpy(numbers->chunks.back().data() + fill, bets, take * sizeof(Packed));
            fill += std::uint32_t(take);
            size += (long long)take;
            bets += take;
            n -= take;
        }
    }
    // Hands the chunks themselves to the list rather than a copy, so nothing may be added to this
    // builder afterwards.
    std::shared_ptr<BetList> finish(const QString& name, const Shape& shape, bool reasons) {
        // The last chunk keeps only its bets.
        if (!numbers->chunks.empty() && fill < ChunkBets) {
            // Chunks are allocated at full size while filling, so the bets are copied to an array
            // of exactly fill entries and the unused end is dropped.
            PageArray<Packed> tail(fill);
            std::memcpy(tail.data(), numbers->chunks.back().data(), fill * sizeof(Packed));
            numbers->chunks.back() = std::move(tail);
        }
        return std::make_shared<BetList>(name, shape, reasons, numbers, size);
    }
};

BuildResult build(const QString& name, const Shape& shape, const Source& source, plat::Database* db,
                  const Progress& progress, bool reasons) {
    BuildResult r;
    const long long total = source.total >= 0 ? source.total : 0;
    // Generation covers the first half of the scale and storing the second. With a total of 1000
    // the scale is 2000, and storing that is half done reports 1000 + 500 = 1500. The max keeps
    // the scale above zero for an empty or unknown total.
    const long long scale = 2 * std::max<long long>(total, 1);
    Builder b;
    bool cancelled = progress && !progress(0, scale);
    long long nextTick = ChunkBets;
    if (!cancelled && source.run)
        source.run([&](const Packed* bets, std::size_t n) {
            b.add(bets, n);
            if (progress && b.size >= nextTick) {
                nextTick = b.size + ChunkBets;
                // The min holds generation to its half of the scale when a source yields more than
                // it announced or announced nothing.
                if (!progress(std::min(b.size, total), scale)) {
                    cancelled = true;
                    return false;
                }
            }
            return true;
        });
    // Tested before cancellation, so a refusal is reported as a failure with its text. The outcome
    // is still the initial Failed here, and the half-filled builder is simply dropped.
    if (source.refusal && !source.refusal->isEmpty()) {
        r.error = *source.refusal;
        return r;
    }
    if (cancelled) {
        r.outcome = BuildResult::Cancelled;
        return r;
    }
    auto list = b.finish(name, shape, reasons);
    if (db) {
        const CommandResult w = list->attach(*db, [&](long long done, long long all) {
            // When attach reports a total of zero, the share stored counts as 0, which avoids a
            // division by zero.
            return !progress || progress(total + (all ? done * total / all : 0), scale);
        });
        if (w.outcome != CommandResult::Done) {
            r.outcome = w.outcome == CommandResult::Cancelled ? BuildResult::Cancelled : BuildResult::Failed;
            r.error = w.error;
            r.dbError = w.dbError;
            r.sqliteCode = w.sqliteCode;
            return r;
        }
    }
    // The answer is ignored because the list is already stored by now and can no longer be
    // cancelled.
    if (progress) progress(scale, scale);
    r.outcome = BuildResult::Built;
    r.count = list->size();
    r.list = std::move(list);
    return r;
}

Source playable(Source source, const Shape& game) {
    Source out;
    // Must be read before source is moved into the lambda below.
    out.total = source.total;
    // The lambda and the returned source share this string, so build can read what run wrote into
    // it.
    out.refusal = std::make_shared<QString>();
    out.run = [inner = std::move(source), game, refusal = out.refusal](const BetSink& sink) {
        if (!inner.run) return;
        long long before = 0;
        inner.run([&](const Packed* bets, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                // The check covers the batch before any of it is passed on, so a batch with a bad
                // bet never reaches the sink, not even its good bets.
                if (game.plays(bets[i])) continue;
                QStringList numbers;
                for (int p = 0; p < MaxPlaces; ++p)
                    if (p < game.places || place(bets[i], p) != 0)
                        numbers << QStringLiteral("%1").arg(place(bets[i], p), 2, 10, QLatin1Char('0'));
                *refusal = QStringLiteral("第%1注（%2）有号码超出了号码范围或在同一区重复，不能列入组合。")
                               .arg(before + (long long)i + 1)
                               .arg(numbers.join(QLatin1Char(' ')));
                return false;
            }
            before += (long long)n;
            return sink(bets, n);
        });
        // A source that refused nothing itself but whose inner one did.
        if (refusal->isEmpty() && inner.refusal && !inner.refusal->isEmpty()) *refusal = *inner.refusal;
    };
    return out;
}

long long choose(int n, int k) {
    if (k < 0 || n < k) return 0;
    long long r = 1;
    // After step i, r equals C(n - k + i, i), so each division is exact. For choose(5, 2), r goes
    // 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

namespace {

// Batches bets for a sink.
class Out {
public:
    // Keeps a reference, so the sink must outlive this object. There is no flush on destruction:
    // the owner flushes once its loop has run to the end.
    explicit Out(const BetSink& sink) : sink_(sink) {}
    // False means the sink wants no more, which can only show on the put that fills the buffer.
    bool put(Packed p) {
        buf_[n_++] = p;
        return n_ < buf_.size() || flush();
    }
    bool flush() {
        const std::size_t n = n_;
        n_ = 0;
        return n == 0 || sink_(buf_.data(), n);
    }

private:
    const BetSink& sink_;
    std::array<Packed, 4096> buf_;
    std::size_t n_ = 0;
};

// Every k-choice of places 0..n-1 in lexicographic order, as place indexes.
template <typename F>
bool forEachChoice(int n, int k, F&& f) {
    // An impossible k gives no choice, whereas k = 0 calls f exactly once with an empty choice.
    // One-zone lists rely on that.
    if (k < 0 || n < k) return true;
    std::array<int, MaxPlaces> at{};
    for (int i = 0; i < k; ++i) at[size_t(i)] = i;
    for (;;) {
        if (!f(at)) return false;
        // Finds the rightmost index that can still grow, then resets those after it to follow on.
        // With n = 4 and k = 2, after (0, 3) the 3 is at its limit, so 0 becomes 1 and the next
        // choice is (1, 2).
        int i = k - 1;
        while (i >= 0 && at[size_t(i)] == n - k + i) --i;
        if (i < 0) return true;
        ++at[size_t(i)];
        for (int j = i + 1; j < k; ++j) at[size_t(j)] = at[size_t(j - 1)] + 1;
    }
}

}  // namespace

long long combinationCount(int P, int k, int H, int m) {
    // Both zones share one packed bet, a byte for each place, so together they may not exceed
    // MaxPlaces.
    if (k + m > MaxPlaces || k < 0 || m < 0) return 0;
    return choose(P, k) * choose(H, m);
}

Source combinations(const std::vector<int>& a, int P, int k, const std::vector<int>& b, int H, int m) {
    // Clamping to the pool sizes keeps the place indexes used in run within a and b.
    P = std::clamp(P, 0, int(a.size()));
    H = std::clamp(H, 0, int(b.size()));
    Source s;
    s.total = combinationCount(P, k, H, m);
    if (s.total <= 0) {
        s.total = 0;
        s.run = [](const BetSink&) {};
        return s;
    }
    s.run = [a, P, k, b, H, m](const BetSink& sink) {
        // The second zone's choices once, as the high bytes of a bet.
        std::vector<Packed> backs;
        forEachChoice(H, m, [&](const std::array<int, MaxPlaces>& at) {
            Packed p = 0;
            // The second zone starts at byte k, right after the first zone, so front and back can
            // be joined with a plain or. With m = 0 backs holds a single 0 and the fronts pass
            // unchanged.
            for (int i = 0; i < m; ++i) p |= Packed(std::uint8_t(b[size_t(at[size_t(i)])])) << (8 * (k + i));
            backs.push_back(p);
            return true;
        });
        Out out(sink);
        const bool whole = forEachChoice(P, k, [&](const std::array<int, MaxPlaces>& at) {
            Packed front = 0;
            for (int i = 0; i < k; ++i) front |= Packed(std::uint8_t(a[size_t(at[size_t(i)])])) << (8 * i);
            for (Packed back : backs)
                if (!out.put(front | back)) return false;
            return true;
        });
        // After a refusal the sink must not be called again, so the rest is flushed only when the
        // choices ran out.
        if (whole) out.flush();
    };
    return s;
}

long long digitCount(const std::vector<std::vector<int>>& perPosition) {
    if (perPosition.empty() || perPosition.size() > size_t(MaxPlaces)) return 0;
    long long n = 1;
    // A position without digits makes the product 0, and run then returns before indexing into it.
    for (const auto& p : perPosition) n *= (long long)p.size();
    return n;
}

Source digitChoices(const std::vector<std::vector<int>>& perPosition) {
    Source s;
    s.total = digitCount(perPosition);
    s.run = [perPosition, total = s.total](const BetSink& sink) {
        if (total <= 0) return;
        const int p = int(perPosition.size());
        std::array<std::size_t, MaxPlaces> at{};
        Out out(sink);
        for (;;) {
            Packed bet = 0;
            for (int q = 0; q < p; ++q) bet |= Packed(std::uint8_t(perPosition[size_t(q)][at[size_t(q)]])) << (8 * q);
            if (!out.put(bet)) return;
            // Counts like an odometer from the last position: one that reaches its size returns to
            // 0 and carries left. Sizes 2 and 3 give index pairs 00, 01, 02, 10, 11, 12; a carry
            // past position 0 ends the run.
            int q = p - 1;
            while (q >= 0 && ++at[size_t(q)] == perPosition[size_t(q)].size()) at[size_t(q--)] = 0;
            if (q < 0) break;
        }
        out.flush();
    };
    return s;
}

Source given(std::vector<Packed> bets) {
    Source s;
    s.total = (long long)bets.size();
    // Held through a shared pointer so that copying the source does not copy the bets.
    auto held = std::make_shared<std::vector<Packed>>(std::move(bets));
    s.run = [held](const BetSink& sink) {
        for (std::size_t at = 0; at < held->size(); at += 4096)
            if (!sink(held->data() + at, std::min<std::size_t>(4096, held->size() - at))) return;
    };
    return s;
}

BuildResult importTable(plat::Database& db, const QString& table, const Shape& shape, const Progress& progress,
                        bool reasons) {
    BuildResult r;
    try {
        const QStringList cols = db.columns(table);
        // Flag and reason columns the table lacks are replaced by constants, so the result columns
        // keep fixed positions: the numbers, four flags, then the reason.
        auto has = [&](const char* c) { return cols.contains(QString::fromLatin1(c), Qt::CaseInsensitive); };
        QStringList pick;
        for (int i = 1; i <= shape.places; ++i) pick << QStringLiteral("ifnull(fig%1, 0)").arg(i);
        for (const char* f : {"unslt", "preunslt", "tmpunslt", "Gpslt"})
            pick << (has(f) ? QStringLiteral("ifnull(%1, 0)").arg(QString::fromLatin1(f)) : QStringLiteral("0"));
        pick << (reasons && has("Fliter") ? QStringLiteral("ifnull(Fliter, '')") : QStringLiteral("''"));
        plat::Statement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY idx")
                                   .arg(pick.join(QStringLiteral(", ")), plat::quoteId(table)));
        std::vector<Packed> bets;
        struct Row {
            std::uint8_t flags;
            QString reason;
        };
        std::vector<Row> rows;
        std::vector<int> v(size_t(shape.places));
        while (st.step()) {
            for (int i = 0; i < shape.places; ++i) v[size_t(i)] = int(st.intValue(i));
            bets.push_back(pack(v));
            std::uint8_t f = 0;
            // Bit k stands for the k-th flag column in the order picked above; a row with unslt
            // and tmpunslt set gets 1 + 4 = 5. The order array below must keep the same sequence.
            for (int k = 0; k < 4; ++k) f |= std::uint8_t((st.intValue(shape.places + k) != 0) << k);
            rows.push_back({f, st.textValue(shape.places + 4)});
            if (progress && (rows.size() % ChunkBets) == 0 && !progress((long long)rows.size(), 0)) {
                r.outcome = BuildResult::Cancelled;
                return r;
            }
        }
        auto list = BetList::fromBets(table, shape, bets, reasons);
        Edit e(*list);
        const Flag order[4] = {Flag::Excluded, Flag::UndoCopy, Flag::Scratch, Flag::Group};
        e.pass([&](ChunkCursor& cur) {
            for (std::uint32_t i = 0; i < cur.count; ++i) {
                // rows runs parallel to bets from 0, while firstIdx counts from 1.
                const Row& row = rows[size_t(cur.firstIdx - 1 + i)];
                for (int k = 0; k < 4; ++k)
                    if (row.flags >> k & 1) cur.put(order[k])[i / 64] |= std::uint64_t{1} << (i % 64);
                if (!row.reason.isEmpty()) cur.setCode(i, cur.reasons().intern(row.reason));
            }
        });
        // Flags and reasons are committed in memory before attach, so the list is stored with them
        // already in place.
        const CommandResult c = list->commit(e);
        if (!c.ok()) {
            r.error = c.error;
            return r;
        }
        const CommandResult w = list->attach(db, progress);
        if (!w.ok()) {
            r.outcome = w.outcome == CommandResult::Cancelled ? BuildResult::Cancelled : BuildResult::Failed;
            r.error = w.error;
            r.dbError = w.dbError;
            r.sqliteCode = w.sqliteCode;
            return r;
        }
        r.outcome = BuildResult::Built;
        r.count = list->size();
        r.list = std::move(list);
    } catch (const plat::DbError& e) {
        r.outcome = BuildResult::Failed;
        r.error = e.message();
        r.dbError = e.number();
        r.sqliteCode = e.sqliteCode();
    }
    return r;
}

namespace {

// Packed bets seen so far: open addressing on a power-of-two table sized for
// every bet that may come, at most three quarters full.
class SeenSet {
public:
    // Sized so an empty cell always remains, which is what ends the probing in insert. Expecting
    // 11 bets needs 15 cells and gets 16; expecting 12 needs 17 and gets 32. No more than expected
    // distinct bets may be inserted.
    explicit SeenSet(std::size_t expected) {
        std::size_t n = 16;
        while (n < expected + expected / 3 + 1) n <<= 1;
        slots_.assign(n, 0);
        mask_ = n - 1;
    }
    // True when p was not in the set.
    bool insert(Packed p) {
        // Zero marks an empty cell, so a bet packed as 0 is remembered in a flag instead.
        if (p == 0) return !std::exchange(hasZero_, true);
        for (std::size_t i = slot(p);; i = (i + 1) & mask_) {
            if (slots_[i] == p) return false;
            if (slots_[i] == 0) {
                slots_[i] = p;
                return true;
            }
        }
    }

private:
    std::size_t slot(Packed p) const {
        // Mixes high bytes into the low bits the mask keeps; otherwise bets alike in their first
        // places would start at the same cells and probe long runs.
        p ^= p >> 29;
        p *= 0xBF58476D1CE4E5B9ULL;
        p ^= p >> 32;
        return std::size_t(p) & mask_;
    }
    std::vector<Packed> slots_;
    std::size_t mask_ = 0;
    bool hasZero_ = false;
};

}  // namespace

Source distinctOf(std::shared_ptr<const BetList> first, std::shared_ptr<const BetList> second) {
    Source s;
    // An upper bound, since duplicates are dropped later. It also sizes the seen set, so it must
    // be taken before the pointers are moved and still cover both lists when run is called.
    s.total = (first ? first->size() : 0) + (second ? second->remaining() : 0);
    s.run = [first = std::move(first), second = std::move(second), total = s.total](const BetSink& sink) {
        SeenSet seen{std::size_t(total)};
        Out out(sink);
        bool go = true;
        if (first)
            for (long long i = 1; i <= first->size() && go; ++i) {
                const Packed p = first->bet(i);
                // A duplicate leaves go unchanged; only a refusing sink clears it, which also
                // skips the second list and the final flush.
                if (seen.insert(p)) go = out.put(p);
            }
        if (second && go)
            second->forEachRemaining([&](long long, Packed p) {
                if (seen.insert(p)) go = out.put(p);
                return go;
            });
        if (go) out.flush();
    };
    return s;
}

}  // namespace common::betlist
