#pragma once
// Drive services: what kind of drive holds a folder. The program only trusts removable (1) and fixed (2)
// drives with the files it writes.
#include <QString>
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

// Whether a block device (a /dev path) is removable; nothing when it cannot be told.
using RemovableQuery = std::function<std::optional<bool>(const QString &device)>;

// The drive type of an absolute path, from a mount table in the form of /proc/self/mounts.
uint8_t driveTypeFromMounts(const QString &mountTable, const QString &absolutePath,
                            const RemovableQuery &removable);

// The seam: the real probe reads the machine's mount table and /sys.
class DriveProbe {
public:
    virtual ~DriveProbe() = default;
    virtual uint8_t driveType(const QString &folder) const = 0;
};

class SystemDriveProbe final : public DriveProbe {
public:
    uint8_t driveType(const QString &folder) const override;
};

class FixedDriveProbe final : public DriveProbe {
public:
    explicit FixedDriveProbe(uint8_t type) : m_type(type) {}
    uint8_t driveType(const QString &) const override { return m_type; }

private:
    uint8_t m_type;
};

} // namespace ui
