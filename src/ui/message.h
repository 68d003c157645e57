#pragma once
// The modal message box behind a seam: the real Asker opens a QMessageBox, a test's answers from a script.
#include <QString>

class QWidget;

namespace ui {

// Message box style flags, as the catalogues name them.
enum MessageStyle : int {
    kYesNo = 4,          // Yes and No buttons (otherwise a single OK)
    kCritical = 16,      // critical icon
    kDefaultSecond = 256 // the second button is the default
};

struct Message {
    QString title;
    QString text; // lines separated by CR LF
    int style = 0;
};

class Asker {
public:
    virtual ~Asker() = default;
    // Shows the message modally; true when the user answered Yes.
    virtual bool ask(const Message &message) = 0;
};

// Opens a real modal QMessageBox with Bulgarian buttons ("Да", "Не", "OK").
class MessageBoxAsker final : public Asker {
public:
    bool ask(const Message &message) override;
};

} // namespace ui
