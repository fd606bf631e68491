// The versions of digitpick's database files: every template carries its
// kind's version; the templates of each earlier version (version 0: as the
// programs made them before the files carried one) upgrade to today's
// layout; a user whose files are all of version 0 opens them upgraded,
// copies of the old ones kept, and a new process reads them at the new
// version; a file of a later version is refused, word for word, and left
// byte for byte.
#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/dbversion.h"
#include "digitpick/history/dbkinds.h"
#include "digitpick/history/import.h"
#include "digitpick/history/opendb.h"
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

using namespace digitpick::history;
using namespace digitpick::state;
using testing_support::databaseLayout;

namespace {

const QString kProgram = QStringLiteral("digitpick");
// The draws of the user's history of version 0: the first real ones, so many
// that a step filling a column wrongly for some draws shows.
constexpr std::size_t kDraws = 40;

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

class DigitUserUpgrade : public DigitUpgrade {
protected:
    void SetUp() override {
        DigitUpgrade::SetUp();
        digitpick::filters::registerStoredKinds();
        resetState();
        digitpick::session::enterUser(QStringLiteral("u"));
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
                [] { digitpick::session::enterUser(QStringLiteral("u")); },
                [](const QString& path) {
                    std::vector<TextDraw> draws;
                    for (const auto& d : testing_support::realDigitHistory()) {
                        if (draws.size() == kDraws) break;
                        TextDraw t{d.issue, {}};
                        for (std::size_t p = 0; p < d.digits.size(); ++p) t.digits[p + 1] = d.digits[p];
                        draws.push_back(t);
                    }
                    auto db = plat::Database::open(path);
                    const auto st = replaceHistory(state(), *db, draws);
                    EXPECT_TRUE(st) << st.message.toStdString();
                }};
    }

    testing_support::UserFiles files;
    MainDatabases own;
};

TEST_F(DigitUserUpgrade, AUserOfVersionZeroOpensUpgradedAndANewProcessReadsTheNewVersion) {
    testing_support::expectVersionZeroOpensUpgraded(program(), files, int(kDraws));
}

// Each of the three files, one at a time, from a later program.
TEST_F(DigitUserUpgrade, AFileOfALaterVersionIsRefusedWordForWordAndLeftAsItWas) {
    testing_support::expectALaterVersionRefusedAndLeft(program(), files);
}

}  // namespace
