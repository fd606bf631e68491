/*
 * Builds table names and menu captions for the wheels from pick counts and a two-digit code. No
 * state is kept and no database is opened; the caller supplies the row counts. The accelerator
 * lookups also decide which codes a caption accepts, whereas the table names are built from
 * whatever code is given.
 */
#include "zonepick/state/rotationnames.h"

namespace zonepick::state {
namespace {

// The tens digit is the first number and the units digit the second: 43 gives "中4保3".
QString guarantee(int code) { return QStringLiteral("中%1保%2").arg(code / 10).arg(code % 10); }

// Accelerators as the item captions carry them after a count was shown.
const char* superAccel(int code) {
    switch (code) {
    case 22: return "(&W)";
    case 33: return "(&T)";
    case 43: return "(&R)";
    case 44: return "(&U)";
    case 53: return "(&V)";
    case 54: return "(&F)";
    }
    // Null marks an unknown code, which the caption functions turn into an empty string.
    return nullptr;
}

// 55 and 44 swap the accelerators of their designed captions once counted.
const char* bankerAccel(int code) {
    switch (code) {
    case 55: return "(&U)";
    case 54: return "(&F)";
    case 44: return "(&V)";
    }
    return nullptr;
}

const char* sixAccel(int code) {
    switch (code) {
    case 44: return " 元 (&U)";
    case 54: return " 元 (&O)";
    case 55: return " 元 (&V)";
    case 64: return " 元 (&R)";
    case 65: return " 元 (&I)";
    case 76: return " 元 (&S)";
    }
    return nullptr;
}

}  // namespace

QString basicRotationTable(int chosenCount) { return QString::number(chosenCount); }

QString superRotationTable(int chosenCount, int code) {
    // Padded to two digits, unlike the banker and six-number names: 7 with code 22 gives "0722".
    return QStringLiteral("%1").arg(chosenCount, 2, 10, QLatin1Char('0')) + QString::number(code);
}

QString bankerRotationTable(int bankerCount, int chosenCount, int code) {
    // The middle part is the total with bankers, unpadded: 1 banker, 5 chosen and code 44 give
    // "1D644".
    return QString::number(bankerCount) + QLatin1Char('D') + QString::number(chosenCount + bankerCount) +
           QString::number(code);
}

QString sixRotationTable(int chosenCount, int code) {
    return QStringLiteral("56") + QString::number(chosenCount) + QString::number(code);
}

QString toolbarRotationDb(int bankerCount) {
    // Uses the same test as toolbarRotationTable; call both with one bankerCount, or the name
    // won't fit the database.
    return QString::fromLatin1(bankerCount > 0 ? kBankerRotationDb : kSuperRotationDb);
}

QString toolbarRotationTable(int bankerCount, int chosenCount, int code) {
    return bankerCount > 0 ? bankerRotationTable(bankerCount, chosenCount, code)
                           : superRotationTable(chosenCount, code);
}

qint64 backPairCount(int backCount) {
    if (backCount < 2) return 0;
    // Widened before multiplying so that the product is 64-bit. Five back picks give 5 * 4 / 2 =
    // 10 pairs.
    return static_cast<qint64>(backCount) * (backCount - 1) / 2;
}

QString basicRotationCaption(int index) {
    // One letter for each index from 9 to 22, so a wider range needs more letters here: 9 takes P,
    // 22 takes H.
    static const char accel[] = "PTVWRUFXSEINOH";
    if (index < kBasicRotationMin || index > kBasicRotationMax) return {};
    return QStringLiteral("%1数选4中3(&%2)").arg(index, 2).arg(QLatin1Char(accel[index - kBasicRotationMin]));
}

QString superRotationCaption(int chosenCount, int code, qint64 rows, int backCount) {
    const char* accel = superAccel(code);
    if (!accel) return {};
    return QString::number(chosenCount) + QStringLiteral("选 ") + guarantee(code) + QStringLiteral("共计") +
           QString::number(rows * backPairCount(backCount)) + QStringLiteral("注") + QString::fromLatin1(accel);
}

QString bankerRotationCaption(int bankerCount, int chosenCount, int code, qint64 rows, int backCount) {
    const char* accel = bankerAccel(code);
    if (!accel) return {};
    return QString::number(bankerCount) + QStringLiteral("胆") + QString::number(chosenCount) + QStringLiteral("拖 ") +
           guarantee(code) + QStringLiteral("共计") + QString::number(rows * backPairCount(backCount)) +
           QStringLiteral("注") + QString::fromLatin1(accel);
}

QString sixRotationCaption(int chosenCount, int code, qint64 rows) {
    const char* tail = sixAccel(code);
    if (!tail) return {};
    // The tail holds a Chinese character and must be read as UTF-8; Latin-1 would garble it. No
    // back pairs enter this count.
    return QString::number(chosenCount) + QStringLiteral("选复6 ") + guarantee(code) + QStringLiteral("共计") +
           QString::number(rows) + QStringLiteral("注,合计 ") + QString::number(rows * 12) + QString::fromUtf8(tail);
}

}  // namespace zonepick::state
