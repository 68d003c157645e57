/*
 * Builds the picture tables from the lesson once, then answers lookups by number and falls back to
 * the default picture.
 */
#include "content/pictures.h"

#include "content/lookup.h"

namespace content {

PictureCatalogue::PictureCatalogue(const std::shared_ptr<const LessonData> &lesson) {
    copyElements(Spi_GR, lesson->lists(QStringLiteral("Spi_GR")));
    const QMap<int, PictureSpec> g = lesson->pictures(QStringLiteral("Grafika_G"));
    // The table has at least 17 entries, or one past the highest number the lesson names: numbers
    // 3 and 40 give 41 entries. Negative numbers are skipped.
    Grafika_G.resize(std::max<size_t>(17, g.isEmpty() ? 0 : size_t(g.lastKey()) + 1));
    for (auto it = g.begin(); it != g.end(); ++it)
        if (it.key() >= 0 && it.key() < int(Grafika_G.size()))
            Grafika_G[size_t(it.key())] = Picture(lesson, it.value());
    const QMap<int, PictureSpec> w = lesson->pictures(QStringLiteral("Grafika_W"));
    // Grafika_W keeps its four fixed places, so numbers outside 0..3 are ignored.
    for (auto it = w.begin(); it != w.end(); ++it)
        if (it.key() >= 0 && it.key() < int(Grafika_W.size()))
            Grafika_W[size_t(it.key())] = Picture(lesson, it.value());
}

const Picture &PictureCatalogue::pictureFor(int kind, int item) const {
    // kind is clamped to 0..3. A number below 1, or one beyond Grafika_G (such as 20 with 17
    // entries), gives the default Grafika_W[1].
    const Picture *p = illustration(pictureNumber(Spi_GR[size_t(qBound(0, kind, 3))], item));
    return p ? *p : Grafika_W[1];
}

const Picture *PictureCatalogue::illustration(int n) const {
    return n >= 1 && n < int(Grafika_G.size()) ? &Grafika_G[size_t(n)] : nullptr;
}

} // namespace content
