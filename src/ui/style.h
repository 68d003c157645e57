#pragma once
// The program's style: the platform's own, with the menu bar reachable from the keyboard. The lesson's menu
// captions carry no shortcut letters, so a press and release of Alt selects the menu bar, the arrow keys
// move along it and Enter opens or chooses an entry, as on the desktops the lessons were made for. The
// entry so selected is drawn highlighted, as an open menu's entry is, so that a keyboard user sees it.
#include <QProxyStyle>

namespace ui {

class KeyboardMenuStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace ui
