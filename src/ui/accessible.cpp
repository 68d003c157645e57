#include "ui/accessible.h"

#include "ui/controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusFrame>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

namespace ui {

namespace {

const char *const kDialog = "zorvik_dialog";
const char *const kUnread = "zorvik_unread";
const char *const kProgress = "zorvik_progress";
const char *const kValue = "zorvik_value";
const char *const kMaximum = "zorvik_maximum";

// A window: a frame, or a dialog where the program says so.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window,
                            window->property(kDialog).toBool() ? QAccessible::Dialog : QAccessible::Window) {}
};

// A window's area of controls, without the controls kept from the reader.
class AreaAccessible final : public QAccessibleWidget {
public:
    explicit AreaAccessible(QWidget *area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return int(read().size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> controls = read();
        return index >= 0 && index < controls.size() ? QAccessible::queryAccessibleInterface(controls[index])
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child ? int(read().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> read() const {
        QList<QWidget *> controls;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !qobject_cast<QFocusFrame *>(w) && !w->property(kUnread).toBool())
                controls << w;
        }
        return controls;
    }
};

// A picture box: an image named by what it shows, which opens at full size (Enter, Space, a click).
class PictureAccessible final : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit PictureAccessible(PictureBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}
    PictureBox *box() const { return static_cast<PictureBox *>(widget()); }

    QString text(QAccessible::Text t) const override {
        const bool shown = !box()->image().isNull() && !box()->text().isEmpty();
        if (t == QAccessible::Name && shown)
            return widget()->accessibleName() + QStringLiteral(": ") + box()->text();
        if (t == QAccessible::Description && box()->image().isNull() && box()->opensPictures())
            return QStringLiteral("Няма картина"); // nothing to open
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (!box()->image().isNull() && box()->opensPictures())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override {
        if (action == pressAction() && !box()->image().isNull() && box()->opensPictures())
            box()->activate();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &action) const override {
        if (action == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString imageDescription() const override { return box()->text(); }
    QSize imageSize() const override { return box()->image().size(); }
    QPoint imagePosition() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
};

// A bar read as a progress bar: its value and range are the control's properties.
class ProgressAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(QWidget *control) : QAccessibleWidget(control, QAccessible::ProgressBar) {}
    QVariant currentValue() const override { return progressValue(widget()); }
    void setCurrentValue(const QVariant &) override {} // the program's own
    QVariant maximumValue() const override { return progressMaximum(widget()); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *box = qobject_cast<PictureBox *>(widget); box && className == QLatin1String("ui::PictureBox"))
        return new PictureAccessible(box);
    if (className == QLatin1String("ui::ClientArea"))
        return new AreaAccessible(widget);
    if (widget->property(kProgress).toBool())
        return new ProgressAccessible(widget);
    // The program's own windows (Qt's, such as message boxes and menus, present themselves).
    if (widget->isWindow() && !className.startsWith(QLatin1Char('Q')))
        return new WindowAccessible(widget);
    return nullptr;
}

// Where a screen reader's attention is: the object of the last focus event the program sent (a list, or its
// current entry), and the object an announcement was spoken through, which is given back its own
// description once the attention moves on.
struct Attention {
    QPointer<QObject> object; // of the last focus event
    int child = -1;           // its child (a list's entry), or -1 for the object itself
    QPointer<QWidget> spokenWidget;
    QString ownDescription;
    QPersistentModelIndex spokenEntry;
};

Attention &attention() {
    static Attention one;
    return one;
}

void giveBack() {
    Attention &a = attention();
    if (a.spokenEntry.isValid())
        const_cast<QAbstractItemModel *>(a.spokenEntry.model())
            ->setData(a.spokenEntry, QVariant(), Qt::AccessibleDescriptionRole);
    a.spokenEntry = QPersistentModelIndex();
    if (QWidget *w = a.spokenWidget)
        w->setAccessibleDescription(a.ownDescription);
    a.spokenWidget = nullptr;
}

QAccessible::UpdateHandler g_bridge = nullptr; // whoever handled the events before (none: the platform)

void follow(QAccessibleEvent *event) {
    if (event->type() == QAccessible::Focus) {
        Attention &a = attention();
        if (a.object != event->object() || a.child != event->child())
            giveBack();
        a.object = event->object();
        a.child = event->child();
    }
    // On to the platform's bridge.
    QAccessible::installUpdateHandler(g_bridge);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(follow);
}

// The model index of a list's entry as the list's accessible child `child`.
QModelIndex entryOf(QAbstractItemView *view, int child) {
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *entry = list ? list->child(child) : nullptr;
    QAccessibleTableCellInterface *cell = entry ? entry->tableCellInterface() : nullptr;
    return cell ? view->model()->index(cell->rowIndex(), cell->columnIndex(), view->rootIndex())
                : QModelIndex();
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
    g_bridge = QAccessible::installUpdateHandler(follow);
}

void markAsDialog(QWidget *window) {
    window->setProperty(kDialog, true);
}

void keepFromReader(QWidget *control) {
    control->setProperty(kUnread, true);
}

void markAsProgressBar(QWidget *control) {
    control->setProperty(kProgress, true);
}

void setProgress(QWidget *control, int value, int maximum) {
    if (progressValue(control) == value && progressMaximum(control) == maximum)
        return;
    control->setProperty(kMaximum, maximum);
    control->setProperty(kValue, value);
    QAccessibleValueChangeEvent event(control, value);
    QAccessible::updateAccessibility(&event);
}

int progressValue(const QWidget *control) {
    return control->property(kValue).toInt();
}

int progressMaximum(const QWidget *control) {
    return control->property(kMaximum).toInt();
}

void announce(QWidget *window, const QString &message) {
    Attention &a = attention();
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = window->focusWidget() ? window->focusWidget() : window;
    // Through the object last reported as focused, while it is the focus control (or its entry).
    auto *view = qobject_cast<QAbstractItemView *>(a.object.data());
    if (view && view == focus && a.child >= 0) {
        const QModelIndex entry = entryOf(view, a.child);
        if (entry.isValid()) {
            if (a.spokenEntry != QPersistentModelIndex(entry))
                giveBack();
            a.spokenEntry = entry;
            view->model()->setData(entry, message, Qt::AccessibleDescriptionRole);
            QAccessibleEvent event(view, QAccessible::DescriptionChanged);
            event.setChild(a.child);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
    if (a.spokenWidget != focus) {
        giveBack();
        a.spokenWidget = focus;
        a.ownDescription = focus->accessibleDescription();
    }
    focus->setAccessibleDescription(message);
}

} // namespace ui
