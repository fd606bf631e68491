#pragma once
// The caption of a grid's fixed corner cell (row 0, column 0), which a table
// view leaves blank: a label laid over the corner that follows the headers'
// sizes.

#include <QColor>
#include <QString>

class QLabel;
class QTableView;

namespace common {
inline namespace base {

// The corner label of `view`, made on first use; setting it again changes its text.
QLabel* showGridCorner(QTableView* view, const QString& text, const QColor& colour = {});
// The corner's caption; empty when none was set.
QString gridCornerText(const QTableView* view);

}  // namespace base
}  // namespace common
