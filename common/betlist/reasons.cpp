/*
 * Keeps the reasons of bets as small codes and turns a code back into text. In a ReasonTable code
 * 0 is the empty text, and each other code is a fixed text or a derived entry: a pattern whose
 * gaps are filled with numbers its ReasonSource works out from the bet. PendingReasons takes in
 * new reasons under a lock, numbers them on from the end of a base table, and mergeInto then
 * appends them in the same order. Sources are saved as a kind and bytes, and the registry finds
 * the loader for a kind.
 */
#include "common/betlist/reasons.h"

#include "common/betlist/betlist.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <stdexcept>

namespace common::betlist {

namespace {

constexpr int MaxSlots = MaxReasonSlots;

const QString kValueSlots = QStringLiteral("values");
const QString kJoinedSlots = QStringLiteral("joined");

// Loaders by kind; once the constructor has run, factories is touched only under lock.
struct SourceRegistry {
    std::mutex lock;
    QHash<QString, ReasonSourceFactory> factories;
    // The sources of this file need no program to register them.
    SourceRegistry() {
        factories.insert(kValueSlots, &ValueSlots::load);
        factories.insert(kJoinedSlots, &JoinedSlots::load);
    }
};
SourceRegistry& sourceRegistry() {
    static SourceRegistry r;
    return r;
}

// The identity of a derived entry: its source (one object per content in a
// table) and its pattern.
QByteArray keyOf(const DerivedReason& d) {
    // Holding the source's address, a key means something only in this run and is never saved;
    // load builds new ones through add. The length before each text keeps "ab", "c" apart from
    // "a", "bc".
    QByteArray k;
    const auto at = reinterpret_cast<quintptr>(d.source.get());
    k.append(reinterpret_cast<const char*>(&at), sizeof at);
    for (std::uint8_t s : d.pattern.slotIds) k.append(char(s));
    for (const QString& t : d.pattern.texts) {
        const QByteArray u = t.toUtf8();
        const auto n = quint32(u.size());
        k.append(reinterpret_cast<const char*>(&n), sizeof n);
        k.append(u);
    }
    return k;
}

// Takes a's saved bytes from the caller, so that comparing one source with many saves it once; the
// cheap tests come first.
bool sameContent(const ReasonSource& a, const QByteArray& aSaved, const ReasonSource& b) {
    return a.kind() == b.kind() && a.slotCount() == b.slotCount() && aSaved == b.save();
}

}  // namespace

// Registering a kind again replaces its factory.
void registerReasonSource(const QString& kind, ReasonSourceFactory factory) {
    std::lock_guard<std::mutex> g(sourceRegistry().lock);
    sourceRegistry().factories.emplace(kind, std::move(factory));
}

std::shared_ptr<const ReasonSource> loadReasonSource(const QString& kind, const QByteArray& data) {
    ReasonSourceFactory f;
    {
        // The factory is copied out and called after the lock is gone: JoinedSlots::load comes
        // back here for each of its parts, and would wait for ever on a lock still held.
        std::lock_guard<std::mutex> g(sourceRegistry().lock);
        f = sourceRegistry().factories.value(kind);
    }
    auto s = f ? f(data) : nullptr;
    // ReasonTable::text gives a source an array of MaxSlots numbers to fill, so a larger source
    // must not get in.
    if (s && (s->slotCount() < 1 || s->slotCount() > MaxSlots)) return nullptr;
    return s;
}

// ------------------------------------------------------------- ReasonPattern

QString ReasonPattern::render(const std::int64_t* values) const {
    // There is one text more than there are slots, and they alternate. Texts "sum ", " of ", ""
    // with slots 2, 0 and values 7, 8, 9 give "sum 9 of 7".
    QString out = texts[0];
    for (std::size_t k = 0; k < slotIds.size(); ++k) {
        out += QString::number(qint64(values[slotIds[k]]));
        out += texts[k + 1];
    }
    return out;
}

// In a pattern without slots the first and last text are the same string, which then gets both
// prefix and suffix.
ReasonPattern ReasonPattern::affixed(const QString& prefix, const QString& suffix) const {
    ReasonPattern p = *this;
    p.texts.front().prepend(prefix);
    p.texts.back() += suffix;
    return p;
}

// The last text here and the first of `more` become one, so the texts stay one ahead of the slots:
// 2 slots and 1 slot give 3 slots and 4 texts. `offset` moves the added slots past those of the
// first source; with offset 3, slot 1 becomes 4.
ReasonPattern ReasonPattern::then(const ReasonPattern& more, int offset) const {
    ReasonPattern p = *this;
    p.texts.back() += more.texts.front();
    for (std::size_t k = 0; k < more.slotIds.size(); ++k) {
        p.slotIds.push_back(std::uint8_t(offset + more.slotIds[k]));
        p.texts.push_back(more.texts[k + 1]);
    }
    return p;
}

// ---------------------------------------------------------------- ValueSlots

namespace {

// A list of sources as (kind, saved state) pairs.
template <typename Source>
QByteArray saveParts(const std::vector<std::shared_ptr<const Source>>& parts) {
    // The stream version is fixed so that the bytes keep one layout whichever Qt 6 writes or reads
    // them. sameContent compares such bytes too.
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(1) << quint32(parts.size());
    for (const auto& p : parts) s << p->kind() << p->save();
    return out;
}

template <typename Source, typename Load>
std::optional<std::vector<std::shared_ptr<const Source>>> loadParts(const QByteArray& data, Load load) {
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0, n = 0;
    s >> version >> n;
    // A part fills at least one slot, so more than MaxSlots parts can only be damage.
    if (s.status() != QDataStream::Ok || version != 1 || n < 1 || n > quint32(MaxSlots)) return std::nullopt;
    std::vector<std::shared_ptr<const Source>> parts;
    for (quint32 i = 0; i < n; ++i) {
        QString kind;
        QByteArray saved;
        s >> kind >> saved;
        if (s.status() != QDataStream::Ok) return std::nullopt;
        auto p = load(kind, saved);
        if (!p) return std::nullopt;
        parts.push_back(std::move(p));
    }
    // Bytes left over mean damage as well.
    if (!s.atEnd()) return std::nullopt;
    return parts;
}

}  // namespace

// Members are initialised in the order of their declaration, so values_ has to be declared before
// saved_, which is made from it.
ValueSlots::ValueSlots(std::vector<std::shared_ptr<const ValueSource>> values)
    : values_(std::move(values)), saved_(saveParts(values_)) {}

// Source k fills slot k; `out` needs room for as many numbers as there are sources.
void ValueSlots::slotValues(Packed bet, std::int64_t* out) const {
    for (std::size_t k = 0; k < values_.size(); ++k) out[k] = values_[k]->value(bet);
}

QString ValueSlots::kind() const { return kValueSlots; }

std::shared_ptr<const ReasonSource> ValueSlots::load(const QByteArray& data) {
    auto parts = loadParts<ValueSource>(data, &loadValueSource);
    if (!parts) return nullptr;
    return std::make_shared<ValueSlots>(std::move(*parts));
}

// --------------------------------------------------------------- JoinedSlots

JoinedSlots::JoinedSlots(std::vector<std::shared_ptr<const ReasonSource>> parts) : parts_(std::move(parts)) {
    for (const auto& p : parts_) slots_ += p->slotCount();
    saved_ = saveParts(parts_);
}

// A join given as an argument is taken apart into its parts, so joins never nest. The slots of `a`
// come first and those of `b` start at a->slotCount(), the offset that appended passes to
// ReasonPattern::then. Null when the two together have more than MaxSlots. A source given twice is
// kept twice.
std::shared_ptr<const ReasonSource> JoinedSlots::join(const std::shared_ptr<const ReasonSource>& a,
                                                      const std::shared_ptr<const ReasonSource>& b) {
    if (a->slotCount() + b->slotCount() > MaxSlots) return nullptr;
    std::vector<std::shared_ptr<const ReasonSource>> parts;
    for (const auto* s : {&a, &b}) {
        if (const auto* j = dynamic_cast<const JoinedSlots*>(s->get()))
            parts.insert(parts.end(), j->parts_.begin(), j->parts_.end());
        else
            parts.push_back(*s);
    }
    return std::shared_ptr<const ReasonSource>(new JoinedSlots(std::move(parts)));
}

// Each part writes from where the one before it ended, in the order join put them.
void JoinedSlots::slotValues(Packed bet, std::int64_t* out) const {
    for (const auto& p : parts_) {
        p->slotValues(bet, out);
        out += p->slotCount();
    }
}

QString JoinedSlots::kind() const { return kJoinedSlots; }

std::size_t JoinedSlots::bytes() const {
    std::size_t b = sizeof(*this) + std::size_t(saved_.size());
    for (const auto& p : parts_) b += p->bytes();
    return b;
}

std::shared_ptr<const ReasonSource> JoinedSlots::load(const QByteArray& data) {
    auto parts = loadParts<ReasonSource>(data, &loadReasonSource);
    // A join of one part, or of a join, is never written.
    if (!parts || parts->size() < 2) return nullptr;
    int total = 0;
    for (const auto& p : *parts) {
        if (p->kind() == kJoinedSlots) return nullptr;
        total += p->slotCount();
    }
    // Each part has passed its own check, yet their sum can still be too large; join keeps the
    // same bound.
    if (total > MaxSlots) return nullptr;
    return std::shared_ptr<const ReasonSource>(new JoinedSlots(std::move(*parts)));
}

// --------------------------------------------------------------- ReasonTable

ReasonTable::ReasonTable() { entries_.push_back(Entry{}); }

QString ReasonTable::text(std::uint32_t code, Packed bet) const {
    // An unknown code reads as the empty text, like code 0.
    if (code >= entries_.size()) return QString();
    const Entry& e = entries_[code];
    if (!e.derived) return e.text;
    std::int64_t values[MaxSlots] = {};
    e.derived->source->slotValues(bet, values);
    return e.derived->pattern.render(values);
}

// A derived code gives an empty string. The reference lasts only until the table next changes, as
// adding an entry may move the others.
const QString& ReasonTable::fixedText(std::uint32_t code) const {
    static const QString none;
    return code < entries_.size() ? entries_[code].text : none;
}

std::optional<std::uint32_t> ReasonTable::find(const QString& text) const {
    // The empty text is code 0 and is not in codes_.
    if (text.isEmpty()) return 0u;
    auto it = codes_.constFind(text);
    if (it == codes_.constEnd()) return std::nullopt;
    return it.value();
}

// Matches the source by address, so one of equal content but another object is not found;
// sameSource has to swap it for the table's own first.
std::optional<std::uint32_t> ReasonTable::find(const DerivedReason& d) const {
    if (derivedCodes_.isEmpty()) return std::nullopt;
    auto it = derivedCodes_.constFind(keyOf(d));
    if (it == derivedCodes_.constEnd()) return std::nullopt;
    return it.value();
}

// The code is the entry's index, so it is taken before the push, and the key is made before `e` is
// moved from. Duplicates are the caller's to rule out. The entry keeps its source alive, so the
// address in the key cannot pass to another source meanwhile.
void ReasonTable::add(Entry e) {
    const auto code = std::uint32_t(entries_.size());
    if (e.derived)
        derivedCodes_.insert(keyOf(*e.derived), code);
    else
        codes_.insert(e.text, code);
    entries_.push_back(std::move(e));
}

std::uint32_t ReasonTable::append(const QString& text) {
    if (auto c = find(text)) return *c;
    const auto code = size();
    add(Entry{text, nullptr});
    return code;
}

std::uint32_t ReasonTable::append(const DerivedReason& d) {
    if (auto c = find(d)) return *c;
    const auto code = size();
    add(Entry{QString(), std::make_shared<const DerivedReason>(d)});
    return code;
}

// Returns the table's own object when one has the same content as `s`, else `s` itself. Many
// entries share a source, so `seen` lets each be compared once, and `s` is saved only when a
// comparison first needs it.
std::shared_ptr<const ReasonSource> ReasonTable::sameSource(const std::shared_ptr<const ReasonSource>& s) const {
    if (derivedCodes_.isEmpty()) return s;
    QByteArray saved;
    std::vector<const ReasonSource*> seen;
    for (const Entry& e : entries_) {
        if (!e.derived) continue;
        const auto& have = e.derived->source;
        if (have == s) return s;
        if (std::find(seen.begin(), seen.end(), have.get()) != seen.end()) continue;
        seen.push_back(have.get());
        if (saved.isEmpty()) saved = s->save();
        if (sameContent(*s, saved, *have)) return have;
    }
    return s;
}

// Drops the entries not marked in `used` and returns the new code of each old one; codes stored
// elsewhere must be rewritten with it. With codes 0 to 4 and only 2 and 4 used, the map is 0, 0,
// 1, 0, 2. Dropped codes become 0, and so do codes past the end of `used`.
std::vector<std::uint32_t> ReasonTable::compact(const std::vector<bool>& used) {
    std::vector<std::uint32_t> map(entries_.size(), 0);
    std::vector<Entry> kept;
    kept.swap(entries_);
    entries_.push_back(Entry{});
    codes_.clear();
    derivedCodes_.clear();
    for (std::uint32_t c = 1; c < kept.size(); ++c) {
        if (c >= used.size() || !used[c]) continue;
        map[c] = size();
        add(std::move(kept[c]));
    }
    return map;
}

// An estimate: texts count two bytes per UTF-16 unit, and a source shared by many entries counts
// once.
std::size_t ReasonTable::bytes() const {
    std::size_t b = entries_.size() * sizeof(Entry);
    std::vector<const ReasonSource*> seen;
    for (const Entry& e : entries_) {
        b += 16 + 2 * std::size_t(e.text.size());
        if (!e.derived) continue;
        b += sizeof(DerivedReason) + e.derived->pattern.slotIds.size();
        for (const QString& t : e.derived->pattern.texts) b += 16 + 2 * std::size_t(t.size());
        const ReasonSource* s = e.derived->source.get();
        if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
        seen.push_back(s);
        b += s->bytes();
    }
    return b;
}

// Version 1 holds fixed texts alone; version 2 first the sources, then the
// entries, each tagged fixed or derived. A table without derived entries is
// written as version 1, so older builds read it; one with them is refused
// by those builds as damaged.
QByteArray ReasonTable::save() const {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    if (derivedCodes_.isEmpty()) {
        // Entry 0 is left out of the count and the data, as each new table starts with it.
        s << quint32(1) << quint32(entries_.size() - 1);
        for (size_t i = 1; i < entries_.size(); ++i) s << entries_[i].text.toUtf8();
        return out;
    }
    std::vector<const ReasonSource*> sources;
    auto sourceIndex = [&](const ReasonSource* src) {
        const auto it = std::find(sources.begin(), sources.end(), src);
        if (it != sources.end()) return quint32(it - sources.begin());
        sources.push_back(src);
        return quint32(sources.size() - 1);
    };
    // Gathers every source before any is written, since their number and contents precede the
    // entries. The calls in the loop below then only look up: entries using A, B, A are written
    // with 0, 1, 0.
    for (const Entry& e : entries_)
        if (e.derived) sourceIndex(e.derived->source.get());
    s << quint32(2) << quint32(sources.size());
    for (const ReasonSource* src : sources) s << src->kind() << src->save();
    s << quint32(entries_.size() - 1);
    for (size_t i = 1; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.derived) {
            s << quint8(0) << e.text.toUtf8();
            continue;
        }
        const ReasonPattern& p = e.derived->pattern;
        s << quint8(1) << sourceIndex(e.derived->source.get()) << quint32(p.slotIds.size());
        for (std::uint8_t k : p.slotIds) s << quint8(k);
        for (const QString& t : p.texts) s << t.toUtf8();
    }
    return out;
}

