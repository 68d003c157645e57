// The settings text: where each setting lands in the 600 bytes, the way back, and what is refused.
#include "bad_settings.h"
#include "records/config_file.h"
#include "setup/settings.h"
#include "ui/cp1251.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <limits>

namespace {

using config::Settings;

// The settings of a text, with the settings that must be given added where the text leaves them out.
Settings parseOrFail(const QByteArray &text) {
    // Each error becomes a non-fatal failure naming its line, and a refused text gives a default
    // Settings, so the caller's own checks still run and fail on the values.
    std::vector<config::SettingsError> errors;
    const std::optional<Settings> settings = config::parseSettings(tools_test::complete(text), &errors);
    for (const auto &e : errors)
        ADD_FAILURE() << "line " << e.line << ": " << e.reason.toStdString();
    return settings.value_or(Settings{});
}

TEST(SettingsText, EachSettingLandsInItsRecordField) {
    const QByteArray file = config::toFile(parseOrFail("lesson TARVO\n"
                                                       "version 1.2\n"
                                                       "date 20091028\n"
                                                       "tasks-kept 12\n"
                                                       "tasks-offered 7\n"
                                                       "switch 1 1\n"
                                                       "switch 40 -3\n"
                                                       "task 1 level 12 hint 90 limit 600\n"
                                                       "task 40 limit -7\n"
                                                       "entry 3 factor 50\n"));
    // The file must come out at full size even though the text sets only part of the fields.
    ASSERT_EQ(file.size(), config::kFileSize);
    // Records are read by 1-based number; record 6 is never read here, only checked as raw bytes
    // below.
    const config::Config_Record r1 = config::readRecord(file, 1), r2 = config::readRecord(file, 2),
                                r3 = config::readRecord(file, 3), r4 = config::readRecord(file, 4),
                                r5 = config::readRecord(file, 5);
    // Each entry pairs what a record holds with what the text gave, so a failure names the
    // setting. Record_Number of records 1 to 4 holds tasks-kept, tasks-offered, version and date;
    // Task_Values of records 1 to 5 hold switches, levels, hints, limits and factors, with index =
    // number − 1. Version 1.2 lands as 120.
    struct Field {
        const char *what;
        int actual, expected;
    } fields[] = {
        {"switch 1", r1.Task_Values[0], 1},           {"switch 40", r1.Task_Values[39], -3},
        {"switch 2 not given", r1.Task_Values[1], 0}, {"tasks kept", r1.Record_Number, 12},
        {"level of task 1", r2.Task_Values[0], 12},   {"tasks offered", r2.Record_Number, 7},
        {"hint of task 1", r3.Task_Values[0], 90},    {"version", r3.Record_Number, 120},
        {"limit of task 1", r4.Task_Values[0], 600},  {"limit of task 40", r4.Task_Values[39], -7},
        {"date", r4.Record_Number, 20091028},         {"factor of entry 3", r5.Task_Values[2], 50},
        {"factor of entry 1", r5.Task_Values[0], 0},  {"record 5 number", r5.Record_Number, 0},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.actual, f.expected) << f.what;
    // Record 4's text holds the lesson identifier that the player decodes.
    EXPECT_EQ(config::Decode_Config_Text(r4), QStringLiteral("TARVO"));
    // Nothing else is written: every other text and record 6 stay 0.
    for (int k : {1, 2, 3, 5})
        EXPECT_EQ(file.mid((k - 1) * config::kRecordSize + 84, 16), QByteArray(16, '\0')) << "record " << k;
    // Bytes 80 to 83 of record 5 are its number, which no setting fills.
    EXPECT_EQ(file.mid(4 * config::kRecordSize + 80, 4), QByteArray(4, '\0'));
    // Record 6 runs from 5 × kRecordSize to the end of the file, so this also checks that the file
    // ends right there.
    EXPECT_EQ(file.mid(5 * config::kRecordSize), QByteArray(config::kRecordSize, '\0'));
    // Byte 84 of record 4 is the identifier's length and the identifier starts at 85. "TARVO"
    // fills 85 to 89, so the 10 bytes from 90 are the unused part of the 15 slots.
    EXPECT_EQ(file.mid(3 * config::kRecordSize + 85 + 5, 10), QByteArray(10, '\0')) << "after the identifier";
}

TEST(SettingsText, VersionIsWrittenTimes100) {
    const struct {
        const char *text;
        int32_t number;
        const char *shown;
    } cases[] = {
        {"0.96", 96, "version 0.96\n"},
        {"1.2", 120, "version 1.20\n"},
        {"3", 300, "version 3.00\n"},
        {"+0.5", 50, "version 0.50\n"},
        {"-0.05", -5, "version -0.05\n"},
        {"007.07", 707, "version 7.07\n"},
        {"21474836.47", std::numeric_limits<int32_t>::max(), "version 21474836.47\n"},
        {"-21474836.48", std::numeric_limits<int32_t>::min(), "version -21474836.48\n"},
    };
    // The version is read as a decimal with at most two fraction digits, stored ×100 and printed
    // with two digits: "007.07" gives 707 and prints "7.07". The last two cases land exactly on
    // the int32 bounds.
    for (const auto &c : cases) {
        const Settings s = parseOrFail(QByteArray("version ") + c.text);
        EXPECT_EQ(s.version, c.number) << c.text;
        EXPECT_TRUE(config::printSettings(config::toFile(s)).contains(QLatin1String(c.shown))) << c.text;
    }
}

TEST(SettingsText, ReadsCommentsBlanksTabsCrLfAndByteOrderMark) {
    const Settings s = parseOrFail("\xEF\xBB\xBFlesson \"TAR #1\"  # a quoted identifier keeps its '#'\r\n"
                                   "\r\n"
                                   "   # an indented comment\r\n"
                                   "switch\t4\t1# no blank before the comment\r\n"
                                   "task 2 limit 60 level 1\r\n");
    // The '#' inside the quotes stays part of the identifier and does not start a comment.
    EXPECT_EQ(s.lesson, QByteArray("TAR #1"));
    // Switch and task numbers count from 1 and the arrays from 0: switch 4 lands in switches[3]
    // and task 2 in levels[1].
    EXPECT_EQ(s.switches[3], 1);
    EXPECT_EQ(s.levels[1], 1);
    EXPECT_EQ(s.limits[1], 60);
}

// No text passes through complete here, because the lines give all five required settings
// themselves.
TEST(SettingsText, AnyLineEndEndsALine) {
    const QByteArray lines[] = {"lesson TARVO", "version 0.96",    "date 20091028", "tasks-kept 3",
                                "# a comment",  "tasks-offered 2", "switch 4 1"};
    const char *const ends[] = {"\n", "\r\n", "\r"};
    QByteArray lf, crlf, cr, mixed;
    for (size_t i = 0; i < std::size(lines); ++i) {
        lf += lines[i] + ends[0];
        crlf += lines[i] + ends[1];
        cr += lines[i] + ends[2];
        // i % 3 cycles the three ends, so the mixed text changes its line end on every line.
        mixed += lines[i] + ends[i % 3];
    }
    const Settings expected = parseOrFail(lf);
    EXPECT_EQ(expected.tasksOffered, 2);
    EXPECT_EQ(expected.switches[3], 1);
    // cr.chopped(1) drops the final '\r', so the last line ends with the text and not with a line
    // end.
    for (const QByteArray &text : {crlf, cr, mixed, cr.chopped(1)}) {
        std::vector<config::SettingsError> errors;
        const std::optional<Settings> s = config::parseSettings(text, &errors);
        EXPECT_TRUE(s && *s == expected) << text.toStdString();
        // errors[0] is read only when the expectation fails, that is, only when an error exists.
        EXPECT_TRUE(errors.empty()) << errors[0].reason.toStdString();
    }
}

// A text that gives nothing would give a file that the player refuses: every missing setting is named.
TEST(SettingsText, NamesEverySettingThatIsMissing) {
    // The last text, split only by '\r', gives lesson and version, so just the other three count
    // as missing.
    for (const QByteArray &text : {QByteArray(), QByteArray("# only a comment\n"), QByteArray("\n \r\n\t\r"),
                                   QByteArray("# an old Mac file\rlesson TARVO\rversion 1\r")}) {
        std::vector<config::SettingsError> errors;
        EXPECT_FALSE(config::parseSettings(text, &errors)) << text.toStdString();
        QStringList missing;
        for (const config::SettingsError &e : errors) {
            EXPECT_EQ(e.line, 0) << e.reason.toStdString();
            missing << e.reason.section(QChar(u'„'), 1).section(QChar(u'“'), 0, 0);
        }
        const QStringList all = {"lesson", "version", "date", "tasks-kept", "tasks-offered"};
        EXPECT_EQ(missing, text.contains("lesson TARVO") ? all.mid(2) : all) << text.toStdString();
    }
}

// Settings with every field away from 0 and identifiers that need quoting or escapes.
std::vector<Settings> unusualSettings() {
    Settings base;
    base.version = std::numeric_limits<int32_t>::min();
    base.date = std::numeric_limits<int32_t>::max();
    base.tasksKept = std::numeric_limits<int32_t>::max();
    base.tasksOffered = 40;
    // Example for i = 1: switch 0, level 32767, hint 7, limit −1 and factor 811 − 16000 = −15189.
    for (int i = 0; i < config::kValues; ++i) {
        base.switches[size_t(i)] = int16_t(i % 3 - 1);
        base.levels[size_t(i)] = int16_t(i % 2 ? 32767 : -32768);
        base.hints[size_t(i)] = int16_t(i * 7);
        base.limits[size_t(i)] = int16_t(-i);
        base.factors[size_t(i)] = int16_t(i * 811 - 16000);
    }
    std::vector<Settings> all;
    // The identifiers are bytes in the player's code page: the Cyrillic one is converted to
    // CP1251, and the last fills all 15 slots with 0xFF.
    const QByteArray identifiers[] = {
        "TARVO",
        ui::toCp1251(QStringLiteral("Търво-2 урок")),
        "a \"q\" \\ # t", // quotes, a backslash, blanks and a hash
        "A\xA0"
        "B", // a no-break space, written as \xA0
        QByteArray(15, '\xFF'),
    };
    for (const QByteArray &id : identifiers) {
        Settings s = base;
        s.lesson = id;
        all.push_back(s);
    }
    // least sets only the identifier, so it tests the smallest file the round trip must keep.
    Settings least;
    least.lesson = "T";
    all.push_back(least); // all else 0
    return all;
}

TEST(SettingsText, PrintedSettingsReadBackToTheSameBytes) {
    // The printed form must parse back to equal Settings and to the same bytes, so show and write
    // invert each other for these extremes.
    for (const Settings &s : unusualSettings()) {
        const QByteArray file = config::toFile(s);
        const QString printed = config::printSettings(file);
        const Settings back = parseOrFail(printed.toUtf8());
        EXPECT_TRUE(back == s) << printed.toStdString();
        EXPECT_EQ(config::toFile(back), file);
        // The player reads the same identifier that the settings name.
        EXPECT_EQ(config::Decode_Config_Text(config::readRecord(file, 4)), ui::fromCp1251(s.lesson));
    }
}

TEST(SettingsText, RefusesBadLinesNamingLineAndReason) {
    // Each bad text is refused with exactly one error, on the line and with the reason its case
    // gives.
    for (const tools_test::BadSettings &c : tools_test::badSettings()) {
        std::vector<config::SettingsError> errors;
        EXPECT_FALSE(config::parseSettings(c.text, &errors)) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name << ": " << errors[1].reason.toStdString();
        EXPECT_EQ(errors[0].line, c.line) << c.name;
        EXPECT_TRUE(errors[0].reason.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << errors[0].reason.toStdString();
    }
}

TEST(SettingsText, ReportsEveryBadLine) {
    std::vector<config::SettingsError> errors;
    EXPECT_FALSE(config::parseSettings(
        tools_test::complete("switch 41 1\nlesson TARVO\ntask 1 level 99999\n"), &errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[1].line, 3);
}

// Files the tool never writes: the settings show what the player reads and say what they leave out.
TEST(SettingsShow, NotesWhatTheSettingsDoNotCarry) {
    // full uses a 15-byte identifier, so each text byte of record 4 is in use when its length byte
    // is raised above 15.
    const QByteArray file = config::toFile(parseOrFail("lesson TARVO\ntasks-kept 3\n"));
    const QByteArray full = config::toFile(parseOrFail("lesson ABCDEFGHIJKLMNO\ntasks-kept 3\n"));
    // text4 is the length byte of record 4's text; the identifier follows it.
    const int text4 = 3 * config::kRecordSize + 84;
    const struct {
        const char *name;
        const QByteArray &file;
        int offset;
        char byte;
        const char *note;
    } cases[] = {
        {"record 6", file, 5 * config::kRecordSize + 7, '\x01', "запис 6"},
        {"record 5 number", file, 4 * config::kRecordSize + 83, '\x80', "числото на запис 5"},
        {"record 2 text", file, config::kRecordSize + 90, '\x01', "текста на запис 2"},
        {"after the identifier", file, text4 + 6, 'Z', "байтовете след идентификатора"},
        {"length above 15", full, text4, '\x14', "дължина на идентификатора 20"},
    };
    // printSettings must add a note for the odd byte. Written back from its own output, the file
    // must decode to the same identifier and values as the odd file, even where its bytes differ.
    for (const auto &c : cases) {
        QByteArray odd = c.file;
        odd[c.offset] = c.byte;
        const QString printed = config::printSettings(odd);
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.note))) << c.name;
        // Written back, the file reads the same to the player: the same identifier, the same values.
        const QByteArray back = config::toFile(parseOrFail(printed.toUtf8()));
        EXPECT_EQ(config::Decode_Config_Text(config::readRecord(back, 4)),
                  config::Decode_Config_Text(config::readRecord(odd, 4)))
            << c.name;
        EXPECT_TRUE(config::fromFile(back) == config::fromFile(odd)) << c.name;
    }
    // A file that toFile wrote without change gets no note at all.
    EXPECT_FALSE(config::printSettings(file).contains(QStringLiteral("Бележка:")));
}

