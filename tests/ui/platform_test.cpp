#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/cp1251.h"
#include "ui/drive.h"
#include "ui/files.h"
#include "ui/items.h"
#include "ui/twips.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DriveType, FromTheMountTable) {
    const QString table = QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"
                                         "proc /proc proc rw 0 0\n"
                                         "/dev/sdb1 /media/usb vfat rw 0 0\n"
                                         "server:/export /mnt/nfs nfs4 rw 0 0\n"
                                         "//server/share /mnt/smb cifs rw 0 0\n"
                                         "user@host:/ /mnt/ssh fuse.sshfs rw 0 0\n"
                                         "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                         "/dev/sr1 /media/dvd udf ro 0 0\n"
                                         "tmpfs /tmp tmpfs rw 0 0\n"
                                         "none /mnt/ram ramfs rw 0 0\n"
                                         "/dev/sdc1 /media/my\\040stick exfat rw 0 0\n"
                                         "overlay /var/lib/ov overlay rw 0 0\n"
                                         "portal /mnt/odd fuse.portal rw 0 0\n"
                                         "/dev/sda2 /home ext4 rw 0 0\n"
                                         "tmpfs /home/lesson/tmp tmpfs rw 0 0\n");
    const ui::RemovableQuery removable = [](const QString &dev) -> std::optional<bool> {
        if (dev.startsWith(QLatin1String("/dev/sdb")) || dev.startsWith(QLatin1String("/dev/sdc")))
            return true;
        if (dev.startsWith(QLatin1String("/dev/sda")))
            return false;
        return std::nullopt;
    };
    const struct {
        const char *path;
        uint8_t type;
    } cases[] = {
        {"/home/lesson", ui::kDriveFixed},
        {"/media/usb/zorvik", ui::kDriveRemovable},
        {"/media/usbstick", ui::kDriveFixed},
        {"/mnt/nfs/class", ui::kDriveNetwork},
        {"/mnt/smb", ui::kDriveNetwork},
        {"/mnt/ssh/x", ui::kDriveNetwork},
        {"/media/cdrom", ui::kDriveOptical},
        {"/media/dvd/lesson", ui::kDriveOptical},
        {"/tmp/z", ui::kDriveRam},
        {"/mnt/ram", ui::kDriveRam},
        {"/media/my stick/z", ui::kDriveRemovable},
        {"/var/lib/ov/z", ui::kDriveFixed},
        {"/mnt/odd", ui::kDriveUnknown},
        {"/home/lesson/tmp/a", ui::kDriveRam},
        {"/proc/1", ui::kDriveUnknown},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::driveTypeFromMounts(table, QString::fromUtf8(c.path), removable), c.type) << c.path;
    EXPECT_EQ(ui::driveTypeFromMounts(QString(), QStringLiteral("/x"), removable), ui::kDriveUnknown);
}

TEST(DriveType, TheMachinesOwnWorkingFolderIsAKnownKind) {
    // Whatever this machine is, the probe answers one of the six kinds without failing.
    EXPECT_LE(ui::SystemDriveProbe().driveType(QDir::currentPath()), ui::kDriveRam);
}

