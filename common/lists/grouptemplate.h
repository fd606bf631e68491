#pragma once
// The group template `zuheMoban`: bets gathered from earlier lists, each once
// (two bets are the same when their numbers are equal place by place, places
// a game does not have counting as equal). The template is a list of the
// working database like any other; an add rebuilds it whole in one
// transaction, so it is never lost or half written.

#include "common/lists/listtable.h"

#include <QString>

#include <memory>
#include <optional>

namespace common {
inline namespace lists {

inline const QString GroupTemplateTable = QStringLiteral("zuheMoban");
inline const QString DamagedTemplateTitle = QStringLiteral("组号模板损坏");

// The question of the add, title and text, for the window's OK/Cancel box.
QString addToTemplateTitle();
QString addToTemplateQuestion();

struct TemplateAddResult {
    // Unreadable: a template is stored but could not be read; it was left
    // as it is, and only replaceUnreadable replaces it.
    enum Outcome { Done, Cancelled, Failed, Unreadable } outcome = Failed;
    long long added = 0;         // bets new to the template
    long long templateSize = 0;  // bets in the template afterwards
    QString error;
    int errorNumber = 0;  // of a database failure
    int sqliteCode = 0;
    // Failed because the template holds bets of another layout (a digit game
    // whose positions changed): the places of the template's bets and of the list's.
    int templatePlaces = 0;
    int listPlaces = 0;
    // Unreadable: the bets the stored template says it holds (nullopt when
    // that is unreadable too) and the bets the add would put in its place.
    std::optional<long long> storedBets;
    long long adding = 0;
    bool shapeDiffers() const { return templatePlaces != listPlaces; }
    bool ok() const { return outcome == Done; }
};

// What the prize check of the template tells instead of checking when the
// template holds no bet (none was ever added, or it was cleared): the title
// of the box and its text, which says how bets get into the template.
QString emptyTemplateCheckTitle();
QString emptyTemplateCheckText();

// The template of the working database that holds `list`, of the same kind.
std::shared_ptr<StoredList> templateListOf(const StoredList& list);

// Reads the template unless it is in memory. True when it is read or there
// is none. Otherwise false with *outcome Cancelled (the read was cancelled),
// Unreadable (stored but damaged: *error says what does not agree) or Failed
// (*error says why).
bool readTemplateList(StoredList& templ, const Progress& progress, TemplateAddResult::Outcome* outcome, QString* error);

// Builds the template anew from its bets (excluded ones too) followed by the
// remaining bets of `list`, each bet once (first come first kept): numbered
// 1..n, every bet remaining, no reason, no parameter value. One transaction:
// on failure or cancel the template is as it was. A template that cannot be
// read is left alone: the add fails, or gives Unreadable for a damaged one,
// which only an add with `replaceUnreadable` (the user agreed to lose it)
// replaces by the list's bets. A template holding bets of another layout
// than the list's (other places) is left alone too (Failed, shapeDiffers()):
// two bets of different layouts can never be told apart once in one list.
// An empty template takes the list's.
TemplateAddResult addBetsToTemplate(StoredList& list, const Progress& progress = {}, bool replaceUnreadable = false);

// The question before an Unreadable template is replaced: what is stored,
// what goes, and that keeping it is the safe answer. For a Yes/No box whose
// No (the default) keeps the template.
QString replaceUnreadableTemplateQuestion(const TemplateAddResult& r);

// What a player is told when the stored template cannot be read: what is
// lost (`storedBets`, when known) and what may be done, naming the file.
QString damagedTemplateNotice(std::optional<long long> storedBets, const QString& databasePath);

}  // namespace lists
}  // namespace common
