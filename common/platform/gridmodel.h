#pragma once
// A table model over the rows of one SQLite table that reads only what the
// view shows. Rows are addressed through an integer key (`idx` of the list
// tables, or rowid), so a list of millions of bets scrolls without loading it.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "common/platform/alias.h"

class QTableView;

namespace common::platform {

class Database;
class Statement;

class SqlGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SqlGridModel(QObject* parent = nullptr);
    ~SqlGridModel() override;

    // Shows `columns` of `table` for the rows that satisfy `where` (may be
    // empty; values bound from `params`), in ascending `key` order. `key` must
    // be a unique integer column or "rowid".
    void setSource(Database* db, const QString& table, const QStringList& columns, const QString& where = {},
                   const QVariantList& params = {}, const QString& key = QStringLiteral("rowid"));
    // Re-counts and forgets cached rows, after the table changed.
    void reload();
    // Drops the source: no statement stays prepared on the table, so it can be dropped.
    void clear();

    void setHeaders(const QStringList& headers);
    void setAlignment(Qt::Alignment a) { alignment_ = a; }

    // The key of a shown row, or -1.
    long long keyAt(int row) const;
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows kept in memory at most; older chunks are forgotten first.
    static constexpr int ChunkRows = 256;
    static constexpr int MaxChunks = 64;
    // Every CheckpointRows-th key is remembered so a jump far down costs one skip.
    static constexpr int CheckpointRows = 4096;

private:
    struct Chunk {
        std::vector<long long> keys;
        std::vector<QVariantList> rows;
        unsigned long long used = 0;
    };
    const Chunk* chunkFor(int row) const;
    long long firstKeyOfBlock(long long block) const;
    QString keyedCondition(const QString& extra) const;

    Database* db_ = nullptr;
    QString table_, where_, key_;
    QStringList columns_, headers_;
    QVariantList params_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    long long count_ = 0;
    mutable std::map<long long, Chunk> chunks_;
    // checkpoints_[b] = key of row b * CheckpointRows.
    mutable std::vector<long long> checkpoints_;
    mutable unsigned long long tick_ = 0;
};

// Grid helpers that keep the designed measures: widths in twips, 15 to a pixel.
constexpr int TwipsPerPixel = 15;
inline int twipsToPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
// The first visible row.
int topRow(const QTableView* view);

}  // namespace common::platform
