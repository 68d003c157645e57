#pragma once
// Builds configuration files for tests, record by record, without the set-up tool.
#include "records/config_file.h"

#include <QByteArray>
#include <array>

namespace testing_support {

struct ConfigBuilder {
    // Every switch on, 25 labels kept and offered, identity TARVO.
    ConfigBuilder();
    ConfigBuilder &switchValue(int k, int16_t value) {
        records[0].Task_Values[size_t(k - 1)] = value;
        return *this;
    }
    // Task n's level, hint time base and time limit base.
    ConfigBuilder &task(int n, int16_t level, int16_t hint, int16_t limit) {
        records[1].Task_Values[size_t(n - 1)] = level;
        records[2].Task_Values[size_t(n - 1)] = hint;
        records[3].Task_Values[size_t(n - 1)] = limit;
        return *this;
    }
    config::Config_Record &record(int k) { return records[size_t(k - 1)]; }
    QByteArray bytes() const;

    std::array<config::Config_Record, config::kRecordCount> records{};
};

} // namespace testing_support
