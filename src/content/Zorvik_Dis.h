#pragma once
// The never-shown content window: the plan, the texts of its items and the lesson information texts.
#include "content/lesson_data.h"
#include "ui/items.h"

#include <array>
#include <vector>

class Zorvik_Dis {
public:
    explicit Zorvik_Dis(const content::LessonData &data);

    std::array<ui::ItemList, 1> Plan_Zorvik; // topic and coded plan items
    std::vector<QString> Podtochki;          // text of each plan item (24 elements, more for a longer plan)
    std::array<QString, 10> Dopyln_M{};      // lesson information texts
};
