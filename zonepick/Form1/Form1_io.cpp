// History text, imports, the online update and the downloads of the main window.
#include "zonepick/Form1/Form1.h"

#include "common/history/fetchprogress.h"
#include "common/history/frmLstUrl.h"
#include "common/history/historygame.h"
#include "common/platform/desktop.h"
#include "common/platform/failuretext.h"
#include "common/platform/prompter.h"
#include "zonepick/history/download.h"
#include "zonepick/history/historytext.h"
#include "zonepick/history/import.h"
#include "zonepick/history/update.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace zonepick::Form1 {

namespace {

// Commands that change the history wait for a running update to end.
bool historyBusy() { return !state::state().db.HistoryDb || common::onlineUpdateRunning(); }

}  // namespace

// Each command that stores draws shows the new history before its message.
void Form1::mnuRed_Click() {
    if (historyBusy()) return;
    history::ImportHistoryText(state::state(), *state::state().db.HistoryDb, [this] { RefreshHistoryView(); });
}

void Form1::cmdRead_Click() { mnuRed_Click(); }

void Form1::mnuRead_Click() {
    if (historyBusy()) return;
    history::AppendHistoryText(state::state(), *state::state().db.HistoryDb, [this] { RefreshHistoryView(); });
}

void Form1::Command4_Click() { mnuRead_Click(); }

void Form1::mnuLsApp_Click() { MaskEdBox1[1]->setFocus(); }

void Form1::mnuEdit_Click() {
    const QString path = history::historyTextPath(state::state().user.CurrentUser);
    plat::prompter().message(
        QStringLiteral("您将修改该用户原来读取历史号码文件的时候所生成的默认历史号码文本，文件名为：“") +
            QDir::toNativeSeparators(path) + QStringLiteral("”修改之后如果需要加载到软件里面请使用“读取历史”功能！"),
        plat::mb::OKOnly, QStringLiteral("编辑历史"));
    if (!QFileInfo::exists(path)) {
        // Imports store their draws at once, so nothing is left pending here.
        plat::prompter().message(QStringLiteral("您目前还没有生成历史号码文本，只有“读取历史”找到您当地的历史开奖号码并"
                                                "读入软件之后才能将该历史号码作为您的默认历史号码！"
                                                "是否读取当地历史号码？"),
                                 plat::mb::OKOnly, QStringLiteral("编辑出错！"));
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
    if (!plat::openFile(path, tellWhere)) tellWhere({});
}

void Form1::mnuNew_Click() {
    if (historyBusy()) return;
    common::FetchProgressDialog progress(QStringLiteral("历史更新"), this);
    history::runTextDownload(
        state::state(), *state::state().db.HistoryDb,
        [this] { return common::frmLstUrl::choose(history::textDownloadEntries(), this); }, {},
        history::kTextDownloadTimeoutMs, &progress, [this] { RefreshHistoryView(); });
}

void Form1::Command3_Click() { mnuNew_Click(); }

void Form1::mnuNewol_Click() {
    if (historyBusy()) return;
    common::FetchProgressDialog progress(QStringLiteral("历史更新"), this);
    const bool replaced = history::runDatabaseDownload(
        state::state(), [this] { dropFrequencyRecordsets(); }, {}, history::kDatabaseDownloadTimeoutMs, &progress);
    // Once the swap began the history database is closed: open it again,
    // the new one or, when the swap was refused, the old one.
    if (!replaced && state::state().db.HistoryDb) return;
    if (!initialise()) {
        QCoreApplication::exit(1);
        return;
    }
    common::tellUnlessTextWritten(SaveHistoryText(), history::historyTextPath(state::state().user.CurrentUser));
}

void Form1::Command5_Click() {
    if (historyBusy()) return;
    common::FetchProgressDialog progress(QStringLiteral("在线更新"), this);
    common::UpdateOptions options;
    options.searchYears = SearchYears;
    options.monitor = &progress;
    options.afterStore = [this] { RefreshHistoryView(); };
    history::runOnlineUpdate(state::state(), *state::state().db.HistoryDb, options);
}

void Form1::mnuSetDay_Click() { SearchYears = history::askSearchYears(state::state().user.CurrentUser); }

}  // namespace zonepick::Form1
