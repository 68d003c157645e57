// zorvik-setup gather as the teacher runs it: the real program over real seat folders, in a child process.
#include "fixtures.h"
#include "memory_bound.h"
#include "record_bytes.h"
#include "startup/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::recordHeading;
using testing_support::recordTaskLine;

namespace {

struct Outcome {
    int exitCode = -1;
    QString err;
    QString out;
};

// 2024-03-05 10:42 UTC, the time every record here was written; the tool runs with TZ=UTC.
constexpr time_t kWritten = 1709635320;

class Gather : public ::testing::Test {
protected:
    // Runs the tool in the class folder, through the shell when an argument must be bytes that are not UTF-8;
    // as a user who is not root when asked (root may search any folder); `memory` bounds the child as
    // memory_bound.h says.
    Outcome gather(const QStringList &args, bool throughShell = false, bool notRoot = false,
                   rlim_t memory = RLIM_INFINITY) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        const bool watchdog = memory != RLIM_INFINITY && testing_support::kAddressSanitizer;
        if (watchdog)
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       QString::fromUtf8(testing_support::withMemoryBound(
                           env.value(QStringLiteral("ASAN_OPTIONS")).toUtf8(), memory)));
        const bool dropRoot = notRoot && ::geteuid() == 0;
        p.setChildProcessModifier([dropRoot, watchdog, memory] {
            if (dropRoot && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(127);
            if (memory != RLIM_INFINITY && !watchdog) {
                const rlimit limit{memory, memory};
                ::setrlimit(RLIMIT_AS, &limit);
            }
        });
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_class.path());
        const QString tool = QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup");
        if (throughShell)
            p.start(QStringLiteral("/bin/sh"),
                    QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" gather ") + args.join(' '),
                                tool});
        else
            p.start(tool, QStringList{QStringLiteral("gather")} + args);
        EXPECT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
    }
    // A seat folder with a record of these bytes under the given name.
    void seat(const QString &folder, const QByteArray &record,
              const QString &name = QStringLiteral("otgovori@zorvik.urok")) {
        QDir(m_class.path()).mkpath(folder);
        const QString path = m_class.filePath(folder + QLatin1Char('/') + name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(record);
        f.close();
        const timespec times[2] = {{kWritten, 0}, {kWritten, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    QByteArray output(const QString &name) {
        QFile f(m_class.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // A class: a record with short, multi-line and tricky answers, one with no answer under the other name, a
    // seat without a record and one whose record is a folder.
    void aClass() {
        seat(QStringLiteral("s01"),
             recordHeading() + recordTaskLine(1) + "15\r\n" + recordTaskLine(3) +
                 "i = 1;\r\nwhile (i < 3) { a, \"b\" }\r\n\xC7\xE0\xE4\xE0\xF7\xE0  2\r\n" +
                 recordTaskLine(4) + "=1+1\r\n" + recordTaskLine(5) + "-5\r\n" + recordTaskLine(6) +
                 "<b>\xE6</b>\r\n");
        seat(QStringLiteral("s02"), recordHeading(), QStringLiteral("kod.otgovori@zorvik.urok"));
        QDir(m_class.path()).mkpath(QStringLiteral("s03"));
        QDir(m_class.path()).mkpath(QStringLiteral("s04/otgovori@zorvik.urok"));
    }
    QTemporaryDir m_class;
};

// The user the tests run as, as gather names a record's owner.
QString me() {
    const passwd *pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

// One row per run (here a record without its companion: its owner stands for the student), one column per
// task; UTF-8 with a byte order mark and CR LF; a multi-line answer, or one with a comma or a quote, quoted;
// a cell a spreadsheet would run as a formula starts with an apostrophe (a negative number stays a number).
// An answer holding a line such as "Задача  2" stays whole where the record's numbers cannot take it
// elsewhere. Seats without a readable record are listed in the table and on standard error, and the status
// is 1.
TEST_F(Gather, TheClassInOneCsvTable) {
    aClass();
    const Outcome o = gather({QStringLiteral("s01"), QStringLiteral("s02/"), QStringLiteral("s03"),
                              QStringLiteral("s04"), QStringLiteral("-o"), QStringLiteral("klas.csv")});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    const QString only = QStringLiteral("само запис, без подробности");
    EXPECT_EQ(
        output(QStringLiteral("klas.csv")),
        "\xEF\xBB\xBF" +
            QStringLiteral("Ученик,Потребител,Компютър,Папка,Файл,Състояние,Начало,Край,Продължителност,"
                           "Задача 01,Задача 03,Задача 04,Задача 05,Задача 06\r\n"
                           "%1,%1,,s01,otgovori@zorvik.urok,\"%2\",,2024-03-05 10:42,,15,\"i = 1;\nwhile "
                           "(i < 3) { a, \"\"b\"\" }\nЗадача  2\",'=1+1,-5,<b>ж</b>\r\n"
                           "%1,%1,,s02,kod.otgovori@zorvik.urok,\"%2\",,2024-03-05 10:42,,(няма в "
                           "записа),(няма в записа),(няма в записа),(няма в записа),(няма в записа)\r\n"
                           ",,,s03,,няма файл с отговори,,,,,,,,\r\n"
                           ",,,s04,otgovori@zorvik.urok,\"файлът otgovori@zorvik.urok: това е папка, а "
                           "не файл\",,,,,,,,\r\n")
                .arg(me(), only)
                .toUtf8());
    EXPECT_EQ(o.err, QStringLiteral("zorvik-setup gather: s03: няма файл с отговори\n"
                                    "zorvik-setup gather: s04/otgovori@zorvik.urok: файлът "
                                    "otgovori@zorvik.urok: това е папка, а не файл\n"));
}

// A seat folder that the teacher may not search is said once, as what it is: no record can be told there.
TEST_F(Gather, ASeatFolderThatCannotBeSearchedIsSaidOnce) {
    seat(QStringLiteral("s01"), recordHeading());
    QDir(m_class.path()).mkpath(QStringLiteral("s05"));
    ASSERT_EQ(::chmod(QFile::encodeName(m_class.filePath(QStringLiteral("s05"))).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_class.path()).constData(), 0777), 0);
    const Outcome o = gather(
        {QStringLiteral("s01"), QStringLiteral("s05"), QStringLiteral("-o"), QStringLiteral("klas.csv")},
        false, true);
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_EQ(o.err, QStringLiteral("zorvik-setup gather: s05: папката: нямате право да я отворите\n"));
    EXPECT_TRUE(QString::fromUtf8(output(QStringLiteral("klas.csv")))
                    .endsWith(QStringLiteral(",,,s05,,папката: нямате право да я отворите,,,\r\n")));
}

// For FILE.html a page to print: one section per run, every answer as typed (escaped, never markup), each
// task in a row of its own with its answer's cell aligned to the top.
TEST_F(Gather, APrintablePageForHtml) {
    aClass();
    const Outcome o = gather({QStringLiteral("s01"), QStringLiteral("s02"), QStringLiteral("s03"),
                              QStringLiteral("-o"), QStringLiteral("klas.HTML")});
    EXPECT_EQ(o.exitCode, 1);
    const QString page = QString::fromUtf8(output(QStringLiteral("klas.HTML")));
    EXPECT_TRUE(page.startsWith(
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("vertical-align: top")));
    EXPECT_TRUE(page.contains(QStringLiteral("section + section { break-before: page; }")));
    EXPECT_EQ(page.count(QStringLiteral("<section>")), 3);
    for (const QString &piece :
         {QStringLiteral("<h2>%1 (s01)</h2>").arg(me()),
          QStringLiteral("<tr><th>Файл</th><td>otgovori@zorvik.urok</td></tr>"),
          QStringLiteral(
              "<tr><td>Задача 03</td><td><pre>i = 1;\nwhile (i &lt; 3) { a, &quot;b&quot; }\nЗадача  "
              "2</pre></td>"),
          QStringLiteral("<tr><td>Задача 06</td><td><pre>&lt;b&gt;ж&lt;/b&gt;</pre></td>"),
          QStringLiteral("<h2>%1 (s02)</h2>").arg(me()),
          QStringLiteral("<td><span class=\"mark\">(няма в записа)</span></td>"),
          QStringLiteral("<h2>s03</h2>"),
          QStringLiteral("<tr><th>Състояние</th><td class=\"problem\">няма файл с отговори</td></tr>")})
        EXPECT_TRUE(page.contains(piece)) << piece.toStdString();
    EXPECT_TRUE(page.indexOf(QStringLiteral("(s01)")) < page.indexOf(QStringLiteral("(s02)")));
}

TEST_F(Gather, ExitStatus) {
    seat(QStringLiteral("s01"), recordHeading());
    const struct {
        const char *name;
        QStringList args;
        int status;
        const char *said;
    } cases[] = {
        {"every seat has a record", {"s01", "-o", "klas.csv"}, 0, ""},
        {"no -o", {"s01"}, 2, "липсва -o"},
        {"no seat", {"-o", "klas.csv"}, 2, "нито една папка"},
        {"-o twice", {"s01", "-o", "a.csv", "-o", "b.csv"}, 2, "едно име"},
        {"-o without a file", {"s01", "-o"}, 2, "едно име"},
        {"the table over a seat's record", {"s01", "-o", "s01/otgovori@zorvik.urok"}, 2, "на ученик"},
        {"a table that cannot be written", {"s01", "-o", "s01"}, 1, "не е записана: това е папка, а не файл"},
        {"a table into a missing folder",
         {"s01", "-o", "nowhere/klas.csv"},
         1,
         "не е записана: няма такава папка"},
    };
    for (const auto &c : cases) {
        const Outcome o = gather(c.args);
        EXPECT_EQ(o.exitCode, c.status) << c.name << ": " << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.said))) << c.name << ": " << o.err.toStdString();
        // Like write, a table written is reported in one line.
        EXPECT_EQ(o.out.startsWith(QStringLiteral("zorvik-setup gather: записана е таблицата klas.csv")),
                  c.status == 0)
            << c.name << ": " << o.out.toStdString();
    }
    EXPECT_EQ(output(QStringLiteral("s01/otgovori@zorvik.urok")), recordHeading()) << "never replaced";
}

// Splits a CSV text into rows of fields, as RFC 4180 reads it; nothing when it is not valid.
std::optional<std::vector<QStringList>> parseCsv(const QString &text) {
    std::vector<QStringList> rows{{}};
    QString field;
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            rows.back() << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            rows.back() << field;
            field.clear();
            wasQuoted = false;
            rows.push_back({});
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || wasQuoted) {
            return std::nullopt; // a quote, a line end or text outside quotes where they cannot stand
        } else {
            field += c;
        }
    }
    if (quoted || !field.isEmpty() || !rows.back().isEmpty())
        return std::nullopt; // the last row must end with CR LF
    rows.pop_back();
    return rows;
}

