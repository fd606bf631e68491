// A settings file edited by hand, as both programs read it: the list
// applications (KXZRSQ, KXDRPW) with their sites, and a user's application
// with its typed options. Every section listed lists a key, every key
// listed reads back its value, once each, in a copy of the application
// too; a value saved over a listed key reads back, the rest unchanged. The
// sites are empty or http(s) addresses, the options and prize amounts within
// their ranges, and a prize rule saved as read reads back the same.
#include "common/platform/settings.h"
#include "common/shell/servicesite.h"
#include "digitpick/history/download.h"
#include "digitpick/history/update.h"
#include "digitpick/prize/prizerules.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/mainload.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/history/download.h"
#include "zonepick/history/update.h"
#include "zonepick/prize/prizerules.h"
#include "zonepick/session/useraccount.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

namespace {

enum { WithSections, WithSite };
fuzzing::Tally tally("fuzz_settings_file", "with a key", {"with a section", "with a valid site"});

using Listing = std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>>;

// Every section and key listed, checked to read back.
Listing listAll(const QString& app) {
    Listing out;
    QSet<QString> sections;
    for (const QString& section : plat::GetAllSections(app)) {
        FUZZ_CHECK(!section.isEmpty() && !sections.contains(section));
        sections.insert(section);
        const auto keys = plat::GetAllSettings(app, section);
        FUZZ_CHECK(!keys.empty());
        QSet<QString> seen;
        for (const auto& [key, value] : keys) {
            FUZZ_CHECK(!key.isEmpty() && !seen.contains(key));
            seen.insert(key);
            FUZZ_CHECK(plat::GetSetting(app, section, key, QStringLiteral("\x01absent")) == value);
        }
        out.emplace_back(section, keys);
    }
    return out;
}

bool siteOk(const QUrl& url) {
    return url.isEmpty() || (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
                             !url.host().isEmpty() && !url.path().endsWith(u'/'));
}

// Whether one of a program's sites is set; each is empty or sound, and the
// addresses `pages` makes of one set are.
template <typename Pages>
bool sitesOk(std::initializer_list<QUrl> sites, Pages&& pages) {
    bool set = false;
    for (const QUrl& url : sites) {
        FUZZ_CHECK(siteOk(url));
        if (!url.isEmpty()) {
            set = true;
            pages(url);
        }
    }
    return set;
}

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every save is synced to disk: in memory where there is room.
    static QTemporaryDir root(QDir(QStringLiteral("/dev/shm")).exists()
                                  ? QStringLiteral("/dev/shm/fuzz_settings-XXXXXX")
                                  : QDir::tempPath() + "/fuzz_settings-XXXXXX");
    FUZZ_CHECK(root.isValid());  // never the user's own settings
    tally.input();
    plat::setSettingsRoot(root.path());
    QDir(root.path()).removeRecursively();
    QDir().mkpath(root.path());

    fuzzing::Input in(data, size);
    static const char* const apps[] = {"KXZRSQ", "KXDRPW", "ZR张三", "DR张三"};
    const int which = in.choose(4);
    const QString app = QString::fromUtf8(apps[which]);
    const QByteArray bytes = in.rest();
    fuzzing::putSettingsFile(plat::settingsFile(app), bytes);

    const Listing listed = listAll(app);
    if (!listed.empty()) tally.count(WithSections);

    // A copy lists what the original lists. (It may list more: QSettings
    // writes a key spelled "a//b", which no section and key name, as "a/b".)
    const QString copy = app + QStringLiteral("副本");
    FUZZ_CHECK(plat::CopySettingsApp(app, copy));
    for (const auto& [section, keys] : listed)
        for (const auto& [key, value] : keys) FUZZ_CHECK(plat::GetSetting(copy, section, key) == value);
    plat::DeleteSetting(copy);

