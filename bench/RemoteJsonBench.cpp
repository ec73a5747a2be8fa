// Reading a remote tuning document stays linear in the number of distinct member names the record
// lacks (outside text chooses them): the time per name should not grow with their number.

#include "core/remote/RemoteDocument.h"
#include "core/remote/RemoteLevels.h"
#include "engine/core/Debug.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DocumentWithUnknownNames(benchmark::State& state) {
    const auto names = static_cast<int>(state.range(0));
    std::string text = R"({"remoteLevels":[{"k":"A","p":"Island"}])";
    for (int i = 0; i < names; ++i) text += ",\"u" + std::to_string(i) + "\":0";
    text += "}";
    int lines = 0;
    const auto previous = engine::Debug::SetSink([&](const engine::LogEntry&) { ++lines; });
    for (auto _ : state) {
        const auto parsed = RemoteDocument::Parse<RemoteLevels>(text, "progressionRemoteLevels");
        benchmark::DoNotOptimize(parsed.root.remoteLevels.data());
    }
    engine::Debug::SetSink(previous);
    state.SetItemsProcessed(state.iterations() * names);
    state.counters["logLinesPerRead"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DocumentWithUnknownNames)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
