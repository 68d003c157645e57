#pragma once
// Drive services: what kind of drive holds a folder, and whether the player can write its files there.
#include "ui/files.h"

#include <QByteArray>
#include <QDir>
#include <cstdint>
#include <functional>
#include <optional>

namespace ui {

enum DriveType : uint8_t {
    kDriveUnknown = 0,
    kDriveRemovable = 1,
    kDriveFixed = 2,
    kDriveNetwork = 3,
    kDriveOptical = 4,
    kDriveRam = 5,
};

// A file system's device number, as stat() gives it and as /proc/self/mountinfo writes it ("8:17").
struct DeviceNumber {
    unsigned major = 0;
    unsigned minor = 0;
    bool operator==(const DeviceNumber &o) const { return major == o.major && minor == o.minor; }
};

// Whether a block device is removable; nothing when it cannot be told.
using RemovableQuery = std::function<std::optional<bool>(DeviceNumber device)>;

// The drive type of a folder, from a mount table in the form of /proc/self/mountinfo: the last mount of the
// folder's device number (the one on top). When no mount has that number (a file system that numbers its
// subvolumes apart), the mount whose mount point holds `realPath` decides. Paths stay bytes, so a folder
// whose name is not UTF-8 is found all the same.
uint8_t driveTypeFromMountInfo(const QByteArray &mountInfo, DeviceNumber device, const QByteArray &realPath,
                               const RemovableQuery &removable);

// The seam: the real probe asks the system about the folder itself and reads the mount table and /sys.
class DriveProbe {
public:
    virtual ~DriveProbe() = default;
    virtual uint8_t driveType(const QDir &folder) const = 0;
};

class SystemDriveProbe final : public DriveProbe {
public:
    uint8_t driveType(const QDir &folder) const override;
};

class FixedDriveProbe final : public DriveProbe {
public:
    explicit FixedDriveProbe(uint8_t type) : m_type(type) {}
    uint8_t driveType(const QDir &) const override { return m_type; }

private:
    uint8_t m_type;
};

// Why the player cannot write its files in the folder; nothing when it can. An optical disc is read-only
// whatever its mount says; on every other drive, of a known type or not (a network share, a RAM disk, an
// encrypted or FUSE folder), the folder itself is asked: a read-only mount, no permission to write.
std::optional<FileError> whyNotWritable(const QDir &folder, uint8_t driveType);

} // namespace ui
