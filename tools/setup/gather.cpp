// zorvik-setup gather FOLDER... -o FILE: reads the answers record that the lesson left in each seat folder
// (either of its two names) and writes the whole class as one table: a CSV file (UTF-8, one row per seat
// and task) or, for a FILE ending in .html, a page to print with one section per seat. Where a seat folder
// also holds the record of the checks of programs, the table gives per task the tests passed at the last
// check and the number of checks.
#include "gather.h"

#include "content/lesson_data.h"
#include "records/answers_record.h"
#include "records/check_record.h"
#include "ui/cp1251.h"
#include "ui/files.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace gather {

namespace {

constexpr int kAll = 0;
constexpr int kSomeMissing = 1;
constexpr int kBadCommandLine = 2;

// The largest record the largest lesson can write; anything larger is refused by its size, unread.
const qint64 kMaxRecordBytes = records::maxRecordBytes(content::limits::kTasks + 1);

// One record of one seat folder, or why there is none.
struct Seat {
    QString folder;     // as given on the command line
    QString recordName; // empty when the folder has no record
    QString time;       // the record's time of writing
    QString problem;    // why the record is missing or unreadable; empty when it was read
    std::vector<records::RecordedAnswer> answers;
    std::map<int, records::TaskChecks> checks; // of the programs, by task
};

// The answers with their tasks' checks: each answer, and after them a task checked whose answer the record
// does not hold (cleared after its check), with an empty answer.
struct Row {
    QString task, answer;
    const records::TaskChecks *checks = nullptr;
};
std::vector<Row> rowsOf(const Seat &seat) {
    std::vector<Row> rows;
    std::set<int> shown;
    for (const records::RecordedAnswer &a : seat.answers) {
        bool number = false;
        const int task = a.task.toInt(&number);
        const auto c = number ? seat.checks.find(task) : seat.checks.end();
        rows.push_back({a.task, a.text, c == seat.checks.end() ? nullptr : &c->second});
        if (c != seat.checks.end())
            shown.insert(task);
    }
    for (const auto &[task, checks] : seat.checks)
        if (!shown.count(task))
            rows.push_back({QString::number(task), QString(), &checks});
    return rows;
}

void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Text from a file or a command line: UTF-8 when it is valid UTF-8, Windows-1251 otherwise (as the lesson
// writes its records, and as a folder unpacked from a Windows archive is named).
QString decode(const QByteArray &bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = ui::fromCp1251(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// No control character that a table or a page cannot hold: each becomes U+FFFD, so that the answer still
// shows where something odd was typed.
QString clean(const QString &text) {
    QString s = text;
    for (QChar &c : s)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) ||
            (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = QChar(QChar::ReplacementCharacter);
    return s;
}

QString tooLarge() {
    return QStringLiteral("по-голям е от %1 байта, а никой урок не записва толкова; не е прочетен")
        .arg(kMaxRecordBytes);
}

// The records of one seat folder: each of the two names that is there, or one entry saying why none is.
// The folder is the one the teacher names (a link to it is followed); in it, only regular files are read,
// never through a link, and none larger than a lesson can write.
std::vector<Seat> readSeat(const QByteArray &folder) {
    QByteArray path = folder;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const QString shown = decode(path);
    const auto folderProblem = [&](int number) {
        return std::vector<Seat>{{shown, {}, {}, ui::reason(number, ui::Doing::OpeningFolder), {}, {}}};
    };
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return folderProblem(errno);
    if (!S_ISDIR(st.st_mode))
        return {{shown, {}, {}, QStringLiteral("това не е папка"), {}, {}}};
    std::vector<Seat> seats;
    for (const bool scrambled : {false, true}) {
        const QString name = records::answersRecordName(scrambled);
        const QByteArray file = path + '/' + QFile::encodeName(name);
        if (::lstat(file.constData(), &st) != 0) {
            if (errno == ENOENT)
                continue;
            // The folder itself cannot be searched (no permission, a broken network share): said once.
            return folderProblem(errno);
        }
        Seat seat{shown, name, {}, {}, {}, {}};
        if (S_ISREG(st.st_mode))
            seat.time =
                QDateTime::fromSecsSinceEpoch(st.st_mtime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        ui::FileError error;
        if (const std::optional<QByteArray> bytes = ui::readRegularFileAt(file, kMaxRecordBytes, &error))
            for (records::RecordedAnswer &a : records::readAnswersRecord(decode(*bytes)))
                seat.answers.push_back({a.task, clean(a.text)});
        else
            seat.problem =
                QStringLiteral("файлът %1 не може да бъде прочетен: %2")
                    .arg(name, error.number == EFBIG ? tooLarge() : ui::reason(error, ui::Doing::Reading));
        seats.push_back(std::move(seat));
    }
    if (seats.empty())
        seats.push_back({shown, {}, {}, QStringLiteral("няма файл с отговори"), {}, {}});
    // The checks of the programs, with the folder's first record.
    const QByteArray checks = path + '/' + QFile::encodeName(records::checkRecordName());
    ui::FileError error;
    if (seats.front().problem.isEmpty() && ::lstat(checks.constData(), &st) == 0) {
        if (const std::optional<QByteArray> bytes =
                ui::readRegularFileAt(checks, records::kMaxCheckRecordBytes, &error))
            seats.front().checks = records::checksByTask(records::readCheckRecord(*bytes));
        else
            print(stderr, QStringLiteral("zorvik-setup gather: %1: файлът %2 не е прочетен: %3\n")
                              .arg(shown, records::checkRecordName(),
                                   error.number == EFBIG ? QStringLiteral("твърде голям е")
                                                         : ui::reason(error, ui::Doing::Reading)));
    }
    return seats;
}

// A spreadsheet reads a cell that begins with "=", "@", or "+"/"-" before something other than a number as
// a formula; such a cell gets a leading apostrophe, so that what a student typed is shown, never run.
QString safeCell(const QString &cell) {
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.at(0);
    bool formula = first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t');
    if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        bool number = false;
        cell.mid(1).trimmed().toDouble(&number);
        formula = !number;
    }
    return formula ? QLatin1Char('\'') + cell : cell;
}

QString csvField(const QString &text) {
    const QString cell = safeCell(text);
    if (!cell.contains(QLatin1Char(',')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char(';')))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvRow(const QStringList &fields) {
    QStringList cells;
    for (const QString &f : fields)
        cells << csvField(f);
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// UTF-8 with a byte order mark, by which spreadsheets know the Cyrillic; rows end in CR LF.
// With two more columns when a seat folder holds checks: the last check's tests passed, the checks made.
QByteArray csv(const std::vector<Seat> &seats) {
    const bool checked =
        std::any_of(seats.begin(), seats.end(), [](const Seat &s) { return !s.checks.empty(); });
    const auto row = [checked](QStringList fields, const records::TaskChecks *c) {
        if (checked)
            fields << (c ? records::checkOutcome(c->last) : QString())
                   << (c ? QString::number(c->count) : QString());
        return csvRow(fields);
    };
    QStringList heading = {QStringLiteral("Работно място"), QStringLiteral("Време на записа"),
                           QStringLiteral("Задача"), QStringLiteral("Отговор")};
    if (checked)
        heading << QStringLiteral("Успешни тестове при последната проверка")
                << QStringLiteral("Брой проверки");
    QString out = QChar(0xFEFF) + csvRow(heading);
    for (const Seat &seat : seats) {
        if (!seat.problem.isEmpty()) {
            out +=
                row({seat.folder, seat.time, QString(), QStringLiteral("(%1)").arg(seat.problem)}, nullptr);
            continue;
        }
        const std::vector<Row> rows = rowsOf(seat);
        if (rows.empty())
            out +=
                row({seat.folder, seat.time, QString(), QStringLiteral("(няма въведени отговори)")}, nullptr);
        for (const Row &r : rows)
            out += row({seat.folder, seat.time, r.task, r.answer}, r.checks);
    }
    return out.toUtf8();
}

QByteArray html(const std::vector<Seat> &seats) {
    auto e = [](const QString &s) { return s.toHtmlEscaped(); };
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n<title>Отговори на "
        "класа</title>\n<style>\nbody { font-family: sans-serif; margin: 1.5em; }\n"
        "section { border-top: 2px solid #444; margin-top: 1.5em; }\n"
        "section + section { break-before: page; }\n"
        "h3 { margin-bottom: .2em; }\n"
        "pre { white-space: pre-wrap; overflow-wrap: anywhere; font-size: 1.05em; margin: 0 0 1em 1em; }\n"
        ".problem { color: #a00; font-weight: bold; }\n</style>\n</head>\n<body>\n"
        "<h1>Отговори на класа</h1>\n");
    for (const Seat &seat : seats) {
        out += QStringLiteral("<section>\n<h2>%1</h2>\n").arg(e(seat.folder));
        if (!seat.recordName.isEmpty())
            out += QStringLiteral("<p>Записани на %1 (%2)</p>\n").arg(e(seat.time), e(seat.recordName));
        if (!seat.problem.isEmpty())
            out += QStringLiteral("<p class=\"problem\">%1</p>\n").arg(e(seat.problem));
        else if (seat.answers.empty() && seat.checks.empty())
            out += QStringLiteral("<p>Няма въведени отговори.</p>\n");
        for (const Row &r : rowsOf(seat)) {
            out += r.task.isEmpty() ? QStringLiteral("<h3>Без номер на задача</h3>\n")
                                    : QStringLiteral("<h3>Задача %1</h3>\n").arg(e(r.task));
            if (r.checks)
                out += QStringLiteral("<p>Последна проверка: %1 (проверки: %2)</p>\n")
                           .arg(e(records::checkOutcome(r.checks->last)))
                           .arg(r.checks->count);
            out += QStringLiteral("<pre>%1</pre>\n").arg(e(r.answer));
        }
        out += QStringLiteral("</section>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

int badCommandLine(const QString &why) {
    print(stderr, QStringLiteral("zorvik-setup gather: %1\nУпотреба:\n%2\n").arg(why, usageLine()));
    return kBadCommandLine;
}

} // namespace

QString usageLine() {
    return QStringLiteral(
               "  zorvik-setup gather ПАПКА... -o ФАЙЛ   събира отговорите от папките на учениците в "
               "една таблица:\n") +
           QString(41, QLatin1Char(' ')) +
           QStringLiteral("ФАЙЛ.csv за електронна таблица, ФАЙЛ.html за печат");
}

int run(const QByteArrayList &args) {
    QByteArrayList folders;
    QByteArray output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (!output.isEmpty() || i + 1 >= args.size())
                return badCommandLine(QStringLiteral("след -o трябва да стои едно име на файл"));
            output = args[++i];
        } else {
            folders << args[i];
        }
    }
    if (output.isEmpty())
        return badCommandLine(QStringLiteral("липсва -o ФАЙЛ, файлът на таблицата"));
    if (folders.isEmpty())
        return badCommandLine(QStringLiteral("не е дадена нито една папка на ученик"));
    if (output.endsWith('/'))
        return badCommandLine(QStringLiteral("името след -o завършва с '/': дайте име на файл"));

    std::vector<Seat> seats;
    int status = kAll;
    for (const QByteArray &folder : folders) {
        for (Seat &seat : readSeat(folder)) {
            if (!seat.problem.isEmpty()) {
                status = kSomeMissing;
                print(stderr, QStringLiteral("zorvik-setup gather: %1: %2\n").arg(seat.folder, seat.problem));
            }
            seats.push_back(std::move(seat));
        }
        for (const bool scrambled : {false, true})
            if (ui::sameFile(output, folder + '/' + QFile::encodeName(records::answersRecordName(scrambled))))
                return badCommandLine(QStringLiteral("файлът след -o е файлът с отговорите на ученик"));
    }
    const QByteArray lower = output.toLower();
    const bool page = lower.endsWith(".html") || lower.endsWith(".htm");
    ui::FileError error;
    if (!ui::replaceFileAt(output, page ? html(seats) : csv(seats), &error)) {
        print(stderr, QStringLiteral("zorvik-setup gather: таблицата %1 не е записана: %2\n")
                          .arg(decode(output), ui::reason(error, ui::Doing::Writing)));
        return kSomeMissing;
    }
    int read = 0;
    for (const Seat &seat : seats)
        read += seat.problem.isEmpty();
    print(stdout, QStringLiteral("zorvik-setup gather: записана е таблицата %1 (папки: %2, прочетени записи: "
                                 "%3, липсващи или непрочетени: %4)\n")
                      .arg(decode(output))
                      .arg(folders.size())
                      .arg(read)
                      .arg(int(seats.size()) - read));
    return status;
}

} // namespace gather
