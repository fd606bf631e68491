// Writing a prize record: its bytes in order, in every way of writing a
// machine may offer (a file with or without a temporary name, mapped or
// streamed); listed as soon as the write returns; a cancel, a failed write
// and a failed background save leave no file and the failure is told once;
// two records of one second never share a name, even while the first is
// still being saved. Read back, a record's caption, view and print agree.
#include "common/prize/prizerecords.h"

#include "common/platform/prompter_scripted.h"
#include "common/platform/textio.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstring>

using namespace common::prize;

namespace {

const QDateTime kWhen(QDate(2016, 8, 10), QTime(14, 5, 33));
const QStringList kHeader{QStringLiteral("兑奖日期:2016-8-10"), QStringLiteral("兑奖时间:14:05:33")};

// `pieces` pieces of text of different lengths, piece i counting i % 5 + 1
// bets; `text` receives what the file must hold after the header.
RecordBody bodyOf(std::size_t pieces, QByteArray& text, std::size_t shortBy = 0) {
    auto parts = std::make_shared<std::vector<QByteArray>>();
    for (std::size_t i = 0; i < pieces; ++i) {
        QByteArray p = "piece " + QByteArray::number(qulonglong(i)) + ":";
        p += QByteArray(int(i * 7919 % 9000), char('a' + i % 26));
        p += "\r\n";
        parts->push_back(p);
        text += p;
    }
    RecordBody b;
    b.pieces = pieces;
    b.size = [parts](std::size_t i) { return std::size_t((*parts)[i].size()); };
    b.format = [parts, shortBy](std::size_t i, char* out) {
        const QByteArray& p = (*parts)[i];
        const std::size_t n = std::size_t(p.size()) - (i == 0 ? shortBy : 0);
        std::memcpy(out, p.constData(), n);
        return out + n;
    };
    b.bets = [](std::size_t i) { return (long long)(i % 5 + 1); };
    for (std::size_t i = 0; i < pieces; ++i) b.totalBets += (long long)(i % 5 + 1);
    b.tail = "end\r\n";
    text += b.tail;
    return b;
}

QByteArray headerBytes() { return (kHeader.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot be read)");
}

// Every entry of a folder, hidden ones too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class PrizeRecordWrite : public ::testing::TestWithParam<RecordFileWays> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        setRecordFileWays(GetParam());
    }
    void TearDown() override {
        holdRecordSaves(false);
        waitForPendingRecords();
        takeRecordSaveFailures();
        setRecordFileWays({});
    }
    QString folder() const { return QDir(home.path()).filePath(QStringLiteral("duijiang")); }
    QTemporaryDir home;
};

}  // namespace

// More than one window of the streamed way (16 MB).
TEST_P(PrizeRecordWrite, HeaderPiecesAndTailInOrderListedAtOnce) {
    QByteArray text;
    const RecordBody body = bodyOf(4000, text);
    long long last = 0, calls = 0;
    const RecordWrite w = writePrizeRecordFile(folder(), kWhen, kHeader, body, [&](long long done, long long total) {
        EXPECT_EQ(total, body.totalBets);
        EXPECT_GE(done, last);
        last = done;
        ++calls;
        return true;
    });
    ASSERT_TRUE(w.ok()) << w.error.toStdString();
    EXPECT_EQ(last, body.totalBets);
    EXPECT_GT(calls, 1);
    EXPECT_EQ(QFileInfo(w.path).fileName(), QStringLiteral("16-8-10日14.5.33秒兑奖.txt"));
    EXPECT_EQ(listPrizeRecordFiles(folder()), QStringList{w.path});
    EXPECT_EQ(entries(folder()), QStringList{QFileInfo(w.path).fileName()});
    const QByteArray got = bytesOf(w.path);
    EXPECT_EQ(got.size(), headerBytes().size() + text.size());
    EXPECT_TRUE(got == headerBytes() + text);
}

TEST_P(PrizeRecordWrite, EmptyBodyIsTheHeaderAndTail) {
    RecordBody body;
    body.tail = "x\r\n";
    const RecordWrite w = writePrizeRecordFile(folder(), kWhen, kHeader, body);
    ASSERT_TRUE(w.ok()) << w.error.toStdString();
    EXPECT_EQ(listPrizeRecordFiles(folder()), QStringList{w.path});
    EXPECT_EQ(bytesOf(w.path), headerBytes() + "x\r\n");
}

