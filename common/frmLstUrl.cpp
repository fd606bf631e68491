/*
 * Offers a fixed list of lottery names in a modal dialog and hands the chosen one back as text.
 * choose() runs it from start to end: the constructor fills the list from entries(), a click or an
 * activation reaches List1_Click, which stores the text and row and sets clicked_, and choose()
 * reads the result once exec() returns. That flag, not the return code of exec(), tells a choice
 * from a closed window.
 */
#include "common/frmLstUrl.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
// 15 twips make one pixel at 96 dpi; the integer division turns 4200 by 5400 into 280 by 360
// pixels.
constexpr int twips(int t) { return t / 15; }
}  // namespace

frmLstUrl::frmLstUrl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLstUrl"));
    setWindowTitle(QStringLiteral("历史号码系统文件列表(双击选中)"));
    setModal(true);
    resize(twips(4200), twips(5400));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(entries());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List1);
    connect(List1, &QListWidget::itemClicked, this, &frmLstUrl::List1_Click);
    // Enter on the current entry chooses it too, for the keyboard.
    connect(List1, &QListWidget::itemActivated, this, &frmLstUrl::List1_Click);
}

frmLstUrl::~frmLstUrl() = default;

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// matters: intPublst is a row of this list.
const QStringList& frmLstUrl::entries() {
    static const QStringList list = {
        QStringLiteral("安徽风采15选5"), QStringLiteral("安徽风采25选5"), QStringLiteral("安徽体育21选5"),
        QStringLiteral("楚天风采22选5"), QStringLiteral("福建风采20选5"), QStringLiteral("福建体育22选5"),
        QStringLiteral("广西风采21选5"), QStringLiteral("广西体育20选5"), QStringLiteral("贵州体育21选5"),
        QStringLiteral("河北体育20选5"), QStringLiteral("河南体育21选5"), QStringLiteral("湖北体育21选5"),
        QStringLiteral("湖南风采22选5"), QStringLiteral("湖南体育21选5"), QStringLiteral("黄河风采20选5"),
        QStringLiteral("吉林风采21选5"), QStringLiteral("吉林体育21选5"), QStringLiteral("江苏风采15选5"),
        QStringLiteral("江苏体育22选5"), QStringLiteral("江西风采21选5"), QStringLiteral("江西体育20选5"),
        QStringLiteral("辽宁风采25选4"), QStringLiteral("龙江风采22选5"), QStringLiteral("龙江体育21选5"),
        QStringLiteral("内蒙风采22选5"), QStringLiteral("南粤风采26选5"), QStringLiteral("齐鲁风采23选5"),
        QStringLiteral("区域体育联网22选5"), QStringLiteral("三晋风采21选5"), QStringLiteral("山东体育21选5"),
        QStringLiteral("陕西风采21选5"), QStringLiteral("上海体育22选5"), QStringLiteral("天津风采15选5"),
        QStringLiteral("天津风采25选5"), QStringLiteral("天津体育21选5"), QStringLiteral("西北体育22选5"),
        QStringLiteral("燕赵风采20选5"), QStringLiteral("云贵川天天乐22选5"), QStringLiteral("云南体育21选5"),
        QStringLiteral("浙江风采15选5"), QStringLiteral("浙江体育20选5"), QStringLiteral("中原风采22选5"),
        QStringLiteral("重庆风采20选5"), QStringLiteral("重庆体育15选5"),
    };
    return list;
}

void frmLstUrl::List1_Click(QListWidgetItem* item) {
    if (!item) return;
    strPubLst = item->text();
    intPublst = List1->row(item);
    clicked_ = true;
    accept();
}

std::optional<QString> frmLstUrl::choose(QWidget* parent) {
    frmLstUrl w(parent);
    w.exec();
    // Closing the window leaves strPubLst untouched, so without this test an earlier choice could
    // pass for a new one.
    if (!w.clicked_) return std::nullopt;
    return strPubLst;
}
