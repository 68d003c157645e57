/*
 * Keeps a zoom factor on each window and each control's own font size as dynamic properties, so
 * text is drawn at own size times factor while the own size stays readable. setZoom records the
 * factor and redraws every child with a font of its own, setOwnPointSize records a new size at the
 * window's current zoom, zoomStep picks the next factor from kZoomSteps, and addZoomKeys turns key
 * presses into directions for the caller's callback.
 */
#include "ui/zoom.h"

#include <QMenuBar>
#include <QShortcut>
#include <QVariant>
#include <iterator>

namespace ui {

namespace {
const char *const kZoom = "zorvik_zoom";
const char *const kOwnSize = "zorvik_own_points";

void show(QWidget *control, double points) {
    QFont font = control->font();
    font.setPointSizeF(points);
    control->setFont(font);
}
} // namespace

double zoomStep(double factor, int direction) {
    if (direction == 0)
        return 1;
    const double *begin = std::begin(kZoomSteps), *end = std::end(kZoomSteps);
    if (direction > 0) {
        for (const double *s = begin; s != end; ++s)
            if (*s > factor + 1e-9)
                return *s;
        return *(end - 1);
    }
    for (const double *s = end; s != begin; --s)
        if (*(s - 1) < factor - 1e-9)
            return *(s - 1);
    return *begin;
}

double zoomOf(const QWidget *window) {
    const QVariant v = window->property(kZoom);
    return v.isValid() ? v.toDouble() : 1.0;
}

double ownPointSize(const QWidget *control) {
    const QVariant v = control->property(kOwnSize);
    // A font set in pixels reports -1 here, which setZoom skips.
    return v.isValid() ? v.toDouble() : control->font().pointSizeF();
}

void setOwnPointSize(QWidget *control, double points) {
    if (points <= 0)
        return;
    control->setProperty(kOwnSize, points);
    show(control, points * zoomOf(control->window()));
}

void setZoom(QWidget *window, double factor) {
    window->setProperty(kZoom, factor);
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->testAttribute(Qt::WA_SetFont) || control->isWindow() ||
            qobject_cast<QMenuBar *>(control))
            continue;
        const double own = ownPointSize(control);
        if (own <= 0)
            continue; // a font given in pixels is not the program's
        // Recording the unzoomed size first stops repeated zooms compounding: own 10 at factor 2
        // shows 20, then factor 1.5 shows 15, not 30.
        control->setProperty(kOwnSize, own);
        show(control, own * factor);
    }
}

void addZoomKeys(QWidget *window, const std::function<void(int)> &zoom) {
    const struct {
        QKeySequence keys;
        int direction;
    } bindings[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), 1},
                    {QKeySequence(Qt::CTRL | Qt::Key_Equal), 1},
                    {QKeySequence(Qt::CTRL | Qt::Key_Minus), -1},
                    {QKeySequence(Qt::CTRL | Qt::Key_0), 0}};
    for (const auto &b : bindings) {
        auto *shortcut = new QShortcut(b.keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        const int direction = b.direction;
        QObject::connect(shortcut, &QShortcut::activated, window, [zoom, direction] { zoom(direction); });
    }
}

} // namespace ui
