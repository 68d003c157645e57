#include "content/Zorvik_Dis.h"

Zorvik_Dis::Zorvik_Dis(const content::LessonData &data) {
    Plan_Zorvik[0] = ui::ItemList(data.lists(QStringLiteral("Plan_Zorvik")).value(0));
    const QVector<QString> texts = data.texts(QStringLiteral("Podtochki"));
    for (size_t i = 0; i < Podtochki.size(); ++i)
        Podtochki[i] = texts.value(int(i));
    const QVector<QString> info = data.texts(QStringLiteral("Dopyln_M"));
    for (size_t i = 0; i < Dopyln_M.size(); ++i)
        Dopyln_M[i] = info.value(int(i));
}
