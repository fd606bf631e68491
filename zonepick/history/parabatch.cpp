/*
 * Computes the parameters, omission figures and frequencies of lottery draws and keeps the history
 * tables and the in-memory state in step. Three entry points share the work: ParaBatchAll appends
 * draws, Paracount recomputes from an edited draw to the end, and RecountAll rewrites the omission
 * and frequency rows alone; storeTypedDraw validates typed numbers and hands them to ParaBatchAll.
 * Each pass starts from running tallies, walks the draws in order and writes inside a savepoint.
 * Memory takes the new figures only after the savepoint is released, so a refused pass leaves both
 * sides as they were. Callers must put the draws in HistoryDraws before a pass, because the
 * numbers are read from there.
 */
#include "zonepick/history/parabatch.h"

#include "common/base/rownumbers.h"
#include "common/history/storedissues.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "zonepick/history/params.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace zonepick::history {

namespace {

// Nests inside a caller's transaction; a fresh one otherwise. Rolls back to
// its start unless released.
class Savepoint {
public:
    explicit Savepoint(plat::Database& db) : db_(db) { db_.execute(QStringLiteral("SAVEPOINT zp_params")); }
    ~Savepoint() {
        // Reached without release() on an early return or an exception, which is how a refused
        // Status undoes the rows already written.
        if (done_) return;
        try {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow to
            // take it off the stack. A DbError is swallowed here because an exception leaving a
            // destructor would end the program.
            db_.execute(QStringLiteral("ROLLBACK TO zp_params"));
            db_.execute(QStringLiteral("RELEASE zp_params"));
        } catch (const plat::DbError&) {
        }
    }
    void release() {
        db_.execute(QStringLiteral("RELEASE zp_params"));
        // Set after RELEASE has succeeded: if RELEASE throws, done_ is still false and the
        // destructor rolls back.
        done_ = true;
    }

private:
    plat::Database& db_;
    bool done_ = false;
};

// Running figures of the front zone, the back zone and all seven numbers together. The three must
// count the same draws, so they are advanced together through countDraw.
struct Tallies {
    ZoneTally front = ZoneTally::front();
    ZoneTally back = ZoneTally::back();
    ZoneTally whole = ZoneTally::whole();