std::optional<ReasonTable> ReasonTable::load(const QByteArray& data) {
    ReasonTable t;
    // No data stands for a table with the empty text alone.
    if (data.isEmpty()) return t;
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    s >> version;
    if ((version != 1 && version != 2) || s.status() != QDataStream::Ok) return std::nullopt;
    std::vector<std::shared_ptr<const ReasonSource>> sources;
    if (version == 2) {
        quint32 n = 0;
        s >> n;
        // Version 2 is written only when there is a derived entry, so zero sources is damage. A
        // source takes more than one byte, so a count above the data's size is refused before the
        // loop.
        if (s.status() != QDataStream::Ok || n == 0 || n > quint32(data.size())) return std::nullopt;
        for (quint32 i = 0; i < n; ++i) {
            QString kind;
            QByteArray saved;
            s >> kind >> saved;
            if (s.status() != QDataStream::Ok) return std::nullopt;
            auto src = loadReasonSource(kind, saved);
            if (!src) return std::nullopt;
            sources.push_back(std::move(src));
        }
    }
    // save lists only sources that some entry uses; one left unused at the end is taken as damage.
    std::vector<bool> sourceUsed(sources.size(), false);
    quint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok) return std::nullopt;
    for (quint32 i = 0; i < n; ++i) {
        // Stays 0 for version 1, whose entries carry no tag and are all fixed texts.
        quint8 tag = 0;
        if (version == 2) s >> tag;
        if (tag == 0) {
            QByteArray u;
            s >> u;
            if (s.status() != QDataStream::Ok) return std::nullopt;
            const QString text = QString::fromUtf8(u);
            // Every stored entry is distinct and no text is empty; anything else is damage.
            if (text.isEmpty() || t.codes_.contains(text)) return std::nullopt;
            t.add(Entry{text, nullptr});
            continue;
        }
        quint32 source = 0, slotCount = 0;
        s >> source >> slotCount;
        // A pattern without slots is interned as a fixed text, hence the lower bound of 1. A slot
        // may be named more than once, so the count is not held against the source's.
        if (tag != 1 || s.status() != QDataStream::Ok || source >= sources.size() || slotCount < 1 || slotCount > 255)
            return std::nullopt;
        DerivedReason d;
        d.source = sources[source];
        sourceUsed[source] = true;
        // Emptied so that the texts read below are the whole set, one more than the slots.
        d.pattern.texts.clear();
        for (quint32 k = 0; k < slotCount; ++k) {
            quint8 slot = 0;
            s >> slot;
            // A failed read leaves slot at 0, which passes here; the stream's status is tested
            // after both loops.
            if (int(slot) >= d.source->slotCount()) return std::nullopt;
            d.pattern.slotIds.push_back(slot);
        }
        for (quint32 k = 0; k <= slotCount; ++k) {
            QByteArray u;
            s >> u;
            d.pattern.texts.push_back(QString::fromUtf8(u));
        }
        if (s.status() != QDataStream::Ok || t.find(d)) return std::nullopt;
        t.add(Entry{QString(), std::make_shared<const DerivedReason>(std::move(d))});
    }
    if (!s.atEnd() || std::find(sourceUsed.begin(), sourceUsed.end(), false) != sourceUsed.end()) return std::nullopt;
    return t;
}

