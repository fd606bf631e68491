/*
 * Builds a spreadsheet in memory and writes it as an .xlsx file through libxlsxwriter. Callers
 * number sheets, rows and columns from 1; the vectors and the library count from 0. Cells hold
 * indexes into shared string and style tables, so repeated texts and formats are stored once. The
 * cell setters return nothing: the first error is kept in pendingError_, and saveAs refuses to
 * write while it is set. Otherwise saveAs replays the sheets into a temporary file and renames it
 * over the target.
 */
#include "common/platform/workbook.h"

#include "common/platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

namespace common::platform {

namespace {

constexpr int kMaxRows = LXW_ROW_MAX;
constexpr int kMaxCols = LXW_COL_MAX;

enum class Kind : quint8 { Blank, Integer, Number, Boolean, String };

// Column letters are base 26 without a zero digit, hence the c - 1 in both steps: column 28 gives
// B, then (28 - 1) / 26 = 1 gives A, so its cell in row 3 is AB3.
QString cellName(int row, int col) {
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

lxw_color_t toLxw(QRgb rgb) {
    const lxw_color_t c = rgb & 0xFFFFFFu;
    // 0 means "unset" to libxlsxwriter; black has its own code.
    return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : c;
}

}  // namespace

// 16 bytes a cell: a long export is rows x columns of these.
struct Workbook::Cell {
    qint32 col;
    quint16 style;
    Kind kind;
    union {
        qint64 integer;  // Integer, Boolean, String (index into strings_)
        double number;
    } v;
};

struct Workbook::Sheet {
    QString name;
    // rows[r - 1] holds row r's cells sorted by column.
    std::vector<std::vector<Cell>> rows;
    std::map<int, double> widths;
};

// Bit 24 marks a fill, so a black fill (0x1000000) differs from no fill (0). Alpha is masked off:
// colours that differ only in it share a style.
quint64 Workbook::Style::key() const { return hasFill ? (fill & 0xFFFFFFu) | 0x1000000u : 0; }

Workbook::Workbook() {
    // Index 0 must be the plain style: new cells start with it, and saveAs writes it as no format
    // at all.
    styles_.push_back(Style{});
    styleLookup_.insert(Style{}.key(), 0);
}

// Defaulted here, where Cell and Sheet are complete types, as destroying or moving the sheets
// requires.
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

// The name is taken as given; an invalid or duplicate one is found only when saveAs has the
// library check it.
int Workbook::addSheet(const QString& name) {
    Sheet sheet;
    sheet.name = name.isEmpty() ? QStringLiteral("Sheet%1").arg(sheets_.size() + 1) : name;
    sheets_.push_back(std::move(sheet));
    return int(sheets_.size());
}

int Workbook::sheetCount() const { return int(sheets_.size()); }

QString Workbook::sheetName(int sheet) const {
    return sheet >= 1 && sheet <= sheetCount() ? sheets_[sheet - 1].name : QString();
}

int Workbook::sheetIndex(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i)
        if (sheets_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

void Workbook::fail(const QString& message) {
    if (pendingError_.isEmpty()) pendingError_ = message;
}

// Lookup for reading: a position that is empty or outside the sheet gives null and records no
// error.
const Workbook::Cell* Workbook::find(int sheet, int row, int col) const {
    if (sheet < 1 || sheet > sheetCount() || row < 1 || col < 1) return nullptr;
    const auto& rows = sheets_[sheet - 1].rows;
    if (size_t(row) > rows.size()) return nullptr;
    const auto& cells = rows[row - 1];
    auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& c, int k) { return c.col < k; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

// Lookup that can add the cell. With create it grows the rows and puts in a Blank cell, and a bad
// position is recorded as an error; without it nothing changes. The pointer is good until another
// cell is added to the same row, which may move its cells.
Workbook::Cell* Workbook::find(int sheet, int row, int col, bool create) {
    if (sheet < 1 || sheet > sheetCount()) {
        if (create) fail(QStringLiteral("no sheet %1").arg(sheet));
        return nullptr;
    }
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols) {
        if (create) fail(QStringLiteral("cell (%1, %2) is outside the sheet").arg(row).arg(col));
        return nullptr;
    }
    auto& rows = sheets_[sheet - 1].rows;
    if (size_t(row) > rows.size()) {
        if (!create) return nullptr;
        // Rows skipped over become empty vectors: a first cell in row 1000 makes 1000 rows, 999 of
        // them empty.
        rows.resize(row);
    }
    auto& cells = rows[row - 1];
    // Exports fill a row left to right: appending is the common case.
    if (cells.empty() || cells.back().col < col) {
        if (!create) return nullptr;
        // Rows grow a column at a time; doubling would waste half of a
        // million short rows.
        if (cells.size() == cells.capacity()) cells.reserve(cells.size() + std::max<size_t>(4, cells.size() / 2));
        cells.push_back(Cell{col, 0, Kind::Blank, {0}});
        return &cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col, [](const Cell& c, int k) { return c.col < k; });
    if (it != cells.end() && it->col == col) return &*it;
    if (!create) return nullptr;
    // Inserting at the lower bound keeps the row sorted by column, which the binary searches rely
    // on.
    return &*cells.insert(it, Cell{col, 0, Kind::Blank, {0}});
}

// Overwriting keeps the cell's style. A null or invalid value makes the cell Blank rather than
// removing it, so a fill survives.
void Workbook::setCell(int sheet, int row, int col, const QVariant& value) {
    Cell* c = find(sheet, row, col, true);
    if (!c) return;
    c->v.integer = 0;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: c->kind = Kind::Blank; return;
    case QMetaType::Bool:
        c->kind = Kind::Boolean;
        c->v.integer = value.toBool();
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        c->kind = Kind::Integer;
        c->v.integer = value.toLongLong();
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Above 2^63 - 1 the value does not fit qint64 and is kept as a double, which may round
        // it.
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
            c->kind = Kind::Integer;
            c->v.integer = value.toLongLong();
        } else {
            c->kind = Kind::Number;
            c->v.number = value.toDouble();
        }
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        // A spreadsheet has no NaN or infinity; keep them readable as text.
        if (std::isfinite(value.toDouble())) {
            c->kind = Kind::Number;
            c->v.number = value.toDouble();
            return;
        }
        break;
    default: break;
    }
    // Each distinct text is stored once and cells share its index. A text stays in strings_ when a
    // cell is overwritten, since other cells may refer to it.
    const QString text = value.toString();
    auto it = stringIndex_.constFind(text);
    qint32 index;
    if (it != stringIndex_.constEnd()) {
        index = *it;
    } else {
        index = qint32(strings_.size());
        strings_.push_back(text);
        stringIndex_.insert(text, index);
    }
    c->kind = Kind::String;
    c->v.integer = index;
}

QVariant Workbook::cell(int sheet, int row, int col) const {
    const Cell* c = find(sheet, row, col);
    if (!c) return {};
    switch (c->kind) {
    case Kind::Blank: return {};
    case Kind::Integer: return QVariant(qlonglong(c->v.integer));
    case Kind::Number: return QVariant(c->v.number);
    case Kind::Boolean: return QVariant(c->v.integer != 0);
    case Kind::String: return QVariant(strings_[size_t(c->v.integer)]);
    }
    return {};
}

// Gives equal styles one index. Indexes are 16 bits wide, so 65536 entries, the plain one
// included, fill the table; one more records an error and returns the plain style.
quint16 Workbook::styleIndex(const Style& style) {
    const quint64 key = style.key();
    auto it = styleLookup_.constFind(key);
    if (it != styleLookup_.constEnd()) return *it;
    if (styles_.size() > std::numeric_limits<quint16>::max()) {
        fail(QStringLiteral("too many distinct cell formats"));
        return 0;
    }
    const auto index = quint16(styles_.size());
    styles_.push_back(style);
    styleLookup_.insert(key, index);
    return index;
}

void Workbook::setFill(int sheet, int row, int col, const QColor& colour) {
    Cell* c = find(sheet, row, col, true);
    if (!c) return;
    // Changes a copy, because other cells may share the table entry. An invalid colour clears the
    // fill, which leads back to index 0.
    Style s = styles_[c->style];
    s.hasFill = colour.isValid();
    s.fill = s.hasFill ? colour.rgb() : 0;
    c->style = styleIndex(s);
}

void Workbook::setColumnWidth(int sheet, int col, double chars) {
    if (sheet < 1 || sheet > sheetCount()) return fail(QStringLiteral("no sheet %1").arg(sheet));
    if (col < 1 || col > kMaxCols) return fail(QStringLiteral("column %1 is outside the sheet").arg(col));
    sheets_[sheet - 1].widths[col] = std::max(0.0, chars);
}

bool Workbook::saveAs(const QString& path, QString* error) {
    auto report = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };

