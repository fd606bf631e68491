#pragma once
// The user's digit history text: one draw a line, oldest first, for the user
// to read, edit, bring from elsewhere and read in again.
//
// Written form of a line: the issue as seven digits with leading zeros and a
// blank (only when the issue is above 0), then the n digits of the draw
// without separators ("2004001 12345"), then CR LF. Written in UTF-8; the
// readers also take GB18030 texts of older programs (plat::readText).
//
// Read form (parseHistoryLine), wider than the written one:
// - A line of at least 11 characters whose first seven are ASCII digits
//   carries an issue: those seven; the eighth character is passed over and the
//   digit part is the next at most nine characters.
// - Any other line has no issue: it follows the line before (its issue + 1;
//   1 for the first line of a text) and its digit part is the whole line.
// - The digit part, blanks around it removed, must be one to nine ASCII
//   digits of value at most 99999999; digit p is its p-th character, so a
//   leading 0 is a digit like any other. Fewer characters than the game has
//   positions leave the line unused: nothing of an earlier history may stand
//   in for the missing ones.

#include "digitpick/history/params.h"
#include "digitpick/state/state.h"

#include <QString>

#include <cstdint>

namespace digitpick::history {

// App/数字历史号码: the users' history texts and the downloaded texts.
QString historyTextFolder();
// App/数字历史号码/<user> 数字号码.TXT
QString historyTextPath(const QString& user);

// One line without its line end.
QString formatHistoryLine(std::int32_t issue, const Digits& digits, int positions);
// Rows 1..DrawCount, each line followed by CR LF.
QString formatHistoryText(const state::DrawHistory& history, int positions);

// Rewrites `path` at once (a reader sees the old or the new text), making its
// folder when missing. False when it cannot be written; the stored history
// is never touched.
bool writeHistoryText(const QString& path, const state::DrawHistory& history, int positions);
// The signed-in user's history text from the history in memory. False (and
// nothing written) without a user or when writing fails.
bool SaveHistoryText(const state::State& s);

enum class LineFault {
    None,
    Blank,         // nothing but blanks
    NotDigits,     // the digit part is not one to nine digits of at most 99999999
    TooFewDigits,  // fewer digits than the game has positions
};

struct ParsedLine {
    LineFault fault = LineFault::None;
    bool hasIssue = false;
    std::int32_t issue = 0;  // the line's own issue, else previousIssue + 1
    Digits digits{};         // positions 1..positions; the others 0
    bool ok() const { return fault == LineFault::None; }
};

ParsedLine parseHistoryLine(const QString& line, std::int32_t previousIssue, int positions);

// What the user is told about a line that was passed over.
QString lineFaultText(LineFault fault, int positions);

}  // namespace digitpick::history
