#include "content/lesson_data.h"

#include <QBuffer>
#include <QImageReader>
#include <QResource>

namespace content {

namespace {

// The image plugins' own warnings ("Premature end of JPEG file") while an image is decoded: the decoder's
// failure is told in the lesson's words, and a warning without a failure tells the author nothing.
class QuietDecoding {
public:
    QuietDecoding()
        : m_previous(
              qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &c, const QString &m) {
                  if (type == QtFatalMsg && s_previous)
                      s_previous(type, c, m);
              })) {
        s_previous = m_previous;
    }
    ~QuietDecoding() { qInstallMessageHandler(m_previous); }
    QuietDecoding(const QuietDecoding &) = delete;
    QuietDecoding &operator=(const QuietDecoding &) = delete;

private:
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
};

// "1 грешка", "2 грешки".
QString faults(int n) {
    return n == 1 ? QStringLiteral("1 грешка") : QStringLiteral("%1 грешки").arg(n);
}

} // namespace

void Problems::add(const QString &file, int line, const QString &reason) {
    ++m_count;
    if (int(m_shown.size()) < kShown)
        m_shown.push_back({file, line, reason});
}

QByteArray Problems::report(const QByteArray &folder) const {
    QByteArray out;
    const QByteArray base = folder.endsWith('/') ? folder : folder + '/';
    for (const Problem &p : m_shown) {
        out += p.file.isEmpty() ? folder : base + p.file.toUtf8();
        if (p.line > 0)
            out += ':' + QByteArray::number(p.line);
        out += ": " + p.reason.toUtf8() + '\n';
    }
    if (m_count > int(m_shown.size()))
        out += QStringLiteral("... и още %1, които не са показани; общо %2.\n")
                   .arg(faults(m_count - int(m_shown.size())), faults(m_count))
                   .toUtf8();
    else
        out += QStringLiteral("Общо %1.\n").arg(faults(m_count)).toUtf8();
    return out;
}

namespace {

// The format by the file's first bytes, never by its name: only the two the lesson format knows.
const char *formatOf(const QByteArray &bytes) {
    return bytes.startsWith("\xFF\xD8\xFF") ? "jpeg" : bytes.startsWith("BM") ? "bmp" : nullptr;
}

// The size in the header of an image of that format, or an invalid size with the reason.
QSize headerSize(QImageReader &reader, const char *format, QString *error) {
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *error = QStringLiteral("заглавната част на изображението %1 е повредена")
                     .arg(QString::fromLatin1(format).toUpper());
        return QSize();
    }
    if (size.width() > limits::kImageSide || size.height() > limits::kImageSide) {
        *error = QStringLiteral("изображението е %1 × %2 точки, а най-много %3 × %3")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(limits::kImageSide);
        return QSize();
    }
    return size;
}

// Whether a JPEG's bytes run whole to its end marker. The decoder does not tell a cut file from a whole
// one (it fills what is missing with grey), so the segments are walked: each marker's length is followed,
// the entropy-coded data after a scan's header is skipped to the next marker, and the file must reach EOI.
bool jpegWhole(const QByteArray &bytes) {
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype at = 2; // past SOI
    while (at + 1 < n) {
        if (b[at] != 0xFF)
            return false;
        unsigned char marker = b[at + 1];
        if (marker == 0xFF) { // fill bytes before a marker
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (at + 1 >= n)
            return false;
        const qsizetype length = (qsizetype(b[at]) << 8) | b[at + 1];
        if (length < 2 || at + length > n)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // The scan's data: up to a marker that is neither a stuffed zero nor a restart.
        while (at + 1 < n &&
               !(b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7)))
            ++at;
    }
    return false;
}

} // namespace

QSize imageSize(const QByteArray &bytes, QString *error) {
    const char *format = formatOf(bytes);
    if (!format) {
        *error = QStringLiteral("не е изображение JPEG или BMP");
        return QSize();
    }
    const QuietDecoding quiet;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return headerSize(reader, format, error);
}

QImage decodeImage(const QByteArray &bytes, QString *error, bool probe, QSize shown) {
    const char *format = formatOf(bytes);
    if (!format) {
        *error = QStringLiteral("не е изображение JPEG или BMP");
        return QImage();
    }
    const QuietDecoding quiet;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = headerSize(reader, format, error);
    if (!size.isValid())
        return QImage();
    if (probe && qstrcmp(format, "jpeg") == 0)
        reader.setScaledSize(QSize((size.width() + 7) / 8, (size.height() + 7) / 8));
    else if (shown.isValid() && !shown.isEmpty() &&
             (shown.width() < size.width() || shown.height() < size.height()))
        reader.setClipRect(QRect(QPoint(0, 0), size.boundedTo(shown)));
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("изображението е повредено: данните му не могат да бъдат разчетени");
    } else if (qstrcmp(format, "jpeg") == 0 && !jpegWhole(bytes)) {
        *error = QStringLiteral("изображението е непълно: файлът свършва, преди да свършат данните му");
        image = QImage();
    }
    return image;
}

std::shared_ptr<const LessonData> LessonData::loadFolder(const QByteArray &path, Problems *problems) {
    return load(folderSource(path), problems);
}

std::shared_ptr<const LessonData> LessonData::sample() {
    static const std::shared_ptr<const LessonData> data = [] {
        // Packed when the program was built, from the document checked then; the document itself is read
        // only by a program built without the pack.
        const QResource packed(QStringLiteral(":/packed/tarvo.pack"));
        if (packed.isValid() && packed.compressionAlgorithm() == QResource::NoCompression) {
            const QByteArray bytes =
                QByteArray::fromRawData(reinterpret_cast<const char *>(packed.data()), packed.size());
            if (auto d = unpack(bytes, resourceSource(sampleFolder())))
                return d;
        }
        Problems problems;
        auto d = loadDocument(resourceSource(sampleFolder()), sampleDocument(), &problems, false);
        if (!d)
            qFatal("The lesson compiled into the program cannot be read:\n%s",
                   problems.report((sampleFolder() + u'/' + sampleDocument()).toUtf8()).constData());
        return d;
    }();
    return data;
}

QImage LessonData::image(const QString &file, QSize shown) const {
    const QString key =
        shown.isValid() ? QStringLiteral("%1 %2x%3").arg(file).arg(shown.width()).arg(shown.height()) : file;
    if (const QImage *cached = m_images.object(key))
        return *cached;
    QImage decoded;
    const FileBytes bytes = m_source->read(file, limits::kImageBytes);
    if (bytes.bytes) {
        QString error;
        decoded = decodeImage(*bytes.bytes, &error, false, shown);
    }
    // An image larger than the whole cache is not kept: the box that shows it holds it while it does.
    m_images.insert(key, new QImage(decoded), qMax<qsizetype>(1, decoded.sizeInBytes()));
    return decoded;
}

} // namespace content
