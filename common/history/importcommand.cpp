#include "common/history/importcommand.h"

#include "common/base/waitcursor.h"
#include "common/history/fetchprogress.h"
#include "common/history/historyimport.h"
#include "common/history/keepnewest.h"
#include "common/history/onlineupdate.h"
#include "common/history/readaside.h"
#include "common/history/storedissues.h"
#include "common/platform/prompter.h"
#include "common/platform/textio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace common {
inline namespace history {

namespace {

const QString kImportTitle = QStringLiteral("读入历史");
const QString kInputErrorTitle = QStringLiteral("输入错误");
const QString kImportQuestion = QStringLiteral(
    "确实要读入历史号码吗？读入后将覆盖原来所输入/读入的历史号，以新的历史号码文件灌装进入作为本用户的历史纪录！"
    "点击'确认'读入,点击'取消'放弃该操作。确要读入请保证安装目录下存在历史号码的文本文件文件。读取时可能要花费一段时间,"
    "请耐心等候！");
const QString kAppendQuestion = QStringLiteral(
    "确实要读入追加历史号码吗？读入时只需要检索历史号码文本中没有灌装如电脑的部分，已灌装期号之前部分将不读取，"
    "读取部分将追加到原来所输入/读入的历史号后面！点击'确认'读入,点击'取消'放弃该操作。"
    "确要读入请保证安装目录下存在历史号码的文本文件文件。读取时可能要花费一段时间,请耐心等候！");

void tell(const Told& t) { plat::prompter().message(t.text, t.buttons, t.title); }

// `sentence` on a line of its own after a question, "" for none.
QString withLead(const QString& sentence) { return sentence.isEmpty() ? QString() : QLatin1Char('\n') + sentence; }

// The system's short date with what a file name cannot hold made a dash.
QString dateForName(const QDate& day) {
    QString d = QLocale().toString(day, QLocale::ShortFormat);
    for (QChar& c : d)
        if (QStringView(u"\\/:*?\"<>|").contains(c)) c = QLatin1Char('-');
    return d;
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

void tellNotRenamed(const QString& from, const QString& to, const QString& advice) {
    plat::prompter().message(QStringLiteral("无法把文本 %1 改名为 %2，没有读入。原有历史号码保持不变。\n")
                                     .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)) +
                                 advice,
                             plat::mb::OKOnly | plat::mb::Critical, kImportTitle);
}

bool taken(const QString& path) {
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The numbered names a text put aside today may take after the plain one.
constexpr int kDatedNames = 99;

// Before it takes the text's name, the user's earlier text gets today's
// name, once the user agrees; the command then ends. What holds a name of
// today's already (a text put aside earlier today, a folder) stays: the text
// takes the first free one of "<dated> .TXT", "<dated> (2).TXT", ..., and
// the question names the one it will take.
void offerToPutAside(const QString& working, const QString& user, const QString& word) {
    const QString named = QFileInfo(working).fileName();
    const QDir folder = QFileInfo(working).dir();
    const QString stem =
        user + QLatin1Char(' ') + dateForName(QDate::currentDate()) + QStringLiteral("日前 ") + word + QLatin1Char(' ');
    const QString first = folder.filePath(stem + QStringLiteral(".TXT"));
    QString dated = first;
    for (int k = 2; taken(dated) && k <= kDatedNames + 1; ++k)
        dated = folder.filePath(stem + QStringLiteral("(%1).TXT").arg(k));
    if (taken(dated)) {
        tellNotRenamed(
            working, first,
            QStringLiteral("今天改名保留的文本已经占用了从 %1 起的%2个名字。请把其中不再需要的移到别处后再读入。")
                .arg(QFileInfo(first).fileName(), QString::number(kDatedNames + 1)));
        return;
    }
    const QString ask = QStringLiteral("读取的历史号码将保存为名为: ") + named + QStringLiteral(" 的文本文件,") +
                        named + QStringLiteral("的文本已经存在,将要") + named + QStringLiteral("改名为:") +
                        QFileInfo(dated).fileName() +
                        QStringLiteral("再选择文本作为历史号码的文本,然后再次读如历史数据.确实要改名吗?") + named +
                        QStringLiteral("的历史号码文本吗?");
    if (plat::prompter().message(ask, plat::mb::OKCancel) != plat::mb::OK) return;
    if (!QFile::rename(working, dated))
        tellNotRenamed(working, dated,
                       QStringLiteral("请检查文件夹的权限和文件名的长度后再试，或者把 %1 移到别处后再读入。")
                           .arg(QDir::toNativeSeparators(working)));
}

}  // namespace

std::optional<QString> takeOverText(const HistoryGame& game, const QString& chosen) {
    const QString user = game.userName();
    const QString word = game.textWord();
    const QDir folder = QFileInfo(chosen).absoluteDir();
    const QString working = folder.filePath(user + QLatin1Char(' ') + word + QStringLiteral(".TXT"));
    // The copy is the user's safeguard of the chosen text, which the take-over
    // renames and the history text may later overwrite: nothing goes on
    // without it.
    const QString backup = chosen + QStringLiteral(" By ") + user + QStringLiteral(".TXT");
    if ((taken(backup) && !QFile::remove(backup)) || !QFile::copy(chosen, backup)) {
        plat::prompter().message(QStringLiteral("无法把文本 %1 复制为 %2，没有读入。原有历史号码保持不变。\n"
                                                "请检查该文件是否存在、文件夹的权限、磁盘空间和文件名的长度后再试。")
                                     .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(backup)),
                                 plat::mb::OKOnly | plat::mb::Critical, kImportTitle);
        return std::nullopt;
    }
    if (sameFile(chosen, working)) return working;
    if (taken(working)) {
        offerToPutAside(working, user, word);
        return std::nullopt;
    }
    if (!QFile::rename(chosen, working)) {
        tellNotRenamed(chosen, working, QStringLiteral("请检查该文件是否存在、文件夹的权限和文件名的长度后再试。"));
        return std::nullopt;
    }
    return working;
}

