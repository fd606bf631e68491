// A prize record as the profit report reads it: listed under its name (the
// moment in it read back as written), captioned, shown a page at a time
// below its figures, paged back to the same pages, and walked whole for
// print. The view and the print give the same text; the caption is the
// view's first two lines.
#include "common/platform/textio.h"
#include "common/prize/prizerecords.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

enum { Named, Paged, NotUtf8, OneLongLine, LongLineCut };
fuzzing::Tally tally("fuzz_prize_record", "with figures",
                     {"named", "paged", "not UTF-8", "one long line", "long line cut"});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir home;
    FUZZ_CHECK(home.isValid());
    tally.input();
    const QString folder = common::prizeRecordFolder(home.path());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    // The name: the program's own, one of any numbers in its pattern, or
    // none of it (placed by the file's time).
    fuzzing::Input in(data, size);
    QString name = common::prizeRecordFileName(QDateTime(QDate(2016, 8, 10), QTime(14, 5, 33)));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, copy = 0;
    switch (in.choose(3)) {
    case 1:
        y = in.choose(100), mo = in.choose(14), d = in.choose(33), h = in.choose(25), mi = in.choose(61),
        s = in.choose(61), copy = in.choose(4);
        name =
            QStringLiteral("%1-%2-%3日%4.%5.%6秒").arg(y, 2, 10, QLatin1Char('0')).arg(mo).arg(d).arg(h).arg(mi).arg(s);
        if (copy > 0) name += QStringLiteral("-%1").arg(copy + 1);
        name += QStringLiteral("兑奖.txt");
        break;
    case 2: name = QStringLiteral("旧记录兑奖.txt"); break;
    default: break;
    }
    // A record of many pages from a short input: its bytes repeated; or
    // one line past the longest a page may take, which the reader cuts.
    static const int repeats[] = {1, 2, 24, 160, 0};
    const int times = repeats[in.choose(5)];
    // The line the figures end with, which a mutation seldom keeps whole,
    // put back after the first line, in either encoding of the records.
    const int marker = in.choose(3);
    QByteArray bytes = in.rest();
    if (times == 0) {
        bytes.replace('\n', QByteArray());
        if (!bytes.isEmpty())
            bytes = bytes.repeated(int((common::kLongestRecordLine + common::kRecordPageBytes) / bytes.size() + 1));
        tally.count(OneLongLine);
    }
    if (marker > 0) {
        QStringEncoder gb("GB18030");
        const QString line = QStringLiteral("个人购买情况如下:\r\n");
        const QByteArray encoded = marker == 1 || !gb.isValid() ? line.toUtf8() : QByteArray(gb.encode(line));
        bytes.insert(bytes.indexOf('\n') + 1, encoded);
    }
    if (times > 0 && !bytes.isEmpty() && bytes.size() * times <= 600 * 1024) bytes = bytes.repeated(times);
    const QString path = QDir(folder).filePath(name);
    fuzzing::putBytes(path, bytes);

    const auto stamp = common::recordStampOf(name);
    if (y || mo || d || h || mi || s || copy) {
        const QDate date(2000 + y, mo, d);
        const QTime time(h, mi, s);
        FUZZ_CHECK(stamp.has_value() == (date.isValid() && time.isValid()));
        if (stamp) {
            FUZZ_CHECK(stamp->when.date() == date && stamp->copy == (copy > 0 ? copy + 1 : 1));
            // A moment the clock skips (a change to summer time) moves on.
            if (stamp->when.time() == time) FUZZ_CHECK(common::prizeRecordFileName(stamp->when, stamp->copy) == name);
        }
    }
    if (stamp) tally.count(Named);

    common::PrizeRecordList list(folder);
    list.load();
    FUZZ_CHECK(list.count() == 1 && list.shown() == 0);
    const QString caption = common::recordCaption(path);
    FUZZ_CHECK(list.captions().value(0) == caption);

    common::RecordText r(path);
    QString view = r.shownText();
    std::vector<QString> pages{r.page()};
    // A page ends after a line end, but where a line passes the longest a
    // page takes: that page is cut there and is at least that long.
    bool cut = !r.atEnd() && !r.page().isEmpty() && !r.page().endsWith(u'\n');
    for (qint64 from = r.shownTo(); !r.atEnd(); from = r.shownTo()) {
        FUZZ_CHECK(r.nextPage());
        view += r.page();
        pages.push_back(r.page());
        FUZZ_CHECK(r.pageNumber() == int(pages.size()) - 1);
        if (!r.atEnd() && !r.page().endsWith(u'\n')) {
            FUZZ_CHECK(r.shownTo() - from >= common::kLongestRecordLine - 3);
            cut = true;
        }
    }
    FUZZ_CHECK(!r.nextPage());
    if (cut) tally.count(LongLineCut);
    FUZZ_CHECK(r.atEnd() && r.shownTo() == bytes.size());
    for (int i = int(pages.size()) - 2; i >= 0; --i) {
        FUZZ_CHECK(r.previousPage());
        FUZZ_CHECK(r.page() == pages[std::size_t(i)]);
    }
    FUZZ_CHECK(!r.previousPage() && r.atStart());

    QString print;
    qint64 done = 0;
    FUZZ_CHECK(r.forEachPiece([&](const QString& piece, qint64 upTo, qint64 total) {
        FUZZ_CHECK(upTo > done && upTo <= total && total == bytes.size());
        done = upTo;
        print += piece;
        return true;
    }));
    FUZZ_CHECK(done == bytes.size());
    FUZZ_CHECK(view == print);

    const QString figuresEnd = QStringLiteral("个人购买情况如下:");
    if (!r.head().isEmpty()) {
        FUZZ_CHECK(r.head().endsWith(figuresEnd + u'\n') || r.head().endsWith(figuresEnd));
        tally.passed();
    }
    if (pages.size() > 1) tally.count(Paged);
    if (plat::guessEncoding(bytes.left(common::kRecordPageBytes)).encoding != plat::TextEncoding::Utf8)
        tally.count(NotUtf8);
    // The caption reads the first page only.
    if (bytes.size() <= common::kRecordPageBytes) {
        const QStringList lines = plat::splitLines(view);
        FUZZ_CHECK(caption == (lines.size() < 2 ? lines.value(0) : lines[0] + QStringLiteral("     ") + lines[1]));
    }
    return 0;
}
