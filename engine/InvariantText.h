#pragma once
// Numbers as text in the invariant culture: a full stop as decimal point,
// "," as the thousands separator of "N" forms, True/False for booleans, and
// round-half-to-even wherever a value is rounded.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Round half to even ("banker's rounding"), as money and prices are rounded.
double RoundHalfEven(double v);
/// Round half to even, then to an int (saturating at the int range).
int RoundToIntHalfEven(double v);

class InvariantText {
public:
    /// "{0:N<d>}": thousands separators and d decimals (N0: "1,234,568").
    static std::string FormatN(double v, int decimals = 0);
    /// "{0:D<w>}": at least w digits, zero padded ("-05" for -5 with D2).
    static std::string FormatD(int64_t v, int width);
    /// "{0:F<d>}": fixed d decimals, no separators.
    static std::string FormatF(double v, int decimals);
    /// The short float form: at most 7 significant digits, no trailing zeros ("2.5", "3", "1E-05").
    static std::string FloatToString(float v);
    /// The short double form: at most 15 significant digits.
    static std::string DoubleToString(double v);
    static std::string BoolToString(bool v) { return v ? "True" : "False"; }

    /// Whole-text parses; leading and trailing white space allowed, nothing else.
    static std::optional<int> ParseInt(std::string_view s);
    static std::optional<int64_t> ParseInt64(std::string_view s);
    static std::optional<uint32_t> ParseUint(std::string_view s);
    static std::optional<float> ParseFloat(std::string_view s);
    static std::optional<double> ParseDouble(std::string_view s);
    /// "True"/"False" in any case.
    static std::optional<bool> ParseBool(std::string_view s);
};

/// One argument of Format.
using FormatArg = std::variant<int64_t, double, std::string_view, std::string>;

/// Composite formatting as the game's texts write it: "{0}", "{1:N0}", "{0:D2}",
/// "{2:F1}", with "{{" and "}}" for braces. Floats print in the short form.
/// An index with no argument is left as written.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

/// Helpers that build FormatArg from the usual types.
inline FormatArg Arg(int v) { return int64_t{v}; }
inline FormatArg Arg(int64_t v) { return v; }
inline FormatArg Arg(uint32_t v) { return int64_t{v}; }
inline FormatArg Arg(double v) { return v; }
inline FormatArg Arg(std::string_view v) { return v; }
inline FormatArg Arg(const std::string& v) { return std::string_view(v); }
inline FormatArg Arg(const char* v) { return std::string_view(v); }

} // namespace engine
