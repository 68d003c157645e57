#pragma once
// The illustrations catalogue: which picture goes with a glossary term, a task, an author's solution or a
// plan item, and the pictures themselves, built from the lesson. Images are decoded when first shown.
#include "content/lesson_data.h"
#include "ui/items.h"

#include <array>
#include <memory>
#include <vector>

namespace content {

class PictureCatalogue {
public:
    explicit PictureCatalogue(const std::shared_ptr<const LessonData> &lesson);

    std::array<ui::ItemList, 4> Spi_GR; // picture numbers of terms, tasks, solutions, plan items
    // Illustrations; element 0 is the viewer's display box (17 elements, more for a lesson of more pictures).
    std::vector<Picture> Grafika_G;
    std::array<Picture, 4> Grafika_W; // 1 default picture, 2 sponsor, 3 information texts

    // The picture of an index item of kind 0..3: Grafika_G of its number, or the default Grafika_W(1) below
    // 1 (and for a number without a picture).
    const Picture &pictureFor(int kind, int item) const;
    // Grafika_G(n) for a number that names one, else nothing.
    const Picture *illustration(int n) const;
};

} // namespace content