// What a student can leave in a seat folder where the record should be: a pipe (gather would wait for ever),
// a link to a file the teacher may read and the student not (gather would copy it into the table), a file
// far larger than a lesson writes (gather would take gigabytes of memory). Each is refused with a reason in
// the table, unread, and the rest of the class is gathered, within a bounded memory.
TEST_F(Gather, ReadsOnlyRegularFilesOfALessonsSizeAndFollowsNoLink) {
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("shadow"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recordHeading() + recordTaskLine(1) + "root:secret-hash\r\n");
    }
    seat(QStringLiteral("s01"), recordHeading() + recordTaskLine(1) + "15\r\n");
    const auto at = [this](const char *seat) {
        QDir(m_class.path()).mkpath(QLatin1String(seat));
        return QFile::encodeName(
            m_class.filePath(QLatin1String(seat) + QStringLiteral("/otgovori@zorvik.urok")));
    };
    ASSERT_EQ(::mkfifo(at("fifo"), 0666), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(secret), at("link")), 0);
    {
        const int fd = ::open(at("huge"), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0); // 2 GiB, sparse
        ::close(fd);
    }
    // The seat folder itself is the teacher's to name: a link to it is followed.
    ASSERT_EQ(::symlink("s01", QFile::encodeName(m_class.filePath(QStringLiteral("s01-link")))), 0);

    const Outcome o =
        gather({QStringLiteral("s01"), QStringLiteral("fifo"), QStringLiteral("link"), QStringLiteral("huge"),
                QStringLiteral("s01-link"), QStringLiteral("-o"), QStringLiteral("klas.csv")},
               false, false, rlim_t(400) << 20);
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    const QString table = QString::fromUtf8(output(QStringLiteral("klas.csv")));
    EXPECT_FALSE(table.contains(QStringLiteral("secret"))) << table.toStdString();
    const std::optional<std::vector<QStringList>> rows = parseCsv(table.mid(1));
    ASSERT_TRUE(rows.has_value()) << table.toStdString();
    ASSERT_EQ(rows->size(), 6u) << table.toStdString();
    const QString cannot = QStringLiteral("файлът otgovori@zorvik.urok: %1");
    EXPECT_EQ((*rows)[1].mid(3, 7), QStringList({"s01", "otgovori@zorvik.urok", "само запис, без подробности",
                                                 "", "2024-03-05 10:42", "", "15"}));
    EXPECT_EQ((*rows)[2][5], cannot.arg(u"това е канал (pipe), а не файл"));
    EXPECT_EQ((*rows)[3][5], cannot.arg(u"това е символна връзка, а не файл"));
    EXPECT_TRUE((*rows)[4][5].contains(QRegularExpression(
        QStringLiteral("^файлът otgovori@zorvik.urok: по-голям е от \\d+ байта, а никой урок не записва "
                       "толкова; не е прочетен$"))))
        << (*rows)[4][5].toStdString();
    EXPECT_EQ((*rows)[5].mid(3, 7),
              QStringList({"s01-link", "otgovori@zorvik.urok", "само запис, без подробности", "",
                           "2024-03-05 10:42", "", "15"}));
    EXPECT_EQ(o.err.count(QLatin1Char('\n')), 3) << o.err.toStdString();
}

