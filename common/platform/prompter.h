#pragma once
// The one door to message boxes, input boxes and the common dialogs. Windows
// call prompter(); tests install a ScriptedPrompter (prompter_scripted.h).

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

#include "common/platform/alias.h"

class QPrinter;
class QWidget;

namespace common::platform {

// Message box flags and answers, with the classic values so that code and
// stored constants read as designed.
namespace mb {
// Button sets (low 3 bits)
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
// Not of the classic sets: a question whose "否" would mislead.
constexpr int YesCancel = 6;
// Icons
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
// Default button
constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
// Answers
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;

constexpr int buttonSet(int flags) { return flags & 7; }
constexpr int icon(int flags) { return flags & 0x70; }
// 0, 1 or 2
constexpr int defaultIndex(int flags) { return (flags & 0x300) >> 8; }
// True when `answer` is one of the buttons of `flags`' button set.
bool hasAnswer(int flags, int answer);
// What closing the box without a choice answers: Cancel where there is one,
// OK for OK-only, No for Yes/No, Abort for Abort/Retry/Ignore.
int escapeAnswer(int flags);
}  // namespace mb

class Prompter {
public:
    virtual ~Prompter();

    // Returns one of the mb answers. An empty title means the program's name.
    virtual int message(const QString& text, int buttons = mb::OKOnly, const QString& title = {}) = 0;
    // nullopt on Cancel; an empty OK is an empty string.
    virtual std::optional<QString> inputEx(const QString& prompt, const QString& title = {},
                                           const QString& def = {}) = 0;
    // The classic input box: Cancel and an empty OK both give "".
    QString input(const QString& prompt, const QString& title = {}, const QString& def = {});
    // Typed text is echoed as dots.
    virtual std::optional<QString> password(const QString& prompt, const QString& title = {}) = 0;
    // `filter` is Qt's form ("文本 (*.txt);;所有文件 (*)") or the classic
    // "文本|*.txt|所有文件|*.*". Empty on Cancel.
    virtual QString openFile(const QString& title, const QString& dir = {}, const QString& filter = {}) = 0;
    virtual QString saveFile(const QString& title, const QString& dir = {}, const QString& filter = {}) = 0;
    // The font, and when colourInOut is given the colour as well (chosen
    // after the font). nullopt when the font is cancelled; a cancelled
    // colour leaves *colourInOut as it was.
    virtual std::optional<QFont> font(const QFont& initial, QColor* colourInOut = nullptr) = 0;
    virtual std::optional<QColor> colour(const QColor& initial) = 0;
    // Lets the user choose and set up `printer`; false on Cancel.
    virtual bool printer(QPrinter& printer) = 0;
};

// The real dialogs, modal to the active window.
class QtPrompter : public Prompter {
public:
    int message(const QString& text, int buttons = mb::OKOnly, const QString& title = {}) override;
    std::optional<QString> inputEx(const QString& prompt, const QString& title = {}, const QString& def = {}) override;
    std::optional<QString> password(const QString& prompt, const QString& title = {}) override;
    QString openFile(const QString& title, const QString& dir = {}, const QString& filter = {}) override;
    QString saveFile(const QString& title, const QString& dir = {}, const QString& filter = {}) override;
    std::optional<QFont> font(const QFont& initial, QColor* colourInOut = nullptr) override;
    std::optional<QColor> colour(const QColor& initial) override;
    bool printer(QPrinter& printer) override;

private:
    static QWidget* parent();
    static QString titleOr(const QString& title);
};

// The prompter windows use now.
Prompter& prompter();
// Installs `p` (not owned) and returns the one it replaces (nullptr when that
// was the real one). nullptr restores the real QtPrompter.
Prompter* installPrompter(Prompter* p);

// Installs a prompter for the lifetime of the object, then restores the one before.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& p);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

// A classic "desc|pattern|desc|pattern" filter in Qt's form; a Qt filter is
// returned unchanged. "*.*" becomes "*" so files without a dot show.
QString toQtFileFilter(const QString& filter);

}  // namespace common::platform
