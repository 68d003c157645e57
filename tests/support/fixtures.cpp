#include "fixtures.h"

#include "lesson/Zorvik.h"

#include <QFile>

namespace testing_support {

RunFixture::RunFixture(uint8_t driveType, QChar decimalPoint)
    : m_drive(driveType), m_decimalPoint(decimalPoint) {}

RunFixture::~RunFixture() = default;

void RunFixture::writeFile(const QString &name, const QByteArray &bytes) {
    QFile f(m_folder.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

Run &RunFixture::create() {
    if (!m_run)
        m_run = std::make_unique<Run>(RunEnvironment{QDir(m_folder.path()), &asker, &m_drive,
                                                     ui::NumberLocale{m_decimalPoint}, nullptr});
    return *m_run;
}

Run &RunFixture::start() {
    create().zorvik();
    return *m_run;
}

void setSwitches(Run &run, const std::vector<std::pair<int, int>> &values) {
    for (const auto &[k, v] : values)
        run.Otgowori[2].setItem(k, QString::number(v));
}

QStringList itemsOf(const ui::Items &list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i);
    return items;
}

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("does not support raise()")))
        return;
    qt_message_output(type, context, message);
}

} // namespace testing_support
