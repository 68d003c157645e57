// The file formats that the player and zorvik-setup share: each written and read by the same code.
#include "fixtures.h"
#include "record_bytes.h"
#include "records/answers_record.h"
#include "records/check_record.h"
#include "records/config_file.h"
#include "records/kept_answers.h"
#include "records/run_facts.h"
#include "records/task_file.h"
#include "ui/cp1251.h"
#include "ui/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTimeZone>
#include <cerrno>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const QString kRecord = QStringLiteral("otgovori@zorvik.urok");

// A short answer ("15", "x=3") counts; one of blanks and line ends alone is no answer.
TEST(AnswersRecord, HoldsEveryAnswerTyped) {
    ui::ItemList answers({QStringLiteral("извън"), QStringLiteral("15"), QStringLiteral("x=3"),
                          QStringLiteral(" "), QStringLiteral("\r\n"), QStringLiteral(" \t\r\n "),
                          QStringLiteral("ред 1\r\nред 2")});
    answers.setItem(7, QStringLiteral("задача седем"));
    EXPECT_EQ(records::answersRecordText(answers, 6), recordHeading() + recordTaskLine(1) + "15\r\n" +
                                                          recordTaskLine(2) + "x=3\r\n" + recordTaskLine(6) +
                                                          "\xF0\xE5\xE4 1\r\n\xF0\xE5\xE4 2\r\n")
        << "item 0 is no task; task 7 is past 6";
    EXPECT_EQ(records::answersRecordText(ui::ItemList(), 25), recordHeading());
}

// What the player writes, the teacher's tool reads back answer by answer, a line that only looks like a task
// line included.
TEST(AnswersRecord, ReadsBackWhatThePlayerWrites) {
    ui::ItemList answers(QStringList(15, QStringLiteral(" ")));
    answers.setItem(2, QStringLiteral("x=3"));
    answers.setItem(5, QStringLiteral("ред 1\r\nЗадача  1\r\n\r\nред 4"));
    answers.setItem(12, QStringLiteral("   "));
    answers.setItem(13, QStringLiteral("Задача"));
    const QString text = ui::fromCp1251(records::answersRecordText(answers, 14));
    const std::vector<records::RecordedAnswer> read = records::readAnswersRecord(text);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].task, QStringLiteral("2"));
    EXPECT_EQ(read[0].text, QStringLiteral("x=3"));
    EXPECT_EQ(read[1].task, QStringLiteral("5"));
    EXPECT_EQ(read[1].text, QStringLiteral("ред 1\nЗадача  1\n\nред 4"))
        << "a smaller number stays in the answer";
    EXPECT_EQ(read[2].task, QStringLiteral("13"));
    EXPECT_EQ(read[2].text, QStringLiteral("Задача"));
}

// Text that is not under a task line is kept, not dropped; any line end ends a line.
TEST(AnswersRecord, KeepsTextBeforeTheFirstTaskAndReadsAnyLineEnd) {
    const std::vector<records::RecordedAnswer> read =
        records::readAnswersRecord(QStringLiteral("бележка\rЗадача  3\nа\r\nб\n"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].task, QString());
    EXPECT_EQ(read[0].text, QStringLiteral("бележка"));
    EXPECT_EQ(read[1].task, QStringLiteral("3"));
    EXPECT_EQ(read[1].text, QStringLiteral("а\nб"));
}