    void countDraw(const Whole7& d) {
        // A Whole7 holds the five front numbers at 0..4 and the two back numbers at 5..6.
        front.countDraw(std::span<const int>(d.data(), 5));
        back.countDraw(std::span<const int>(d.data() + 5, 2));
        whole.countDraw(d);
    }
};

struct RowResult {
    FrontParams f;
    BackParams b;
    WholeParams w;
};

Whole7 drawAt(const state::DrawHistory& h, int r) {
    const auto& row = h.HistoryDraws.row(r);
    Whole7 d{};
    // Column 0 of a HistoryDraws row is the issue, so the numbers sit at 1..7 and move down by
    // one: row[1] becomes d[0], row[7] becomes d[6].
    for (std::size_t k = 0; k < 7; ++k) d[k] = row[k + 1];
    return d;
}

Front5 frontOf(const Whole7& d) { return {d[0], d[1], d[2], d[3], d[4]}; }
Back2 backOf(const Whole7& d) { return {d[5], d[6]}; }

// `t` must hold the figures before draw `d`. Counting `d` first would change the omissions its
// parameters are computed from.
RowResult computeRow(const Tallies& t, const Whole7& d, const Whole7& prev, const state::GameShape& shape) {
    return {computeFront(frontOf(d), frontOf(prev), t.front.omissionView(), shape.Bitnum),
            computeBack(backOf(d), backOf(prev), t.back.omissionView(), shape.BitnumHou),
            computeWhole(d, prev, t.whole.omissionView(), shape.Bitnum)};
}

// Takes up stored figures so that an append need not replay the history. Slot k belongs to number
// k; slot 0 is not read. `draws` must be the number of draws the figures cover, as it goes with
// the counts into the percentages.
void readTally(ZoneTally& z, const common::Slots<int>& omission, const common::Slots<int>& frequency, int draws) {
    for (int k = 1; k <= z.numbers; ++k) {
        z.omission[static_cast<std::size_t>(k)] = omission[k];
        z.count[static_cast<std::size_t>(k)] = frequency[k];
    }
    z.draws = draws;
}

// Valid only while s.figures covers exactly the first DrawCount draws. storeTallies keeps that up
// after a pass, and ParaBatchAll raises DrawCount right after it.
Tallies talliesOf(const state::State& s) {
    Tallies t;
    const state::FrequencyFigures& f = s.figures;
    const int n = s.history.DrawCount;
    readTally(t.front, f.Omission, f.NumberFrequency, n);
    readTally(t.back, f.OmissionHou, f.NumberFrequencyHou, n);
    readTally(t.whole, f.OmissionQuan, f.NumberFrequencyQuan, n);
    return t;
}

// Omission and counts after rows 1..lastRow, from nothing.
Tallies replay(const state::DrawHistory& h, int lastRow) {
    // With lastRow 0 the loop does not run and the fresh tallies come back, which is what
    // recomputing from draw 1 needs.
    Tallies t;
    for (int r = 1; r <= lastRow; ++r) t.countDraw(drawAt(h, r));
    return t;
}

// `pct` may be null: the whole draw's percentages go to its table only.
void writeTally(const ZoneTally& z, common::Slots<int>& omission, common::Slots<int>& frequency,
                common::Slots<double>* pct) {
    for (int k = 1; k <= z.numbers; ++k) {
        omission[k] = z.omission[static_cast<std::size_t>(k)];
        frequency[k] = z.count[static_cast<std::size_t>(k)];
        if (pct) (*pct)[k] = z.percent(k);
    }
}

// The counterpart of talliesOf: what is stored here is the starting point of the next append.
void storeTallies(const Tallies& t, state::State& s) {
    state::FrequencyFigures& f = s.figures;
    writeTally(t.front, f.Omission, f.NumberFrequency, &f.NumberProbability);
    writeTally(t.back, f.OmissionHou, f.NumberFrequencyHou, &f.NumberProbabilityHou);
    writeTally(t.whole, f.OmissionQuan, f.NumberFrequencyQuan, nullptr);
}

// The fields of each zone's parameters in the order of the state's column
// lists (state::kFigParamColumns and its twins).
constexpr std::int16_t FrontParams::*kFrontFields[] = {
    &FrontParams::Znum,     &FrontParams::XZnum,   &FrontParams::DZnum,  &FrontParams::Sumgwnum, &FrontParams::Zjnum,
    &FrontParams::Zonum,    &FrontParams::Zgnum,   &FrontParams::Zynum,  &FrontParams::intYljz,  &FrontParams::Cnum,
    &FrontParams::Onum,     &FrontParams::Jnum,    &FrontParams::Bignum, &FrontParams::Smlnum,   &FrontParams::Mornum,
    &FrontParams::Ltlnum,   &FrontParams::Modenum, &FrontParams::Lnum,   &FrontParams::Lxnum,    &FrontParams::Fcodp,
    &FrontParams::Mxzounum, &FrontParams::Apzounum};
// The assertion compares lengths only. The fields share one type, so two of them swapped would
// still compile and land in each other's columns; keep the order equal to the column list when
// editing either.
static_assert(std::size(kFrontFields) == std::size(state::kFigParamColumns), "a field for each column");
constexpr std::int16_t BackParams::*kBackFields[] = {
    &BackParams::Znum,   &BackParams::Sumgwnum, &BackParams::Zgnum,   &BackParams::Zynum,  &BackParams::intYljz,
    &BackParams::Cnum,   &BackParams::Onum,     &BackParams::Jnum,    &BackParams::Bignum, &BackParams::Smlnum,
    &BackParams::Mornum, &BackParams::Ltlnum,   &BackParams::Modenum, &BackParams::Lnum,   &BackParams::Apzounum};
static_assert(std::size(kBackFields) == std::size(state::kFigHouParamColumns), "a field for each column");
constexpr std::int16_t WholeParams::*kWholeFields[] = {
    &WholeParams::Znum,    &WholeParams::XZnum,   &WholeParams::DZnum,  &WholeParams::Sumgwnum, &WholeParams::Zjnum,
    &WholeParams::Zonum,   &WholeParams::Zgnum,   &WholeParams::Zynum,  &WholeParams::intYljz,  &WholeParams::Cnum,
    &WholeParams::Onum,    &WholeParams::Jnum,    &WholeParams::Bignum, &WholeParams::Smlnum,   &WholeParams::Mornum,
    &WholeParams::Ltlnum,  &WholeParams::Modenum, &WholeParams::Lnum,   &WholeParams::Lxnum,    &WholeParams::Fcodp,
    &WholeParams::Apzounum};
static_assert(std::size(kWholeFields) == std::size(state::kFigQuanParamColumns), "a field for each column");

// Pairs columns[i] with fields[i] and writes element r of each array. N is deduced from both
// lists, so lists of different length do not compile.
template <typename Arrays, typename Params, std::size_t N>
void storeColumns(Arrays& a, int r, const state::ParamColumn<Arrays> (&columns)[N], const Params& p,
                  std::int16_t Params::*const (&fields)[N]) {
    for (std::size_t i = 0; i < N; ++i) (a.*columns[i].values)[r] = p.*fields[i];
}

// Uses the same field lists as storeColumns, so a table row and the arrays in memory follow one
// order.
template <typename Params, std::size_t N>
void appendFields(QVariantList& v, const Params& p, std::int16_t Params::*const (&fields)[N]) {
    for (auto f : fields) v << p.*f;
}

void storeRow(state::State& s, int r, const RowResult& x) {
    state::DrawHistory& h = s.history;
    state::FigParamArrays& F = h.FigParams;
    const FrontParams& f = x.f;
    storeColumns(F, r, state::kFigParamColumns, f, kFrontFields);
    F.R[r] = f.R, F.A[r] = f.A;
    // Memory keeps Qnum as computed, while the table rows get it through storedIntervals.
    for (int i = 0; i < 4; ++i) F.Qnum(r, i) = f.Qnum[static_cast<std::size_t>(i)];
    // The deviations of both zones share one row: columns 1..5 are the front numbers, 6 and 7 the
    // back ones. Whole-draw parameters add none.
    for (int k = 1; k <= 5; ++k) h.IdealDeviation()(r, k) = f.Lcz[static_cast<std::size_t>(k - 1)];

    const BackParams& b = x.b;
    storeColumns(h.FigHouParams, r, state::kFigHouParamColumns, b, kBackFields);
    h.IdealDeviation()(r, 6) = b.Lcz[0], h.IdealDeviation()(r, 7) = b.Lcz[1];

    state::FigQuanParamArrays& Q = h.FigQuanParams;
    const WholeParams& w = x.w;
    storeColumns(Q, r, state::kFigQuanParamColumns, w, kWholeFields);
    for (int i = 0; i < 4; ++i) Q.Qnum(r, i) = w.Qnum[static_cast<std::size_t>(i)];
}

// ---- table rows: column lists and values in the same order, Idx first ----

// ---- table rows: values in the order of state::historyColumns, Idx first ----

QVariantList figValues(int r, std::int32_t fig0, const Whole7& d, const FrontParams& f) {
    // The values are bound by position, so their order and number must match state::historyColumns
    // for the table. Idx has to stay first, because Writer::run moves the first value when
    // updating.
    QVariantList v{r, fig0, d[0], d[1], d[2], d[3], d[4]};
    appendFields(v, f, kFrontFields);
    for (auto q : storedIntervals(f.Qnum)) v << q;
    v << double(f.R) << double(f.A);
    for (double l : f.Lcz) v << l;
    return v;
}

QVariantList figHouValues(int r, std::int32_t fig0, const Whole7& d, const BackParams& b) {
    QVariantList v{r, fig0, d[5], d[6]};
    appendFields(v, b, kBackFields);
    v << b.Lcz[0] << b.Lcz[1];
    return v;
}

QVariantList figQuanValues(int r, std::int32_t fig0, const Whole7& d, const WholeParams& w) {
    QVariantList v{r, fig0, d[0], d[1], d[2], d[3], d[4], d[5], d[6]};
    appendFields(v, w, kWholeFields);
    for (auto q : storedIntervals(w.Qnum)) v << q;
    return v;
}

QString insertSql(const QString& table, const QStringList& cols) {
    QStringList marks, quoted;
    // One placeholder per column, so the list bound later must be exactly as long as `cols`.
    for (const QString& c : cols) quoted << plat::quoteId(c), marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(plat::quoteId(table), quoted.join(','), marks.join(','));
}

// Sets every column but the first (Idx), bound in order, then Idx.
QString updateSql(const QString& table, const QStringList& cols) {
    QStringList sets;
    // Starts at 1 to leave Idx out of the SET list. For columns Idx, a, b the result is SET a=?,
    // b=? WHERE Idx=?, which takes a, b and then Idx.
    for (int i = 1; i < cols.size(); ++i) sets << plat::quoteId(cols[i]) + QStringLiteral("=?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
        .arg(plat::quoteId(table), sets.join(','), plat::quoteId(cols[0]));
}

// Gives qihao, ylqs1, ylqs2 and so on up to `numbers`. ylqsValues binds z.numbers omissions after
// the issue, so the size passed here must equal that of the tally.
QStringList ylqsColumns(int numbers) {
    QStringList c{QStringLiteral("qihao")};
    for (int k = 1; k <= numbers; ++k) c << QStringLiteral("ylqs%1").arg(k);
    return c;
}

QVariantList ylqsValues(std::int32_t issue, const ZoneTally& z) {
    QVariantList v{issue};
    for (int k = 1; k <= z.numbers; ++k) v << z.omission[static_cast<std::size_t>(k)];
    return v;
}

struct ZoneTables {
    const char* fig;
    const char* ylqs;
    const char* gailv;
};
constexpr ZoneTables kFront{"fig", "Ylqs", "Gailv"};
constexpr ZoneTables kBack{"figHou", "YlqsHou", "GailvHou"};
constexpr ZoneTables kWhole{"figQuan", "YlqsQuan", "GailvQuan"};

// The prepared statements of one pass.
class Writer {
public:
    enum class Rows { Insert, Update };
    // The mode affects the three fig tables alone. Omission rows are inserted in both modes, since
    // an update pass has dropped the old ones first.
    Writer(plat::Database& db, Rows mode)
        : fig_(db, mode == Rows::Insert ? insertSql(kFront.fig, state::historyColumns(kFront.fig))
                                        : updateSql(kFront.fig, state::historyColumns(kFront.fig))),
          hou_(db, mode == Rows::Insert ? insertSql(kBack.fig, state::historyColumns(kBack.fig))
                                        : updateSql(kBack.fig, state::historyColumns(kBack.fig))),
          quan_(db, mode == Rows::Insert ? insertSql(kWhole.fig, state::historyColumns(kWhole.fig))
                                         : updateSql(kWhole.fig, state::historyColumns(kWhole.fig))),
          ylqs_(db, insertSql(kFront.ylqs, ylqsColumns(36))), ylqsHou_(db, insertSql(kBack.ylqs, ylqsColumns(24))),
          ylqsQuan_(db, insertSql(kWhole.ylqs, ylqsColumns(36))), changes_(db, QStringLiteral("SELECT changes()")),
          update_(mode == Rows::Update) {}

    // Writes the three history rows of row r; refused when an updated row is missing.
    common::Status drawRows(int r, std::int32_t fig0, const Whole7& d, const RowResult& x) {
        // The first refusal ends the row. Tables already written for this draw are not undone
        // here; the caller's Savepoint does that when the status is passed up.
        if (common::Status st = run(fig_, figValues(r, fig0, d, x.f), kFront.fig, r); !st) return st;
        if (common::Status st = run(hou_, figHouValues(r, fig0, d, x.b), kBack.fig, r); !st) return st;
        return run(quan_, figQuanValues(r, fig0, d, x.w), kWhole.fig, r);
    }

    // `t` must already include the draw, unlike the tallies given to computeRow. Rows have to be
    // added in draw order, because dropOmissionRows finds a draw by its place in rowid order.
    void omissionRows(std::int32_t issue, const Tallies& t) {
        ylqs_.bindAll(ylqsValues(issue, t.front)).exec();
        ylqsHou_.bindAll(ylqsValues(issue, t.back)).exec();
        ylqsQuan_.bindAll(ylqsValues(issue, t.whole)).exec();
    }

private:
    common::Status run(plat::Statement& st, QVariantList values, const char* table, int r) {
        // Moves Idx from the front to the end, where updateSql has its WHERE placeholder: {12,
        // fig0, d0} is bound as {fig0, d0, 12}.
        if (update_) values.append(values.takeFirst());
        st.bindAll(values).exec();
        if (!update_) return common::Status::success();
        // SQLite's changes() reports on the latest completed INSERT, UPDATE or DELETE of the
        // connection, so nothing may be written between the update and this step. An UPDATE counts
        // matched rows even where the values stay the same, so rewriting identical values still
        // gives 1.
        changes_.step();
        const long long n = changes_.intValue(0);
        changes_.reset();
        // Both 0 and more than one row are refused: a draw must match exactly one Idx.
        if (n == 1) return common::Status::success();
        return common::Status::refused(
            QStringLiteral("历史数据表%1中没有第%2期的记录。").arg(QLatin1String(table)).arg(r));
    }

    plat::Statement fig_, hou_, quan_, ylqs_, ylqsHou_, ylqsQuan_, changes_;
    bool update_;
};

// Rows are paired with numbers by Number, not by where they happen to sit;
// missing rows are added.
void rewriteFrequency(plat::Database& db, const char* table, const ZoneTally& z) {
    const QString t = plat::quoteId(QLatin1String(table));
    // The row ids are read in full before the first update, so changing Number below cannot
    // disturb the pairing.
    const auto ids = db.rows(QStringLiteral("SELECT rowid FROM %1 ORDER BY Number, rowid").arg(t));
    plat::Statement upd(db, QStringLiteral("UPDATE %1 SET Number=?, gailv=?, Glnum=? WHERE rowid=?").arg(t));
    plat::Statement ins(db, QStringLiteral("INSERT INTO %1 (Number, gailv, Glnum) VALUES (?,?,?)").arg(t));
    for (int k = 1; k <= z.numbers; ++k) {
        const QVariantList v{k, z.percent(k), z.count[static_cast<std::size_t>(k)]};
        // The k-th row in Number order becomes number k. If a table holds only 1, 2 and 4, the
        // third row is rewritten as 3 and a row for 4 is inserted. Rows beyond z.numbers are left
        // alone.
        if (static_cast<std::size_t>(k - 1) < ids.size()) {
            upd.bindAll(v).bind(4, ids[static_cast<std::size_t>(k - 1)].value(0)).exec();
        } else {
            ins.bindAll(v).exec();
        }
    }
}

void rewriteFrequencies(plat::Database& db, const Tallies& t) {
    rewriteFrequency(db, kFront.gailv, t.front);
    rewriteFrequency(db, kBack.gailv, t.back);
    rewriteFrequency(db, kWhole.gailv, t.whole);
}

// Drops the omission rows of draws fromRow.. (rows stand in draw order).
void dropOmissionRows(plat::Database& db, int fromRow) {
    for (const ZoneTables* z : {&kFront, &kBack, &kWhole}) {
        const QString t = plat::quoteId(QLatin1String(z->ylqs));
        // LIMIT -1 means no limit in SQLite, so the subquery yields every row after the first
        // fromRow - 1. With fromRow 8 the seven lowest rowids stay and the rest go; with fromRow 1
        // the table is emptied.
        db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid IN "
                                  "(SELECT rowid FROM %1 ORDER BY rowid LIMIT -1 OFFSET ?)")
                       .arg(t),
                   {fromRow - 1});
    }
}

