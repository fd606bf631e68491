/*
 * Offers three search ranges and turns the text of three digit boxes into numbers. Each change of
 * a box, whether typed, pasted or set by code, runs Text1_Change, which rereads all three boxes
 * into the public XhLngMin, XhLngMax and XhlngQs. The event filter screens input before it reaches
 * a box, and boxValue still copes with empty, mixed or too large text. OK only accepts the dialog,
 * so the caller reads the fields and selectedOption afterwards.
 */
#include "common/shell/frmXhfw.h"

#include "common/base/teardown.h"
#include "common/filters/boxkeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <limits>

namespace common {
inline namespace shell {

frmXhfw::~frmXhfw() { common::dropEventFilters(this); }

frmXhfw::frmXhfw(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmXhfw"));
    setWindowTitle(title);
    setModal(true);
    setFixedSize(312, 219);  // 4680 x 3285 twips

    auto* frame = new QGroupBox(QStringLiteral("高/低频选号范围设定"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 296, 166);

    const std::array<const char*, 3> captions{"所有期数检索", "指定区间检索", "指定期数检索"};
    // The options sit at heights 20, 66 and 112. The boxes at 88 and 134 thus fall 22 pixels below
    // the second and third, which they belong to.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(captions[static_cast<std::size_t>(i)]), frame);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Each option on its line, its boxes on the line below it.
        o->setGeometry(12, 20 + i * 46, 140, 22);
        Option1[static_cast<std::size_t>(i)] = o;
    }
    Option1[0]->setChecked(true);

    auto box = [&](int i, int x, int y, int w) {
        auto* t = new QLineEdit(frame);
        t->setObjectName(QStringLiteral("Text1_%1").arg(i));
        t->setGeometry(x, y, w, 22);
        // Ten characters are enough for 2147483647, the largest value boxValue returns.
        t->setMaxLength(10);
        t->installEventFilter(this);
        connect(t, &QLineEdit::textChanged, this, &frmXhfw::Text1_Change);
        Text1[static_cast<std::size_t>(i)] = t;
    };
    box(0, 30, 88, 100);
    Label1 = new QLabel(QStringLiteral("到"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(136, 88, 20, 22);
    box(1, 160, 88, 100);
    Label2[0] = new QLabel(QStringLiteral("前"), frame);
    Label2[0]->setObjectName(QStringLiteral("Label2_0"));
    Label2[0]->setGeometry(30, 134, 20, 22);
    box(2, 52, 134, 80);
    Label2[1] = new QLabel(QStringLiteral("期"), frame);
    Label2[1]->setObjectName(QStringLiteral("Label2_1"));
    Label2[1]->setGeometry(136, 134, 20, 22);
    // This fires Text1_Change, which reads all three boxes, so it must wait until the last one has
    // been created.
    Text1[2]->setText(QStringLiteral("100"));

    Command1 = new QPushButton(QStringLiteral("确定(&K)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(208, 180, 96, 28);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmXhfw::Command1_Click);
    Text1_Change();
}

// Setting the text also updates XhLngMin and XhLngMax through textChanged. A first issue of 0 or
// less empties its box, which then reads as 0.
void frmXhfw::setIssueRange(std::int64_t first, std::int64_t last) {
    Text1[0]->setText(first > 0 ? QString::number(first) : QString());
    Text1[1]->setText(last > 0 ? QString::number(last) : QString());
}

// Reading stops at the first character that is not a digit: "12a3" gives 12 and "a3" gives 0. The
// sum is kept in 64 bits and capped inside the loop, so it cannot overflow however long the text
// is; "2147483648" gives 2147483647.
std::int32_t frmXhfw::boxValue(const QString& text) {
    std::int64_t v = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        v = v * 10 + (c.unicode() - '0');
        if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(v);
}

bool frmXhfw::acceptsKey(int key, const QString& text) {
    // The key code is looked at before the text because some editing keys, such as Backspace,
    // carry a control character that the digit test would reject. Tab and Backtab pass so the
    // focus can move on.
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: break;
    }
    if (text.isEmpty()) return true;  // modifiers and other keys that type nothing
    // The plain range test admits only ASCII digits. Full-width digits, which QChar::isDigit would
    // accept, are refused, in line with boxValue.
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

int frmXhfw::selectedOption() const {
    for (int i = 0; i < 3; ++i)
        if (Option1[static_cast<std::size_t>(i)]->isChecked()) return i;
    return 0;
}

void frmXhfw::Command1_Click() { accept(); }

void frmXhfw::Text1_Change() {
    XhLngMin = boxValue(Text1[0]->text());
    XhLngMax = boxValue(Text1[1]->text());
    XhlngQs = boxValue(Text1[2]->text());
}

bool frmXhfw::eventFilter(QObject* watched, QEvent* event) {
    const auto digits = [](const QString& s) {
        // An empty text counts as digits, because all_of is true for an empty range.
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    // eatsOtherInput sees each event of a box first. A value from it settles the event; no value
    // lets the key checks below go on.
    for (QLineEdit* t : Text1)
        if (watched == t)
            if (const auto eaten = eatsOtherInput(*t, *event, digits)) return *eaten;
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* t : Text1)
            if (watched == t) {
                auto* k = static_cast<QKeyEvent*>(event);
                if (const auto eaten = eatsShortcut(*k, digits)) return *eaten;
                // Returning true swallows the key after the beep, so the box never receives it.
                // Accepted keys fall through to the base class and then to the box.
                if (!acceptsKey(k->key(), k->text())) {
                    QApplication::beep();
                    return true;
                }
            }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace shell
}  // namespace common