// ------------------------------------------------------------ PendingReasons

std::uint32_t PendingReasons::intern(const QString& text) {
    // Read without the lock, so the base table must not change while codes are being handed out.
    // The empty text is found here as code 0.
    if (auto c = base_->find(text)) return *c;
    std::lock_guard<std::mutex> g(lock_);
    // The codes of added_ start at 1, as its entry 0 is the empty text. With a base of 10 entries
    // its code 1 becomes 10 + 1 - 1 = 10, the first code past the base.
    if (auto c = added_.find(text)) return base_->size() + *c - 1;
    return base_->size() + added_.append(text) - 1;
}

std::uint32_t PendingReasons::intern(const ReasonPattern& pattern, const std::shared_ptr<const ReasonSource>& source) {
    // Has to come before the lock below, as the other intern takes it too.
    if (pattern.slotIds.empty()) return intern(pattern.texts.front());
    const int have = source ? source->slotCount() : 0;
    // Checked here so that rendering never reads a slot the source does not fill, nor a source
    // writes past the array in ReasonTable::text.
    for (std::uint8_t k : pattern.slotIds)
        if (int(k) >= have || have > MaxSlots) throw std::invalid_argument("a reason names a slot its source lacks");
    std::lock_guard<std::mutex> g(lock_);
    // The tables find derived entries by the source's address, so the source is first swapped for
    // an equal one already held, by the base or else by added_. Without this, equal reasons from
    // two source objects would get two codes.
    DerivedReason d{pattern, base_->sameSource(source)};
    if (d.source == source) d.source = added_.sameSource(source);
    if (auto c = base_->find(d)) return *c;
    if (auto c = added_.find(d)) return base_->size() + *c - 1;
    return base_->size() + added_.append(d) - 1;
}

