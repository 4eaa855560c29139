#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// RGBA colour with float channels, nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    /// Transparent black.
    constexpr Color() = default;
    /// Colour with the given channels.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    /// (1, 1, 1, 1).
    static const Color white;
    /// (0, 0, 0, 1).
    static const Color black;
    /// (1, 0, 0, 1).
    static const Color red;
    /// (0, 1, 0, 1).
    static const Color green;
    /// (0, 0, 1, 1).
    static const Color blue;
    /// The warm yellow (1, 0.92, 0.016, 1) the UI is tuned for.
    static const Color yellow;
    /// (0, 1, 1, 1).
    static const Color cyan;
    /// (1, 0, 1, 1).
    static const Color magenta;
    /// (0.5, 0.5, 0.5, 1).
    static const Color gray;
    /// (0, 0, 0, 0).
    static const Color clear;

    /// Interpolates every channel from a to b with t clamped to [0, 1].
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnclamped(a, b, t);
    }
    /// Interpolates every channel from a to b without clamping t.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
    }

    /// Channel-wise sum.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    /// Channel-wise difference.
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    /// Channel-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    /// Scales every channel, alpha included.
    friend constexpr Color operator*(const Color& c, float s) {
        return Color(c.r * s, c.g * s, c.b * s, c.a * s);
    }
    /// Scales every channel, alpha included.
    friend constexpr Color operator*(float s, const Color& c) {
        return Color(c.r * s, c.g * s, c.b * s, c.a * s);
    }
    /// Divides every channel, alpha included.
    friend constexpr Color operator/(const Color& c, float s) {
        return Color(c.r / s, c.g / s, c.b / s, c.a / s);
    }
    /// Exact channel comparison.
    friend constexpr bool operator==(const Color& x, const Color& y) = default;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

/// RGBA colour with 8-bit channels, as stored in textures and data files.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    /// Transparent black.
    constexpr Color32() = default;
    /// Colour with the given channels.
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    /// Converts with each channel clamped to [0, 1] and rounded to the nearest of 0..255.
    explicit Color32(const Color& c);

    /// The same colour with float channels (0..255 mapped to 0..1).
    constexpr Color ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    /// Exact channel comparison.
    friend constexpr bool operator==(const Color32& x, const Color32& y) = default;
};

/// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the '#' is optional; alpha defaults to opaque).
/// Returns false and leaves out untouched when the text is not one of those.
bool HexToColor(std::string_view text, Color& out);
/// "RRGGBBAA" in upper-case hex, channels clamped and rounded to 8 bits; no leading '#'.
std::string ColorToHex(const Color& color);

} // namespace engine
