// LoadInfo of the built-in common database, against a reference that only
// splits the same text into lines and cells (the least any parser must do).
#include "core/CommonDB.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

const std::string& Text() {
    static const std::string text = [] {
        engine::Log::SetPrint(false);
        return CommonDB::BuiltInText().value_or("");
    }();
    return text;
}

void BM_CommonDB_LoadInfo(benchmark::State& state) {
    const std::string& text = Text();
    if (text.empty()) {
        state.SkipWithError("built-in common database not found");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CommonDB::LoadInfo(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CommonDB_LoadInfo)->Unit(benchmark::kMillisecond);

// Reference: every line and every comma-separated cell of the same text, copied once.
void BM_CommonDB_SplitCellsReference(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        size_t cells = 0;
        std::string cell;
        for (size_t pos = 0; pos < text.size();) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + pos, end - pos);
            for (size_t start = 0;;) {
                size_t comma = line.find(',', start);
                cell.assign(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
                ++cells;
                if (comma == std::string_view::npos) break;
                start = comma + 1;
            }
            pos = end + 1;
        }
        benchmark::DoNotOptimize(cells);
        benchmark::DoNotOptimize(cell);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CommonDB_SplitCellsReference)->Unit(benchmark::kMillisecond);

} // namespace
