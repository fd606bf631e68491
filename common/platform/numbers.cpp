/*
 * Turns text that users type into numbers and numbers back into text. leadingNumber does the
 * lenient reading and isNumeric the strict whole-string test; toWhole, toInt16 and askNumber run
 * the strict test first, then read the same trimmed text leniently, so text with trailing junk is
 * refused rather than cut short. The whole-number conversions share one half-to-even rounding step
 * and check their range after it. Nothing here keeps state between calls.
 */
#include "common/platform/numbers.h"

#include "common/platform/prompter.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <limits>

namespace common::platform {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The value of c as a digit of base, or -1 when it is none. A digit too large for the base also
// gives -1, so '9' ends an octal literal.
int digitValue(QChar c, int base) {
    int d = -1;
    if (c >= u'0' && c <= u'9')
        d = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c.unicode() - u'A' + 10;
    return d >= 0 && d < base ? d : -1;
}

// Val's blanks, skipped wherever they occur.
bool isValBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// A radix literal's value reinterpreted as Val does: 16-bit when it fits,
// else 32-bit, else unsigned as read.
double radixValue(std::uint64_t v, bool forceLong) {
    // The casts keep the low bits and read the top one as a sign: 0x8000 becomes -32768, but 32768
    // when forceLong sends it to the 32-bit line.
    if (!forceLong && v <= 0xFFFF) return std::int16_t(std::uint16_t(v));
    if (v <= 0xFFFFFFFFu) return std::int32_t(std::uint32_t(v));
    return double(v);
}

}  // namespace

double leadingNumber(const QString& s) {
    const qsizetype n = s.size();
    qsizetype pos = 0;
    // Moves pos itself past blanks, so after a successful comparison with peek() the character is
    // s[pos]. At the end it returns the null QChar, which matches no digit, sign or letter.
    auto peek = [&]() -> QChar {
        while (pos < n && isValBlank(s[pos])) ++pos;
        return pos < n ? s[pos] : QChar();
    };

    if (peek() == u'&') {
        ++pos;
        const QChar r = peek();
        int base = 0;
        if (r == u'h' || r == u'H')
            base = 16;
        else if (r == u'o' || r == u'O')
            base = 8;
        else
            return 0;
        ++pos;
        std::uint64_t v = 0;
        bool any = false;
        for (int d; (d = digitValue(peek(), base)) >= 0; ++pos) {
            // Once v is above this bound another digit could wrap 64 bits, so later digits are
            // still consumed but no longer change v.
            if (v <= (std::numeric_limits<std::uint64_t>::max() >> 4)) v = v * base + d;
            any = true;
        }
        if (!any) return 0;
        // The loop stopped at the first character that is no digit of the base; if that is '&',
        // the 16-bit reading is skipped.
        return radixValue(v, peek() == u'&');
    }

    QString text;
    if (peek() == u'+' || peek() == u'-') {
        if (s[pos] == u'-') text += u'-';
        ++pos;
    }
    bool digits = false, point = false;
    for (QChar c; (c = peek()) != QChar(); ++pos) {
        if (isDigit(c)) {
            digits = true;
            text += c;
        } else if (c == u'.' && !point) {
            point = true;
            text += c;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    const QChar e = peek();
    // The exponent letter is rewritten as 'e', since the C locale parser does not know the D form.
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        ++pos;
        QString exp = QStringLiteral("e");
        if (peek() == u'+' || peek() == u'-') {
            exp += s[pos];
            ++pos;
        }
        bool expDigits = false;
        for (QChar c; isDigit(c = peek()); ++pos) {
            exp += c;
            expDigits = true;
        }
        // An exponent without digits is dropped, not an error: "5e+" reads as 5.
        if (expDigits) text += exp;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    // A number too large for a double comes back as infinity with ok false; that infinity is kept,
    // any other failure reads as 0.
    if (!ok && !std::isinf(v)) return 0;
    return v;
}

// Blanks inside the text fail here although leadingNumber skips them: "1 2" is not numeric.
bool isNumeric(const QString& s) {
    const QString t = s.trimmed();
    const qsizetype n = t.size();
    if (n == 0) return false;
    qsizetype i = 0;

    if (t[0] == u'&') {
        if (n < 3) return false;
        const QChar r = t[1];
        const int base = (r == u'h' || r == u'H') ? 16 : (r == u'o' || r == u'O') ? 8 : 0;
        if (!base) return false;
        std::uint64_t v = 0;
        for (i = 2; i < n; ++i) {
            const int d = digitValue(t[i], base);
            if (d < 0) return false;
            v = v * base + d;
            // Checking after each digit also keeps v far below the 64-bit limit, however long the
            // text is.
            if (v > 0xFFFFFFFFu) return false;
        }
        return true;
    }

    if (t[i] == u'+' || t[i] == u'-') ++i;
    bool digits = false;
    while (i < n && isDigit(t[i])) ++i, digits = true;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i])) ++i, digits = true;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (!digits) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        bool expDigits = false;
        while (i < n && isDigit(t[i])) ++i, expDigits = true;
        if (!expDigits) return false;
    }
    return i == n;
}

