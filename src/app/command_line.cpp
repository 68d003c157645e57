/*
 * Turns the program's arguments into a CommandLine by matching each one against a table of
 * options, in which each row says whether the option needs a value and how it changes the parsed
 * line. Parsing stops at the first error, and a --help or --version seen before that error still
 * decides the action. helpText and versionText give the texts for those two actions. lessonToPlay
 * then turns a line that plays into a lesson: either the compiled-in one, or the one read from
 * --lesson together with a report of its problems.
 */
#include "app/command_line.h"

#include <functional>

#ifndef ZORVIK_VERSION
// versionText prints this when the build defines no version of its own.
#define ZORVIK_VERSION "0"
#endif

namespace app {

namespace {

// One row of the option table: the option's exact spelling, whether it needs a value, and what it
// does to the parsed line.
struct Option {
    const char *name;
    bool takesValue;
    std::function<void(CommandLine &, const QByteArray &value)> apply;
};

const Option kOptions[] = {
    {"--help", false, [](CommandLine &c, const QByteArray &) { c.action = CommandLine::Action::Help; }},
    {"-h", false, [](CommandLine &c, const QByteArray &) { c.action = CommandLine::Action::Help; }},
    {"--version", false, [](CommandLine &c, const QByteArray &) { c.action = CommandLine::Action::Version; }},
    {"--lesson", true,
     [](CommandLine &c, const QByteArray &value) {
         // A second --lesson is an error instead of replacing the first; an empty value, as
         // "--lesson=" gives, is refused too.
         if (!c.lessonFolder.isEmpty())
             c.error = QStringLiteral("--lesson е дадена два пъти");
         else if (value.isEmpty())
             c.error = QStringLiteral("--lesson иска папка с урок, а е дадено празно име");
         else
             c.lessonFolder = value;
     }},
    {"--from-menu", false, [](CommandLine &c, const QByteArray &) { c.fromMenu = true; }},
};

} // namespace

CommandLine parseCommandLine(const QByteArrayList &args) {
    CommandLine line;
    bool asked = false; // --help or --version answer whatever else is given
    // The loop ends at the first error, so the arguments after it are neither checked nor applied.
    for (int i = 0; i < args.size() && line.error.isEmpty(); ++i) {
        const QByteArray &arg = args[i];
        // Only an argument starting with "--" may carry its value after '=', and the first '='
        // splits it: "--lesson=a=b" names --lesson with the value "a=b".
        const qsizetype equals = arg.startsWith("--") ? arg.indexOf('=') : -1;
        const QByteArray name = equals < 0 ? arg : arg.left(equals);
        const Option *option = nullptr;
        // Names are compared whole, so an abbreviation such as "--les" is unknown.
        for (const Option &o : kOptions)
            if (name == o.name)
                option = &o;
        if (!option) {
            // An unknown word starting with '-' is an unknown option; any other word is a stray
            // argument, such as a folder given without --lesson.
            line.error = arg.startsWith('-')
                             ? QStringLiteral("непозната опция „%1“").arg(QString::fromUtf8(name))
                             : QStringLiteral("неочакван аргумент „%1“ (урок се дава с --lesson УРОК)")
                                   .arg(QString::fromUtf8(arg));
            break;
        }
        QByteArray value;
        if (option->takesValue) {
            if (equals >= 0) {
                value = arg.mid(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument becomes the value even if it starts with '-', and the loop
                // skips it.
                value = args[++i];
            } else {
                line.error = QStringLiteral("%1 иска стойност: %1 УРОК").arg(QLatin1String(option->name));
                break;
            }
        } else if (equals >= 0) {
            line.error = QStringLiteral("%1 не приема стойност").arg(QLatin1String(option->name));
            break;
        }
        const CommandLine::Action before = line.action;
        option->apply(line, value);
        // An option counts as a request when it changes the action, so "--help --bogus" still
        // prints the help, while "--bogus --help" stops before --help and is refused.
        asked = asked || line.action != before;
    }
    // Only an error with no help or version request refuses the start; the error text stays in the
    // line in both cases.
    if (!line.error.isEmpty() && !asked)
        line.action = CommandLine::Action::Refuse;
    return line;
}

QString helpText() {
    return QStringLiteral(
        "Употреба: zorvik [--lesson УРОК] [--from-menu]\n"
        "          zorvik --help | --version\n"
        "Zorvik показва един училищен урок с всичките му материали: тема и план, текстове, речник,\n"
        "задачи с упътвания и решения, картини. Без опции показва вградения урок (TARVO).\n"
        "\n"
        "  --lesson УРОК    показва урока УРОК: документ на урок (урок.md), папка с един такъв документ\n"
        "                   или папка във формата с папки (описани в\n"
        "                   /usr/share/doc/zorvik/lesson-format.md.gz, в изходния код lessons/README.md);\n"
        "                   урокът се проверява както със zorvik-setup check и урок с грешки не се\n"
        "                   отваря: всяка грешка се съобщава на свой ред и в прозорец\n"
        "  --from-menu      работи в папката за стартиране от менюто (~/Zorvik или ZORVIK_FOLDER)\n"
        "  --help           показва тази помощ\n"
        "  --version        показва версията\n"
        "\n"
        "Конфигурационният файл на урока (идентификаторът на урока и .UFG, например TARVO.UFG) се\n"
        "чете от текущата папка; там се записват и решените задачи и отговорите. Файлът се прави\n"
        "със zorvik-setup write.\n"
        "\n"
        "Изходен код: 0 след „Изход“; 1 няма екран, на който да се отвори прозорецът; 2 грешен\n"
        "команден ред или урок с грешки.\n");
}

QString versionText() {
    return QStringLiteral("zorvik %1: плейър на електронен урок\n").arg(QLatin1String(ZORVIK_VERSION));
}

// An empty folder means the compiled-in lesson, which is not read or checked; otherwise a failed
// load writes its problems to *report, named after the lesson's file.
std::shared_ptr<const content::LessonData> lessonToPlay(const CommandLine &line, QByteArray *report) {
    if (line.lessonFolder.isEmpty())
        return content::LessonData::sample();
    content::Problems problems;
    auto lesson = content::LessonData::loadPath(line.lessonFolder, &problems);
    if (!lesson)
        *report = problems.report(content::lessonFile(line.lessonFolder));
    return lesson;
}

} // namespace app