// Records of any encoding or size, with any bytes in them, and seat folders named in Windows-1251 (an
// archive unpacked from Windows), still make a valid table: four fields a row, no control character but a
// line end inside quotes.
TEST_F(Gather, AnyRecordMakesAValidTable) {
    seat(QStringLiteral("utf8"), u8"Има въведен текст по следните задачи:\r\nЗадача  1\r\nотговор\r\n");
    seat(QStringLiteral("controls"),
         QByteArray("\0\x01\x1A\x7F\r\n\x98\xFF\r\n", 10) + recordTaskLine(1) + QByteArray("\0\r\n", 3));
    seat(QStringLiteral("cr"), "\xC7\xE0\xE4\xE0\xF7\xE0  1\ra\rb\r");
    seat(QStringLiteral("big"),
         recordHeading() + recordTaskLine(1) + QByteArray(79, '\xE6').append("\r\n").repeated(130000));
    const testing_support::Windows1251Folder folder(m_class.path()); // "Урок", without a record
    ASSERT_TRUE(folder.made());
    const Outcome o = gather({QStringLiteral("utf8"), QStringLiteral("controls"), QStringLiteral("cr"),
                              QStringLiteral("big"), QStringLiteral("\"$(printf '\\323\\360\\356\\352')\""),
                              QStringLiteral("-o"), QStringLiteral("klas.csv")},
                             true);
    EXPECT_EQ(o.exitCode, 1) << "the Windows-1251 folder has no record: " << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Урок: няма файл с отговори"))) << o.err.toStdString();
    const QByteArray table = output(QStringLiteral("klas.csv"));
    ASSERT_TRUE(table.startsWith("\xEF\xBB\xBF"));
    const std::optional<std::vector<QStringList>> rows = parseCsv(QString::fromUtf8(table.mid(3)));
    ASSERT_TRUE(rows.has_value());
    for (const QStringList &row : *rows) {
        EXPECT_EQ(row.size(), 10) << row.join('|').left(200).toStdString();
        for (const QString &field : row)
            for (const QChar c : field)
                EXPECT_TRUE(c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
                    << row.join('|').left(200).toStdString();
    }
    ASSERT_EQ(rows->size(), 6u);
    EXPECT_EQ((*rows)[1].mid(3), QStringList({"utf8", "otgovori@zorvik.urok", "само запис, без подробности",
                                              "", "2024-03-05 10:42", "", "отговор"}));
    EXPECT_EQ((*rows)[2][5], QStringLiteral("само запис, без подробности: текст преди първата задача: "
                                            "\uFFFD\uFFFD\uFFFD\uFFFD\n\uFFFDя"));
    EXPECT_EQ((*rows)[2][9], QStringLiteral("\uFFFD"));
    EXPECT_EQ((*rows)[3][9], QStringLiteral("a\nb"));
    EXPECT_EQ((*rows)[4][9].size(), 130000 * 80 - 1);
    EXPECT_EQ((*rows)[5].mid(3, 3), QStringList({"Урок", "", "няма файл с отговори"}));
}

// The companion of a run as the player writes it (records/run_facts.h), by hand: its student and the tasks
// given as JSON text.
QByteArray companion(const QByteArray &login, const QByteArray &name, const QByteArray &computer,
                     const QByteArray &tasks,
                     const QByteArray &more = R"("ended": "2024-03-05T11:20:05+00:00")") {
    return R"({"format": "zorvik-run", "version": 1, "student": {"login": ")" + login + R"(", "name": ")" +
           name + R"(", "computer": ")" + computer +
           R"("}, "lesson": {"id": "TARVO", "version": "0.96", "date": "20091028"}, "record": "otgovori@zorvik.urok",
 "started": "2024-03-05T10:42:00+00:00", )" +
           more + R"(, "tasks": [)" + tasks + "]}";
}

