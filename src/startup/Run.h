#pragma once
// One run of the lesson: it owns the lesson data, the run state and the windows, each window created on its
// first use (its load handler runs then). Windows reach each other through the run.
#include "content/lesson_data.h"
#include "content/pictures.h"
#include "startup/config_place.h"
#include "startup/folder_lock.h"
#include "startup/run_state.h"
#include "ui/errors.h"
#include "ui/items.h"
#include "ui/message.h"
#include "ui/numbers.h"

#include <QDir>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class Zorvik;
class Zorvik_n;
class Zorvik_Zad;
class Zorvik_Glos;
class Zorvik_Gra;
class Zorvik_Dis;
class Cwiat;
namespace help {
class HelpWindow;
}

// What the machine and the person supply to a run; tests give their own.
struct RunEnvironment {
    QDir folder;                // the working folder: configuration, saved files ("." for the
                                // program: ui::currentFolder())
    ui::Asker *asker = nullptr; // answers the message boxes
    ui::NumberLocale locale = ui::NumberLocale::system();
    std::shared_ptr<const content::LessonData> lesson; // the sample lesson when not given
    QString programFolder; // where the set-up tool and the sample settings are found from; when not given,
                           // the running program's folder
};

class Run {
    // First: the lists below refer into the state.
    RunEnvironment m_env;
    std::unique_ptr<startup::RunState> m_state;

public:
    explicit Run(RunEnvironment environment);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // Locks the working folder, then creates the lesson window (running its start-up) and shows it. When
    // another copy of the player holds the folder, says so (on standard error and in a message) and ends
    // the run instead: false.
    bool start();
    // Ends the run at once: the event loop stops, no window's closing handler runs.
    void end();
    bool ended() const { return m_ended; }

    Zorvik &zorvik();
    // The tasks window, built on its first use; the lesson window's start-up, when it has run, is applied to
    // it then (its controls' places, its text size, the access switches).
    Zorvik_n &zorvik_n();
    Zorvik_n *builtZorvik_n() const; // none until its first use
    Zorvik_Zad &zorvik_Zad();
    Zorvik_Glos &zorvik_Glos();
    Zorvik_Glos *builtZorvik_Glos() const;
    Zorvik_Gra &zorvik_Gra();
    Zorvik_Dis &zorvik_Dis();
    Cwiat &cwiat();             // the colour and font dialog; a closed one is made again
    help::HelpWindow &help();   // made on its first use, so that it costs the start nothing
    QWidget *builtHelp() const; // none until its first use
    // "Помощ" and F1 of the working windows: the help window in front of the window it is opened from, its
    // text at the working windows' zoom.
    void showHelp(const QWidget *openedFrom);

    const content::LessonData &lesson() const { return *m_env.lesson; }
    std::shared_ptr<const content::LessonData> lessonData() const { return m_env.lesson; }
    QString lessonId() const; // the lesson's identifier: item 0 of Spi_GR(2)
    // The configuration file of this run: its name, the folder, the command that makes it there.
    startup::ConfigPlace configPlace() const;
    content::PictureCatalogue &pictures() { return *m_pictures; } // shown by every window and the viewer
    const QDir &folder() const { return m_env.folder; }
    ui::Asker &asker() { return *m_env.asker; }
    // Why the player cannot write its files in the working folder now; nothing when it can.
    std::optional<ui::FileError> whyNotWritable() const;
    const ui::NumberLocale &locale() const { return m_env.locale; }

    // The working lists the configuration writes and the windows read when they are built.
    startup::RunState &state() { return *m_state; }
    std::array<ui::ItemList, 3> &Otgowori; // the state's; element 2 the lesson side's switch list
    std::array<QString, 4> Reklama_Par;    // authors' texts 1..3: sponsor, author, program

private:
    startup::FolderLock m_lock; // one copy per working folder, held for the whole run
    ui::MessageBoxAsker m_realAsker;
    std::unique_ptr<content::PictureCatalogue> m_pictures;
    std::unique_ptr<Zorvik_Dis> m_dis;
    QPointer<Zorvik> m_zorvik;
    QPointer<Zorvik_n> m_zorvik_n;
    QPointer<Zorvik_Zad> m_zorvik_Zad;
    QPointer<Zorvik_Glos> m_zorvik_Glos;
    QPointer<Zorvik_Gra> m_zorvik_Gra;
    QPointer<Cwiat> m_cwiat;
    QPointer<help::HelpWindow> m_help;
    bool m_ended = false;
};
