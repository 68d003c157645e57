#include "new_lesson.h"

#include "check.h"
#include "content/lesson_data.h"
#include "ui/files.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace setup {

namespace {

void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// A JSON text: quotes, backslashes and control characters escaped.
QString jsonText(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

// A list collection's file: one element to a line, or one item to a line for the long ones.
QByteArray listFile(const std::vector<QStringList> &elements) {
    QStringList lines;
    for (const QStringList &items : elements) {
        QStringList quoted;
        for (const QString &item : items)
            quoted << jsonText(item);
        const QString oneLine = QStringLiteral("  [") + quoted.join(QStringLiteral(", ")) + u']';
        lines << (oneLine.size() <= 110
                      ? oneLine
                      : QStringLiteral("  [\n    ") + quoted.join(QStringLiteral(",\n    ")) +
                            QStringLiteral("\n  ]"));
    }
    return (QStringLiteral("[\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n")).toUtf8();
}

// The lesson's one picture: a small flow chart of a loop, drawn without text (no fonts needed here).
QByteArray picture() {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 90), 3));
    p.setBrush(QColor(200, 220, 245));
    p.drawRoundedRect(80, 10, 80, 30, 12, 12); // start
    QPainterPath diamond;
    diamond.moveTo(120, 60);
    diamond.lineTo(165, 85);
    diamond.lineTo(120, 110);
    diamond.lineTo(75, 85);
    diamond.closeSubpath();
    p.setBrush(QColor(245, 215, 160));
    p.drawPath(diamond); // the condition
    p.setBrush(QColor(205, 235, 200));
    p.drawRect(80, 130, 80, 36); // the body
    p.drawLine(120, 40, 120, 60);
    p.drawLine(120, 110, 120, 130);
    p.drawLine(80, 148, 30, 148); // back to the condition
    p.drawLine(30, 148, 30, 85);
    p.drawLine(30, 85, 75, 85);
    p.drawLine(165, 85, 215, 85); // out of the loop
    p.drawLine(215, 85, 215, 170);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

QString settingsFile(const QByteArray &id) {
    QStringList s;
    s << QStringLiteral("# Настройки на урока %1 с всичко отворено. Превърнете ги в конфигурационен файл с")
             .arg(QString::fromLatin1(id))
      << QStringLiteral("#   zorvik-setup write settings/open.settings -o %1.UFG")
             .arg(QString::fromLatin1(id))
      << QStringLiteral("# и сложете файла в папката, от която се пуска zorvik --lesson. zorvik-setup --help "
                        "обяснява всеки ред.")
      << QString() << QStringLiteral("lesson %1").arg(QString::fromLatin1(id)) << QStringLiteral("version 1")
      << QStringLiteral("date %1").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))) << QString()
      << QStringLiteral("# Двете задачи се пазят и се предлагат в списъка.") << QStringLiteral("tasks-kept 2")
      << QStringLiteral("tasks-offered 2") << QString()
      << QStringLiteral(
             "# Ключове: 1 разрешава, 0 забранява. Ключ 31 е 0: текстовете на задачите са открити.");
    for (int k = 1; k <= 40; ++k)
        s << QStringLiteral("switch %1 %2").arg(k, 2).arg(k == 31 ? 0 : 1);
    s << QString() << QStringLiteral("# Задача: ниво, време до упътването и време за решаване (секунди).")
      << QStringLiteral("task 1 level 1  hint 60  limit 300")
      << QStringLiteral("task 2 level 1  hint 60  limit 300") << QString()
      << QStringLiteral("# Точка от плана: секунди за четене на 100 знака от текста ѝ.")
      << QStringLiteral("entry 1 factor 2") << QStringLiteral("entry 2 factor 2");
    return s.join(u'\n') + u'\n';
}

struct File {
    QString path;
    QByteArray bytes;
};

