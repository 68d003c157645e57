#pragma once
// The companion of the answers record: what one run of the lesson did, for the teacher's table, in a form
// a program reads without guessing (UTF-8 JSON with a version number). The record itself keeps its own
// form; an answer holding a line such as "Задача  9" cannot be mistaken here, and every answer stands as it
// was typed. Written beside the record ("otgovori@zorvik.urok.json"), kept with the kept answers while the
// lesson runs, and recovered with them after a kill.
//
//     {
//       "format": "zorvik-run", "version": 1,
//       "student": {"login": "ivan", "name": "Иван Петров", "computer": "pc12"},
//       "lesson": {"id": "TARVO", "version": "0.96", "date": "20091028"},
//       "record": "otgovori@zorvik.urok",
//       "started": "2024-03-05T10:42:00+02:00", "ended": "2024-03-05T11:20:05+02:00",
//       "recovered": false, "last_kept": null,
//       "tasks": [
//         {"task": 1, "label": "01", "condition": "Какво ще изведе ...", "opened": true,
//          "answer": "x = 3", "first_shown": "2024-03-05T10:50:12+02:00", "seconds": 312.4,
//          "hint": true, "timed_out": false, "solution_seen": false, "saved": 2,
//          "checks": {"count": 2, "compiled": true, "passed": 3, "total": 4}},
//         {"task": 2, "label": "02", "condition": "...", "opened": false}
//       ]
//     }
//
// "ended" is null while the lesson runs (the kept copy) and for a run recovered after a kill, whose
// "last_kept" tells when its answers were last kept (the end is not known closer); "saved" is the
// mode of the last "Запис" (1 condition and answer, 2 the answer alone, 3 the author's solution), 0 when
// the task was not saved; "checks" is there once the student's program was checked.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace records {

constexpr int kRunFactsVersion = 1;
// The condition's first line is kept to this many characters: enough to tell tasks apart in a header.
constexpr int kConditionShown = 100;

// The checks of a student's program: how many times it was checked, and how the last one went.
struct ProgramChecks {
    int count = 0;         // 0: never checked
    bool compiled = false; // the last check compiled the program
    int passed = 0;        // of its tests, when it compiled
    int total = 0;
    bool operator==(const ProgramChecks &other) const;
};

struct TaskFacts {
    int task = 0;      // its number, from 1
    QString label;     // as the task list shows it, at most kConditionShown characters
    QString condition; // the first line of its condition, at most kConditionShown characters
    bool opened = false;
    // What follows holds only for a task that was opened.
    QString answer;        // as typed, line breaks as "\n"
    QDateTime firstShown;  // when it was first shown
    double seconds = 0;    // how long it was on screen, in all
    bool hint = false;     // the hint was shown
    bool timedOut = false; // its time ran out
    bool solutionSeen = false;
    int saved = 0; // the mode of the last "Запис", 0 none
    ProgramChecks checks;
    bool operator==(const TaskFacts &other) const;
};

struct RunFacts {
    int version = kRunFactsVersion;
    QString login;    // the student's user on the computer
    QString name;     // the full name the system knows for it; empty when none
    QString computer; // the computer's name
    QString lessonId;
    QString lessonVersion; // as the caption gives it ("0.96")
    QString lessonDate;    // as the configuration gives it ("20091028")
    QString recordName;    // the record it goes with
    QDateTime started;
    QDateTime ended; // null while the lesson runs, and for a run recovered after a kill
    bool recovered = false;
    QDateTime lastKept;           // a recovered run: when its answers were last kept
    std::vector<TaskFacts> tasks; // every task of the lesson, in order
    bool operator==(const RunFacts &other) const;

    // The facts of task t; nullptr when the lesson has no such task.
    TaskFacts *task(int t);
};

// The companion's name beside the record.
QString runFactsName(const QString &recordName);

// The user, the full name and the computer of this process.
void fillStudent(RunFacts &facts);

QByteArray runFactsText(const RunFacts &facts);
// The facts of a companion; nothing when the bytes are not one (*why says why). A later version than this
// program reads is refused; fields it does not know are passed over.
std::optional<RunFacts> parseRunFacts(const QByteArray &bytes, QString *why);

// The largest companion of a lesson of `tasks` tasks (each answer at its longest, every character written
// as an escape); a larger file is refused by its size, unread.
qint64 maxRunFactsBytes(int tasks);

} // namespace records
