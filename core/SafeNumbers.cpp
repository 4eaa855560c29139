/*
 * Holds the out-of-line half of the protected numbers: the masks of the run, the repair of a value
 * whose copies disagree, and the tamper report. A failed Read enters Recover, which picks a copy,
 * re-seals it and then calls ReportTamper to count, log and pass the event on. Sealed values
 * depend on the masks, so RunKeys hands out one set for the whole run.
 */
#include "core/SafeNumbers.h"

#include "engine/InvariantText.h"
#include "engine/Log.h"

#include <atomic>
#include <mutex>
#include <random>

namespace safe_detail {

namespace {

Keys MakeKeys() {
    // Not the game's seeded Random: a replayed seed must not replay the masks.
    std::random_device device;
    Keys k{};
    do {
        k.maskA = device();
        k.maskB = device();
        k.checkKey = device();
    } while (k.maskA == k.maskB); // two equal masks would let one edit fool both copies
    return k;
}

std::atomic<uint64_t> g_tamperCount{0};

std::mutex& HandlerMutex() {
    static std::mutex m;
    return m;
}
SafeNumbers::TamperHandler& Handler() {
    static SafeNumbers::TamperHandler h;
    return h;
}

} // namespace

const Keys& RunKeys() {
    static const Keys keys = MakeKeys();
    return keys;
}

void ReportTamper(const char* typeName) {
    g_tamperCount.fetch_add(1, std::memory_order_relaxed);
    engine::Log::Error(std::string("Protected value check failed (") + typeName + "); value recovered");
    SafeNumbers::TamperHandler handler;
    {
        // Copied out so the call below runs unlocked; a handler that calls SetTamperHandler would
        // otherwise lock this mutex twice.
        std::lock_guard<std::mutex> lock(HandlerMutex());
        handler = Handler();
    }
    if (handler) handler(typeName);
}

uint32_t SealedBits::Recover(uint32_t a, uint32_t b, const char* typeName) const {
    const Keys& k = RunKeys();
    uint32_t value = a;
    // With a = 100 and b = 999, a check byte made from 100 keeps 100.
    if (CheckByte(a, k.checkKey) == m_check)
        value = a;
    else if (CheckByte(b, k.checkKey) == m_check)
        value = b;
    // Sealed before the report, so a handler that reads this same value finds it consistent and
    // does not come back here.
    Seal(value);
    ReportTamper(typeName);
    return value;
}

} // namespace safe_detail

uint64_t SafeNumbers::TamperCount() { return safe_detail::g_tamperCount.load(std::memory_order_relaxed); }

void SafeNumbers::SetTamperHandler(TamperHandler handler) {
    std::lock_guard<std::mutex> lock(safe_detail::HandlerMutex());
    safe_detail::Handler() = std::move(handler);
}

std::string SafeInt::ToString() const { return std::to_string(Val()); }

std::string SafeUint::ToString() const { return std::to_string(Val()); }

std::string SafeFloat::ToString() const { return engine::InvariantText::FloatToString(Val()); }
