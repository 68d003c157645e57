/*
 * Builds a configuration image in memory: the constructor sets the defaults, and bytes lays each
 * record at its index times the record size.
 */
#include "config_builder.h"

namespace testing_support {

ConfigBuilder::ConfigBuilder() {
    // Switches count from 1, and switch k is record 1's Task_Values[k-1].
    for (int k = 1; k <= 40; ++k)
        switchValue(k, 1);
    record(1).Record_Number = 25;
    record(2).Record_Number = 25;
    record(3).Record_Number = 96;
    record(4).Record_Number = 20091028;
    config::encodeText(QStringLiteral("TARVO"), record(4));
}

QByteArray ConfigBuilder::bytes() const {
    QByteArray file(config::kFileSize, '\0');
    for (int k = 0; k < config::kRecordCount; ++k)
        config::writeRecord(records[size_t(k)], file.data() + k * config::kRecordSize);
    return file;
}

} // namespace testing_support
