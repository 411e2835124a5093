/*
 * Builds the windows' icon from one pixmap for each size from 16 to 128 pixels. Each size takes
 * the picture drawn ahead by the build when there is one; otherwise the bundled SVG is rendered
 * into a transparent square of that size.
 */
#include "app/ApplicationIcon.h"

#include "app/ImageCollection.h"
#include "app/ProgramFolder.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon ApplicationIcon() {
    QSvgRenderer svg;
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        // Drawn ahead by the build (app/ReadyPictures.txt); from the SVG only where that is missing.
        const QImage ready = ReadyPicture(ApplicationId(), size, size);
        if (!ready.isNull()) {
            icon.addPixmap(QPixmap::fromImage(ready));
            continue;
        }
        // The SVG is loaded only for the first size that has no ready picture. A failed load
        // leaves the renderer invalid, so the load is tried again at the next such size.
        if (!svg.isValid())
            svg.load(QStringLiteral(":/appicon/org.skylathe.Skylathe.svg"));
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