QByteArray opened(int task, const QByteArray &answerJson, const QByteArray &more = "") {
    return R"({"task": )" + QByteArray::number(task) + R"(, "label": "0)" + QByteArray::number(task) +
           R"(", "condition": "Условие )" + QByteArray::number(task) + R"(", "opened": true, "answer": )" +
           answerJson + R"(, "first_shown": "2024-03-05T10:50:00+00:00", "seconds": 75.5)" + more + "}";
}

// Every cell of the workbook as a real spreadsheet reader sees it (python3-openpyxl): per sheet, rows of
// [value, type, wrapped, vertical alignment]; nothing when there is no such reader.
std::optional<QJsonObject> readWorkbook(const QString &path, std::string *why) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({sheet.title: [[[c.value, c.data_type, bool(c.alignment.wrap_text), c.alignment.vertical]
                                 for c in row] for row in sheet.iter_rows()] for sheet in book}))
)"),
                                                      path});
    if (!python.waitForFinished(-1) || python.exitCode() != 0) {
        *why = python.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The height of each row of a sheet of the workbook, in points, as python3-openpyxl reads it (0 where the
// row has none of its own); nothing when there is no such reader.
std::optional<std::vector<double>> rowHeights(const QString &path, const QString &sheet) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]
print(json.dumps([sheet.row_dimensions[r].height or 0 for r in range(1, sheet.max_row + 1)]))
)"),
                                                      path, sheet});
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return std::nullopt;
    std::vector<double> heights;
    for (const QJsonValue &h : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        heights.push_back(h.toDouble());
    return heights;
}