// A cancel and a piece that does not fill its place both leave nothing, and
// free the name for the next record.
TEST_P(PrizeRecordWrite, CancelAndMisfitLeaveNoFile) {
    QByteArray text;
    const RecordBody body = bodyOf(400, text);
    const RecordWrite cancelled = writePrizeRecordFile(
        folder(), kWhen, kHeader, body, [&](long long done, long long total) { return done < total / 2; });
    EXPECT_EQ(cancelled.outcome, RecordWrite::Cancelled);
    waitForPendingRecords();
    EXPECT_TRUE(entries(folder()).isEmpty()) << entries(folder()).join(' ').toStdString();

    QByteArray unused;
    const RecordWrite misfit = writePrizeRecordFile(folder(), kWhen, kHeader, bodyOf(400, unused, 1));
    EXPECT_EQ(misfit.outcome, RecordWrite::Failed);
    EXPECT_TRUE(misfit.error.contains(QStringLiteral("盈亏报告的记录没有写成")));
    waitForPendingRecords();
    EXPECT_TRUE(entries(folder()).isEmpty()) << entries(folder()).join(' ').toStdString();

    const RecordWrite w = writePrizeRecordFile(folder(), kWhen, kHeader, body);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(QFileInfo(w.path).fileName(), QStringLiteral("16-8-10日14.5.33秒兑奖.txt"));
    EXPECT_TRUE(takeRecordSaveFailures().isEmpty());
}

// While the first record of a second waits for its save (held back), it has
// no file under its name yet; a second record of that second still takes
// the next name, and both are listed, first first, once saved.
TEST_P(PrizeRecordWrite, TwoRecordsOfOneSecondWhileTheFirstIsSaving) {
    QByteArray firstText, secondText;
    const RecordBody firstBody = bodyOf(50, firstText);
    const RecordBody secondBody = bodyOf(30, secondText);
    holdRecordSaves(true);
    const RecordWrite first = writePrizeRecordFile(folder(), kWhen, kHeader, firstBody);
    const RecordWrite second = writePrizeRecordFile(folder(), kWhen, kHeader, secondBody);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_FALSE(QFileInfo::exists(first.path));
    EXPECT_EQ(QFileInfo(second.path).fileName(), QStringLiteral("16-8-10日14.5.33秒-2兑奖.txt"));
    holdRecordSaves(false);
    EXPECT_EQ(listPrizeRecordFiles(folder()), (QStringList{first.path, second.path}));
    EXPECT_TRUE(bytesOf(first.path) == headerBytes() + firstText);
    EXPECT_TRUE(bytesOf(second.path) == headerBytes() + secondText);

    // Once saved, the names are files: a third record goes after them.
    const RecordWrite third = writePrizeRecordFile(folder(), kWhen, kHeader, secondBody);
    EXPECT_EQ(QFileInfo(third.path).fileName(), QStringLiteral("16-8-10日14.5.33秒-3兑奖.txt"));
}

// Another program takes the name while the save waits: the record moves to
// the next free name, and the listing and later records see it saved.
TEST_P(PrizeRecordWrite, NameTakenMeanwhileMovesTheRecordOn) {
    QByteArray text;
    holdRecordSaves(true);
    const RecordWrite w = writePrizeRecordFile(folder(), kWhen, kHeader, bodyOf(60, text));
    ASSERT_TRUE(w.ok());
    {
        QFile other(w.path);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("someone else's\r\n");
    }
    holdRecordSaves(false);
    const QString moved = QDir(folder()).filePath(prizeRecordFileName(kWhen, 2));
    EXPECT_EQ(listPrizeRecordFiles(folder()), (QStringList{w.path, moved}));
    EXPECT_EQ(bytesOf(w.path), QByteArray("someone else's\r\n"));
    EXPECT_TRUE(bytesOf(moved) == headerBytes() + text);
    EXPECT_TRUE(takeRecordSaveFailures().isEmpty());
    // The moved name is no longer held for a save in progress.
    const RecordWrite next = writePrizeRecordFile(folder(), kWhen, kHeader, bodyOf(10, text));
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(QFileInfo(next.path).fileName(), prizeRecordFileName(kWhen, 3));
    EXPECT_EQ(listPrizeRecordFiles(folder()).size(), 3);
}