std::int32_t fig0Of(const state::DrawHistory& h, int r) {
    const std::int32_t issue = h.HistoryDraws(r, 0);
    // A draw without an issue takes its row number as fig0: issue 0 in row 12 gives 12.
    return issue != 0 ? issue : r;
}

// Both ranges must lie between 1 and the capacity before any parameter is computed from them.
common::Status checkShape(const state::State& s) {
    if (s.shape.Bitnum < 1 || s.shape.Bitnum > state::cap::MaxNumber || s.shape.BitnumHou < 1 ||
        s.shape.BitnumHou > state::cap::MaxNumberHou)
        return common::Status::refused(QStringLiteral("选号范围没有设定。"));
    return common::Status::success();
}

// Stops at the first bad draw and names it. An empty range, such as the tail after the last draw,
// succeeds.
common::Status checkRows(const state::DrawHistory& h, int fromRow, int toRow) {
    for (int r = fromRow; r <= toRow; ++r) {
        QString why;
        if (!validDraw(drawAt(h, r), &why))
            return common::Status::refused(
                QStringLiteral("第%1期历史号码有误(%2)，没有存入历史数据。").arg(r).arg(why));
    }
    return common::Status::success();
}

// Rows were written behind these open recordsets, so they are read again, but only if they belong
// to the database just written. The rows have landed by now, so a failing requery does not fail
// the pass: that recordset is closed and its pointer left null.
void requeryHistory(state::State& s, plat::Database& db) {
    if (s.db.HistoryDb.get() != &db) return;
    for (auto* rs : {&s.db.YlqsRecordset, &s.db.YlqsHouRecordset, &s.db.YlqsQuanRecordset}) {
        try {
            if (*rs) (*rs)->requery();
        } catch (const plat::DbError&) {
            rs->reset();
        }
    }
}

