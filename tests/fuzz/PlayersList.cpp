// Players lists come from the match server and from files of practice records:
// any text reads to records or a named error, and the records write to a list
// that reads back to the same text.
#include "core/BotRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto records = BotRecords::ParsePlayersList(text, error);
    if (!records) {
        if (error.empty()) __builtin_trap();
    } else {
        const std::string written = BotRecords::FormatPlayersList(*records);
        std::string again;
        auto back = BotRecords::ParsePlayersList(written, again);
        if (!back || back->size() != records->size() || BotRecords::FormatPlayersList(*back) != written)
            __builtin_trap();
    }
    std::string fileError;
    auto match = BotRecords::ParseMatchFile(text, fileError);
    if (!match && fileError.empty()) __builtin_trap();
    if (match && (match->empty() || match->size() > static_cast<size_t>(BotRecords::kMaxParticipants)))
        __builtin_trap();
    return 0;
}