namespace {

// A whole text over the capacity keeps its newest draws when the user agrees.
bool agreeToNewest(TextRead& r, int limit) {
    const int total = static_cast<int>(r.draws.size());
    if (total <= limit) return true;
    const Draw& firstKept = r.draws[static_cast<std::size_t>(total - limit)];
    const QString ask = QStringLiteral(
                            "文本中有%1期历史号码，超过了本程序最多能容纳的%2期。\n"
                            "点击“确定”只读入最新的%2期(第%3期至第%4期)，较早的%5期不读入；"
                            "点击“取消”不读入，原有历史号码保持不变。")
                            .arg(total)
                            .arg(limit)
                            .arg(firstKept.issue)
                            .arg(r.draws.back().issue)
                            .arg(total - limit);
    if (plat::prompter().message(ask, plat::mb::OKCancel | plat::mb::Question, kImportTitle) != plat::mb::OK)
        return false;
    r.droppedOldest = total - limit;
    r.draws.erase(r.draws.begin(), r.draws.begin() + r.droppedOldest);
    return true;
}

}  // namespace

ImportOutcome importText(const HistoryGame& game, HistoryStore& store, const QString& path, bool append,
                         const AfterStore& afterStore) {
    ImportOutcome out;
    const HistoryPolicy& policy = game.policy;
    const std::int32_t lastBefore = store.lastIssue();
    const int drawsBefore = store.drawCount();
    ReadText t;
    {
        // A large text takes a while to read: the wait cursor at once, the
        // progress dialog past a second. Cancel reads nothing in. The reader
        // sees only the text and the history in memory, which no command can
        // change meanwhile (input waits, then the dialog is modal).
        FetchProgressDialog progress(kImportTitle, nullptr);
        const bool read = runAside(progress, QStringLiteral("正在读取历史号码文本…"), [&] {
            bool readOk = false;
            const QStringList lines = plat::readLines(path, &readOk);
            t = readOk ? game.readText(lines, append, store) : game.unreadableText(path, append);
        });
        if (!read) return out;
    }
    TextRead& r = t.read;
    if (!r.ok()) {
        tell(t.failure);
        return out;
    }
    if (const QString breach = game.breach(r.draws, QStringLiteral("文本第%1行")); !breach.isEmpty()) {
        plat::prompter().message(breach + QStringLiteral("，没有读入。\n原有历史号码保持不变。"),
                                 plat::mb::OKOnly | plat::mb::Critical, kInputErrorTitle);
        return out;
    }
    out.badLines = r.badLines;
    if (r.draws.empty()) {
        // Nothing to take: the stored history stays as it is.
        out.report = importReport(r, append, lastBefore, drawsBefore, t.badLines, policy.maxDraws);
        plat::prompter().message(out.report, plat::mb::OKOnly | plat::mb::Exclamation, kImportTitle);
        return out;
    }
    if (policy.capacity == Capacity::KeepNewest) {
        if (append ? !agreeToDropOldest(store, r.draws, false, policy.maxDraws, kImportTitle)
                   : !agreeToNewest(r, policy.maxDraws))
            return out;
    }
    // What the store does past its capacity, as the question told it.
    const OldestLeaving leaving = append && policy.capacity == Capacity::KeepNewest
                                      ? oldestLeaving(store, r.draws, false, policy.maxDraws)
                                      : OldestLeaving{};
    Status st;
    bool textWritten = false;
    int dropped = 0;
    {
        const WaitCursor wait;
        st = storeWithin(store, policy, r.draws, !append, &dropped);
        if (append) r.droppedOldest = dropped;
        if (st) textWritten = store.saveText();
    }
    if (!st) {
        // The text was right; the database did not take it.
        plat::prompter().message(storeFailureText(st), plat::mb::OKOnly | plat::mb::Critical,
                                 QStringLiteral("数据库错误"));
        return out;
    }
    out.changed = true;
    out.added = static_cast<int>(r.draws.size());
    out.firstIssue = r.draws.front().issue;
    out.lastIssue = r.draws.back().issue;
    if (afterStore) afterStore();
    out.report =
        importReport(r, append, lastBefore, drawsBefore, t.badLines, policy.maxDraws,
                     dropped > 0 ? leavingReport(leaving, policy.maxDraws, store.keepsLeavingDraws()) : QString());
    if (!textWritten)
        out.report += QStringLiteral("\n历史号码已保存，但历史号码文本%1没有写成，请检查文件夹的权限和磁盘空间。")
                          .arg(QDir::toNativeSeparators(store.textPath()));
    plat::prompter().message(out.report, plat::mb::OKOnly | plat::mb::Information, kImportTitle);
    return out;
}

