// icon_pixels OUTDIR ICON.png...: run when the program is built. Each PNG icon's pixels, decoded once here,
// go to OUTDIR/<side>.argb as the program draws them (32-bit premultiplied ARGB, rows top to bottom, in the
// machine's byte order), so that a window system asking for the window icon at start-up gets it without
// decoding anything.
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels OUTDIR ICON.png...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const QImage image =
            QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "icon_pixels: %s is not a square PNG image\n", argv[i]);
            return 1;
        }
        QFile out(QStringLiteral("%1/%2.argb").arg(QString::fromLocal8Bit(argv[1])).arg(image.width()));
        const qsizetype bytes = qsizetype(image.width()) * 4;
        bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int y = 0; written && y < image.height(); ++y)
            written = out.write(reinterpret_cast<const char *>(image.constScanLine(y)), bytes) == bytes;
        if (!written || !out.flush()) {
            std::fprintf(stderr, "icon_pixels: %s cannot be written\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
