#include "app/live_lesson.h"

#include "app/command_line.h"
#include "app/refusal.h"
#include "lesson/Zorvik.h"
#include "lesson/answer_keeper.h"
#include "startup/messages.h"
#include "tasks/Zorvik_n.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <sys/stat.h>

namespace app {

namespace {

constexpr int kWatchMs = 500; // a change shows within a second

} // namespace

bool LiveLesson::ReloadAsker::ask(const ui::Message &message) {
    return quiet || real->ask(message);
}

LiveLesson::LiveLesson(const QByteArray &path, RunEnvironment environment)
    : m_path(path), m_environment(std::move(environment)) {
    m_asker.real = m_environment.asker ? m_environment.asker : &m_messageBoxes;
    m_environment.asker = &m_asker;
    if (!m_path.isEmpty()) {
        const QByteArray file = content::lessonFile(m_path);
        const QFileInfo info(QFile::decodeName(file));
        m_watching = info.isFile() && file.endsWith(".md");
        if (m_watching) {
            const QFileInfo real(info.canonicalFilePath());
            m_folder = QFile::encodeName(real.absolutePath());
            m_document = QFile::encodeName(real.fileName());
        }
    }
    clock = new ui::Clock(
        this, [this] { Watch_Timer(); }, {}, kWatchMs);
}

LiveLesson::~LiveLesson() {
    delete m_faultWindow.data();
}

bool LiveLesson::start() {
    m_run = std::make_unique<Run>(m_environment);
    m_seen = look();
    if (!m_run->start())
        return false;
    clock->setEnabled(m_watching);
    return true;
}

QHash<QByteArray, LiveLesson::Stamp> LiveLesson::look() const {
    QHash<QByteArray, Stamp> stamps;
    if (!m_watching)
        return stamps;
    QList<QByteArray> files{m_document};
    for (const char *collection : {"Grafika_G", "Grafika_W"})
        for (const content::PictureSpec &p : m_environment.lesson->pictures(QString::fromLatin1(collection)))
            if (!p.image.isEmpty())
                files << p.image.toUtf8();
    for (const QByteArray &file : files) {
        struct stat st {};
        Stamp s;
        if (::stat((m_folder + '/' + file).constData(), &st) == 0)
            s = {qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size),
                 qint64(st.st_ino)};
        stamps.insert(file, s);
    }
    return stamps;
}

void LiveLesson::Watch_Timer() {
    const QHash<QByteArray, Stamp> now = look();
    if (now == m_seen)
        return;
    m_seen = now;
    reload();
}

void LiveLesson::showFaults(const QByteArray &report) {
    std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
    const ui::Message message = lessonRefusal(m_path, report);
    m_faults = message.text;
    if (!m_faultWindow) {
        // Beside the lesson, not over it: the author mends the document and the window goes.
        m_faultWindow = new QMessageBox(QMessageBox::Critical, message.title, QString(), QMessageBox::Ok);
        m_faultWindow->setModal(false);
        m_faultWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_faultWindow->setText(QString(message.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_faultWindow->show();
}

void LiveLesson::reload() {
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(m_path, &problems);
    if (!lesson) {
        showFaults(problems.report(content::lessonFile(m_path)));
        return;
    }
    m_faults.clear();
    if (m_faultWindow)
        m_faultWindow->close();

    // Where the author is, and what the student side holds: the answers typed and the appearance chosen.
    Run &old = *m_run;
    Zorvik &lessonWindow = old.zorvik();
    const bool inTasks = old.zorvik_n().isVisible();
    const int entry = lessonWindow.shownPlan()->selectedPosition();
    int task = -1;
    if (inTasks) {
        Zorvik_n &n = old.zorvik_n();
        task = n.taskList()->selectedPosition();
        old.state().answers.setItem(n.Current_Task, n.Text_Un[0]->text());
    }
    const ui::ItemList answers = old.state().answers;
    const ui::ItemList appearance = old.state().appearance;
    // The kept answers go with the run: the next one keeps them again, so that its start does not take
    // them for a run that ended without "Изход". The run lets go of the working folder before the next
    // one takes it.
    lessonWindow.answerKeeper->finishWriting();
    lessonWindow.answerKeeper->discard();
    m_run.reset();

    m_environment.lesson = lesson;
    m_asker.quiet = true;
    m_run = std::make_unique<Run>(m_environment);
    startup::RunState &state = m_run->state();
    for (int i = 0; i < answers.count(); ++i)
        if (i < state.answers.count())
            state.answers.setItem(i, answers.item(i));
        else
            state.answers.append(answers.item(i));
    state.appearance = appearance;
    if (!m_run->start()) { // another copy took the folder in between: it said so, and this one ends
        m_asker.quiet = false;
        clock->setEnabled(false);
        return;
    }
    Zorvik &z = m_run->zorvik();
    if (entry >= 0 && entry < z.shownPlan()->count())
        z.shownPlan()->select(entry);
    if (inTasks && z.mnu_Wyprosi->isEnabled()) {
        z.mnu_Wyprosi_Click();
        Zorvik_n &n = m_run->zorvik_n();
        if (task >= 0 && task < n.taskList()->count())
            n.taskList()->select(task);
    }
    z.answerKeeper->changed();
    m_asker.quiet = false;
    m_seen = look();
}

} // namespace app
