// The packed form of a lesson, made when the program is built: the collections as they are kept in memory,
// each in a section of its own, so that a start-up unpacks only what its first screen asks for and checks
// nothing. All numbers are little-endian; a text is its length in UTF-16 units and those units.
//
//   "ZLPK" u32 format
//   summary: text identifier, u32 entries, terms, tasks, pictures; i32 version; i64 date (Julian day)
//   u32 sections, each: u8 kind, text name, u32 offset, u32 size (offset from the pack's first byte)
//   the sections' bodies:
//     lists:    u32 elements, each u32 items and the items' texts
//     texts:    u32 elements, each a text
//     pictures: u32 pictures, each i32 number, f64 width, f64 height, i32 background, text image, text alt
//     tasks:    u32 tasks, each u32 tests and each test's text input, text expected, u8 exact; then
//               u32 solutions, each text code, u32 first line
#include "content/lesson_data.h"

#include <QtEndian>
#include <cstring>

namespace content {

namespace {

constexpr char kMagic[4] = {'Z', 'L', 'P', 'K'};
constexpr quint32 kFormat = 1;
enum Kind : quint8 { Lists, Texts, Pictures, Tasks, Kinds };
const QString kTasksSection = QStringLiteral("tasks");

class Writer {
public:
    void u8(quint8 v) { m_out.append(char(v)); }
    void u32(quint32 v) {
        v = qToLittleEndian(v);
        m_out.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    void i64(qint64 v) {
        v = qToLittleEndian(v);
        m_out.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        i64(qint64(bits));
    }
    void text(const QString &t) {
        u32(quint32(t.size()));
        const qsizetype at = m_out.size();
        m_out.resize(at + t.size() * 2);
        qToLittleEndian<quint16>(t.utf16(), t.size(), m_out.data() + at);
    }
    void raw(const QByteArray &bytes) { m_out.append(bytes); }
    // A place for a u32 written later.
    qsizetype hole() {
        const qsizetype at = m_out.size();
        u32(0);
        return at;
    }
    void fill(qsizetype at, quint32 v) { qToLittleEndian(v, m_out.data() + at); }
    qsizetype size() const { return m_out.size(); }
    QByteArray bytes() const { return m_out; }

private:
    QByteArray m_out;
};

// Reads what Writer wrote; past the end, every read gives nothing and the reader is no longer ok.
class Reader {
public:
    Reader(const char *begin, const char *end) : m_p(begin), m_end(end) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_p == m_end; }
    quint8 u8() { return take(1) ? quint8(m_p[-1]) : 0; }
    quint32 u32() { return take(4) ? qFromLittleEndian<quint32>(m_p - 4) : 0; }
    qint64 i64() { return take(8) ? qFromLittleEndian<qint64>(m_p - 8) : 0; }
    double f64() {
        const quint64 bits = quint64(i64());
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A count of things that each take at least `least` bytes: never more than the bytes left could hold.
    quint32 count(qsizetype least) {
        const quint32 n = u32();
        if (qsizetype(n) > (m_end - m_p) / least)
            m_ok = false;
        return m_ok ? n : 0;
    }
    QString text() {
        const quint32 n = count(2);
        if (!take(qsizetype(n) * 2))
            return QString();
        QString t(qsizetype(n), Qt::Uninitialized);
        qFromLittleEndian<quint16>(m_p - qsizetype(n) * 2, qsizetype(n), t.data());
        return t;
    }

private:
    bool take(qsizetype n) {
        if (!m_ok || n > m_end - m_p) {
            m_ok = false;
            return false;
        }
        m_p += n;
        return true;
    }
    const char *m_p;
    const char *m_end;
    bool m_ok = true;
};

} // namespace

struct LessonData::Packed {
    struct Span {
        quint32 offset = 0, size = 0;
    };
    QByteArray bytes;
    QHash<QString, Span> sections[Kinds];
};

QByteArray LessonData::pack() const {
    // Every section is asked for through the accessors, so that a packed lesson packs again whole.
    Writer body;
    struct Entry {
        Kind kind;
        QString name;
        qsizetype offset, size;
    };
    std::vector<Entry> entries;
    const auto section = [&](Kind kind, const QString &name, const auto &write) {
        const qsizetype at = body.size();
        write();
        entries.push_back({kind, name, at, body.size() - at});
    };
    QStringList names = m_lists.keys();
    if (m_packed)
        names += m_packed->sections[Lists].keys();
    names.sort();
    names.removeDuplicates();
    for (const QString &name : names)
        section(Lists, name, [&] {
            const QVector<QStringList> elements = lists(name);
            body.u32(quint32(elements.size()));
            for (const QStringList &items : elements) {
                body.u32(quint32(items.size()));
                for (const QString &item : items)
                    body.text(item);
            }
        });
    names = m_texts.keys();
    if (m_packed)
        names += m_packed->sections[Texts].keys();
    names.sort();
    names.removeDuplicates();
    for (const QString &name : names)
        section(Texts, name, [&] {
            const QVector<QString> elements = texts(name);
            body.u32(quint32(elements.size()));
            for (const QString &text : elements)
                body.text(text);
        });
    names = m_pictures.keys();
    if (m_packed)
        names += m_packed->sections[Pictures].keys();
    names.sort();
    names.removeDuplicates();
    for (const QString &name : names)
        section(Pictures, name, [&] {
            const QMap<int, PictureSpec> all = pictures(name);
            body.u32(quint32(all.size()));
            for (auto it = all.begin(); it != all.end(); ++it) {
                body.u32(quint32(it.key()));
                body.f64(it->width);
                body.f64(it->height);
                body.u32(quint32(it->background));
                body.text(it->image);
                body.text(it->alt);
            }
        });
    unpackSection(Tasks, kTasksSection);
    section(Tasks, kTasksSection, [&] {
        body.u32(quint32(m_tests.size()));
        for (const QVector<TaskTest> &task : m_tests) {
            body.u32(quint32(task.size()));
            for (const TaskTest &test : task) {
                body.text(test.input);
                body.text(test.expected);
                body.u8(test.exact);
            }
        }
        body.u32(quint32(m_solutions.size()));
        for (const TaskSolution &solution : m_solutions) {
            body.text(solution.code);
            body.u32(quint32(solution.firstLine));
        }
    });

    Writer head;
    head.raw(QByteArray(kMagic, sizeof kMagic));
    head.u32(kFormat);
    head.text(m_summary.identifier);
    head.u32(quint32(m_summary.entries));
    head.u32(quint32(m_summary.terms));
    head.u32(quint32(m_summary.tasks));
    head.u32(quint32(m_summary.pictures));
    head.u32(quint32(m_version));
    head.i64(m_date.toJulianDay());
    head.u32(quint32(entries.size()));
    std::vector<qsizetype> offsets;
    for (const Entry &e : entries) {
        head.u8(e.kind);
        head.text(e.name);
        offsets.push_back(head.hole());
        head.u32(quint32(e.size));
    }
    for (size_t i = 0; i < entries.size(); ++i)
        head.fill(offsets[i], quint32(head.size() + entries[i].offset));
    head.raw(body.bytes());
    return head.bytes();
}

std::shared_ptr<const LessonData> LessonData::unpack(const QByteArray &pack,
                                                     std::shared_ptr<const LessonSource> images) {
    if (pack.size() < qsizetype(sizeof kMagic) || std::memcmp(pack.constData(), kMagic, sizeof kMagic) != 0)
        return nullptr;
    Reader in(pack.constData() + sizeof kMagic, pack.constData() + pack.size());
    if (in.u32() != kFormat)
        return nullptr;
    auto data = std::make_shared<LessonData>();
    data->m_source = std::move(images);
    LessonSummary &s = data->m_summary;
    s.identifier = in.text();
    s.entries = int(in.u32());
    s.terms = int(in.u32());
    s.tasks = int(in.u32());
    s.pictures = int(in.u32());
    data->m_version = int(in.u32());
    data->m_date = QDate::fromJulianDay(in.i64());
    auto packed = std::make_shared<Packed>();
    packed->bytes = pack;
    for (quint32 n = in.count(10); n > 0 && in.ok(); --n) {
        const quint8 kind = in.u8();
        const QString name = in.text();
        const quint32 offset = in.u32(), size = in.u32();
        if (kind >= Kinds || offset > quint32(pack.size()) || size > quint32(pack.size()) - offset)
            return nullptr;
        packed->sections[kind].insert(name, {offset, size});
    }
    if (!in.ok())
        return nullptr;
    data->m_packed = std::move(packed);
    return data;
}

void LessonData::unpackSection(int kind, const QString &name) const {
    if (!m_packed)
        return;
    QHash<QString, Packed::Span> &sections = m_packed->sections[kind];
    const auto it = sections.constFind(name);
    if (it == sections.constEnd())
        return;
    const char *begin = m_packed->bytes.constData() + it->offset;
    Reader in(begin, begin + it->size);
    sections.erase(it); // a section that cannot be read stays empty: it is not read again
    switch (Kind(kind)) {
    case Lists: {
        QVector<QStringList> elements(in.count(4));
        for (QStringList &items : elements) {
            items.resize(in.count(4));
            for (QString &item : items)
                item = in.text();
        }
        if (in.ok())
            m_lists.insert(name, elements);
        break;
    }
    case Texts: {
        QVector<QString> elements(in.count(4));
        for (QString &text : elements)
            text = in.text();
        if (in.ok())
            m_texts.insert(name, elements);
        break;
    }
    case Pictures: {
        QMap<int, PictureSpec> all;
        for (quint32 n = in.count(32); n > 0 && in.ok(); --n) {
            const int number = int(in.u32());
            PictureSpec p;
            p.width = in.f64();
            p.height = in.f64();
            p.background = int32_t(in.u32());
            p.image = in.text();
            p.alt = in.text();
            all.insert(number, p);
        }
        if (in.ok())
            m_pictures.insert(name, all);
        break;
    }
    case Tasks: {
        QVector<QVector<TaskTest>> tasks(in.count(4));
        for (QVector<TaskTest> &task : tasks) {
            task.resize(in.count(9));
            for (TaskTest &test : task) {
                test.input = in.text();
                test.expected = in.text();
                test.exact = in.u8() != 0;
            }
        }
        QVector<TaskSolution> solutions(in.count(8));
        for (TaskSolution &solution : solutions) {
            solution.code = in.text();
            solution.firstLine = int(in.u32());
        }
        if (in.ok()) {
            m_tests = tasks;
            m_solutions = solutions;
        }
        break;
    }
    case Kinds:
        break;
    }
    if (sections.isEmpty() && std::all_of(std::begin(m_packed->sections), std::end(m_packed->sections),
                                          [](const auto &s) { return s.isEmpty(); }))
        m_packed.reset(); // all unpacked: the pack's bytes are no longer needed
}

QVector<QStringList> LessonData::lists(const QString &collection) const {
    unpackSection(Lists, collection);
    return m_lists.value(collection);
}

QVector<QString> LessonData::texts(const QString &collection) const {
    unpackSection(Texts, collection);
    return m_texts.value(collection);
}

QMap<int, PictureSpec> LessonData::pictures(const QString &collection) const {
    unpackSection(Pictures, collection);
    return m_pictures.value(collection);
}

QVector<TaskTest> LessonData::tests(int task) const {
    unpackSection(Tasks, kTasksSection);
    return m_tests.value(task);
}

TaskSolution LessonData::solution(int task) const {
    unpackSection(Tasks, kTasksSection);
    return m_solutions.value(task);
}

} // namespace content
