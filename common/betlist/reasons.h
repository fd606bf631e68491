#pragma once
// The reason texts of one list. A bet stores a small code; code 0 is the
// empty reason (a fresh bet, or one whose reason was cleared). An entry has
// one code while it is in the table, so equal reasons share a code.
//
// An entry is a fixed text or a derived reason: a pattern of fixed pieces
// around slots, and a source that gives the slots' values for a bet from its
// numbers. A filter whose reason differs from bet to bet (the history
// filters name the draw a bet matches) so gives every bet it removes one
// code, and the text is worked out only for a bet that is shown. The text
// of a derived code is therefore asked for with the bet holding it; equal
// derived entries are those of equal patterns over equal sources.
//
// A command adds entries through a Pending set, which its worker threads may
// fill at once; they join the table only when the command commits, so a
// cancelled command leaves the table as it was and readers of the committed
// list never see a half-made entry.

#include "common/betlist/alias.h"
#include "common/betlist/shape.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace common::betlist {

// What a derived reason's slots are filled from. Its values for a bet must
// depend on the bet's numbers and the source's saved state alone, so a
// source read back gives the texts the one saved gave.
class ReasonSource {
public:
    virtual ~ReasonSource() = default;
    virtual int slotCount() const = 0;
    // The value of every slot for `bet`, slotCount() of them.
    virtual void slotValues(Packed bet, std::int64_t* out) const = 0;
    // Persisted with the list; a factory registered under kind() reads it back.
    virtual QString kind() const = 0;
    virtual QByteArray save() const = 0;
    virtual std::size_t bytes() const = 0;
};
using ReasonSourceFactory = std::function<std::shared_ptr<const ReasonSource>(const QByteArray&)>;
void registerReasonSource(const QString& kind, ReasonSourceFactory factory);
std::shared_ptr<const ReasonSource> loadReasonSource(const QString& kind, const QByteArray& data);

// The most slots a source may give.
constexpr int MaxReasonSlots = 64;

class ValueSource;

// Slots that are values of a bet from value sources (slot k: source k's),
// what a filter whose reason names each bet's value derives its texts
// from. Its kind is known to every build from this one on.
class ValueSlots : public ReasonSource {
public:
    explicit ValueSlots(std::vector<std::shared_ptr<const ValueSource>> values);
    int slotCount() const override { return int(values_.size()); }
    void slotValues(Packed bet, std::int64_t* out) const override;
    QString kind() const override;
    QByteArray save() const override { return saved_; }
    std::size_t bytes() const override { return sizeof(*this) + std::size_t(saved_.size()); }
    static std::shared_ptr<const ReasonSource> load(const QByteArray& data);

private:
    std::vector<std::shared_ptr<const ValueSource>> values_;
    QByteArray saved_;
};

// The slots of several sources one after the other: an entry derived from
// one source with the slots of another's appended.
class JoinedSlots : public ReasonSource {
public:
    // a's slots, then b's; a joined source's parts are taken apart, so a
    // join never holds another. Null when they are more than MaxReasonSlots.
    static std::shared_ptr<const ReasonSource> join(const std::shared_ptr<const ReasonSource>& a,
                                                    const std::shared_ptr<const ReasonSource>& b);
    int slotCount() const override { return slots_; }
    void slotValues(Packed bet, std::int64_t* out) const override;
    QString kind() const override;
    QByteArray save() const override { return saved_; }
    std::size_t bytes() const override;
    static std::shared_ptr<const ReasonSource> load(const QByteArray& data);

private:
    explicit JoinedSlots(std::vector<std::shared_ptr<const ReasonSource>> parts);
    std::vector<std::shared_ptr<const ReasonSource>> parts_;
    int slots_ = 0;
    QByteArray saved_;
};

// texts[0] slot[0] texts[1] ... slot[n-1] texts[n]; a slot is written as
// its decimal value.
struct ReasonPattern {
    std::vector<QString> texts{QString()};
    std::vector<std::uint8_t> slotIds;

