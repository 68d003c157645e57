#include "ui/items.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace ui {

bool collatesBefore(const QString &a, const QString &b) {
    // Numbers in order of their value: "задача 2" before "задача 10".
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

int sortedInsertPosition(const QStringList &items, const QString &s) {
    auto at = std::upper_bound(items.begin(), items.end(), s, collatesBefore);
    return int(at - items.begin());
}

ItemList::ItemList(QStringList items, bool sorted) : m_items(std::move(items)), m_sorted(sorted) {
    if (m_sorted)
        std::stable_sort(m_items.begin(), m_items.end(), collatesBefore);
}

void ItemList::setItem(int k, const QString &s) {
    if (k >= 0 && k < count())
        m_items[k] = s;
    else if (k == count())
        append(s);
}

void ItemList::append(const QString &s) {
    if (m_sorted)
        m_items.insert(sortedInsertPosition(m_items, s), s);
    else
        m_items.append(s);
}

void ItemList::removeAt(int k) {
    if (k >= 0 && k < count())
        m_items.removeAt(k);
}

} // namespace ui