// Turns database failures and out-of-range access into a refused Status. Other exceptions pass
// through, and a Savepoint inside the body still rolls back while they unwind.
template <typename Body>
common::Status guarded(Body&& body) {
    try {
        return body();
    } catch (const plat::DbError& e) {
        return common::Status::refused(plat::describeDbFailure(e));
    } catch (const std::out_of_range&) {
        return common::Status::refused(QStringLiteral("历史数据超出范围。"));
    }
}

// Computes draws from..to on top of `t` (the figures before draw `from`)
// and writes their rows in one savepoint; only when all landed are they
// stored in memory. Update rewrites stored rows, and first drops the
// omission rows from `from` on, which it appends again.
common::Status writeDrawRows(state::State& s, plat::Database& db, Tallies t, int from, int to, Writer::Rows mode) {
    const state::DrawHistory& h = s.history;
    std::vector<RowResult> rows;
    common::Status st = guarded([&]() -> common::Status {
        Savepoint sp(db);
        // Done inside the savepoint, so the numbering is undone with the rest. It comes before any
        // row is written because rows are addressed by Idx equal to the draw number.
        numberHistoryRows(db);
        if (mode == Writer::Rows::Update) dropOmissionRows(db, from);
        Writer w(db, mode);
        // Needs to >= from: a negative difference would turn into a huge size. Both callers rule
        // out an empty range beforehand.
        rows.reserve(static_cast<std::size_t>(to - from + 1));
        for (int r = from; r <= to; ++r) {
            const Whole7 d = drawAt(h, r);
            // The order within the loop matters: parameters use the figures before draw r,
            // countDraw then adds it, and the omission row records the figures after it. For r = 1
            // the previous draw is what row 0 of HistoryDraws holds.
            rows.push_back(computeRow(t, d, drawAt(h, r - 1), s.shape));
            if (common::Status e = w.drawRows(r, fig0Of(h, r), d, rows.back()); !e) return e;
            t.countDraw(d);
            w.omissionRows(h.HistoryDraws(r, 0), t);
        }
        // Frequencies are totals and not per-draw rows, so one rewrite after the last draw is
        // enough.
        rewriteFrequencies(db, t);
        sp.release();
        return common::Status::success();
    });
    if (!st) return st;

    // rows[0] belongs to draw `from`. With from 8, draw 10 is rows[2].
    for (int r = from; r <= to; ++r) storeRow(s, r, rows[static_cast<std::size_t>(r - from)]);
    storeTallies(t, s);
    requeryHistory(s, db);
    return common::Status::success();
}

}  // namespace

