/*
 * Shows which control has the keyboard focus by framing it with a ring. install() connects the
 * application's focus changes to follow() once. follow() hides the ring of the control losing
 * focus, then finds or creates a ring as a direct child of the control gaining it, sizes it to
 * that control and raises it. Each ring filters its own control's events so that it follows
 * resizes and stays above children added later. paintEvent() draws two nested bands of colour.
 */
#include "ui/focus.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace ui {

const QColor FocusRing::kOuter(0, 0, 0);
const QColor FocusRing::kInner(255, 215, 0);

void FocusRing::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &FocusRing::follow);
}

FocusRing *FocusRing::of(const QWidget *control) {
    // Only direct children are searched, so a ring that belongs to a nested child control is never
    // taken for this control's ring.
    return control ? control->findChild<FocusRing *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

FocusRing::FocusRing(QWidget *control) : QFocusFrame(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The filter lets eventFilter() see the control's Resize and ChildAdded events, so the ring
    // keeps its size and stays on top.
    control->installEventFilter(this);
}

void FocusRing::follow(QWidget *previous, QWidget *now) {
    // A null previous (focus coming from outside the application) finds no ring, so nothing is
    // hidden.
    if (FocusRing *ring = of(previous))
        ring->hide();
    // The menus draw their own selection.
    if (!now || qobject_cast<QMenu *>(now) || qobject_cast<QMenuBar *>(now))
        return;
    FocusRing *ring = of(now);
    if (!ring)
        ring = new FocusRing(now);
    ring->setGeometry(now->rect());
    // Raising puts the ring above the control's own children, which would otherwise cover its
    // edges.
    ring->raise();
    ring->show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == parent() && event->type() == QEvent::ChildAdded && isVisible())
        raise(); // a child added later (a scroll bar shown) stays under the ring
    // Returning false lets the control still handle every event it is watched for.
    return false;
}

void FocusRing::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect r = rect();
    // With kWidth 4, half is 2. On a 100x30 ring the outer bands take rows 0–1 and 28–29. The
    // inner rect starts at (2,2) and is 96x26, so its bands take rows 2–3 and 26–27.
    const int half = kWidth / 2;
    painter.fillRect(QRect(r.topLeft(), QSize(r.width(), half)), kOuter);
    painter.fillRect(QRect(r.left(), r.bottom() - half + 1, r.width(), half), kOuter);
    painter.fillRect(QRect(r.topLeft(), QSize(half, r.height())), kOuter);
    painter.fillRect(QRect(r.right() - half + 1, r.top(), half, r.height()), kOuter);
    const QRect in = r.adjusted(half, half, -half, -half);
    painter.fillRect(QRect(in.topLeft(), QSize(in.width(), half)), kInner);
    painter.fillRect(QRect(in.left(), in.bottom() - half + 1, in.width(), half), kInner);
    painter.fillRect(QRect(in.topLeft(), QSize(half, in.height())), kInner);
    painter.fillRect(QRect(in.right() - half + 1, in.top(), half, in.height()), kInner);
}

} // namespace ui
