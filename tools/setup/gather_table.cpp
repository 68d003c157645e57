/*
 * Turns the gathered runs of a class into one table and writes it as CSV, as a printable HTML page
 * or as an xlsx workbook. ClassTable keeps the runs in order and builds one column per task number
 * found in any run, sorted by number. Its cell methods give each cell a text and a `mark` flag,
 * and the three writers walk rows and columns the same way: the nine run cells first, then for
 * each task its answer, followed by two check cells when any run checked that task. The workbook
 * is built with libxlsxwriter in a temporary folder and returned as bytes.
 */
#include "gather_table.h"

#include "records/answers_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <xlsxwriter.h>

namespace gather {

namespace {

// Placeholder texts that stand in a task cell instead of an answer. They are returned with `mark`
// set so the writers show them apart from typed text, and the legend explains them under the same
// strings.
const QString kNotOpened = QStringLiteral("(не е отваряна)");
const QString kBlank = QStringLiteral("(празен отговор)");
const QString kNotInRecord = QStringLiteral("(няма в записа)");

} // namespace

// An unreadable row with a note shows just the note, since the note already says why. Any other
// state gets its text followed by ": note" when there is one. For example, RecordOnly with a note
// about loose text gives "само запис, без подробности: текст преди първата задача: …".
QString stateText(const GatheredRun &r) {
    if (r.state == RunState::Unreadable && !r.note.isEmpty())
        return r.note;
    QString text;
    switch (r.state) {
    case RunState::Finished:
        text = QStringLiteral("завършен");
        break;
    case RunState::Recovered:
        text = QStringLiteral("възстановен след прекъсване");
        break;
    case RunState::RecordOnly:
        text = QStringLiteral("само запис, без подробности");
        break;
    case RunState::Running:
        text = QStringLiteral("урокът още върви (незавършен)");
        break;
    case RunState::Unfinished:
        text = QStringLiteral("незавършен: спрян без „Изход“, запис не е направен");
        break;
    case RunState::Unreadable:
        text = QStringLiteral("не може да бъде прочетен");
        break;
    case RunState::Missing:
        text = QStringLiteral("няма файл с отговори");
        break;
    }
    return r.note.isEmpty() ? text : text + QStringLiteral(": ") + r.note;
}

namespace {

// An invalid time gives an empty cell rather than a placeholder; valid times are shown in local
// time to the minute.
QString timeText(const QDateTime &t) {
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

// Seconds as h:mm:ss, or m:ss below an hour.
QString lengthText(qint64 seconds) {
    // A negative length, with the end before the start, gives an empty cell.
    if (seconds < 0)
        return QString();
    // Example: 3725 seconds gives h=1, m=2, s=5, so the minutes are padded to two digits and the
    // result is "1:02:05". 125 seconds gives h=0, so the minutes take a width of 1 and the result
    // is "2:05".
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QString ms =
        QStringLiteral("%1:%2").arg(m, h > 0 ? 2 : 1, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QString::number(h) + QLatin1Char(':') + ms : ms;
}

QString yesNo(bool value) {
    return value ? QStringLiteral("да") : QStringLiteral("не");
}

// Modes 1 to 3 name how the task was last saved; 0 and any other value read as "не".
QString savedText(int mode) {
    switch (mode) {
    case 1:
        return QStringLiteral("условие+решение");
    case 2:
        return QStringLiteral("само решение");
    case 3:
        return QStringLiteral("решение на автора");
    default:
        return QStringLiteral("не");
    }
}

// No checks gives an empty cell. A last check that did not compile says so; otherwise the passed
// and total tests are shown, e.g. "3 от 5".
QString checksText(const records::ProgramChecks &c) {
    if (c.count == 0)
        return QString();
    return c.compiled ? QStringLiteral("%1 от %2").arg(c.passed).arg(c.total)
                      : QStringLiteral("не се компилира");
}

// The task's facts in a run; nullptr when the run does not hold it.
const records::TaskFacts *factsOf(const GatheredRun &r, int task) {
    for (const records::TaskFacts &t : r.run.tasks)
        if (t.task == task)
            return &t;
    return nullptr;
}

} // namespace

// The map keys the columns by task number, so the columns come out ascending and form the union of
// the tasks of all runs, whichever lessons they came from.
ClassTable::ClassTable(std::vector<GatheredRun> runs) : m_runs(std::move(runs)) {
    std::map<int, TaskColumn> columns;
    for (const GatheredRun &r : m_runs)
        for (const records::TaskFacts &t : r.run.tasks) {
            TaskColumn &c = columns[t.task];
            c.task = t.task;
            // A lesson's labels may end in blanks, which a heading does not need.
            if (c.label.isEmpty() && r.facts)
                c.label = t.label.trimmed(), c.condition = t.condition;
            // A task column is marked checked as soon as any run has at least one check for it;
            // that adds its two check columns in every writer.
            c.checked = c.checked || t.checks.count > 0;
        }
    for (auto &[task, column] : columns) {
        // A task that no run with facts named is headed by its zero-padded number, e.g. 7 becomes
        // "07".
        if (column.label.isEmpty())
            column.label = QString::number(task).rightJustified(2, QLatin1Char('0'));
        m_tasks.push_back(column);
    }
}

// Nine headings, in the same order as the nine cells of runCells. The HTML page finds the state at
// index 5, and the workbook gives exactly nine widths for them.
QStringList ClassTable::runHeadings() {
    return {QStringLiteral("Ученик"), QStringLiteral("Потребител"), QStringLiteral("Компютър"),
            QStringLiteral("Папка"),  QStringLiteral("Файл"),       QStringLiteral("Състояние"),
            QStringLiteral("Начало"), QStringLiteral("Край"),       QStringLiteral("Продължителност")};
}

QString ClassTable::taskHeading(const TaskColumn &column) {
    const QString heading = QStringLiteral("Задача ") + column.label;
    // The condition goes on a second line of the heading; the HTML page turns that line break into
    // <br>.
    return column.condition.isEmpty() ? heading : heading + QLatin1Char('\n') + column.condition;
}

// Builds the nine cells that describe one run.
std::vector<ClassTable::Cell> ClassTable::runCells(int row) const {
    const GatheredRun &r = m_runs[size_t(row)];
    // Without facts the login is the owner of the file, and the student's name falls back to the
    // login.
    const QString login = r.facts ? r.run.login : r.owner;
    const QString student = r.facts && !r.run.name.isEmpty() ? r.run.name : login;
    const QDateTime start = r.run.started;
    QDateTime end = r.run.ended;
    QString endText;
    // For a recovered run with no recorded end, the last keeping of its answers stands as the end
    // and is labelled as such. For runs without facts, the file's modification time is used
    // instead.
    if (!end.isValid() && r.state == RunState::Recovered && r.run.lastKept.isValid()) {
        end = r.run.lastKept; // the end is not known closer than the answers' last keeping
        endText = timeText(end) + QStringLiteral(" (последно запазване)");
    } else if (!end.isValid() && !r.facts && r.written.isValid()) {
        end = r.written;
    }
    if (endText.isEmpty())
        endText = timeText(end);
    // A length is shown only when both the start and the end are known.
    const QString length = start.isValid() && end.isValid() ? lengthText(start.secsTo(end)) : QString();
    return {{student},      {login},           {r.run.computer}, {r.folder}, {r.file},
            {stateText(r)}, {timeText(start)}, {endText},        {length}};
}

ClassTable::Cell ClassTable::taskCell(int row, int column) const {
    const GatheredRun &r = m_runs[size_t(row)];
    const records::TaskFacts *t = factsOf(r, m_tasks[size_t(column)].task);
    // A missing or unreadable row leaves every task cell empty.
    if (r.state == RunState::Missing || r.state == RunState::Unreadable)
        return {};
    // A run with facts lists the tasks of its own lesson, so a task absent from it belongs to
    // another lesson and stays blank. A bare record may just not have recorded it, which is
    // marked.
    if (!t)
        return r.facts ? Cell{} : Cell{kNotInRecord, true}; // a task of another lesson, or not recorded
    if (!t->opened)
        return {kNotOpened, true};
    // An answer that records::holdsAnAnswer rejects shows the blank-answer marker rather than the
    // text itself.
    if (!records::holdsAnAnswer(t->answer))
        return {kBlank, true};
    return {t->answer};
}

// Two headings, matching the order of checkCells: the result of the last check, then the number of
// checks.
QStringList ClassTable::checkHeadings(const TaskColumn &column) {
    const QString task = QStringLiteral("Задача ") + column.label;
    return {task + QStringLiteral("\nуспешни тестове при последната проверка"),
            task + QStringLiteral("\nброй проверки")};
}

std::vector<ClassTable::Cell> ClassTable::checkCells(int row, int column) const {
    const records::TaskFacts *t = factsOf(m_runs[size_t(row)], m_tasks[size_t(column)].task);
    // Always two cells, even when empty, so every row keeps the same number of columns after a
    // checked task.
    if (!t || t->checks.count == 0)
        return {{}, {}};
    return {{checksText(t->checks)}, {QString::number(t->checks.count)}};
}

// Fourteen headings. taskFactRow fills the first five from the run and the task, and up to nine
// more from the task's facts.
QStringList ClassTable::taskFactHeadings() {
    return {
        QStringLiteral("Ученик"),          QStringLiteral("Потребител"),        QStringLiteral("Папка"),
        QStringLiteral("Задача"),          QStringLiteral("Условие"),           QStringLiteral("Отворена"),
        QStringLiteral("Първо показване"), QStringLiteral("Време на екрана"),   QStringLiteral("Упътване"),
        QStringLiteral("Времето изтече"),  QStringLiteral("Решение на автора"), QStringLiteral("Запис"),
        QStringLiteral("Проверки"),        QStringLiteral("Последна проверка")};
}

// Builds one row for the sheet of tasks.
std::optional<std::vector<ClassTable::Cell>> ClassTable::taskFactRow(int row, int column) const {
    const GatheredRun &r = m_runs[size_t(row)];
    const TaskColumn &c = m_tasks[size_t(column)];
    const records::TaskFacts *t = factsOf(r, c.task);
    // No row for a task the run does not hold, or for a missing or unreadable run. The sheet of
    // tasks therefore has a line only per run and task that exist.
    if (!t || r.state == RunState::Missing || r.state == RunState::Unreadable)
        return std::nullopt;
    const std::vector<Cell> who = runCells(row);
    std::vector<Cell> cells{who[0], who[1], {r.folder}, {c.label}, {c.condition}};
    // Both branches fill nine more cells: 1 "да" plus either 6 unknowns and the 2 check cells when
    // checks are known, or 8 unknowns when they are not.
    if (!r.facts) {
        // A record alone tells only that the task was answered; a check record beside it, its checks.
        cells.push_back({QStringLiteral("да")});
        for (int i = 0; i < (r.checksKnown ? 6 : 8); ++i)
            cells.push_back({QStringLiteral("(неизвестно)"), true});
        if (r.checksKnown)
            cells.insert(cells.end(), {{t->checks.count > 0 ? QString::number(t->checks.count) : QString()},
                                       {checksText(t->checks)}});
    } else if (!t->opened) {
        cells.push_back({QStringLiteral("не")});
    } else {
        cells.insert(cells.end(), {{QStringLiteral("да")},
                                   {timeText(t->firstShown)},
                                   {lengthText(qRound64(t->seconds))},
                                   {yesNo(t->hint)},
                                   {yesNo(t->timedOut)},
                                   {yesNo(t->solutionSeen)},
                                   {savedText(t->saved)},
                                   {t->checks.count > 0 ? QString::number(t->checks.count) : QString()},
                                   {checksText(t->checks)}});
    }
    return cells;
}

// Pairs of a term and its meaning, written as the workbook's third sheet. The marker constants are
// reused so the legend matches the cells word for word.
std::vector<QStringList> ClassTable::legend() {
    return {
        {QStringLiteral("Лист „Отговори“"),
         QStringLiteral("Един ред за всяко пускане на урока (ученик), една колона за "
                        "всяка задача; в заглавието ѝ — номерът и първият ред от условието.")},
        {QStringLiteral("Лист „По задачи“"),
         QStringLiteral("Един ред за всеки ученик и задача: кога е показана за пръв "
                        "път, колко време е стояла на екрана, упътване, изтекло време, "
                        "решение на автора, запис и проверки на програмата.")},
        {QStringLiteral("Ученик, Потребител"),
         QStringLiteral("Пълното име, което компютърът знае за потребителя, и "
                        "потребителското име. Без подробности — собственикът на "
                        "файла.")},
        {QStringLiteral("Компютър"), QStringLiteral("Името на компютъра, на който е вървял урокът.")},
        {QStringLiteral("Папка, Файл"),
         QStringLiteral("Папката на работното място и файлът, от който е редът.")},
        {QStringLiteral("Начало, Край, Продължителност"),
         QStringLiteral(
             "Кога е започнал и кога е завършил урокът („Изход“). След прекъсване краят не е известен: "
             "дадено е последното запазване на отговорите.")},
        {QStringLiteral("завършен"), QStringLiteral("Ученикът е излязъл с „Изход“.")},
        {QStringLiteral("възстановен след прекъсване"),
         QStringLiteral("Програмата е спряна без „Изход“ (изключен компютър, прекъсната програма); записът е "
                        "направен при следващото стартиране от запазените отговори.")},
        {QStringLiteral("само запис, без подробности"),
         QStringLiteral(
             "Има само файлът с отговорите (от по-стара програма): не се знае коя задача е отваряна.")},
        {QStringLiteral("урокът още върви"),
         QStringLiteral("В тази папка урокът е отворен сега: показано е запазеното до момента. Съберете "
                        "отговорите отново, когато ученикът излезе.")},
        {QStringLiteral("незавършен"),
         QStringLiteral("Запазени отговори, от които още не е направен запис: урокът е спрян без „Изход“ или "
                        "отговорите са отделени при стартиране. Записът се прави при следващото стартиране в "
                        "папката; показано е запазеното.")},
        {kNotOpened, QStringLiteral("Задачата не е отваряна.")},
        {kBlank, QStringLiteral("Задачата е отваряна, но отговорът е празен.")},
        {kNotInRecord,
         QStringLiteral("Във файла с отговорите няма отговор на задачата (без подробности не се знае "
                        "дали е отваряна).")},
        {QStringLiteral("Запис"),
         QStringLiteral("Последният запис на задачата във файл: условие+решение, само решение "
                        "или решение на автора.")},
        {QStringLiteral("Проверки, Последна проверка"),
         QStringLiteral("Колко пъти е проверена програмата на ученика и как е минала последната проверка: "
                        "колко от тестовете са минали или че програмата не се компилира. В лист „Отговори“ "
                        "след отговорите на задача с проверени програми стоят две колони: успешните тестове "
                        "при последната проверка и броят на проверките.")},
        {QStringLiteral("Отговорите"),
         QStringLiteral("Всеки отговор е текст точно както е въведен; знак, който "
                        "таблицата не може да покаже, е заменен с „\uFFFD“.")},
    };
}

// ---- CSV -----------------------------------------------------------------------------------------------

namespace {

// A spreadsheet reads a cell that begins with "=", "@", or "+"/"-" before something other than a number as
// a formula; such a cell gets a leading apostrophe, so that what a student typed is shown, never run. (A CSV
// cannot say "this is text"; the workbook can, and there every answer stands as typed.)
QString safeCell(const QString &cell) {
    // An empty cell cannot start a formula.
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.at(0);
    // A leading tab is prefixed as well.
    bool formula = first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t');
    // A sign followed by a number stays as it is. For example "-5" and "+ 3" (trimmed to "3") are
    // left unchanged, while "-x" and a lone "+" become "'-x" and "'+".
    if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        bool number = false;
        cell.mid(1).trimmed().toDouble(&number);
        formula = !number;
    }
    return formula ? QLatin1Char('\'') + cell : cell;
}

QString csvField(const QString &text) {
    const QString cell = safeCell(text);
    // A field is quoted only when it holds a comma, a quote, a line break or a semicolon. Inside
    // the quotes each quote is doubled, so a"b becomes "a""b".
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
    // Each row ends in CRLF, line breaks inside quoted fields stay as they were.
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

// The headings follow the same order as the fields of each row. For example, a checked task 1 and
// an unchecked task 2 give 9 + 3 + 1 = 13 columns.
QByteArray csvTable(const ClassTable &table) {
    QStringList headings = ClassTable::runHeadings();
    for (const TaskColumn &c : table.tasks()) {
        headings << ClassTable::taskHeading(c);
        if (c.checked)
            headings << ClassTable::checkHeadings(c);
    }
    // A byte-order mark leads the file, followed by the UTF-8 text.
    QString out = QChar(0xFEFF) + csvRow(headings);
    for (int row = 0; row < table.rows(); ++row) {
        QStringList fields;
        for (const ClassTable::Cell &c : table.runCells(row))
            fields << c.text;
        for (int column = 0; column < int(table.tasks().size()); ++column) {
            fields << table.taskCell(row, column).text;
            if (table.tasks()[size_t(column)].checked)
                for (const ClassTable::Cell &c : table.checkCells(row, column))
                    fields << c.text;
        }
        out += csvRow(fields);
    }
    return out.toUtf8();
}

// ---- HTML ----------------------------------------------------------------------------------------------

QByteArray htmlPage(const ClassTable &table) {
    // Every text is HTML-escaped; marked cells are wrapped in a span of class "mark" so they show
    // grey and italic.
    auto e = [](const QString &s) { return s.toHtmlEscaped(); };
    auto cell = [&](const ClassTable::Cell &c) {
        return c.mark ? QStringLiteral("<span class=\"mark\">%1</span>").arg(e(c.text)) : e(c.text);
    };
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n<title>Отговори на "
        "класа</title>\n<style>\nbody { font-family: sans-serif; margin: 1.5em; }\n"
        "section { border-top: 2px solid #444; margin-top: 1.5em; }\n"
        "section + section { break-before: page; }\n"
        "table { border-collapse: collapse; width: 100%; table-layout: fixed; }\n"
        "th, td { border: 1px solid #999; padding: .2em .4em; vertical-align: top; text-align: left; "
        "overflow-wrap: anywhere; }\n"
        "th { background: #eee; }\n"
        "table.run th { width: 12em; }\n"
        "table.tasks col.task { width: 14%; } table.tasks col.answer { width: 46%; }\n"
        "pre { white-space: pre-wrap; overflow-wrap: anywhere; margin: 0; font-size: 1.05em; }\n"
        ".mark { color: #666; font-style: italic; }\n"
        ".problem { color: #a00; font-weight: bold; }\n</style>\n</head>\n<body>\n"
        "<h1>Отговори на класа</h1>\n");
    const QStringList headings = ClassTable::runHeadings();
    const QStringList facts = ClassTable::taskFactHeadings();
    // One section per run; the "section + section" page break prints each run on its own page.
    for (int row = 0; row < table.rows(); ++row) {
        const std::vector<ClassTable::Cell> run = table.runCells(row);
        const QString folder = table.run(row).folder;
        out +=
            QStringLiteral("<section>\n<h2>%1</h2>\n<table class=\"run\">\n")
                .arg(e(run[0].text.isEmpty() ? folder : QStringLiteral("%1 (%2)").arg(run[0].text, folder)));
        for (int i = 0; i < headings.size(); ++i)
            out += QStringLiteral("<tr><th>%1</th><td%2>%3</td></tr>\n")
                       .arg(e(headings[i]),
                            i == 5 && table.run(row).state != RunState::Finished &&
                                    table.run(row).state != RunState::Recovered
                                ? QStringLiteral(" class=\"problem\"")
                                : QString(),
                            cell(run[size_t(i)]));
        out += QStringLiteral("</table>\n");
        // The table of tasks is left out when the class has no tasks, or when the row has no
        // readable run.
        if (!table.tasks().empty() && table.run(row).state != RunState::Missing &&
            table.run(row).state != RunState::Unreadable) {
            out += QStringLiteral("<table class=\"tasks\">\n<col class=\"task\"><col class=\"answer\"><col>\n"
                                  "<tr><th>Задача</th><th>Отговор</th><th>Как е минала</th></tr>\n");
            for (int column = 0; column < int(table.tasks().size()); ++column) {
                const TaskColumn &c = table.tasks()[size_t(column)];
                const ClassTable::Cell answer = table.taskCell(row, column);
                QString how;
                // "Как е минала" lists the task facts from index 5 on, each under its heading,
                // skipping empty ones. A missing fact row leaves the column blank.
                if (const auto d = table.taskFactRow(row, column))
                    for (size_t i = 5; i < d->size(); ++i)
                        if (!(*d)[i].text.isEmpty())
                            how += QStringLiteral("%1: %2<br>\n").arg(e(facts[int(i)]), cell((*d)[i]));
                out +=
                    QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                        .arg(e(ClassTable::taskHeading(c)).replace(QLatin1Char('\n'), QLatin1String("<br>")),
                             answer.mark ? cell(answer) : QStringLiteral("<pre>%1</pre>").arg(e(answer.text)),
                             how);
            }
            out += QStringLiteral("</table>\n");
        }
        out += QStringLiteral("</section>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

// ---- The workbook --------------------------------------------------------------------------------------

namespace {

// A cell holds at most this many characters; an answer never has more (the answer box takes no more).
constexpr int kCellCharacters = 32767;

class Workbook {
public:
    // A workbook written at `path`, using the system's temporary folder for its working files.
    explicit Workbook(const QByteArray &path) {
        lxw_workbook_options options{};
        // The folder's bytes are kept in a member so the pointer handed to libxlsxwriter stays
        // valid after the constructor returns.
        m_tmp = QFile::encodeName(QDir::tempPath());
        options.tmpdir = m_tmp.data();
        m_book = workbook_new_opt(path.constData(), &options);
        // On failure no formats are made, and made() returns false.
        if (!m_book)
            return;
        m_heading = format();
        format_set_bold(m_heading);
        format_set_bg_color(m_heading, 0xDDDDDD);
        m_text = format();
        m_mark = format();
        format_set_italic(m_mark);
        format_set_font_color(m_mark, 0x666666);
    }
    // Closes the workbook if close() was never called; close() clears m_book, so the book is not
    // closed twice.
    ~Workbook() {
        if (m_book)
            workbook_close(m_book);
    }
    bool made() const { return m_book; }
    lxw_worksheet *sheet(const char *name) { return workbook_add_worksheet(m_book, name); }
    // Every cell is text, wrapped and aligned to the top, so that an answer such as "007", "3/4" or "=1+1"
    // stands as typed, never as a number, a date or a formula.
    void write(lxw_worksheet *sheet, int row, int column, const ClassTable::Cell &cell,
               bool heading = false) {
        QString text = cell.text;
        // A longer text is cut to 32747 characters and 14 characters of notice are added, giving
        // 32761, within the limit.
        if (text.size() > kCellCharacters)
            text = text.left(kCellCharacters - 20) + QStringLiteral(" … (съкратено)");
        // Each written cell is remembered with the length of its lines, so that setRowHeights can
        // size its row when the book is closed.
        m_placed.push_back({sheet, row, column, heading, lineLengths(text)});
        const QByteArray utf8 = text.toUtf8();
        const lxw_error error =
            worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                   heading     ? m_heading
                                   : cell.mark ? m_mark
                                               : m_text);
        // Only the first write error is kept. Later cells are still written, and close() reports
        // that first error.
        if (error != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = error;
    }
    void column(lxw_worksheet *sheet, int column, double width) {
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
        // Widths are remembered per sheet and column for the row heights; a column never set
        // counts at the default width.
        m_widths[{sheet, column}] = width;
    }
    // The workbook on disk; the first error met, if any.
    lxw_error close() {
        // Row heights must be set before workbook_close writes the file.
        setRowHeights();
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        // A write error takes precedence over the result of closing.
        return m_error != LXW_NO_ERROR ? m_error : error;
    }

private:
    // Text, wrapped, at the top of its cell, in a thin frame.
    lxw_format *format() {
        lxw_format *f = workbook_add_format(m_book);
        format_set_text_wrap(f);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        // "@" is the text number format, so the spreadsheet does not reinterpret the string.
        format_set_num_format(f, "@");
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, 0xAAAAAA);
        return f;
    }

    // One length per line; an empty text, or a trailing line break, yields a line of length 0.
    static std::vector<int> lineLengths(const QString &text) {
        std::vector<int> lengths;
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
            lengths.push_back(int(line.size()));
        return lengths;
    }
    // A spreadsheet program need not make a row high enough for its wrapped cells (LibreOffice does not,
    // printing): each row is given the height of its tallest cell, its lines wrapped at its column's width.
    void setRowHeights() {
        constexpr double kLine = 15;     // points, a line of the default font
        constexpr double kHighest = 409; // points, the most a row may be
        constexpr double kDefaultWidth = 8.43;
        std::map<std::pair<lxw_worksheet *, int>, int> lines;
        for (const Placed &p : m_placed) {
            const auto w = m_widths.find({p.sheet, p.column});
            // About a character per unit of width, less a little padding; bold characters are wider.
            const double perLine =
                qMax(1.0, ((w == m_widths.end() ? kDefaultWidth : w->second) - 1) / (p.heading ? 1.15 : 1.0));
            int n = 0;
            for (const int length : p.lines)
                n += qMax(1, int(std::ceil(length / perLine)));
            // A row's height is set by its tallest cell.
            int &most = lines[{p.sheet, p.row}];
            most = qMax(most, n);
        }
        for (const auto &[at, n] : lines)
            if (n > 1)
                worksheet_set_row(at.first, lxw_row_t(at.second), qMin(kHighest, n * kLine), nullptr);
    }

    // One written cell: where it stands, whether it is a heading, and the length of each of its
    // lines.
    struct Placed {
        lxw_worksheet *sheet;
        int row, column;
        bool heading;
        std::vector<int> lines; // the length of each of its lines
    };
    std::vector<Placed> m_placed;
    std::map<std::pair<lxw_worksheet *, int>, double> m_widths;
    QByteArray m_tmp;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_heading = nullptr, *m_text = nullptr, *m_mark = nullptr;
    lxw_error m_error = LXW_NO_ERROR;
};

// A4 across, the heading row and the first column on every page. A sheet of a few columns is made one page
// wide; the answers of a whole lesson would print too small to read that way, and go on across pages.
void printAcross(lxw_worksheet *sheet, bool onePageWide) {
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9); // A4
    // Fit to one page across, with no limit on the number of pages down.
    if (onePageWide)
        worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_repeat_rows(sheet, 0, 0);
    worksheet_repeat_columns(sheet, 0, 0);
    // Freezing at row 1, column 1 keeps the heading row and the first column on screen while
    // scrolling.
    worksheet_freeze_panes(sheet, 1, 1);
}

} // namespace

std::optional<QByteArray> workbook(const ClassTable &table, QString *why) {
    // libxlsxwriter writes to a path, so the book is built in a temporary folder. The folder is
    // removed when `dir` goes out of scope, after the bytes have been read.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("klas.xlsx")));
    // This error stands until close() succeeds, so a temporary folder or workbook that could not
    // be made is reported as a creation error.
    lxw_error error = LXW_ERROR_CREATING_XLSX_FILE;
    if (dir.isValid()) {
        Workbook book(path);
        if (book.made()) {
            lxw_worksheet *answers = book.sheet("Отговори");
            lxw_worksheet *tasks = book.sheet("По задачи");
            lxw_worksheet *legend = book.sheet("Обяснения");
            const QStringList headings = ClassTable::runHeadings();
            // Nine widths, one for each run heading.
            const std::vector<double> widths{22, 14, 14, 14, 24, 30, 17, 22, 18};
            for (int i = 0; i < headings.size(); ++i) {
                book.write(answers, 0, i, {headings[i]}, true);
                book.column(answers, i, widths[size_t(i)]);
            }
            // Each task's column, and after a checked task's its two columns of checks.
            std::vector<int> at;
            int next = int(headings.size());
            for (const TaskColumn &c : table.tasks()) {
                at.push_back(next);
                book.write(answers, 0, next, {ClassTable::taskHeading(c)}, true);
                book.column(answers, next, 45);
                ++next;
                if (c.checked)
                    for (const QString &heading : ClassTable::checkHeadings(c)) {
                        book.write(answers, 0, next, {heading}, true);
                        book.column(answers, next, 16);
                        ++next;
                    }
            }
            const QStringList factHeadings = ClassTable::taskFactHeadings();
            const std::vector<double> factWidths{22, 14, 14, 10, 40, 10, 17, 12, 10, 12, 14, 18, 10, 18};
            for (int i = 0; i < factHeadings.size(); ++i) {
                book.write(tasks, 0, i, {factHeadings[i]}, true);
                book.column(tasks, i, factWidths[size_t(i)]);
            }
            // Rows on the sheet of tasks are counted on their own, because a run gives one row
            // only for each task it holds.
            int factRow = 1;
            for (int row = 0; row < table.rows(); ++row) {
                const std::vector<ClassTable::Cell> run = table.runCells(row);
                for (int i = 0; i < int(run.size()); ++i)
                    book.write(answers, row + 1, i, run[size_t(i)]);
                for (int c = 0; c < int(table.tasks().size()); ++c) {
                    book.write(answers, row + 1, at[size_t(c)], table.taskCell(row, c));
                    if (table.tasks()[size_t(c)].checked) {
                        const std::vector<ClassTable::Cell> checks = table.checkCells(row, c);
                        for (int i = 0; i < int(checks.size()); ++i)
                            book.write(answers, row + 1, at[size_t(c)] + 1 + i, checks[size_t(i)]);
                    }
                }
                for (int c = 0; c < int(table.tasks().size()); ++c) {
                    const auto cells = table.taskFactRow(row, c);
                    if (!cells)
                        continue;
                    for (int i = 0; i < int(cells->size()); ++i)
                        book.write(tasks, factRow, i, (*cells)[size_t(i)]);
                    ++factRow;
                }
            }
            // The answers sheet goes on across pages; the other two are fitted one page wide.
            printAcross(answers, false);
            printAcross(tasks, true);
            printAcross(legend, true);
            book.write(legend, 0, 0, {QStringLiteral("Колона или дума")}, true);
            book.write(legend, 0, 1, {QStringLiteral("Значение")}, true);
            book.column(legend, 0, 32);
            book.column(legend, 1, 100);
            int row = 1;
            for (const QStringList &line : ClassTable::legend()) {
                book.write(legend, row, 0, {line[0]});
                book.write(legend, row, 1, {line[1]});
                ++row;
            }
            // Closing writes the file to disk, which must happen before it is read back below.
            error = book.close();
        }
    }
    if (error != LXW_NO_ERROR) {
        if (why)
            *why = QStringLiteral("работната книга не може да бъде съставена (грешка %1 на libxlsxwriter)")
                       .arg(int(error));
        return std::nullopt;
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("работната книга не може да бъде прочетена от временната папка");
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace gather
