/*
 * Asks the user things through Qt dialogs, behind a Prompter that can be swapped. prompter() hands
 * out the installed object or, when there is none, a shared QtPrompter; ScopedPrompter swaps one
 * in for a scope and puts the former one back. Message boxes turn a set of flags into buttons,
 * icon, default and escape answer, and the three switches over the button set have to agree. File
 * filters written with '|' are converted to Qt's form before a file dialog opens.
 */
#include "common/platform/prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <vector>

namespace common::platform {

namespace mb {

// Whether a box with these flags can give this answer. An unknown button set counts as OK alone,
// as it does in escapeAnswer and buttonsFor.
bool hasAnswer(int flags, int answer) {
    switch (buttonSet(flags)) {
    case OKOnly: return answer == OK;
    case OKCancel: return answer == OK || answer == Cancel;
    case AbortRetryIgnore: return answer == Abort || answer == Retry || answer == Ignore;
    case YesNoCancel: return answer == Yes || answer == No || answer == Cancel;
    case YesNo: return answer == Yes || answer == No;
    case RetryCancel: return answer == Retry || answer == Cancel;
    case YesCancel: return answer == Yes || answer == Cancel;
    default: return answer == OK;
    }
}

// The answer for a box closed without a choice: Cancel where the set has it, otherwise No, Abort
// or OK. The result is always one that hasAnswer accepts for the same flags.
int escapeAnswer(int flags) {
    switch (buttonSet(flags)) {
    case OKCancel:
    case YesNoCancel:
    case RetryCancel:
    case YesCancel: return Cancel;
    case YesNo: return No;
    case AbortRetryIgnore: return Abort;
    default: return OK;
    }
}

}  // namespace mb

Prompter::~Prompter() = default;

QString Prompter::input(const QString& prompt, const QString& title, const QString& def) {
    // Cancel and an empty answer become the same empty string here; a caller that must tell them
    // apart needs inputEx.
    return inputEx(prompt, title, def).value_or(QString());
}

// ---- the real dialogs ----

namespace {

// Ties a Qt button to the answer it stands for and to its label, which is UTF-8 and must be
// decoded as such.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
    const char* text;
};

// The order counts: message() uses the default index from the flags as a position in this list.
// The list is never empty.
std::vector<ButtonSpec> buttonsFor(int flags) {
    using B = QMessageBox;
    switch (mb::buttonSet(flags)) {
    case mb::OKCancel: return {{B::Ok, mb::OK, "确定"}, {B::Cancel, mb::Cancel, "取消"}};
    case mb::AbortRetryIgnore:
        return {
            {B::Abort, mb::Abort, "中止(&A)"}, {B::Retry, mb::Retry, "重试(&R)"}, {B::Ignore, mb::Ignore, "忽略(&I)"}};
    case mb::YesNoCancel:
        return {{B::Yes, mb::Yes, "是(&Y)"}, {B::No, mb::No, "否(&N)"}, {B::Cancel, mb::Cancel, "取消"}};
    case mb::YesNo: return {{B::Yes, mb::Yes, "是(&Y)"}, {B::No, mb::No, "否(&N)"}};
    case mb::RetryCancel: return {{B::Retry, mb::Retry, "重试(&R)"}, {B::Cancel, mb::Cancel, "取消"}};
    case mb::YesCancel: return {{B::Yes, mb::Yes, "是(&Y)"}, {B::Cancel, mb::Cancel, "取消"}};
    default: return {{B::Ok, mb::OK, "确定"}};
    }
}

QMessageBox::Icon iconFor(int flags) {
    switch (mb::icon(flags)) {
    case mb::Critical: return QMessageBox::Critical;
    case mb::Question: return QMessageBox::Question;
    case mb::Exclamation: return QMessageBox::Warning;
    case mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Shared by plain and password input. Cancel gives nullopt, while OK on an empty field gives an
// empty string.
std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& title, const QString& def,
                               QLineEdit::EchoMode echo) {
    QInputDialog dlg(parent);
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    // Long prompts wrap instead of stretching the box past the screen.
    if (auto* label = dlg.findChild<QLabel*>()) {
        label->setWordWrap(true);
        // The minimum width follows the label's own hint but stops at 480 pixels.
        label->setMinimumWidth(std::min(label->sizeHint().width(), 480));
    }
    dlg.setTextEchoMode(echo);
    dlg.setTextValue(def);
    // The offered text shows whole (a default name with its date and time),
    // up to a width that still fits a small screen.
    if (auto* edit = dlg.findChild<QLineEdit*>()) {
        const QFontMetrics fm(edit->font());
        const int room = fm.horizontalAdvance(def) + 4 * fm.averageCharWidth();
        // Text 200 pixels wide with an average character of 8 asks for 232; text of 700 is held to
        // 640. The field's own minimum applies when the text is short.
        edit->setMinimumWidth(std::min(std::max(room, edit->minimumSizeHint().width()), 640));
    }
    dlg.setOkButtonText(QStringLiteral("确定"));
    dlg.setCancelButtonText(QStringLiteral("取消"));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.textValue();
}

}  // namespace

// An open modal dialog comes first, so that a new box belongs to it and not to the window it
// blocks. The result may be null, and the dialog then has no parent.
QWidget* QtPrompter::parent() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

QString QtPrompter::titleOr(const QString& title) {
    if (!title.isEmpty()) return title;
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

int QtPrompter::message(const QString& text, int buttons, const QString& title) {
    QMessageBox box(parent());
    box.setWindowTitle(titleOr(title));
    box.setTextFormat(Qt::PlainText);  // user text may hold '<'
    box.setText(text);
    box.setIcon(iconFor(buttons));
    const std::vector<ButtonSpec> specs = buttonsFor(buttons);
    for (const ButtonSpec& s : specs) box.addButton(s.button)->setText(QString::fromUtf8(s.text));
    // A default index past the last button falls back to the last: index 2 in a Yes/No box becomes
    // 1.
    const int def = std::min<int>(mb::defaultIndex(buttons), int(specs.size()) - 1);
    box.setDefaultButton(specs[def].button);
    for (const ButtonSpec& s : specs)
        if (s.answer == mb::escapeAnswer(buttons)) box.setEscapeButton(s.button);
    box.exec();
    // If the box closed without one of the listed buttons being clicked, nothing matches below and
    // the escape answer is returned.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec& s : specs)
        if (s.button == clicked) return s.answer;
    return mb::escapeAnswer(buttons);
}

std::optional<QString> QtPrompter::inputEx(const QString& prompt, const QString& title, const QString& def) {
    return askText(parent(), prompt, titleOr(title), def, QLineEdit::Normal);
}

std::optional<QString> QtPrompter::password(const QString& prompt, const QString& title) {
    return askText(parent(), prompt, titleOr(title), {}, QLineEdit::Password);
}

namespace {

// Qt's own file dialog names the types in its list in English whatever its
// translation ("Folder", "txt File"): named here.
class ChineseFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        // Tested before isDir(), because a root is a directory too and would otherwise be named as
        // a folder.
        if (info.isRoot()) return QStringLiteral("驱动器");
        if (info.isDir()) return QStringLiteral("文件夹");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("文件") : QStringLiteral("%1 文件").arg(suffix.toUpper());
    }
};

QString runFileDialog(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                      QFileDialog::AcceptMode mode) {
    // Declared before the dialog so that it is destroyed after it: the dialog does not take
    // ownership of the provider.
    ChineseFileTypes types;
    QFileDialog dlg(parent, title, dir, toQtFileFilter(filter));
    dlg.setIconProvider(&types);
    dlg.setAcceptMode(mode);
    // Opening requires a file that exists; saving must also accept a new name.
    dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted) return {};
    // Cancel and an empty selection both reach the caller as an empty string.
    return dlg.selectedFiles().value(0);
}

}  // namespace

