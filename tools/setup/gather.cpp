// zorvik-setup gather FOLDER... -o FILE: reads what the lesson left in each seat folder (every answers record
// with its companion, and kept answers of a lesson running or stopped without "Изход") and writes the whole
// class as one table: a workbook (FILE.xlsx), a page to print (FILE.html) or a CSV file.
#include "gather.h"

#include "content/lesson_data.h"
#include "gather_table.h"
#include "records/answers_record.h"
#include "records/check_record.h"
#include "records/kept_answers.h"
#include "records/lock_file.h"
#include "records/run_facts.h"
#include "ui/cp1251.h"
#include "ui/errors.h"
#include "ui/files.h"

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gather {

namespace {

constexpr int kAll = 0;
constexpr int kSomeMissing = 1;
constexpr int kBadCommandLine = 2;

// The largest files the largest lesson can write; anything larger is refused by its size, unread.
constexpr int kMostTasks = content::limits::kTasks + 1;
const qint64 kMaxRecordBytes = records::maxRecordBytes(kMostTasks);
const qint64 kMaxRunFactsBytes = records::maxRunFactsBytes(kMostTasks);
const qint64 kMaxKeptBytes = records::maxKeptAnswersBytes(kMostTasks);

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

QString tooLarge(qint64 bound) {
    return QStringLiteral("по-голям е от %1 байта, а никой урок не записва толкова; не е прочетен")
        .arg(bound);
}

QString readingReason(const ui::FileError &error, qint64 bound) {
    return error.number == EFBIG ? tooLarge(bound) : ui::reason(error, ui::Doing::Reading);
}

QString ownerOf(uid_t uid) {
    if (const passwd *pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

// The answers of a record, as the facts of the tasks it names (a record tells nothing else). Text before
// its first task line goes to `loose`.
std::vector<records::TaskFacts> answersOf(const QByteArray &record, QString *loose) {
    std::vector<records::TaskFacts> tasks;
    for (const records::RecordedAnswer &a : records::readAnswersRecord(decode(record))) {
        if (a.task.isEmpty()) {
            *loose = clean(a.text);
            continue;
        }
        records::TaskFacts t;
        t.task = a.task.toInt();
        t.label = a.task;
        t.opened = true;
        t.answer = clean(a.text);
        tasks.push_back(t);
    }
    return tasks;
}

// The checks of a record's programs, task by task. A task checked but not in the record was opened, and its
// answer cleared before the end.
void addChecks(GatheredRun &r, const std::vector<records::CheckEntry> &checks) {
    r.checksKnown = true;
    for (const auto &[task, c] : records::checksByTask(checks)) {
        auto t = std::find_if(r.run.tasks.begin(), r.run.tasks.end(),
                              [task = task](const records::TaskFacts &f) { return f.task == task; });
        if (t == r.run.tasks.end()) {
            records::TaskFacts cleared;
            cleared.task = task;
            cleared.label = QString::number(task).rightJustified(2, QLatin1Char('0'));
            cleared.opened = true;
            t = r.run.tasks.insert(
                std::upper_bound(r.run.tasks.begin(), r.run.tasks.end(), task,
                                 [](int n, const records::TaskFacts &f) { return n < f.task; }),
                cleared);
        }
        t->checks = {c.count, c.last.compiled, c.last.passed, c.last.total};
    }
}

void cleanFacts(records::RunFacts &facts) {
    for (records::TaskFacts &t : facts.tasks) {
        t.answer = clean(t.answer);
        t.label = clean(t.label);
        t.condition = clean(t.condition);
    }
    for (QString *s : {&facts.login, &facts.name, &facts.computer, &facts.lessonId})
        *s = clean(*s);
}

// Whether a copy of the lesson holds the folder now, and the name of the kept answers it writes (the lock's
// fourth line; empty when it does not say).
struct Holder {
    bool running = false;
    QString kept;
};

Holder lessonRunningIn(const QByteArray &folder) {
    Holder holder;
    const QByteArray path = folder + '/' + QFile::encodeName(records::lockFileName());
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return holder;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return holder;
    // A shared lock taken and let go at once: it fails only while a copy holds the folder.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        holder.running = true;
        char text[1024];
        const ssize_t n = ::pread(fd, text, sizeof text, 0);
        if (n > 0)
            holder.kept = records::readLockHolder(QByteArray(text, int(n))).kept;
    }
    ::close(fd);
    return holder;
}

// Everything the lesson left in one seat folder, a row each: its records (with their companions) in the
// order of their numbers, then its kept answers; or one row saying why there is none. The folder is the one
// the teacher names (a link to it is followed); in it, only regular files are read, never through a link,
// and none larger than a lesson can write. `read` gathers the paths read, so that the table is never
// written over one of them.
std::vector<GatheredRun> readSeat(const QByteArray &folder, QByteArrayList *read) {
    QByteArray path = folder;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const QString shown = decode(path);
    const auto problem = [&](RunState state, const QString &note) {
        GatheredRun r;
        r.folder = shown;
        r.state = state;
        r.note = note;
        return std::vector<GatheredRun>{r};
    };
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return problem(RunState::Unreadable,
                       QStringLiteral("папката: ") + ui::reason(errno, ui::Doing::OpeningFolder));
    if (!S_ISDIR(st.st_mode))
        return problem(RunState::Unreadable, QStringLiteral("това не е папка"));
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return problem(RunState::Unreadable,
                       QStringLiteral("папката: ") + ui::reason(errno, ui::Doing::OpeningFolder));
    // Records by (first name or not, number), with whether a companion stands beside; kept answers.
    std::map<std::pair<int, bool>, QString> recordNames;
    std::vector<std::pair<int, QString>> keptNames;
    QStringList companions;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        bool scrambled = false;
        if (const int n = records::answersRecordNumber(name, &scrambled))
            recordNames[{n, scrambled}] = name;
        else if (name.endsWith(QLatin1String(".json")) && records::answersRecordNumber(name.chopped(5)))
            companions << name.chopped(5);
        else if (const int k = records::keptAnswersNumber(name))
            keptNames.push_back({k, name});
    }
    ::closedir(dir);
    std::sort(keptNames.begin(), keptNames.end());
    const auto fileAt = [&](const QString &name) { return path + '/' + QFile::encodeName(name); };
    const auto timeOf = [](const QByteArray &file, QString *owner) {
        struct stat fs {};
        if (::lstat(file.constData(), &fs) != 0 || !S_ISREG(fs.st_mode))
            return QDateTime();
        *owner = ownerOf(fs.st_uid);
        return QDateTime::fromSecsSinceEpoch(fs.st_mtime);
    };

    std::vector<GatheredRun> runs;
    // The checks of the programs: a companion holds its run's own; the folder's check record goes with the
    // record of the usual name where that has none.
    std::optional<std::vector<records::CheckEntry>> folderChecks;
    QString checksProblem;
    {
        ui::FileError error;
        const QByteArray file = fileAt(records::checkRecordName());
        if (const std::optional<QByteArray> bytes =
                ui::readRegularFileAt(file, records::kMaxCheckRecordBytes, &error)) {
            read->append(file);
            folderChecks = records::readCheckRecord(*bytes);
        } else if (error.number != ENOENT) {
            checksProblem =
                QStringLiteral("файлът %1: %2")
                    .arg(records::checkRecordName(), readingReason(error, records::kMaxCheckRecordBytes));
        }
    }
    // A companion whose record is gone still tells the run.
    for (const QString &name : companions)
        if (!std::any_of(recordNames.begin(), recordNames.end(),
                         [&](const auto &r) { return r.second == name; })) {
            bool scrambled = false;
            recordNames[{records::answersRecordNumber(name, &scrambled), scrambled}] = name;
        }
    for (const auto &[key, name] : recordNames) {
        GatheredRun r;
        r.folder = shown;
        r.file = name;
        const QByteArray file = fileAt(name);
        r.written = timeOf(file, &r.owner);
        ui::FileError error;
        const std::optional<QByteArray> record = ui::readRegularFileAt(file, kMaxRecordBytes, &error);
        QString recordProblem;
        if (record)
            read->append(file);
        else
            recordProblem = QStringLiteral("файлът %1: %2").arg(name, readingReason(error, kMaxRecordBytes));
        const QString companion = records::runFactsName(name);
        std::optional<records::RunFacts> facts;
        QString factsProblem;
        if (companions.contains(name)) {
            ui::FileError companionError;
            const std::optional<QByteArray> bytes =
                ui::readRegularFileAt(fileAt(companion), kMaxRunFactsBytes, &companionError);
            QString why;
            if (bytes) {
                read->append(fileAt(companion));
                facts = records::parseRunFacts(*bytes, &why);
            } else {
                why = readingReason(companionError, kMaxRunFactsBytes);
            }
            if (!facts)
                factsProblem = QStringLiteral("файлът %1: %2").arg(companion, why);
        }
        if (facts) {
            // The companion holds the answers as typed; the record keeps its own fixed form.
            r.facts = true;
            r.checksKnown = true;
            r.run = *facts;
            cleanFacts(r.run);
            r.state = r.run.recovered ? RunState::Recovered : RunState::Finished;
            r.note = recordProblem;
        } else if (record) {
            r.state = RunState::RecordOnly;
            QString loose;
            r.run.tasks = answersOf(*record, &loose);
            QStringList notes{factsProblem};
            if (key.first == 1) {
                if (folderChecks)
                    addChecks(r, *folderChecks);
                notes << checksProblem;
            }
            if (!loose.isEmpty())
                notes << QStringLiteral("текст преди първата задача: ") + loose;
            notes.removeAll(QString());
            r.note = notes.join(QStringLiteral("; "));
        } else {
            r.state = RunState::Unreadable;
            QStringList notes{recordProblem, factsProblem};
            notes.removeAll(QString());
            r.note = notes.join(QStringLiteral("; "));
        }
        runs.push_back(std::move(r));
    }

    // Kept answers: the lesson running now, or answers no record was made of yet.
    const Holder holder = keptNames.empty() ? Holder{} : lessonRunningIn(path);
    for (const auto &[number, name] : keptNames) {
        GatheredRun r;
        r.folder = shown;
        r.file = name;
        r.state = holder.running && (holder.kept == name || (holder.kept.isEmpty() && number == 1))
                      ? RunState::Running
                      : RunState::Unfinished;
        const QByteArray file = fileAt(name);
        r.written = timeOf(file, &r.owner);
        QString lesson;
        records::keptAnswersNumber(name, &lesson);
        ui::FileError error;
        const std::optional<QByteArray> bytes = ui::readRegularFileAt(file, kMaxKeptBytes, &error);
        QString why;
        std::optional<records::KeptAnswers> kept;
        if (bytes) {
            read->append(file);
            kept = records::parseKeptAnswers(*bytes, lesson, &why);
        } else {
            why = readingReason(error, kMaxKeptBytes);
            if (error.number == EACCES && ::geteuid() != 0)
                why += QStringLiteral(" (запазените отговори чете само ученикът; съберете ги като root)");
        }
        std::optional<records::RunFacts> facts;
        if (kept && !kept->runFacts.isEmpty())
            facts = records::parseRunFacts(kept->runFacts, &why);
        if (facts) {
            r.facts = true;
            r.checksKnown = true;
            r.run = *facts;
            cleanFacts(r.run);
        } else if (kept) {
            QString loose;
            r.run.tasks = answersOf(kept->record, &loose);
            r.run.lessonId = kept->lessonId;
            addChecks(r, records::readCheckRecord(kept->checks));
        } else {
            r.note = QStringLiteral("не може да бъде прочетен: ") + why;
        }
        runs.push_back(std::move(r));
    }
    if (runs.empty())
        return problem(RunState::Missing, QString());
    return runs;
}

int badCommandLine(const QString &why) {
    print(stderr, QStringLiteral("zorvik-setup gather: %1\nУпотреба:\n%2\n").arg(why, usageLine()));
    return kBadCommandLine;
}

// Whether a row leaves the class incomplete: no record, an unreadable one, or a lesson not yet left.
bool incomplete(const GatheredRun &r) {
    return r.state != RunState::Finished && r.state != RunState::Recovered && r.state != RunState::RecordOnly;
}

} // namespace

QString usageLine() {
    return QStringLiteral(
               "  zorvik-setup gather ПАПКА... -o ФАЙЛ   събира отговорите от папките на учениците в "
               "една таблица:\n") +
           QString(41, QLatin1Char(' ')) +
           QStringLiteral("ФАЙЛ.xlsx за електронна таблица, ФАЙЛ.html за печат, ФАЙЛ.csv");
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

    std::vector<GatheredRun> runs;
    QByteArrayList read;
    int status = kAll;
    for (const QByteArray &folder : folders)
        for (GatheredRun &r : readSeat(folder, &read)) {
            if (incomplete(r)) {
                status = kSomeMissing;
                print(stderr, QStringLiteral("zorvik-setup gather: %1: %2\n")
                                  .arg(r.file.isEmpty() ? r.folder : r.folder + QLatin1Char('/') + r.file,
                                       stateText(r)));
            }
            runs.push_back(std::move(r));
        }
    for (const QByteArray &file : read)
        if (ui::sameFile(output, file))
            return badCommandLine(QStringLiteral("файлът след -o е файл с отговорите на ученик"));

    const ClassTable table(std::move(runs));
    const QByteArray lower = output.toLower();
    QByteArray bytes;
    if (lower.endsWith(".xlsx")) {
        QString why;
        const std::optional<QByteArray> book = workbook(table, &why);
        if (!book) {
            print(stderr, QStringLiteral("zorvik-setup gather: таблицата %1 не е записана: %2\n")
                              .arg(decode(output), why));
            return kSomeMissing;
        }
        bytes = *book;
    } else if (lower.endsWith(".html") || lower.endsWith(".htm")) {
        bytes = htmlPage(table);
    } else {
        bytes = csvTable(table);
    }
    ui::FileError error;
    if (!ui::replaceFileAt(output, bytes, &error)) {
        print(stderr, QStringLiteral("zorvik-setup gather: таблицата %1 не е записана: %2\n")
                          .arg(decode(output), ui::reason(error, ui::Doing::Writing)));
        return kSomeMissing;
    }
    int complete = 0;
    for (int row = 0; row < table.rows(); ++row)
        complete += !incomplete(table.run(row));
    print(stdout, QStringLiteral("zorvik-setup gather: записана е таблицата %1 (папки: %2, записи: %3, "
                                 "незавършени или липсващи: %4)\n")
                      .arg(decode(output))
                      .arg(folders.size())
                      .arg(complete)
                      .arg(table.rows() - complete));
    return status;
}

} // namespace gather
