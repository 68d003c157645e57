// Start-up and peak memory of the player with a lesson of real size (60 plan entries, 400 tasks, 300 terms,
// 100 pictures, from a folder) against the sample lesson (compiled in; from its document on disk; and, the
// reference for the document, from the folder format it had before) in the same run. Each iteration is a
// whole process (lesson_start_probe): its time from start to the shown window, and the largest peak resident
// memory of the iterations. The large lesson with every picture decoded is the reference that shows what
// pictures not shown would cost if they were decoded at start.
#include "config_builder.h"
#include "lesson_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Lessons {
    Lessons() {
        testing_support::writeLesson(large.filePath(QStringLiteral("golyam")));
        testing_support::writeSampleFolder(large.filePath(QStringLiteral("tarvo")));
        write(QStringLiteral("TARVO"), 25, 25);
        write(QStringLiteral("GOLYAM"), 400, 400);
    }
    // The working folder's configuration for a lesson: it starts as a class would see it.
    void write(const QString &id, int kept, int offered) {
        testing_support::ConfigBuilder b;
        b.record(1).Record_Number = kept;
        b.record(2).Record_Number = offered;
        config::encodeText(id, b.record(4));
        QFile f(work.filePath(id + QStringLiteral(".UFG")));
        f.open(QIODevice::WriteOnly);
        f.write(b.bytes());
    }
    QTemporaryDir large, work;
};

Lessons &lessons() {
    static Lessons l;
    return l;
}

void StartUp(benchmark::State &state, const char *which, bool everyPicture) {
    QString lesson = QStringLiteral("-");
    if (qstrcmp(which, "sample-folder") == 0)
        lesson = lessons().large.filePath(QStringLiteral("tarvo"));
    else if (qstrcmp(which, "sample-document") == 0)
        lesson = QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/tarvo.md");
    else if (qstrcmp(which, "large-folder") == 0)
        lesson = lessons().large.filePath(QStringLiteral("golyam"));
    QStringList args{lesson};
    if (everyPicture)
        args << QStringLiteral("--show-every-picture");
    long peakKiB = 0;
    double inProcess = 0;
    for (auto _ : state) {
        QProcess p;
        p.setWorkingDirectory(lessons().work.path());
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(ZORVIK_BINARY_DIR "/lesson_start_probe"), args);
        p.waitForFinished(-1);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        const QList<QByteArray> said = p.readAllStandardOutput().trimmed().split(' ');
        if (p.exitCode() != 0 || said.size() != 2) {
            state.SkipWithError(p.readAllStandardError().constData());
            return;
        }
        inProcess += said[0].toDouble() / 1e6;
        peakKiB = std::max(peakKiB, said[1].toLong());
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
    state.counters["to_window_ms"] = benchmark::Counter(inProcess, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(StartUp, sample_compiled_in, "compiled-in", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, sample_document, "sample-document", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, sample_folder_format, "sample-folder", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, large_folder, "large-folder", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, large_folder_every_picture_decoded, "large-folder", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
