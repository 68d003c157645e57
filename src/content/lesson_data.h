#pragma once
// The lesson's supplied data, read and checked by one loader from any source: a lesson document (the
// lesson compiled into the program is one, as Qt resources) or a lesson folder of the older format. Windows
// take working copies of their collections from it; images are decoded when shown, at the size shown, and
// kept in a cache of bounded size, so pictures never shown cost no memory and those shown no more than it.
#include "content/lesson_source.h"
#include "ui/items.h"
#include "ui/twips.h"

#include <QCache>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace content {

// What the player accepts of a lesson. The shape is fixed by the format; the counts are the player's own.
namespace limits {
constexpr int kPlanEntries = 255; // entries not yet viewed are counted in a byte (Point_Done(0))
constexpr int kTasks = 999;       // a task's file is named with its number: TARVO_999.TXT at most
constexpr int kTerms = 999;
constexpr int kPictures = 999;            // Grafika_G(1..999)
constexpr int kItems = 1000;              // items of one list element; elements of Uslowie_L, Glos, Podtochki
constexpr int kTextCharacters = 65535;    // a text or an item; a plan entry's viewing time is figured from it
constexpr int kIdentifierCharacters = 15; // the configuration file holds at most 15
constexpr int kImageSide = 4096;          // pixels
constexpr qint64 kListFileBytes = 8 * 1024 * 1024;
constexpr qint64 kTextFileBytes = 256 * 1024;
constexpr qint64 kTableBytes = 1024 * 1024;
constexpr qint64 kImageBytes = 16 * 1024 * 1024;
constexpr qint64 kDocumentBytes = 16 * 1024 * 1024;
constexpr int kTestsPerTask = 100;
} // namespace limits

// One fault of a lesson: the file (relative to the lesson), its line (0 for the whole file) and the reason.
struct Problem {
    QString file;
    int line = 0;
    QString reason;
};

// Every fault found in one reading; the first kShown are kept word for word, the rest only counted.
class Problems {
public:
    static constexpr int kShown = 20;
    void add(const QString &file, int line, const QString &reason);
    int count() const { return m_count; }
    const std::vector<Problem> &shown() const { return m_shown; }
    // As printed: "folder/file:line: reason" (or "folder/file: reason") for each fault shown, then a line
    // that counts them all.
    QByteArray report(const QByteArray &folder) const;

private:
    std::vector<Problem> m_shown;
    int m_count = 0;
};

struct PictureSpec {
    double width = 0, height = 0; // display box, twips
    int32_t background = 0;       // colour value
    QString image;                // image file of the lesson folder; empty for none
    QString alt;                  // what the picture shows, for a student who cannot see it
};

// One test of a task's solution: the program's input and the output expected of it, compared word by word
// unless `exact`. Lines end with "\n".
struct TaskTest {
    QString input, expected;
    bool exact = false;
    int line = 0; // the document line of its heading; where it stands, not what it is (not compared)
    bool operator==(const TaskTest &o) const {
        return input == o.input && expected == o.expected && exact == o.exact;
    }
};

// A task's author's solution as its document gives it: the program's text, lines ending with "\n", and the
// document line of its first line (a compiler's line n stands on the document's line firstLine + n - 1).
struct TaskSolution {
    QString code;
    int firstLine = 0;
};

// What a lesson holds, as the set-up tool's check reports it.
struct LessonSummary {
    QString identifier;
    int entries = 0, terms = 0, tasks = 0, pictures = 0;
};

class LessonData {
public:
    // Reads a lesson and checks everything the player relies on; nothing, with every fault in *problems,
    // when it cannot be played. `checkImages` reads every image once, proves it whole and drops it again;
    // without it images are only read when they are first shown (the compiled-in lesson: its images are
    // proven by the tests).
    static std::shared_ptr<const LessonData> load(std::shared_ptr<const LessonSource> source,
                                                  Problems *problems, bool checkImages = true);
    // A lesson folder, named by its path's bytes.
    static std::shared_ptr<const LessonData> loadFolder(const QByteArray &path, Problems *problems);
    // A lesson document `name` of a source (its images are read from the same source).
    static std::shared_ptr<const LessonData> loadDocument(std::shared_ptr<const LessonSource> source,
                                                          const QString &name, Problems *problems,
                                                          bool checkImages = true);
    // What a person names on a command line: a document, a folder holding one, or a folder of the older
    // format. Faults are reported under lessonFile(path).
    static std::shared_ptr<const LessonData> loadPath(const QByteArray &path, Problems *problems,
                                                      bool checkImages = true);
    // The lesson compiled into the program, read once per process.
    static std::shared_ptr<const LessonData> sample();
    static QString sampleFolder() { return QStringLiteral(":/lessons/tarvo"); }
    static QString sampleDocument() { return QStringLiteral("tarvo.md"); }

    // The lesson in the form the build compiles in: every collection, the summary, the tests and solutions,
    // ready to use without a check (the lesson was checked before it was packed).
    QByteArray pack() const;
    // A packed lesson whose images are read from `images`; nothing when the bytes are no such pack. Only
    // the summary is read here: each collection is unpacked when it is first asked for.
    static std::shared_ptr<const LessonData> unpack(const QByteArray &pack,
                                                    std::shared_ptr<const LessonSource> images);

