/*
 * Holds one run of the player. The constructor fills in the sample lesson and the message-box
 * asker, and start() takes the folder lock before the lesson window is built. Each window accessor
 * builds its window on its first call, and the lesson window's preparation reaches the tasks and
 * Zorvik_Glos windows only if it exists when they are built.
 */
#include "startup/Run.h"

#include "appearance/Cwiat.h"
#include "content/Zorvik_Dis.h"
#include "help/help_window.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"

#include "startup/messages.h"
#include "ui/errors.h"
#include "ui/window.h"
#include "ui/zoom.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>

namespace {
// The environment with the sample lesson where none is given.
RunEnvironment withLesson(RunEnvironment environment) {
    if (!environment.lesson)
        environment.lesson = content::LessonData::sample();
    return environment;
}
} // namespace

// Otgowori is bound to the state's own array, so writes through either name reach the same lists.
Run::Run(RunEnvironment environment)
    : m_env(withLesson(std::move(environment))), m_state(std::make_unique<startup::RunState>(*m_env.lesson)),
      Otgowori(m_state->Otgowori) {
    // Without a test's asker, messages go to the run's own message-box asker.
    if (!m_env.asker)
        m_env.asker = &m_realAsker;
    m_pictures = std::make_unique<content::PictureCatalogue>(m_env.lesson);
    content::copyElements(Reklama_Par, m_env.lesson->texts(QStringLiteral("Reklama_Par")));
}

// Windows are deleted one by one, the lesson window last; a QPointer whose window is already gone
// reads as null, and deleting null does nothing.
Run::~Run() {
    delete m_help.data();
    delete m_cwiat.data();
    delete m_zorvik_Gra.data();
    delete m_zorvik_Glos.data();
    delete m_zorvik_Zad.data();
    delete m_zorvik_n.data();
    delete m_zorvik.data();
}

bool Run::start() {
    // Before anything of the folder is read or written: a second copy would take the first's live kept
    // answers for a killed run's, and both would write the same record.
    m_lock = startup::FolderLock::take(m_env.folder);
    // A busy folder ends the run before any window is built.
    if (m_lock.state() == startup::FolderLock::State::Busy) {
        const QString who = m_lock.holder();
        const QString text =
            QStringLiteral("Урокът вече е отворен в папката %1%2.\r\nДве копия на урока в една папка биха "
                           "объркали отговорите, затова това копие не се отваря. Продължете в отворения урок "
                           "или го затворете с „Изход“ и стартирайте урока отново.")
                .arg(QDir::toNativeSeparators(m_env.folder.absolutePath()),
                     who.isEmpty() ? QString() : QStringLiteral(" (от %1)").arg(who));
        // Standard error gets the same text on one line, with its CR LF pairs turned into spaces,
        // and is flushed before the message box waits.
        std::fputs(("zorvik: " + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) + "\n")
                       .toUtf8()
                       .constData(),
                   stderr);
        std::fflush(stderr);
        asker().ask(startup::message(text, ui::kCritical));
        m_ended = true;
        return false;
    }
    // Any other failure to lock still lets the lesson open: a read-only or forbidden folder
    // silently, anything else with a warning on standard error.
    const int why = m_lock.error();
    if (m_lock.state() == startup::FolderLock::State::Unavailable && why != EROFS && why != EACCES &&
        why != EPERM) // a folder that cannot be written needs no lock: nothing is written there
        std::fputs(QStringLiteral("zorvik: папката на урока не може да бъде заключена срещу второ копие на "
                                  "урока (%1)\n")
                       .arg(ui::reason(why, ui::Doing::WritingOwnFile))
                       .toUtf8()
                       .constData(),
                   stderr);
    zorvik().showMaximized(); // a lesson on a projector takes the whole screen
    zorvik().Form_Resize();   // the first showing is a size change too
    return true;
}

void Run::end() {
    // Set before exit, so ended() is true even where no event loop runs.
    m_ended = true;
    QCoreApplication::exit(0); // outside an event loop (a test) this does nothing
}

Zorvik &Run::zorvik() {
    if (!m_zorvik) {
        m_zorvik = new Zorvik(*this);
        m_zorvik->Form_Load();
    }
    return *m_zorvik;
}

Zorvik_n &Run::zorvik_n() {
    if (!m_zorvik_n) {
        m_zorvik_n = new Zorvik_n(*this);
        m_zorvik_n->Form_Load();
        // A tasks window built before the lesson window does not receive its preparation here.
        if (m_zorvik)
            m_zorvik->Prepare_Tasks_Window(*m_zorvik_n);
    }
    return *m_zorvik_n;
}

Zorvik_n *Run::builtZorvik_n() const {
    return m_zorvik_n.data();
}

Zorvik_Zad &Run::zorvik_Zad() {
    if (!m_zorvik_Zad) {
        m_zorvik_Zad = new Zorvik_Zad(*this);
        m_zorvik_Zad->Form_Load();
    }
    return *m_zorvik_Zad;
}

Zorvik_Glos &Run::zorvik_Glos() {
    if (!m_zorvik_Glos) {
        // Unlike the lesson and tasks windows, no load handler is called for this window.
        m_zorvik_Glos = new Zorvik_Glos(*this);
        if (m_zorvik)
            m_zorvik->Prepare_Overview_Window(*m_zorvik_Glos);
    }
    return *m_zorvik_Glos;
}

Zorvik_Glos *Run::builtZorvik_Glos() const {
    return m_zorvik_Glos.data();
}

Zorvik_Gra &Run::zorvik_Gra() {
    if (!m_zorvik_Gra)
        m_zorvik_Gra = new Zorvik_Gra(*m_pictures);
    return *m_zorvik_Gra;
}

Cwiat &Run::cwiat() {
    // A dialog that has been closed is replaced by a new one, which loads again.
    if (!m_cwiat || m_cwiat->isClosed()) {
        m_cwiat = new Cwiat(*this);
        m_cwiat->Form_Load();
    }
    return *m_cwiat;
}

help::HelpWindow &Run::help() {
    // Its configuration place and lesson identifier are fixed when it is made.
    if (!m_help)
        m_help = new help::HelpWindow(configPlace(), lessonId());
    return *m_help;
}

QWidget *Run::builtHelp() const {
    return m_help.data();
}

void Run::showHelp(const QWidget *openedFrom) {
    // Calling zorvik() here builds the lesson window if it is not built yet, and the zoom is set
    // again on each showing.
    ui::setZoom(&help(), zorvik().textZoom());
    ui::showInFront(&help(), openedFrom);
}

Zorvik_Dis &Run::zorvik_Dis() {
    // Not a window: the run owns it, and it is destroyed with the run, outside the destructor's
    // deletes.
    if (!m_dis)
        m_dis = std::make_unique<Zorvik_Dis>(*m_env.lesson);
    return *m_dis;
}

QString Run::lessonId() const {
    return m_env.lesson->summary().identifier;
}

startup::ConfigPlace Run::configPlace() const {
    return startup::configPlace(lessonId(), m_env.folder,
                                m_env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                              : m_env.programFolder);
}

std::optional<ui::FileError> Run::whyNotWritable() const {
    return ui::whyNotWritable(m_env.folder);
}