    QString target = path;
    if (target.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) target += u'x';
    target = QFileInfo(target).absoluteFilePath();
    // Set before the checks, so it names the resolved target even when the save fails: for
    // report.xls it is the absolute path of report.xlsx.
    savedPath_ = target;

    if (!pendingError_.isEmpty()) return report(pendingError_);
    const QFileInfo info(target);
    if (!info.dir().exists())
        return report(QStringLiteral("folder %1 does not exist").arg(QDir::toNativeSeparators(info.absolutePath())));

    // Written beside the target and renamed over it; libxlsxwriter creates
    // the file itself, so it gets the usual permissions.
    const QString partPath =
        QStringLiteral("%1/.%2.%3.part")
            .arg(info.absolutePath(), info.fileName(), QString::number(QRandomGenerator::global()->generate(), 36));
    const QByteArray partName = QFile::encodeName(partPath);

    QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // In this mode the library holds only the current row and writes it out when a later one
    // begins, so cells must come in ascending row order, as the loops below give them.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb = workbook_new_opt(partName.constData(), &options);
    if (!wb) return report(QStringLiteral("cannot create the workbook"));

    QString failure;
    // An .xlsx file needs at least one sheet; a null name lets the library choose one.
    if (sheets_.empty()) {
        if (!workbook_add_worksheet(wb, nullptr)) failure = QStringLiteral("cannot add a sheet");
    }

