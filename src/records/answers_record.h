#pragma once
// The record of the answers typed, kept for the teacher when the student leaves the lesson, and read back
// by zorvik-setup gather.
#include "ui/errors.h"
#include "ui/items.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <functional>
#include <vector>

namespace records {

// The record's two fixed names in the working folder: the first when the task texts are scrambled
// (switch 31 on), the second otherwise.
QString answersRecordName(bool scrambled);

// The records of later runs in a folder that holds one already take names of their own, numbered from 2
// ("otgovori.2@zorvik.urok", "kod.otgovori.2@zorvik.urok"), so that no record is ever replaced; number 1 is
// the first name. Numbers go up to kMaxRecordNumber.
constexpr int kMaxRecordNumber = 9999;
QString answersRecordName(bool scrambled, int number);
// The number of a record's name (1 for either first name), 0 when the name is no record's; *scrambled
// tells which of the two it is.
int answersRecordNumber(const QString &name, bool *scrambled = nullptr);

// A numbered name of a file whose first name is `first`: "otgovori@zorvik.urok" numbered 2 is
// "otgovori.2@zorvik.urok" (the number before the "@", or at the end of a name without one); number 1 is
// `first` itself. numberOfName reads the number back: 1 for `first`, 0 for a name that is none of them.
QString numberedName(const QString &first, int number);
int numberOfName(const QString &name, const QString &first);

// Writes `bytes` as a new file in `folder` under the first free name that `nameOf` gives for the numbers
// from `from` up to kMaxRecordNumber, replacing nothing: a name where anything stands (another run's record,
// a link, a folder) is passed over. Each name is taken by the system in one step (ui::createFile), so two
// copies of the player, on this computer or another, never take the same one. *name is the name written;
// on a failure, the name that failed, and *error why.
bool writeUnderFreeName(const QDir &folder, const std::function<QString(int)> &nameOf, int from,
                        const QByteArray &bytes, QString *name, ui::FileError *error);
// A new answers record: the first name when it is free (the first run's record in a folder), else the
// lowest free numbered name; a name whose companion (records/run_facts.h) stands in the folder is not free.
bool writeNewAnswersRecord(const QDir &folder, bool scrambled, const QByteArray &bytes, QString *name,
                           ui::FileError *error);

// The longest answer the answer box takes, in characters (a line break counts one): as much as one cell of a
// spreadsheet holds, so that every answer reaches the teacher's table whole.
constexpr int kMaxAnswerLength = 32767;

// The largest record that a lesson whose task list `Uslowie_L(0)` has `tasks` items can write: the heading,
// and for each task its line and its answer at the longest, every line break written as CR LF. A file
// larger than this is no record of such a lesson, and is refused by its size before it is read.
qint64 maxRecordBytes(int tasks);

// Whether an answer was typed at all: it holds a character other than blanks and line ends ("15" does; the
// single blank of a task never answered does not).
bool holdsAnAnswer(const QString &answer);

// The record as written: a heading line, then for tasks 1..tasks every answer that holds one under a line
// naming its task; Windows-1251, every line ended by CR LF.
QByteArray answersRecordText(const ui::Items &answers, int tasks);

// One answer read back from a record.
struct RecordedAnswer {
    QString task; // the task's number as the record gives it; empty for text before the first task line
    QString text; // its lines joined by "\n"
};

// The answers of a record's text (already decoded): after its heading line, each task line and the lines
// up to the next one. Lines may end in CR LF, LF or CR. Task numbers rise through a record, so a line of an
// answer that merely looks like a task line (a smaller number) stays in the answer. Text before the first
// task line that is not the heading is kept as an answer without a task, so that nothing is dropped.
std::vector<RecordedAnswer> readAnswersRecord(const QString &text);

} // namespace records
