/*
 * A QTextBrowser that shows a local help page and supplies its resources. showPage reads the file
 * as Latin-1 and points the search path and base URL at its folder, so that relative links and
 * pictures resolve before the HTML is set. loadResource decodes data: URIs itself, replacing a
 * picture whose URI names a fragment with a pixmap from the collection. Every other URL goes to
 * QTextBrowser.
 */
#include "ui/HelpBrowser.h"

#include "app/ImageCollection.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>

// External links are not handed to the system browser; links are followed inside this view.
HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

void HelpBrowser::showPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        setHtml(QStringLiteral("<h2>Seite nicht gefunden</h2><p>Die Hilfeseite <b>%1</b> ist nicht vorhanden "
                               "oder kann nicht gelesen werden.</p>")
                    .arg(path.toHtmlEscaped()));
        return;
    }
    // Latin-1 maps every byte to one character, so no byte is rejected.
    const QString page = QString::fromLatin1(file.readAll());
    setSearchPaths({QFileInfo(path).absolutePath()});
    // The base URL is set before setHtml, so relative references on the page resolve against the
    // page's own folder.
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    setHtml(page);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        // data:[<type>][;base64],<data>[#<picture>]
        const QByteArray uri = name.toEncoded(QUrl::RemoveFragment);
        const qsizetype comma = uri.indexOf(',');
        if (comma < 0)
            return {};
        // mid(5) skips "data:": in "data:image/png;base64,AAAA" the header is "image/png;base64"
        // and the payload "AAAA".
        const QByteArray header = uri.mid(5, comma - 5);
        const QByteArray payload = uri.mid(comma + 1);
        // Percent-decoding comes first, because the encoded URL may escape characters of the
        // base64 text.
        const QByteArray bytes = header.endsWith(";base64")
                                     ? QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload))
                                     : QByteArray::fromPercentEncoding(payload);
        if (type == QTextDocument::ImageResource) {
            QImage image;
            if (!image.loadFromData(bytes))
                return {};
            // The page's copy is drawn for a screen at 100 % and would be enlarged blurred on a scaled one: a
            // picture the fragment names is drawn anew from the program's collection, at the screen's pixels.
            const QPixmap sharp = name.hasFragment()
                                      ? PixmapFromCollection(name.fragment(), image.width(), image.height())
                                      : QPixmap();
            if (!sharp.isNull())
                return sharp;
            return image;
        }
        // Non-image resources receive the decoded bytes as they are.
        return bytes;
    }
    return QTextBrowser::loadResource(type, name);
}
