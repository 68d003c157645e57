#pragma once
// The standard headers an answer opens with, kept compiled in the user's cache folder: most of a compile's
// time goes to reading them, and every answer of a lesson opens with the same few.
//
// Only the answer's leading lines are taken, and only while they are standard headers (#include <name>),
// blank lines or // comments: the compiler then reads the same headers in the same order as without the
// cache (the answer's own includes find them already read), so the cache changes no result, and an answer
// that defines a macro before its includes gets none.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

namespace checking {

// The language and optimisation of every compile; a compiled header serves only a compile with the same.
extern const char *const kLanguageFlags[2];

class HeaderCache {
public:
    static const QByteArray kHeader; // the header's name in its folder, "std.h"
    // $XDG_CACHE_HOME/zorvik/pch, or ~/.cache/zorvik/pch; for root /var/cache/zorvik/pch
    static QString defaultFolder();
    static constexpr int kKept = 6; // entries kept; the least recently used goes first

    HeaderCache(QString folder, QByteArray compiler);
    // The standard headers at the start of the answer (names between the angle brackets).
    static QStringList leadingHeaders(const QByteArray &source);
    // The folder holding kHeader and its compiled form for the answer's leading headers, built (in the
    // sandbox) when missing; empty when the answer opens with none or it cannot be built.
    QString folderFor(const QByteArray &source, const std::atomic<bool> *cancel = nullptr);

private:
    QString m_folder;
    QByteArray m_compiler;
};

} // namespace checking