namespace {

// Rounded half to even, still a double so range checks see the true value.
double bankers(double v) {
    const double r = std::round(v);  // halves away from zero
    // Halving, rounding and doubling lands on the even neighbour: 2.5 gives round(1.25) * 2 = 2,
    // and 3.5 gives round(1.75) * 2 = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
    return r;
}

std::optional<int> inRange(double v, double lo, double hi) {
    if (std::isnan(v)) return std::nullopt;
    // The range applies to the rounded value: with a top of 32767, 32767.4 passes as 32767 while
    // 32767.5 rounds to 32768 and is refused.
    const double r = bankers(v);
    if (r < lo || r > hi) return std::nullopt;
    return int(r);
}

}  // namespace

int roundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    const double r = bankers(v);
    // Saturate before the cast, because converting a double outside int's range is undefined.
    if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return int(r);
}

std::optional<int> toWhole(const QString& s) {
    if (!isNumeric(s)) return std::nullopt;
    // Trimmed as isNumeric trims it: leadingNumber does not skip a carriage return, for one, and
    // would stop there and give 0.
    return inRange(leadingNumber(s.trimmed()), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

std::optional<int> toInt16(double v) { return inRange(v, -32768.0, 32767.0); }

std::optional<int> toInt16(const QString& s) {
    if (!isNumeric(s)) return std::nullopt;
    return toInt16(leadingNumber(s.trimmed()));
}

QString numberText(double v) {
    if (v == 0) return QStringLiteral("0");
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // 'g' drops trailing zeros and switches to the exponent at the same
    // bounds (below 1E-04, from 1E+15 on); only the letter differs.
    return QString::number(v, 'g', 15).toUpper();
}

QString signedNumberText(double v) {
    QString t = numberText(v);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t.startsWith(QLatin1Char('-')) ? t : QLatin1Char(' ') + t;
}

std::optional<double> askNumber(Prompter& p, const QString& prompt, const QString& title, const QString& def) {
    const QString answer = p.input(prompt, title, def);
    // input() gives an empty string for Cancel too, so both end quietly. An answer of blanks alone
    // is not empty and gets the message.
    if (answer.isEmpty()) return std::nullopt;
    if (!isNumeric(answer)) {
        p.message(QStringLiteral("请输入数字"), mb::OKOnly | mb::Exclamation, title);
        return std::nullopt;
    }
    return leadingNumber(answer.trimmed());
}

std::optional<long long> plainDecimal(const QString& s, long long low, long long high) {
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > 19) return std::nullopt;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && c == u'-' && t.size() > 1)) return std::nullopt;
    }
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // Nineteen digits can still exceed the largest long long, so ok must be checked before the
    // bounds.
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace common::platform
