// digitpick's bets text reader: every bet it keeps is one the game takes,
// and no more bets are read than the text has lines.
#include "common/lists/bettext.h"
#include "digitpick/picking/betstext.h"
#include "digitpick/state/gameshape.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_dp_bets_text", "bets read");
    fuzzing::Input in(data, size);
    digitpick::state::GameShape shape;
    shape.PositionCount = 3 + in.choose(5);
    shape.LowestDigit = in.choose(2);
    shape.FirstPositionMax = in.choose(2) ? 6 : 9;
    shape.HasSpecialNumber = in.choose(2) == 1;
    shape.SpecialPositionMax = in.choose(10);
    // Drawn before in.rest() takes the remaining bytes as text, so no byte serves as both a choice
    // and text.
    const int startColumn = in.choose(4);
    const QString text = common::decodeBetText(in.rest());
    const digitpick::picking::BetsRead read = digitpick::picking::readBets(text, startColumn, shape);
    // A line may count once at most, as a bet, as skipped or as out of shape; a line counted twice
    // could push the sum past the number of lines.
    FUZZ_CHECK(qsizetype(read.bets.size()) + read.skipped + read.outOfShape <= common::splitBetLines(text).size());
    for (const betlist::Packed b : read.bets) {
        // Positions count from 1, but places in a packed bet from 0.
        for (int p = 1; p <= shape.PositionCount; ++p)
            FUZZ_CHECK(digitpick::state::digitAllowed(shape, p, betlist::place(b, p - 1)));
        // Each place fills 8 bits: with 5 positions, everything from bit 40 up must be zero.
        FUZZ_CHECK((b >> (8 * shape.PositionCount)) == 0);
    }
    tally.ran(!read.bets.empty());
    return 0;
}
