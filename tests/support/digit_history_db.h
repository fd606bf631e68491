#pragma once
// Digit draws written straight into a history database made from the
// template: table fig (Idx 1.., issue, digits, and 0 at the positions past
// the draw's, as the program stores them) and one zero omission row per
// draw, in one transaction. Header-only, so the benchmarks can use it too.

#include "common/platform/db.h"
#include "tests/support/real_history.h"

#include <QString>
#include <QVariantList>

#include <cstddef>
#include <vector>

namespace testing_support {

inline void storeDigitDraws(const QString& historyPath, const std::vector<RealDigitDraw>& draws) {
    auto db = plat::Database::open(historyPath);
    plat::Transaction t(*db);
    plat::Statement fig(*db, QStringLiteral("INSERT INTO fig (idx, fig0, fig1, fig2, fig3, fig4, fig5, fig6, fig7) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    plat::Statement ylqs(*db, QStringLiteral("INSERT INTO Ylqs (qihao) VALUES (?)"));
    int idx = 0;
    for (const RealDigitDraw& d : draws) {
        QVariantList values{++idx, d.issue};
        for (std::size_t p = 0; p < 7; ++p) values << (p < d.digits.size() ? d.digits[p] : 0);
        fig.bindAll(values);
        fig.exec();
        ylqs.bindAll({d.issue});
        ylqs.exec();
    }
    t.commit();
}

// The newest `count` draws of the real digit history, oldest first.
inline std::vector<RealDigitDraw> newestDigitDraws(std::size_t count) {
    const auto& all = realDigitHistory();
    const std::size_t n = count < all.size() ? count : all.size();
    return std::vector<RealDigitDraw>(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
}

}  // namespace testing_support