// The teacher's workbook, read back with a real reader: one row per run with a column per task, headed by
// the task's label and the first line of its condition; every answer a text cell exactly as typed ("007",
// "3/4", "+5", "1e3", "10:30" and "=\"x\"" neither numbers, dates, times nor formulas; a line "Задача  9"
// within an answer stays in it), wrapped and at the top of its cell. A folder's later record has a row of
// its own with its student and computer; a recovered run, a lesson still running and a run left unfinished
// each say so, and a blank answer and a task never opened are told apart. Gather exits 1: not every student
// has left the lesson.
TEST_F(Gather, AWorkbookWithEveryAnswerAsTyped) {
    const QString dir = m_class.path();
    seat(QStringLiteral("m01"), recordHeading() + recordTaskLine(1) + "007\r\n");
    seat(QStringLiteral("m01"),
         companion("ivan", "Иван Петров", "pc01",
                   opened(1, R"("007")", R"(, "hint": true, "saved": 2)") + "," + opened(2, R"("3/4")") +
                       "," + opened(3, R"("+5")") + "," + opened(4, R"("1e3")") + "," +
                       opened(5, R"("10:30")") + "," + opened(6, R"("=\"x\"")") + "," +
                       opened(7, R"("a\nЗадача  9\nb")", R"(, "timed_out": true)") + "," +
                       opened(8, R"("")") + "," +
                       R"({"task": 9, "label": "09", "condition": "Условие 9", "opened": false})"),
         QStringLiteral("otgovori@zorvik.urok.json"));
    seat(QStringLiteral("m01"), recordHeading() + recordTaskLine(1) + "42\r\n",
         QStringLiteral("otgovori.2@zorvik.urok"));
    seat(QStringLiteral("m01"), companion("maria", "", "pc02", opened(1, R"("42")")),
         QStringLiteral("otgovori.2@zorvik.urok.json"));
    seat(QStringLiteral("m02"), recordHeading() + recordTaskLine(1) + "x\r\n");
    seat(QStringLiteral("m02"),
         companion("petar", "Петър", "pc03", opened(1, R"("x")"),
                   R"("ended": null, "recovered": true, "last_kept": "2024-03-05T10:55:00+00:00")"),
         QStringLiteral("otgovori@zorvik.urok.json"));
    seat(QStringLiteral("m03"),
         testing_support::keptFile2(recordHeading() + recordTaskLine(1) + "y\r\n",
                                    companion("georgi", "", "pc04", opened(1, R"("y")"), R"("ended": null)")),
         QStringLiteral("TARVO.pazeni-otgovori"));
    startup::FolderLock lesson = startup::FolderLock::take(QDir(dir + QStringLiteral("/m03")));
    ASSERT_EQ(lesson.state(), startup::FolderLock::State::Held);
    lesson.setKept(QStringLiteral("TARVO.pazeni-otgovori"));
    seat(QStringLiteral("m04"), testing_support::keptFile(recordHeading() + recordTaskLine(2) + "z\r\n"),
         QStringLiteral("TARVO.pazeni-otgovori"));

    const Outcome o = gather({QStringLiteral("m01"), QStringLiteral("m02"), QStringLiteral("m03"),
                              QStringLiteral("m04"), QStringLiteral("-o"), QStringLiteral("klas.xlsx")});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("m03/TARVO.pazeni-otgovori: урокът още върви")))
        << o.err.toStdString();
    std::string why;
    const std::optional<QJsonObject> book = readWorkbook(m_class.filePath(QStringLiteral("klas.xlsx")), &why);
    if (!book)
        GTEST_SKIP() << "no spreadsheet reader to read the workbook back (python3-openpyxl): " << why;
    EXPECT_EQ(book->keys(), QStringList({"Обяснения", "Отговори", "По задачи"}));
    const QJsonArray answers = book->value(QStringLiteral("Отговори")).toArray();
    ASSERT_EQ(answers.size(), 6) << "a heading and five runs";
    const auto cell = [&](int row, int column) { return answers[row].toArray()[column].toArray(); };
    const auto text = [&](int row, int column) { return cell(row, column)[0].toString(); };
    EXPECT_EQ(text(0, 9), QStringLiteral("Задача 01\nУсловие 1"));
    EXPECT_EQ(text(0, 17), QStringLiteral("Задача 09\nУсловие 9"));
    const QStringList typed = {"007", "3/4", "+5", "1e3", "10:30", "=\"x\"", "a\nЗадача  9\nb"};
    for (int i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(typed[i].toStdString());
        EXPECT_EQ(text(1, 9 + i), typed[i]);
        EXPECT_EQ(cell(1, 9 + i)[1].toString(), QStringLiteral("s")) << "a text cell";
        EXPECT_TRUE(cell(1, 9 + i)[2].toBool()) << "wrapped";
        EXPECT_EQ(cell(1, 9 + i)[3].toString(), QStringLiteral("top"));
    }
    EXPECT_EQ(text(1, 16), QStringLiteral("(празен отговор)"));
    EXPECT_EQ(text(1, 17), QStringLiteral("(не е отваряна)"));
    const struct {
        int row;
        QStringList run; // student, user, computer, folder, file, state, start, end, duration
    } runs[] = {
        {1,
         {"Иван Петров", "ivan", "pc01", "m01", "otgovori@zorvik.urok", "завършен", "2024-03-05 10:42",
          "2024-03-05 11:20", "38:05"}},
        {2,
         {"maria", "maria", "pc02", "m01", "otgovori.2@zorvik.urok", "завършен", "2024-03-05 10:42",
          "2024-03-05 11:20", "38:05"}},
        {3,
         {"Петър", "petar", "pc03", "m02", "otgovori@zorvik.urok", "възстановен след прекъсване",
          "2024-03-05 10:42", "2024-03-05 10:55 (последно запазване)", "13:00"}},
        {4,
         {"georgi", "georgi", "pc04", "m03", "TARVO.pazeni-otgovori", "урокът още върви (незавършен)",
          "2024-03-05 10:42", "", ""}},
    };
    for (const auto &r : runs)
        for (int column = 0; column < r.run.size(); ++column)
            EXPECT_EQ(text(r.row, column), r.run[column]) << r.row << " " << column;
    EXPECT_EQ(text(4, 9), QStringLiteral("y"));
    EXPECT_EQ(text(5, 5), QStringLiteral("незавършен: спрян без „Изход“, запис не е направен"));
    EXPECT_EQ(text(5, 10), QStringLiteral("z")) << "task 2 of the kept record";

    const QJsonArray facts = book->value(QStringLiteral("По задачи")).toArray();
    const auto factRow = [&](const QString &user, const QString &task) {
        for (const QJsonValue &row : facts) {
            const QJsonArray cells = row.toArray();
            if (cells[1].toArray()[0].toString() == user && cells[3].toArray()[0].toString() == task) {
                QStringList values;
                for (const QJsonValue &c : cells)
                    values << c.toArray()[0].toString();
                return values;
            }
        }
        return QStringList();
    };
    EXPECT_EQ(factRow(QStringLiteral("ivan"), QStringLiteral("01")).mid(5),
              QStringList({"да", "2024-03-05 10:50", "1:16", "да", "не", "не", "само решение", "", ""}));
    EXPECT_EQ(factRow(QStringLiteral("ivan"), QStringLiteral("07"))[9], QStringLiteral("да")) << "timed out";
    EXPECT_EQ(factRow(QStringLiteral("ivan"), QStringLiteral("09"))[5], QStringLiteral("не"));

    // A row is as high as its tallest cell, so that a printed answer of three lines shows whole (a
    // spreadsheet program need not make it so): ivan's row, with "a", "Задача  9" and "b" in one cell,
    // against maria's.
    const std::optional<std::vector<double>> heights =
        rowHeights(m_class.filePath(QStringLiteral("klas.xlsx")), QStringLiteral("Отговори"));
    ASSERT_TRUE(heights.has_value());
    ASSERT_EQ(heights->size(), 6u);
    EXPECT_GE((*heights)[1], 3 * 15.0);
    EXPECT_LT((*heights)[2], 2 * 15.0);

    // The CSV file and the page tell a blank answer from a task never opened as well.
    gather({QStringLiteral("m01"), QStringLiteral("-o"), QStringLiteral("klas.csv")});
    const std::optional<std::vector<QStringList>> rows =
        parseCsv(QString::fromUtf8(output(QStringLiteral("klas.csv"))).mid(1));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ((*rows)[1].mid(15, 3), QStringList({"a\nЗадача  9\nb", "(празен отговор)", "(не е отваряна)"}));
    gather({QStringLiteral("m01"), QStringLiteral("-o"), QStringLiteral("klas.html")});
    const QString page = QString::fromUtf8(output(QStringLiteral("klas.html")));
    for (const char *piece :
         {"<tr><td>Задача 08<br>Условие 8</td><td><span class=\"mark\">(празен отговор)</span>",
          "<tr><td>Задача 09<br>Условие 9</td><td><span class=\"mark\">(не е отваряна)</span>"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(piece))) << piece;
}

