#pragma once
// What every harness shares: the input split into a few choices taken from
// its end (so a seed file stays a seed of its own text) and the rest, and a
// check that stops the run loudly when a reader breaks what it promises.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzing {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    // A choice 0..count-1 from the last byte left; 0 when none is left.
    int choose(int count) {
        if (n_ == 0 || count <= 1) return 0;
        return int(p_[--n_] % unsigned(count));
    }
    QByteArray rest() const { return QByteArray(reinterpret_cast<const char*>(p_), qsizetype(n_)); }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

[[noreturn]] inline void broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: promise broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzzing

#define FUZZ_CHECK(cond)                                           \
    do {                                                           \
        if (!(cond)) ::fuzzing::broken(#cond, __FILE__, __LINE__); \
    } while (0)
