#pragma once
// Where a lesson's files come from: the lesson compiled into the program, a folder on disk, or (for tests and
// the fuzz target) a set of files in memory. Paths inside a lesson are relative, '/'-separated texts
// ("lists/Spi_GR.json"). Every read is bounded, and a folder source reads nothing outside its folder.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace content {

// A file's bytes, or why they could not be had (in Bulgarian, as a lesson check reports it).
struct FileBytes {
    std::optional<QByteArray> bytes;
    QString reason;
};

// The names in a folder of the lesson, or why they could not be had; `missing` when there is no such folder.
struct FolderEntries {
    QStringList files;   // regular files (or links to one inside the lesson)
    QStringList folders; // anything else is left out
    bool missing = false;
    QString reason;
};

class LessonSource {
public:
    virtual ~LessonSource() = default;
    // The file at `path`, if it has at most `maxBytes` bytes (a longer one is refused unread).
    virtual FileBytes read(const QString &path, qint64 maxBytes) const = 0;
    // The entries of a folder of the lesson, at most `maxEntries` of them (more is a reason).
    virtual FolderEntries entries(const QString &folder, int maxEntries) const = 0;
    // The lesson's place as messages name it: the folder as given, or the resource path.
    virtual QByteArray displayName() const = 0;
    // Why the lesson cannot be read at all (no such folder), or an empty text.
    virtual QString unusable() const { return QString(); }
};

// A lesson folder on disk, named by its path's bytes (a folder name need not be UTF-8). A link that leads
// outside the folder is refused, and so is anything that is not a regular file (a pipe would never answer).
std::shared_ptr<const LessonSource> folderSource(const QByteArray &path);

// A lesson under a Qt resource path (":/lessons/tarvo").
std::shared_ptr<const LessonSource> resourceSource(const QString &root);

// A lesson held in memory: path -> bytes.
std::shared_ptr<const LessonSource> memorySource(const QHash<QString, QByteArray> &files);

// One file held in memory before another source: the document about to be written, read with the
// pictures of the folder it will stand in.
std::shared_ptr<const LessonSource> memoryOverlay(std::shared_ptr<const LessonSource> under,
                                                  const QString &path, const QByteArray &bytes);

// A size as messages give it: "8 MiB", "256 KiB", "900 байта".
QString sizeInWords(qint64 bytes);

} // namespace content
