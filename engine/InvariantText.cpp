/*
 * Converts numbers to text and text back to numbers, and fills composite format strings with the
 * same converters. Fixed-decimal output goes through FixedDigits, which rounds with RoundHalfEven
 * before it prints, while the short forms go through GeneralForm and leave the rounding to printf.
 * The parsers trim white space, then require the whole remainder to be consumed, and report
 * failure as an empty optional instead of a partial value. Format sits on top: it reads its
 * indexes with ParseInt and hands numbers to the formatting methods. Nothing is stored between
 * calls.
 */
#include "engine/InvariantText.h"

#include <cerrno>
#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. NaN and infinities pass through, and
// -0.5 gives a negative zero, which FixedDigits has to clean up.
double RoundHalfEven(double v) {
    // std::nearbyint follows the current rounding mode; the game never changes it
    // from to-nearest, but be explicit about what we rely on.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(v);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return r;
}

int RoundToIntHalfEven(double v) {
    // NaN fails both range tests below, so it has to be caught before the cast, which is undefined
    // for it.
    if (std::isnan(v)) return 0;
    double r = RoundHalfEven(v);
    // Casting a double outside the int range is undefined, so the limits are handled first;
    // infinities end here too. Both limits are exact as doubles.
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

namespace {

// Scales the value until the wanted decimals are whole digits, rounds, prints that integer, then
// cuts the string again. 1234.5 with one decimal and grouping becomes 12345, then "1234" and "5",
// then "1,234.5".
std::string FixedDigits(double v, int decimals, bool group) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    const double scale = std::pow(10.0, decimals);
    // The binary product is what gets rounded, not the decimal text: 0.125 with two decimals gives
    // 12.5, hence 12 and "0.12".
    double scaled = RoundHalfEven(v * scale);
    // For -0.001 with two decimals the rounded value is -0.0, which is not below zero but prints
    // as "-0"; that minus would end up among the digits.
    if (scaled == 0) scaled = 0.0; // drop the sign of a negative zero
    const bool negative = scaled < 0;
    if (negative) scaled = -scaled;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    std::string digits = buf;
    // Guarantees at least one digit before the point. 0.05 with two decimals prints as "5", is
    // padded to "005" and splits into "0" and "05".
    if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string frac = digits.substr(digits.size() - decimals);
    if (group) {
        std::string g;
        int n = static_cast<int>(whole.size());
        for (int i = 0; i < n; ++i) {
            g.push_back(whole[i]);
            int left = n - 1 - i;
            // A comma follows a digit when a positive multiple of three digits is still to come:
            // in "1234567" that is after the 1 (six left) and after the 4 (three left).
            if (left > 0 && left % 3 == 0) g.push_back(',');
        }
        whole = g;
    }
    std::string out;
    bool allZero = scaled == 0;
    if (negative && !allZero) out.push_back('-');
    out += whole;
    if (decimals > 0) out.append(".").append(frac);
    return out;
}

// %g drops trailing zeros and changes to an exponent when that is below -4 or reaches the
// precision. With precision 7, 1234567 stays as it is and 12345678 becomes "1.234568E+07".
std::string GeneralForm(double v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero equals zero as well, so it prints without the sign that %g would give it.
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    std::string s = buf;
    // C writes "1e-05", the invariant culture "1E-05".
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// Only narrows the view, so the result lives no longer than the caller's text. Pure white space
// gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::strchr(" \t\r\n\f\v", s.front())) s.remove_prefix(1);
    while (!s.empty() && std::strchr(" \t\r\n\f\v", s.back())) s.remove_suffix(1);
    return s;
}

template <typename T> std::optional<T> ParseIntegral(std::string_view s) {
    s = Trim(s);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Two ways to fail: the number does not fit T, or characters are left over, as in "12a", where
    // ptr stops at the 'a'.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Gate in front of strtod and strtof, which would accept those other forms. "5." and ".5" pass,
// "." and "1e" do not.
bool PlainNumber(std::string_view s) {
    // Digits with an optional sign, one decimal point and an exponent; no hex, no inf/nan words.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Shared by the whole and the fractional part, so digits on either side of the point are
    // enough.
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, digits = true;
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool exp = false;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, exp = true;
        if (!exp) return false;
    }
    return i == s.size();
}

} // namespace

std::string InvariantText::FormatN(double v, int decimals) { return FixedDigits(v, decimals, true); }

std::string InvariantText::FormatF(double v, int decimals) { return FixedDigits(v, decimals, false); }

