#pragma once
// common/base/: the small parts every other folder and both programs build
// on: checked containers and refusable results, database values read into
// them, the wait cursor, the registry of the work windows, the caption of a
// grid's corner, the purchase sheets and their print preview, and the
// spreadsheet copy of a table. It uses platform/ alone.
//
// Containers whose every index is checked, and the result of an operation
// that can be refused. The process state of both programs is built from them:
// an index outside the range throws std::out_of_range instead of writing past
// the end, and a capacity that user data can reach is refused with a Status
// whose message a window can show.

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace common {
inline namespace base {

// Result of an operation that can be refused: ok, or the message to show.
struct [[nodiscard]] Status {
    bool ok = true;
    QString message;

    static Status success() { return {}; }
    static Status refused(const QString& why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

// A fixed-size array whose every index is checked (bool included: no
// vector<bool> proxies, so flags bind as bool&).
template <typename T>
class Slots {
public:
    explicit Slots(int size = 0)
        : size_(size < 0 ? 0 : size), v_(std::make_unique<T[]>(static_cast<std::size_t>(size_))) {}
    Slots(const Slots& o) : Slots(o.size_) { std::copy(o.begin(), o.end(), begin()); }
    Slots(Slots&&) noexcept = default;
    Slots& operator=(const Slots& o) {
        if (this != &o) *this = Slots(o);
        return *this;
    }
    Slots& operator=(Slots&&) noexcept = default;

    T& operator[](int i) { return v_[index(i)]; }
    const T& operator[](int i) const { return v_[index(i)]; }
    int size() const { return size_; }
    bool contains(int i) const { return i >= 0 && i < size_; }
    void fill(const T& value) { std::fill(begin(), end(), value); }
    T* begin() { return v_.get(); }
    T* end() { return v_.get() + size_; }
    const T* begin() const { return v_.get(); }
    const T* end() const { return v_.get() + size_; }

private:
    std::size_t index(int i) const {
        if (i < 0 || i >= size_) throw std::out_of_range("index out of range");
        return static_cast<std::size_t>(i);
    }
    int size_;
    std::unique_ptr<T[]> v_;
};

// Rows by a fixed number of columns, both indices checked.
template <typename T, int Cols>
class Grid {
public:
    explicit Grid(int rows = 0) : rows_(static_cast<std::size_t>(rows)) {}
    T& operator()(int row, int col) { return rows_.at(index(row)).at(index(col)); }
    const T& operator()(int row, int col) const { return rows_.at(index(row)).at(index(col)); }
    std::array<T, Cols>& row(int r) { return rows_.at(index(r)); }
    const std::array<T, Cols>& row(int r) const { return rows_.at(index(r)); }
    int rows() const { return static_cast<int>(rows_.size()); }
    static constexpr int cols() { return Cols; }
    bool containsRow(int r) const { return r >= 0 && r < rows(); }

private:
    static std::size_t index(int i) {
        if (i < 0) throw std::out_of_range("negative index");
        return static_cast<std::size_t>(i);
    }
    std::vector<std::array<T, Cols>> rows_;
};

}  // namespace base
}  // namespace common
