#pragma once
// Settings texts that must be refused, each with the line at fault (0 for the text as a whole) and a word of
// the reason. The parser's tests check the reason; the tool's tests check that nothing is written.
#include <QByteArray>
#include <QByteArrayList>
#include <vector>

namespace tools_test {

struct BadSettings {
    const char *name;
    QByteArray text;
    int line;
    const char *reason; // a part of the error's reason
};

// The text with every setting that must be given and that it does not give itself added at its end, so that
// a case shows one fault only.
inline QByteArray complete(const QByteArray &text) {
    static const char *const required[] = {"lesson TARVO", "version 0.96", "date 20091028", "tasks-kept 15",
                                           "tasks-offered 0"};
    QByteArray lines = text;
    lines.replace('\r', '\n');
    QByteArray added;
    for (const char *setting : required) {
        const QByteArray key = QByteArray(setting).split(' ').first();
        bool given = false;
        for (QByteArray line : lines.split('\n')) {
            line = line.trimmed();
            if (line.startsWith("\xEF\xBB\xBF")) // a byte order mark
                line = line.mid(3);
            given = given || line.startsWith(key + ' ') || line.startsWith(key + '\t') || line == key;
        }
        if (!given)
            added += QByteArray(setting) + "\n";
    }
    return added.isEmpty() ? text : text + "\n" + added;
}

inline std::vector<BadSettings> completed(std::vector<BadSettings> cases) {
    for (BadSettings &c : cases)
        c.text = complete(c.text);
    return cases;
}

inline const std::vector<BadSettings> &badSettings() {
    // Two good lines first, so that the line at fault is never line 1.
    static const QByteArray head = "# comment\nlesson TARVO\n";
    static const std::vector<BadSettings> cases = completed({
        {"SwitchValueAbove16Bits", head + "switch 4 32768\n", 3, "извън 16 бита"},
        {"SwitchValueBelow16Bits", head + "switch 4 -32769\n", 3, "извън 16 бита"},
        {"TaskHintAbove16Bits", head + "task 2 level 1 hint 40000\n", 3, "извън 16 бита"},
        {"FactorAbove16Bits", head + "entry 1 factor 99999999999999999999999\n", 3, "извън 16 бита"},
        {"DateAbove32Bits", head + "date 2147483648\n", 3, "извън 32 бита"},
        {"TasksKeptBelow32Bits", head + "tasks-kept -2147483649\n", 3, "извън 32 бита"},
        {"VersionAbove32Bits", head + "version 21474836.48\n", 3, "извън 32 бита"},
        {"VersionWithThreeDecimals", head + "version 0.961\n", 3, "два знака след точката"},
        {"VersionWithComma", head + "version 0,96\n", 3, "два знака след точката"},
        {"IdentifierOf16Characters", "\n\nlesson ABCDEFGHIJKLMNOP\n", 3, "има 16 знака"},
        {"IdentifierOf16WithEscapes", "\n\nlesson \"ABCDEFGHIJKLMNO\\x41\"\n", 3, "има 16 знака"},
        {"IdentifierNotInWindows1251", "\n\nlesson TARV\xC5\x90\n", 3, "го няма в Windows-1251"},
        {"IdentifierOutsideTheBasicPlane", "\n\nlesson \"\xF0\x9F\x98\x80\"\n", 3, "го няма в Windows-1251"},
        {"IdentifierUnknownEscape", "\n\nlesson \"TA\\qRVO\"\n", 3, "непознат знак след \\"},
        {"IdentifierUnclosedQuote", "\n\nlesson \"TARVO\n", 3, "затваряща кавичка"},
        {"IdentifierInTwoWords", "\n\nlesson TAR VO\n", 3, "lesson ИДЕНТИФИКАТОР"},
        {"SwitchZero", head + "switch 0 1\n", 3, "номерът на превключвател „0“ не е между 1 и 40"},
        {"Switch41", head + "switch 41 1\n", 3, "номерът на превключвател „41“ не е между 1 и 40"},
        {"Task41", head + "task 41 level 1\n", 3, "номерът на задача „41“ не е между 1 и 40"},
        {"TaskZero", head + "task 0 limit 60\n", 3, "номерът на задача „0“ не е между 1 и 40"},
        {"Entry41", head + "entry 41 factor 1\n", 3, "номерът на точка от плана „41“ не е между 1 и 40"},
        {"UnknownKey", head + "colour 3\n", 3, "непозната настройка „colour“"},
        {"UnknownTaskField", head + "task 1 time 60\n", 3, "непознато поле на задача „time“"},
        {"UnknownEntryField", head + "entry 1 speed 2\n", 3, "непознато поле на точка от плана „speed“"},
        {"SwitchWithoutValue", head + "switch 4\n", 3, "switch НОМЕР СТОЙНОСТ"},
        {"SwitchValueAsWord", head + "switch 4 on\n", 3, "„on“ не е цяло число"},
        {"TaskFieldWithoutValue", head + "task 1 level 1 hint\n", 3, "task НОМЕР level"},
        {"QuotedKey", head + "\"switch\" 4 1\n", 3, "започва с име на настройка"},
        {"SwitchGivenTwice", head + "switch 4 1\nswitch 4 0\n", 4, "вече е зададено на ред 3"},
        {"TaskFieldGivenTwice", head + "task 3 level 2\ntask 3 hint 10 level 2\n", 4,
         "вече е зададено на ред 3"},
        {"LessonGivenTwice", head + "lesson TARVO\n", 3, "вече е зададено на ред 2"},
        {"NotUtf8", head + "# \xE2\xE0\xF0\xE8\xE0\xED\xF2\n", 3, "не е текст в UTF-8"},
        {"MoreTasksOfferedThanKept", head + "tasks-offered 16\ntasks-kept 15\n", 3, "е повече от tasks-kept"},
        {"NegativeTasksKept", head + "tasks-kept -1\n", 3, "е отрицателно"},
        // A file that the player can only refuse: an identifier that no lesson has.
        {"IdentifierWithNul", QByteArray("\n\nlesson TAR\0VO\n", 15), 3, "\\x00, а това не е печатим"},
        {"IdentifierEmpty", "\n\nlesson \"\"\n", 3, "идентификаторът на урока е празен"},
        {"IdentifierWithControlEscape", "\n\nlesson \"TA\\x01RVO\"\n", 3, "\\x01, а това не е печатим"},
        {"IdentifierWithUnassignedByte", "\n\nlesson \"TARVO\\x98\"\n", 3, "\\x98, а това не е печатим"},
        // Every line end ends a line, for the line numbers too.
        {"ErrorAfterCrLineEnds", "# comment\rlesson TARVO\rswitch 41 1\r", 3, "„41“ не е между 1 и 40"},
        {"ErrorAfterMixedLineEnds", "# comment\r\n\rswitch 41 1\n", 3, "„41“ не е между 1 и 40"},
        // Not UTF-8, wherever on the line, a character cut short at its end included.
        {"CharacterCutShortAtLineEnd", "\n\nlesson TARVO\xE9\n", 3, "не е текст в UTF-8"},
        {"CharacterCutShortBeforeCrLf", "\r\n\r\nlesson TARVO\xE2\x82\r\n", 3, "не е текст в UTF-8"},
        {"CharacterCutShortAtTheEnd", "version 1\ndate 1\ntasks-kept 1\ntasks-offered 1\nlesson TARVO\xD0", 5,
         "не е текст в UTF-8"},
        {"LoneContinuationByte", head + "# \x80 a comment\n", 3, "не е текст в UTF-8"},
        {"OverlongSlash", head + "# \xC0\xAF\n", 3, "не е текст в UTF-8"},
        {"EncodedSurrogate", head + "# \xED\xA0\x80\n", 3, "не е текст в UTF-8"},
        {"BeyondU10FFFF", head + "# \xF4\x90\x80\x80\n", 3, "не е текст в UTF-8"},
    });
    // Missing settings are named, with no line (0): these texts are not completed.
    static const std::vector<BadSettings> all = [] {
        std::vector<BadSettings> v = cases;
        v.push_back({"NoLessonLine", "version 0.96\ndate 1\ntasks-kept 1\ntasks-offered 1\n", 0,
                     "липсва ред „lesson“"});
        v.push_back({"NoTasksOfferedLine", "lesson TARVO\nversion 1\ndate 1\ntasks-kept 1\n", 0,
                     "липсва ред „tasks-offered“"});
        return v;
    }();
    return all;
}

} // namespace tools_test
