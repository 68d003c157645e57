#pragma once
// The working lists of a run: what the configuration writes (switches, task labels and values, the version
// shown in the caption) and what the windows share while the lesson runs (the answers typed, the
// appearance, the run's own notes). They start as compiled in or as the lesson supplies them; reading the
// configuration writes here and builds no window. A window reads them when it is built and, for its
// hidden lists, works on them in place.
#include "content/lesson_data.h"
#include "records/check_record.h"
#include "records/run_facts.h"
#include "ui/items.h"

#include <QString>
#include <array>
#include <vector>

namespace startup {

class RunState {
public:
    explicit RunState(const content::LessonData &lesson);

    // Switches: element 2 is the lesson side's switch list (items 1..40).
    std::array<ui::ItemList, 3> Otgowori;
    // The tasks side's switch list List_Un(4): item 0 " ", items 1..40.
    ui::ItemList taskSwitches;
    // The answer kept for each task, List_Un(3): item t for task t.
    ui::ItemList answers;
    // The appearance list List_Un(2): font, size and four colours with their components.
    ui::ItemList appearance;
    // The lesson window's notes List_Ur(1): 1 the term list's position, 2 the task whose clock runs, 4 and 5
    // the task sheet's font size and its position in the size list.
    ui::ItemList lessonState;
    // The version list List_Ur(3): 1 the configuration's lesson identifier, 3 the version times 100, 10 the
    // date.
    ui::ItemList version;

    // Task rows: element 0 the count offered and the task labels (the configuration removes labels from the
    // end); element t the rows of task t (36 elements, more for a lesson of more tasks).
    std::vector<ui::ItemList> Uslowie_L;
    std::array<ui::ItemList, 3> Redowe_L; // per task: 0 hint row, 1 first condition row, 2 first solution row
    std::array<ui::ItemList, 1> glos_All; // item 0 a label, items 1.. the glossary terms
    std::vector<QString> Glos;            // text of each term (29 elements, more for a longer glossary)
    // Per-task and per-entry values: 0 hint time bases, 1 time limit bases, 2 viewing times of plan entries,
    // 4 task levels, 6 task types (3 and 5 are the overview window's own lists).
    std::array<ui::ItemList, 7> Wremena;

    // What the run did with each task (when it was shown and for how long, the hint, the time-out, the
    // author's solution, "Запис", the checks of a program), and who ran it when: the answers record's
    // companion, with the answers above. Its tasks grow as they are first noted.
    records::RunFacts facts;

    // The task labels the task list offers at its start, as the configuration chose them; and the caption
    // it gives "Допълнително" (empty: the caption as built).
    ui::ItemList offeredTasks;
    QString allTasksCaption;

    // Every check of an answer ("Провери") in the order made, for the teacher.
    std::vector<records::CheckEntry> checks;

    // An answer is kept for every task the lesson has now: a lesson of more tasks than the compiled-in list
    // holds makes the list longer. (Done at the tasks window's load, before the configuration removes
    // labels; doing it again later changes nothing.)
    void keepAnAnswerForEveryTask();
};

} // namespace startup
