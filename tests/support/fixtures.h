#pragma once
// Fixtures shared by the tests: a scripted message box, a run in a temporary working folder.
#include "startup/Run.h"
#include "ui/message.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// GoogleTest prints texts readably.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace testing_support {

// Answers message boxes from a script (Yes when the script says so; No or OK when it is empty) and records
// every message shown; a test can act while a box is open (tick a clock, read a state).
class ScriptedAsker final : public ui::Asker {
public:
    bool ask(const ui::Message &message) override {
        shown.push_back(message);
        if (whileOpen)
            whileOpen(message);
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;
    std::vector<ui::Message> shown;
    std::function<void(const ui::Message &)> whileOpen; // what happens while the box is open
};

// A run of the sample lesson in a temporary working folder, with a chosen locale.
class RunFixture {
public:
    explicit RunFixture(QChar decimalPoint = QLatin1Char('.'));
    ~RunFixture();
    // Writes a file into the working folder.
    void writeFile(const QString &name, const QByteArray &bytes);
    // Creates the run without any window yet, so that a test can change content before the start-up.
    Run &create();
    // Creates the run if need be and its lesson window: the start-up runs now.
    Run &start();
    Run &run() { return *m_run; }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    ScriptedAsker asker;
    std::shared_ptr<const content::LessonData> lesson; // the lesson to play; the sample lesson when not set

private:
    QTemporaryDir m_folder;
    QChar m_decimalPoint;
    std::unique_ptr<Run> m_run;
};

// Turns every switch of the lesson side on (or sets chosen ones) without a configuration file.
void setSwitches(Run &run, const std::vector<std::pair<int, int>> &values);

// The items of a list, in order.
QStringList itemsOf(const ui::Items &list);

// A folder named "Урок" in Windows-1251, as an archive unpacked from Windows leaves it, made inside `parent`
// for the object's lifetime: its name is not UTF-8, so no text names it, and it is removed (with the files
// in it) by its bytes.
class Windows1251Folder {
public:
    explicit Windows1251Folder(const QString &parent);
    ~Windows1251Folder();
    Windows1251Folder(const Windows1251Folder &) = delete;
    Windows1251Folder &operator=(const Windows1251Folder &) = delete;
    bool made() const { return m_made; }
    const QByteArray &path() const { return m_path; } // as bytes
    static QByteArray name() { return "\xD3\xF0\xEE\xEA"; }

private:
    QByteArray m_path;
    bool m_made = false;
};

// The current folder for the object's lifetime; then the one before is current again.
class InFolder {
public:
    explicit InFolder(const QByteArray &path);
    ~InFolder();
    InFolder(const InFolder &) = delete;
    InFolder &operator=(const InFolder &) = delete;
    bool entered() const { return m_entered; }

private:
    int m_previous = -1;
    bool m_entered = false;
};

// A RAM disk (tmpfs) of a few kilobytes mounted on a folder for the object's lifetime, where the system
// allows it (as root); a test that needs one skips otherwise.
class SmallRamDisk {
public:
    SmallRamDisk(const QByteArray &folder, const char *size);
    // Mounts it again read-only: every write is refused from now on, root's too.
    bool makeReadOnly();
    ~SmallRamDisk();
    SmallRamDisk(const SmallRamDisk &) = delete;
    SmallRamDisk &operator=(const SmallRamDisk &) = delete;
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// A file outside the working folder ("my diary"), and a symbolic link to it that another user planted at
// `at`, as in a shared class folder.
class PlantedLink {
public:
    explicit PlantedLink(const QString &at);
    bool planted() const { return m_planted; }
    // The file outside holds what it held, and nothing new stands beside it.
    bool targetUntouched() const;
    // A regular file of its own stands at `at` now, the link gone.
    bool replacedByAFile() const;

private:
    QTemporaryDir m_outside;
    QString m_at;
    bool m_planted = false;
};

// Files larger than `bytes` cannot be written while the object lives: the kernel refuses the write as a full
// disk does, and SIGXFSZ is ignored so that the refusal is an error, not the end of the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool set() const { return m_set; }

private:
    unsigned long m_before = 0;
    bool m_set = false;
    void (*m_handler)(int) = nullptr;
};

// What the program writes to standard error while the object lives, read back by text().
class CapturedStandardError {
public:
    CapturedStandardError();
    ~CapturedStandardError();
    CapturedStandardError(const CapturedStandardError &) = delete;
    CapturedStandardError &operator=(const CapturedStandardError &) = delete;
    QString text() const;

private:
    int m_saved = -1;
    int m_file = -1;
};

// The close box of a shown window, as the window manager reports it: a close event from the window system
// to the platform window, which the widget receives as a spontaneous one. Whether the widget closed.
bool closeFromWindowManager(QWidget *window);

// A message handler for the offscreen platform, which warns about window hints it cannot pass on.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace testing_support