// Where a seat folder holds the checks of its programs, each checked task gets two columns after its
// answers: the tests passed at its last check and the number of checks; a task checked but cleared since
// is an opened task with a blank answer. Seats without checks leave the two cells empty; the page says the
// same under each task, and the workbook in both its sheets.
TEST_F(Gather, TheChecksOfTheProgramsPerSeatAndTask) {
    seat(QStringLiteral("s01"), recordHeading() + recordTaskLine(1) + "15\r\n" + recordTaskLine(3) + "x\r\n");
    seat(QStringLiteral("s01"),
         testing_support::checkRecordHeading() +
             testing_support::checkLine(3, "2024-03-05 10:30:00", testing_support::notCompiled()) +
             testing_support::checkLine(1, "2024-03-05 10:31:00", testing_support::passedOf(1, 4)) +
             testing_support::checkLine(3, "2024-03-05 10:35:10", testing_support::passedOf(5, 5)) +
             testing_support::checkLine(2, "2024-03-05 10:36:00", testing_support::notCompiled()),
         QStringLiteral("proverki@zorvik.urok"));
    seat(QStringLiteral("s02"), recordHeading() + recordTaskLine(1) + "16\r\n");
    const QStringList seats = {QStringLiteral("s01"), QStringLiteral("s02"), QStringLiteral("-o")};
    Outcome o = gather(seats + QStringList{QStringLiteral("klas.csv")});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QString passed = QStringLiteral("успешни тестове при последната проверка"),
                  count = QStringLiteral("брой проверки");
    const std::optional<std::vector<QStringList>> rows =
        parseCsv(QString::fromUtf8(output(QStringLiteral("klas.csv"))).mid(1));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].mid(9), QStringList({"Задача 01", "Задача 01\n" + passed, "Задача 01\n" + count,
                                              "Задача 02", "Задача 02\n" + passed, "Задача 02\n" + count,
                                              "Задача 03", "Задача 03\n" + passed, "Задача 03\n" + count}));
    EXPECT_EQ((*rows)[1].mid(9), QStringList({"15", "1 от 4", "1", "(празен отговор)", "не се компилира", "1",
                                              "x", "5 от 5", "2"}));
    EXPECT_EQ((*rows)[2].mid(9),
              QStringList({"16", "", "", "(няма в записа)", "", "", "(няма в записа)", "", ""}));

    o = gather(seats + QStringList{QStringLiteral("klas.html")});
    EXPECT_TRUE(
        QString::fromUtf8(output(QStringLiteral("klas.html")))
            .contains(QStringLiteral("<tr><td>Задача 03</td><td><pre>x</pre></td><td>Отворена: да<br>\n"
                                     "Първо показване: <span class=\"mark\">(неизвестно)</span><br>\n")))
        << output(QStringLiteral("klas.html")).toStdString();
    EXPECT_TRUE(QString::fromUtf8(output(QStringLiteral("klas.html")))
                    .contains(QStringLiteral("Проверки: 2<br>\nПоследна проверка: 5 от 5<br>\n</td></tr>")));

    o = gather(seats + QStringList{QStringLiteral("klas.xlsx")});
    std::string why;
    const std::optional<QJsonObject> book = readWorkbook(m_class.filePath(QStringLiteral("klas.xlsx")), &why);
    if (!book)
        GTEST_SKIP() << "no spreadsheet reader to read the workbook back (python3-openpyxl): " << why;
    const QJsonArray answers = book->value(QStringLiteral("Отговори")).toArray();
    ASSERT_EQ(answers.size(), 3);
    QStringList s01;
    for (const QJsonValue &c : answers[1].toArray())
        s01 << c.toArray()[0].toString();
    EXPECT_EQ(s01.mid(9), (*rows)[1].mid(9));
    const QJsonArray facts = book->value(QStringLiteral("По задачи")).toArray();
    ASSERT_EQ(facts.size(), 1 + 3 + 1) << "a heading, three tasks of s01, one of s02";
    QStringList two;
    for (const QJsonValue &c : facts[2].toArray())
        two << c.toArray()[0].toString();
    EXPECT_EQ(two.mid(3, 3), QStringList({"02", "", "да"}));
    EXPECT_EQ(two.mid(12), QStringList({"1", "не се компилира"}));
}

} // namespace
