// A lesson document played while its author edits it: each change shows at the next look of the watch clock,
// on the same plan entry or task; a document with faults leaves the lesson as it was and names its faults.
#include "app/live_lesson.h"
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "lesson_writer.h"
#include "tasks/Zorvik_n.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The lesson written as urok.md: identifier ZHIV, two plan entries (the second with a picture at
// images/k.jpg) and two tasks. Tests select the second entry or task, so they can see whether the
// selection survives a reload rather than falling back to the first.
const QByteArray kLesson = R"(# Жив урок

Идентификатор: ZHIV
Версия: 1.0
Дата: 1.9.2025

# План

## 1. Първа точка
Време: 1 мин

Първият текст.

## 2. Втора точка
Време: 1 мин
Картина: ![квадрат](images/k.jpg)

Вторият текст.

# Задачи

## 01
Ниво: 1
Време: 5 мин
Упътване след: 1 мин
Решение: няма

### Условие
Първо условие.

## 02
Ниво: 1
Време: 5 мин
Упътване след: 1 мин
Решение: няма

### Условие
Второ условие.
)";

// Encodes a square of `side` pixels as JPEG bytes in memory. The setup writes side 20, and
// AChangedPictureShows writes 40 so that the new picture differs in size.
QByteArray jpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class LiveLessonTest : public ::testing::Test {
protected:
    // Writes the lesson and its picture into `lesson`, and a configuration named ZHIV.UFG into
    // `work`. The configuration has the lesson's identifier encoded into its record 4, so
    // startLive can run the lesson over `work`.
    LiveLessonTest() {
        put("urok.md", kLesson);
        put("images/k.jpg", jpeg(20));
        testing_support::ConfigBuilder config;
        config.switchValue(25, 0).switchValue(31, 0);
        config.record(1).Record_Number = 2;
        config.record(2).Record_Number = 2;
        config::encodeText(QStringLiteral("ZHIV"), config.record(4));
        QFile f(work.filePath(QStringLiteral("ZHIV.UFG")));
        f.open(QIODevice::WriteOnly);
        f.write(config.bytes());
    }
    // Writes a file of the lesson with a change time of its own, as an editor's save gives it.
    void put(const char *name, const QByteArray &bytes) {
        testing_support::writeLessonFile(lesson.path(), QString::fromUtf8(name), bytes);
        const QByteArray path = QFile::encodeName(lesson.filePath(QString::fromUtf8(name)));
        // The access time is left as it is, and the modification time is set to a whole second
        // taken from an increasing counter starting at 1000000001. Two saves inside one real
        // second therefore still get different modification times.
        const timespec times[2] = {{0, UTIME_OMIT}, {++m_time, 0}};
        ::utimensat(AT_FDCWD, path.constData(), times, 0);
    }
    // The replacement works on kLessonNow, not kLesson, so edits build on each other. In the fault
    // test the second edit matches the faulty text the first one wrote. If `from` is absent, the
    // file is rewritten unchanged with a newer time.
    void edit(const QByteArray &from, const QByteArray &to) {
        QByteArray text = kLessonNow;
        text.replace(from, to);
        kLessonNow = text;
        put("urok.md", text);
    }
    // Loads the document on its own first and reports its problems if it does not load. It then
    // starts a LiveLesson over that data. The LiveLesson is kept in `live`, and tests drive its
    // Watch_Timer by hand.
    app::LiveLesson &startLive() {
        content::Problems problems;
        const QByteArray path = QFile::encodeName(lesson.filePath(QStringLiteral("urok.md")));
        auto data = content::LessonData::loadPath(path, &problems);
        EXPECT_TRUE(data) << problems.report(path).toStdString();
        live = std::make_unique<app::LiveLesson>(
            path, RunEnvironment{QDir(work.path()), &asker, ui::NumberLocale{}, data});
        live->start();
        return *live;
    }
    // `lesson` holds the document and its image; `work` holds the configuration and is the run's
    // folder.
    QTemporaryDir lesson, work;
    testing_support::ScriptedAsker asker;
    std::unique_ptr<app::LiveLesson> live;
    QByteArray kLessonNow = kLesson;

private:
    // The modification time of the last put; each put increments it before use.
    time_t m_time = 1000000000;
};

