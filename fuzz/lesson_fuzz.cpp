// libFuzzer target for the lesson readers. Each input is one file of a lesson: its first line is the file's
// path in the lesson, the rest its bytes. The file takes its place in the sample lesson (or is added to it),
// and the lesson is read and checked from memory, its images decoded: as a lesson document ("tarvo.md" and
// its images) unless the path is one of the folder format's ("lists/Spi_GR.json", "texts/...",
// "pictures.tsv"), which puts it into the sample lesson as it stood in that format. A lesson the loader
// accepts is then played: the lesson window's start-up with a configuration for its identifier, every plan
// entry, the tasks and the terms chosen in turn, a few ticks of the clocks. Playing costs some forty times a
// reading, so one accepted lesson in ZORVIK_FUZZ_PLAY_EVERY (8 unless set; the first always, so that a single
// input that crashed is played again) is played. A crash, a sanitizer report, or a lesson refused without a
// reason ends the run.
#include "config_builder.h"
#include "content/lesson_data.h"
#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_n.h"
#include "ui/clock.h"
#include "ui/message.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Every question answered Yes: the student goes wherever the lesson lets them.
class YesAsker final : public ui::Asker {
public:
    bool ask(const ui::Message &) override { return true; }
};

struct World {
    QHash<QString, QByteArray> sample; // the sample lesson's files by path: its document and images
    QHash<QString, QByteArray> folder; // the same lesson in the folder format
    QTemporaryDir work;                // the working folder: the configuration, saved files
    YesAsker asker;
};

World *world = nullptr;
int playEvery = 8;
long accepted = 0;

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "lesson_fuzz: %s\n", what);
    std::abort();
}

// The offscreen platform's notes on window hints it cannot pass on, once per window shown.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// At most this many plan entries, tasks and terms are visited in each accepted lesson.
constexpr int kVisits = 30;

// Plays an accepted lesson briefly, through the handlers a student reaches.
void play(const std::shared_ptr<const content::LessonData> &lesson) {
    testing_support::ConfigBuilder config;
    config.record(1).Record_Number = lesson->summary().tasks;
    config.record(2).Record_Number = lesson->summary().tasks;
    if (!config::encodeText(lesson->summary().identifier, config.record(4)))
        fail("an accepted identifier does not fit the configuration file");
    QFile file(world->work.filePath(lesson->summary().identifier + QStringLiteral(".UFG")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(config.bytes()) != config::kFileSize)
        fail("cannot write the configuration into the working folder");
    file.close();

    Run run({QDir(world->work.path()), &world->asker, ui::NumberLocale{}, lesson});
    Zorvik &z = run.zorvik();
    for (int k = 0; k < qMin(kVisits, z.shownPlan()->count()); ++k) {
        z.shownPlan()->select(k);
        for (int i = 0; i < 12; ++i)
            z.Timer1_Timer();
        z.Picture_Ur_Click();
    }
    for (int i = 1; i <= 9; ++i)
        z.Sydyrv_pla_Click(i);
    z.awtori_Click(1);
    z.Picture_Ur_Click();
    z.mnu_Wyprosi_Click();
    Zorvik_n &n = run.zorvik_n();
    n.mnu_All_zadachi_Click();
    for (int t = 0; t < qMin(kVisits, n.taskList()->count()); ++t) {
        n.taskList()->select(t);
        for (int i = 0; i < 3; ++i)
            n.Timer_n_Timer();
        n.Task_Time_Out();
        n.Picture_Un_Click();
    }
    for (int t = 0; t < qMin(kVisits, n.termList()->count()); ++t) {
        n.termList()->select(t);
        n.Picture_Un_Click();
    }
    n.mnu_Tip_Wid_Click();
    n.mnu_IzhodN_Click();
    (void)z.Caption();
    QFile::remove(file.fileName());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lesson_fuzz";
    static char *argv[] = {name, nullptr};
    qInstallMessageHandler(quiet);
    if (const int every = qEnvironmentVariableIntValue("ZORVIK_FUZZ_PLAY_EVERY"); every > 0)
        playEvery = every;
    new QApplication(argc, argv); // lives for the whole process
    ui::Clock::setManual(true);
    world = new World;
    if (!world->work.isValid())
        fail("no temporary working folder");
    const auto read = [](const QString &root, QHash<QString, QByteArray> &into, const QString &under) {
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                into.insert(under + path.mid(root.size() + 1), f.readAll());
        }
    };
    read(content::LessonData::sampleFolder(), world->sample, QString());
    read(QStringLiteral(ZORVIK_SOURCE_DIR "/tests/content/tarvo-folder"), world->folder, QString());
    read(QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/images"), world->folder, QStringLiteral("images/"));
    if (!world->sample.contains(content::LessonData::sampleDocument()))
        fail("the sample lesson is not in the resources");
    if (!world->folder.contains(QStringLiteral("lists/Spi_GR.json")))
        fail("the sample lesson's folder format is not in the source tree");
    std::atexit([] { world->work.remove(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const qsizetype end = input.indexOf('\n');
    if (end < 0)
        return 0;
    const QString path = QString::fromUtf8(input.left(end));
    const bool folderFormat = path.startsWith(QLatin1String("lists/")) ||
                              path.startsWith(QLatin1String("texts/")) || path == u"pictures.tsv";
    QHash<QString, QByteArray> files = folderFormat ? world->folder : world->sample;
    files.insert(path, input.mid(end + 1));
    // The sample's own images are known whole: they are decoded again only when the input is about images.
    const bool images = path.startsWith(QLatin1String("images/"));
    content::Problems problems;
    const auto source = content::memorySource(files);
    const auto lesson = folderFormat ? content::LessonData::load(source, &problems, images)
                                     : content::LessonData::loadDocument(
                                           source, content::LessonData::sampleDocument(), &problems, images);
    if (!lesson) {
        if (problems.count() == 0 || problems.report("урок").isEmpty())
            fail("a lesson was refused without a reason");
        return 0;
    }
    if (accepted++ % playEvery == 0)
        play(lesson);
    return 0;
}
