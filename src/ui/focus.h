#pragma once
// The keyboard focus made visible: the control that has it is framed by a ring in two colours, black outside
// and yellow inside, which shows on every background and text colour the colour dialog can give. The ring is
// a child of the control, above its own contents and transparent for the mouse; as a focus frame, it is no
// control of its own to a screen reader.
#include <QFocusFrame>

namespace ui {

class FocusRing : public QFocusFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 4; // pixels: 2 black, then 2 yellow
    static const QColor kOuter, kInner;

    // Makes the application mark its focus from now on (once; later calls do nothing).
    static void install();
    // The ring of a control, when it has one (it is made the first time the control gets the focus).
    static FocusRing *of(const QWidget *control);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QWidget *control);
    static void follow(QWidget *previous, QWidget *now);
};

} // namespace ui
