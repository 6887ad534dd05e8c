#include <benchmark/benchmark.h>

#include "calc/fieldtext.h"
#include "calc/memoryfield.h"
#include "calc/notifycalculator.h"

namespace {

void BM_ReadField(benchmark::State& state) {
    kelvo::MemoryField field(1, 10000, "100");
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.value());
    }
}
BENCHMARK(BM_ReadField);

void BM_ReadLongPaste(benchmark::State& state) {
    const std::string text(1 << 20, '7');
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvo::FieldText::read(text, 1));
    }
}
BENCHMARK(BM_ReadLongPaste);

void BM_CommandEndToEnd(benchmark::State& state) {
    kelvo::MemoryField ring(1, 120, "30"), message(1, 120, "15"), abonents(1, 10000, "100"),
        channels(1, 36, "4"), notify(1, 3650, "5");
    kelvo::NotifyCalculator calc({ring, message, abonents, channels, notify});
    for (auto* f : {&ring, &message, &abonents, &channels, &notify}) {
        f->onChange = [&calc] { calc.clearHighlight(); };
    }
    bool flip = false;
    for (auto _ : state) {
        // Alternate the input so that every write really changes the text.
        channels.setText(flip ? "4" : "5");
        flip = !flip;
        benchmark::DoNotOptimize(calc.calculate(kelvo::Command::NotifyLength));
    }
}
BENCHMARK(BM_CommandEndToEnd);

}  // namespace
