// Soak: each clock runs through 100 000 ticks (almost three hours of lesson) with the event loop running
// between the seconds, and the memory in use is reported before and after. It must not grow beyond noise:
// heap_growth_B is the change in the bytes the allocator has handed out, rss_growth_KiB that of the resident
// memory.
#include "bench_fixtures.h"
#include "ui/clock.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kTicks = 100000;

struct Memory {
    double heapBytes, rssKiB;
    static Memory now() {
        QApplication::processEvents();
        QFile statm(QStringLiteral("/proc/self/statm"));
        long rssPages = 0;
        if (statm.open(QIODevice::ReadOnly))
            rssPages = statm.readAll().split(' ').value(1).toLong();
        return {double(mallinfo2().uordblks), double(rssPages) * double(sysconf(_SC_PAGESIZE)) / 1024};
    }
};

// Runs `ticks` ticks of the clock, letting the event loop run once a second as it does between wake-ups.
void run(ui::Clock &clock, int ticks) {
    for (int i = 1; i <= ticks; ++i) {
        clock.tick();
        if (i % 10 == 0)
            QApplication::processEvents();
    }
}

void soak(benchmark::State &state, ui::Clock &clock) {
    run(clock, 1000); // caches, fonts and first layouts settle first
    const Memory before = Memory::now();
    for (auto _ : state)
        run(clock, kTicks);
    const Memory after = Memory::now();
    state.counters["heap_before_B"] = before.heapBytes;
    state.counters["heap_after_B"] = after.heapBytes;
    state.counters["heap_growth_B"] = after.heapBytes - before.heapBytes;
    state.counters["rss_before_KiB"] = before.rssKiB;
    state.counters["rss_growth_KiB"] = after.rssKiB - before.rssKiB;
}

void SoakLessonClockWithAnEntryRunning(benchmark::State &state) {
    bench::Lesson l(true);
    soak(state, *l.lesson().Timer1);
}
BENCHMARK(SoakLessonClockWithAnEntryRunning)->Iterations(1)->Unit(benchmark::kMillisecond);

void SoakTaskClockCounting(benchmark::State &state) {
    bench::Tasks t(false);
    soak(state, *t.tasks().Timer_n);
}
BENCHMARK(SoakTaskClockCounting)->Iterations(1)->Unit(benchmark::kMillisecond);

void SoakTaskClockLocked(benchmark::State &state) {
    bench::Tasks t(true);
    soak(state, *t.tasks().Timer_n);
}
BENCHMARK(SoakTaskClockLocked)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
