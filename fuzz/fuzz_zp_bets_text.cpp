// zonepick's bets text reader: every bet it keeps is a bet of the game.
#include "common/lists/bettext.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"
#include "zonepick/picking/betstext.h"

// Feeds arbitrary bytes to the bets reader, with the start column and zone sizes drawn from the
// same input, then checks its counts and kept bets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_zp_bets_text", "bets read");
    fuzzing::Input in(data, size);
    // Choices come off the input's end, last byte first, so reordering them changes what seeds
    // mean: a tail of 0, 7, 2 gives column 3, 35 and 12.
    const int startCol = 1 + in.choose(4);
    const int frontSize = 28 + in.choose(9);
    const int backSize = 12 + in.choose(13);
    const QString text = common::decodeBetText(in.rest());
    const zonepick::picking::BetTextRead read = zonepick::picking::readBetText(text, startCol, frontSize, backSize);
    FUZZ_CHECK(read.skipped >= 0);
    // Not an equality: a line may count as neither kept nor skipped.
    FUZZ_CHECK(qsizetype(read.bets.size()) + read.skipped <= common::splitBetLines(text).size());
    for (const auto& bet : read.bets) FUZZ_CHECK(zonepick::picking::isGameBet(bet, frontSize, backSize));
    tally.ran(!read.bets.empty());
    return 0;
}
