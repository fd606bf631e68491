#pragma once
// Putting a program's history and figures back as they were when a stored
// change fails part way: memory must keep agreeing with the tables, which
// the failed transaction leaves untouched.

#include <utility>

namespace common {
inline namespace history {

// Copies `s.history` and `s.figures` when made; restore() puts the copies
// back, once.
template <class State>
class HistoryRollback {
public:
    explicit HistoryRollback(State& s) : s_(s), history_(s.history), figures_(s.figures) {}
    void restore() {
        s_.history = std::move(history_);
        s_.figures = std::move(figures_);
    }

private:
    State& s_;
    decltype(State::history) history_;
    decltype(State::figures) figures_;
};

}  // namespace history
}  // namespace common
