// zonepick's results page reader and the issues given to its rows: a row
// read holds numbers of two digits, a page keeps to its bound of rows, and
// every draw taken from it fits the game.
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/history/update.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_zp_results_page", "draws taken from the page");
    fuzzing::Input in(data, size);
    const QByteArray contentType = in.choose(2) ? QByteArray("text/html; charset=gb2312") : QByteArray();
    const int bitnum = 28 + in.choose(9);
    const int bitnumHou = 12 + in.choose(13);
    const zonepick::history::PageRows page = zonepick::history::readResultsPage(in.rest(), contentType);
    if (page.unreadable || page.notAPage) FUZZ_CHECK(page.rows.empty());
    for (const auto& row : page.rows)
        if (row)
            for (int v : *row) FUZZ_CHECK(v >= 0 && v <= 99);
    int bad = 0;
    const auto draws = zonepick::history::assignIssues(2016, page, 1, bitnum, bitnumHou, &bad);
    for (const zonepick::history::TextDraw& d : draws) {
        FUZZ_CHECK(zonepick::history::isValidDraw(d.numbers, bitnum, bitnumHou));
        FUZZ_CHECK(d.issue > 2016000 && d.issue <= 2016999);
    }
    tally.ran(!draws.empty());
    return 0;
}
