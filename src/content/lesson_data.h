#pragma once
// The lesson's supplied data, as read from the lesson folder (compiled into the program as resources).
// Windows take working copies of their collections from it; images are decoded once, on first use, and kept.
#include "ui/items.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

namespace content {

struct PictureSpec {
    double width = 0, height = 0; // display box, twips
    int32_t background = 0;       // colour value
    QString image;                // image file of the lesson folder; empty for none
};

class LessonData {
public:
    // Reads a lesson folder; nothing and *error when it is not a readable lesson.
    static std::shared_ptr<const LessonData> load(const QString &folder, QString *error);
    // The lesson compiled into the program, read once per process.
    static std::shared_ptr<const LessonData> sample();
    static QString sampleFolder() { return QStringLiteral(":/lessons/tarvo"); }

    // Elements of a list collection (each a list of items), of a text collection, of a picture collection.
    QVector<QStringList> lists(const QString &collection) const { return m_lists.value(collection); }
    QVector<QString> texts(const QString &collection) const { return m_texts.value(collection); }
    QMap<int, PictureSpec> pictures(const QString &collection) const { return m_pictures.value(collection); }

    // The decoded image of a file named in pictures.tsv (a null image for none or an unreadable file).
    QImage image(const QString &file) const;

private:
    QString m_folder;
    QHash<QString, QVector<QStringList>> m_lists;
    QHash<QString, QVector<QString>> m_texts;
    QHash<QString, QMap<int, PictureSpec>> m_pictures;
    mutable QHash<QString, QImage> m_images;
};

// A picture element: its display box and background, and the image it holds (by file).
class Picture {
public:
    Picture() = default;
    Picture(std::shared_ptr<const LessonData> data, const PictureSpec &spec)
        : width(spec.width), height(spec.height), background(spec.background), imageKey(spec.image),
          m_data(std::move(data)) {}
    QImage image() const { return m_data && !imageKey.isEmpty() ? m_data->image(imageKey) : QImage(); }
    bool sameImage(const Picture &other) const { return imageKey == other.imageKey; }

    double width = 0, height = 0;
    int32_t background = 0;
    QString imageKey;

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

} // namespace content
