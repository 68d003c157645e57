#pragma once
// The full-size picture viewer. It shows the run's illustrations catalogue, which it is given; closing it
// only hides it.
#include "content/pictures.h"
#include "ui/controls.h"
#include "ui/items.h"

#include <QWidget>
#include <array>
#include <vector>

class Zorvik_Gra : public QWidget {
    Q_OBJECT
public:
    explicit Zorvik_Gra(content::PictureCatalogue &pictures);

    // The catalogue's collections, by the names the viewer gives them.
    std::array<ui::ItemList, 4> &Spi_GR;        // picture numbers of terms, tasks, solutions, plan items
    std::vector<content::Picture> &Grafika_G;   // illustrations; element 0 is the viewer's display box
    std::array<content::Picture, 4> &Grafika_W; // 1 default picture, 2 sponsor, 3 information texts

    // Shows a picture at full size, unless the small box it is clicked in already shows it whole (larger
    // than width x height in both directions): the display box Grafika_G(0) takes the source's image in a
    // box of that size (twips), and the window is that size plus the margins. Not modal; a closed viewer
    // keeps its place for the next view.
    void showFullSize(const content::Picture &source, double width, double height, double widthMargin,
                      double heightMargin, const ui::PictureBox *clickedBox);
    ui::PictureBox *display() const { return m_display; }
    static constexpr int kTitleBarButtons = 100; // pixels of a title bar that its icon and buttons take

private:
    ui::PictureBox *m_display; // Grafika_G(0) as the viewer shows it
};
