/*
 * Shows the entries in a modal list and hands back the one picked. choose runs the window;
 * List1_Click records the pick in the static fields and ends exec through accept.
 */
#include "common/history/frmLstUrl.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace common {
inline namespace history {

namespace {
// Fifteen twips make one pixel at 96 dpi: 4200 by 5400 becomes 280 by 360.
constexpr int twips(int t) { return t / 15; }
}  // namespace

frmLstUrl::frmLstUrl(const QStringList& entries, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLstUrl"));
    setWindowTitle(QStringLiteral("历史号码系统文件列表(双击选中)"));
    setModal(true);
    resize(twips(4200), twips(5400));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(entries);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List1);
    connect(List1, &QListWidget::itemClicked, this, &frmLstUrl::List1_Click);
    // Enter on the current entry chooses it too, for the keyboard.
    connect(List1, &QListWidget::itemActivated, this, &frmLstUrl::List1_Click);
}

frmLstUrl::~frmLstUrl() = default;

void frmLstUrl::List1_Click(QListWidgetItem* item) {
    if (!item) return;
    strPubLst = item->text();
    intPublst = List1->row(item);
    clicked_ = true;
    accept();
}

std::optional<QString> frmLstUrl::choose(const QStringList& entries, QWidget* parent) {
    frmLstUrl w(entries, parent);
    w.exec();
    // The static text may still hold an earlier window's pick, so only this window's clicked_
    // tells whether a choice was made.
    if (!w.clicked_) return std::nullopt;
    return strPubLst;
}

}  // namespace history
}  // namespace common
