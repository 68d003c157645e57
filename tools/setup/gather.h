#pragma once
// zorvik-setup gather: the answers records of a class's seat folders in one table.
#include <QByteArrayList>
#include <QString>

namespace gather {

// The usage line for zorvik-setup's help.
QString usageLine();

// `args` are what follows "gather": the seat folders and "-o FILE", as bytes. Exit status: 0 every folder
// had a record; 1 some had none or an unreadable one, or FILE could not be written; 2 a bad command line.
int run(const QByteArrayList &args);

} // namespace gather
