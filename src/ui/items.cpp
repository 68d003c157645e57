#include "ui/items.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace ui {

bool collatesBefore(const QString &a, const QString &b) {
    // Numbers in order of their value: "задача 2" before "задача 10". Texts that first differ inside a number
    // whose values differ order by those values, as the collation in numeric mode does, without building the
    // collator: plan codes ("001 …") are sorted so at start-up, and the collator is the dearest step of that.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a.at(i) == b.at(i))
        ++i;
    if (i < n && digit(a.at(i)) && digit(b.at(i))) {
        qsizetype start = i;
        while (start > 0 && digit(a.at(start - 1)))
            --start;
        const auto number = [&](const QString &s) {
            qsizetype from = start, end = start;
            while (end < s.size() && digit(s.at(end)))
                ++end;
            while (from < end - 1 && s.at(from) == u'0')
                ++from;
            return QStringView(s).mid(from, end - from);
        };
        const QStringView x = number(a), y = number(b);
        if (x.size() != y.size())
            return x.size() < y.size();
        if (x != y)
            return x.compare(y) < 0;
    }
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