TEST_F(LiveLessonTest, AChangedTextShowsOnTheSamePlanEntry) {
    startLive();
    Zorvik &z = live->run().zorvik();
    // Position 1 is the second plan entry; its text field shows the body with a CRLF line end.
    z.shownPlan()->select(1);
    EXPECT_EQ(z.Text_U[1]->text(), QStringLiteral("Вторият текст.\r\n"));
    live->Watch_Timer(); // nothing changed: the same run
    EXPECT_EQ(&live->run().zorvik(), &z);
    edit("Вторият текст.", "Вторият текст, поправен.");
    live->Watch_Timer();
    Zorvik &after = live->run().zorvik();
    EXPECT_EQ(after.shownPlan()->selectedPosition(), 1);
    EXPECT_EQ(after.Text_U[1]->text(), QStringLiteral("Вторият текст, поправен.\r\n"));
    // GoogleTest evaluates the streamed message only on failure, so front() is read only when the
    // list of shown messages is not empty.
    EXPECT_TRUE(asker.shown.empty()) << asker.shown.front().text.toStdString();
}

TEST_F(LiveLessonTest, AChangedTaskShowsOnTheSameTaskWithTheAnswersKept) {
    startLive();
    live->run().zorvik().mnu_Wyprosi_Click();
    Zorvik_n &n = live->run().zorvik_n();
    // The switch from task 1 to task 2 asks a question; this answer lets select(1) go through.
    asker.answers = {true}; // "Да премина ли към друга задача?"
    n.taskList()->select(1);
    // The answer typed before the edit must still be there in the reloaded tasks window.
    n.Text_Un[0]->setText(QStringLiteral("моят отговор"));
    edit("Второ условие.", "Второ условие, по-ясно.");
    live->Watch_Timer();
    Zorvik_n &after = live->run().zorvik_n();
    ASSERT_TRUE(after.isVisible());
    EXPECT_EQ(after.taskList()->selectedPosition(), 1);
    EXPECT_EQ(after.Text_Un[2]->text(), QStringLiteral("\r\nВторо условие, по-ясно."));
    EXPECT_EQ(after.Text_Un[0]->text(), QStringLiteral("моят отговор"));
}

TEST_F(LiveLessonTest, AChangedPictureShows) {
    startLive();
    Zorvik &z = live->run().zorvik();
    z.shownPlan()->select(1);
    put("images/k.jpg", jpeg(40));
    live->Watch_Timer();
    // 600 is 40 × 15: the box's width follows the new image's 40 pixels.
    const content::PictureSpec p = live->run().lesson().pictures(QStringLiteral("Grafika_G")).value(1);
    EXPECT_EQ(p.width, 600.0); // the box follows the image: 40 pixels
    EXPECT_EQ(live->run().lesson().image(p.image).width(), 40);
}

TEST_F(LiveLessonTest, ADocumentWithFaultsLeavesTheLessonAndNamesThem) {
    startLive();
    Zorvik &z = live->run().zorvik();
    z.shownPlan()->select(0);
    edit("Време: 1 мин\n\nПървият", "Време: 1\n\nПървият");
    live->Watch_Timer();
    EXPECT_EQ(&live->run().zorvik(), &z);
    EXPECT_TRUE(live->faults().contains(QStringLiteral("urok.md:10: „1“: числото няма единица")))
        << live->faults().toStdString();
    live->Watch_Timer(); // told once, not at every look
    // Matches the faulty text left by the previous edit and writes a correct time. Faults clear,
    // and plan position 0 stays selected.
    edit("Време: 1\n\nПървият", "Време: 2 мин\n\nПървият");
    live->Watch_Timer();
    EXPECT_EQ(live->faults(), QString());
    EXPECT_EQ(live->run().zorvik().shownPlan()->selectedPosition(), 0);
}

} // namespace
