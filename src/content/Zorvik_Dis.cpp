/*
 * Copies the lesson's plan list, its plan-item texts (at least 24) and its ten information texts
 * into the window's members.
 */
#include "content/Zorvik_Dis.h"

Zorvik_Dis::Zorvik_Dis(const content::LessonData &data) {
    content::copyElements(Plan_Zorvik, data.lists(QStringLiteral("Plan_Zorvik")));
    content::copyElements(Podtochki, data.texts(QStringLiteral("Podtochki")), 24);
    content::copyElements(Dopyln_M, data.texts(QStringLiteral("Dopyln_M")));
}