TEST(Colour, ValuesAndSystemColours) {
    EXPECT_EQ(ui::rgb(128, 0, 0), 128);
    EXPECT_EQ(ui::rgb(0, 128, 0), 32768);
    EXPECT_EQ(ui::rgb(255, 255, 255), 16777215);
    EXPECT_EQ(ui::toQColor(ui::rgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ui::toQColor(ui::systemColour(8)),
              QApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(ui::toQColor(ui::systemColour(15)),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
    QWidget w;
    ui::setBackColour(&w, 32768);
    ui::setForeColour(&w, ui::systemColour(8));
    EXPECT_EQ(ui::backColour(&w), 32768);
    EXPECT_EQ(ui::foreColour(&w), int32_t(0x80000008u));
    EXPECT_EQ(w.palette().color(QPalette::Base), QColor(0, 128, 0));
}

TEST(Cp1251, RoundTripsCyrillicAndReportsLoss) {
    bool lossless = false;
    const QString text = QStringLiteral("Задача № 7 – «while» …");
    const QByteArray bytes = ui::toCp1251(text, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(uchar(bytes[0]), 0xC7); // З
    EXPECT_EQ(ui::fromCp1251(bytes), text);
    ui::toCp1251(QStringLiteral("日本"), &lossless);
    EXPECT_FALSE(lossless);
}

TEST(Twips, FifteenToAPixelAndExactGeometryKept) {
    QWidget w;
    ui::move(&w, 1150, 160, 10000, 900);
    EXPECT_EQ(w.geometry(), QRect(77, 11, 667, 60));
    EXPECT_EQ(ui::geometry(&w), QRectF(1150, 160, 10000, 900));
}

TEST(Items, ReadBeyondTheEndIsEmptyAndSortedListsCollateInBulgarian) {
    ui::ItemList list({QStringLiteral("a")});
    EXPECT_EQ(list.item(5), QString());
    EXPECT_EQ(list.item(-1), QString());
    list.setItem(1, QStringLiteral("b")); // at the end: appends
    list.setItem(5, QStringLiteral("x")); // beyond: nothing
    list.removeAt(9);
    EXPECT_EQ(list.items(), QStringList({"a", "b"}));

    ui::ItemList sorted({}, true);
    for (const char *s :
         {"цикъл while", "алгоритъм на Евклид", "Блок", "002 b", "                     Оборотен", "001 a"})
        sorted.append(QString::fromUtf8(s));
    EXPECT_EQ(sorted.items(), QStringList({"                     Оборотен", "001 a", "002 b",
                                           "алгоритъм на Евклид", "Блок", "цикъл while"}));
}

TEST(ListBox, SelectionRunsTheHandlerOnceAndOnlyOnChange) {
    QWidget parent;
    ui::ListBox box(&parent, true);
    std::vector<int> seen;
    QObject::connect(&box, &ui::ListBox::selected, [&](int p) { seen.push_back(p); });
    box.append(QStringLiteral("в"));
    box.append(QStringLiteral("а"));
    box.append(QStringLiteral("б"));
    EXPECT_EQ(box.item(0), QStringLiteral("а"));
    EXPECT_EQ(box.selectedPosition(), -1);
    box.select(1);
    box.select(1); // already selected: nothing
    box.select(2);
    box.clear(); // clearing is no selection
    EXPECT_EQ(seen, std::vector<int>({1, 2}));
}

TEST(TextBox, CrLfAtItsEdge) {
    QWidget parent;
    ui::TextBox box(&parent);
    box.setText(QStringLiteral("ред 1\r\nред 2\r\n\tтаб"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("ред 1\nред 2\n\tтаб"));
    EXPECT_EQ(box.text(), QStringLiteral("ред 1\r\nред 2\r\n\tтаб"));
}

} // namespace

namespace {

TEST(Files, WhatCannotBeReadWholeIsNothing) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    folder.mkdir(QStringLiteral("TARVO.UFG"));
    EXPECT_FALSE(ui::fileExists(folder, QStringLiteral("TARVO.UFG"))); // a folder is not a file
    EXPECT_FALSE(ui::readFile(folder, QStringLiteral("TARVO.UFG")).has_value());
    EXPECT_FALSE(ui::readFile(folder, QStringLiteral("missing")).has_value());
    EXPECT_EQ(ui::fileLength(folder, QStringLiteral("missing")), -1);

    QString error;
    ASSERT_TRUE(ui::replaceFile(folder, QStringLiteral("a.txt"), "one", &error));
    EXPECT_FALSE(ui::replaceFile(folder, QStringLiteral("TARVO.UFG"), "x", &error)); // cannot replace a folder
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(*ui::readFile(folder, QStringLiteral("a.txt")), QByteArray("one"));
}

} // namespace
