/*
 * Turns the wheel rows of the open recordset into bets of the chosen front numbers, shows them
 * five to a row and prints them. Form_Load has to run first: it fills bets_, copies the texts into
 * the shared rotation state, and then draws the grid and the cost. The grid and the direct print
 * work from bets_, while the preview is given only counts and relies on the texts in the shared
 * state. A refused wheel leaves bets_ empty and those shared texts blank.
 */
#include "zonepick/prize/aganFRote.h"

#include "common/platform/cellgrid.h"
#include "common/platform/db.h"
#include "common/platform/printing.h"
#include "common/platform/prompter.h"
#include "zonepick/prize/wheelbets.h"
#include "zonepick/state/printsheet.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zonepick::prize {

namespace {

// The wheel rows of the open wheel table, from its first row.
std::vector<WheelRow> readWheel(plat::Recordset* rs) {
    std::vector<WheelRow> rows;
    if (!rs) return rows;
    try {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            WheelRow r{};
            // The fields are named fig1 to fig6, while the row array counts from 0: fig1 goes to
            // r[0] and fig6 to r[5].
            for (int k = 0; k < 6; ++k) r[size_t(k)] = int(rs->field(QStringLiteral("fig%1").arg(k + 1)).toLongLong());
            rows.push_back(r);
        }
    } catch (const plat::DbError&) {
        // the rows read so far stand
    }
    return rows;
}

}  // namespace

aganFRote::aganFRote(QWidget* parent) : QWidget(parent) { buildUi(); }

void aganFRote::buildUi() {
    setObjectName(QStringLiteral("aganFRote"));
    setWindowTitle(QStringLiteral("旋转排列"));
    resize(900, 560);
    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_ = new plat::CellGridModel(this);
    plat::showCellGrid(MSFlexGrid1, grid_);
    // The grid has a fixed column (the row number) and no fixed row.
    MSFlexGrid1->horizontalHeader()->hide();

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    CmdPrint0 = new QPushButton(QStringLiteral("打印预览(&P)"), this);
    CmdPrint0->setObjectName(QStringLiteral("CmdPrint_0"));
    CmdPrint1 = new QPushButton(QStringLiteral("直接打印(&T)"), this);
    CmdPrint1->setObjectName(QStringLiteral("CmdPrint_1"));
    cmdQut = new QPushButton(QStringLiteral("返回(&E)"), this);
    cmdQut->setObjectName(QStringLiteral("cmdQut"));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("单注旋转所需总金额:"), this));
    row->addWidget(Label6);
    row->addStretch();
    row->addWidget(CmdPrint0);
    row->addWidget(CmdPrint1);
    row->addWidget(cmdQut);
    auto* top = new QVBoxLayout(this);
    top->addWidget(MSFlexGrid1, 1);
    top->addLayout(row);

    connect(CmdPrint0, &QPushButton::clicked, this, [this] { CmdPrint_Click(0); });
    connect(CmdPrint1, &QPushButton::clicked, this, [this] { CmdPrint_Click(1); });
    connect(cmdQut, &QPushButton::clicked, this, &aganFRote::cmdQut_Click);
}

void aganFRote::Form_Load() {
    state::State& s = state::state();
    const std::vector<WheelRow> rows = readWheel(s.db.RotationRecordset.get());
    std::vector<int> chosen;
    // ChosenNumbers is read from index 1. The clamp keeps a count outside 0..MaxPicks from reading
    // beyond the array.
    for (int k = 1; k <= std::clamp(s.picks.front.ChosenCount, 0, state::cap::MaxPicks); ++k)
        chosen.push_back(s.picks.front.ChosenNumbers[k]);

    // Cleared before any check, so a refused wheel can't leave the bets of an earlier load on
    // view.
    bets_.clear();
    QString why;
    if (rows.size() > size_t(state::cap::MaxRotationEntries)) {
        why = QStringLiteral("这个旋转矩阵有%1注，超过了可以显示和打印的%2注。")
                  .arg(rows.size())
                  .arg(state::cap::MaxRotationEntries);
    } else if (auto texts = wheelBets(rows, chosen, &why)) {
        bets_ = *texts;
    }
    if (!why.isEmpty())
        plat::prompter().message(why + QStringLiteral("\n请重新选择号码或旋转矩阵。"),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("旋转排列"));

    // Entries past the last bet are cleared: the prints read four past it.
    for (int i = 1; i <= state::cap::MaxRotationEntries; ++i)
        (void)s.rotation.setRotationBet(i, i <= bets_.size() ? bets_[i - 1] : QString());
    showGrid();
    Label6->setText(QString::number(WheelBetCount() * WheelBetPrice) + QStringLiteral("圆"));
}

void aganFRote::showGrid() {
    const QStringList bets = bets_;
    // The cell function captures its own copy of the bets, so later changes to bets_ don't reach a
    // grid already set.
    grid_->setGrid(wheelGridRows(bets.size()) + 1, 6, [bets](int row, int col) {
        plat::GridCell cell;
        // Five bets to a row after the number column: row 2, column 3 gives i = 1 * 5 + 3 = 8,
        // which is bets[7]. With 12 bets, row 3 ends at column 2 and its other cells stay blank.
        // Row 0 must be excluded, since i would be negative there for columns 1 to 4.
        const long long i = (long long)(row - 1) * 5 + col;
        if (row > 0)
            cell.text = col == 0 ? QString::number(row) : i <= bets.size() ? bets[qsizetype(i - 1)] : QString();
        return cell;
    });
    plat::setCellGridColumnWidthTwips(MSFlexGrid1, 0, 500);
    for (int c = 1; c <= 5; ++c) plat::setCellGridColumnWidthTwips(MSFlexGrid1, c, 2000);
}

void aganFRote::CmdPrint_Click(int Index) {
    if (Index == 0) {
        // A stored setting below 1 can't lay out a line, so four bets a line are used instead.
        const int perLine = state::state().output.PrintPerLine >= 1 ? state::state().output.PrintPerLine : 4;
        state::PrintRows(perLine, int(WheelBetCount()));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printDirect(printer);
}

bool aganFRote::printDirect(QPrinter& printer) {
    // The printer is chosen in the dialog: a desktop may have no default one.
    if (!plat::prompter().printer(printer)) return false;
    const QStringList lines = directPrintLines(bets_);
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei Mono")});
    // 9 points, smaller where a line of five places would not fit the page:
    // a place broken over two lines could be bought wrong.
    qreal points = 9;
    for (; points > 5; points -= 0.5) {
        font.setPointSizeF(points);
        // Metrics made for the printer give widths in its own dots, comparable with
        // printer.width(); screen metrics would not match. Sizes from 9 down to 5.5 are measured
        // in half-point steps, and 5 is the floor. Lines are measured trimmed, so blanks at their
        // ends don't force a smaller size.
        const QFontMetricsF metrics(QFont(font, &printer));
        qreal widest = 0;
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
        if (widest <= printer.width()) break;
    }
    font.setPointSizeF(points);
    // With no bets there is nothing to print, and this counts as success without starting a print
    // job.
    if (lines.isEmpty() || plat::printLines(printer, lines, font)) return true;
    plat::prompter().message(QStringLiteral("请您检查打印机是否正确安装并且无故障设置"), plat::mb::OKOnly,
                             QStringLiteral("打印机错误"));
    return false;
}

void aganFRote::cmdQut_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

}  // namespace zonepick::prize