// Draw r is expected under Idx r in all three fig tables; updates look it up that way and inserts
// write r as the Idx.
void numberHistoryRows(plat::Database& historyDb) {
    for (const ZoneTables* z : {&kFront, &kBack, &kWhole}) common::numberRowsFromOne(historyDb, QLatin1String(z->fig));
}

// Appends draws the caller has already placed in HistoryDraws rows fromRow..toRow, continuing from
// the stored figures. On refusal DrawCount is unchanged, so those rows do not count as history.
common::Status ParaBatchAll(state::State& s, plat::Database& historyDb, int fromRow, int toRow) {
    state::DrawHistory& h = s.history;
    if (toRow < fromRow) return common::Status::success();
    // The stored figures cover exactly DrawCount draws, so a gap or an overlap would falsify the
    // omissions. With 100 draws, only 101 is accepted as the start.
    if (fromRow != h.DrawCount + 1)
        return common::Status::refused(QStringLiteral("新历史号码应接在第%1期之后。").arg(h.DrawCount));
    if (common::Status st = state::DrawHistory::checkDrawCount(toRow); !st) return st;
    if (common::Status st = checkShape(s); !st) return st;
    if (common::Status st = checkRows(h, fromRow, toRow); !st) return st;

    if (common::Status st = writeDrawRows(s, historyDb, talliesOf(s), fromRow, toRow, Writer::Rows::Insert); !st)
        return st;
    // Raised last, once rows and figures are in place, so that DrawCount and s.figures again
    // describe the same draws.
    h.DrawCount = toRow;
    return common::Status::success();
}

