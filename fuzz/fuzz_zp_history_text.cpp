// zonepick's history text reader, whole and appended: every draw it takes
// fits the game (each zone ascending within its range), comes from a line of
// the text, and the draws stand in ascending issue order.
#include "common/platform/textio.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/history/import.h"

namespace {

// Whether the text was taken with draws.
bool checkDraws(const zonepick::history::TextReadResult& r, int lines, int bitnum, int bitnumHou, std::int32_t after) {
    if (!r.ok()) return false;
    std::int32_t last = after;
    for (const zonepick::history::TextDraw& d : r.draws) {
        FUZZ_CHECK(zonepick::history::isValidDraw(d.numbers, bitnum, bitnumHou));
        FUZZ_CHECK(d.line >= 1 && d.line <= lines);
        FUZZ_CHECK(d.issue > last);
        last = d.issue;
    }
    return !r.draws.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_zp_history_text", "taken with draws");
    fuzzing::Input in(data, size);
    const int bitnum = 28 + in.choose(9);
    const int bitnumHou = 12 + in.choose(13);
    const bool append = in.choose(2) == 1;
    // Every choice before the text: a byte taken after it would be both.
    const std::int32_t lastIssue = append ? 2004000 + in.choose(64) : 0;
    const QStringList lines = plat::splitLines(plat::decodeText(in.rest()));
    const int n = int(lines.size());
    if (!append) {
        tally.ran(
            checkDraws(zonepick::history::readWholeText(lines, bitnum, bitnumHou), n, bitnum, bitnumHou, INT32_MIN));
    } else {
        const std::vector<std::array<int, 7>> stored = {{1, 2, 3, 4, 5, 1, 2}, {3, 11, 19, 27, 28, 4, 10}};
        tally.ran(checkDraws(zonepick::history::readAppendText(lines, lastIssue, bitnum, bitnumHou, 2, stored), n,
                             bitnum, bitnumHou, lastIssue));
    }
    return 0;
}
