#include "content/lesson_data.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <optional>

namespace content {

namespace {

struct Collection {
    const char *name;
    int elements;
};
const Collection kLists[] = {{"Plan_Zorvik", 1}, {"glos_All", 1}, {"Wremena", 7},
                             {"Uslowie_L", 36},  {"Redowe_L", 3}, {"Spi_GR", 4}};
const Collection kTexts[] = {{"Podtochki", 24}, {"Dopyln_M", 10}, {"Glos", 29}, {"Reklama_Par", 4}};
const char *const kPictureCollections[] = {"Grafika_G", "Grafika_W"};

std::optional<QByteArray> readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

QString withCrLf(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace

std::shared_ptr<const LessonData> LessonData::load(const QString &folder, QString *error) {
    auto data = std::make_shared<LessonData>();
    data->m_folder = folder;
    const QDir dir(folder);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return nullptr;
    };

    for (const Collection &c : kLists) {
        const QString file = dir.filePath(QStringLiteral("lists/%1.json").arg(QLatin1String(c.name)));
        const std::optional<QByteArray> bytes = readAll(file);
        if (!bytes)
            return fail(QStringLiteral("cannot read %1").arg(file));
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parse);
        if (!doc.isArray())
            return fail(QStringLiteral("%1: %2").arg(file, parse.errorString()));
        QVector<QStringList> elements(c.elements);
        const QJsonArray array = doc.array();
        if (array.size() > c.elements)
            return fail(QStringLiteral("%1: more than %2 elements").arg(file).arg(c.elements));
        for (int e = 0; e < array.size(); ++e) {
            if (!array[e].isArray())
                return fail(QStringLiteral("%1: element %2 is not a list").arg(file).arg(e));
            for (const QJsonValue &item : array[e].toArray()) {
                if (!item.isString())
                    return fail(
                        QStringLiteral("%1: element %2 has an item that is not a text").arg(file).arg(e));
                elements[e] << item.toString();
            }
        }
        data->m_lists.insert(QLatin1String(c.name), elements);
    }

    for (const Collection &c : kTexts) {
        QVector<QString> elements(c.elements);
        for (int e = 0; e < c.elements; ++e) {
            const QString file = dir.filePath(
                QStringLiteral("texts/%1/%2.txt").arg(QLatin1String(c.name)).arg(e, 2, 10, QLatin1Char('0')));
            if (const std::optional<QByteArray> bytes = readAll(file))
                elements[e] = withCrLf(QString::fromUtf8(*bytes));
        }
        data->m_texts.insert(QLatin1String(c.name), elements);
    }

    const QString table = dir.filePath(QStringLiteral("pictures.tsv"));
    const std::optional<QByteArray> rows = readAll(table);
    if (!rows)
        return fail(QStringLiteral("cannot read %1").arg(table));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int lineNo = 0;
    for (const QString &line : QString::fromUtf8(*rows).split(u'\n')) {
        ++lineNo;
        const QString row = line.trimmed();
        if (row.isEmpty() || row.startsWith(u'#'))
            continue;
        const QStringList f = row.split(blanks);
        bool ok[4] = {};
        PictureSpec spec;
        const int index = f.value(1).toInt(&ok[0]);
        spec.width = f.value(2).toDouble(&ok[1]);
        spec.height = f.value(3).toDouble(&ok[2]);
        spec.background = f.value(4).toInt(&ok[3]);
        if (f.size() != 6 || !ok[0] || !ok[1] || !ok[2] || !ok[3])
            return fail(
                QStringLiteral("%1 line %2: expected collection, index, width, height, background, image")
                    .arg(table)
                    .arg(lineNo));
        if (f[5] != QLatin1String("-"))
            spec.image = f[5];
        data->m_pictures[f[0]].insert(index, spec);
    }
    for (const char *name : kPictureCollections)
        if (!data->m_pictures.contains(QLatin1String(name)))
            return fail(QStringLiteral("%1: no %2").arg(table, QLatin1String(name)));
    return data;
}

std::shared_ptr<const LessonData> LessonData::sample() {
    static const std::shared_ptr<const LessonData> data = [] {
        QString error;
        auto d = load(sampleFolder(), &error);
        if (!d)
            qFatal("The lesson compiled into the program cannot be read: %s", qPrintable(error));
        return d;
    }();
    return data;
}

QImage LessonData::image(const QString &file) const {
    auto it = m_images.constFind(file);
    if (it != m_images.constEnd())
        return *it;
    const QImage decoded(QDir(m_folder).filePath(file));
    m_images.insert(file, decoded);
    return decoded;
}

} // namespace content
