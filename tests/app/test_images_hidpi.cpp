// Pictures on a screen at 200 %: drawn from their drawings at the screen's own pixels, not enlarged, in the
// windows and in the help page.
#include "app/ImageCollection.h"
#include "tests/support/DataRows.h"
#include "ui/HelpBrowser.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

namespace {

// The largest difference of a colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The picture as it looks on the label's background.
QImage onBackground(const QImage& picture, const QColor& background) {
    QImage out(picture.size(), QImage::Format_ARGB32);
    out.fill(background);
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    return out;
}

// `shown`, drawn on the screen at 200 %, is the collection's picture drawn for twice its size on
// `background`, not the picture of its size enlarged.
void compareWithSharp(const QImage& shown, const QString& name, int size, const QColor& background) {
    QCOMPARE(shown.size(), QSize(2 * size, 2 * size));
    const ImageCollection& collection = ImageCollection::instance();
    const int index = collection.indexOf(name);
    const QImage sharp = onBackground(collection.image(index, 2 * size, 2 * size), background);
    const QImage enlarged =
        onBackground(collection.image(index, size, size)
                         .scaled(2 * size, 2 * size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                     background);
    QVERIFY2(largestDifference(shown, sharp) <= 2, qPrintable(name));
    QVERIFY2(largestDifference(shown, enlarged) > 40, qPrintable(name));
}

} // namespace

class TestImagesHiDpi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownSharp_data() {
        AddColumns<QString, int>("name", "size");
        AddRow("help book", "HelpBook", 48);
        AddRow("cost arrow", "BrownArrow", 36);
        AddRow("ship icon", "icon_airship_cargo_large_a", 118);
    }

    void shownSharp() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QWidget window;
        window.setFixedSize(200, 200);
        const QColor background(236, 210, 164);
        window.setStyleSheet(QStringLiteral("background: rgb(236, 210, 164)"));
        QLabel label(&window);
        label.setGeometry(10, 10, size, size);
        label.setPixmap(PixmapFromCollection(name, size, size));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        compareWithSharp(label.grab().toImage(), name, size, background);
    }

    void helpPageShownSharp_data() {
        AddColumns<QString, int>("name", "size");
        AddRow("yard", "AeroluneYard", 96);
        AddRow("helium", "Heliumgas", 36);
        AddRow("ship", "icon_airship_cargo_large_a", 64);
    }

    // The help page's pictures as the information window's page view draws them on the scaled screen.
    void helpPageShownSharp() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFile file(QStringLiteral(HELP_PAGE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromLatin1(file.readAll());
        const QRegularExpression reference(QStringLiteral("src=\"(data:[^\"#]*#%1)\"").arg(name));
        const QRegularExpressionMatch found = reference.match(page);
        QVERIFY2(found.hasMatch(), qPrintable(name));

        HelpBrowser browser;
        browser.setFrameShape(QFrame::NoFrame);
        browser.document()->setDocumentMargin(0);
        browser.setFixedSize(200, 200);
        browser.setHtml(
            QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">").arg(found.captured(1)).arg(size));
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));

        compareWithSharp(browser.viewport()->grab(QRect(0, 0, size, size)).toImage(), name, size,
                         browser.viewport()->palette().color(QPalette::Base));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestImagesHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_images_hidpi.moc"
