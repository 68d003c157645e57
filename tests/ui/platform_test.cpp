#include "as_user.h"
#include "fixtures.h"
#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/cp1251.h"
#include "ui/errors.h"
#include "ui/files.h"
#include "ui/items.h"
#include "ui/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

TEST(Colour, ValuesAndSystemColours) {
    EXPECT_EQ(ui::rgb(128, 0, 0), 128);
    EXPECT_EQ(ui::rgb(0, 128, 0), 32768);
    EXPECT_EQ(ui::rgb(255, 255, 255), 16777215);
    EXPECT_EQ(ui::toQColor(ui::rgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ui::toQColor(ui::systemColour(8)),
              QApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(ui::toQColor(ui::systemColour(15)),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
    QWidget w;
    ui::setBackColour(&w, 32768);
    ui::setForeColour(&w, ui::systemColour(8));
    EXPECT_EQ(ui::backColour(&w), 32768);
    EXPECT_EQ(ui::foreColour(&w), int32_t(0x80000008u));
    EXPECT_EQ(w.palette().color(QPalette::Base), QColor(0, 128, 0));
}

TEST(Cp1251, RoundTripsCyrillicAndReportsLoss) {
    bool lossless = false;
    const QString text = QStringLiteral("Задача № 7 – «while» …");
    const QByteArray bytes = ui::toCp1251(text, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(uchar(bytes[0]), 0xC7); // З
    EXPECT_EQ(ui::fromCp1251(bytes), text);
    ui::toCp1251(QStringLiteral("日本"), &lossless);
    EXPECT_FALSE(lossless);
    // Each byte alone, the code page's one unassigned byte (0x98) as the control character of its number.
    EXPECT_EQ(ui::fromCp1251(QByteArray("\xC7\x98\xB9\x00\xFF", 5)),
              QString::fromUtf16(u"З\u0098№\u0000я", 5));
    EXPECT_EQ(ui::cp1251Char(0x88), QChar(0x20AC)); // €
}

// Every character the code page has keeps its own byte; each one it lacks is one "?", never the control
// byte 0x1A, and never a look-alike.
TEST(Cp1251, CharactersTheCodePageLacksBecomeAQuestionMark) {
    const struct {
        const char16_t *text;
        const char *bytes;
        bool lossless;
    } cases[] = {
        {u"a\u00A0b",
         "a\xA0"
         "b",
         true},                                                                      // non-breaking space
        {u"\u0401\u0451\u2116\u20AC\u2014\u2122", "\xA8\xB8\xB9\x88\x97\x99", true}, // Ё ё № € — ™
        {u"\u0490\u0491\u040E", "\xA5\xB4\xA1", true},                               // Ґ ґ Ў
        {u"i \u2264 n, i \u2260 0 \u2192 \u0142", "i ? n, i ? 0 ? ?", false},        // ≤ ≠ → ł
        {u"x\U0001F600y", "x?y", false},       // beyond the first plane: one character
        {u"\u00E9\u00FC\u00DF", "???", false}, // é ü ß are not in the code page
        {u"\u001A?", "\x1A?", true},           // the control byte itself and a real "?"
    };
    for (const auto &c : cases) {
        bool lossless = !c.lossless;
        const QByteArray bytes = ui::toCp1251(QString::fromUtf16(c.text), &lossless);
        EXPECT_EQ(bytes, QByteArray(c.bytes)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(lossless, c.lossless) << QString::fromUtf16(c.text).toStdString();
    }
    const QByteArray nul = ui::toCp1251(QString(QChar(0)) + QStringLiteral("а"));
    EXPECT_EQ(nul, QByteArray("\0\xE0", 2));
}

TEST(Twips, FifteenToAPixelAndExactGeometryKept) {
    QWidget w;
    ui::move(&w, 1150, 160, 10000, 900);
    EXPECT_EQ(w.geometry(), QRect(77, 11, 667, 60));
    EXPECT_EQ(ui::geometry(&w), QRectF(1150, 160, 10000, 900));
}

TEST(Items, ReadBeyondTheEndIsEmptyAndSortedListsCollateInBulgarian) {
    ui::ItemList list({QStringLiteral("a")});
    EXPECT_EQ(list.item(5), QString());
    EXPECT_EQ(list.item(-1), QString());
    list.setItem(1, QStringLiteral("b")); // at the end: appends
    list.setItem(5, QStringLiteral("x")); // beyond: nothing
    list.removeAt(9);
    EXPECT_EQ(list.items(), QStringList({"a", "b"}));

    ui::ItemList sorted({}, true);
    for (const char *s :
         {"цикъл while", "алгоритъм на Евклид", "Блок", "002 b", "                     Оборотен", "001 a"})
        sorted.append(QString::fromUtf8(s));
    EXPECT_EQ(sorted.items(), QStringList({"                     Оборотен", "001 a", "002 b",
                                           "алгоритъм на Евклид", "Блок", "цикъл while"}));

    // Numbers order by their value ("задача 2" before "задача 10"), leading zeros aside; texts whose numbers
    // are equal go as the collation has them.
    ui::ItemList codes({}, true);
    for (const char *s : {"010 а", "100", "1 б", "01", "009 я", "0090", "задача 10", "задача 2"})
        codes.append(QString::fromUtf8(s));
    EXPECT_EQ(codes.items(),
              QStringList({"01", "1 б", "009 я", "010 а", "0090", "100", "задача 2", "задача 10"}));
}

TEST(ListBox, SelectionRunsTheHandlerOnceAndOnlyOnChange) {
    QWidget parent;
    ui::ListBox box(&parent, true);
    std::vector<int> seen;
    QObject::connect(&box, &ui::ListBox::selected, [&](int p) { seen.push_back(p); });
    box.append(QStringLiteral("в"));
    box.append(QStringLiteral("а"));
    box.append(QStringLiteral("б"));
    EXPECT_EQ(box.item(0), QStringLiteral("а"));
    EXPECT_EQ(box.selectedPosition(), -1);
    box.select(1);
    box.select(1); // already selected: nothing
    box.select(2);
    box.clear(); // clearing is no selection
    EXPECT_EQ(seen, std::vector<int>({1, 2}));
}

TEST(TextBox, CrLfAtItsEdge) {
    QWidget parent;
    ui::TextBox box(&parent);
    box.setText(QStringLiteral("ред 1\r\nред 2\r\n\tтаб"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("ред 1\nред 2\n\tтаб"));
    EXPECT_EQ(box.text(), QStringLiteral("ред 1\r\nред 2\r\n\tтаб"));
}

// A pasted run without a blank, which Qt would lay out in a time growing with its square, wraps anywhere; a
// text of ordinary words keeps wrapping at word boundaries, and a new text decides again.
TEST(TextBox, ALongRunWithoutABlankWrapsAnywhere) {
    QWidget window;
    window.resize(400, 200);
    ui::TextBox box(&window);
    box.resize(400, 200);
    window.show();
    box.setFocus();
    const QTextOption::WrapMode words = QTextOption::WrapAtWordBoundaryOrAnywhere;
    const struct {
        QString pasted;
        QTextOption::WrapMode mode;
    } cases[] = {
        {QStringLiteral("слово ").repeated(2000), words},
        {QString(3000, QLatin1Char('x')), QTextOption::WrapAnywhere},
    };
    for (const auto &c : cases) {
        box.setText(QString());
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), c.pasted);
        EXPECT_EQ(box.wordWrapMode(), c.mode) << c.pasted.size();
    }
    box.setText(QStringLiteral("x = 3"));
    EXPECT_EQ(box.wordWrapMode(), words);
    box.setText(QString(5000, QLatin1Char('y')));
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
}

} // namespace

namespace {

TEST(Files, WhatCannotBeReadWholeIsNothing) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    folder.mkdir(QStringLiteral("TARVO.UFG"));
    EXPECT_FALSE(ui::fileExists(folder, QStringLiteral("TARVO.UFG"))); // a folder is not a file
    EXPECT_FALSE(ui::readFile(folder, QStringLiteral("TARVO.UFG")).has_value());
    EXPECT_FALSE(ui::readFile(folder, QStringLiteral("missing")).has_value());
    EXPECT_EQ(ui::fileLength(folder, QStringLiteral("missing")), -1);

    ui::FileError error;
    ASSERT_TRUE(ui::replaceFile(folder, QStringLiteral("a.txt"), "one", &error));
    EXPECT_FALSE(
        ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), "x", &error)); // cannot replace a folder
    EXPECT_EQ(error.number, EISDIR);
    EXPECT_EQ(*ui::readFile(folder, QStringLiteral("a.txt")), QByteArray("one"));
}

// The names in a folder, hidden ones included: a temporary file left behind shows here.
QStringList namesIn(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// Every fault of the disk that a replacement meets: the old file stays whole, no temporary file is left, and
// the caller learns the system's number. (The callers' own tests check only their message.)
TEST(Files, ReplacementThatTheDiskRefusesKeepsTheOldFile) {
    enum Fault { kFileTooLarge, kDiskFull, kDiskReadOnly, kFolderReadOnly };
    const struct {
        const char *name;
        Fault fault;
        int number;
    } cases[] = {
        {"file size limit", kFileTooLarge, EFBIG},
        {"full RAM disk", kDiskFull, ENOSPC},
        {"read-only disk", kDiskReadOnly, EROFS},
        {"read-only folder", kFolderReadOnly, EACCES},
    };
    std::string skipped; // the cases this machine cannot stage
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Root writes into a read-only folder all the same: that case runs as another user.
        const std::function<std::string()> work = [&c]() -> std::string {
            const QByteArray old(600, 'o'), fresh(600, 'n');
            QTemporaryDir dir;
            const QByteArray path = QFile::encodeName(dir.path());
            const QDir folder(dir.path());
            std::unique_ptr<testing_support::SmallRamDisk> disk;
            if (c.fault == kDiskFull || c.fault == kDiskReadOnly) {
                // A RAM disk that the old file fills: mounting one needs the superuser.
                disk = std::make_unique<testing_support::SmallRamDisk>(path, "4k");
                if (!disk->mounted())
                    return "skip: no RAM disk can be mounted here";
            }
            ui::FileError error;
            if (!ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), old, &error))
                return "the old file could not be written";
            const QStringList before = namesIn(dir.path());
            bool written = true;
            if (c.fault == kFileTooLarge) {
                testing_support::FileSizeLimit limit(100);
                if (!limit.set())
                    return "no file size limit";
                written = ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), fresh, &error);
            } else if (c.fault == kDiskFull) {
                written = ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), fresh, &error);
            } else if (c.fault == kDiskReadOnly) {
                if (!disk->makeReadOnly())
                    return "the RAM disk could not be made read-only";
                written = ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), fresh, &error);
            } else {
                QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
                written = ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), fresh, &error);
                QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
            if (written)
                return "written all the same";
            if (error.number != c.number)
                return "error number " + std::to_string(error.number);
            if (ui::readFile(folder, QStringLiteral("TARVO.UFG")).value_or(QByteArray()) != old)
                return "the old file is not whole";
            if (namesIn(dir.path()) != before)
                return "a temporary file is left behind";
            return std::string();
        };
        const std::string failed = c.fault == kFolderReadOnly ? testing_support::asUserNotRoot(work) : work();
        if (failed.rfind("skip: ", 0) == 0) {
            skipped += std::string(skipped.empty() ? "" : "; ") + c.name + ": " + failed.substr(6);
            continue; // the cases after it still run
        }
        EXPECT_EQ(failed, "");
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// Only a regular file is replaced; anything else at the name is left as it is, and the reason says what it
// is.
TEST(Files, OnlyARegularFileIsReplaced) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QByteArray at = QFile::encodeName(dir.path()) + '/';
    ASSERT_EQ(::mkdir(at + "folder", 0777), 0);
    ASSERT_EQ(::mkfifo(at + "pipe", 0666), 0);
    const bool device = ::mknod(at + "full", S_IFCHR | 0666, makedev(1, 7)) == 0; // as /dev/full
    ASSERT_EQ(::symlink("folder", at + "link-to-folder"), 0);
    ASSERT_EQ(::symlink("nothing", at + "link-to-nothing"), 0);
    const struct {
        const char *name;
        int number;
        mode_t found;
        const char *reason;
    } cases[] = {
        {"folder", EISDIR, S_IFDIR, "това е папка, а не файл"},
        {"pipe", EEXIST, S_IFIFO, "това е канал (pipe), а не файл"},
        {"full", EEXIST, S_IFCHR, "това е устройство, а не файл"},
        {"link-to-folder", EISDIR, S_IFDIR, "това е папка, а не файл"},
        {"link-to-nothing", ENOENT, S_IFLNK, "това е връзка към файл, който го няма"},
        {"new/", EISDIR, S_IFDIR, "това е папка, а не файл"},
    };
    const QStringList before = namesIn(dir.path());
    for (const auto &c : cases) {
        if (QLatin1String(c.name) == QLatin1String("full") && !device)
            continue; // making a device needs the superuser
        const QByteArray path = at + c.name;
        struct stat was {};
        ::lstat(path, &was);
        ui::FileError error;
        EXPECT_FALSE(ui::replaceFileAt(path, "x", &error)) << c.name;
        EXPECT_EQ(error.number, c.number) << c.name;
        EXPECT_EQ(error.found, c.found) << c.name;
        EXPECT_EQ(ui::reason(error, ui::Doing::Writing), QString::fromUtf8(c.reason)) << c.name;
        struct stat now {};
        ::lstat(path, &now);
        EXPECT_EQ(now.st_mode, was.st_mode) << c.name;
        EXPECT_EQ(now.st_rdev, was.st_rdev) << c.name;
    }
    EXPECT_EQ(namesIn(dir.path()), before) << "nothing new, nothing left behind";
    if (!device)
        GTEST_SKIP() << "the device case did not run: making a device needs the superuser";
}

