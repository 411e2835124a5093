/*
 * Checks the embedded image collection: lookup by name regardless of letter case, drawing at the
 * sizes callers ask for, the stored PNG bytes, the pictures the build drew ahead, the cost of
 * drawing, and where lettering lies within its emblem. Each `_data` slot fills rows through the
 * `AddColumns`/`AddRow` helpers, and the slot of the same name reads them with `QFETCH`. Most
 * checks use the shared `ImageCollection::instance()`. Small collections built from name/path
 * pairs give references to compare against. `drawingCount()` is a static counter that earlier
 * slots also raise, so it is only compared as a difference from a value read just before.
 */
#include "app/ImageCollection.h"
#include "tests/support/DataRows.h"

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

class TestImages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per picture name, with the row titled by the name itself.
    void everyNameInUse_data() {
        QTest::addColumn<QString>("name");
        const QStringList names = {"HeliumgasSelected",
                                   "Heliumgas",
                                   "ArcticgasSelected",
                                   "Arcticgas",
                                   "icon_airship_artic",
                                   "icon_airship_hunter_light",
                                   "icon_airship_hunter",
                                   "icon_airship_cargo_small",
                                   "icon_airship_cargo_medium_b",
                                   "icon_airship_cargo_large_a",
                                   "icon_resource_money",
                                   "icon_wooden_planks",
                                   "icon_aluminium",
                                   "icon_weapons",
                                   "icon_steel",
                                   "icon_brass",
                                   "icon_sail",
                                   "icon_linen_fabric",
                                   "icon_cotton_fur",
                                   "icon_caoutchouc",
                                   "icon_lacquer",
                                   "icon_steam_machine",
                                   "icon_motor",
                                   "icon_electric_cable_3",
                                   "icon_extinguisher",
                                   "delete",
                                   "icon_gas_red",
                                   "icon_helium",
                                   "NoProduct",
                                   "ProductShape",
                                   "RedArrow",
                                   "BrownArrow",
                                   "GreenArrow",
                                   "GreenList",
                                   "BrownList",
                                   "Frage",
                                   "Ja",
                                   "Nein",
                                   "AeroluneYard",
                                   "icon_gas_buff",
                                   "Background",
                                   "VelmoraLogo",
                                   "Yard",
                                   "Image1",
                                   "Decoration",
                                   "SingleReset",
                                   "FullReset",
                                   "HelpBook",
                                   "ChangeDot",
                                   "Armed",
                                   "PanelSpeed",
                                   "PanelCargoFactor",
                                   "PanelSessionFactor",
                                   "PanelTradePoints",
                                   "PanelAirFleetPoints",
                                   "PanelMaintenance",
                                   "PanelCraftingTime",
                                   "PanelSlots",
                                   "PanelSockets",
                                   "PanelStackLimit",
                                   "PanelInfluence",
                                   "PanelHitPoints",
                                   "PanelShafts",
                                   "PanelReload",
                                   "PanelDamage",
                                   "PanelMilitary"};
        for (const QString& name : names) {
            AddRow(qPrintable(name), name);
        }
        // Adds the six star variants of the ship icons to the fixed list above.
        for (const char* ship :
             {"artic", "hunter_light", "hunter", "cargo_small", "cargo_medium_b", "cargo_large_a"}) {
            // For example "hunter" gives "icon_airship_hunter_star", although the collection
            // stores it as "icon_airship_hunter_Star"; the lookup ignores letter case.
            const QString name = QStringLiteral("icon_airship_%1_star").arg(ship);
            AddRow(qPrintable(name), name);
        }
    }

    // Every name the program asks for comes out at the sizes its callers request.
    void everyNameInUse() {
        QFETCH(QString, name);
        // Each size is drawn square, and the result must be exactly that size, so nothing is cut
        // or padded.
        for (const int size : {100, 128, 64, 58, 36, 32}) {
            const QImage image = ImageFromCollection(name, size, size);
            QVERIFY2(!image.isNull(), qPrintable(name));
            QCOMPARE(image.size(), QSize(size, size));
        }
        QVERIFY(!PixmapFromCollection(name, 118, 118).isNull());
    }

    // The size each picture is stored at, which need not be square: ChangeDot is 12 wide and 36
    // high.
    void storedSizes_data() {
        AddColumns<QString, QSize>("name", "size");
        AddRow("AeroluneYard", "AeroluneYard", QSize(128, 128));
        AddRow("Background", "Background", QSize(1390, 716));
        AddRow("VelmoraLogo", "VelmoraLogo", QSize(116, 42));
        AddRow("Yard", "Yard", QSize(100, 100));
        AddRow("Decoration", "Decoration", QSize(96, 96));
        AddRow("SingleReset", "SingleReset", QSize(44, 44));
        AddRow("ChangeDot", "ChangeDot", QSize(12, 36));
    }

    void storedSizes() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const ImageCollection& c = ImageCollection::instance();
        // Decodes the stored PNG bytes themselves, so the size compared is the stored one and not
        // a drawn one.
        QCOMPARE(QImage::fromData(c.storedPng(c.indexOf(name)), "PNG").size(), size);
    }

    void lookup() {
        const ImageCollection& c = ImageCollection::instance();
        // The embedded artwork is there although the collection lives in a static library.
        QVERIFY(c.count() >= 56);
        // The name comes back as it is stored, with its own letter case.
        QCOMPARE(c.nameAt(c.indexOf("ICON_AIRSHIP_HUNTER_STAR")), QStringLiteral("icon_airship_hunter_Star"));
        // A prefix of a name matches nothing, so a lookup compares whole names.
        QCOMPARE(c.indexOf("icon_airship_hunte"), -1);
        // An unknown name or an empty name gives a null picture, not a failure.
        QVERIFY(ImageFromCollection("kein_bild", 36, 36).isNull());
        QVERIFY(PixmapFromCollection("", 36, 36).isNull());
        // A width of zero gives a null image.
        QVERIFY(c.image(c.indexOf("Frage"), 0, 36).isNull());
        // `count()` is one past the last index, so it is out of range.
        QVERIFY(c.image(c.count(), 36, 36).isNull());
        QVERIFY(c.storedPng(-1).isEmpty());

        // First match wins among names equal but for letter case.
        const ImageCollection dup(QList<QPair<QString, QString>>{{"Pfeil", ":/images/RedArrow.svg"},
                                                                 {"PFEIL", ":/images/GreenArrow.svg"},
                                                                 {"Kaputt", ":/images/does-not-exist.svg"}});
        // "pfeil" equals both of the first two names apart from letter case, and resolves to index
        // 0.
        QCOMPARE(dup.indexOf("pfeil"), 0);
        // "PFEIL" also resolves to entry 0, so it draws RedArrow.svg and matches RedArrow from the
        // shared collection.
        QCOMPARE(dup.image(dup.indexOf("PFEIL"), 36, 36), c.image(c.indexOf("RedArrow"), 36, 36));
        // A path that cannot be read gives a null picture when drawn; building the collection
        // still succeeds.
        QVERIFY(dup.image(2, 36, 36).isNull());
    }

    void storedPngOfTheYard() {
        const ImageCollection& c = ImageCollection::instance();
        const QByteArray png = c.storedPng(c.indexOf("aeroluneyard"));
        // The stored bytes begin with the PNG file signature.
        QVERIFY(png.startsWith("\x89PNG"));
        const ImageCollection fresh(
            QList<QPair<QString, QString>>{{"AeroluneYard", ":/images/AeroluneYard.svg"}});
        QCOMPARE(fresh.storedPng(0), png); // the same bytes from a fresh render
    }

    // Every picture the build drew ahead is the one the collection draws at that size, pixel for pixel, and
    // is taken instead of drawing it again; an opaque one is marked so.
    void readyPicturesAreTheCollectionsOwn() {
        const ImageCollection& c = ImageCollection::instance();
        const ImageCollection icon(
            QList<QPair<QString, QString>>{{"org.skylathe.Skylathe", ":/appicon/org.skylathe.Skylathe.svg"}});
        // Each line of the list is there, and nothing else.
        QFile list(SKYLATHE_READY_LIST);
        // Each line of the list that is not empty and not a `#` comment holds a name, a width and
        // a height separated by spaces. It becomes "name@WxH" with the name in lower case, which
        // is the form the ready file names take.
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList listed;
        for (const QString& line : QString::fromUtf8(list.readAll()).split('\n')) {
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            if (!fields.isEmpty() && !fields[0].startsWith('#'))
                listed.append(QStringLiteral("%1@%2x%3").arg(fields[0].toLower(), fields[1], fields[2]));
        }
        // Every file under `:/ready` must be named "name@WxH". For example, "background@1390x716"
        // gives the name "background" and the size 1390 by 716.
        QDirIterator ready(":/ready", QDir::Files);
        QStringList pictures;
        while (ready.hasNext()) {
            const QString file = QFileInfo(ready.next()).fileName();
            const QRegularExpressionMatch match = QRegularExpression("^(.+)@(\\d+)x(\\d+)$").match(file);
            QVERIFY2(match.hasMatch(), qPrintable(file));
            const QString name = match.captured(1);
            const QSize size(match.captured(2).toInt(), match.captured(3).toInt());
            // Names the application icon's collection holds are drawn from it; every other name is
            // drawn from the shared collection.
            const ImageCollection& source = icon.indexOf(name) >= 0 ? icon : c;
            const QImage drawn = source.image(source.indexOf(name), size.width(), size.height());
            QVERIFY2(!drawn.isNull(), qPrintable(file));
            const QImage taken = ReadyPicture(name, size.width(), size.height());
            QVERIFY2(!taken.isNull(), qPrintable(file));
            // Both images are converted to one format first, so a ready picture stored in another
            // pixel format still compares pixel for pixel.
            QCOMPARE(taken.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            // Only the background is stored without alpha; every other ready picture keeps its
            // alpha channel.
            QCOMPARE(taken.hasAlphaChannel(), name != "background");
            pictures.append(file);
        }
        listed.sort();
        pictures.sort();
        // After sorting, the ready files and the list must hold the same entries, with none extra
        // and none missing.
        QCOMPARE(pictures, listed);

        // A starting value, since earlier slots have already raised the counter.
        const int drawings = ImageCollection::drawingCount();
        QCOMPARE(
            PixmapFromCollection("BACKGROUND", 1390, 716).toImage().convertToFormat(QImage::Format_RGB32),
            c.image(c.indexOf("Background"), 1390, 716).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(ImageCollection::drawingCount(),
                 drawings + 1); // the comparison's own drawing, not the pixmap's
        // One pixel wider than the ready size has no ready picture, so it must be drawn.
        QVERIFY(!PixmapFromCollection("Background", 1391, 716).isNull());
        QCOMPARE(ImageCollection::drawingCount(), drawings + 2); // another size is drawn

        // Only the size asked for, and no name the collection does not hold.
        QVERIFY(ReadyPicture("Background", 716, 1390).isNull());
        // Sizes of zero and unknown names find no ready picture.
        QVERIFY(ReadyPicture("Background", 0, 0).isNull());
        QVERIFY(ReadyPicture("kein_bild", 36, 36).isNull());
    }

    // Only reports timings. The test fails only if the first pixmap is null.
    void renderingCost() {
        // A collection of its own, so its first call is this collection's first request for that
        // entry.
        const ImageCollection fresh(
            QList<QPair<QString, QString>>{{"Schiff", ":/images/icon_airship_cargo_large_a.svg"}});
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!fresh.pixmap(0, 64, 64, 1.0).isNull());
        const qint64 first = timer.nsecsElapsed();
        timer.restart();
        for (int i = 0; i < 100; ++i) {
            fresh.pixmap(0, 64, 64, 1.0);
        }
        // The loop total in nanoseconds divided by 100e6 gives milliseconds per call. For example,
        // 5,000,000 ns over 100 calls prints 0.0500.
        qInfo("64 x 64 ship icon: first render %.2f ms, cached %.4f ms", first / 1e6,
              timer.nsecsElapsed() / 100e6);
    }

    // Row names are looked up regardless of case, so "HeliumGas" finds "Heliumgas".
    void lettersClearOfTheirOutline_data() {
        // The outline's colours, and how far from the middle it lies (0: anywhere): inside a button the
        // blended edges of the balloon come near the ring's brown.
        AddColumns<QString, QStringList, int>("name", "outline", "from");
        AddRow("helium", "HeliumGas", QStringList{"#8a6021"}, 40);
        AddRow("helium selected", "HeliumGasSelected", QStringList{"#5e7a32", "#8fae4e"}, 40);
        AddRow("arctic gas", "ArcticGas", QStringList{"#8a6021"}, 40);
        AddRow("arctic gas selected", "ArcticGasSelected", QStringList{"#5e7a32", "#8fae4e"}, 40);
        // The emblem's edge and the line inside it.
        AddRow("game logo", "VelmoraLogo", QStringList{"#8a6021", "#c0913a"}, 0);
    }

    // The lettering of a picture ("He", "Ar", "VELMORA") drawn at four times its size: no dark brown pixel of
    // its letters lies within one pixel of the picture's size from its ring or outline, so the letters stand
    // inside the emblem, clear of its edge.
    void lettersClearOfTheirOutline() {
        QFETCH(QString, name);
        QFETCH(QStringList, outline);
        QFETCH(int, from);
        // Drawing at four times the size resolves edges finely enough for the one-pixel margin to
        // be measured.
        constexpr int kScale = 4;
        const ImageCollection& collection = ImageCollection::instance();
        const int index = collection.indexOf(name);
        QVERIFY(index >= 0);
        // The logo is checked at its stored 116 by 42; the gas buttons at 100 by 100.
        const QSize size = name == QLatin1String("VelmoraLogo") ? QSize(116, 42) : QSize(100, 100);
        const QImage drawn = collection.image(index, kScale * size.width(), kScale * size.height())
                                 .convertToFormat(QImage::Format_ARGB32);
        // Near means alpha above 200 and a summed RGB channel distance below 40. Against the
        // letters' (74, 53, 32), a pixel of (80, 60, 30) is 6 + 7 + 2 = 15 away, so it counts.
        const auto near = [](QRgb pixel, const QColor& colour) {
            return qAlpha(pixel) > 200 && qAbs(qRed(pixel) - colour.red()) +
                                                  qAbs(qGreen(pixel) - colour.green()) +
                                                  qAbs(qBlue(pixel) - colour.blue()) <
                                              40;
        };
        const QColor letters(0x4a, 0x35, 0x20);
        // A drawn pixel is mapped back to picture units by dividing by kScale, and its distance
        // from the middle is measured. With from = 40 on a 100 by 100 picture, drawn pixel (20,
        // 200) maps to (5, 50), which is 45 from (50, 50), so its colour is tested. With from = 0
        // no pixel is excluded by distance. Positions outside the image are never outline.
        const auto isOutline = [&](int x, int y) {
            if (!drawn.rect().contains(x, y) ||
                QLineF(QPointF(x, y) / kScale, QPointF(size.width(), size.height()) / 2).length() < from)
                return false;
            for (const QString& colour : outline)
                if (near(drawn.pixel(x, y), QColor(colour)))
                    return true;
            return false;
        };
        int ink = 0;
        QList<QPoint> touching;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (!near(drawn.pixel(x, y), letters))
                    continue;
                ++ink;
                bool clear = true;
                // Scans ±kScale drawn pixels, one picture pixel each way, a 9 by 9 window. The
                // scan stops at the first outline pixel found.
                for (int dy = -kScale; dy <= kScale && clear; ++dy)
                    for (int dx = -kScale; dx <= kScale && clear; ++dx)
                        clear = !isOutline(x + dx, y + dy);
                if (!clear)
                    touching.append(QPoint(x, y) / kScale);
            }
        }
        // Requires enough letter pixels that the check cannot pass just because no lettering was
        // found.
        QVERIFY2(ink > 200, qPrintable(QString::number(ink)));
        QVERIFY2(touching.isEmpty(), qPrintable(QStringLiteral("%1 pixels, the first at %2,%3")
                                                    .arg(touching.size())
                                                    .arg(touching.value(0).x())
                                                    .arg(touching.value(0).y())));
    }
};

QTEST_MAIN(TestImages)
#include "test_images.moc"
