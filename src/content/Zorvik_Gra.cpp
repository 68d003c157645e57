/*
 * Builds a top-level window that holds the lesson's illustrations and shows one of them at full
 * size. The constructor copies the four picture-number lists, sizes Grafika_G to the lesson and
 * places the display box on element 0. pictureFor maps an index item to its picture through those
 * lists. showFullSize copies a chosen picture into element 0 and sizes the window around it, so
 * every view reuses the one box.
 */
#include "content/Zorvik_Gra.h"

#include "content/lookup.h"
#include "startup/Run.h"
#include "ui/twips.h"
#include "ui/window.h"

#include <QApplication>

Zorvik_Gra::Zorvik_Gra(Run &run) : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Zorvik_Gra"));
    setWindowTitle(QStringLiteral("Пълен размер на графиката"));
    const content::LessonData &data = run.lesson();
    content::copyElements(Spi_GR, data.lists(QStringLiteral("Spi_GR")));
    const QMap<int, content::PictureSpec> g = data.pictures(QStringLiteral("Grafika_G"));
    // At least 17 elements, or one past the highest number supplied: keys up to 20 give 21
    // elements.
    Grafika_G.resize(std::max<size_t>(17, g.isEmpty() ? 0 : size_t(g.lastKey()) + 1));
    for (auto it = g.begin(); it != g.end(); ++it)
        if (it.key() >= 0 && it.key() < int(Grafika_G.size()))
            Grafika_G[it.key()] = content::Picture(run.lessonData(), it.value());
    const QMap<int, content::PictureSpec> w = data.pictures(QStringLiteral("Grafika_W"));
    // Grafika_W keeps its four elements: keys outside 0..3 are passed over.
    for (auto it = w.begin(); it != w.end(); ++it)
        if (it.key() >= 0 && it.key() < int(Grafika_W.size()))
            Grafika_W[it.key()] = content::Picture(run.lessonData(), it.value());

    m_display = new ui::PictureBox(this, Grafika_G[0].background);
    m_display->setObjectName(QStringLiteral("Grafika_G(0)"));
    ui::move(m_display, 0, 0, Grafika_G[0].width, Grafika_G[0].height);
    ui::closeOnEscape(this, [this] { close(); });
    ui::describeControls(this, {{"Grafika_G(0)", "Графика в пълен размер", "Escape затваря прозореца"}});
}

const content::Picture &Zorvik_Gra::pictureFor(int kind, int item) const {
    // The kind is held to 0..3, so a kind of 7 reads the plan-item list and -2 the terms list.
    const int n = content::pictureNumber(Spi_GR[size_t(qBound(0, kind, 3))], item);
    if (n >= 1 && n < int(Grafika_G.size()))
        return Grafika_G[size_t(n)];
    // Numbers past the end of the table fall back to the default picture as well.
    return Grafika_W[1];
}

void Zorvik_Gra::showFullSize(const content::Picture &source, double width, double height, double widthMargin,
                              double heightMargin, const ui::PictureBox *clickedBox) {
    const QRectF small = ui::geometry(clickedBox);
    // If only one side of the small box is larger, the viewer still opens.
    if (small.width() > width && small.height() > height)
        return;
    content::Picture &box = Grafika_G[0];
    // Element 0 keeps its own background across views; everything else, the image key included,
    // comes from the source.
    const int32_t background = box.background;
    box = source;
    box.background = background;
    box.width = width;
    box.height = height;
    m_display->setImage(box.image(), box.imageKey);
    ui::move(m_display, 0, 0, width, height);
    // Never narrower than its caption in the title bar, which the window system draws in a bold face of about
    // the program's size beside its buttons: a small picture's viewer keeps its title whole.
    QFont caption = QApplication::font();
    caption.setBold(true);
    const int captionWidth = QFontMetrics(caption).horizontalAdvance(windowTitle()) + kTitleBarButtons;
    // Only the width has the caption's minimum; the height is the picture plus its margin.
    resize(qMax(ui::toPixels(width + widthMargin), captionWidth), ui::toPixels(height + heightMargin));
    // clickedBox is read here and in the geometry check above, so callers pass the box that was
    // clicked.
    ui::showInFront(this, clickedBox->window());
}