// Call it after the edited numbers are in HistoryDraws. The stored figures already include the old
// draw and cannot be wound back, so the tallies are replayed from draw 1. With 10 draws and row 8,
// draws 1..7 are replayed and 8..10 rewritten.
common::Status Paracount(state::State& s, plat::Database& historyDb, int row) {
    state::DrawHistory& h = s.history;
    if (row < 1 || row > h.DrawCount) return common::Status::refused(QStringLiteral("没有第%1期历史号码。").arg(row));
    if (common::Status st = checkShape(s); !st) return st;
    if (common::Status st = checkRows(h, row, row); !st) return st;
    const int last = h.DrawCount;
    if (common::Status st = checkRows(h, row + 1, last); !st) return st;

    // The edited draw changes its own parameters, the omission figures of
    // every later draw and the next draw's repeat counts: recompute the tail.
    if (common::Status st = writeDrawRows(s, historyDb, replay(h, row - 1), row, last, Writer::Rows::Update); !st)
        return st;
    return common::Status::success();
}

// Rebuilds omission rows and frequencies from the numbers in memory, starting from empty tallies.
// The fig tables and the parameters in memory are not touched. With DrawCount 0 the omission
// tables end up empty.
common::Status RecountAll(state::State& s, plat::Database& historyDb) {
    state::DrawHistory& h = s.history;
    Tallies t;
    common::Status st = guarded([&]() -> common::Status {
        Savepoint sp(historyDb);
        dropOmissionRows(historyDb, 1);
        Writer w(historyDb, Writer::Rows::Insert);
        for (int r = 1; r <= h.DrawCount; ++r) {
            t.countDraw(drawAt(h, r));
            w.omissionRows(h.HistoryDraws(r, 0), t);
        }
        rewriteFrequencies(historyDb, t);
        sp.release();
        return common::Status::success();
    });
    if (!st) return st;
    // `t` was advanced inside the body and now covers all DrawCount draws, so it can replace the
    // figures whatever they held before.
    storeTallies(t, s);
    requeryHistory(s, historyDb);
    return common::Status::success();
}

