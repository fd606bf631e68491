/*
 * Shows an SQL table or a filtered part of it in a Qt view without loading it whole. setSource()
 * stores the query parts and counts the rows; value() and keyAt() then fetch through chunkFor(),
 * which keeps recently used chunks in chunks_. To reach a distant row it starts from a key
 * remembered in checkpoints_ instead of having SQLite skip all rows before it. Both caches belong
 * to the current source and are dropped whenever it is set or reloaded.
 */
#include "common/platform/gridmodel.h"

#include "common/platform/db.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace common::platform {

namespace {
// rowid is SQLite's built-in key and goes in bare; other names are quoted as identifiers.
QString keyExpr(const QString& key) { return key == QLatin1String("rowid") ? key : quoteId(key); }
}  // namespace

SqlGridModel::SqlGridModel(QObject* parent) : QAbstractTableModel(parent) {}
SqlGridModel::~SqlGridModel() = default;

void SqlGridModel::setSource(Database* db, const QString& table, const QStringList& columns, const QString& where,
                             const QVariantList& params, const QString& key) {
    beginResetModel();
    db_ = db;
    table_ = table;
    columns_ = columns;
    where_ = where;
    params_ = params;
    key_ = key;
    chunks_.clear();
    checkpoints_.clear();
    count_ = 0;
    if (db_) {
        try {
            // Counts with the same condition the later reads use, so row numbers and fetched rows
            // match.
            count_ =
                db_->scalar(QStringLiteral("SELECT count(*) FROM ") + quoteId(table_) + keyedCondition({}), params_)
                    .toLongLong();
        } catch (...) {
            // The reset must end even when the source cannot be read: the
            // model is then empty and the caller hears of the failure.
            db_ = nullptr;
            // db_ is null by now, so reload() after a failure yields an empty model until
            // setSource() names a database again.
            endResetModel();
            throw;
        }
    }
    endResetModel();
}

void SqlGridModel::reload() { setSource(db_, table_, columns_, where_, params_, key_); }

void SqlGridModel::clear() { setSource(nullptr, {}, {}, {}, {}, QStringLiteral("rowid")); }

void SqlGridModel::setHeaders(const QStringList& headers) {
    headers_ = headers;
    // Without columns the range would run from 0 to -1, which is no valid section range.
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString SqlGridModel::keyedCondition(const QString& extra) const {
    QStringList parts;
    // The brackets keep an OR in the filter together: "a=1 OR b=2" joined bare to the key
    // condition would let rows with a=1 through whatever their key.
    if (!where_.isEmpty()) parts << '(' + where_ + ')';
    if (!extra.isEmpty()) parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

long long SqlGridModel::firstKeyOfBlock(long long block) const {
    // Extend the checkpoints from the last known one; each step skips one block.
    const QString k = keyExpr(key_);
    while (static_cast<long long>(checkpoints_.size()) <= block) {
        QVariantList p = params_;
        QString sql;
        if (checkpoints_.empty()) {
            sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1 LIMIT 1").arg(k, quoteId(table_), keyedCondition({}));
        } else {
            // The key is bound behind the caller's parameters: after two of those it is number 3,
            // which p.size() gives once it is appended. The condition includes the checkpoint row
            // itself, so an offset of CheckpointRows lands on the first row of the next block.
            // This relies on integer keys without duplicates.
            p << checkpoints_.back();
            sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1 LIMIT 1 OFFSET %4")
                      .arg(k, quoteId(table_), keyedCondition(k + QStringLiteral(" >= ?%1").arg(p.size())))
                      .arg(CheckpointRows);
        }
        QVariant v = db_->scalar(sql, p);
        // The rows end before this block. Checkpoints found so far are kept.
        if (!v.isValid()) return -1;
        checkpoints_.push_back(v.toLongLong());
    }
    return checkpoints_[static_cast<size_t>(block)];
}

const SqlGridModel::Chunk* SqlGridModel::chunkFor(int row) const {
    if (!db_ || row < 0 || row >= count_) return nullptr;
    long long chunkNo = row / ChunkRows;
    auto it = chunks_.find(chunkNo);
    if (it != chunks_.end()) {
        // The rising tick marks the chunk as the latest used; eviction below goes by it.
        it->second.used = ++tick_;
        return &it->second;
    }
    long long first = chunkNo * ChunkRows;
    long long block = first / CheckpointRows;
    long long start = firstKeyOfBlock(block);
    if (start < 0) return nullptr;
    // Rows between the checkpoint and the chunk. If chunks had 100 rows and blocks 1000, row 2345
    // would lie in chunk 23, which starts at 2300 in block 2, leaving 300 to skip.
    long long skip = first - block * CheckpointRows;

    const QString k = keyExpr(key_);
    QStringList cols;
    // The key takes result column 0, which is why the values are read from i + 1 on.
    cols << k;
    for (const QString& c : columns_) cols << (c == QLatin1String("rowid") ? c : quoteId(c));
    QVariantList p = params_;
    p << start;
    QString sql =
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT %5 OFFSET %6")
            .arg(cols.join(','), quoteId(table_), keyedCondition(k + QStringLiteral(" >= ?%1").arg(p.size())), k)
            .arg(ChunkRows)
            .arg(skip);
    Chunk chunk;
    Statement st(*db_, sql);
    st.bindAll(p);
    while (st.step()) {
        chunk.keys.push_back(st.intValue(0));
        QVariantList r;
        r.reserve(columns_.size());
        for (int i = 0; i < columns_.size(); ++i) r << st.value(i + 1);
        chunk.rows.push_back(std::move(r));
    }
    chunk.used = ++tick_;
    // Room is made before the new chunk goes in, so it cannot be the one evicted. A pointer
    // returned earlier may die here; callers use it before asking for another row.
    if (static_cast<int>(chunks_.size()) >= MaxChunks) {
        auto oldest = chunks_.begin();
        for (auto i = chunks_.begin(); i != chunks_.end(); ++i)
            if (i->second.used < oldest->second.used) oldest = i;
        chunks_.erase(oldest);
    }
    return &chunks_.emplace(chunkNo, std::move(chunk)).first->second;
}

long long SqlGridModel::keyAt(int row) const {
    const Chunk* c = chunkFor(row);
    if (!c) return -1;
    size_t i = static_cast<size_t>(row % ChunkRows);
    // The chunk may hold fewer rows than the count promised, if rows were deleted since; such a
    // row has no key.
    return i < c->keys.size() ? c->keys[i] : -1;
}

QVariant SqlGridModel::value(int row, int column) const {
    const Chunk* c = chunkFor(row);
    if (!c || column < 0 || column >= columns_.size()) return {};
    size_t i = static_cast<size_t>(row % ChunkRows);
    return i < c->rows.size() ? c->rows[i][column] : QVariant();
}

int SqlGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Qt numbers rows with int, so a larger count is cut to INT_MAX.
    return static_cast<int>(std::min<long long>(count_, INT_MAX));
}

int SqlGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SqlGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignment_);
    if (role != Qt::DisplayRole) return {};
    return value(index.row(), index.column());
}

QVariant SqlGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        // A header list shorter than the columns is allowed: the remaining sections show their
        // column names.
        if (section < headers_.size()) return headers_[section];
        if (section < columns_.size()) return columns_[section];
        return {};
    }
    return section + 1;
}

// The argument is a height in the viewport, so this finds the first row in sight, even one partly
// scrolled off; -1 when there is none.
int topRow(const QTableView* view) { return view->rowAt(0); }

}  // namespace common::platform
