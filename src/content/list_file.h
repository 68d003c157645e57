#pragma once
// A list collection's file: a JSON array of elements, each a JSON array of texts. Only that shape is read
// (so nothing can nest deeper), and the line of every element and item is kept for the messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace content {

struct ListFile {
    QVector<QStringList> elements;
    std::vector<int> elementLines;           // line of each element's "["
    std::vector<std::vector<int>> itemLines; // line of each item's opening quote
};

// Reads the file's bytes (UTF-8, a leading byte order mark allowed). At most `maxElements` elements of at
// most `maxItems` items; false with the line (from 1) and the reason of the first fault otherwise.
bool parseListFile(const QByteArray &bytes, int maxElements, int maxItems, ListFile *out, int *errorLine,
                   QString *error);

// The offset of the first byte that does not belong to valid UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included), or -1 when all of it is valid.
qsizetype invalidUtf8At(const char *bytes, qsizetype size);

// A byte as two capital hexadecimal digits ("C0").
QString hexByte(unsigned char byte);

// The line (from 1) of a byte offset.
int lineAt(const QByteArray &bytes, qsizetype offset);

} // namespace content