QString QtPrompter::openFile(const QString& title, const QString& dir, const QString& filter) {
    return runFileDialog(parent(), titleOr(title), dir, filter, QFileDialog::AcceptOpen);
}

QString QtPrompter::saveFile(const QString& title, const QString& dir, const QString& filter) {
    return runFileDialog(parent(), titleOr(title), dir, filter, QFileDialog::AcceptSave);
}

// The colour is asked for after the font, and only when the caller passes a pointer. Cancelling
// the colour keeps the chosen font and leaves the caller's colour as it was.
std::optional<QFont> QtPrompter::font(const QFont& initial, QColor* colourInOut) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent());
    if (!ok) return std::nullopt;
    if (colourInOut) {
        const QColor c = QColorDialog::getColor(*colourInOut, parent());
        if (c.isValid()) *colourInOut = c;
    }
    return f;
}

std::optional<QColor> QtPrompter::colour(const QColor& initial) {
    const QColor c = QColorDialog::getColor(initial, parent());
    // An invalid colour is how the Qt dialog reports Cancel.
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtPrompter::printer(QPrinter& printer) {
    QPrintDialog dlg(&printer, parent());
    return dlg.exec() == QDialog::Accepted;
}

// ---- global access ----

namespace {
// Null means the real dialogs. The pointer does not own its object, so an installed prompter must
// outlive its installation.
std::atomic<Prompter*> installed{nullptr};

Prompter& realPrompter() {
    static QtPrompter real;
    return real;
}
}  // namespace

Prompter& prompter() {
    // Loaded once, so the test and the dereference see the same pointer even if another thread
    // installs a different one in between.
    Prompter* p = installed.load();
    return p ? *p : realPrompter();
}

Prompter* installPrompter(Prompter* p) {
    // The real prompter is stored as null, so null has one meaning. The return value is the former
    // pointer, null if the real dialogs were in use, and can be passed back in to restore it.
    if (p == &realPrompter()) p = nullptr;
    return installed.exchange(p);
}

ScopedPrompter::ScopedPrompter(Prompter& p) : previous_(installPrompter(&p)) {}

// Scopes must end in the reverse order of their creation, or an outer one's prompter is put back
// too late.
ScopedPrompter::~ScopedPrompter() { installPrompter(previous_); }

// "Text (*.txt)|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All (*)". A filter without '|'
// is taken to be in Qt's form and returned as it is.
QString toQtFileFilter(const QString& filter) {
    if (!filter.contains(u'|')) return filter;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are read in pairs of description and patterns; a last part without a partner is
    // ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        // Patterns already written at the end of the description go, since the real ones are
        // appended below and would show twice.
        desc.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // As a wildcard "*.*" needs a dot in the name, so files without an extension would be
            // left out.
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        }
        out << QStringLiteral("%1 (%2)").arg(desc.trimmed(), patterns.join(u' '));
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace common::platform
