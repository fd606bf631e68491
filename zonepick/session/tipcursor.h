#pragma once
// The usage notes and the one shown: 1-based, wrapping at both ends.

#include <QString>
#include <QStringList>

namespace zonepick::session {

class TipCursor {
public:
    // Every line is a note, empty ones included.
    void setNotes(const QStringList& notes) { notes_ = notes; }
    const QStringList& notes() const { return notes_; }
    int count() const { return static_cast<int>(notes_.size()); }

    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }
    void next();      // past the last: 1
    void previous();  // before the first: the count (0 with no notes)
    // The note at index, or nullopt-like empty with `valid` false.
    bool hasCurrent() const { return index_ >= 1 && index_ <= count(); }
    QString current() const { return hasCurrent() ? notes_.at(index_ - 1) : QString(); }
    // "index-count"
    QString counter() const { return QString::number(index_) + u'-' + QString::number(count()); }

private:
    QStringList notes_;
    int index_ = 0;
};

}  // namespace zonepick::session
