#include "tasks/Zorvik_Gra.h"

#include "ui/twips.h"
#include "ui/window.h"

#include <QApplication>

Zorvik_Gra::Zorvik_Gra(content::PictureCatalogue &pictures)
    : QWidget(nullptr, Qt::Window), Spi_GR(pictures.Spi_GR), Grafika_G(pictures.Grafika_G),
      Grafika_W(pictures.Grafika_W) {
    setObjectName(QStringLiteral("Zorvik_Gra"));
    setWindowTitle(QStringLiteral("Пълен размер на графиката"));
    m_display = new ui::PictureBox(this, Grafika_G[0].background);
    m_display->setObjectName(QStringLiteral("Grafika_G(0)"));
    ui::move(m_display, 0, 0, Grafika_G[0].width, Grafika_G[0].height);
    ui::closeOnEscape(this, [this] { close(); });
    ui::describeControls(this, {{"Grafika_G(0)", "Графика в пълен размер", "Escape затваря прозореца"}});
}

void Zorvik_Gra::showFullSize(const content::Picture &source, double width, double height, double widthMargin,
                              double heightMargin, const ui::PictureBox *clickedBox) {
    const QRectF small = ui::geometry(clickedBox);
    if (small.width() > width && small.height() > height)
        return;
    content::Picture &box = Grafika_G[0];
    const int32_t background = box.background;
    box = source;
    box.background = background;
    box.width = width;
    box.height = height;
    m_display->setImage(box.image(), box.imageKey, box.text());
    ui::move(m_display, 0, 0, width, height);
    // Never narrower than its caption in the title bar, which the window system draws in a bold face of about
    // the program's size beside its buttons: a small picture's viewer keeps its title whole.
    QFont caption = QApplication::font();
    caption.setBold(true);
    const int captionWidth = QFontMetrics(caption).horizontalAdvance(windowTitle()) + kTitleBarButtons;
    resize(qMax(ui::toPixels(width + widthMargin), captionWidth), ui::toPixels(height + heightMargin));
    ui::showInFront(this, clickedBox->window());
}
