#pragma once
// Protected numbers: every value a player could profit from changing in memory
// (currencies, experience, trophies, ammunition, hit points, prices) is held in
// one of these. The value is never stored as plain bits: it is kept twice, each
// copy XORed with a mask drawn once per run, beside a check byte. Every read and
// every write checks the copies; a mismatch is a tamper event.
//
// On a tamper event the game logs it, counts it, tells the installed handler and
// keeps going with the copy that still matches its check byte (so a memory
// editor that changes one word gets its change undone). When no copy matches,
// the first copy is taken as it reads. Play never stops over it.
//
// Arithmetic follows the game's rules: results are plain numbers, never
// protected; int sums wrap around in 32 bits.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace safe_detail {

template <typename F>
using IfFloating = std::enable_if_t<std::is_floating_point_v<F>, int>;

/// The per-run keys, drawn from the system's random device on first use.
struct Keys {
    uint32_t maskA;
    uint32_t maskB;
    uint32_t checkKey;
};
const Keys& RunKeys();

inline uint32_t Rotl(uint32_t v, int r) { return (v << r) | (v >> (32 - r)); }
inline uint32_t Rotr(uint32_t v, int r) { return (v >> r) | (v << (32 - r)); }

inline uint8_t CheckByte(uint32_t plain, uint32_t key) {
    uint32_t x = (plain ^ key) * 0x9E3779B1u;
    x ^= x >> 15;
    x *= 0x85EBCA77u;
    return static_cast<uint8_t>(x ^ (x >> 8) ^ (x >> 16) ^ (x >> 24));
}

/// Reports one failed integrity check of a value of the named type.
void ReportTamper(const char* typeName);

/// The guarded 32 bits shared by the three types.
class SealedBits {
public:
    SealedBits() { Seal(0); }
    explicit SealedBits(uint32_t plain) { Seal(plain); }

    uint32_t Read(const char* typeName) const {
        const Keys& k = RunKeys();
        const uint32_t a = m_a ^ k.maskA;
        const uint32_t b = Rotr(m_b ^ k.maskB, 13);
        if (a == b && CheckByte(a, k.checkKey) == m_check) return a;
        return Recover(a, b, typeName);
    }
    void Write(uint32_t plain, const char* typeName) {
        (void)Read(typeName); // check what was held so far
        Seal(plain);
    }

private:
    void Seal(uint32_t plain) const {
        const Keys& k = RunKeys();
        m_a = plain ^ k.maskA;
        m_b = Rotl(plain, 13) ^ k.maskB;
        m_check = CheckByte(plain, k.checkKey);
    }
    uint32_t Recover(uint32_t a, uint32_t b, const char* typeName) const;

    // Mutable so that a read can re-seal a recovered value.
    mutable uint32_t m_a = 0;
    mutable uint32_t m_b = 0;
    mutable uint8_t m_check = 0;
};

} // namespace safe_detail

/// Tamper events of all protected numbers of this run.
class SafeNumbers {
public:
    using TamperHandler = std::function<void(std::string_view typeName)>;
    /// Failed integrity checks since start.
    static uint64_t TamperCount();
    /// Called on every tamper event (after the log line); empty to remove.
    static void SetTamperHandler(TamperHandler handler);
};

/// A protected 32-bit signed integer.
class SafeInt {
public:
    SafeInt() = default;
    SafeInt(int v) : m_bits(static_cast<uint32_t>(v)) {}
    // Floats must be rounded or truncated by the caller, as the game's rules say which.
    template <typename F, safe_detail::IfFloating<F> = 0>
    SafeInt(F) = delete;

    /// The value (checked).
    int Val() const { return static_cast<int>(m_bits.Read("SafeInt")); }
    void SetVal(int v) { m_bits.Write(static_cast<uint32_t>(v), "SafeInt"); }
    SafeInt& operator=(int v) {
        SetVal(v);
        return *this;
    }
    template <typename F, safe_detail::IfFloating<F> = 0>
    SafeInt& operator=(F) = delete;
    SafeInt(const SafeInt& o) : m_bits(static_cast<uint32_t>(o.Val())) {}
    SafeInt& operator=(const SafeInt& o) {
        SetVal(o.Val());
        return *this;
    }

