#pragma once
// Fixtures shared by the tests: a scripted message box, a run in a temporary working folder.
#include "startup/Run.h"
#include "ui/drive.h"
#include "ui/message.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <ostream>
#include <vector>

// GoogleTest prints texts readably.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace testing_support {

// Answers message boxes from a script (Yes when the script says so; No or OK when it is empty) and records
// every message shown.
class ScriptedAsker final : public ui::Asker {
public:
    bool ask(const ui::Message &message) override {
        shown.push_back(message);
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::deque<bool> answers;
    std::vector<ui::Message> shown;
};

// A run of the sample lesson in a temporary working folder, with a fixed drive type and a chosen locale.
class RunFixture {
public:
    explicit RunFixture(uint8_t driveType = ui::kDriveFixed, QChar decimalPoint = QLatin1Char('.'));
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

private:
    QTemporaryDir m_folder;
    ui::FixedDriveProbe m_drive;
    QChar m_decimalPoint;
    std::unique_ptr<Run> m_run;
};

// Turns every switch of the lesson side on (or sets chosen ones) without a configuration file.
void setSwitches(Run &run, const std::vector<std::pair<int, int>> &values);

// The items of a list, in order.
QStringList itemsOf(const ui::Items &list);

// A message handler for the offscreen platform, which warns about window hints it cannot pass on.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace testing_support
