/*
 * Converts the settings file to and from a Settings value. The file is a row of fixed-size
 * records, each holding 16-bit little-endian task values, a 32-bit number at offset 80 and a
 * 16-byte text field at 84; toFile and fromFile map the Settings fields onto records 1 to 5, the
 * lesson identifier going XOR-scrambled into record 4's text. unreadFields reports the nonzero
 * bytes of a full-size file that fromFile ignores.
 */
#include "records/config_file.h"

#include "ui/cp1251.h"

namespace config {

namespace {
uint8_t byteAt(const QByteArray &file, int offset) {
    // Reads past either end give 0, so a file that is too short reads as if padded with zeros.
    return offset >= 0 && offset < file.size() ? uint8_t(file[offset]) : 0;
}

// The identifier's bytes as the length byte gives them (at most the 15 the field holds), unscrambled.
QByteArray identifierBytes(const Config_Record &record) {
    // The first byte is the length; a length above kTextCapacity is read as kTextCapacity, and
    // byte j is unscrambled with keyByte(j).
    const int n = qMin(int(record.Record_Text[0]), kTextCapacity);
    QByteArray bytes;
    for (int j = 1; j <= n; ++j)
        bytes += char(record.Record_Text[size_t(j)] ^ keyByte(j));
    return bytes;
}

void setIdentifierBytes(const QByteArray &bytes, Config_Record &record) {
    // The length byte is taken from bytes as given, so callers keep it within kTextCapacity:
    // toFile cuts the lesson, encodeText refuses longer text.
    record.Record_Text.fill(0);
    record.Record_Text[0] = uint8_t(bytes.size());
    for (int j = 1; j <= bytes.size(); ++j)
        record.Record_Text[size_t(j)] = uint8_t(bytes[j - 1]) ^ keyByte(j);
}

// No bounds check: it is used only after unreadFields has checked the file's full size.
bool allZero(const QByteArray &file, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (file[i] != 0)
            return false;
    return true;
}
} // namespace

Config_Record readRecord(const QByteArray &file, int k) {
    // k counts from 1; values are signed 16-bit, low byte first, so bytes 0x34 0x12 give 0x1234.
    const int base = (k - 1) * kRecordSize;
    Config_Record r;
    for (int i = 0; i < kValues; ++i)
        r.Task_Values[size_t(i)] =
            int16_t(uint16_t(byteAt(file, base + 2 * i) | byteAt(file, base + 2 * i + 1) << 8));
    uint32_t number = 0;
    for (int b = 0; b < 4; ++b)
        number |= uint32_t(byteAt(file, base + 80 + b)) << (8 * b);
    r.Record_Number = int32_t(number);
    for (int b = 0; b < 16; ++b)
        r.Record_Text[size_t(b)] = byteAt(file, base + 84 + b);
    return r;
}

// out must hold at least 100 bytes: values from 0, the number at 80 and the text at 84 to 99, laid
// out as readRecord reads them.
void writeRecord(const Config_Record &record, char *out) {
    for (int i = 0; i < kValues; ++i) {
        const uint16_t v = uint16_t(record.Task_Values[size_t(i)]);
        out[2 * i] = char(v & 0xFF);
        out[2 * i + 1] = char(v >> 8);
    }
    const uint32_t n = uint32_t(record.Record_Number);
    for (int b = 0; b < 4; ++b)
        out[80 + b] = char((n >> (8 * b)) & 0xFF);
    for (int b = 0; b < 16; ++b)
        out[84 + b] = char(record.Record_Text[size_t(b)]);
}

QString Decode_Config_Text(const Config_Record &record) {
    return ui::fromCp1251(identifierBytes(record));
}

bool encodeText(const QString &text, Config_Record &record) {
    bool lossless = false;
    const QByteArray bytes = ui::toCp1251(text, &lossless);
    // Text that Windows-1251 cannot hold, or that is longer than the field, fails and leaves the
    // record untouched.
    if (!lossless || bytes.size() > kTextCapacity)
        return false;
    setIdentifierBytes(bytes, record);
    return true;
}

bool Settings::operator==(const Settings &o) const {
    return lesson == o.lesson && version == o.version && date == o.date && tasksKept == o.tasksKept &&
           tasksOffered == o.tasksOffered && switches == o.switches && levels == o.levels &&
           hints == o.hints && limits == o.limits && factors == o.factors;
}

QByteArray toFile(const Settings &s) {
    // Records that no setting fills stay all zero, as does the text of every record but record 4.
    std::array<Config_Record, kRecordCount> records{};
    records[0].Task_Values = s.switches;
    records[0].Record_Number = s.tasksKept;
    records[1].Task_Values = s.levels;
    records[1].Record_Number = s.tasksOffered;
    records[2].Task_Values = s.hints;
    records[2].Record_Number = s.version;
    records[3].Task_Values = s.limits;
    records[3].Record_Number = s.date;
    setIdentifierBytes(s.lesson.left(kTextCapacity), records[3]);
    records[4].Task_Values = s.factors;
    QByteArray file(kFileSize, '\0');
    for (int k = 0; k < kRecordCount; ++k)
        writeRecord(records[size_t(k)], file.data() + k * kRecordSize);
    return file;
}

Settings fromFile(const QByteArray &file) {
    Settings s;
    const Config_Record r1 = readRecord(file, 1), r2 = readRecord(file, 2), r3 = readRecord(file, 3),
                        r4 = readRecord(file, 4), r5 = readRecord(file, 5);
    s.switches = r1.Task_Values;
    s.tasksKept = r1.Record_Number;
    s.levels = r2.Task_Values;
    s.tasksOffered = r2.Record_Number;
    s.hints = r3.Task_Values;
    s.version = r3.Record_Number;
    s.limits = r4.Task_Values;
    s.date = r4.Record_Number;
    s.lesson = identifierBytes(r4);
    s.factors = r5.Task_Values;
    return s;
}

std::vector<QString> unreadFields(const QByteArray &file) {
    std::vector<QString> fields;
    if (file.size() != kFileSize)
        return fields;
    for (int k = 1; k <= kRecordCount; ++k) {
        const int base = (k - 1) * kRecordSize;
        // Record 6 feeds no Settings field, so any nonzero byte in it is reported.
        if (k == 6) {
            if (!allZero(file, base, kRecordSize))
                fields.push_back(QStringLiteral("запис 6"));
            continue;
        }
        if (k == 5 && !allZero(file, base + 80, 4))
            fields.push_back(QStringLiteral("числото на запис 5"));
        if (k != 4) {
            if (!allZero(file, base + 84, 16))
                fields.push_back(QStringLiteral("текста на запис %1").arg(k));
            continue;
        }
        const int length = uchar(file[base + 84]);
        if (length > kTextCapacity)
            fields.push_back(QStringLiteral("байта за дължина на идентификатора %1 (чете се като %2)")
                                 .arg(length)
                                 .arg(kTextCapacity));
        // The length byte and the identifier's bytes are in use; for length 3 the 12 bytes from
        // offset 88 of the record must be zero.
        const int used = 1 + qMin(length, kTextCapacity);
        if (!allZero(file, base + 84 + used, 16 - used))
            fields.push_back(QStringLiteral("байтовете след идентификатора"));
    }
    return fields;
}

} // namespace config
