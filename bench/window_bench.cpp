#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "app/main.h"
#include "tests/support/hugetext.h"
#include "tests/support/shownwindow.h"
#include "toolkit/widgets/beep.h"
#include "ui_main.h"

namespace {

using kelvo::test::shownWindow;

// The text the window tests paste, the same every run.
QString longText(bool digits) {
    std::mt19937 rng(kelvo::test::kHugeTextLength);
    return kelvo::test::hugeText(rng, digits);
}

// The button of a command by its place in kelvo::kCommands, as the benchmarks number them.
TLMDSpeedButton* commandButton(const TForm1& window, std::int64_t command) {
    return window.button(kelvo::kCommands.at(static_cast<std::size_t>(command)).command);
}

void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Arguments: 1 for digits, 0 for junk; the command (0: But1, 1: But2, 2: But3, as kCommands).
void BM_PasteMiBThenCommand(benchmark::State& state) {
    auto window = shownWindow();
    const Ui::TForm1& c = window->controls();
    QGuiApplication::clipboard()->setText(longText(state.range(0) != 0));
    TLMDSpeedButton* button = commandButton(*window, state.range(1));
    c.ChannelsCount->setFocus();
    for (auto _ : state) {
        QTest::keyClick(c.ChannelsCount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.ChannelsCount, Qt::Key_V, Qt::ControlModifier);
        click(button);
        QCoreApplication::processEvents();
    }
    state.counters["shown"] = static_cast<double>(c.ChannelsCount->text().size());
}
BENCHMARK(BM_PasteMiBThenCommand)
    ->ArgNames({"digits", "command"})
    ->ArgsProduct({{1, 0}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// From the click to the three writable fields drawn with the new answer and colours.
void BM_CommandToRepaintedAnswer(benchmark::State& state) {
    auto window = shownWindow();
    const Ui::TForm1& c = window->controls();
    TLMDSpeedButton* button = commandButton(*window, state.range(0));
    const std::array<TRxSpinEdit*, 3> shown{c.AbonentsCount, c.ChannelsCount, c.NotifyLength};
    QImage image(c.AbonentsCount->size(), QImage::Format_ARGB32_Premultiplied);
    int ring = 30;
    for (auto _ : state) {
        state.PauseTiming();
        // A new ring time each round, so that every click writes a new answer.
        ring = ring == 30 ? 120 : 30;
        c.RingLength->setText(QString::number(ring));
        state.ResumeTiming();
        click(button);
        for (TRxSpinEdit* field : shown) {
            field->render(&image);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CommandToRepaintedAnswer)
    ->ArgName("command")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

// The whole window drawn into an image: every control paints once.
void BM_WindowRender(benchmark::State& state) {
    auto window = shownWindow();
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_WindowRender)->Unit(benchmark::kMicrosecond);

// No beeps from refused keys.
const bool kSetUp = [] {
    kelvo::Beep::setHook([] {});
    return true;
}();

}  // namespace