    // Elements of a list collection (each a list of items), of a text collection, of a picture collection.
    QVector<QStringList> lists(const QString &collection) const;
    QVector<QString> texts(const QString &collection) const;
    QMap<int, PictureSpec> pictures(const QString &collection) const;
    LessonSummary summary() const { return m_summary; }
    // The tests of task t (from 1); none for a lesson folder.
    QVector<TaskTest> tests(int task) const;
    // The author's solution of task t (from 1) as a program; an empty code for none or a lesson folder.
    TaskSolution solution(int task) const;
    // The version times 100 and the date that the lesson window's caption shows until a configuration
    // file gives its own (a lesson folder has none: the sample's).
    int versionHundredths() const { return m_version; }
    QDate date() const { return m_date; }

    // The decoded image of a file named in pictures.tsv (a null image for none or an unreadable file), as
    // much of it as a box of `shown` pixels shows (a box shows an image from its top left corner at its own
    // size, cut at the box's edges); the whole image when `shown` is not given. What is decoded is kept in a
    // cache of at most kImageCacheBytes, the images used longest ago going first, so that a lesson of any
    // number of pictures, viewed in turn, holds no more than that beside the images on screen.
    QImage image(const QString &file, QSize shown = QSize()) const;
    int decodedImages() const { return int(m_images.size()); } // images in the cache now
    static constexpr qsizetype kImageCacheBytes = 64 * 1024 * 1024;

private:
    friend class Loader;
    struct Packed; // the sections of a pack not unpacked yet
    // Unpacks the section `name` of a kind (lists, texts, pictures, tasks) if it is still packed.
    void unpackSection(int kind, const QString &name) const;

    std::shared_ptr<const LessonSource> m_source;
    mutable QHash<QString, QVector<QStringList>> m_lists;
    mutable QHash<QString, QVector<QString>> m_texts;
    mutable QHash<QString, QMap<int, PictureSpec>> m_pictures;
    LessonSummary m_summary;
    mutable QVector<QVector<TaskTest>> m_tests;
    mutable QVector<TaskSolution> m_solutions;
    mutable std::shared_ptr<Packed> m_packed;
    int m_version = 96;
    QDate m_date{2009, 10, 28};
    mutable QCache<QString, QImage> m_images{kImageCacheBytes}; // by file and shown size; cost in bytes
};

// The file or folder that faults of a lesson named by `path` are reported under: the document itself, the
// document in a folder that holds one, or the folder of the older format.
QByteArray lessonFile(const QByteArray &path);

// Why a text cannot be a lesson identifier, or an empty text.
QString identifierFault(const QString &id);

// An image file's bytes decoded: JPEG or Windows BMP only, at most limits::kImageSide pixels a side, and a
// JPEG only when it runs whole to its end. A null image and *error otherwise. `probe` decodes a JPEG at an
// eighth of its size: every byte is still read, at a fraction of the cost. `shown` (when given) keeps only
// the part of the image that a box of that many pixels shows, from its top left corner.
QImage decodeImage(const QByteArray &bytes, QString *error, bool probe = false, QSize shown = QSize());
// The pixel size an image file's bytes declare, read from its header alone; an invalid size and *error when
// they are no JPEG or BMP within the limits.
QSize imageSize(const QByteArray &bytes, QString *error);

// A picture element: its display box and background, and the image it holds (by file).
class Picture {
public:
    Picture() = default;
    Picture(std::shared_ptr<const LessonData> data, const PictureSpec &spec)
        : width(spec.width), height(spec.height), background(spec.background), imageKey(spec.image),
          alt(spec.alt), m_data(std::move(data)) {}
    // The image as its box shows it: no more of it than the box's size.
    QImage image() const {
        return m_data && !imageKey.isEmpty()
                   ? m_data->image(imageKey, QSize(ui::toPixels(width), ui::toPixels(height)))
                   : QImage();
    }
    bool sameImage(const Picture &other) const { return imageKey == other.imageKey; }
    // What the picture shows, in words: the lesson's text for it, or the image file's name where the lesson
    // gives none (a lesson folder of the older format).
    QString text() const {
        return !alt.isEmpty() ? alt : imageKey.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    }

    double width = 0, height = 0;
    int32_t background = 0;
    QString imageKey;
    QString alt; // the lesson's text for the picture: "![text](file)" in a document

private:
    std::shared_ptr<const LessonData> m_data;
};

// A window's working copy of a collection: element i from supplied element i (missing ones empty).
template <size_t N>
void copyElements(std::array<ui::ItemList, N> &elements, const QVector<QStringList> &supplied) {
    for (size_t i = 0; i < N; ++i)
        elements[i] = ui::ItemList(supplied.value(int(i)));
}
template <size_t N> void copyElements(std::array<QString, N> &elements, const QVector<QString> &supplied) {
    for (size_t i = 0; i < N; ++i)
        elements[i] = supplied.value(int(i));
}
// A collection whose size follows the lesson: at least `atLeast` elements (the sample lesson's count), more
// when the lesson supplies more.
template <typename T, typename Supplied>
void copyElements(std::vector<T> &elements, const QVector<Supplied> &supplied, size_t atLeast) {
    elements.assign(std::max(atLeast, size_t(supplied.size())), T());
    for (size_t i = 0; i < size_t(supplied.size()); ++i)
        elements[i] = T(supplied[int(i)]);
}

} // namespace content