    ReasonPattern& text(const QString& t) {
        texts.back() += t;
        return *this;
    }
    ReasonPattern& slot(int s) {
        slotIds.push_back(std::uint8_t(s));
        texts.emplace_back();
        return *this;
    }
    QString render(const std::int64_t* values) const;
    ReasonPattern affixed(const QString& prefix, const QString& suffix) const;
    // This pattern followed by `more`, whose slot s becomes slot offset + s.
    ReasonPattern then(const ReasonPattern& more, int offset) const;
    bool operator==(const ReasonPattern& o) const { return texts == o.texts && slotIds == o.slotIds; }
};

struct DerivedReason {
    ReasonPattern pattern;
    std::shared_ptr<const ReasonSource> source;
};

class ReasonTable {
public:
    ReasonTable();
    std::uint32_t size() const { return std::uint32_t(entries_.size()); }
    // The text of `code` for a bet holding it (empty for no such code).
    QString text(std::uint32_t code, Packed bet) const;
    // The derived entry of `code`, or null for a fixed text.
    const DerivedReason* derived(std::uint32_t code) const {
        return code < entries_.size() ? entries_[code].derived.get() : nullptr;
    }
    std::uint32_t derivedCount() const { return std::uint32_t(derivedCodes_.size()); }
    // The fixed text of `code` (empty for a derived entry).
    const QString& fixedText(std::uint32_t code) const;
    // The code of `text`, or nullopt when the table does not hold it.
    std::optional<std::uint32_t> find(const QString& text) const;
    // The code of an equal derived entry (its source already one the table holds).
    std::optional<std::uint32_t> find(const DerivedReason& d) const;
    // Appends an entry the table does not hold yet; returns its code.
    std::uint32_t append(const QString& text);
    std::uint32_t append(const DerivedReason& d);
    // The source of an entry equal in content to `s`, else s.
    std::shared_ptr<const ReasonSource> sameSource(const std::shared_ptr<const ReasonSource>& s) const;

    // Drops every entry whose code is not marked in `used` (indexed by code)
    // and renumbers the rest densely in their order; returns old -> new.
    std::vector<std::uint32_t> compact(const std::vector<bool>& used);

    // Memory held: texts, patterns, and each distinct source once.
    std::size_t bytes() const;

    QByteArray save() const;
    static std::optional<ReasonTable> load(const QByteArray& data);

private:
    struct Entry {
        QString text;
        std::shared_ptr<const DerivedReason> derived;
    };
    void add(Entry e);
    std::vector<Entry> entries_;
    QHash<QString, std::uint32_t> codes_;
    QHash<QByteArray, std::uint32_t> derivedCodes_;  // by keyOf
};

class PendingReasons {
public:
    explicit PendingReasons(const ReasonTable* base) : base_(base) {}
    PendingReasons(const PendingReasons&) = delete;
    PendingReasons& operator=(const PendingReasons&) = delete;

    // Thread-safe: the code of `text`, new or already known.
    std::uint32_t intern(const QString& text);
    // Thread-safe: the code of a derived entry (a pattern without slots is
    // its fixed text); std::invalid_argument for a slot the source lacks.
    std::uint32_t intern(const ReasonPattern& pattern, const std::shared_ptr<const ReasonSource>& source);
    // Thread-safe: the code of prefix + the entry of `code` + suffix; for a
    // derived entry the pieces go around its text for every bet.
    std::uint32_t affixed(std::uint32_t code, const QString& prefix, const QString& suffix);
    // Thread-safe: the code of the entry of `code` followed by `suffix`,
    // whose slots are those of `source`; when the entry is derived itself,
    // from its source joined with `source`. nullopt when the two sources
    // hold more slots than an entry may name.
    std::optional<std::uint32_t> appended(std::uint32_t code, const ReasonPattern& suffix,
                                          const std::shared_ptr<const ReasonSource>& source);
    bool empty() const { return added_.size() <= 1; }
    // Moves the added entries into the base table (the base must not have
    // changed since this set was made).
    void mergeInto(ReasonTable& table);

private:
    // The entry of `code`: its derived reason, or null with its text in `text`.
    const DerivedReason* entry(std::uint32_t code, QString& text);
    const ReasonTable* base_;
    mutable std::mutex lock_;
    ReasonTable added_;  // code k here is base size + k - 1
};

}  // namespace common::betlist
