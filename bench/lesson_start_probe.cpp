// One start-up of the player, for the lesson start-up benchmark: the lesson read and checked (a document or a
// folder, as `--lesson` names it, or the compiled-in one for "-"), the lesson window's whole start-up, the
// window shown. It prints the nanoseconds from its start to the shown window and its peak resident memory in
// KiB, then ends.
// `--show-every-picture` then decodes every picture of the lesson whole and keeps them all, as a player that
// kept whatever it decoded would: the reference for the memory that pictures must not cost.
// `--view-every-picture` shows every picture of the lesson in turn as a student would: in the lesson
// window's box, then at full size in the viewer.
#include "content/lesson_data.h"
#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_Gra.h"
#include "ui/clock.h"
#include "ui/message.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

// The run is started in a folder with the lesson's configuration; a message would only be answered.
class Answering final : public ui::Asker {
public:
    bool ask(const ui::Message &) override { return false; }
};

} // namespace

int main(int argc, char *argv[]) {
    QElapsedTimer clock;
    clock.start();
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: lesson_start_probe LESSON|- [--show-every-picture|--view-every-picture]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ui::Clock::setManual(true);
    std::shared_ptr<const content::LessonData> lesson;
    if (std::strcmp(argv[1], "-") == 0) {
        lesson = content::LessonData::sample();
    } else {
        content::Problems problems;
        lesson = content::LessonData::loadPath(argv[1], &problems);
        if (!lesson) {
            const QByteArray report = problems.report(content::lessonFile(argv[1]));
            std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
            return 2;
        }
    }
    Answering asker;
    Run run({QDir(QStringLiteral(".")), &asker, ui::NumberLocale::system(), lesson});
    run.start();
    QApplication::processEvents();
    const qint64 elapsed = clock.nsecsElapsed();
    std::vector<QImage> kept;
    if (argc > 2 && std::strcmp(argv[2], "--show-every-picture") == 0) {
        const QMap<int, content::PictureSpec> pictures = lesson->pictures(QStringLiteral("Grafika_G"));
        for (const content::PictureSpec &p : pictures)
            if (!p.image.isEmpty())
                kept.push_back(lesson->image(p.image));
    }
    if (argc > 2 && std::strcmp(argv[2], "--view-every-picture") == 0) {
        Zorvik &window = run.zorvik();
        const std::vector<content::Picture> &pictures = run.pictures().Grafika_G;
        for (size_t n = 1; n < pictures.size(); ++n) {
            const content::Picture &p = pictures[n];
            if (p.imageKey.isEmpty())
                continue;
            window.Picture_Ur[0]->setImage(p.image(), p.imageKey, p.text());
            run.zorvik_Gra().showFullSize(p, p.width, p.height, 100, 100, window.Picture_Ur[0]);
            QApplication::processEvents();
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", static_cast<long long>(elapsed), usage.ru_maxrss);
    run.end();
    return 0;
}