ImportOutcome runImportCommand(const HistoryGame& game, HistoryStore& store, bool append,
                               const AfterStore& afterStore) {
    if (onlineUpdateRunning()) return {};  // it stores when its pages are in
    // What an append takes, and the issues it numbers its draws with, come
    // from the last stored issue: not from one the stored rule refuses.
    if (append && tellIssueFault(store.database(), store.olderRows())) return {};
    // A whole read replaces every stored draw, the older ones a history keeps
    // unread too: the question counts them all.
    const QString ask = append ? kAppendQuestion
                               : kImportQuestion + withLead(replacedDrawsSentence(store, QStringLiteral("读入将删除")));
    if (plat::prompter().message(ask, plat::mb::OKCancel | plat::mb::Question, kImportTitle) != plat::mb::OK) return {};
    const QString path =
        plat::prompter().openFile(kImportTitle, game.importFolder(), QStringLiteral("文本文件(*.txt)|*.txt"));
    if (path.isEmpty() || !hasTxtSuffix(path)) return {};
    const std::optional<QString> taken = takeOverText(game, path);
    if (!taken) return {};
    return importText(game, store, *taken, append, afterStore);
}

bool hasTxtSuffix(const QString& path) { return path.right(3).toLower() == QLatin1String("txt"); }

}  // namespace history
}  // namespace common
