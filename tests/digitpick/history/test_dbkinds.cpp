// The versions of digitpick's database files: every template carries its
// kind's version; the templates of each earlier version (version 0: as the
// programs made them before the files carried one) upgrade to today's
// layout; a user whose files are all of version 0, of a game of 3, 5 or 7
// positions, opens them upgraded, copies of the old ones kept, and a new
// process reads them at the new version; a file of a later version is
// refused, word for word, and left byte for byte.
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "digitpick/history/dbkinds.h"
#include "digitpick/history/import.h"
#include "digitpick/history/opendb.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/state.h"
#include "tests/digitpick/digit_fixture.h"
#include "tests/support/db_layout.h"
#include "tests/support/fixtures.h"
#include "tests/support/real_history.h"
#include "tests/support/user_upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::databaseLayout;

namespace {

const QString kProgram = QStringLiteral("digitpick");
// The draws of the user's history of version 0: the first real ones, so many
// that a step filling a column wrongly for some draws shows.
constexpr std::size_t kDraws = 40;

// The first real draws as a game of `positions` has them: cut to its
// positions, and past the fifth the units of the sums of the first two
// digits and of the next two, so that positions 6 and 7 hold every digit
// too and a fill that leaves them out differs.
std::vector<TextDraw> usersDraws(int positions) {
    std::vector<TextDraw> draws;
    for (const auto& real : testing_support::realDigitHistory()) {
        if (draws.size() == kDraws) break;
        std::array<int, 8> d{};
        for (std::size_t p = 0; p < real.digits.size() && p < 7; ++p) d[p + 1] = real.digits[p];
        d[6] = (d[1] + d[2]) % 10;
        d[7] = (d[3] + d[4]) % 10;
        TextDraw t{real.issue, {}};
        for (int p = 1; p <= positions; ++p) t.digits[static_cast<std::size_t>(p)] = d[static_cast<std::size_t>(p)];
        draws.push_back(t);
    }
    return draws;
}

// "position:digit" of each digit the game takes that none of `draws` has at
// that position: a fill wrong for such a digit would pass unseen.
std::string unreachedDigits(const std::vector<TextDraw>& draws, const GameShape& shape) {
    std::string out;
    for (int p = 1; p <= shape.PositionCount; ++p) {
        const DigitRange range = digitRange(shape, p);
        for (int d = range.low; d <= range.high; ++d)
            if (std::none_of(draws.begin(), draws.end(),
                             [&](const TextDraw& t) { return t.digits[static_cast<std::size_t>(p)] == d; }))
                out += std::to_string(p) + ':' + std::to_string(d) + ' ';
    }
    return out;
}

TEST(DigitDbKindsChild, Read) {
    if (!testing_support::printDatabaseIfAsked()) GTEST_SKIP() << "run by the fresh-process reads only";
}

TEST(DigitDbKinds, EveryTemplateCarriesTheVersionOfItsKind) {
    testing_support::expectTemplatesCarryTheirKindsVersions(QStringLiteral(DIGITPICK_BUILD_DIR), 4, templateKind);
}

class DigitUpgrade : public testing_support::AppFixture {
protected:
    DigitUpgrade() : AppFixture(QStringLiteral(DIGITPICK_BUILD_DIR)) {}
};

TEST_F(DigitUpgrade, EachTemplateOfAnEarlierVersionUpgradesToTodaysLayout) {
    testing_support::expectOlderTemplatesUpgradeToTodays(kProgram, QStringLiteral(DIGITPICK_BUILD_DIR), appDir.path(),
                                                         4, templateKind);
}

// User "u" of a game of `shape`, its files of version 0, its history
// holding usersDraws as the program stored them.
class DigitUserUpgrade : public DigitUpgrade {
protected:
    void SetUp() override {
        DigitUpgrade::SetUp();
        digitpick::filters::registerStoredKinds();
        resetState();
        saveGameShape(QStringLiteral("u"), shape);
        signIn();
        files = testing_support::unversionedUser(kProgram, appDir.path());
        testing_support::storeUsersDraws(program(), files);
    }
    void TearDown() override {
        own = MainDatabases();
        resetState();
        DigitUpgrade::TearDown();
    }

    testing_support::UserUpgrade program() {
        return {QStringLiteral(DIGITPICK_BUILD_DIR),
                QStringLiteral("DigitDbKindsChild.Read"),
                templateKind,
                [this] { return openUserDatabases(state(), own, common::realFileOps()); },
                [] { return state().history.DrawCount; },
                [this] {
                    own = MainDatabases();
                    resetState();
                },
                [] { signIn(); },
                [this](const QString& path) {
                    auto db = plat::Database::open(path);
                    const auto st = replaceHistory(state(), *db, usersDraws(shape.PositionCount));
                    EXPECT_TRUE(st) << st.message.toStdString();
                }};
    }

    // As the main window's initialisation signs the user in: the game's shape read
    // from the user's settings, by which the draws' figures are computed.
    static void signIn() {
        digitpick::session::enterUser(QStringLiteral("u"));
        state().shape = readGameShape(QStringLiteral("u"));
    }

    GameShape shape;
    testing_support::UserFiles files;
    MainDatabases own;
};

// The fill of a step runs over the old draws' positions, and the program
// stores 0 past the game's: a fill that leaves out a position shows only
// where a game has it, one that counts a position the game lacks only
// where the game lacks it.
class DigitUserUpgradeOfGame : public DigitUserUpgrade, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        shape.PositionCount = GetParam();
        DigitUserUpgrade::SetUp();
    }
};

TEST_P(DigitUserUpgradeOfGame, AUserOfVersionZeroOpensUpgradedAndANewProcessReadsTheNewVersion) {
    ASSERT_EQ(unreachedDigits(usersDraws(shape.PositionCount), shape), "");
    testing_support::expectVersionZeroOpensUpgraded(program(), files, int(kDraws));
}

INSTANTIATE_TEST_SUITE_P(Positions, DigitUserUpgradeOfGame, ::testing::Values(3, 5, 7),
                         [](const ::testing::TestParamInfo<int>& p) { return "Of" + std::to_string(p.param); });

// Each of the three files, one at a time, from a later program.
TEST_F(DigitUserUpgrade, AFileOfALaterVersionIsRefusedWordForWordAndLeftAsItWas) {
    testing_support::expectALaterVersionRefusedAndLeft(program(), files);
}

}  // namespace