    bool site = false;
    switch (which) {
    case 0:
        site = sitesOk({zonepick::history::resultsSite(), zonepick::history::serviceSite()}, [](const QUrl& url) {
            FUZZ_CHECK(zonepick::history::resultsPageUrl(url, 2016).isValid());
            FUZZ_CHECK(zonepick::history::databaseDownloadUrl(url).isValid());
        });
        break;
    case 1:
        site = sitesOk({digitpick::history::resultsSite(), digitpick::history::serviceSite()},
                       [](const QUrl& url) { FUZZ_CHECK(digitpick::history::resultsPageUrl(url, 2016).isValid()); });
        break;
    case 2: {
        const QString user = QStringLiteral("张三");
        FUZZ_CHECK(within(zonepick::history::readSearchYears(user), 2, 10));
        FUZZ_CHECK(within(zonepick::session::clampFrontSize(plat::GetSetting(app, "Initial", "Bitnum")), 28, 36));
        FUZZ_CHECK(within(zonepick::session::clampBackSize(plat::GetSetting(app, "Initial", "BitnumHou")), 12, 24));
        // The prize rules: amounts of seven places; a rule saved reads back.
        const zonepick::prize::PrizeRuleSet rules = zonepick::prize::readRules(app);
        for (const auto& r : rules) FUZZ_CHECK(within(r.Money, 0, zonepick::prize::MaxMoney));
        const int n = 1 + in.choose(zonepick::prize::RuleCount);
        zonepick::prize::saveMoney(app, n, rules[std::size_t(n - 1)].Money);
        zonepick::prize::saveLevelName(app, n, rules[std::size_t(n - 1)].LevelName);
        FUZZ_CHECK(zonepick::prize::readRules(app) == rules);
        break;
    }
    default: {
        const QString user = QStringLiteral("张三");
        FUZZ_CHECK(within(digitpick::state::readSearchYears(user), 2, 10));
        FUZZ_CHECK(digitpick::state::readPrintPerLine(user) >= 1);
        const digitpick::state::GameShape s = digitpick::state::readGameShape(user);
        FUZZ_CHECK(within(s.PositionCount, 3, 7) && within(s.SpecialPositionMax, 0, 9) && within(s.LowestDigit, 0, 1) &&
                   (s.FirstPositionMax == 9 || s.FirstPositionMax == 6));
        for (const auto kind : {digitpick::prize::RuleKind::Special, digitpick::prize::RuleKind::Run}) {
            const digitpick::prize::RuleSet rules = digitpick::prize::readRules(app, kind);
            FUZZ_CHECK(int(rules.levels.size()) == digitpick::prize::levelCount(kind));
            for (const auto& r : rules.levels) FUZZ_CHECK(within(r.Money, 0, digitpick::prize::MaxMoney));
        }
        (void)digitpick::prize::readGroupPick(app);
        break;
    }
    }
    if (site) tally.count(WithSite);
    if (which < 2) {
        const QString service = common::serviceSite(app);
        // (A site of a scheme alone, "http://", is "http:", refused when opened.)
        FUZZ_CHECK(!service.isEmpty() && !service.endsWith(u'/'));
        FUZZ_CHECK(common::serviceUrl(app, QStringLiteral("/index-5.html")) ==
                   service + QStringLiteral("/index-5.html"));
    }

    // A value saved over a listed key reads back, and the rest is as it was.
    if (!listed.empty()) {
        tally.passed();
        const auto& [section, keys] = listed[std::size_t(in.choose(int(listed.size())))];
        const QString key = keys[std::size_t(in.choose(int(keys.size())))].first;
        const QString value = QStringLiteral("值 %1").arg(size);
        Listing wanted = listAll(app);  // the prize rules may have been saved
        plat::SaveSetting(app, section, key, value);
        FUZZ_CHECK(plat::GetSetting(app, section, key) == value);
        Listing after = listAll(app);
        for (auto& [s, k] : wanted)
            if (s == section)
                for (auto& [name, v] : k)
                    if (name == key) v = value;
        FUZZ_CHECK(after == wanted);
    }
    return 0;
}
