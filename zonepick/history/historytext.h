#pragma once
// The user's history text: one draw a line, oldest first, as the user can
// read, edit, bring from elsewhere and import again.
//
// Written form of a line: the issue as seven digits and a blank (only when
// the issue is above 1000000), then the five front and two back numbers,
// each as two digits followed by a blank, then CR LF. Written in UTF-8; the
// readers also take GB18030 texts from older programs (plat::readText).
//
// The reader (ParseHistoryLine) accepts a wider form: an issue is any run of
// seven digits anywhere in the line (a later one wins), numbers are pairs of
// digits separated by anything that is not a digit.

#include "zonepick/state/state.h"

#include <QString>

#include <array>
#include <cstdint>

namespace zonepick::history {

// App/五星历史号码, the folder of the history texts and of downloaded texts.
QString historyTextFolder();
// App/五星历史号码/<user> 大乐透号码.TXT
QString historyTextPath(const QString& user);

// One line without its line end: "2004014 03 11 19 27 35 04 10 ".
QString formatHistoryLine(std::int32_t issue, const std::array<int, 7>& numbers);
// Rows 1..DrawCount of the history, each line followed by CR LF.
QString formatHistoryText(const state::DrawHistory& history);

// Rewrites `path` from the history at once (a reader sees the old or the new
// text), creating its folder when missing. False when it cannot be written;
// the stored history is never touched.
bool writeHistoryText(const QString& path, const state::DrawHistory& history);

// Rewrites the signed-in user's history text from the in-memory history.
// False (and nothing written) without a user or when writing fails.
bool SaveHistoryText(const state::State& s);

// What ParseHistoryLine found in a line.
struct ParsedLine {
    std::int32_t issue = 0;        // the last seven-digit run, else previousIssue + 1
    std::array<int, 7> numbers{};  // in the order met; only `count` of them are set
    int count = 0;                 // numbers found, at most 7
    bool tooMany = false;          // an eighth number stood in the line
    bool hasIssue = false;         // a seven-digit run stood in the line
};

// Reads one line. Positions are examined from the first up to the last but
// one character: seven ASCII digits starting at a position are the issue and
// the scan moves past them and the character after; else two ASCII digits
// are the next number; else the scan moves one on.
ParsedLine ParseHistoryLine(const QString& line, std::int32_t previousIssue);

// Why a draw may not enter the history.
enum class DrawCheck { Ok, FrontOutOfRange, BackOutOfRange, FrontNotAscending, BackNotAscending };

// Front numbers 1..Bitnum strictly ascending, back numbers 1..BitnumHou
// strictly ascending (a back number may equal a front number). A shape with
// sizes outside the arrays' bounds (36 / 24) is clamped to them, so a draw
// that passes can always index the number-indexed arrays.
DrawCheck validateDraw(const std::array<int, 7>& numbers, int bitnum, int bitnumHou);
inline bool isValidDraw(const std::array<int, 7>& numbers, int bitnum, int bitnumHou) {
    return validateDraw(numbers, bitnum, bitnumHou) == DrawCheck::Ok;
}

}  // namespace zonepick::history
