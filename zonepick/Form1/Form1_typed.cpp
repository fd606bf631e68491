// The typed-draw entry of the main window: seven two-digit boxes that add the
// latest draw to the history.
#include "zonepick/Form1/Form1.h"

#include "common/history/historygame.h"
#include "common/history/storedissues.h"
#include "common/platform/prompter.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/parabatch.h"
#include "zonepick/history/params.h"
#include "zonepick/state/state.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace zonepick::Form1 {

namespace {

// Sees a key before the box does, so DrawStored is cleared before the
// change the key causes reaches the entry. A digit goes to the box's first
// blank, as in any masked field: wherever a click left the cursor, typing
// fills a box from the left and never leaves a gap before it. A box left
// half typed with Tab gets the leading-zero advice, once the focus has moved.
class TypedKeyHook : public QObject {
public:
    explicit TypedKeyHook(Form1* form) : QObject(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        int index = 0;
        for (int k = 1; k <= 7; ++k)
            if (watched == form_->MaskEdBox1[static_cast<std::size_t>(k)]) index = k;
        if (index == 0) return false;
        QLineEdit* box = form_->MaskEdBox1[static_cast<std::size_t>(index)];
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            form_->MaskEdBox1_KeyPress(index, key->key());
            if (key->text().size() == 1 && key->text().at(0).isDigit() && !box->hasSelectedText()) {
                const qsizetype blank = box->displayText().indexOf(QLatin1Char('_'));
                if (blank >= 0 && blank < box->cursorPosition()) box->setCursorPosition(static_cast<int>(blank));
            }
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason) {
                // Not inside the focus change: a message box there would take the focus mid-way.
                QTimer::singleShot(0, form_, [form = form_, index] { form->MaskEdBox1_LostFocus(index); });
            }
        }
        return false;
    }

private:
    Form1* form_;
};

// The mask's blanks stay in the text the entry reads: "1_" is a half-typed box.
QString boxText(const QLineEdit* box) { return box->displayText(); }

}  // namespace

void Form1::connectTypedEntry() {
    auto* hook = new TypedKeyHook(this);
    for (int k = 1; k <= 7; ++k) {
        QLineEdit* box = MaskEdBox1[static_cast<std::size_t>(k)];
        box->installEventFilter(hook);
        connect(box, &QLineEdit::textChanged, this, [this, k] { MaskEdBox1_Change(k); });
    }
}

void Form1::MaskEdBox1_KeyPress(int index, int key) {
    Q_UNUSED(index);
    Q_UNUSED(key);
    DrawStored = false;
}

void Form1::MaskEdBox1_LostFocus(int index) {
    if (index < 1 || index > 7) return;
    if (!history::halfTypedBox(boxText(MaskEdBox1[static_cast<std::size_t>(index)]))) return;
    plat::prompter().message(history::typedAdviceMessage(), plat::mb::OKOnly | plat::mb::Critical,
                             QString::fromUtf8(history::kTypedEntryTitle));
}

void Form1::MaskEdBox1_Change(int index) {
    if (index < 1 || index > 7) return;
    if (index < 7) {
        const QString t = boxText(MaskEdBox1[static_cast<std::size_t>(index)]);
        if (t.size() >= 2 && t[1] != QLatin1Char('_')) {
            // Entered as by Tab: what the next box holds is selected, so typing replaces it.
            QLineEdit* next = MaskEdBox1[static_cast<std::size_t>(index + 1)];
            next->setFocus();
            next->selectAll();
        }
        return;
    }
    // A change no key press preceded (the boxes being emptied after a draw)
    // must not store the draw again.
    if (!DrawStored) TypedDrawEntry();
}

void Form1::TypedDrawEntry() {
    state::State& s = state::state();
    if (!s.db.HistoryDb) return;
    std::array<QString, 7> texts;
    for (std::size_t k = 0; k < 7; ++k) texts[k] = boxText(MaskEdBox1[k + 1]);
    const history::TypedEntry e =
        history::storeTypedDraw(s, *s.db.HistoryDb, s.db.CombinationDb.get(), texts, QDate::currentDate().year());
    switch (e.result) {
    case history::TypedEntry::Result::Incomplete: return;
    case history::TypedEntry::Result::IssueFault:
        // The history is to be corrected first; the boxes keep the draw.
        plat::prompter().message(e.message, plat::mb::OKOnly | plat::mb::Exclamation,
                                 QString::fromUtf8(common::kIssueFaultTitle));
        return;
    case history::TypedEntry::Result::Refused:
        // The boxes keep the draw for the user to correct.
        plat::prompter().message(e.message, plat::mb::OKOnly | plat::mb::Critical,
                                 QString::fromUtf8(history::kTypedEntryTitle));
        return;
    case history::TypedEntry::Result::Failed:
        // Not the user's entry: the database did not take it. The boxes keep it.
        plat::prompter().message(e.message, plat::mb::OKOnly | plat::mb::Critical, QStringLiteral("数据库错误"));
        return;
    case history::TypedEntry::Result::Stored: break;
    }
    RefreshHistoryView();
    const bool textWritten = SaveHistoryText();
    DrawStored = true;
    ClearTypedBoxes();
    // The history holds the draw; only the working database's copy, or the history text, is behind.
    QStringList behind;
    if (!e.message.isEmpty()) behind << e.message;
    if (!textWritten) behind << common::textNotWrittenText(history::historyTextPath(s.user.CurrentUser));
    if (!behind.isEmpty())
        plat::prompter().message(behind.join(QLatin1Char('\n')), plat::mb::OKOnly | plat::mb::Exclamation);
}

void Form1::ClearTypedBoxes() {
    // Emptying is no typing: it neither moves the focus nor starts an entry,
    // whatever DrawStored holds.
    for (int k = 1; k <= 7; ++k) {
        QLineEdit* box = MaskEdBox1[static_cast<std::size_t>(k)];
        const QSignalBlocker quiet(box);
        box->setInputMask(QString());
        box->clear();
        box->setInputMask(QStringLiteral("99;_"));
    }
    MaskEdBox1[1]->setFocus();
}

}  // namespace zonepick::Form1
