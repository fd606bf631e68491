#pragma once
// Reading numbers out of what users type, with the classic rules the windows
// were designed against: Val's lenient leading number, IsNumeric's whole-string
// test, and CInt's banker's rounding with a 16-bit range.

#include <QString>

#include <optional>

#include "common/platform/alias.h"

namespace common::platform {

class Prompter;

// Val(): the number at the start of `s`, 0 when there is none. Blanks, tabs
// and line feeds are skipped anywhere ("1 2" is 12); then an optional sign,
// digits with at most one '.', an optional exponent (E or D, optional sign);
// the first other character ends it. "&H" / "&O" read hex / octal, and as
// with Val a value of up to 16 bits reads as a signed 16-bit number
// ("&HFFFF" is -1), up to 32 bits as a signed 32-bit number, a trailing '&'
// forcing 32 bits ("&HFFFF&" is 65535). The decimal point is always '.'.
double leadingNumber(const QString& s);

// IsNumeric(): after trimming, the whole string is a decimal number (sign,
// digits, one '.', exponent) or an &H / &O number of at most 32 bits.
// Empty is false. Thousands separators are not accepted.
bool isNumeric(const QString& s);

// Banker's rounding: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Values beyond int saturate; NaN gives 0.
int roundHalfEven(double v);

// CLng() of a string: nullopt when it is not numeric or does not fit an int.
std::optional<int> toWhole(const QString& s);

// A setting's number: after trimming, decimal digits with an optional
// leading minus sign and nothing else, within low..high; nullopt otherwise.
std::optional<long long> plainDecimal(const QString& s, long long low, long long high);

// CInt(): rounded half to even; nullopt outside -32768..32767 (the classic
// overflow) or, for a string, when it is not numeric.
std::optional<int> toInt16(double v);
std::optional<int> toInt16(const QString& s);

// A number as a text box or label shows it: at most 15 significant digits,
// no trailing zeros, the exponent form only beyond that ("2.5",
// "14.2857142857143", "0.0001", "1E-05", "1E+15"); -0 reads "0".
QString numberText(double v);

// A number as Str() writes it: numberText with one blank in front of a zero
// or positive number and no zero before the point below 1 in magnitude
// (" .989638362718891", "-.5", " 7", "-2.28571428571429").
QString signedNumberText(double v);

// The input-box number: asks with `def` offered. An empty answer or Cancel
// gives nullopt (the command is abandoned); anything not numeric is answered
// with the message "请输入数字" (OK, exclamation, the caller's title) and
// gives nullopt.
std::optional<double> askNumber(Prompter& p, const QString& prompt, const QString& title, const QString& def = {});

}  // namespace common::platform
