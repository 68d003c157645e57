#pragma once
// Whether a program's output is the expected one, and where the two first part.
#include <QByteArray>

namespace checking {

// A place in a text: a byte offset, and the line and column (both from 1, the column in bytes) it stands at.
struct TextPlace {
    qsizetype offset = 0;
    int line = 1;
    int column = 1;
};

struct Difference {
    bool same = true;
    TextPlace expectedAt, producedAt; // where each text differs (its end when it ended first)
    QByteArray expected, produced;    // the differing word (token mode) or line (exact mode); empty at an end
    bool expectedEnded = false, producedEnded = false;
};

// Token by token: blanks, tabs and line ends between words do not matter.
Difference compareTokens(const QByteArray &expected, const QByteArray &produced);
// Byte by byte.
Difference compareExact(const QByteArray &expected, const QByteArray &produced);

} // namespace checking