// Files that only the player's refusal or no orderly answer can come of: shown with a note, never written
// back until corrected.
TEST(SettingsShow, NotesWhatCannotBeWrittenBack) {
    // These Settings are built directly, skipping parseSettings, which would refuse them.
    // printSettings shows them with a "Бележка:" note, and parsing that output fails with a single
    // error carrying the same note.
    const struct {
        const char *name;
        QByteArray lesson;
        int32_t kept, offered;
        const char *note;
    } cases[] = {
        {"more offered than kept", "TARVO", 5, 9, "tasks-offered 9 е повече от tasks-kept 5"},
        {"empty identifier", "", 0, 0, "идентификаторът на урока е празен"},
        {"control bytes", QByteArray("TA\x00\x01\n\r\t\x7F", 8), 0, 0,
         "идентификаторът на урока съдържа \\x00, а това не е печатим"},
        {"unassigned byte", "TARVO\x98", 0, 0, "идентификаторът на урока съдържа \\x98"},
        {"soft hyphen", "TAR\xADVO", 0, 0, "идентификаторът на урока съдържа \\xAD"},
    };
    for (const auto &c : cases) {
        Settings s;
        s.lesson = c.lesson;
        s.tasksKept = c.kept;
        s.tasksOffered = c.offered;
        const QString printed = config::printSettings(config::toFile(s));
        EXPECT_TRUE(printed.contains(QStringLiteral("Бележка: ") + QString::fromUtf8(c.note))) << c.name;
        std::vector<config::SettingsError> errors;
        EXPECT_FALSE(config::parseSettings(printed.toUtf8(), &errors)) << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_TRUE(errors[0].reason.contains(QString::fromUtf8(c.note))) << c.name;
    }
}

} // namespace