// Returns the derived entry of a code, or null after putting its fixed text in `text`. That text
// is copied under the lock, as another thread's intern may move the entries of added_. The lock is
// gone on return, so the caller can go on to intern.
const DerivedReason* PendingReasons::entry(std::uint32_t code, QString& text) {
    if (code < base_->size()) {
        const DerivedReason* d = base_->derived(code);
        if (!d) text = base_->fixedText(code);
        return d;
    }
    std::lock_guard<std::mutex> g(lock_);
    // Undoes the numbering of intern: with a base of 10, code 12 is entry 3 of added_.
    const std::uint32_t k = code - base_->size() + 1;
    const DerivedReason* d = added_.derived(k);
    if (!d) text = added_.fixedText(k);
    // A derived entry stays alive while its table does: neither drops entries here.
    return d;
}

// The entry behind `code` stays as it is; the longer reason gets a code of its own, or the one it
// already has. A derived reason keeps its source.
std::uint32_t PendingReasons::affixed(std::uint32_t code, const QString& prefix, const QString& suffix) {
    QString text;
    if (const DerivedReason* d = entry(code, text)) return intern(d->pattern.affixed(prefix, suffix), d->source);
    return intern(prefix + text + suffix);
}

// A suffix without slots is plain text for affixed. After a fixed text the suffix keeps its slot
// numbers and its source; after a derived one the two sources are joined and its slots move up.
// Returns nothing when the join would have too many slots, and the caller must then do without
// this code.
std::optional<std::uint32_t> PendingReasons::appended(std::uint32_t code, const ReasonPattern& suffix,
                                                      const std::shared_ptr<const ReasonSource>& source) {
    if (suffix.slotIds.empty()) return affixed(code, QString(), suffix.texts.front());
    QString text;
    const DerivedReason* d = entry(code, text);
    if (!d) return intern(ReasonPattern().text(text).then(suffix, 0), source);
    // A new object on each call, even for the same two sources; intern swaps it for an equal one
    // already held.
    auto joined = JoinedSlots::join(d->source, source);
    if (!joined) return std::nullopt;
    return intern(d->pattern.then(suffix, d->source->slotCount()), joined);
}

// Appends in the order of interning, so the codes handed out hold in `table` if it is the base,
// unchanged since. Takes no lock: no thread may still be interning.
void PendingReasons::mergeInto(ReasonTable& table) {
    for (std::uint32_t k = 1; k < added_.size(); ++k) {
        if (const DerivedReason* d = added_.derived(k))
            table.append(*d);
        else
            table.append(added_.fixedText(k));
    }
    added_ = ReasonTable();
}

}  // namespace common::betlist
