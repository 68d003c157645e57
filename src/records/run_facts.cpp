/*
 * Writes a RunFacts as indented JSON and reads it back. runFactsText builds the objects key by
 * key, and taskObject adds the answer fields only for an opened task. parseRunFacts reads the same
 * keys and refuses in four cases: JSON that does not parse, a wrong format tag, a bad or too-new
 * version, or task numbers that are missing or out of order. Everything else is read leniently: a
 * missing string becomes empty, a missing flag false, a missing time invalid, and counts are
 * clamped. Times pass through timeValue and timeOf, so an invalid time becomes null in the file
 * and invalid again when read.
 */
#include "records/run_facts.h"

#include "records/answers_record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <pwd.h>
#include <unistd.h>

namespace records {

namespace {

const QString kFormat = QStringLiteral("zorvik-run");

QJsonValue timeValue(const QDateTime &time) {
    // An invalid time, such as ended while the lesson runs, is written as JSON null.
    if (!time.isValid())
        return QJsonValue::Null;
    // Local time with its offset from UTC: what the teacher's clock said, and when that was.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QDateTime timeOf(const QJsonValue &value) {
    // Null or any other non-string gives an invalid time, as does a string that is not ISO text,
    // so the null timeValue writes reads back unchanged.
    return value.isString() ? QDateTime::fromString(value.toString(), Qt::ISODate) : QDateTime();
}

QJsonObject taskObject(const TaskFacts &t) {
    QJsonObject o{{QStringLiteral("task"), t.task},
                  {QStringLiteral("label"), t.label},
                  {QStringLiteral("condition"), t.condition},
                  {QStringLiteral("opened"), t.opened}};
    // An unopened task keeps only these four keys; reading it fills the other fields with their
    // defaults.
    if (!t.opened)
        return o;
    o.insert(QStringLiteral("answer"), t.answer);
    o.insert(QStringLiteral("first_shown"), timeValue(t.firstShown));
    // Seconds are kept to tenths: 312.44 becomes qRound(3124.4) / 10.0 = 312.4.
    o.insert(QStringLiteral("seconds"), qRound(t.seconds * 10) / 10.0);
    o.insert(QStringLiteral("hint"), t.hint);
    o.insert(QStringLiteral("timed_out"), t.timedOut);
    o.insert(QStringLiteral("solution_seen"), t.solutionSeen);
    o.insert(QStringLiteral("saved"), t.saved);
    // The checks object is left out for a task never checked; reading its absence gives zero
    // counts, the same as the default.
    if (t.checks.count > 0)
        o.insert(QStringLiteral("checks"), QJsonObject{{QStringLiteral("count"), t.checks.count},
                                                       {QStringLiteral("compiled"), t.checks.compiled},
                                                       {QStringLiteral("passed"), t.checks.passed},
                                                       {QStringLiteral("total"), t.checks.total}});
    return o;
}

// A whole number of a field within bounds; `ok` false otherwise.
int whole(const QJsonValue &value, int low, int high, bool *ok) {
    // Non-numbers read as -1, but the isDouble test refuses them whatever the bounds. 2.5 fails
    // the whole-number test, and 0 falls below a low of 1.
    const double d = value.toDouble(-1.0);
    if (!value.isDouble() || d != double(qint64(d)) || d < low || d > high) {
        *ok = false;
        return 0;
    }
    return int(d);
}

} // namespace

bool ProgramChecks::operator==(const ProgramChecks &o) const {
    return count == o.count && compiled == o.compiled && passed == o.passed && total == o.total;
}

bool TaskFacts::operator==(const TaskFacts &o) const {
    // Seconds compare within 0.05, half of the tenth to which writing rounds them.
    return task == o.task && label == o.label && condition == o.condition && opened == o.opened &&
           answer == o.answer && firstShown == o.firstShown && qAbs(seconds - o.seconds) < 0.05 &&
           hint == o.hint && timedOut == o.timedOut && solutionSeen == o.solutionSeen && saved == o.saved &&
           checks == o.checks;
}

bool RunFacts::operator==(const RunFacts &o) const {
    return version == o.version && login == o.login && name == o.name && computer == o.computer &&
           lessonId == o.lessonId && lessonVersion == o.lessonVersion && lessonDate == o.lessonDate &&
           recordName == o.recordName && started == o.started && ended == o.ended &&
           recovered == o.recovered && lastKept == o.lastKept && tasks == o.tasks;
}

TaskFacts *RunFacts::task(int t) {
    // Tasks are numbered from 1, so 0, negatives and numbers past the list give nullptr. The
    // pointer is only good while tasks is not resized.
    if (t < 1 || size_t(t) > tasks.size())
        return nullptr;
    return &tasks[size_t(t - 1)];
}

QString runFactsName(const QString &recordName) {
    return recordName + QStringLiteral(".json");
}

void fillStudent(RunFacts &facts) {
    if (const passwd *pw = ::getpwuid(::geteuid())) {
        facts.login = QString::fromLocal8Bit(pw->pw_name);
        // The full name is the first field of GECOS ("Иван Петров,стая 12,,").
        facts.name = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    } else {
        // Without a passwd entry, the login is the numeric effective user id and the name is left
        // as it was.
        facts.login = QString::number(::geteuid());
    }
    // The buffer is zeroed and one byte is held back, so the host name always ends in a zero.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    facts.computer = QString::fromLocal8Bit(host);
}

QByteArray runFactsText(const RunFacts &f) {
    QJsonArray tasks;
    for (const TaskFacts &t : f.tasks)
        tasks.append(taskObject(t));
    const QJsonObject o{{QStringLiteral("format"), kFormat},
                        {QStringLiteral("version"), f.version},
                        {QStringLiteral("student"), QJsonObject{{QStringLiteral("login"), f.login},
                                                                {QStringLiteral("name"), f.name},
                                                                {QStringLiteral("computer"), f.computer}}},
                        {QStringLiteral("lesson"), QJsonObject{{QStringLiteral("id"), f.lessonId},
                                                               {QStringLiteral("version"), f.lessonVersion},
                                                               {QStringLiteral("date"), f.lessonDate}}},
                        {QStringLiteral("record"), f.recordName},
                        {QStringLiteral("started"), timeValue(f.started)},
                        {QStringLiteral("ended"), timeValue(f.ended)},
                        {QStringLiteral("recovered"), f.recovered},
                        {QStringLiteral("last_kept"), timeValue(f.lastKept)},
                        {QStringLiteral("tasks"), tasks}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<RunFacts> parseRunFacts(const QByteArray &bytes, QString *why) {
    auto refuse = [why](const QString &reason) -> std::optional<RunFacts> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A parse failure gives a null document, and error.offset is the byte where parsing stopped.
    if (document.isNull())
        return refuse(
            QStringLiteral("това не е JSON (байт %1: %2)").arg(error.offset).arg(error.errorString()));
    // A document whose top level is an array gives an empty object here, which then fails the
    // format test.
    const QJsonObject o = document.object();
    if (o.value(QStringLiteral("format")).toString() != kFormat)
        return refuse(QStringLiteral("това не е файл за урока (липсва \"format\": \"%1\")").arg(kFormat));
    bool ok = true;
    RunFacts f;
    // ok starts true and any whole call may clear it. The version must be a whole number from 1 to
    // 1000000.
    f.version = whole(o.value(QStringLiteral("version")), 1, 1000000, &ok);
    if (!ok)
        return refuse(QStringLiteral("версията на файла липсва или не е число"));
    // Versions from 1 up to kRunFactsVersion are read; a later one is refused before any of its
    // fields are read.
    if (f.version > kRunFactsVersion)
        return refuse(QStringLiteral("файлът е във версия %1, а тази програма познава до версия %2")
                          .arg(f.version)
                          .arg(kRunFactsVersion));
    const QJsonObject student = o.value(QStringLiteral("student")).toObject();
    f.login = student.value(QStringLiteral("login")).toString();
    f.name = student.value(QStringLiteral("name")).toString();
    f.computer = student.value(QStringLiteral("computer")).toString();
    const QJsonObject lesson = o.value(QStringLiteral("lesson")).toObject();
    f.lessonId = lesson.value(QStringLiteral("id")).toString();
    f.lessonVersion = lesson.value(QStringLiteral("version")).toString();
    f.lessonDate = lesson.value(QStringLiteral("date")).toString();
    f.recordName = o.value(QStringLiteral("record")).toString();
    f.started = timeOf(o.value(QStringLiteral("started")));
    f.ended = timeOf(o.value(QStringLiteral("ended")));
    f.recovered = o.value(QStringLiteral("recovered")).toBool();
    f.lastKept = timeOf(o.value(QStringLiteral("last_kept")));
    const QJsonArray tasks = o.value(QStringLiteral("tasks")).toArray();
    for (const QJsonValue &value : tasks) {
        const QJsonObject t = value.toObject();
        TaskFacts task;
        task.task = whole(t.value(QStringLiteral("task")), 1, 1000000, &ok);
        // Task numbers must rise strictly but need not be consecutive: 1, 2, 5 is read, while 1,
        // 3, 3 is refused at the third. An element that is not an object reads as empty and so has
        // no number.
        if (!ok || (!f.tasks.empty() && task.task <= f.tasks.back().task))
            return refuse(
                QStringLiteral("задача %1 от списъка е без номер или не е по ред").arg(f.tasks.size() + 1));
        task.label = t.value(QStringLiteral("label")).toString();
        task.condition = t.value(QStringLiteral("condition")).toString();
        task.opened = t.value(QStringLiteral("opened")).toBool();
        task.answer = t.value(QStringLiteral("answer")).toString();
        task.firstShown = timeOf(t.value(QStringLiteral("first_shown")));
        // Out-of-range values are clamped rather than refused: negative seconds become 0, saved is
        // held to 0..3 and the counts to 0 and up.
        task.seconds = qMax(0.0, t.value(QStringLiteral("seconds")).toDouble());
        task.hint = t.value(QStringLiteral("hint")).toBool();
        task.timedOut = t.value(QStringLiteral("timed_out")).toBool();
        task.solutionSeen = t.value(QStringLiteral("solution_seen")).toBool();
        task.saved = qBound(0, t.value(QStringLiteral("saved")).toInt(), 3);
        const QJsonObject checks = t.value(QStringLiteral("checks")).toObject();
        // A missing checks object reads as empty, so each count here is 0 and compiled is false.
        task.checks.count = qMax(0, checks.value(QStringLiteral("count")).toInt());
        task.checks.compiled = checks.value(QStringLiteral("compiled")).toBool();
        task.checks.passed = qMax(0, checks.value(QStringLiteral("passed")).toInt());
        task.checks.total = qMax(0, checks.value(QStringLiteral("total")).toInt());
        f.tasks.push_back(std::move(task));
    }
    return f;
}

qint64 maxRunFactsBytes(int tasks) {
    constexpr qint64 kHeading = 16 * 1024; // the student, the lesson, the times
    constexpr qint64 kEscaped = 6;         // "\u0001" for one character, at the most
    // Per task: its answer, label and condition at their longest, escaped; its keys and the indent.
    const qint64 perTask = kEscaped * (kMaxAnswerLength + 2 * kConditionShown) + 1024;
    // A negative task count is taken as 0, which leaves the 16 KiB heading alone.
    return kHeading + qMax(tasks, 0) * perTask;
}

} // namespace records
