/*
 * Stands in for the real dialogs by replaying queued answers. The expect methods append to one
 * queue shared by all kinds of prompt, so the order of the calls is the order in which prompts
 * must arrive. Each overridden dialog method first appends a record of what it was asked to
 * shown_, then calls take(), which checks the front of the queue against that newest record. A
 * fitting answer is removed and turned into the method's return type; a misfit goes through fail()
 * and comes back as a cancel.
 */
#include "common/platform/prompter_scripted.h"

#include <QtGlobal>

namespace common::platform {

QString promptKindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Message: return QStringLiteral("message");
    case PromptKind::Input: return QStringLiteral("input");
    case PromptKind::Password: return QStringLiteral("password");
    case PromptKind::OpenFile: return QStringLiteral("open file");
    case PromptKind::SaveFile: return QStringLiteral("save file");
    case PromptKind::Font: return QStringLiteral("font");
    case PromptKind::Colour: return QStringLiteral("colour");
    case PromptKind::Printer: return QStringLiteral("printer");
    }
    // Reached only by a value outside the enumerators. With no default label in the switch, a
    // compiler can warn when a new kind lacks a name.
    return QStringLiteral("?");
}

namespace {

// Empty parts are left out, so a message box with text "Save?" and buttons 36 reads: message
// "Save?" (buttons 36).
QString describe(const PromptRecord& r) {
    QString s = promptKindName(r.kind);
    if (!r.title.isEmpty()) s += QStringLiteral(" titled \"%1\"").arg(r.title);
    if (!r.text.isEmpty()) s += QStringLiteral(" \"%1\"").arg(r.text);
    if (r.kind == PromptKind::Message) s += QStringLiteral(" (buttons %1)").arg(r.buttons);
    return s;
}

}  // namespace

ScriptedPrompter::ScriptedPrompter() : onUnexpected([](const QString& why) { qFatal("%s", qPrintable(why)); }) {}

ScriptedPrompter::~ScriptedPrompter() {
    // Restores the real prompter only while this object is the current one; a prompter installed
    // later stays in place.
    if (&prompter() == this) installPrompter(nullptr);
}

