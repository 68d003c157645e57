/*
 * Derives the desktop identity, the menu entry's name and the windows' class, from a lesson's
 * identifier, and supplies the program icon, drawn from square ARGB images compiled in as
 * resources. setDesktopIdentity applies both, along with the icon, to the running application, so
 * it needs an application that already stands.
 */
#include "app/identity.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <iterator>

#ifndef ZORVIK_APP_ID
#define ZORVIK_APP_ID "org.zorvik.Zorvik"
#endif

namespace app {

DesktopIdentity desktopIdentity(const QString &lessonId) {
    const QString own = lessonId.toLower();
    // The lowercased identifier must be 1 to 15 letters, digits, '_' or '-'; TARVO, and any
    // identifier that fails this, takes the program's own names, while BROYACH gives the entry
    // ZORVIK_APP_ID plus ".broyach" and the class "zorvik-broyach".
    static const QRegularExpression nameable(QStringLiteral("^[a-z0-9_-]{1,15}$"));
    if (own == QLatin1String("tarvo") || !nameable.match(own).hasMatch())
        return {QStringLiteral(ZORVIK_APP_ID), QStringLiteral("zorvik")};
    return {QStringLiteral(ZORVIK_APP_ID ".") + own, QStringLiteral("zorvik-") + own};
}

namespace {

// The icon's square sizes, each compiled in as its pixels; a size is made a pixmap when it is first drawn,
// so that a window system that shows no window icon makes none.
class IconPixels final : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override {
        const int side = qMax(size.width(), size.height());
        // The smallest compiled size at least as large as the requested side is chosen, or the
        // largest when none is: a 40x40 request scales the 48 down, a 300x300 one scales the 256
        // up.
        int chosen = kSizes[std::size(kSizes) - 1];
        for (int s : kSizes)
            if (s >= side) {
                chosen = s;
                break;
            }
        // Each size is decoded once and kept per engine; a resource whose byte count is not side
        // times side times four leaves the pixmap null, so it is tried again on the next request.
        QPixmap &drawn = m_drawn[chosen];
        if (drawn.isNull()) {
            const QByteArray pixels =
                QResource(QStringLiteral(":/icons/%1.argb").arg(chosen)).uncompressedData();
            if (pixels.size() == qsizetype(chosen) * chosen * 4)
                drawn = QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pixels.constData()), chosen,
                                                  chosen, chosen * 4, QImage::Format_ARGB32_Premultiplied));
        }
        if (drawn.isNull() || drawn.size() == size)
            return drawn;
        // Keeping the aspect ratio gives a square of the shorter side when the request is not
        // square.
        return drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        // The shorter side matches the square that pixmap's scaling draws for a request that is
        // not square.
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int s : kSizes)
            sizes << QSize(s, s);
        return sizes;
    }
    QIconEngine *clone() const override { return new IconPixels(*this); }
    QString key() const override { return QStringLiteral("zorvik-icon-pixels"); }

private:
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
    QHash<int, QPixmap> m_drawn;
};

} // namespace

QIcon programIcon() {
    return QIcon(new IconPixels);
}

void setDesktopIdentity(const QString &lessonId) {
    const DesktopIdentity identity = desktopIdentity(lessonId);
    QGuiApplication::setDesktopFileName(identity.entry);
    // The X11 windows' class is the application's name (their instance name stays the program's name).
    QCoreApplication::setApplicationName(identity.windowClass);
    QGuiApplication::setWindowIcon(programIcon());
}

} // namespace app
