#include "ui/window.h"

#include "ui/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariant>

namespace ui {

void showInFront(QWidget *window, const QWidget *openedFrom) {
    const char *const placed = "zorvik_placed";
    if (!window->property(placed).toBool() && openedFrom && openedFrom->isVisible()) {
        QRect frame(QPoint(0, 0), window->size());
        frame.moveCenter(openedFrom->geometry().center());
        window->move(frame.topLeft());
    }
    window->setProperty(placed, true);
    window->show();
    window->raise();
    window->activateWindow();
}

void closeOnEscape(QWidget *window, const std::function<void()> &close) {
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, close);
}

QString literalCaption(const QString &caption) {
    QString s = caption;
    s.replace(QLatin1Char('&'), QLatin1String("&&"));
    return s;
}

QAction *addEntry(QWidget *menu, const QString &caption) {
    auto *entry = new QAction(literalCaption(caption), menu);
    menu->addAction(entry);
    return entry;
}

QMenu *addSubmenu(QMenuBar *bar, const QString &caption) {
    return bar->addMenu(literalCaption(caption));
}

void setCaption(QAction *entry, const QString &caption) {
    entry->setText(literalCaption(caption));
}

QAction *addHelpEntry(QMenuBar *bar) {
    QAction *entry = addEntry(bar, QStringLiteral("Помощ"));
    entry->setObjectName(QStringLiteral("Help"));
    entry->setShortcut(QKeySequence(Qt::Key_F1));
    entry->setShortcutContext(Qt::WindowShortcut);
    return entry;
}

namespace {

// Qt shows no tooltip over a menu bar's entry: this shows the entry's own, where it has one (why it is
// greyed, for one).
class EntryTips : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *bar = static_cast<QMenuBar *>(watched);
        const auto *help = static_cast<QHelpEvent *>(event);
        QAction *entry = bar->actionAt(help->pos());
        if (entry && !entry->menu() && entry->toolTip() != entry->iconText())
            QToolTip::showText(help->globalPos(), entry->toolTip(), bar, bar->actionGeometry(entry));
        else
            QToolTip::hideText();
        return true;
    }
};

} // namespace

Window::Window(const QString &objectName, const QString &caption, bool closable)
    // Without a close box. On X11, Qt asks the window manager for every function (close included) unless
    // the frame has at least one button, so the working windows keep their maximize box.
    : QWidget(nullptr, closable ? Qt::Window
                                : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowMaximizeButtonHint),
      m_closable(closable) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menus = new QMenuBar(this);
    m_menus->setNativeMenuBar(false);
    m_menus->setAccessibleName(QStringLiteral("Меню"));
    m_menus->setAccessibleDescription(
        QStringLiteral("Alt избира менюто, стрелките се движат по него, Enter избира, Escape го напуска"));
    m_menus->installEventFilter(new EntryTips(m_menus));
    layout->setMenuBar(m_menus);
    m_client = new ClientArea(this);
    layout->addWidget(m_client, 1);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_client->isAncestorOf(now))
            m_lastControl = now;
    });
    // A menu entry's work may open a dialog; the focus is looked at again once the window is back.
    connect(m_menus, &QMenuBar::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { keepFocusSomewhere(); }); });
}

void Window::setInnerSize(double width, double height) {
    resize(toPixels(width), toPixels(height) + m_menus->sizeHint().height());
    m_client->resize(toPixels(width), toPixels(height));
}

QSizeF Window::innerSize() const {
    return ui::innerSize(m_client);
}

void Window::showInPlaceOf(const QWidget &other) {
    setGeometry(other.normalGeometry().isValid() ? other.normalGeometry() : other.geometry());
    setWindowState(other.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    show();
}

void Window::setHomeControl(QWidget *control) {
    m_home = control;
    control->setFocus();
}

void Window::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_home && (!focusWidget() || focusWidget() == m_menus))
        m_home->setFocus();
}

void Window::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // After the event: the window system activates the window before Qt gives the focus back within it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { keepFocusSomewhere(); });
}

void Window::keepFocusSomewhere() {
    // A hidden window is given its home control when shown again.
    if (!isVisible() || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    // The window's own focus control: where the focus goes when the window is (or becomes) active.
    QWidget *focus = focusWidget();
    if (focus && (focus != m_menus || m_menus->activeAction()))
        return;
    for (QWidget *control : {m_lastControl.data(), m_home}) {
        if (control && control->isVisibleTo(this) && control->isEnabled() &&
            control->focusPolicy() & Qt::TabFocus) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Window::closeEvent(QCloseEvent *event) {
    // The working windows have no close box; a close from outside (a window manager's shortcut) is refused,
    // so that nothing typed is lost. The program ends through its own menu.
    if (!m_closable && event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ui
