// The numbers part of a stored list's chunk: whatever bytes a file holds,
// the decoder stays within them and its output, when it takes them, is a
// chunk the encoder stores again and reads back the same.
#include "common/betlist/store.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_list_chunk", "a chunk decoded");
    tally.input();
    if (size < 2) return 0;
    // The count of bets: the last two bytes, 1..ChunkBets.
    const std::uint32_t count = 1 + (std::uint32_t(data[size - 1]) << 8 | data[size - 2]);
    size -= 2;
    // A copy of exactly the part's bytes, so a read past them is seen.
    std::vector<std::uint8_t> part(data, data + size);
    std::vector<betlist::Packed> out(count);
    if (!betlist::decodeNumbers(part.data(), part.size(), count, out.data())) return 0;
    tally.passed();
    QByteArray again = betlist::encodeNumbers(out.data(), count);
    if (again.isEmpty()) again = QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(count * 8));
    std::vector<betlist::Packed> back(count);
    FUZZ_CHECK(betlist::decodeNumbers(reinterpret_cast<const std::uint8_t*>(again.constData()),
                                      std::size_t(again.size()), count, back.data()));
    FUZZ_CHECK(back == out);
    return 0;
}