// A file the teacher names (zorvik-setup -o) is replaced through a link, and keeps its permissions.
TEST(Files, TheTeachersFileIsReplacedThroughALinkAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QByteArray at = QFile::encodeName(dir.path()) + '/';
    ui::FileError error;
    ASSERT_TRUE(ui::replaceFileAt(at + "real.UFG", "old", &error));
    ASSERT_EQ(::chmod(at + "real.UFG", 0640), 0);
    ASSERT_EQ(::symlink("real.UFG", at + "TARVO.UFG"), 0);

    ASSERT_TRUE(ui::replaceFileAt(at + "TARVO.UFG", "new", &error)) << error.number;
    struct stat link {
    }, real{};
    ASSERT_EQ(::lstat(at + "TARVO.UFG", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
    EXPECT_EQ(*ui::readFile(folder, QStringLiteral("real.UFG")), QByteArray("new"));
    ASSERT_EQ(::stat(at + "real.UFG", &real), 0);
    EXPECT_EQ(real.st_mode & 07777, 0640u);

    // A new file gets the usual permissions: all that the umask allows, without execution.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(ui::replaceFile(folder, QStringLiteral("fresh.UFG"), "x", &error));
    ASSERT_EQ(::stat(at + "fresh.UFG", &real), 0);
    EXPECT_EQ(real.st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(namesIn(dir.path()), QStringList({"TARVO.UFG", "fresh.UFG", "real.UFG"}));
}

// The player's own files always land in the working folder as regular files: whatever link stands in a
// file's place (to a file outside, to a folder, to nothing, in a loop) is replaced by the new file, and
// nothing outside the folder is written or created.
TEST(Files, APlayersFileReplacesALinkInItsPlaceNeverItsTarget) {
    QTemporaryDir dir, outside;
    const QDir folder(dir.path());
    const QByteArray at = QFile::encodeName(dir.path()) + '/';
    const QByteArray out = QFile::encodeName(outside.path()) + '/';
    ui::FileError error;
    ASSERT_TRUE(ui::replaceFileAt(out + "diary.txt", "my diary", &error));
    ASSERT_EQ(::mkdir(out + "notes", 0777), 0);
    const struct {
        const char *name;
        QByteArray target;
    } cases[] = {
        {"to a file outside", out + "diary.txt"},
        {"to a folder outside", out + "notes"},
        {"to nothing", out + "missing.txt"},
        {"in a loop", at + "TARVO_01.TXT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(at + "TARVO_01.TXT");
        ASSERT_EQ(::symlink(c.target, at + "TARVO_01.TXT"), 0);
        EXPECT_FALSE(ui::readOwnFile(folder, QStringLiteral("TARVO_01.TXT"), 100).has_value())
            << "never read";
        ASSERT_TRUE(ui::replaceFile(folder, QStringLiteral("TARVO_01.TXT"), "answer", &error, 0600))
            << error.number;
        struct stat st {};
        ASSERT_EQ(::lstat(at + "TARVO_01.TXT", &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(ui::readOwnFile(folder, QStringLiteral("TARVO_01.TXT"), 100), QByteArray("answer"));
        EXPECT_EQ(ui::readFileAt(out + "diary.txt", 100, &error), QByteArray("my diary"));
        EXPECT_EQ(namesIn(outside.path()), QStringList({"diary.txt", "notes"}));
        EXPECT_EQ(namesIn(QString::fromUtf8(out + "notes")), QStringList());
    }
    // A link removed in the file's place goes; its target stays.
    ASSERT_EQ(::symlink(out + "diary.txt", at + "kept"), 0);
    EXPECT_TRUE(ui::removeOwnFile(folder, QStringLiteral("kept")));
    EXPECT_EQ(namesIn(dir.path()), QStringList({"TARVO_01.TXT"}));
    EXPECT_EQ(ui::readFileAt(out + "diary.txt", 100, &error), QByteArray("my diary"));
}

// The player reads its own file only when it is a regular file of the size it allows; a pipe in its place
// never makes it wait.
TEST(Files, APlayersFileIsReadOnlyWhenItIsARegularFile) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QByteArray at = QFile::encodeName(dir.path()) + '/';
    ui::FileError error;
    ASSERT_TRUE(ui::replaceFile(folder, QStringLiteral("file"), "12345", &error));
    ASSERT_EQ(::mkfifo(at + "pipe", 0666), 0);
    ASSERT_EQ(::mkdir(at + "folder", 0777), 0);
    const struct {
        const char *name;
        qint64 max;
        int number; // 0: read
    } cases[] = {{"file", 5, 0},
                 {"file", 4, EFBIG},
                 {"pipe", 5, EEXIST},
                 {"folder", 5, EISDIR},
                 {"missing", 5, ENOENT}};
    for (const auto &c : cases) {
        ui::FileError why;
        const std::optional<QByteArray> bytes = ui::readOwnFile(folder, QLatin1String(c.name), c.max, &why);
        EXPECT_EQ(bytes.has_value(), c.number == 0) << c.name << " " << c.max;
        if (c.number != 0)
            EXPECT_EQ(why.number, c.number) << c.name << " " << c.max;
    }
}

// Whatever the system's reason and whatever was being done, a user reads it in Bulgarian: a sentence of its
// own for each number the program meets, the number itself for the others, never the system's English.
TEST(Files, EveryReasonIsInBulgarian) {
    const ui::Doing doings[] = {ui::Doing::Reading, ui::Doing::Writing, ui::Doing::WritingOwnFile,
                                ui::Doing::MakingFolder, ui::Doing::OpeningFolder};
    const QRegularExpression cyrillicWords(QStringLiteral("^[А-Яа-яѝ]"));
    for (const ui::Doing doing : doings) {
        for (int number = 1; number < 134; ++number) {
            const QString reason = ui::reason(number, doing);
            EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << number << ": " << reason.toStdString();
            EXPECT_TRUE(reason.contains(cyrillicWords)) << number << ": " << reason.toStdString();
        }
        EXPECT_EQ(ui::reason(4242, doing), QStringLiteral("системна грешка номер 4242"));
    }
    // The refusals a school meets have sentences of their own, worded by what was being done.
    using D = ui::Doing;
    const struct {
        int number;
        ui::Doing doing;
        const char *reason;
    } worded[] = {
        {ENOSPC, D::Writing, "няма свободно място на диска"},
        {EDQUOT, D::WritingOwnFile, "мястото на диска, отредено за вашия потребител (квотата), е изчерпано"},
        {ESTALE, D::Reading,
         "мрежовата папка е била изтрита или свързана отново на сървъра; отворете я отново"},
        {ENAMETOOLONG, D::Reading, "името на файла или пътят до него е твърде дълъг"},
        {ENAMETOOLONG, D::MakingFolder, "името на папката или пътят до нея е твърде дълъг"},
        {ELOOP, D::OpeningFolder, "пътят минава през връзки, които водят една към друга в кръг"},
        {EACCES, D::Reading, "нямате право да го четете"},
        {EACCES, D::OpeningFolder, "нямате право да я отворите"},
        {EACCES, D::WritingOwnFile, "нямате право да записвате в тази папка"},
        {EROFS, D::Writing, "дискът е само за четене"},
        {EIO, D::Reading, "дискът не може да прочете данните"},
        {EIO, D::Writing, "дискът не може да запише данните"},
        {ENOENT, D::Reading, "няма такъв файл"},
        {ENOENT, D::WritingOwnFile, "папката на урока вече не съществува: изтрита е или е преместена"},
        {ENOTDIR, D::MakingFolder, "на нейното място има файл, а не папка"},
        {EFBIG, D::Reading, "файлът е твърде голям"},
        {EFBIG, D::Writing, "файлът е по-голям, отколкото дискът позволява"},
    };
    for (const auto &w : worded)
        EXPECT_EQ(ui::reason(w.number, w.doing), QString::fromUtf8(w.reason)) << w.number;
}

} // namespace
