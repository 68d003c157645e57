// Start-up and peak memory of the player with a lesson of real size (60 plan entries, 400 tasks, 300 terms,
// 100 pictures, from a folder) against the sample lesson (compiled in; from its document on disk; and, the
// reference for the document, from the folder format it had before) in the same run. Each iteration is a
// whole process (lesson_start_probe): its time from start to the shown window, and the largest peak resident
// memory of the iterations. The large lesson with every picture decoded is the reference that shows what
// pictures not shown would cost if they were decoded at start. Two lessons of pictures (999 small ones; 30
// of 4096 x 4096) show the memory of every picture viewed in turn against none viewed and against every
// picture decoded whole and kept.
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
        testing_support::LessonShape many;
        many.pictures = 999, many.entries = 60, many.tasks = 999, many.terms = 999;
        testing_support::writeLesson(large.filePath(QStringLiteral("kartini")), many);
        testing_support::LessonShape big;
        big.pictures = 30, big.largePictures = 30, big.tasks = 30, big.terms = 30, big.entries = 30;
        testing_support::writeLesson(large.filePath(QStringLiteral("golemi")), big);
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

void StartUp(benchmark::State &state, const char *which, const char *pictures) {
    QString lesson = QStringLiteral("-");
    if (qstrcmp(which, "sample-folder") == 0)
        lesson = lessons().large.filePath(QStringLiteral("tarvo"));
    else if (qstrcmp(which, "sample-document") == 0)
        lesson = QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/tarvo.md");
    else if (qstrcmp(which, "large-folder") == 0)
        lesson = lessons().large.filePath(QStringLiteral("golyam"));
    else if (qstrcmp(which, "999-pictures") == 0)
        lesson = lessons().large.filePath(QStringLiteral("kartini"));
    else if (qstrcmp(which, "30-large-pictures") == 0)
        lesson = lessons().large.filePath(QStringLiteral("golemi"));
    QStringList args{lesson};
    if (*pictures)
        args << QLatin1String(pictures);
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

BENCHMARK_CAPTURE(StartUp, sample_compiled_in, "compiled-in", "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, sample_document, "sample-document", "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, sample_folder_format, "sample-folder", "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, large_folder, "large-folder", "")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, large_folder_every_picture_decoded, "large-folder", "--show-every-picture")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Peak memory with every picture viewed in turn (in the lesson window's box and at full size in the viewer),
// against the same lesson with no picture viewed and with every picture decoded whole and kept.
BENCHMARK_CAPTURE(StartUp, pictures_999_none_viewed, "999-pictures", "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, pictures_999_each_viewed, "999-pictures", "--view-every-picture")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, pictures_999_all_decoded_and_kept, "999-pictures", "--show-every-picture")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, large_30_none_viewed, "30-large-pictures", "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(StartUp, large_30_each_viewed, "30-large-pictures", "--view-every-picture")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(StartUp, large_30_all_decoded_and_kept, "30-large-pictures", "--show-every-picture")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
