/*
 * Times the calculation code without a window: one field read, one read of a huge text, and one
 * full command over five in-memory fields. The fields take their ranges and start texts from the
 * test support's form table. DoNotOptimize keeps the compiler from dropping results that nothing
 * else uses.
 */
#include <benchmark/benchmark.h>

#include "calc/fieldtext.h"
#include "calc/memoryfield.h"
#include "calc/notifycalculator.h"
#include "tests/support/formfields.h"

namespace {

using kelvo::Field;

// A field with the form's range, holding its text at start.
kelvo::MemoryField formField(Field field) {
    const kelvo::test::FormField& f = kelvo::test::formField(field);
    return kelvo::MemoryField(f.minValue, f.maxValue, f.start);
}

void BM_ReadField(benchmark::State& state) {
    kelvo::MemoryField field = formField(Field::Abonents);
    for (auto _ : state) {
        benchmark::DoNotOptimize(field.value());
    }
}
BENCHMARK(BM_ReadField);

void BM_ReadLongPaste(benchmark::State& state) {
    // The text is 1,048,576 sevens, but parsing gives up at the tenth, where 7777777777 passes the
    // 32-bit limit, so the figure does not grow with the length.
    const std::string text(1 << 20, '7');
    for (auto _ : state) {
        benchmark::DoNotOptimize(kelvo::FieldText::read(text, 1));
    }
}
BENCHMARK(BM_ReadLongPaste);

void BM_CommandEndToEnd(benchmark::State& state) {
    kelvo::MemoryField ring = formField(Field::Ring), message = formField(Field::Message),
                       abonents = formField(Field::Abonents), channels = formField(Field::Channels),
                       notify = formField(Field::Notify);
    kelvo::NotifyCalculator calc({ring, message, abonents, channels, notify});
    // Wired like the window's MessageLengthChange, so the figure includes the highlight clearing
    // that changed texts set off.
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
