#include "startup/config.h"

#include "content/Zorvik_Dis.h"
#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"
#include "ui/cp1251.h"
#include "ui/files.h"
#include "ui/numbers.h"
#include "ui/window.h"

#include <algorithm>
#include <cstdint>

namespace startup {

namespace {
QString text(int value) {
    return QString::number(value);
}
} // namespace

void Load_Config(Run &run) {
    Zorvik &lesson = run.zorvik();
    const QString id = run.lessonId();
    const QString name = id + QStringLiteral(".UFG");
    if (lesson.ReportFileStatus(name) < 1) {
        lesson.Greska_Otgowor1(1);
        return;
    }
    if (ui::fileLength(run.folder(), name) != config::kFileSize) {
        lesson.Greska_Otgowor1(3);
        return;
    }
    // Only read: the file's attributes stay as the teacher left them.
    const std::optional<QByteArray> file = ui::readFile(run.folder(), name);
    if (!file || file->size() != config::kFileSize) {
        lesson.Greska_Otgowor1(1); // exists but cannot be read whole: as good as missing
        return;
    }
    const config::Settings settings = config::fromFile(*file);
    const QString identity = ui::fromCp1251(settings.lesson);
    lesson.List_Ur[3]->setItem(1, identity);
    if (identity != id) {
        lesson.Greska_Otgowor1(1);
        return;
    }
    ui::ItemList &labels = run.zorvik_Zad().Uslowie_L[0];
    const int keep = qMax(0, settings.tasksKept);
    while (labels.count() - 1 > keep)
        labels.removeAt(labels.count() - 1);
    for (int k = 1; k <= config::kRecordCount; ++k)
        Apply_Config_Record(run, settings, k);
}

void Apply_Config_Record(Run &run, const config::Settings &settings, int k) {
    Zorvik &lesson = run.zorvik();
    Zorvik_n &tasks = run.zorvik_n();
    Zorvik_Glos &glos = run.zorvik_Glos();
    ui::ItemList &labels = run.zorvik_Zad().Uslowie_L[0];
    const int t = labels.count() - 1;
    const int p = run.zorvik_Dis().Plan_Zorvik[0].count() - 1;

    switch (k) {
    case 1: {
        ui::Items &switches = *tasks.List_Un[4];
        switches.clear();
        switches.setItem(0, QStringLiteral(" "));
        for (int i = 0; i < config::kValues; ++i) {
            const QString v = text(settings.switches[size_t(i)] % 2);
            run.Otgowori[2].setItem(i + 1, v);
            switches.append(v);
        }
        break;
    }
    case 2: {
        for (int i = 0; i < config::kValues && i < t; ++i)
            glos.Wremena[4]->setItem(i + 1, text(settings.levels[size_t(i)] % 10));
        const int offered = qBound(0, settings.tasksOffered, qMax(0, t));
        labels.setItem(0, text(offered));
        ui::Items &list = *tasks.List_Un[1];
        list.clear();
        for (int j = 1; j <= offered; ++j)
            list.append(labels.item(j));
        if (list.count() < labels.count())
            ui::setCaption(tasks.mnu_All_zadachi,
                           QStringLiteral("+ %1 задачи").arg(labels.count() - list.count() - 1));
        break;
    }
    case 3:
        for (int i = 0; i < config::kValues && i < t; ++i)
            glos.Wremena[0]->setItem(i + 1, text(settings.hints[size_t(i)]));
        lesson.List_Ur[3]->setItem(3, ui::formatGeneral(settings.version));
        break;
    case 4:
        for (int i = 0; i < config::kValues && i < t; ++i)
            glos.Wremena[1]->setItem(i + 1, text(settings.limits[size_t(i)]));
        lesson.List_Ur[3]->setItem(1, ui::fromCp1251(settings.lesson));
        lesson.List_Ur[3]->setItem(10, ui::formatGeneral(settings.date));
        break;
    case 5: {
        const Zorvik_Dis &dis = run.zorvik_Dis();
        for (int i = 0; i < config::kValues && i < p; ++i) {
            const int32_t length =
                int32_t(i + 1 < int(dis.Podtochki.size()) ? dis.Podtochki[size_t(i + 1)].size() : 0);
            // A 32-bit product, held at the ends of its range rather than overflowing on a very long text.
            const int64_t wide = int64_t(length) * settings.factors[size_t(i)];
            const int32_t product = int32_t(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
            glos.Wremena[2]->setItem(i + 1, ui::formatRegional(product / 100.0 + 2, run.locale()));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace startup
