// digitpick's history text reader, whole and appended: every draw it takes
// has a digit 0..9 at each of the game's positions and nothing beyond, comes
// from a line of the text, and the draws stand in ascending issue order.
#include "common/platform/textio.h"
#include "digitpick/history/import.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

namespace {

// Whether the text was taken with draws.
bool checkDraws(const digitpick::history::TextReadResult& r, int lines, int positions, std::int32_t after) {
    if (!r.ok()) return false;
    std::int32_t last = after;
    for (const digitpick::history::TextDraw& d : r.draws) {
        for (int p = 0; p < int(d.digits.size()); ++p) {
            const int v = d.digits[std::size_t(p)];
            FUZZ_CHECK(p >= 1 && p <= positions ? (v >= 0 && v <= 9) : v == 0);
        }
        FUZZ_CHECK(d.line >= 1 && d.line <= lines);
        FUZZ_CHECK(d.issue > last);
        last = d.issue;
    }
    return !r.draws.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_dp_history_text", "taken with draws");
    fuzzing::Input in(data, size);
    const int positions = 3 + in.choose(5);
    const bool append = in.choose(2) == 1;
    // Every choice before the text: a byte taken after it would be both.
    const std::int32_t lastIssue = append ? 2004000 + in.choose(64) : 0;
    const QStringList lines = plat::splitLines(plat::decodeText(in.rest()));
    const int n = int(lines.size());
    if (!append) {
        tally.ran(checkDraws(digitpick::history::readWholeText(lines, positions), n, positions, INT32_MIN));
    } else {
        std::vector<digitpick::history::Digits> stored(2);
        stored[1][1] = 5;
        tally.ran(checkDraws(digitpick::history::readAppendText(lines, lastIssue, positions, stored), n, positions,
                             lastIssue));
    }
    return 0;
}