std::string InvariantText::FormatD(int64_t v, int width) {
    const bool negative = v < 0;
    // Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart and
    // -v would overflow.
    uint64_t mag = negative ? (~static_cast<uint64_t>(v) + 1) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    // The width counts digits only and the minus comes on top: -5 with width 3 gives "-005".
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// Seven digits hide the noise of widening: 0.1f is about 0.100000001 as a double but prints as
// "0.1".
std::string InvariantText::FloatToString(float v) { return GeneralForm(static_cast<double>(v), 7); }

std::string InvariantText::DoubleToString(double v) { return GeneralForm(v, 15); }

std::optional<int> InvariantText::ParseInt(std::string_view s) { return ParseIntegral<int>(s); }
std::optional<int64_t> InvariantText::ParseInt64(std::string_view s) { return ParseIntegral<int64_t>(s); }
std::optional<uint32_t> InvariantText::ParseUint(std::string_view s) {
    std::string_view t = Trim(s);
    // Refuses every negative form, "-0" included.
    if (!t.empty() && t.front() == '-') return std::nullopt;
    return ParseIntegral<uint32_t>(t);
}

// A number too large for a double comes back as infinity, not as an empty optional.
std::optional<double> InvariantText::ParseDouble(std::string_view s) {
    s = Trim(s);
    if (!PlainNumber(s)) return std::nullopt;
    // strtod needs a terminated string, and a view need not end in a zero byte.
    std::string text(s);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod takes its decimal point from the C locale; if that were a comma, "1.5" would stop
    // after the 1 and be refused here.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::optional<float> InvariantText::ParseFloat(std::string_view s) {
    s = Trim(s);
    if (!PlainNumber(s)) return std::nullopt;
    std::string text(s);
    char* end = nullptr;
    // Reads straight to float, so the value is rounded once and not first to double.
    float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::optional<bool> InvariantText::ParseBool(std::string_view s) {
    s = Trim(s);
    // Only the first argument is lowered, so the second must be given in lower case.
    auto eq = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (eq(s, "true")) return true;
    if (eq(s, "false")) return false;
    return std::nullopt;
}

// Makes one pass and appends arguments directly to the output, so braces inside an argument are
// not expanded again. "{0:D3}/{1}" with 7 and "x" gives "007/x".
std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces must be tested before placeholders, so that "{{0}}" prints "{0}" and uses
        // no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        size_t close = format.find('}', i);
        // An opening brace that is never closed makes the rest of the text literal.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view fmt;
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            fmt = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        auto index = InvariantText::ParseInt(item);
        // Copies the whole placeholder, then moves to its closing brace so that the loop goes on
        // behind it.
        if (!index || *index < 0 || static_cast<size_t>(*index) >= argc) {
            out.append(format.substr(i, close - i + 1));
            i = close;
            continue;
        }
        const FormatArg& a = argv[*index];
        char kind = fmt.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(fmt[0])));
        // -1 means that no number followed the letter, and each branch below then picks its own
        // default: two decimals for N and F, no padding for D. "F1" gives kind 'F' and n 1.
        int n = fmt.size() > 1 ? InvariantText::ParseInt(fmt.substr(1)).value_or(0) : -1;
        if (const auto* iv = std::get_if<int64_t>(&a)) {
            // N and F pass through double, which is exact for integers up to 2^53. Any other
            // letter prints the plain number.
            if (kind == 'D') out += InvariantText::FormatD(*iv, n < 0 ? 0 : n);
            else if (kind == 'N') out += InvariantText::FormatN(static_cast<double>(*iv), n < 0 ? 2 : n);
            else if (kind == 'F') out += InvariantText::FormatF(static_cast<double>(*iv), n < 0 ? 2 : n);
            else out += std::to_string(*iv);
        } else if (const auto* dv = std::get_if<double>(&a)) {
            // D cuts the fraction off instead of rounding, so 3.9 prints as 3. Without a known
            // letter the value is narrowed to float and shows at most seven significant digits.
            if (kind == 'N') out += InvariantText::FormatN(*dv, n < 0 ? 2 : n);
            else if (kind == 'F') out += InvariantText::FormatF(*dv, n < 0 ? 2 : n);
            else if (kind == 'D') out += InvariantText::FormatD(static_cast<int64_t>(*dv), n < 0 ? 0 : n);
            else out += InvariantText::FloatToString(static_cast<float>(*dv));
        } else if (const auto* sv = std::get_if<std::string_view>(&a)) {
            // Text arguments ignore whatever follows the colon.
            out.append(*sv);
        } else {
            out.append(std::get<std::string>(a));
        }
        i = close;
    }
    return out;
}

} // namespace engine