std::int32_t nextTypedIssueOf(const state::DrawHistory& h, int currentYear) {
    return nextTypedIssue(h.lastIssue(), currentYear);
}

TypedEntry storeTypedDraw(state::State& s, plat::Database& historyDb, plat::Database* combinationDb,
                          const std::array<QString, 7>& texts, int currentYear) {
    TypedEntry out;
    const TypedDrawCheck check = validateTypedDraw(texts, s.shape.Bitnum, s.shape.BitnumHou);
    // Nothing has been changed yet, so the entry goes back as constructed, without a message.
    if (check.outcome == TypedDrawCheck::Outcome::Incomplete) return out;
    if (check.outcome == TypedDrawCheck::Outcome::Refused) {
        out.result = TypedEntry::Result::Refused;
        out.message = check.message;
        return out;
    }
    // The issue the draw takes follows the stored ones: never one the stored rule refuses.
    if (const std::optional<common::IssueFault> fault = common::storedIssueFault(historyDb)) {
        out.result = TypedEntry::Result::IssueFault;
        out.message = common::issueFaultText(*fault);
        return out;
    }
    state::DrawHistory& h = s.history;
    const int r = h.DrawCount + 1;
    // Checked before row r is touched, since the history may already be full.
    if (common::Status st = state::DrawHistory::checkDrawCount(r); !st) {
        out.result = TypedEntry::Result::Refused;
        out.message = st.message;
        return out;
    }
    const std::int32_t issue = nextTypedIssueOf(h, currentYear);
    // A copy, not a reference: the row is overwritten in place because ParaBatchAll reads the draw
    // from HistoryDraws, and the old content is put back if that fails.
    const auto saved = h.HistoryDraws.row(r);
    auto& row = h.HistoryDraws.row(r);
    row[0] = issue;
    for (std::size_t k = 0; k < 7; ++k) row[k + 1] = check.numbers[k];
    // Writes the history rows and raises DrawCount to r on success. After this point the draw is
    // stored, and later trouble only adds a message.
    if (common::Status st = ParaBatchAll(s, historyDb, r, r); !st) {
        h.HistoryDraws.row(r) = saved;
        out.result = TypedEntry::Result::Failed;
        out.message = st.message;
        return out;
    }
    out.result = TypedEntry::Result::Stored;
    out.row = r;
    out.issue = issue;

    // The working database keeps a copy nobody reads back; losing it must not
    // undo a stored draw.
    if (combinationDb) {
        try {
            Savepoint sp(*combinationDb);
            // Clears any row left under this idx so that the insert does not add a second one. The
            // copy holds the issue and the five front numbers; the back numbers are not part of
            // it.
            combinationDb->execute(QStringLiteral("DELETE FROM fig WHERE idx = ?"), {r});
            combinationDb->execute(
                QStringLiteral("INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5) VALUES (?,?,?,?,?,?,?)"),
                {r, issue, check.numbers[0], check.numbers[1], check.numbers[2], check.numbers[3], check.numbers[4]});
            sp.release();
        } catch (const plat::DbError& e) {
            // The result stays Stored. The message tells the user that only the copy is behind,
            // followed by the reason from the database.
            out.message = QStringLiteral(
                              "这一期已存入历史，只是工作数据库(filnum.mdb)中的历史号码副本没有更新；"
                              "选号和过滤不受影响，下载历史数据库时会重建该副本。\n") +
                          plat::describeDbFailure(e);
        }
    }
    return out;
}

}  // namespace zonepick::history