// The folder is removed before the background save: the save fails, no file
// is left, and the next listing of the folder tells it, once.
TEST_P(PrizeRecordWrite, FailedSaveIsToldAtTheNextListingAndLeavesNoFile) {
    QByteArray text;
    holdRecordSaves(true);
    const RecordWrite w = writePrizeRecordFile(folder(), kWhen, kHeader, bodyOf(100, text));
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    // Another folder's listing neither waits for it nor tells it.
    const QString other = QDir(home.path()).filePath(QStringLiteral("other"));
    PrizeRecordList elsewhere(other);
    elsewhere.load();
    EXPECT_TRUE(elsewhere.takeSaveFailures().isEmpty());
    holdRecordSaves(false);

    PrizeRecordList records(folder());
    records.load();
    EXPECT_EQ(records.count(), 0);
    const QStringList told = records.takeSaveFailures();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("没有写成"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QFileInfo(w.path).fileName())) << told[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(entries(home.path()).isEmpty()) << entries(home.path()).join(' ').toStdString();
    records.load();
    EXPECT_TRUE(records.takeSaveFailures().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, PrizeRecordWrite,
                         ::testing::Values(RecordFileWays{true, true}, RecordFileWays{true, false},
                                           RecordFileWays{false, true}, RecordFileWays{false, false}),
                         [](const ::testing::TestParamInfo<RecordFileWays>& info) {
                             return std::string(info.param.unnamedFile ? "Unnamed" : "TempName") +
                                    (info.param.mapped ? "Mapped" : "Streamed");
                         });

// At exit every pending save ends first; one that failed is told through the
// prompter, and nothing else is.
TEST(PrizeRecordExit, WaitsForTheSavesAndTellsAFailure) {
    QTemporaryDir home;
    plat::ScriptedPrompter prompts;
    plat::ScopedPrompter scoped{prompts};
    prompts.onUnexpected = [](const QString& why) { ADD_FAILURE() << why.toStdString(); };
    const QString kept = QDir(home.path()).filePath(QStringLiteral("a/duijiang"));
    const QString lost = QDir(home.path()).filePath(QStringLiteral("b/duijiang"));
    QByteArray text;
    const RecordBody body = bodyOf(20, text);
    holdRecordSaves(true);
    const RecordWrite a = writePrizeRecordFile(kept, kWhen, kHeader, body);
    const RecordWrite b = writePrizeRecordFile(lost, kWhen, kHeader, body);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_TRUE(QDir(lost).removeRecursively());
    holdRecordSaves(false);
    prompts.expectMessage(plat::mb::OK, QFileInfo(b.path).fileName());
    finishPrizeRecords();
    EXPECT_TRUE(prompts.allConsumed());
    EXPECT_TRUE(bytesOf(a.path) == headerBytes() + text);
    finishPrizeRecords();  // told once
}

// A record read back: its caption, its view (head and pages) and its print
// walk decode it one way, with the encoding guessed once for the whole
// record, whatever its bytes and wherever its pages are cut.
namespace {

QString viewedWhole(RecordText& r) {
    QString all = r.shownText();
    while (r.nextPage()) all += r.page();
    return all;
}

QString printedWhole(const RecordText& r) {
    QString all;
    EXPECT_TRUE(r.forEachPiece([&](const QString& piece, qint64, qint64) {
        all += piece;
        return true;
    }));
    return all;
}

}  // namespace

TEST(PrizeRecordRead, CaptionViewAndPrintDecodeTheRecordAlike) {
    QTemporaryDir home;
    const QString path = QDir(home.path()).filePath(prizeRecordFileName(kWhen));
    QStringEncoder gb("GB18030");
    QStringEncoder utf16("UTF-16LE");
    QString bets;
    for (int i = 0; i < 9000; ++i) bets += QStringLiteral("第%1注 01 02 03 04 05 06     07\r\n").arg(i);
    const QString figures = QStringLiteral("兑奖日期:2016-8-10\r\n兑奖时间:14:05:33\r\n个人购买情况如下:\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;  // as shown, line ends "\n"
    };
    const QByteArray straysLine = QByteArray("\xE4\n") + QStringLiteral("个人购买情况如下:").toUtf8() + "\n\xE7";
    const std::vector<Case> cases{
        // A stray byte in the head and one in the page are one fault each,
        // but two in one record of a few characters make it GB18030.
        {"stray bytes", straysLine, plat::decodeText(straysLine)},
        {"GB18030 over many pages", QByteArray(gb.encode(figures + bets)), figures + bets},
        {"UTF-16 over many pages", QByteArray("\xFF\xFE") + QByteArray(utf16.encode(figures + bets)), figures + bets},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF") + (figures + bets).toUtf8(), figures + bets},
        // A U+FEFF that starts the bets is a character of them.
        {"U+FEFF after the figures", (figures + QChar(0xFEFF) + bets).toUtf8(), figures + QChar(0xFEFF) + bets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        RecordText r(path);
        EXPECT_EQ(printedWhole(r), text);
        EXPECT_EQ(viewedWhole(r), text);
        const QStringList lines = plat::splitLines(text);
        EXPECT_EQ(recordCaption(path),
                  lines.size() < 2 ? lines.value(0) : lines[0] + QStringLiteral("     ") + lines[1]);
    }
}
