#pragma once
// zonepick's user "u" as the tests of its database files sign it in, and the
// one draw they store in its history.

#include "common/platform/db.h"
#include "zonepick/state/state.h"

#include <QString>

namespace testing_support {

// The user part of the state of "u" signed in, in a game of 35 front and
// 12 back numbers.
inline void signInZoneUser(zonepick::state::State& s = zonepick::state::state()) {
    s.user.CurrentUser = QStringLiteral("u");
    s.user.UserDbRelPath = QStringLiteral("/u/u.mdb");
    s.shape.Bitnum = 35;
    s.shape.BitnumHou = 12;
}

// The numbers of draw 2004001 (1 2 3 4 5, back 6 7) in the three tables of
// numbers; its omission rows are the caller's.
inline void storeZoneDrawNumbers(plat::Database& db) {
    db.execute(
        QStringLiteral("INSERT INTO fig (Idx, fig0, fig1, fig2, fig3, fig4, fig5) VALUES (1, 2004001, 1, 2, 3, 4, 5)"));
    db.execute(QStringLiteral("INSERT INTO figHou (Idx, fig0, fig1, fig2) VALUES (1, 2004001, 6, 7)"));
    db.execute(
        QStringLiteral("INSERT INTO figQuan (Idx, fig0, fig1, fig2, fig3, fig4, fig5, fig6, fig7) VALUES (1, "
                       "2004001, 1, 2, 3, 4, 5, 6, 7)"));
}

}  // namespace testing_support
