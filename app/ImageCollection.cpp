/*
 * Keeps named pictures, each read from an SVG or bitmap file only when first needed, and produces
 * them at any requested size. The default collection lists the embedded ":/images" folder; another
 * can be built from explicit name and file pairs. image() renders straight from the artwork and
 * feeds both PNG encoders. pixmap() works in device pixels and tries its cache of small results
 * first, then a ready-made picture built into the program, then a fresh render. An unknown name
 * gives index -1, which every picture method rejects.
 */
#include "app/ImageCollection.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <QSysInfo>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Pictures up to this many device pixels are kept once rendered (a 128 × 128 icon at 200 %).
constexpr qint64 kKeptPixels = 256 * 256;

QByteArray EncodePng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

// Both sides must lie in 1..65535, so pixmap() can pack each side into 16 bits of its cache key
// without one spilling into the other or into the index.
bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF;
}

// Counts every call to Entry::render in the process, even one that ends with a null image; atomic,
// so increments from several threads are not lost.
std::atomic<int> drawings{0};

} // namespace

// The members are mutable so the const lookups of ImageCollection can read the file lazily on
// first use.
struct ImageCollection::Entry {
    QString name;
    QString file;
    // Parsed on first use only, so building the collection costs no more than listing the names.
    mutable std::unique_ptr<QSvgRenderer> renderer;
    mutable QImage bitmap;
    mutable bool loaded = false;

    bool isSvg() const { return file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive); }

    void load() const {
        if (loaded) {
            return;
        }
        // Set before the attempt, so a file that cannot be read is tried once and then stays an
        // empty picture.
        loaded = true;
        if (isSvg()) {
            renderer = std::make_unique<QSvgRenderer>(file);
            // An SVG that fails to parse is dropped, so render() falls through to the bitmap path
            // and, with no bitmap read, returns a null image.
            if (!renderer->isValid()) {
                renderer.reset();
            }
        } else {
            bitmap = QImage(file);
        }
    }

    QSize storedSize() const {
        load();
        if (renderer) {
            return renderer->defaultSize();
        }
        return bitmap.size();
    }

    QImage render(int width, int height) const {
        load();
        ++drawings;
        if (renderer) {
            QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it is cleared first; the SVG is stretched
            // over the whole rectangle without keeping its aspect ratio.
            out.fill(Qt::transparent);
            QPainter painter(&out);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            renderer->render(&painter, QRectF(0, 0, width, height));
            painter.end();
            return out;
        }
        if (bitmap.isNull()) {
            return {};
        }
        return bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
};

