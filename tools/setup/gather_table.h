#pragma once
// zorvik-setup gather's table: the runs gathered from the seat folders, laid out as the teacher reads
// them, and written as a workbook (FILE.xlsx), a CSV file or a page to print (FILE.html). All three hold
// the same columns: one row per run of the lesson (a student), one column per task.
#include "records/run_facts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gather {

// How a run stands, as its files in the seat folder tell it.
enum class RunState {
    Finished,   // left with "Изход": its record and companion
    Recovered,  // killed, its record written by the next start from its kept answers
    RecordOnly, // a record without a companion (an older program, or the companion lost)
    Running,    // the lesson runs in the folder now: its kept answers, unfinished
    Unfinished, // kept answers that no record was made of yet (killed, or set aside at a start)
    Unreadable, // a file that could not be read
    Missing,    // no file of the lesson at all
};

// One run in one seat folder, or why there is none.
struct GatheredRun {
    QString folder; // the seat folder as given
    QString file;   // the file it was read from (the record, or the kept answers)
    RunState state = RunState::Missing;
    QString note;             // what could not be read, or text of the record outside any task
    bool facts = false;       // the companion was read: every task's facts are known
    bool checksKnown = false; // the checks of the programs are known (from the companion or a check record)
    records::RunFacts run;
    QDateTime written; // the file's time, where the companion gives none
    QString owner;     // the file's owner, where the companion gives none
};

// The run's state in words, with what could not be read.
QString stateText(const GatheredRun &run);

// A task's column: its number, label and the first line of its condition, from the first run that has it.
struct TaskColumn {
    int task = 0;
    QString label;
    QString condition;
    bool checked = false; // some run checked the task's program: two columns of checks follow its answers
};

// The table: its task columns and its rows, with every cell's text.
class ClassTable {
public:
    explicit ClassTable(std::vector<GatheredRun> runs);

    // The columns before the tasks' (student, user, computer, folder, file, state, start, end, duration).
    static QStringList runHeadings();
    const std::vector<TaskColumn> &tasks() const { return m_tasks; }
    // A task column's heading: "Задача 01" and its condition's first line on a line of its own.
    static QString taskHeading(const TaskColumn &column);

    struct Cell {
        QString text;
        bool mark = false; // a word of the table's own ("(не е отваряна)"), not the student's
    };
    int rows() const { return int(m_runs.size()); }
    const GatheredRun &run(int row) const { return m_runs[size_t(row)]; }
    std::vector<Cell> runCells(int row) const; // the columns of runHeadings
    Cell taskCell(int row, int column) const;
    // A checked task's columns after its answers: the tests passed at its last check, and the number of
    // checks.
    static QStringList checkHeadings(const TaskColumn &column);
    std::vector<Cell> checkCells(int row, int column) const;

    // The second sheet: one row per run and task; nothing for a task the run does not hold.
    static QStringList taskFactHeadings();
    std::optional<std::vector<Cell>> taskFactRow(int row, int column) const;

    // The legend: each column and each word of the table's own, explained.
    static std::vector<QStringList> legend();

private:
    std::vector<GatheredRun> m_runs;
    std::vector<TaskColumn> m_tasks;
};

QByteArray csvTable(const ClassTable &table);
QByteArray htmlPage(const ClassTable &table);
// The workbook's bytes; nothing, and *why, when it could not be made.
std::optional<QByteArray> workbook(const ClassTable &table, QString *why);

} // namespace gather
