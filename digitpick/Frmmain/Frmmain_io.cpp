// The history text, the imports, the online update, the downloads and the
// years the update searches, for the main window.
#include "digitpick/Frmmain/Frmmain.h"

#include "common/history/fetchprogress.h"
#include "common/history/frmLstUrl.h"
#include "common/history/historygame.h"
#include "common/history/searchyears.h"
#include "common/platform/db.h"
#include "common/platform/desktop.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "digitpick/history/download.h"
#include "digitpick/history/historytext.h"
#include "digitpick/history/import.h"
#include "digitpick/history/parabatch.h"
#include "digitpick/history/update.h"
#include "digitpick/session/shellmenus.h"
#include "digitpick/state/gameshape.h"
#include "digitpick/state/mainload.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace digitpick::Frmmain {

namespace {

// Commands that change the history wait for a running update to end.
bool historyBusy() { return !state::state().db.HistoryDb || common::onlineUpdateRunning(); }

// Returns nothing when the list is left without a choice. intPublst lies outside this function and
// is shared, so it is read straight after choose, before another choice could change it.
std::optional<history::GameChoice> chooseGame(QWidget* parent) {
    const std::optional<QString> name = common::frmLstUrl::choose(history::downloadEntries(), parent);
    if (!name) return std::nullopt;
    return history::GameChoice{*name, common::frmLstUrl::intPublst};
}

}  // namespace

void Frmmain::mnuRed_Click() {
    if (historyBusy()) return;
    state::State& s = state::state();
    // HistoryDb can be dereferenced after the busy test. CombinationDb is passed as a raw pointer
    // because it may be null, and the refresh is handed over as a callback for the import to run.
    history::ImportHistoryText(s, *s.db.HistoryDb, s.db.CombinationDb.get(), [this] { RefreshHistoryView(); });
}

void Frmmain::cmdRead_Click() { mnuRed_Click(); }

void Frmmain::mnuRead_Click() {
    if (historyBusy()) return;
    state::State& s = state::state();
    history::AppendHistoryText(s, *s.db.HistoryDb, s.db.CombinationDb.get(), [this] { RefreshHistoryView(); });
}

// No busy test is needed at the top: this command changes no draws itself, and the import it may
// offer goes through mnuRed_Click, which tests. The steps are to explain, write a missing text,
// offer an import if there is still none, then open the file.
void Frmmain::mnuEdit_Click() {
    const state::State& s = state::state();
    const QString path = history::historyTextPath(s.user.CurrentUser);
    plat::prompter().message(
        QStringLiteral("您将修改该用户原来读取历史号码文件的时候所生成的默认历史号码文本，文件名为：“") +
            QDir::toNativeSeparators(path) + QStringLiteral("”修改之后如果需要加载到软件里面请使用“读取历史”功能！"),
        plat::mb::OKOnly, QStringLiteral("编辑历史"));
    // A stored history is written out first, so the text shows what is stored.
    if (!QFileInfo::exists(path) && s.history.DrawCount > 0 && !SaveHistoryText()) {
        plat::prompter().message(QStringLiteral("历史号码文本%1无法写出，请检查文件夹“数字历史号码”的权限和磁盘空间。")
                                     .arg(QDir::toNativeSeparators(path)),
                                 plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("编辑出错！"));
        return;
    }
    // After a successful write above the file exists, so this branch is for a user with no stored
    // draws and no text.
    if (!QFileInfo::exists(path)) {
        const int answer =
            plat::prompter().message(QStringLiteral("您目前还没有生成历史号码文本，只有“读取历史”找到您当地的历史开奖号"
                                                    "码并读入软件之后才能将该历史号码作为您的默认历史号码！"
                                                    "是否读取当地历史号码？"),
                                     plat::mb::OKCancel | plat::mb::Question, QStringLiteral("编辑出错！"));
        // Either answer ends the command. After an import the user chooses the edit command again
        // to open the text.
        if (answer == plat::mb::OK) mnuRed_Click();
        return;
    }
    // Told when nothing starts, and when the desktop's opener starts but fails.
    const auto tellWhere = [path](const QString& why) {
        plat::prompter().message(
            plat::withDetails(QStringLiteral("无法用文本编辑器打开%1。请在文件管理器中找到它，用文本编辑器打开。")
                                  .arg(QDir::toNativeSeparators(path)),
                              why),
            plat::mb::OKOnly | plat::mb::Exclamation, QStringLiteral("编辑历史"));
    };
    // The callback holds its own copy of the path, since the opener can fail after this function
    // has returned. When nothing starts at all, the same message is shown without details.
    if (!plat::openFile(path, tellWhere)) tellWhere({});
}

void Frmmain::mnuNew_Click() {
    if (historyBusy()) return;
    state::State& s = state::state();
    // The dialog lives on the stack and is passed by pointer, so it serves this one download and
    // closes with the function. The game is asked for through a callback, at the moment the
    // download needs it.
    common::FetchProgressDialog progress(QStringLiteral("历史更新"), this);
    history::runTextDownload(
        s, *s.db.HistoryDb, s.db.CombinationDb.get(), [this] { return chooseGame(this); }, {},
        history::kTextDownloadTimeoutMs, &progress, [this] { RefreshHistoryView(); });
}

void Frmmain::mnuNewol_Click() {
    if (historyBusy()) return;
    state::State& s = state::state();
    common::FetchProgressDialog progress(QStringLiteral("历史更新"), this);
    // GailvRecordset is dropped through a callback, so that the window no longer holds it when the
    // database is closed. The result says whether that closing took place, not whether the new
    // database was accepted.
    const bool closed = history::runDatabaseDownload(
        s, [this] { return chooseGame(this); }, [this] { GailvRecordset.reset(); }, {},
        history::kDatabaseDownloadTimeoutMs, &progress);
    // The database was never closed, so the window goes on with what it had loaded.
    if (!closed) return;
    // The history database was closed for the swap: open it again, the new
    // one or, when the swap was refused, the old one.
    if (!Form_Initialize()) {
        // With the database closed and not opened again the window has nothing to work on, so the
        // program ends.
        common::EndProcess();
        return;
    }
    Form_Load();
    // Runs after Form_Load, when the state holds the draws of the reopened database. The copy
    // table and the history text are then rewritten from those draws; earlier they would get the
    // old ones.
    history::rewriteCopyTable(s.db.CombinationDb.get(), s.history);
    common::tellUnlessTextWritten(SaveHistoryText(), history::historyTextPath(s.user.CurrentUser));
}

void Frmmain::Command53_Click() {
    if (historyBusy()) return;
    state::State& s = state::state();
    common::FetchProgressDialog progress(QStringLiteral("历史更新"), this);
    common::UpdateOptions options;
    // SearchYears is the value mnuSetDay_Click last put there. The options also carry a pointer to
    // the progress dialog above, so both objects must last until the update returns.
    options.searchYears = SearchYears;
    options.monitor = &progress;
    options.afterStore = [this] { RefreshHistoryView(); };
    history::runOnlineUpdate(s, *s.db.HistoryDb, s.db.CombinationDb.get(), options);
}

void Frmmain::mnuSetDay_Click() {
    const QString user = state::state().user.CurrentUser;
    // The question starts from the years stored for this user, not from the member. The answer
    // goes into SearchYears, where the next online update picks it up.
    SearchYears = common::askSearchYears(state::userApp(user), state::readSearchYears(user));
}

// Position 1 is the first entry box; the array is used from index 1.
void Frmmain::mnuLsApp_Click() { MaskEdBox1[1]->setFocus(); }

}  // namespace digitpick::Frmmain
