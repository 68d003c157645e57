/*
 * Loads a lesson from `from`, writes it as a document in memory, and reads that document back
 * before anything reaches the disk. The read-back goes through an overlay on the lesson's source
 * folder, so the new document is seen under the target's file name while everything else comes
 * from the source. A lesson with faults, or a document that does not read back, ends the run with
 * status 2 and nothing written. Otherwise the file at `to` is replaced, giving 0 on success or 1
 * if writing fails.
 */
#include "convert.h"

#include "content/lesson_data.h"
#include "content/lesson_source.h"
#include "content/lesson_writer.h"
#include "ui/errors.h"
#include "ui/files.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace setup {

namespace {

// Writes the text as raw UTF-8 bytes with no conversion through the locale.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

QString name(const QByteArray &path) {
    return QFile::decodeName(path);
}

} // namespace

int convertLesson(const QByteArray &from, const QByteArray &to) {
    content::Problems problems;
    const auto lesson = content::LessonData::loadPath(from, &problems);
    if (!lesson) {
        const QByteArray report = problems.report(content::lessonFile(from));
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
        print(stderr,
              QStringLiteral("zorvik-setup: урокът има грешки; нищо не е записано в %1\n").arg(name(to)));
        return 2;
    }
    QStringList notes;
    const QByteArray document = content::writeDocument(*lesson, &notes);
    // Read back from where the document will stand, so that its pictures are found as they will be.
    const QFileInfo target(name(to));
    const QString folder = target.absolutePath();
    // When the lesson file named by `from` is a folder, the source folder is `from` itself;
    // otherwise it is the folder that holds the lesson file.
    const QString sourceFolder = QFileInfo(name(content::lessonFile(from))).isDir()
                                     ? QFileInfo(name(from)).absoluteFilePath()
                                     : QFileInfo(name(content::lessonFile(from))).absolutePath();
    // The paths are compared after resolving links, so two spellings of the same folder raise no
    // warning.
    if (QDir(folder).canonicalPath() != QDir(sourceFolder).canonicalPath())
        print(stderr,
              QStringLiteral("zorvik-setup: внимание: картините на урока се търсят до документа, в %1; "
                             "копирайте там и картините от %2\n")
                  .arg(folder, sourceFolder));
    content::Problems back;
    const auto reread = content::LessonData::loadDocument(
        content::memoryOverlay(content::folderSource(QFile::encodeName(sourceFolder)), target.fileName(),
                               document),
        target.fileName(), &back, false);
    // The writer's notes are never shown on this path.
    if (!reread) {
        const QByteArray report = back.report(to);
        std::fwrite(report.constData(), 1, size_t(report.size()), stderr);
        print(stderr, QStringLiteral("zorvik-setup: документът не се чете обратно; нищо не е записано\n"));
        return 2;
    }
    // Differences between the loaded and the re-read lesson do not stop the write; they only join
    // the notes.
    for (const QString &difference : content::lessonDifferences(*lesson, *reread, false))
        notes << QStringLiteral("разлика: ") + difference;
    ui::FileError error;
    if (!ui::replaceFileAt(to, document, &error)) {
        print(stderr, QStringLiteral("zorvik-setup: не може да се запише %1: %2\n")
                          .arg(name(to), ui::reason(error, ui::Doing::Writing)));
        return 1;
    }
    // Notes are printed only after a successful write. A failed write returns 1 without them.
    for (const QString &n : notes)
        print(stderr, QStringLiteral("zorvik-setup: %1\n").arg(n));
    // The success line alone goes to stdout, so scripts can tell it apart from the warnings and
    // notes on stderr.
    print(stdout, QStringLiteral("zorvik-setup: записан е %1%2\n")
                      .arg(name(to), notes.isEmpty() ? QStringLiteral(": урокът се чете от него същият")
                                                     : QStringLiteral(" (вижте бележките)")));
    return 0;
}

} // namespace setup
