#pragma once
// The spreadsheet the exports write: cells addressed by (row, column) from 1,
// written in any order, with fill colours, saved as an .xlsx file
// and shown in the desktop's default application.
//
// libxlsxwriter writes in constant memory only row by row, so every cell is
// held here (compactly: long lists make millions of cells) until saveAs()
// streams them out in row order.

#include "common/platform/desktop.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

#include "common/platform/alias.h"

namespace common::platform {

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;

    // Sheets are numbered from 1 in the order they are added; an empty name
    // gives "Sheet<n>". A name the file format refuses (over 31 characters,
    // one of []:*?/\ , a duplicate) makes saveAs() fail.
    int addSheet(const QString& name = {});
    int sheetCount() const;
    QString sheetName(int sheet) const;
    int sheetIndex(const QString& name) const;  // 0 when there is none

    // Numbers (integral, floating, bool) are stored as numbers, anything else
    // as its text; a null QVariant clears the value and keeps the cell's format.
    // An address outside the sheet (unknown sheet, row or column below 1 or
    // past the format's limits) is not stored and makes saveAs() fail.
    void setCell(int sheet, int row, int col, const QVariant& value);
    // The stored value: qlonglong, double, bool or QString; null when empty.
    QVariant cell(int sheet, int row, int col) const;

    // An invalid colour removes the fill.
    void setFill(int sheet, int row, int col, const QColor& colour);
    void setColumnWidth(int sheet, int col, double chars);

    // Writes the workbook as .xlsx. A path ending in ".xls" is saved with
    // ".xlsx" instead; savedPath() tells the absolute path written. The file
    // is written beside the target and renamed over it, so a failed save
    // leaves any previous file untouched. The workbook stays usable.
    bool saveAs(const QString& path, QString* error = nullptr);
    QString savedPath() const { return savedPath_; }

private:
    struct Cell;
    struct Sheet;
    struct Style {
        QRgb fill = 0;
        bool hasFill = false;
        quint64 key() const;
    };

    Cell* find(int sheet, int row, int col, bool create);
    const Cell* find(int sheet, int row, int col) const;
    quint16 styleIndex(const Style& style);
    void fail(const QString& message);

    std::vector<Sheet> sheets_;
    // Strings are pooled: exports repeat the same few texts down a column.
    std::vector<QString> strings_;
    QHash<QString, qint32> stringIndex_;
    // styles_[0] is the default (no format); cells refer to styles by index.
    std::vector<Style> styles_;
    QHash<quint64, quint16> styleLookup_;
    QString pendingError_;
    QString savedPath_;
};

// Opens a file in the desktop's default application for its type, through
// plat::openFile (desktop.h): plat::setDesktopOpener() replaces what runs,
// and `failed` hears of an opener that started but failed.
bool openWithDefaultApp(const QString& path, OpenFailed failed = {});

}  // namespace common::platform