ScriptedPrompter& ScriptedPrompter::expectMessage(int answer, const QString& containing) {
    Answer a{PromptKind::Message, containing};
    a.button = answer;
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(std::optional<QString> answer, const QString& containing) {
    Answer a{PromptKind::Input, containing};
    a.text = std::move(answer);
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPassword(std::optional<QString> answer, const QString& containing) {
    Answer a{PromptKind::Password, containing};
    a.text = std::move(answer);
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectOpenFile(const QString& path) {
    // File prompts are recorded without text, so the answer carries no text to look for and is
    // matched by kind alone.
    Answer a{PromptKind::OpenFile, {}};
    a.text = path;
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectSaveFile(const QString& path) {
    Answer a{PromptKind::SaveFile, {}};
    a.text = path;
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectFont(std::optional<QFont> font, std::optional<QColor> colour) {
    Answer a{PromptKind::Font, {}};
    a.font = std::move(font);
    a.colour = colour;
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectColour(std::optional<QColor> colour) {
    Answer a{PromptKind::Colour, {}};
    a.colour = colour;
    queue_.push_back(std::move(a));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectPrinter(bool accept) {
    Answer a{PromptKind::Printer, {}};
    a.accept = accept;
    queue_.push_back(std::move(a));
    return *this;
}

QStringList ScriptedPrompter::remainingDescription() const {
    QStringList out;
    for (const Answer& a : queue_) {
        QString s = promptKindName(a.kind);
        if (!a.containing.isEmpty()) s += QStringLiteral(" containing \"%1\"").arg(a.containing);
        out << s;
    }
    return out;
}

QStringList ScriptedPrompter::messages() const {
    QStringList out;
    for (const PromptRecord& r : shown_)
        if (r.kind == PromptKind::Message) out << r.text;
    return out;
}

void ScriptedPrompter::fail(const QString& why) {
    // An empty std::function would throw when called, so a cleared handler just means no report.
    // The count below still runs.
    if (onUnexpected) onUnexpected(why);
    // Counted before comparing: with a limit of 1000, the first 999 misfits return to the caller
    // and the 1000th ends the process.
    if (++unexpectedInARow_ >= kMaxUnexpected)
        qFatal(
            "scripted prompter: %d unexpected prompts in a row, the code under test asks "
            "for ever; last: %s",
            unexpectedInARow_, qPrintable(why));
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::take(PromptKind kind) {
    // The caller must have pushed its record already, since back() on an empty vector is
    // undefined.
    const PromptRecord& r = shown_.back();
    QString why;
    if (queue_.empty()) {
        why = QStringLiteral("unexpected %1: nothing queued").arg(describe(r));
    } else {
        const Answer& a = queue_.front();
        // The first misfit found gives the reason. Kind comes first because the text and button of
        // an answer mean nothing for another kind. For a box with flags 36 (YesNo + Question), the
        // button set is 36 & 7 = 4, so a queued OK (1) is turned down while Yes (6) passes.
        if (a.kind != kind)
            why = QStringLiteral("unexpected %1: the next answer is for a %2 prompt")
                      .arg(describe(r), promptKindName(a.kind));
        else if (!a.containing.isEmpty() && !r.text.contains(a.containing))
            why = QStringLiteral("unexpected %1: expected it to contain \"%2\"").arg(describe(r), a.containing);
        else if (kind == PromptKind::Message && !mb::hasAnswer(r.buttons, a.button))
            why = QStringLiteral("unexpected %1: answer %2 is not one of its buttons").arg(describe(r)).arg(a.button);
    }
    if (!why.isEmpty()) {
        fail(why);
        return std::nullopt;
    }
    // Any fitting prompt ends the run, so scattered misfits never add up to the limit.
    unexpectedInARow_ = 0;
    // Moved out before pop_front(), which destroys the element.
    Answer a = std::move(queue_.front());
    queue_.pop_front();
    return a;
}

int ScriptedPrompter::message(const QString& text, int buttons, const QString& title) {
    shown_.push_back({PromptKind::Message, title, text, buttons, {}, {}});
    const auto a = take(PromptKind::Message);
    // The escape answer depends on the box: a misfit on a Yes/No box returns No (7), on an OK-only
    // box OK (1).
    return a ? a->button : mb::escapeAnswer(buttons);
}

std::optional<QString> ScriptedPrompter::inputEx(const QString& prompt, const QString& title, const QString& def) {
    shown_.push_back({PromptKind::Input, title, prompt, 0, def, {}});
    const auto a = take(PromptKind::Input);
    // Two cases give nullopt: no fitting answer, or a fitting one queued as Cancel. A queued empty
    // string stays an empty string.
    return a ? a->text : std::nullopt;
}

std::optional<QString> ScriptedPrompter::password(const QString& prompt, const QString& title) {
    shown_.push_back({PromptKind::Password, title, prompt, 0, {}, {}});
    const auto a = take(PromptKind::Password);
    return a ? a->text : std::nullopt;
}

QString ScriptedPrompter::openFile(const QString& title, const QString& dir, const QString& filter) {
    shown_.push_back({PromptKind::OpenFile, title, {}, 0, dir, filter});
    const auto a = take(PromptKind::OpenFile);
    return a ? a->text.value_or(QString()) : QString();
}

QString ScriptedPrompter::saveFile(const QString& title, const QString& dir, const QString& filter) {
    shown_.push_back({PromptKind::SaveFile, title, {}, 0, dir, filter});
    const auto a = take(PromptKind::SaveFile);
    return a ? a->text.value_or(QString()) : QString();
}

std::optional<QFont> ScriptedPrompter::font(const QFont& initial, QColor* colourInOut) {
    // The initial font is kept as text in the record's def field; the initial colour is not
    // recorded.
    shown_.push_back({PromptKind::Font, {}, {}, 0, initial.toString(), {}});
    const auto a = take(PromptKind::Font);
    // Leaves before the colour is touched, so a cancelled font changes nothing for the caller even
    // if a colour was queued with it.
    if (!a || !a->font) return std::nullopt;
    if (colourInOut && a->colour) *colourInOut = *a->colour;
    return a->font;
}

std::optional<QColor> ScriptedPrompter::colour(const QColor& initial) {
    shown_.push_back({PromptKind::Colour, {}, {}, 0, initial.name(), {}});
    const auto a = take(PromptKind::Colour);
    return a ? a->colour : std::nullopt;
}

bool ScriptedPrompter::printer(QPrinter&) {
    shown_.push_back({PromptKind::Printer, {}, {}, 0, {}, {}});
    const auto a = take(PromptKind::Printer);
    // A misfit and a queued refusal both give false; the printer object is never touched.
    return a && a->accept;
}

}  // namespace common::platform
