#pragma once
// The full-size picture viewer; it also holds the illustrations catalogue. Closing it only hides it.
#include "content/lesson_data.h"
#include "ui/controls.h"
#include "ui/items.h"

#include <QWidget>
#include <array>
#include <vector>

class Run;

class Zorvik_Gra : public QWidget {
    Q_OBJECT
public:
    explicit Zorvik_Gra(Run &run);

    std::array<ui::ItemList, 4> Spi_GR;         // picture numbers of terms, tasks, solutions, plan items
    // Illustrations; element 0 is the viewer's display box (17 elements, more for a lesson of more pictures).
    std::vector<content::Picture> Grafika_G;
    std::array<content::Picture, 4> Grafika_W;  // 1 default picture, 2 sponsor, 3 information texts

    // The picture of an index item: Grafika_G of its number, or the default Grafika_W(1) below 1.
    const content::Picture &pictureFor(int kind, int item) const;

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
