#include "startup/config.h"

#include "content/Zorvik_Dis.h"
#include "startup/Run.h"
#include "startup/messages.h"
#include "startup/run_state.h"
#include "ui/cp1251.h"
#include "ui/files.h"
#include "ui/numbers.h"

#include <algorithm>
#include <cstdint>

namespace startup {

namespace {
QString text(int value) {
    return QString::number(value);
}

// What the teacher needs beyond the catalogue's words: what is wrong with the file, the folder it is looked
// for in, and the command that makes a right one there. `what` ends where the folder's line follows.
QString whereAndHow(const ConfigPlace &place, const QString &what) {
    return what + QStringLiteral("\r\n") + place.folder + QStringLiteral("\r\n") +
           (place.fromSample
                ? QStringLiteral("Верният файл се прави от образеца на настройките с командата:")
                : QStringLiteral("Верният файл се прави от файла с настройки на урока (НАСТРОЙКИ) с "
                                 "командата:")) +
           QStringLiteral("\r\n") + place.command;
}
} // namespace

void Load_Config(Run &run) {
    RunState &state = run.state();
    // The catalogue's message, and below it what is wrong with the file and how to make a right one.
    const auto tell = [&run](int code, const QString &what) {
        ask(run.asker(), lessonMessage(code, whereAndHow(run.configPlace(), what)));
    };
    const QString id = run.lessonId();
    const QString name = id + QStringLiteral(".UFG");
    if (!ui::fileExists(run.folder(), name)) {
        tell(1, QStringLiteral("Няма файл ") + name + QStringLiteral(" в папката:"));
        return;
    }
    const qint64 length = ui::fileLength(run.folder(), name);
    if (length != config::kFileSize) {
        tell(3, QStringLiteral("Файлът %1 има %2 байта, а трябва да има %3; той е в папката:")
                    .arg(name, QString::number(length), QString::number(config::kFileSize)));
        return;
    }
    // Only read: the file's attributes stay as the teacher left them.
    const std::optional<QByteArray> file = ui::readFile(run.folder(), name);
    if (!file || file->size() != config::kFileSize) {
        // Exists but cannot be read whole: as good as missing.
        tell(1, QStringLiteral("Файлът ") + name +
                    QStringLiteral(" не може да бъде прочетен; той е в папката:"));
        return;
    }
    const config::Settings settings = config::fromFile(*file);
    const QString identity = ui::fromCp1251(settings.lesson);
    state.version.setItem(1, identity);
    if (identity != id) {
        tell(1, QStringLiteral("Файлът %1 е за урока „%2“, а този урок е „%3“; той е в папката:")
                    .arg(name, identity, id));
        return;
    }
    ui::ItemList &labels = state.Uslowie_L[0];
    const int keep = qMax(0, settings.tasksKept);
    while (labels.count() - 1 > keep)
        labels.removeAt(labels.count() - 1);
    for (int k = 1; k <= config::kRecordCount; ++k)
        Apply_Config_Record(run, settings, k);
}

void Apply_Config_Record(Run &run, const config::Settings &settings, int k) {
    RunState &state = run.state();
    ui::ItemList &labels = state.Uslowie_L[0];
    const int t = labels.count() - 1;
    const int p = run.zorvik_Dis().Plan_Zorvik[0].count() - 1;

    switch (k) {
    case 1: {
        ui::ItemList &switches = state.taskSwitches;
        switches.clear();
        switches.setItem(0, QStringLiteral(" "));
        for (int i = 0; i < config::kValues; ++i) {
            const QString v = text(settings.switches[size_t(i)] % 2);
            state.Otgowori[2].setItem(i + 1, v);
            switches.append(v);
        }
        break;
    }
    case 2: {
        for (int i = 0; i < config::kValues && i < t; ++i)
            state.Wremena[4].setItem(i + 1, text(settings.levels[size_t(i)] % 10));
        const int offered = qBound(0, settings.tasksOffered, qMax(0, t));
        labels.setItem(0, text(offered));
        // The task list shows these when the tasks window is built; "Допълнително" names the rest.
        ui::ItemList &list = state.offeredTasks;
        list.clear();
        for (int j = 1; j <= offered; ++j)
            list.append(labels.item(j));
        if (list.count() < labels.count())
            state.allTasksCaption = QStringLiteral("+ %1 задачи").arg(labels.count() - list.count() - 1);
        break;
    }
    case 3:
        for (int i = 0; i < config::kValues && i < t; ++i)
            state.Wremena[0].setItem(i + 1, text(settings.hints[size_t(i)]));
        state.version.setItem(3, ui::formatGeneral(settings.version));
        break;
    case 4:
        for (int i = 0; i < config::kValues && i < t; ++i)
            state.Wremena[1].setItem(i + 1, text(settings.limits[size_t(i)]));
        state.version.setItem(1, ui::fromCp1251(settings.lesson));
        state.version.setItem(10, ui::formatGeneral(settings.date));
        break;
    case 5: {
        const Zorvik_Dis &dis = run.zorvik_Dis();
        for (int i = 0; i < config::kValues && i < p; ++i) {
            const int32_t length =
                int32_t(i + 1 < int(dis.Podtochki.size()) ? dis.Podtochki[size_t(i + 1)].size() : 0);
            // A 32-bit product, held at the ends of its range rather than overflowing on a very long text.
            const int64_t wide = int64_t(length) * settings.factors[size_t(i)];
            const int32_t product = int32_t(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
            state.Wremena[2].setItem(i + 1, ui::formatRegional(product / 100.0 + 2, run.locale()));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace startup
