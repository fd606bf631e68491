#pragma once
// A prompter for tests: answers are queued in advance, in the order the code
// under test will ask, and every prompt shown is recorded.
//
// A prompt is unexpected when nothing is queued, when the next answer is for
// another kind of prompt, when the message does not contain the expected
// text, or when the queued answer is not a button of the box shown. Then
// onUnexpected is called (tests set it to ADD_FAILURE; the default is
// qFatal), the queued answer stays queued, and the prompt is answered as if
// cancelled (mb::escapeAnswer for a message box). Code that asks again after
// a cancel would then ask for ever; after kMaxUnexpected unexpected prompts in
// a row the process ends with qFatal, so a test fails instead of hanging.

#include "common/platform/alias.h"
#include "common/platform/prompter.h"

#include <QStringList>

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace common::platform {

enum class PromptKind { Message, Input, Password, OpenFile, SaveFile, Font, Colour, Printer };

QString promptKindName(PromptKind kind);

struct PromptRecord {
    PromptKind kind;
    QString title;
    QString text;     // message or prompt; empty for the common dialogs
    int buttons = 0;  // message boxes only
    QString def;      // input default, start folder of a file dialog, or the
                      // initial font / colour as text
    QString filter;   // file dialogs only, as passed
};

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter();
    // Uninstalls itself if still installed.
    ~ScriptedPrompter() override;

    // `containing`, when given, must occur in the text shown.
    ScriptedPrompter& expectMessage(int answer, const QString& containing = {});
    // nullopt answers Cancel.
    ScriptedPrompter& expectInput(std::optional<QString> answer, const QString& containing = {});
    ScriptedPrompter& expectPassword(std::optional<QString> answer, const QString& containing = {});
    // An empty path answers Cancel.
    ScriptedPrompter& expectOpenFile(const QString& path);
    ScriptedPrompter& expectSaveFile(const QString& path);
    // nullopt cancels; `colour`, when given, is stored into the caller's colour.
    ScriptedPrompter& expectFont(std::optional<QFont> font, std::optional<QColor> colour = std::nullopt);
    ScriptedPrompter& expectColour(std::optional<QColor> colour);
    ScriptedPrompter& expectPrinter(bool accept);

    bool allConsumed() const { return queue_.empty(); }
    std::size_t remaining() const { return queue_.size(); }
    // What is still queued, for failure messages.
    QStringList remainingDescription() const;

    const std::vector<PromptRecord>& shown() const { return shown_; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    void clearShown() { shown_.clear(); }

    std::function<void(const QString&)> onUnexpected;
    static constexpr int kMaxUnexpected = 1000;

    int message(const QString& text, int buttons = mb::OKOnly, const QString& title = {}) override;
    std::optional<QString> inputEx(const QString& prompt, const QString& title = {}, const QString& def = {}) override;
    std::optional<QString> password(const QString& prompt, const QString& title = {}) override;
    QString openFile(const QString& title, const QString& dir = {}, const QString& filter = {}) override;
    QString saveFile(const QString& title, const QString& dir = {}, const QString& filter = {}) override;
    std::optional<QFont> font(const QFont& initial, QColor* colourInOut = nullptr) override;
    std::optional<QColor> colour(const QColor& initial) override;
    bool printer(QPrinter& printer) override;

private:
    struct Answer {
        Answer(PromptKind k, const QString& c) : kind(k), containing(c) {}
        PromptKind kind;
        QString containing;
        int button = 0;
        std::optional<QString> text;
        std::optional<QFont> font;
        std::optional<QColor> colour;
        bool accept = false;
    };

    // The next answer when it fits the prompt just recorded; otherwise
    // reports the prompt and returns nullopt.
    std::optional<Answer> take(PromptKind kind);
    void fail(const QString& why);

    int unexpectedInARow_ = 0;
    std::deque<Answer> queue_;
    std::vector<PromptRecord> shown_;
};

}  // namespace common::platform
