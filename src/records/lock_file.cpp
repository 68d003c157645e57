/*
 * Builds the lock holder for this process and converts it to and from four UTF-8 lines, one per
 * field: user, computer, start, kept name.
 */
#include "records/lock_file.h"

#include <QDateTime>
#include <QList>

#include <pwd.h>
#include <unistd.h>

namespace records {

QString lockFileName() {
    return QStringLiteral(".zorvik.lock");
}

LockHolder thisProcess(const QString &kept) {
    LockHolder holder;
    if (const passwd *pw = ::getpwuid(::geteuid()))
        holder.user = QString::fromLocal8Bit(pw->pw_name);
    else
        holder.user = QString::number(::geteuid());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    holder.computer = QString::fromLocal8Bit(host);
    holder.since = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    holder.kept = kept;
    return holder;
}

QByteArray lockHolderText(const LockHolder &holder) {
    QByteArray text;
    // Line ends are removed so each field stays on one line at its index for readLockHolder.
    for (const QString &line : {holder.user, holder.computer, holder.since, holder.kept})
        text += QString(line).remove(QLatin1Char('\n')).toUtf8() + '\n';
    return text;
}

LockHolder readLockHolder(const QByteArray &text) {
    const QList<QByteArray> lines = text.split('\n');
    const auto line = [&](int i) { return QString::fromUtf8(lines.value(i)); };
    return {line(0), line(1), line(2), line(3)};
}

} // namespace records
