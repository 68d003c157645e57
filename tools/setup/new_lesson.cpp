/*
 * Creates a starter lesson in a folder that is new or empty. newLesson takes the identifier from
 * the folder's name through identifierFor. It draws the picture and writes it, writes the lesson
 * document, loads that document back through the lesson reader, writes settings beside it and
 * prints the commands to try next. The document and the picture are tied by the path
 * images/cikal.jpg, which the document cites twice and newLesson writes. Each failure stops at
 * once with 1 for a file or folder that could not be made, or 2 for a folder already in use; files
 * written before the failure stay.
 */
#include "new_lesson.h"

#include "check.h"
#include "content/lesson_data.h"
#include "lesson_settings.h"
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
    // The text is sent as UTF-8 bytes, so the Cyrillic messages come out as the same bytes however
    // the terminal is set up.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The lesson's one picture: a small flow chart of a loop, drawn without text (no fonts needed here).
QByteArray picture() {
    // The shapes hang on a vertical axis at x 120: the start box at the top, the diamond from y 60
    // to 110 and the body from y 130. The loop-back path runs along x 30 and the exit along x 215,
    // all inside the 240 by 180 image.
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
    // Painting is ended before the image is encoded, so the saved picture holds every shape drawn
    // above.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 of 100. When no JPEG writer is available the save fails and bytes stays empty,
    // which newLesson reports as a missing codec instead of writing an empty picture.
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The lesson document: the example of lessons/README.md, with the lesson's identifier and today's date.
QString lessonDocument(const QByteArray &id) {
    // %1 takes the identifier, read as Latin-1 because identifierFor only gives Latin letters,
    // digits, '_' and '-', or UROK; %2 takes today's date as dd.MM.yyyy. Tasks 01 and 02 carry a
    // solution and one test each, and 03 declares that it has no solution, so the starter shows
    // both kinds.
    return QStringLiteral(R"DOC(# Сума от цифрите на число

Идентификатор: %1
Версия: 1.0
Дата: %2

Бележка за учителя: урокът е за един учебен час след урока за цикъла while.

# План

## 1. Цифрите на едно число
Време: 3 мин
Картина: ![Блок-схема на цикъла while: условието, тялото и връщането към условието](images/cikal.jpg)

    1. Цифрите на едно число
Последната цифра на цяло положително число n е n % 10, а n / 10 е числото без последната му цифра.

    int n = 4728;
    cout << n % 10 << endl;   // 8
    cout << n / 10 << endl;   // 472

## 2. Цикъл по цифрите
Време: 5 мин

    2. Цикъл по цифрите
Докато числото е по-голямо от 0, вземаме последната му цифра и я махаме от числото.

# Информация за урока

## Цел на урока
Учениците обхождат цифрите на число с цикъл while.

## Продължителност на урока
Един учебен час (40 минути).

# Автори

## Автор на урока
Мария Иванова, учител по информатика.

# Речник

## цифра
Един знак от записа на числото: 4728 има цифрите 4, 7, 2 и 8.

## остатък при деление
n % 10 е остатъкът при деление на 10, тоест последната цифра на n.

## цикъл while
Повтаря тялото си, докато условието е вярно:

    while (n > 0)
    {
        n = n / 10;
    }

## брояч
Променлива, която се увеличава с 1 при всяко повторение.

# Задачи

## 01
Ниво: 1
Вид: работа с цифри
Упътване след: 2 мин
Време: 10 мин

### Условие
Да се състави програма, която въвежда цяло положително число n и извежда сумата от цифрите му.
Пример: 4728
Изход: 21

### Упътване
Докато n > 0, прибавяйте n % 10 към сумата и делете n на 10.

### Решение
```cpp
#include <iostream>
using namespace std;
int main()
{
    int n, sum = 0;
    cin >> n;
    while (n > 0)
    {
        sum = sum + n % 10;
        n = n / 10;
    }
    cout << sum << endl;
    return 0;
}
```

### Тест
Вход:
```
4728
```
Изход:
```
21
```

## 02
Ниво: 2
Вид: работа с цифри
Упътване след: 5 мин
Време: 20 мин
Картина: ![Блок-схема на цикъла while: условието, тялото и връщането към условието](images/cikal.jpg)

### Условие
Да се състави програма, която въвежда цяло положително число и извежда броя на цифрите му.

### Упътване
Използвайте брояч, който се увеличава при всяко делене на 10.

### Решение
```cpp
#include <iostream>
using namespace std;
int main()
{
    int n, count = 0;
    cin >> n;
    while (n > 0)
    {
        count = count + 1;
        n = n / 10;
    }
    cout << count << endl;
    return 0;
}
```

### Тест
Вход:
```
100
```
Изход:
```
3
```

## 03
Ниво: 3
Вид: работа с цифри
Упътване след: 10 мин
Време: 1000 с
Решение: няма

### Условие
Обяснете с думи защо цикълът while от задача 01 спира за всяко положително n.
)DOC")
        .arg(QString::fromLatin1(id), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

bool isEmptyFolder(const QByteArray &path) {
    // A path that cannot be opened as a directory counts as not empty, so newLesson refuses it
    // rather than writing into it.
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return false;
    bool empty = true;
    // Only the "." and ".." entries are passed over; any other entry, a hidden file included,
    // marks the folder as taken.
    while (const dirent *entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
            empty = false;
    ::closedir(dir);
    return empty;
}

} // namespace

QByteArray identifierFor(const QByteArray &folder) {
    QByteArray name = folder;
    // Trailing slashes are cut, but never the last character: "cikli/" becomes "cikli", while "/"
    // stays "/" and its last part is then empty.
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf('/') + 1);
    // The last path part is matched as Latin-1, so "lessons/cikli/" gives CIKLI. A part with
    // Cyrillic letters, one longer than 15 characters, or an empty one gives UROK.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,15}$"));
    return plain.match(QString::fromLatin1(name)).hasMatch() ? name.toUpper() : QByteArrayLiteral("UROK");
}

int newLesson(const QByteArray &folder) {
    const QString shown = QString::fromUtf8(folder);
    struct stat st {};
    // An existing path must be a directory with nothing in it, else 2. A path that does not exist
    // is created, and a failure there (a missing parent folder, no permission) gives 1 with
    // errno's reason.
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
    const QByteArray images = folder + "/images";
    // The folder was just made or found empty, so images cannot already be there; a failing mkdir
    // here gives 1.
    if (::mkdir(images.constData(), 0777) != 0) {
        print(stderr, QStringLiteral("zorvik-setup: папката %1 не може да бъде създадена: %2\n")
                          .arg(QString::fromUtf8(images), ui::reason(errno, ui::Doing::MakingFolder)));
        return 1;
    }
    // Named by the lesson in Latin letters, so that an archive made on any system keeps the names.
    const QByteArray name = id.toLower();
    const QByteArray document = folder + "/" + name + ".md";
    const QByteArray picturePath = images + "/cikal.jpg";
    const QByteArray jpeg = picture();
    ui::FileError error;
    // Checked before anything is written, so the document is never written without the picture it
    // cites.
    if (jpeg.isEmpty()) {
        print(stderr,
              QStringLiteral("zorvik-setup: картината %1 не може да бъде направена (няма кодек за JPEG)\n")
                  .arg(QString::fromUtf8(picturePath)));
        return 1;
    }
    // The picture is written first, then the document. The first write that fails stops the loop
    // and returns 1, and a file written before it stays.
    for (const auto &[path, bytes] :
         {std::pair{picturePath, jpeg}, std::pair{document, lessonDocument(id).toUtf8()}})
        if (!ui::replaceFileAt(path, bytes, &error)) {
            print(stderr, QStringLiteral("zorvik-setup: %1 не може да бъде записан: %2\n")
                              .arg(QString::fromUtf8(path), ui::reason(error, ui::Doing::Writing)));
            return 1;
        }
    content::Problems problems;
    // The document is read back from disk rather than from the string just built, so the check
    // sees exactly the bytes that were written.
    const auto lesson = content::LessonData::loadPath(document, &problems);
    if (!lesson) { // cannot happen unless the folder changed under us; the reasons say how
        const QByteArray report = problems.report(document);
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
        return 1;
    }
    const QByteArray settings = folder + "/" + name + ".settings";
    // A nonzero result from writeSettingsFor is returned as it is, so its own exit status reaches
    // the shell.
    if (const int written = writeSettingsFor(*lesson, settings, false); written != 0)
        return written;
    const content::LessonSummary s = lesson->summary();
    // %1 is the identifier, %2 the document's path, %3 the lesson's counts and %4 the settings'
    // path. The suggested output name ID.UFG is the name that main's warnings expect for that
    // identifier.
    print(stdout,
          QStringLiteral("Новият урок %1 е в %2: %3.\n"
                         "Опитайте го, после го променете (форматът е описан в\n"
                         "/usr/share/doc/zorvik/lesson-format.md.gz, в изходния код lessons/README.md):\n"
                         "  zorvik-setup check %2\n"
                         "  zorvik-setup write %4 -o %1.UFG\n"
                         "  zorvik --lesson %2\n")
              .arg(QString::fromLatin1(id), QString::fromUtf8(document),
                   lessonCounts(s.entries, s.terms, s.tasks, s.pictures), QString::fromUtf8(settings)));
    return 0;
}

} // namespace setup
