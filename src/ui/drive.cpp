#include "ui/drive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace ui {

namespace {

// Mount table fields escape blanks and the like as octal (\040).
QString unescape(const QString &field) {
    QString out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool contains(const QString &mountPoint, const QString &path) {
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(u'/');
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

uint8_t typeOf(const QString &device, const QString &fsType, const RemovableQuery &removable) {
    static const QSet<QString> network = {
        "nfs", "nfs4", "cifs", "smb",       "smb3",           "smbfs", "sshfs",       "fuse.sshfs", "ncpfs",
        "afs", "9p",   "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2", "fuse.rclone"};
    static const QSet<QString> local = {"ext2", "ext3",  "ext4",     "xfs",     "btrfs",  "zfs",
                                        "f2fs", "jfs",   "reiserfs", "vfat",    "msdos",  "exfat",
                                        "ntfs", "ntfs3", "fuseblk",  "hfsplus", "overlay"};
    if (network.contains(fsType))
        return kDriveNetwork;
    if (fsType == QLatin1String("iso9660") || fsType == QLatin1String("udf"))
        return kDriveOptical;
    if (fsType == QLatin1String("tmpfs") || fsType == QLatin1String("ramfs"))
        return kDriveRam;
    if (device.startsWith(QLatin1String("/dev/"))) {
        const std::optional<bool> r = removable(device);
        if (r)
            return *r ? kDriveRemovable : kDriveFixed;
        return local.contains(fsType) ? kDriveFixed : kDriveUnknown;
    }
    return local.contains(fsType) ? kDriveFixed : kDriveUnknown;
}

std::optional<bool> sysRemovable(const QString &device) {
    QString dev = QFileInfo(device).canonicalFilePath();
    if (dev.isEmpty())
        dev = device;
    const QString name = QFileInfo(dev).fileName();
    QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sys.isEmpty())
        return std::nullopt;
    if (QFileInfo::exists(sys + QStringLiteral("/partition")))
        sys = QFileInfo(sys).path(); // a partition: its disk tells
    QFile flag(sys + QStringLiteral("/removable"));
    if (!flag.open(QIODevice::ReadOnly))
        return std::nullopt;
    return flag.readAll().trimmed() == "1";
}

} // namespace

uint8_t driveTypeFromMounts(const QString &mountTable, const QString &absolutePath,
                            const RemovableQuery &removable) {
    int best = -1;
    uint8_t type = kDriveUnknown;
    const QStringList lines = mountTable.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() < 3)
            continue;
        const QString mountPoint = unescape(f[1]);
        // The last of equally long mount points is the one on top.
        if (contains(mountPoint, absolutePath) && mountPoint.size() >= best) {
            best = int(mountPoint.size());
            type = typeOf(unescape(f[0]), f[2], removable);
        }
    }
    return type;
}

uint8_t SystemDriveProbe::driveType(const QString &folder) const {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return kDriveUnknown;
    QString path = QDir(folder).canonicalPath();
    if (path.isEmpty())
        path = QDir(folder).absolutePath();
    return driveTypeFromMounts(QString::fromUtf8(mounts.readAll()), path, sysRemovable);
}

} // namespace ui
