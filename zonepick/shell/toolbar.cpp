#include "zonepick/shell/toolbar.h"

#include "common/platform/apppaths.h"
#include "common/platform/db.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "common/shell/shellservices.h"
#include "zonepick/session/childwindows.h"
#include "zonepick/session/shellmenus.h"
#include "zonepick/session/useraccount.h"
#include "zonepick/state/picksort.h"
#include "zonepick/state/rotationnames.h"
#include "zonepick/state/state.h"

#include <QApplication>
#include <QCursor>

namespace zonepick::shell {

namespace {

// The wait cursor for the life of the object, restored on every path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

const QString kErrorTitle = QStringLiteral("错误！");

void prepareLists() {
    auto& s = state::state();
    s.sim.PredictionSize = s.picks.front.ChosenCount;
    s.sim.PredictionSizeHou = s.picks.back.ChosenCount;
    state::SortSelQian();
    state::SortSelHou();
}

std::vector<int> listOf(const common::Slots<int>& numbers, int count) {
    std::vector<int> out;
    for (int i = 1; i <= count; ++i) out.push_back(numbers[i]);
    return out;
}

}  // namespace

bool listThresholdOk(int chosenCount, int bankerCount, int threshold) { return chosenCount + bankerCount >= threshold; }

QString thresholdMessage(int threshold) {
    // The face's message says 5: "more than five".
    const int shown = threshold == ZhssThreshold ? 5 : threshold;
    return QStringLiteral("您所选的码应该在%1个以上方能组合。").arg(shown);
}

QString rotationDbName(int bankerCount) { return state::toolbarRotationDb(bankerCount); }

QString rotationTableName(int bankerCount, int chosenCount, int code) {
    return state::toolbarRotationTable(bankerCount, chosenCount, code);
}

std::vector<int> rotationPool(const std::vector<int>& bankers, const std::vector<int>& chosen) {
    std::vector<int> pool(bankers);
    pool.insert(pool.end(), chosen.begin(), chosen.end());
    return pool;
}

int rotationCode(const QString& key) {
    static const std::pair<const char*, int> codes[] = {{"z2b2", 22}, {"z3b3", 33}, {"z4b3", 43},   {"z4b4", 44},
                                                        {"z5b3", 53}, {"z5b4", 54}, {"btnXzjz", 54}};
    for (const auto& [k, code] : codes)
        if (key == QLatin1String(k)) return code;
    return 0;
}

void combinationList(int threshold) {
    prepareLists();
    // The toolbar lists the picks: a prediction the simulated draw left
    // behind (emptied since by a size menu or a new zone size) must not
    // stand in for them.
    state::state().sim.UsePrediction = false;
    const auto& front = state::state().picks.front;
    if (!listThresholdOk(front.ChosenCount, front.BankerCount, threshold)) {
        plat::prompter().message(thresholdMessage(threshold), plat::mb::OKOnly, kErrorTitle);
        return;
    }
    // An open list window keeps its list: it is only brought forward.
    session::openWindow(front.BankerCount > 0 ? session::ChildWindow::Gdanagan : session::ChildWindow::GAgan,
                        common::OpenMode::Show);
}

void sixNumberList() {
    prepareLists();
    const auto& front = state::state().picks.front;
    if (!listThresholdOk(front.ChosenCount, front.BankerCount, FushiThreshold)) {
        plat::prompter().message(thresholdMessage(FushiThreshold), plat::mb::OKOnly, kErrorTitle);
        return;
    }
    session::openWindow(front.BankerCount > 0 ? session::ChildWindow::Gdanaganf : session::ChildWindow::GAganf,
                        common::OpenMode::Rebuild);
}

bool rotationMatrix(int code, bool faceVariant) {
    WaitCursor wait;
    auto& s = state::state();
    if (faceVariant) {
        state::SortSelQian();
        if (s.sim.PredictionSizeHou > 1) s.sim.PredictionSizeHou = s.picks.back.ChosenCount;
    } else {
        prepareLists();
    }
    const auto& front = s.picks.front;
    const int bankers = front.BankerCount;
    const QString table = rotationTableName(bankers, front.ChosenCount, code);

    // The previous matrix stays in place until the new one has opened.
    std::unique_ptr<plat::Database> db;
    std::unique_ptr<plat::Recordset> rs;
    try {
        const QString file = plat::shippedFile(rotationDbName(bankers));
        if (file.isEmpty()) throw plat::DbError(plat::dberr::FileMissing, rotationDbName(bankers));
        db = plat::Database::open(file, plat::Database::Mode::ReadOnly);
        if (!db->tableExists(table)) throw plat::DbError(plat::dberr::TableMissing, table);
        rs = plat::Recordset::openDynaset(*db, table);
    } catch (const plat::DbError& e) {
        QString text = QStringLiteral("没有该矩阵公式，请试用其他公式");
        // A file that is there but cannot be read says why, in the user's words first.
        if (e.number() != plat::dberr::FileMissing && e.number() != plat::dberr::TableMissing)
            text += QStringLiteral("\n\n") + plat::describeDbFailure(e);
        plat::prompter().message(text, plat::mb::OKOnly, kErrorTitle);
        return false;
    }
    s.rotation.RotationWithBankers = bankers > 0;
    if (bankers > 0) {
        const auto pool =
            rotationPool(listOf(front.BankerNumbers, bankers), listOf(front.ChosenNumbers, front.ChosenCount));
        for (std::size_t i = 0; i < pool.size(); ++i) s.rotation.RotationPool[static_cast<int>(i) + 1] = pool[i];
    }
    s.rotation.RotationMode = true;
    s.db.RotationRecordset.reset();
    s.db.ToolbarRotationDb = std::move(db);
    s.db.RotationRecordset = std::move(rs);
    session::openWindow(session::ChildWindow::GAganRote, common::OpenMode::Rebuild);
    return true;
}

void prizeCheck() {
    // Until a prize-check menu of the main window names a list, the last
    // multiple or banker/drag list is the one checked.
    auto& table = state::state().handoff.PrizeCheckTable;
    if (table.isEmpty()) table = QStringLiteral("zuhe");
    session::openWindow(session::ChildWindow::GAganDj, common::OpenMode::Rebuild);
}

void sixNumberPrizeCheck() { session::openWindow(session::ChildWindow::GAganfDj, common::OpenMode::Rebuild); }

void mailToMaker() { common::mailOrMessagePageOrTell(session::listApp()); }

void Toolbar2_ButtonClick(const QString& key) {
    if (key == u"btnXhgl") {
        session::openWindow(session::ChildWindow::Form1, common::OpenMode::Show);
    } else if (key == u"btnChaxun") {
        prizeCheck();
    } else if (key == u"btnXzjz") {
        rotationMatrix(54, true);
    } else if (key == u"btnZhss") {
        combinationList(ZhssThreshold);
    } else if (key == u"btnLscs") {
        session::openWindow(session::ChildWindow::FrmJcsarr, common::OpenMode::Show);
    } else if (key == u"btnCsfx") {
        WaitCursor wait;
        state::state().analysis.AnalysisZone = state::WholeZone;
        session::openWindow(session::ChildWindow::frmpic, common::OpenMode::Rebuild);
    } else if (key == u"btnZxgx") {
        session::runForm1CommandOrTell("Command5_Click");
    } else if (key == u"btnLxzz") {
        mailToMaker();
    } else if (key == u"btnBcxl") {
        session::OpenUrl(QStringLiteral("/index-3.html"));
    } else if (key == u"btnTcrj") {
        session::meuExt_Click(session::mainWindowTimers());
    }
}

void Toolbar2_ButtonMenuClick(const QString& key) {
    WaitCursor wait;
    if (key == u"zhcx61") {
        prizeCheck();
    } else if (key == u"zhcx70") {
        sixNumberPrizeCheck();
    } else if (key == u"danshi") {
        combinationList(DanshiThreshold);
    } else if (key == u"fushi") {
        sixNumberList();
    } else if (const int code = rotationCode(key); code != 0 && key != u"btnXzjz") {
        rotationMatrix(code, false);
    } else if (key == u"mnuLiuyan") {
        session::OpenUrl(QStringLiteral("/index-5.html"));
    } else if (key == u"mnuQuxin") {
        mailToMaker();
    }
}

}  // namespace zonepick::shell
