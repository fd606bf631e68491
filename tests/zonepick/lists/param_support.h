#pragma once
// What the parameter value tests share: position boxes by number, and a
// context in which every counter and the custom range differ from number to
// number, so a value that reads the wrong one shows.

#include "zonepick/lists/paramvalues.h"

#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>

namespace zonepick_test {

// Boxes 1..7 as numbered on the window (index 0 unused).
inline std::array<bool, 8> boxes(std::initializer_list<int> ticked) {
    std::array<bool, 8> t{};
    for (int k : ticked) t[std::size_t(k)] = true;
    return t;
}

inline zonepick::lists::ParamContext mixedContext() {
    zonepick::lists::ParamContext c;
    c.lastDraw = {3, 9, 17, 26, 33, 4, 11};
    c.omission.assign(37, 0);
    c.omissionHou.assign(25, 0);
    c.omissionQuan.assign(37, 0);
    for (int n = 1; n <= 36; ++n)
        c.omission[std::size_t(n)] = (n * 7) % 23, c.omissionQuan[std::size_t(n)] = (n * 5) % 31;
    for (int n = 1; n <= 24; ++n) c.omissionHou[std::size_t(n)] = (n * 3) % 17;
    c.customLow = 5;
    c.customHigh = 20;
    c.customList = QStringLiteral("3 8 12 19 25 33 200");
    return c;
}

}  // namespace zonepick_test