std::vector<File> lessonFiles(const QByteArray &id) {
    std::vector<File> files;
    auto text = [&](const QString &path, const QString &content) {
        files.push_back({path, content.toUtf8()});
    };

    files.push_back({QStringLiteral("lists/Plan_Zorvik.json"),
                     listFile({{QStringLiteral("Нов урок"), QStringLiteral("001 1. Първа точка"),
                                QStringLiteral("002 2. Втора точка")}})});
    files.push_back({QStringLiteral("lists/glos_All.json"),
                     listFile({{QStringLiteral("Речник"), QStringLiteral("първи термин"),
                                QStringLiteral("втори термин")}})});
    files.push_back({QStringLiteral("lists/Wremena.json"),
                     listFile({{QStringLiteral(" В"), QStringLiteral("60"), QStringLiteral("60")},
                               {QStringLiteral(" В"), QStringLiteral("300"), QStringLiteral("300")},
                               {QStringLiteral(" Време за разглеждане на точка от урока"),
                                QStringLiteral("60"), QStringLiteral("60")},
                               {QStringLiteral("      Описание ниво сложност на задачи")},
                               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")},
                               {QStringLiteral("    Описание тип решение  на задачи")},
                               {QStringLiteral("0"), QStringLiteral("сумиране"), QStringLiteral("цифри")}})});
    files.push_back(
        {QStringLiteral("lists/Uslowie_L.json"),
         listFile(
             {{QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("02")},
              {QStringLiteral("Съберете числата едно по едно в цикъл."), QString(),
               QStringLiteral("Да се напише програма, която въвежда естествено число n и извежда сбора "
                              "1 + 2 + ... + n."),
               QStringLiteral("Пример: при n = 4 изходът е 10."), QStringLiteral("int n, s = 0, i = 1;"),
               QStringLiteral("cin >> n;"), QStringLiteral("while (i <= n) { s += i; i++; }"),
               QStringLiteral("cout << s;")},
              {QStringLiteral("Делете числото на 10, докато стане 0."), QString(),
               QStringLiteral("Да се напише програма, която извежда броя на цифрите на естествено число n."),
               QStringLiteral("Пример: при n = 2024 изходът е 4."), QStringLiteral("int n, k = 0;"),
               QStringLiteral("cin >> n;"), QStringLiteral("do { n /= 10; k++; } while (n > 0);"),
               QStringLiteral("cout << k;")}})});
    files.push_back({QStringLiteral("lists/Redowe_L.json"),
                     listFile({{QStringLiteral("В"), QStringLiteral("0"), QStringLiteral("0")},
                               {QStringLiteral("В "), QStringLiteral("2"), QStringLiteral("2")},
                               {QStringLiteral("В "), QStringLiteral("4"), QStringLiteral("4")}})});
    files.push_back({QStringLiteral("lists/Spi_GR.json"),
                     listFile({{QStringLiteral(" речник"), QStringLiteral("1"), QStringLiteral("0")},
                               {QStringLiteral("задача"), QStringLiteral("1"), QStringLiteral("0")},
                               {QString::fromLatin1(id), QStringLiteral("0"), QStringLiteral("1")},
                               {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}})});

    text(QStringLiteral("texts/Podtochki/00.txt"),
         QStringLiteral("Бележка на автора към темата. Никоя точка от плана не води към нея.\n"));
    text(QStringLiteral("texts/Podtochki/01.txt"),
         QStringLiteral(
             "    1. Първа точка\n"
             "Тук е текстът на първата точка от плана: заменете го със своя. Всеки ред на файла е ред "
             "в полето за съдържание.\n\n"
             "Картината до този текст е картина 1 (images/G01.jpg): за точка 1 я посочва "
             "lists/Spi_GR.json, елемент 3, запис 1.\n"));
    text(QStringLiteral("texts/Podtochki/02.txt"),
         QStringLiteral("    2. Втора точка\n"
                        "Тук е текстът на втората точка от плана. Времето за четенето му идва от "
                        "конфигурацията (entry 2 в settings/open.settings).\n"));
    const char *const info[10] = {"",
                                  "Допълнителен материал към урока.",
                                  "Използвана литература и адреси в Интернет.",
                                  "Държавните образователни изисквания, които урокът покрива.",
                                  "Продължителност на урока: един учебен час.",
                                  "Цел на урока.",
                                  "Връзки с други предмети.",
                                  "Връзки с други уроци по предмета.",
                                  "Необходими пособия.",
                                  "Ход на урока: какво се прави във всяка част от часа."};
    for (int i = 0; i < 10; ++i)
        text(QStringLiteral("texts/Dopyln_M/%1.txt").arg(i, 2, 10, QLatin1Char('0')),
             i == 0 ? QString() : QString::fromUtf8(info[i]) + u'\n');
    text(QStringLiteral("texts/Glos/00.txt"), QString());
    text(QStringLiteral("texts/Glos/01.txt"),
         QStringLiteral("първи термин\nОпределението на първия термин. Картината до него е картина 1.\n"));
    text(QStringLiteral("texts/Glos/02.txt"),
         QStringLiteral("втори термин\nОпределението на втория термин.\n"));
    text(QStringLiteral("texts/Reklama_Par/01.txt"),
         QStringLiteral("Място за обявата на спонсора на урока.\n"));
    text(QStringLiteral("texts/Reklama_Par/02.txt"),
         QStringLiteral("Автор на урока: име и адрес за връзка.\n"));
    text(QStringLiteral("texts/Reklama_Par/03.txt"),
         QStringLiteral("Урок за Zorvik, започнат със zorvik-setup new-lesson.\n"));

    text(QStringLiteral("pictures.tsv"),
         QStringLiteral("# Картините на урока: по един ред за всяка, колоните се делят с табулации.\n"
                        "# Полето е в туипове (15 туипа на точка при 96 dpi). Фон: червено + 256*зелено + "
                        "65536*синьо,\n"
                        "# или отрицателно число за системен цвят (-2147483633: цветът на бутоните). "
                        "Изображение \"-\": няма.\n"
                        "# колекция\tномер\tширина\tвисочина\tфон\tизображение\n"
                        "Grafika_G\t0\t3495\t3495\t-2147483633\t-\n"
                        "Grafika_G\t1\t3600\t2700\t-2147483633\timages/G01.jpg\n"
                        "Grafika_W\t1\t3495\t3495\t32768\t-\n"
                        "Grafika_W\t2\t3495\t3495\t-2147483633\t-\n"
                        "Grafika_W\t3\t3495\t3495\t32768\t-\n"));
    files.push_back({QStringLiteral("images/G01.jpg"), picture()});
    text(QStringLiteral("settings/open.settings"), settingsFile(id));
    return files;
}

