#include "common/prize/prizeeditor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace common {

namespace {

const char* const kSwitched = "prizeAmountSwitched";

class AmountSwitch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Any key, before the box handles it: a key that only moves the
        // focus switches the box too.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            if (auto* box = qobject_cast<QLineEdit*>(watched); box && !prizeAmountSwitched(box))
                switchPrizeAmountBox(box);
        }
        return false;
    }
};

}  // namespace

void showPrizeAmount(QLineEdit* box, std::int32_t money) {
    box->setInputMask(QString());
    box->setProperty(kSwitched, false);
    box->setText(QString::number(money));
}

void installPrizeAmountSwitch(QLineEdit* box) { box->installEventFilter(new AmountSwitch(box)); }

void switchPrizeAmountBox(QLineEdit* box) {
    if (prizeAmountSwitched(box)) return;
    QString digits;
    for (QChar c : box->text())
        if (c >= u'0' && c <= u'9') digits += c;
    if (digits.size() > PrizeAmountPlaces) digits = digits.right(PrizeAmountPlaces);
    box->setProperty(kSwitched, true);
    box->setEnabled(true);
    box->setInputMask(QStringLiteral("9999999;_"));
    box->setText(digits.isEmpty() ? QString() : digits.rightJustified(PrizeAmountPlaces, QLatin1Char('0')));
    box->setCursorPosition(0);
}

bool prizeAmountSwitched(const QLineEdit* box) { return box->property(kSwitched).toBool(); }

std::optional<std::int32_t> parsePrizeAmount(const QString& shown) {
    if (shown.isEmpty() || shown.size() > PrizeAmountPlaces) return std::nullopt;
    std::int32_t v = 0;
    for (QChar c : shown) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

std::optional<std::int32_t> prizeAmountOf(const QLineEdit* box) {
    // displayText keeps the blank places that text() drops.
    return parsePrizeAmount(box->displayText());
}

QString prizeAmountErrorText(const QString& rule, const QString& shown) {
    return QStringLiteral("“%1”的单注中奖金额“%2”不是7位数字,这一项和它后面各项的金额没有保存.\n"
                          "输入奖金额应为7位,不足应用'0'补齐7位!")
        .arg(rule, shown);
}

const QString& prizeAmountErrorTitle() {
    static const QString title = QStringLiteral("输入错误");
    return title;
}

int ctrlTabTarget(int key, Qt::KeyboardModifiers modifiers, int current, int count) {
    if (key != Qt::Key_Tab || (modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier || count < 1) return -1;
    return current + 1 >= count ? 0 : current + 1;
}

}  // namespace common
