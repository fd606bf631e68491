// The text decoder of history, bet and prize texts: any bytes decode, valid
// UTF-8 without a mark decodes as UTF-8, and the lines split from a text
// hold no line end.
#include "common/lists/bettext.h"
#include "common/platform/textio.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_tally.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Tally tally("fuzz_text_decoder", "decoded as UTF-8");
    tally.input();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = plat::decodeText(bytes);
    const QString bets = common::decodeBetText(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError() && !bytes.startsWith("\xEF\xBB\xBF")) {
        FUZZ_CHECK(text == asUtf8);
        FUZZ_CHECK(bets == text);
        tally.passed();
    }
    for (const QStringList& lines : {plat::splitLines(text), common::splitBetLines(bets)})
        for (const QString& line : lines)
            FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    return 0;
}
