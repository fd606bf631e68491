// digitpick's results page reader: every draw read has a digit 0..9 at each
// of the game's positions and nothing beyond, and an issue of its cell.
#include "digitpick/history/update.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_dp_results_page", "a page with draws");
    fuzzing::Input in(data, size);
    const QByteArray contentType = in.choose(2) ? QByteArray("text/html; charset=gb2312") : QByteArray();
    const int positions = 3 + in.choose(5);
    const digitpick::history::PageRows page = digitpick::history::readResultsPage(in.rest(), contentType, positions);
    if (page.unreadable || page.notAPage) FUZZ_CHECK(page.draws.empty());
    for (const digitpick::history::TextDraw& d : page.draws) {
        for (int p = 0; p < int(d.digits.size()); ++p) {
            const int v = d.digits[std::size_t(p)];
            FUZZ_CHECK(p >= 1 && p <= positions ? (v >= 0 && v <= 9) : v == 0);
        }
        FUZZ_CHECK(d.issue >= 2000000 && d.issue <= 2999999);
    }
    tally.ran(!page.draws.empty());
    return 0;
}