bool isEmptyFolder(const QByteArray &path) {
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return false;
    bool empty = true;
    while (const dirent *entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
            empty = false;
    ::closedir(dir);
    return empty;
}

} // namespace

QByteArray identifierFor(const QByteArray &folder) {
    QByteArray name = folder;
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf('/') + 1);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,15}$"));
    return plain.match(QString::fromLatin1(name)).hasMatch() ? name.toUpper() : QByteArrayLiteral("UROK");
}

int newLesson(const QByteArray &folder) {
    const QString shown = QString::fromUtf8(folder);
    struct stat st {};
    if (::stat(folder.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode) || !isEmptyFolder(folder)) {
            print(stderr,
                  QStringLiteral("zorvik-setup: %1 вече съществува и не е празна папка; новият урок се "
                                 "пише в нова или празна папка, за да не се изгуби нищо\n")
                      .arg(shown));
            return 2;
        }
    } else if (::mkdir(folder.constData(), 0777) != 0) {
        print(stderr, QStringLiteral("zorvik-setup: папката %1 не може да бъде създадена: %2\n")
                          .arg(shown, ui::reason(errno, ui::Doing::MakingFolder)));
        return 1;
    }
    const QByteArray id = identifierFor(folder);
    for (const char *sub : {"lists", "texts", "texts/Podtochki", "texts/Dopyln_M", "texts/Glos",
                            "texts/Reklama_Par", "images", "settings"}) {
        const QByteArray path = folder + '/' + sub;
        if (::mkdir(path.constData(), 0777) != 0) {
            print(stderr, QStringLiteral("zorvik-setup: папката %1 не може да бъде създадена: %2\n")
                              .arg(QString::fromUtf8(path), ui::reason(errno, ui::Doing::MakingFolder)));
            return 1;
        }
    }
    for (const File &f : lessonFiles(id)) {
        const QByteArray path = folder + '/' + f.path.toUtf8();
        ui::FileError error;
        if (f.bytes.isEmpty() && f.path.endsWith(QLatin1String(".jpg"))) {
            print(stderr,
                  QStringLiteral("zorvik-setup: картината %1 не може да бъде направена (няма кодек за "
                                 "JPEG)\n")
                      .arg(QString::fromUtf8(path)));
            return 1;
        }
        if (!ui::replaceFileAt(path, f.bytes, &error)) {
            print(stderr, QStringLiteral("zorvik-setup: %1 не може да бъде записан: %2\n")
                              .arg(QString::fromUtf8(path), ui::reason(error, ui::Doing::Writing)));
            return 1;
        }
    }
    content::Problems problems;
    const auto lesson = content::LessonData::loadFolder(folder, &problems);
    if (!lesson) { // cannot happen unless the folder changed under us; the reasons say how
        std::fwrite(problems.report(folder).constData(), 1, size_t(problems.report(folder).size()), stderr);
        return 1;
    }
    const content::LessonSummary s = lesson->summary();
    print(stdout,
          QStringLiteral("Новият урок %1 е в папка %2: %3.\n"
                         "Опитайте го, после го променете (всеки файл е описан в\n"
                         "/usr/share/doc/zorvik/lesson-format.md.gz, в изходния код lessons/README.md):\n"
                         "  zorvik-setup check %2\n"
                         "  zorvik-setup write %2/settings/open.settings -o %1.UFG\n"
                         "  zorvik --lesson %2\n")
              .arg(QString::fromLatin1(id), shown, lessonCounts(s.entries, s.terms, s.tasks, s.pictures)));
    return 0;
}

} // namespace setup
