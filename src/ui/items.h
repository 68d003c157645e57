#pragma once
// Item lists: the content collections and the hidden working lists are plain item lists; the visible lists
// are list boxes offering the same operations, so a control array can mix both.
#include <QStringList>

namespace ui {

// Ascending text order with Bulgarian collation, as the sorted lists keep their items.
bool collatesBefore(const QString &a, const QString &b);

class Items {
public:
    virtual ~Items() = default;
    virtual int count() const = 0;
    virtual QString item(int k) const = 0;             // beyond the end (or below 0): an empty text
    virtual void setItem(int k, const QString &s) = 0; // k at the end appends; beyond it does nothing
    virtual void append(const QString &s) = 0;         // a sorted list inserts at its place
    virtual void removeAt(int k) = 0;                  // outside the list: nothing
    virtual void clear() = 0;
};

class ItemList final : public Items {
public:
    explicit ItemList(QStringList items = {}, bool sorted = false);
    int count() const override { return int(m_items.size()); }
    QString item(int k) const override { return k >= 0 && k < count() ? m_items.at(k) : QString(); }
    void setItem(int k, const QString &s) override;
    void append(const QString &s) override;
    void removeAt(int k) override;
    void clear() override { m_items.clear(); }
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
    bool m_sorted;
};

// Index at which a sorted list inserts s: after every item that does not collate after it.
int sortedInsertPosition(const QStringList &items, const QString &s);

} // namespace ui