TEST(KeptAnswersFile, OnlyWholeKeptAnswersOfTheLessonAreRead) {
    const QByteArray whole = keptFile2("abc\r\n", "{\"x\": 1}");
    const records::KeptAnswers kept{QStringLiteral("TARVO"), kRecord, "abc\r\n", "{\"x\": 1}"};
    EXPECT_EQ(records::keptAnswersText(kept), whole);
    QString why;
    std::optional<records::KeptAnswers> read =
        records::parseKeptAnswers(whole, QStringLiteral("TARVO"), &why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    EXPECT_EQ(read->recordName, kRecord);
    EXPECT_EQ(read->record, QByteArray("abc\r\n"));
    EXPECT_EQ(read->runFacts, QByteArray("{\"x\": 1}"));
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(records::parseKeptAnswers(whole.left(cut), QStringLiteral("TARVO"), &why)) << cut;
    EXPECT_FALSE(records::parseKeptAnswers(QByteArray(whole).replace("run-bytes: 8", "run-bytes: 7"),
                                           QStringLiteral("TARVO"), &why));
    // A file kept before the companion was: its record all the same.
    read = records::parseKeptAnswers(keptFile("abc\r\n"), QStringLiteral("TARVO"), &why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    EXPECT_EQ(read->record, QByteArray("abc\r\n"));
    EXPECT_EQ(read->runFacts, QByteArray());

    for (qsizetype cut = 0; cut < keptFile("abc\r\n").size(); ++cut)
        EXPECT_FALSE(records::parseKeptAnswers(keptFile("abc\r\n").left(cut), QStringLiteral("TARVO"), &why))
            << cut;
    const struct {
        const char *name;
        QByteArray bytes;
        const char *why;
    } refused[] = {
        {"another lesson's", keptFile("abc", "CIKAL"), "друг урок"},
        {"a name that is not the record's", keptFile("abc", "TARVO", "../TARVO.UFG"), "непознат"},
        {"a length beyond any file", QByteArray(whole).replace("bytes: 5", "bytes: 99999999999999999999"),
         "повредено"},
        {"a companion's length beyond the file",
         QByteArray(whole).replace("run-bytes: 8", "run-bytes: 9223372036854775807"), "непълен"},
        {"a negative length", QByteArray(whole).replace("bytes: 5", "bytes: -1"), "повредено"},
        {"more after the end", whole + "x", "непълен"},
        {"something else", "Има въведен текст", "не са запазени"},
        // What the heading holds is shown so that it can neither cut the line nor hide a byte.
        {"a NUL and a line end in the lesson's name", keptFile("abc", QByteArray("TA\0R\rVO", 7)),
         "друг урок (TA\\x00R\\x0DVO)"},
        {"a lesson's name that is not UTF-8", keptFile("abc", "\xD3\xF0\xEE\xEA"),
         "друг урок (\\xD3\\xF0\\xEE\\xEA)"},
        {"a heading line longer than any heading's", keptFile("abc", QByteArray(5000, 'T')),
         "повредено: ред 2 е по-дълъг от 4096 байта"},
        {"a first line longer than any heading's",
         "Zorvik kept answers 2" + QByteArray(5000, ' ') + "\n" + whole,
         "повредено: ред 1 е по-дълъг от 4096 байта"},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(records::parseKeptAnswers(r.bytes, QStringLiteral("TARVO"), &why)) << r.name;
        EXPECT_TRUE(why.contains(QString::fromUtf8(r.why))) << r.name << ": " << why.toStdString();
    }
}

// The checks of a run follow the record in the kept answers, and come back whole; a file without them (an
// earlier version's, or a run without a check) is read as before.
TEST(KeptAnswersFile, KeepsTheChecksAfterTheRecord) {
    const QByteArray checks = "checks\r\nend\r\n"; // bytes that look like the file's own lines
    const records::KeptAnswers kept{QStringLiteral("TARVO"), kRecord, "abc\r\n", {}, checks};
    const QByteArray whole = records::keptAnswersText(kept);
    EXPECT_EQ(whole, keptFile("abc\r\n").replace("\nend\n", "\nchecks: 13\n\nchecks\r\nend\r\n\nend\n"));
    QString why;
    const std::optional<records::KeptAnswers> read =
        records::parseKeptAnswers(whole, QStringLiteral("TARVO"), &why);
    ASSERT_TRUE(read.has_value()) << why.toStdString();
    EXPECT_EQ(read->record, QByteArray("abc\r\n"));
    EXPECT_EQ(read->checks, checks);
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(records::parseKeptAnswers(whole.left(cut), QStringLiteral("TARVO"), &why)) << cut;
    EXPECT_FALSE(records::parseKeptAnswers(QByteArray(whole).replace("checks: 13", "checks: 14"),
                                           QStringLiteral("TARVO"), &why));
    EXPECT_TRUE(records::parseKeptAnswers(keptFile("abc"), QStringLiteral("TARVO"), &why)->checks.isEmpty());
}

// The checks for the teacher, in Windows-1251 with CR LF, read back as written; lines that are no check
// (a heading, an edit by hand) are passed over.
TEST(CheckRecord, WrittenAsTheTeacherReadsItAndReadBack) {
    const QDateTime at(QDate(2026, 12, 13), QTime(13, 22, 48));
    const std::vector<records::CheckEntry> checks = {
        {1, at, true, 3, 5}, {2, at.addSecs(133), false, 0, 0}, {12, at.addSecs(300), true, 0, 0}};
    const QByteArray text = records::checkRecordText(checks);
    EXPECT_EQ(text, checkRecordHeading() + checkLine(1, "2026-12-13 13:22:48", passedOf(3, 5)) +
                        checkLine(2, "2026-12-13 13:25:01", notCompiled()) +
                        checkLine(12, "2026-12-13 13:27:48", passedOf(0, 0)));
    EXPECT_EQ(records::readCheckRecord(text), checks);
    EXPECT_EQ(records::readCheckRecord("garbage\n" + QByteArray(text).replace("\r\n", "\n") + "\xC7\xE0 x\n"),
              checks);
    const std::map<int, records::TaskChecks> byTask =
        records::checksByTask({{1, at, false, 0, 0}, {2, at, true, 1, 1}, {1, at.addSecs(9), true, 4, 5}});
    EXPECT_EQ(byTask.at(1).count, 2);
    EXPECT_EQ(records::checkOutcome(byTask.at(1).last), QStringLiteral("4 от 5"));
    EXPECT_EQ(byTask.at(2).count, 1);
}

// A new record replaces nothing that stands at a name (an earlier record, a link, a folder): it takes the
// first name when that is free, else the lowest free number; the scrambled names are counted apart.
TEST(AnswersRecordFile, ANewRecordTakesAFreeNameAndReplacesNothing) {
    const struct {
        const char *trace;
        std::vector<const char *> taken; // a folder where the name ends in "/", a link where it ends in "@"
        bool scrambled;
        const char *written;
    } cases[] = {
        {"an empty folder", {}, false, "otgovori@zorvik.urok"},
        {"one earlier record", {"otgovori@zorvik.urok"}, false, "otgovori.2@zorvik.urok"},
        {"a gap is filled",
         {"otgovori@zorvik.urok", "otgovori.3@zorvik.urok"},
         false,
         "otgovori.2@zorvik.urok"},
        {"a link and a folder",
         {"otgovori@zorvik.urok@", "otgovori.2@zorvik.urok/"},
         false,
         "otgovori.3@zorvik.urok"},
        {"the other kind of record", {"otgovori@zorvik.urok"}, true, "kod.otgovori@zorvik.urok"},
        {"a companion whose record is gone", {"otgovori@zorvik.urok.json"}, false, "otgovori.2@zorvik.urok"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        QTemporaryDir dir, outside;
        const QDir folder(dir.path());
        const QString target = outside.filePath(QStringLiteral("target"));
        for (QString name : c.taken) {
            if (name.endsWith(QLatin1Char('/')))
                ASSERT_TRUE(folder.mkdir(name.chopped(1)));
            else if (name.endsWith(QLatin1Char('@')))
                ASSERT_TRUE(QFile::link(target, folder.filePath(name.chopped(1)))); // dangling
            else
                ASSERT_TRUE(ui::createFile(folder, name, "earlier", nullptr));
        }
        QString name;
        ui::FileError error;
        ASSERT_TRUE(records::writeNewAnswersRecord(folder, c.scrambled, "new", &name, &error))
            << error.number;
        EXPECT_EQ(name, QLatin1String(c.written));
        EXPECT_EQ(ui::readFile(folder, name), QByteArray("new"));
        for (QString taken : c.taken)
            if (!taken.endsWith(QLatin1Char('/')) && !taken.endsWith(QLatin1Char('@')))
                EXPECT_EQ(ui::readFile(folder, taken), QByteArray("earlier")) << taken.toStdString();
        EXPECT_FALSE(QFile::exists(target)) << "no link followed";
    }
}

// A record that cannot be written whole (a full disk) leaves no part of itself behind under its name.
TEST(AnswersRecordFile, AFailedWriteLeavesNoFile) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QString name;
    ui::FileError error;
    {
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.set());
        EXPECT_FALSE(records::writeNewAnswersRecord(folder, false, QByteArray(4000, 'x'), &name, &error));
    }
    EXPECT_EQ(error.number, EFBIG);
    EXPECT_EQ(name, kRecord);
    EXPECT_TRUE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A folder's first record keeps its name; later ones are numbered from 2, and only names written so are
// taken for records (or kept answers) of the program.
TEST(AnswersRecord, LaterRecordsAreNumbered) {
    EXPECT_EQ(records::answersRecordName(false, 1), QStringLiteral("otgovori@zorvik.urok"));
    EXPECT_EQ(records::answersRecordName(false, 2), QStringLiteral("otgovori.2@zorvik.urok"));
    EXPECT_EQ(records::answersRecordName(true, 17), QStringLiteral("kod.otgovori.17@zorvik.urok"));
    EXPECT_EQ(records::checkRecordName(2), QStringLiteral("proverki.2@zorvik.urok"));
    EXPECT_EQ(records::checkRecordNumber(QStringLiteral("proverki.2@zorvik.urok")), 2);
    EXPECT_EQ(records::checkRecordNumber(QStringLiteral("otgovori.2@zorvik.urok")), 0);
    const struct {
        const char *name;
        int number;
        bool scrambled;
    } cases[] = {{"otgovori@zorvik.urok", 1, false},        {"kod.otgovori@zorvik.urok", 1, true},
                 {"otgovori.2@zorvik.urok", 2, false},      {"kod.otgovori.9999@zorvik.urok", 9999, true},
                 {"otgovori.1@zorvik.urok", 0, false},      {"otgovori.02@zorvik.urok", 0, false},
                 {"otgovori.+3@zorvik.urok", 0, false},     {"otgovori.10000@zorvik.urok", 0, false},
                 {"otgovori.2@zorvik.urok.json", 0, false}, {"otgovori@zorvik.urok.bak", 0, false},
                 {"xotgovori.2@zorvik.urok", 0, false}};
    for (const auto &c : cases) {
        bool scrambled = !c.scrambled;
        EXPECT_EQ(records::answersRecordNumber(QLatin1String(c.name), &scrambled), c.number) << c.name;
        if (c.number > 0)
            EXPECT_EQ(scrambled, c.scrambled) << c.name;
    }
    QString lesson;
    EXPECT_EQ(records::keptAnswersName(QStringLiteral("TARVO"), 3),
              QStringLiteral("TARVO.pazeni-otgovori.3"));
    EXPECT_EQ(records::keptAnswersNumber(QStringLiteral("TARVO.pazeni-otgovori"), &lesson), 1);
    EXPECT_EQ(lesson, QStringLiteral("TARVO"));
    EXPECT_EQ(records::keptAnswersNumber(QStringLiteral("CIKLI.pazeni-otgovori.12"), &lesson), 12);
    EXPECT_EQ(lesson, QStringLiteral("CIKLI"));
    for (const char *none : {"TARVO.pazeni-otgovori.1", "TARVO.pazeni-otgovori.x", ".pazeni-otgovori",
                             "TARVO.pazeni-otgovori.backup", "TARVO.UFG"})
        EXPECT_EQ(records::keptAnswersNumber(QLatin1String(none)), 0) << none;
}

// Two digits; a lesson of more than 99 tasks names tasks 100.. with all their digits, so that task 112 does
// not overwrite the file of task 12.
TEST(TaskFile, NamesCarryTheTaskOnTwoDigits) {
    const struct {
        int task;
        const char *name;
    } cases[] = {{1, "TARVO_01.TXT"},    {7, "TARVO_07.TXT"},  {10, "TARVO_10.TXT"},   {12, "TARVO_12.TXT"},
                 {25, "TARVO_25.TXT"},   {99, "TARVO_99.TXT"}, {112, "TARVO_112.TXT"}, {100, "TARVO_100.TXT"},
                 {999, "TARVO_999.TXT"}, {0, "TARVO_00.TXT"}};
    for (const auto &c : cases)
        EXPECT_EQ(records::Task_File_Name(QStringLiteral("TARVO"), c.task), QLatin1String(c.name)) << c.task;
}

TEST(ConfigText, DecodesItsLengthAndNeverReadsPastTheField) {
    config::Config_Record r;
    EXPECT_EQ(config::Decode_Config_Text(r), QString());
    ASSERT_TRUE(config::encodeText(QStringLiteral("Урок_15-знака!!"), r));
    EXPECT_EQ(config::Decode_Config_Text(r), QStringLiteral("Урок_15-знака!!"));
    r.Record_Text[0] = 200; // longer than the field: the 15 characters it holds
    EXPECT_EQ(config::Decode_Config_Text(r), QStringLiteral("Урок_15-знака!!"));
    EXPECT_FALSE(config::encodeText(QStringLiteral("шестнадесет_зн16"), r));
    EXPECT_FALSE(config::encodeText(QStringLiteral("日本"), r));
    // The key of position j is (j + 7) mod 251.
    config::Config_Record t;
    config::encodeText(QStringLiteral("A"), t);
    EXPECT_EQ(t.Record_Text[1], 'A' ^ 8);
}

TEST(ConfigText, RecordsReadLittleEndian) {
    QByteArray file(config::kFileSize, '\0');
    file[100] = char(0xFE);
    file[101] = char(0xFF); // record 2, value 0: -2
    file[180] = 0x10;
    file[183] = char(0x80); // record 2, number: 0x80000010
    const config::Config_Record r = config::readRecord(file, 2);
    EXPECT_EQ(r.Task_Values[0], -2);
    EXPECT_EQ(r.Record_Number, int32_t(0x80000010u));
    QByteArray back(config::kRecordSize, '\0');
    config::writeRecord(r, back.data());
    EXPECT_EQ(back, file.mid(100, 100));
}

// The companion's bytes, as a program reading them sees them: UTF-8, every answer as typed (a line that
// looks like the record's task line included), a task never opened without the fields of an opened one.
TEST(RunFacts, TheCompanionIsVersionedJson) {
    records::RunFacts f;
    f.login = QStringLiteral("ivan");
    f.name = QStringLiteral("Иван Петров");
    f.computer = QStringLiteral("pc12");
    f.lessonId = QStringLiteral("TARVO");
    f.lessonVersion = QStringLiteral("0.96");
    f.lessonDate = QStringLiteral("20091028");
    f.recordName = QStringLiteral("otgovori@zorvik.urok");
    const QTimeZone sofia(2 * 3600);
    f.started = QDateTime(QDate(2024, 3, 5), QTime(10, 42), sofia);
    records::TaskFacts one{1, QStringLiteral("01"), QStringLiteral("Какво ще изведе"), true};
    one.answer = QStringLiteral("x = 3\nЗадача  9\n\"да\"");
    one.firstShown = QDateTime(QDate(2024, 3, 5), QTime(10, 50, 12), sofia);
    one.seconds = 312.44;
    one.hint = true;
    one.saved = 2;
    one.checks = {2, true, 3, 4};
    f.tasks = {one, {2, QStringLiteral("02"), QStringLiteral("Цикъл"), false}};
    const QByteArray text = records::runFactsText(f);
    EXPECT_EQ(text, QByteArray(u8R"({
    "ended": null,
    "format": "zorvik-run",
    "last_kept": null,
    "lesson": {
        "date": "20091028",
        "id": "TARVO",
        "version": "0.96"
    },
    "record": "otgovori@zorvik.urok",
    "recovered": false,
    "started": "2024-03-05T10:42:00+02:00",
    "student": {
        "computer": "pc12",
        "login": "ivan",
        "name": "Иван Петров"
    },
    "tasks": [
        {
            "answer": "x = 3\nЗадача  9\n\"да\"",
            "checks": {
                "compiled": true,
                "count": 2,
                "passed": 3,
                "total": 4
            },
            "condition": "Какво ще изведе",
            "first_shown": "2024-03-05T10:50:12+02:00",
            "hint": true,
            "label": "01",
            "opened": true,
            "saved": 2,
            "seconds": 312.4,
            "solution_seen": false,
            "task": 1,
            "timed_out": false
        },
        {
            "condition": "Цикъл",
            "label": "02",
            "opened": false,
            "task": 2
        }
    ],
    "version": 1
}
)"));
    QString why;
    const std::optional<records::RunFacts> back = records::parseRunFacts(text, &why);
    ASSERT_TRUE(back.has_value()) << why.toStdString();
    EXPECT_TRUE(*back == f);

    // Any character an answer can hold comes back as it was; the largest companion a lesson can write is
    // within the size its readers accept.
    records::RunFacts largest = f;
    largest.tasks = {
        {1, QString(records::kConditionShown, QChar(1)), QString(records::kConditionShown, QChar(2)), true}};
    largest.tasks[0].answer = QString(records::kMaxAnswerLength, QChar(3));
    const QByteArray big = records::runFactsText(largest);
    EXPECT_LE(big.size(), records::maxRunFactsBytes(1));
    EXPECT_EQ(records::parseRunFacts(big, &why)->tasks[0].answer, largest.tasks[0].answer);

    const struct {
        const char *name;
        QByteArray bytes;
        const char *why;
    } refused[] = {
        {"not JSON", "Има въведен текст", "не е JSON"},
        {"another JSON file", R"({"name": "x"})", "не е файл за урока"},
        {"a later version", R"({"format": "zorvik-run", "version": 2})", "версия 2"},
        {"no version", R"({"format": "zorvik-run"})", "версията"},
        {"tasks out of order",
         R"({"format": "zorvik-run", "version": 1, "tasks": [{"task": 2}, {"task": 1}]})", "не е по ред"},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(records::parseRunFacts(r.bytes, &why)) << r.name;
        EXPECT_TRUE(why.contains(QString::fromUtf8(r.why))) << r.name << ": " << why.toStdString();
    }
    // A field of a later program is passed over.
    EXPECT_TRUE(records::parseRunFacts(R"({"format": "zorvik-run", "version": 1, "mood": "good"})", &why));
}

} // namespace