    operator int() const { return Val(); }

    bool operator==(int r) const { return Val() == r; }
    bool operator!=(int r) const { return Val() != r; }
    bool operator==(const SafeInt& r) const { return Val() == r.Val(); }
    bool operator!=(const SafeInt& r) const { return Val() != r.Val(); }
    bool operator<(int r) const { return Val() < r; }
    bool operator>(int r) const { return Val() > r; }
    /// 32-bit wrap-around sum.
    int operator+(int r) const { return static_cast<int>(static_cast<uint32_t>(Val()) + static_cast<uint32_t>(r)); }
    /// 32-bit wrap-around difference.
    int operator-(int r) const { return static_cast<int>(static_cast<uint32_t>(Val()) - static_cast<uint32_t>(r)); }
    /// The value as a float, divided (7 / 2.0 is 3.5).
    float operator/(float r) const { return static_cast<float>(Val()) / r; }
    /// An int divisor is taken as a float too (7 / 2 is 3.5, never 3).
    float operator/(int r) const { return static_cast<float>(Val()) / static_cast<float>(r); }

    /// Invariant decimal text ("-12", "0").
    std::string ToString() const;

private:
    safe_detail::SealedBits m_bits;
};

/// A protected 32-bit unsigned integer (reduced operator set; read through Val).
class SafeUint {
public:
    SafeUint() = default;
    SafeUint(uint32_t v) : m_bits(v) {}
    template <typename F, safe_detail::IfFloating<F> = 0>
    SafeUint(F) = delete;

    uint32_t Val() const { return m_bits.Read("SafeUint"); }
    void SetVal(uint32_t v) { m_bits.Write(v, "SafeUint"); }
    SafeUint& operator=(uint32_t v) {
        SetVal(v);
        return *this;
    }
    template <typename F, safe_detail::IfFloating<F> = 0>
    SafeUint& operator=(F) = delete;
    SafeUint(const SafeUint& o) : m_bits(o.Val()) {}
    SafeUint& operator=(const SafeUint& o) {
        SetVal(o.Val());
        return *this;
    }

    /// The value taken as a 32-bit signed integer, plus r, wrapping around.
    int operator+(int r) const { return static_cast<int>(Val() + static_cast<uint32_t>(r)); }
    int operator-(int r) const { return static_cast<int>(Val() - static_cast<uint32_t>(r)); }

    std::string ToString() const;

private:
    safe_detail::SealedBits m_bits;
};

/// A protected 32-bit float.
class SafeFloat {
public:
    SafeFloat() = default;
    SafeFloat(float v) : m_bits(Bits(v)) {}

    float Val() const { return FromBits(m_bits.Read("SafeFloat")); }
    void SetVal(float v) { m_bits.Write(Bits(v), "SafeFloat"); }
    SafeFloat& operator=(float v) {
        SetVal(v);
        return *this;
    }
    SafeFloat(const SafeFloat& o) : m_bits(Bits(o.Val())) {}
    SafeFloat& operator=(const SafeFloat& o) {
        SetVal(o.Val());
        return *this;
    }

    operator float() const { return Val(); }

    bool operator<(float r) const { return Val() < r; }
    bool operator>(float r) const { return Val() > r; }
    float operator+(float r) const { return Val() + r; }
    float operator-(float r) const { return Val() - r; }
    float operator/(float r) const { return Val() / r; }
    // An int right operand is taken as a float, so `health + 10` stays float arithmetic.
    bool operator<(int r) const { return Val() < static_cast<float>(r); }
    bool operator>(int r) const { return Val() > static_cast<float>(r); }
    float operator+(int r) const { return Val() + static_cast<float>(r); }
    float operator-(int r) const { return Val() - static_cast<float>(r); }
    float operator/(int r) const { return Val() / static_cast<float>(r); }

    /// The short invariant form: at most 7 significant digits ("2.5", "3", "-1.5").
    std::string ToString() const;

private:
    static uint32_t Bits(float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static float FromBits(uint32_t b) {
        float v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
    safe_detail::SealedBits m_bits;
};