    // Library formats, made on first use and indexed like styles_. They belong to wb and are freed
    // by workbook_close.
    std::vector<lxw_format*> formats(styles_.size(), nullptr);
    auto formatFor = [&](quint16 index) -> lxw_format* {
        if (index == 0) return nullptr;
        if (!formats[index]) {
            const Style& s = styles_[index];
            lxw_format* f = workbook_add_format(wb);
            if (s.hasFill) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, toLxw(s.fill));
            }
            formats[index] = f;
        }
        return formats[index];
    };

    for (size_t si = 0; si < sheets_.size() && failure.isEmpty(); ++si) {
        const Sheet& sheet = sheets_[si];
        const QByteArray name = sheet.name.toUtf8();
        // Rejects names that are too long, hold forbidden characters or are already used in wb. A
        // failure leaves the loop, not the function, so that workbook_close still runs.
        if (workbook_validate_sheet_name(wb, name.constData()) != LXW_NO_ERROR) {
            failure = QStringLiteral("invalid sheet name \"%1\"").arg(sheet.name);
            break;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        if (!ws) {
            failure = QStringLiteral("cannot add sheet \"%1\"").arg(sheet.name);
            break;
        }
        // Column settings must precede the cells in constant-memory mode.
        for (const auto& [col, width] : sheet.widths) {
            if (worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr) != LXW_NO_ERROR) {
                failure = QStringLiteral("cannot set the width of column %1").arg(col);
                break;
            }
        }
        // A break in the inner loop leaves only the current row; the tests of failure end the
        // outer loops.
        for (size_t r = 0; r < sheet.rows.size() && failure.isEmpty(); ++r) {
            for (const Cell& c : sheet.rows[r]) {
                const auto row = lxw_row_t(r);
                const auto col = lxw_col_t(c.col - 1);
                lxw_format* f = formatFor(c.style);
                lxw_error e = LXW_NO_ERROR;
                switch (c.kind) {
                case Kind::Blank:
                    // A blank cell without a format would show nothing, so it is not written.
                    if (f) e = worksheet_write_blank(ws, row, col, f);
                    break;
                // The file's numbers are doubles, so integers are sure to be exact only up to
                // 2^53, while cell() still returns the full value.
                case Kind::Integer: e = worksheet_write_number(ws, row, col, double(c.v.integer), f); break;
                case Kind::Number: e = worksheet_write_number(ws, row, col, c.v.number, f); break;
                case Kind::Boolean: e = worksheet_write_boolean(ws, row, col, int(c.v.integer), f); break;
                case Kind::String: {
                    const QByteArray utf8 = strings_[size_t(c.v.integer)].toUtf8();
                    e = worksheet_write_string(ws, row, col, utf8.constData(), f);
                    break;
                }
                }
                if (e != LXW_NO_ERROR) {
                    failure = QStringLiteral("cell %1 of sheet \"%2\": %3")
                                  .arg(cellName(int(r) + 1, c.col), sheet.name, QString::fromUtf8(lxw_strerror(e)));
                    break;
                }
            }
        }
    }

    // Closing frees the workbook whatever happened before.
    const lxw_error closed = workbook_close(wb);
    if (failure.isEmpty() && closed != LXW_NO_ERROR)
        failure = QStringLiteral("cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(target), QString::fromUtf8(lxw_strerror(closed)));
    // rename(2) replaces an existing file in one step.
    if (failure.isEmpty() && std::rename(partName.constData(), QFile::encodeName(target).constData()) != 0)
        failure = QStringLiteral("cannot replace %1").arg(QDir::toNativeSeparators(target));
    if (!failure.isEmpty()) {
        // Covers a failed rename too, when the part file is complete but has not become the
        // target.
        QFile::remove(partPath);
        return report(failure);
    }
    return true;
}

bool openWithDefaultApp(const QString& path, OpenFailed failed) { return openFile(path, std::move(failed)); }

}  // namespace common::platform
