// skylathe-readypictures <list> <folder> [<name>=<svg file>…]: draws the pictures the list names, each at
// the size the list gives, from the image collection (or from an SVG file named on the command line, as
// the application icon), and writes each as "<folder>/<name in lower case>@<width>x<height>": a header of
// four little-endian 32-bit words — "RDY1", 1 for a picture without a single transparent pixel (else 0),
// the width, the height — and then the rows of premultiplied ARGB, four bytes a pixel in the order blue,
// green, red, alpha. The program takes them as they are at start-up instead of drawing them again (see
// ReadyPicture in app/ImageCollection.h).
#include "app/ImageCollection.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "skylathe-readypictures: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // The collection's drawings may hold text, which needs the font machinery of a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("Aufruf: skylathe-readypictures <Liste> <Ordner> [<Name>=<SVG-Datei>…]\n", stderr);
        return 2;
    }
    QList<QPair<QString, QString>> files;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const qsizetype equals = args[i].indexOf(QLatin1Char('='));
        if (equals <= 0) {
            return Fail(QStringLiteral("„%1“ ist keine Angabe <Name>=<SVG-Datei>.").arg(args[i]));
        }
        files.append({args[i].left(equals), args[i].mid(equals + 1)});
    }
    const ImageCollection named(files);
    const ImageCollection& collection = ImageCollection::instance();

    if (!QDir().mkpath(args[2])) {
        return Fail(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(args[2]));
    }
    QFile list(args[1]);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return Fail(QStringLiteral("Die Liste %1 lässt sich nicht lesen.").arg(args[1]));
    }
    int lineNumber = 0;
    while (!list.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool wideOk = false;
        bool highOk = false;
        const int width = fields.size() == 3 ? fields[1].toInt(&wideOk) : 0;
        const int height = fields.size() == 3 ? fields[2].toInt(&highOk) : 0;
        if (!wideOk || !highOk || width <= 0 || height <= 0) {
            return Fail(
                QStringLiteral("Zeile %1 der Liste ist nicht „<Name> <Breite> <Höhe>“.").arg(lineNumber));
        }
        const QString& name = fields[0];
        QImage picture = named.indexOf(name) >= 0 ? named.image(named.indexOf(name), width, height)
                                                  : collection.image(collection.indexOf(name), width, height);
        if (picture.isNull()) {
            return Fail(QStringLiteral("Das Bild „%1“ (Zeile %2) gibt es nicht.").arg(name).arg(lineNumber));
        }
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        QByteArray bytes;
        bytes.reserve(qsizetype(width) * height * 4 + 16);
        const auto appendWord = [&bytes](quint32 word) {
            const quint32 little = qToLittleEndian(word);
            bytes.append(reinterpret_cast<const char*>(&little), 4);
        };
        bytes.append("RDY1", 4);
        appendWord(0); // the opacity, set below
        appendWord(quint32(width));
        appendWord(quint32(height));
        bool opaque = true;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                opaque = opaque && qAlpha(row[x]) == 255;
                appendWord(row[x]);
            }
        }
        if (opaque) {
            const quint32 flag = qToLittleEndian(quint32(1));
            bytes.replace(4, 4, reinterpret_cast<const char*>(&flag), 4);
        }
        const QString path =
            QStringLiteral("%1/%2@%3x%4").arg(args[2], name.toLower()).arg(width).arg(height);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            return Fail(QStringLiteral("%1 lässt sich nicht schreiben.").arg(path));
        }
    }
    return 0;
}
