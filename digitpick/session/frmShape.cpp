/*
 * Lets the user set the shape of the game and returns it as a GameShape. ask() builds the dialog,
 * loads the current shape with setShape(), runs it modal and reads the answer back with shape().
 * The widgets are the only store, so setShape() and shape() must map each field the same way in
 * both directions. A change of any input runs refresh(), which rewrites the summary from the shape
 * as it then stands.
 */
#include "digitpick/session/frmShape.h"

#include "digitpick/state/gameshape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace digitpick::session {

// ask() passes no parent, so its dialog attaches to the window active at that moment.
frmShape::frmShape(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow()) {
    setObjectName(QStringLiteral("frmShape"));
    setWindowTitle(QStringLiteral("彩票类型设置"));
    setModal(true);

    auto* note = new QLabel(QStringLiteral("请设置您的数字型彩票每注号码的位数和各位的号码范围。"
                                           "录入历史号码以后就不能再修改彩票类型。"),
                            this);
    note->setWordWrap(true);

    cboRulebit = new QComboBox(this);
    cboRulebit->setObjectName(QStringLiteral("cboRulebit"));
    // The item data is the count itself and the index is the count minus 3: 5 positions sit at
    // index 2. setShape() relies on this order, shape() on the data.
    for (int n = 3; n <= state::cap::MaxPositions; ++n) cboRulebit->addItem(QStringLiteral("%1位").arg(n), n);

    optFirst[0] = new QRadioButton(QStringLiteral("0~9"), this);
    optFirst[1] = new QRadioButton(QStringLiteral("0~6"), this);
    auto* first = new QHBoxLayout;
    first->addWidget(optFirst[0]);
    first->addWidget(optFirst[1]);
    first->addStretch();

    chkNoZero = new QCheckBox(QStringLiteral("不使用号码0(各位号码从1开始)"), this);
    chkSpecial = new QCheckBox(QStringLiteral("最后一位是特别号"), this);
    spnSpecialMax = new QSpinBox(this);
    spnSpecialMax->setRange(0, 9);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("每注号码的位数："), cboRulebit);
    form->addRow(QStringLiteral("第1位号码："), first);
    form->addRow(QString(), chkNoZero);
    form->addRow(QString(), chkSpecial);
    form->addRow(QStringLiteral("特别号的最大号码："), spnSpecialMax);

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(lblSummary);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now, since refresh() reads the inputs and writes lblSummary, which must exist
    // by then.
    for (QRadioButton* r : optFirst) connect(r, &QRadioButton::toggled, this, &frmShape::refresh);
    connect(cboRulebit, &QComboBox::currentIndexChanged, this, &frmShape::refresh);
    connect(chkNoZero, &QCheckBox::toggled, this, &frmShape::refresh);
    connect(chkSpecial, &QCheckBox::toggled, this, &frmShape::refresh);
    connect(spnSpecialMax, &QSpinBox::valueChanged, this, &frmShape::refresh);
    setShape(state::GameShape{});
}

std::optional<state::GameShape> frmShape::ask(const state::GameShape& current) {
    frmShape dialog;
    dialog.setShape(current);
    // Escape and the window's close button reject too, so they also end in nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.shape();
}

void frmShape::setShape(const state::GameShape& s) {
    // A count outside the list goes to its nearest end: 9 becomes 7 and index 4, 0 becomes 3 and
    // index 0.
    cboRulebit->setCurrentIndex(std::clamp(s.PositionCount, 3, state::cap::MaxPositions) - 3);
    // A maximum other than 9 selects 0~6, and shape() then returns 6.
    optFirst[s.FirstPositionMax == 9 ? 0 : 1]->setChecked(true);
    chkNoZero->setChecked(s.LowestDigit != 0);
    chkSpecial->setChecked(s.HasSpecialNumber);
    spnSpecialMax->setValue(std::clamp(s.SpecialPositionMax, 0, 9));
    // Setters that change nothing emit no signal, so the summary is brought up to date here in any
    // case.
    refresh();
}

state::GameShape frmShape::shape() const {
    state::GameShape s;
    s.PositionCount = cboRulebit->currentData().toInt();
    s.FirstPositionMax = optFirst[0]->isChecked() ? 9 : 6;
    s.LowestDigit = chkNoZero->isChecked() ? 1 : 0;
    s.HasSpecialNumber = chkSpecial->isChecked();
    // Without a special number the last position takes what the others take.
    s.SpecialPositionMax = s.HasSpecialNumber ? spnSpecialMax->value() : 9;
    return s;
}

void frmShape::refresh() {
    // Disabling keeps the number, so it counts again when the box is checked once more.
    spnSpecialMax->setEnabled(chkSpecial->isChecked());
    lblSummary->setText(state::describeGameShape(shape()));
}

}  // namespace digitpick::session
