#pragma once
// Bytes from outside (a file's heading, a file or folder name) shown in a message: every character that is
// valid UTF-8 and printable as it stands, every other byte as \xNN, as the lesson check shows them. So a
// NUL, a line end or a name in another encoding can neither cut a line nor hide what is there.
#include <QByteArray>
#include <QString>

namespace ui {

QString printable(const QByteArray &bytes);

} // namespace ui
