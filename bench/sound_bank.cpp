#include <benchmark/benchmark.h>

#include "engine/audio/sound_bank.h"

// Start-up cost of synthesising every effect clip of the game; the budget is well under 100 ms.
static void BM_SynthesiseSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        engine::SoundBank bank = engine::SoundBank::Synthesise();
        benchmark::DoNotOptimize(bank);
    }
    state.SetLabel("24 clips, 44.1 kHz stereo");
}
BENCHMARK(BM_SynthesiseSoundBank)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
