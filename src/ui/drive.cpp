#include "ui/drive.h"

#include "ui/files.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ui {

namespace {

// Mount table fields escape blanks, tabs, line ends and backslashes as octal (\040).
QByteArray unescape(const QByteArray &field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool holds(const QByteArray &mountPoint, const QByteArray &path) {
    if (mountPoint == "/")
        return path.startsWith('/');
    return path == mountPoint || path.startsWith(mountPoint + '/');
}

std::optional<DeviceNumber> deviceNumber(const QByteArray &field) {
    const QList<QByteArray> parts = field.split(':');
    bool okMajor = false, okMinor = false;
    if (parts.size() != 2)
        return std::nullopt;
    const DeviceNumber d{parts[0].toUInt(&okMajor), parts[1].toUInt(&okMinor)};
    if (!okMajor || !okMinor)
        return std::nullopt;
    return d;
}

uint8_t typeOf(const QByteArray &fsType, DeviceNumber device, const RemovableQuery &removable) {
    static const QList<QByteArray> network = {
        "nfs", "nfs4", "cifs", "smb",       "smb3",           "smbfs", "sshfs",       "fuse.sshfs", "ncpfs",
        "afs", "9p",   "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2", "fuse.rclone"};
    static const QList<QByteArray> local = {"ext2", "ext3",  "ext4",     "xfs",     "btrfs",  "zfs",
                                            "f2fs", "jfs",   "reiserfs", "vfat",    "msdos",  "exfat",
                                            "ntfs", "ntfs3", "fuseblk",  "hfsplus", "overlay"};
    if (network.contains(fsType))
        return kDriveNetwork;
    if (fsType == "iso9660" || fsType == "udf")
        return kDriveOptical;
    if (fsType == "tmpfs" || fsType == "ramfs")
        return kDriveRam;
    // Major 0 numbers file systems without a block device of their own.
    if (device.major != 0) {
        if (const std::optional<bool> r = removable(device))
            return *r ? kDriveRemovable : kDriveFixed;
    }
    return local.contains(fsType) ? kDriveFixed : kDriveUnknown;
}

std::optional<bool> sysRemovable(DeviceNumber device) {
    const QString link = QStringLiteral("/sys/dev/block/%1:%2").arg(device.major).arg(device.minor);
    QString sys = QFileInfo(link).canonicalFilePath();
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

uint8_t driveTypeFromMountInfo(const QByteArray &mountInfo, DeviceNumber device, const QByteArray &realPath,
                               const RemovableQuery &removable) {
    // Each line: id, parent id, major:minor, root, mount point, options, optional fields, "-", file system
    // type, source, super options.
    struct Mount {
        DeviceNumber device;
        QByteArray point, fsType;
    };
    std::optional<Mount> byDevice, byPath;
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-", 6);
        const std::optional<DeviceNumber> number = f.size() > 4 ? deviceNumber(f[2]) : std::nullopt;
        if (dash < 6 || dash + 1 >= f.size() || !number)
            continue;
        const Mount mount{*number, unescape(f[4]), f[dash + 1]};
        if (mount.device == device)
            byDevice = mount; // the last one is on top
        // The longest mount point that holds the path; of equally long ones, the last.
        if (holds(mount.point, realPath) && (!byPath || mount.point.size() >= byPath->point.size()))
            byPath = mount;
    }
    const std::optional<Mount> &chosen = byDevice ? byDevice : byPath;
    return chosen ? typeOf(chosen->fsType, chosen->device, removable) : uint8_t(kDriveUnknown);
}

uint8_t SystemDriveProbe::driveType(const QDir &folder) const {
    // The folder is asked by the bytes of its own path, relative or not, never by a text of its absolute
    // path: a name that is not UTF-8 would not survive that.
    const QByteArray path = QFile::encodeName(folder.path());
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return kDriveUnknown;
    QByteArray real;
    if (char *resolved = ::realpath(path.constData(), nullptr)) {
        real = resolved;
        std::free(resolved);
    }
    FileError error;
    const std::optional<QByteArray> table =
        readFileAt(QByteArrayLiteral("/proc/self/mountinfo"), 16 * 1024 * 1024, &error);
    if (!table)
        return kDriveUnknown;
    return driveTypeFromMountInfo(*table, {::major(st.st_dev), ::minor(st.st_dev)}, real, sysRemovable);
}

std::optional<FileError> whyNotWritable(const QDir &folder, uint8_t driveType) {
    if (driveType == kDriveOptical)
        return FileError{EROFS};
    // The effective user, as the writes themselves will be judged; a read-only mount refuses even root.
    const QByteArray path = QFile::encodeName(folder.path());
    if (::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return FileError{errno};
    return std::nullopt;
}

} // namespace ui