ImageCollection::ImageCollection() {
    const QDir dir(QStringLiteral(":/images"));
    // Sorted by file name, so the order, and with it the entry indexOf finds first, is the same on
    // every run; a base name present as both .png and .svg gives two entries.
    const QStringList files =
        dir.entryList({QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        auto* entry = new Entry;
        entry->name = QFileInfo(file).completeBaseName();
        entry->file = dir.filePath(file);
        m_entries.append(entry);
    }
}

ImageCollection::ImageCollection(const QList<QPair<QString, QString>>& entries) {
    for (const auto& [name, file] : entries) {
        auto* entry = new Entry;
        entry->name = name;
        entry->file = file;
        m_entries.append(entry);
    }
}

ImageCollection::~ImageCollection() {
    qDeleteAll(m_entries);
}

const ImageCollection& ImageCollection::instance() {
    static const ImageCollection collection;
    return collection;
}

int ImageCollection::indexOf(const QString& name) const {
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int ImageCollection::count() const {
    return static_cast<int>(m_entries.size());
}

QString ImageCollection::nameAt(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index]->name : QString();
}

QImage ImageCollection::image(int index, int width, int height) const {
    if (index < 0 || index >= m_entries.size() || !ValidSize(width, height)) {
        return {};
    }
    return m_entries[index]->render(width, height);
}

QByteArray ImageCollection::scaledPng(int index, int width, int height) const {
    const QImage picture = image(index, width, height);
    return picture.isNull() ? QByteArray() : EncodePng(picture);
}

QPixmap ImageCollection::pixmap(int index, int width, int height, qreal devicePixelRatio) const {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Device sizes round up: 64 × 64 at ratio 1.5 gives 96 × 96, at 1.3 it gives 84 × 84; a ratio
    // of zero or below counts as 1.
    const int deviceWidth = static_cast<int>(std::ceil(width * ratio));
    const int deviceHeight = static_cast<int>(std::ceil(height * ratio));
    if (index < 0 || index >= m_entries.size() || !ValidSize(width, height) ||
        !ValidSize(deviceWidth, deviceHeight)) {
        return {};
    }
    // At most 65536 device pixels are kept: 96 × 96 (9216) is, the 1390 × 716 backdrop (995240) is
    // not.
    const bool keep = qint64(deviceWidth) * deviceHeight <= kKeptPixels;
    // Index in the high 32 bits, device width and height in 16 bits each; index 3 at 96 × 96 gives
    // (3 << 32) | (96 << 16) | 96.
    const quint64 key =
        (quint64(quint32(index)) << 32) | (quint64(deviceWidth) << 16) | quint64(deviceHeight);
    if (keep) {
        const auto cached = m_rendered.constFind(key);
        if (cached != m_rendered.constEnd()) {
            QPixmap shown = *cached;
            // The key holds only device pixels, so 64 at ratio 1.5 and 96 at ratio 1.0 share one
            // entry; the ratio of this call is set on the returned copy.
            shown.setDevicePixelRatio(ratio);
            return shown;
        }
    }
    // A ready-made picture skips rendering and is not counted by drawingCount.
    QImage picture = ReadyPicture(m_entries[index]->name, deviceWidth, deviceHeight);
    if (picture.isNull()) {
        picture = m_entries[index]->render(deviceWidth, deviceHeight);
    }
    if (picture.isNull()) {
        return {};
    }
    QPixmap shown = QPixmap::fromImage(std::move(picture));
    shown.setDevicePixelRatio(ratio);
    if (keep) {
        m_rendered.insert(key, shown);
    }
    return shown;
}

QByteArray ImageCollection::storedPng(int index) const {
    if (index < 0 || index >= m_entries.size()) {
        return {};
    }
    // The SVG's default size or the bitmap's own; an unreadable file gives 0 × 0, which image()
    // turns into a null picture and so empty bytes here.
    const QSize size = m_entries[index]->storedSize();
    const QImage picture = image(index, size.width(), size.height());
    if (picture.isNull()) {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(picture.convertToFormat(QImage::Format_ARGB32));
    return bytes;
}

int ImageCollection::drawingCount() {
    return drawings;
}

QImage ReadyPicture(const QString& name, int deviceWidth, int deviceHeight) {
    // The build writes little-endian words, the layout of ARGB32 on such a machine.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        return {};
    }
    if (!ValidSize(deviceWidth, deviceHeight)) {
        return {};
    }
    const QResource ready(
        QStringLiteral(":/ready/%1@%2x%3").arg(name.toLower()).arg(deviceWidth).arg(deviceHeight));
    constexpr qint64 kHeader = 16;
    // Compressed resources are refused because data() would return the compressed bytes; the size
    // must be the 16-byte header plus four bytes per pixel, so "Yard" at 100 × 100 needs
    // ":/ready/yard@100x100" of 40016 bytes.
    if (!ready.isValid() || ready.compressionAlgorithm() != QResource::NoCompression ||
        ready.size() != kHeader + qint64(deviceWidth) * deviceHeight * 4) {
        return {};
    }
    // "RDY1", opacity, width, height; a picture without transparent pixels is shown as such, never
    // searched for them.
    const uchar* data = ready.data();
    const auto word = [data](int i) { return qFromLittleEndian<quint32>(data + 4 * i); };
    if (std::memcmp(data, "RDY1", 4) != 0 || word(1) > 1 || word(2) != quint32(deviceWidth) ||
        word(3) != quint32(deviceHeight)) {
        return {};
    }
    // The image refers to the resource bytes directly, four bytes per pixel per row; opacity word
    // 1 selects RGB32, 0 premultiplied ARGB32.
    return QImage(data + kHeader, deviceWidth, deviceHeight, deviceWidth * 4,
                  word(1) == 1 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

QImage ImageFromCollection(const ImageCollection& collection, int index, int width, int height) {
    return collection.image(index, width, height);
}

QImage ImageFromCollection(const QString& name, int width, int height) {
    const ImageCollection& collection = ImageCollection::instance();
    return collection.image(collection.indexOf(name), width, height);
}

QPixmap PixmapFromCollection(const QString& name, int width, int height) {
    const ImageCollection& collection = ImageCollection::instance();
    // The highest ratio of the program's screens: a window moved there stays sharp.
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    return collection.pixmap(collection.indexOf(name), width, height, ratio);
}
