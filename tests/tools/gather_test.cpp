// zorvik-setup gather as the teacher runs it: the real program over real seat folders, in a child process.
#include "fixtures.h"
#include "memory_bound.h"
#include "record_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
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

// One row per seat and task, UTF-8 with a byte order mark and CR LF; a multi-line answer, or one with a
// comma or a quote, quoted; a cell a spreadsheet would run as a formula starts with an apostrophe (a
// negative number stays a number). Seats without a readable record are listed in the table and on standard
// error, and the status is 1.
TEST_F(Gather, TheClassInOneCsvTable) {
    aClass();
    const Outcome o = gather({QStringLiteral("s01"), QStringLiteral("s02/"), QStringLiteral("s03"),
                              QStringLiteral("s04"), QStringLiteral("-o"), QStringLiteral("klas.csv")});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_EQ(
        QString::fromUtf8(output(QStringLiteral("klas.csv"))),
        QString::fromUtf8(QByteArray("\xEF\xBB\xBF") +
                          u8"Работно място,Време на записа,Задача,Отговор\r\n"
                          u8"s01,2024-03-05 10:42,1,15\r\n"
                          u8"s01,2024-03-05 10:42,3,\"i = 1;\nwhile (i < 3) { a, \"\"b\"\" }\nЗадача  2\"\r\n"
                          u8"s01,2024-03-05 10:42,4,'=1+1\r\n"
                          u8"s01,2024-03-05 10:42,5,-5\r\n"
                          u8"s01,2024-03-05 10:42,6,<b>ж</b>\r\n"
                          u8"s02,2024-03-05 10:42,,(няма въведени отговори)\r\n"
                          u8"s03,,,(няма файл с отговори)\r\n"
                          u8"s04,,,\"(файлът otgovori@zorvik.urok не може да бъде прочетен: това е папка, "
                          u8"а не файл)\"\r\n"));
    EXPECT_EQ(o.err, QStringLiteral("zorvik-setup gather: s03: няма файл с отговори\n"
                                    "zorvik-setup gather: s04: файлът otgovori@zorvik.urok не може да бъде "
                                    "прочетен: това е папка, а не файл\n"));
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
    EXPECT_EQ(o.err, QStringLiteral("zorvik-setup gather: s05: нямате право да я отворите\n"));
    EXPECT_TRUE(QString::fromUtf8(output(QStringLiteral("klas.csv")))
                    .endsWith(QStringLiteral("s05,,,(нямате право да я отворите)\r\n")));
}

// For FILE.html a page to print: one section per seat, every answer as typed (escaped, never markup).
TEST_F(Gather, APrintablePageForHtml) {
    aClass();
    const Outcome o = gather({QStringLiteral("s01"), QStringLiteral("s02"), QStringLiteral("s03"),
                              QStringLiteral("-o"), QStringLiteral("klas.HTML")});
    EXPECT_EQ(o.exitCode, 1);
    const QString page = QString::fromUtf8(output(QStringLiteral("klas.HTML")));
    EXPECT_TRUE(page.startsWith(
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">")));
    EXPECT_EQ(page.count(QStringLiteral("<section>")), 3);
    for (const QString &piece :
         {QStringLiteral(
              "<h2>s01</h2>\n<p>Записани на 2024-03-05 10:42 (otgovori@zorvik.urok)</p>\n"
              "<h3>Задача 1</h3>\n<pre>15</pre>\n<h3>Задача 3</h3>\n<pre>i = 1;\nwhile (i &lt; 3) { a, "
              "&quot;b&quot; }\nЗадача  2</pre>"),
          QStringLiteral("<h3>Задача 6</h3>\n<pre>&lt;b&gt;ж&lt;/b&gt;</pre>"),
          QStringLiteral(
              "<h2>s02</h2>\n<p>Записани на 2024-03-05 10:42 (kod.otgovori@zorvik.urok)</p>\n<p>Няма "
              "въведени отговори.</p>"),
          QStringLiteral("<h2>s03</h2>\n<p class=\"problem\">няма файл с отговори</p>")})
        EXPECT_TRUE(page.contains(piece)) << piece.toStdString();
    EXPECT_TRUE(page.indexOf(QStringLiteral("<h2>s01")) < page.indexOf(QStringLiteral("<h2>s02")));
}

// Where a seat folder holds the checks of its programs, each task's row gives the tests passed at its last
// check and the number of checks; a task checked but cleared since gets a row of its own. Seats without
// checks leave the two cells empty; the page says the same under each task.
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
    Outcome o = gather(
        {QStringLiteral("s01"), QStringLiteral("s02"), QStringLiteral("-o"), QStringLiteral("klas.csv")});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(
        QString::fromUtf8(output(QStringLiteral("klas.csv"))),
        QString::fromUtf8(QByteArray("\xEF\xBB\xBF") +
                          u8"Работно място,Време на записа,Задача,Отговор,Успешни тестове при последната "
                          u8"проверка,Брой проверки\r\n"
                          u8"s01,2024-03-05 10:42,1,15,1 от 4,1\r\n"
                          u8"s01,2024-03-05 10:42,3,x,5 от 5,2\r\n"
                          u8"s01,2024-03-05 10:42,2,,не се компилира,1\r\n"
                          u8"s02,2024-03-05 10:42,1,16,,\r\n"));
    o = gather({QStringLiteral("s01"), QStringLiteral("-o"), QStringLiteral("klas.html")});
    EXPECT_TRUE(
        QString::fromUtf8(output(QStringLiteral("klas.html")))
            .contains(QStringLiteral("<h3>Задача 3</h3>\n<p>Последна проверка: 5 от 5 (проверки: 2)</p>\n"
                                     "<pre>x</pre>")));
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
    const QString cannot = QStringLiteral("(файлът otgovori@zorvik.urok не може да бъде прочетен: %1)");
    EXPECT_EQ((*rows)[1], QStringList({"s01", "2024-03-05 10:42", "1", "15"}));
    EXPECT_EQ((*rows)[2], QStringList({"fifo", "", "", cannot.arg(u"това е канал (pipe), а не файл")}));
    EXPECT_EQ((*rows)[3], QStringList({"link", "", "", cannot.arg(u"това е символна връзка, а не файл")}));
    EXPECT_TRUE((*rows)[4][3].contains(QRegularExpression(
        QStringLiteral("по-голям е от \\d+ байта, а никой урок не записва толкова; не е прочетен\\)$"))))
        << (*rows)[4][3].toStdString();
    EXPECT_EQ((*rows)[5], QStringList({"s01-link", "2024-03-05 10:42", "1", "15"}));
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
        EXPECT_EQ(row.size(), 4) << row.join('|').left(200).toStdString();
        for (const QString &field : row)
            for (const QChar c : field)
                EXPECT_TRUE(c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
                    << row.join('|').left(200).toStdString();
    }
    ASSERT_EQ(rows->size(), 7u);
    EXPECT_EQ((*rows)[1], QStringList({"utf8", "2024-03-05 10:42", "1", u8"отговор"}));
    EXPECT_EQ((*rows)[2][3], QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\n\uFFFDя")) << "before the first task";
    EXPECT_EQ((*rows)[3], QStringList({"controls", "2024-03-05 10:42", "1", u8"\uFFFD"}));
    EXPECT_EQ((*rows)[4], QStringList({"cr", "2024-03-05 10:42", "1", "a\nb"}));
    EXPECT_EQ((*rows)[5][3].size(), 130000 * 80 - 1);
    EXPECT_EQ((*rows)[6], QStringList({u8"Урок", "", "", u8"(няма файл с отговори)"}));
}

} // namespace
