/*
 * Window tests that drive the running editor with simulated mouse and key events on the main form
 * and its dialogs, then check labels, boxes, drawn pixels and the data files on disk. init gives
 * each test a fresh AppFixture, and cleanup drops it; cleanup fails the test when ErrorBoundary
 * collected errors nobody took or when an answer queued for a dialog found none. A test that
 * expects an error takes it from ErrorBoundary itself, and one that expects a dialog queues its
 * answer with answerNextModal or onNextModal before the click that opens it. Helpers find controls
 * by object name within one window, and compare what is drawn with pictures from the image
 * collection.
 */
#include "app/Forms.h"
#include "app/ImageCollection.h"
#include "app/MainFormUnit.h"
#include "app/Services.h"
#include "data/TextFile.h"
#include "data/ValueFields.h"
#include "data/Xml.h"
#include "editor/ProductFormUnit.h"
#include "editor/ShipRecord.h"
#include "editor/XMLInfoOrg.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DataRows.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WindowTestMain.h"
#include "ui/ErrorBoundary.h"
#include "ui/PictureLabel.h"
#include "ui/ValueBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The window's own control of that name (the dialogs a window owns hold controls of the same names).
template <typename T = QWidget> T* control(QWidget* window, const QString& name) {
    // findChildren also returns controls inside dialogs the window owns, which use the same names;
    // only a control whose top-level window is the given window's counts.
    T* found = nullptr;
    for (T* candidate : window->findChildren<T*>(name)) {
        if (candidate->window() == window->window()) {
            found = candidate;
            break;
        }
    }
    // Returns null when no control of that name belongs to the window; the warning names it in the
    // test log.
    if (!found) {
        qWarning("control %s not found", qPrintable(name));
    }
    return found;
}

const QString kKolibri = QStringLiteral("2000502011");
const QString kAllicanto = QStringLiteral("2000502012");

QTreeWidget* view() {
    // The ship list of the main window: column 0 holds the GUID, column 1 the name.
    return control<QTreeWidget>(MainForm, "ShipView");
}
ValueBox* box(const QString& name) {
    return control<ValueBox>(MainForm, name);
}
QLabel* label(const QString& name) {
    return control<QLabel>(MainForm, name);
}
QString text(const QString& name) {
    return label(name)->text();
}
bool shown(const QString& name) {
    // isVisible is false also when a parent panel is hidden, so this tests whether the control is
    // on screen.
    return control(MainForm, name)->isVisible();
}

QStringList lineNames() {
    QStringList names;
    // Reads column 1, the names, in the order the list shows them.
    for (int i = 0; i < view()->topLevelItemCount(); ++i) {
        names.append(view()->topLevelItem(i)->text(1));
    }
    return names;
}

void clickLine(int index) {
    QTreeWidgetItem* line = view()->topLevelItem(index);
    // QVERIFY returns only from this helper, so a missing line fails the test without a click.
    QVERIFY(line);
    // Clicks the centre of the line in the viewport, so the list handles it through its own mouse
    // code as a user click.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualItemRect(line).center());
}

void clickPicture(QWidget* window, const QString& name) {
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}
void clickPicture(const QString& name) {
    clickPicture(MainForm, name);
}

// Replaces the box's text as a user would: select all, then type.
void typeInto(const QString& name, const QString& typed) {
    ValueBox* b = box(name);
    b->setFocus();
    b->selectAll();
    // keyClicks with an empty text sends nothing, so Delete removes the selected text instead.
    if (typed.isEmpty()) {
        QTest::keyClick(b, Qt::Key_Delete);
    } else {
        QTest::keyClicks(b, typed);
    }
}

QString recordText(const AppFixture& app, const QString& guid, const QString& path) {
    // Reads the working file from the fixture's data folder on disk, not the window's state.
    const XmlDocument doc = XmlDocument::load(app.dataFolder() + QStringLiteral("AirShipFull.xml"));
    return SelectShipRecord(doc, guid, true).requireText(path);
}

QStringList visibleMarkers() {
    QStringList names;
    for (QLabel* l : MainForm->findChildren<QLabel*>()) {
        // Marker labels carry "Dot" in their object name, and some are spelt "DOt"; both are
        // counted.
        if ((l->objectName().contains(QLatin1String("Dot")) ||
             l->objectName().contains(QLatin1String("DOt"))) &&
            l->isVisible()) {
            names.append(l->objectName());
        }
    }
    // Sorted, so the result does not depend on the order of the window's children.
    names.sort();
    return names;
}

// Opens the picker from the arrow of `row` and lets `inPicker` act in it.
void withPicker(int row, std::function<void(QWidget*)> inPicker) {
    // The action is queued before the click because the click opens the picker, and the action has
    // to be waiting when it appears.
    AppFixture::onNextModal(std::move(inPicker));
    clickPicture(QStringLiteral("ChangeCostImage%1").arg(row));
}

void pickTile(int row, const QString& guid) {
    // Picker tiles are named "GUID" followed by the product GUID.
    withPicker(
        row, [guid](QWidget* picker) { QTest::mouseClick(control(picker, "GUID" + guid), Qt::LeftButton); });
}

// What `window` draws where `control` sits: grabbed with everything over and under the control.
QImage drawnAt(QWidget* window, QWidget* control) {
    // The control's rectangle in the window's coordinates, the area handed to grab.
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    // The window is grabbed rather than the control, so anything drawn over or under the control
    // in that area shows.
    return window->grab(area).toImage().convertToFormat(QImage::Format_ARGB32);
}
// The main window's layout draws the same on every screen, also where a small one scrolls it.
QImage drawnAt(const QString& name) {
    // centralwidget holds the laid-out controls, so the grab covers the layout the same way on
    // every screen.
    return drawnAt(control(MainForm, "centralwidget"), control(MainForm, name));
}

// Whether `drawn` shows the collection's picture `name` in its own colours: every opaque pixel of the
// picture at the drawn size is there, each channel within a rounding step.
bool showsPicture(const QImage& drawn, const QString& name) {
    const QImage picture =
        ImageFromCollection(name, drawn.width(), drawn.height()).convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            // Pixels that are not fully opaque blend with whatever lies below and are left out.
            if (qAlpha(want) < 255)
                continue;
            ++opaque;
            const QRgb got = drawn.pixel(x, y);
            // Each colour channel may be off by up to 3 steps of 255.
            if (std::abs(qRed(got) - qRed(want)) > 3 || std::abs(qGreen(got) - qGreen(want)) > 3 ||
                std::abs(qBlue(got) - qBlue(want)) > 3)
                return false;
        }
    }
    // A picture with no opaque pixel at that size counts as not shown.
    return opaque > 0;
}

QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Walks every subfolder; keys are paths relative to the folder, so two snapshots compare by
    // name.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadFileBytes(path));
    }
    return files;
}

} // namespace

class TestEditorWindows : public QObject {
    Q_OBJECT

private:
    // Created in init and destroyed in cleanup, so each test starts the application afresh.
    std::unique_ptr<AppFixture> m_app;
    const AppFixture& app() const { return *m_app; }

private Q_SLOTS:
    void initTestCase() {
        // Without the built data package the fixture has nothing to copy, so the whole run fails
        // at once.
        if (!QFile::exists(QStringLiteral(SKYLATHE_BINARY_DIR "/package/XMLD/AirShipFull.xml"))) {
            QFAIL("the data package tree is not built (target skylathe_package_tree)");
        }
    }

    void init() {
        // C locale before start, so the window begins with a known separator; boreasInBothLocales
        // switches it.
        QLocale::setDefault(QLocale::c());
        m_app = std::make_unique<AppFixture>();
        QVERIFY(m_app->start());
        // Starting must not have collected an error, or every check below would run on a broken
        // window.
        QCOMPARE(ErrorBoundary::takeCollected(), QStringList());
    }

    void cleanup() {
        // Counts queued dialog answers no dialog used before the application goes away.
        const int unanswered = AppFixture::dropPendingModalActions();
        const QStringList errors = ErrorBoundary::takeCollected();
        // The fixture is destroyed and the locale reset before the checks, so a failing check
        // still leaves the next test a clean start.
        m_app.reset();
        QLocale::setDefault(QLocale::c());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY2(unanswered == 0, "an expected dialog did not open");
    }

    void listsBothGasesInPositionOrder() {
        // The list sorts by position letter: Mapinguari at A comes first, although it is sixth in
        // the index file.
        QCOMPARE(lineNames(), QStringList({"Mapinguari", "Kolibri", "Allicanto", "Atotolin", "Dtundtuncan",
                                           "Quetzalcoatl", "Kolibri (bewaffnet)", "Allicanto (bewaffnet)"}));
        // The first line is selected and loaded at start.
        QCOMPARE(view()->currentItem()->text(0), QStringLiteral("2000502010"));
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502010"));
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());

        // Kolibri (B) selected, then the arctic picture: its twin Harpyie (B) is selected and shown.
        clickLine(1);
        QCOMPARE(MainForm->currentShipGuid(), kKolibri);
        clickPicture("ArcticGasImage");
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Arcticgas"));
        QCOMPARE(lineNames(), QStringList({"Boreas", "Harpyie", "Mantikor", "Hermes", "Pegasus", "Zephyr",
                                           "Harpyie (bewaffnet)", "Mantikor (bewaffnet)"}));
        QCOMPARE(view()->currentItem()->text(1), QStringLiteral("Harpyie"));
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502019"));
        QCOMPARE(control<QLineEdit>(MainForm, "ShipNameEdit")->text(), QStringLiteral("Harpyie"));
    }

    void sharedIconsGetAnEntryEach() {
        // Two ships use the same icon, yet each of the eight lines has its own entry in the image
        // list.
        QCOMPARE(MainForm->shipImages().count(QStringLiteral("icon_airship_hunter_light")), 2);
        QCOMPARE(MainForm->shipImages().size(), 8);
        for (int i = 0; i < view()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* line = view()->topLevelItem(i);
            // Each line stores its index into shipImages under Qt::UserRole in column 0.
            const int image = line->data(0, Qt::UserRole).toInt();
            const QString icon = MainForm->shipImages().value(image);
            const XmlDocument index = XmlDocument::load(app().dataFolder() + "AirShipShort.xml");
            QCOMPARE(icon,
                     index.root().require("AirShip[@GUID=\"" + line->text(0) + "\"]").attribute("Icon"));
            QVERIFY(!line->icon(0).isNull());
            // The line's icon renders like the collection picture at 64 × 64.
            QCOMPARE(line->icon(0).pixmap(64, 64).toImage(), PixmapFromCollection(icon, 64, 64).toImage());
        }
    }

    void positionLettersCompareIgnoringAsciiCaseOnly_data() {
        AddColumns<QString, QString, int>("a", "b", "sign");
        AddRow("b and B", "b", "B", 0);
        AddRow("A before b", "A", "b", -1);
        AddRow("H after g", "H", "g", 1);
        // A comparison folding letters to lower case would put "[" (0x5B) before "z" (0x7A); this
        // row holds because "z" compares as "Z" (0x5A), just below "[".
        AddRow("bracket after every letter", "[", "z", 1);
        // Non-ASCII letters keep their case: "ä" (0xE4) compares after "Ä" (0xC4).
        AddRow("umlauts keep their case", "ä", "Ä", 1);
        AddRow("shorter first", "A", "AA", -1);
    }

    void positionLettersCompareIgnoringAsciiCaseOnly() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = MainForm->ShipViewCompare(a, b);
        // Only the sign of the comparison counts.
        QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), sign);
    }

    // A gas picture with pending edits asks about them as a click in the list does: "Nein" drops them, "Ja"
    // saves them into the ship shown so far; either way the other gas's twin of the hull is shown.
    void gasPictureAsksAboutEdits_data() {
        AddColumns<QString, QString, QString>("answer", "gas", "saved");
        // "Nein" leaves the file at the shipped 50, whichever gas picture was clicked.
        AddRow("Nein, the gas in use", "AbortBtn", "HeliumGasImage", "50");
        AddRow("Nein, the other gas", "AbortBtn", "ArcticGasImage", "50");
        // "Ja" saves 60 into Kolibri before the arctic list is shown.
        AddRow("Ja, the other gas", "OKBtn", "ArcticGasImage", "60");
    }

    void gasPictureAsksAboutEdits() {
        QFETCH(QString, answer);
        QFETCH(QString, gas);
        QFETCH(QString, saved);
        clickLine(1);
        typeInto("StackLimit", "60");
        QVERIFY(MainForm->valuesChanged());
        QMap<QString, QString> dialog;
        // The map receives the texts of the dialog's controls by object name.
        AppFixture::answerNextModal(answer, &dialog);
        clickPicture(gas);
        QCOMPARE(dialog.value("MsgBoxLabel"), QStringLiteral("Änderungen speichern ?"));
        QCOMPARE(recordText(app(), kKolibri, "ItemContainer/StackLimit"), saved);
        QCOMPARE(view()->currentItem()->text(1), gas == QLatin1String("HeliumGasImage")
                                                     ? QStringLiteral("Kolibri")
                                                     : QStringLiteral("Harpyie"));
        // Whatever the answer, the newly shown ship starts with no pending change and no marker.
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
        QCOMPARE(visibleMarkers(), QStringList());
        // Without edits, no question.
        clickPicture("HeliumGasImage");
        QCOMPARE(view()->currentItem()->text(1), QStringLiteral("Kolibri"));
        QCOMPARE(box("StackLimit")->text(), saved);
    }

    void clickOnTheShownLineAsksAndNoReloads() {
        clickLine(1);
        typeInto("StackLimit", "60");
        QMap<QString, QString> dialog;
        AppFixture::answerNextModal("AbortBtn", &dialog);
        // A click on the line already shown still asks about the edits; "Nein" drops them without
        // reloading another ship.
        clickLine(1);
        QCOMPARE(dialog.value("MsgBoxLabel"), QStringLiteral("Änderungen speichern ?"));
        QCOMPARE(dialog.value("HeaderLabel"), QStringLiteral("Sicherheitsabfrage"));
        QCOMPARE(dialog.value("OKBtn"), QStringLiteral("Ja"));
        QCOMPARE(dialog.value("AbortBtn"), QStringLiteral("Nein"));
        // After "Nein" the box shows the value from the file again.
        QCOMPARE(box("StackLimit")->text(), QStringLiteral("50"));
        QVERIFY(!MainForm->valuesChanged());
        QCOMPARE(recordText(app(), kKolibri, "ItemContainer/StackLimit"), QStringLiteral("50"));
    }

    void yesSavesThePreviousShip() {
        clickLine(1);
        typeInto("StackLimit", "60");
        AppFixture::answerNextModal("OKBtn");
        // "Ja" saves Kolibri before Allicanto is loaded.
        clickLine(2);
        QCOMPARE(recordText(app(), kKolibri, "ItemContainer/StackLimit"), QStringLiteral("60"));
        // Allicanto's record is not touched by the save of Kolibri.
        QCOMPARE(recordText(app(), kAllicanto, "ItemContainer/StackLimit"), QStringLiteral("50"));
        QCOMPARE(MainForm->currentShipGuid(), kAllicanto);
        QCOMPARE(view()->currentItem()->text(1), QStringLiteral("Allicanto"));
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
        QCOMPARE(visibleMarkers(), QStringList());
        // Kolibri shows its saved edit as a change against the shipped value.
        clickLine(1);
        QCOMPARE(box("StackLimit")->text(), QStringLiteral("60"));
        QCOMPARE(visibleMarkers(), QStringList({"StackLimitDot"}));
    }

    // The picker by keyboard: it opens with the focus frame on its first tile, the arrows move through the
    // grid, Enter picks the tile that has the focus; Escape closes it without a pick.
    void pickerByKeyboard() {
        clickLine(1);
        QString focusedFirst, firstTile, picked, pickedName;
        QRect pickedAt, secondAt, fifthAt;
        bool framed = false;
        withPicker(1, [&](QWidget* picker) {
            // Keys sent before the picker is active might not reach it.
            QVERIFY(QTest::qWaitForWindowActive(picker));
            const QList<PictureLabel*> tiles = picker->findChildren<PictureLabel*>();
            QVERIFY(tiles.size() > 5);
            focusedFirst = picker->focusWidget()->objectName();
            firstTile = tiles.first()->objectName();
            QWidget* first = picker->focusWidget();
            // Grabbed with the focus on it, to compare with the tile after the focus moves on.
            const QImage withFrame = first->grab().toImage();
            QTest::keyClick(first, Qt::Key_Right);
            // The tile looks different once the focus left it, so the focus frame is drawn.
            framed = first->grab().toImage() != withFrame;
            // Right, then Down, Up, Down: one column right and one line down from the first tile.
            QTest::keyClick(picker->focusWidget(), Qt::Key_Down);
            QTest::keyClick(picker->focusWidget(), Qt::Key_Up);
            QTest::keyClick(picker->focusWidget(), Qt::Key_Down);
            QWidget* focused = picker->focusWidget();
            // mid(4) strips the "GUID" prefix, leaving the product GUID.
            picked = focused->objectName().mid(4);
            pickedName = focused->accessibleName();
            pickedAt = focused->geometry();
            secondAt = tiles.at(1)->geometry();
            fifthAt = tiles.at(4)->geometry();
            QTest::keyClick(focused, Qt::Key_Return);
        });
        QCOMPARE(focusedFirst, firstTile);
        QVERIFY(framed);
        // Second column, second line.
        QCOMPARE(pickedAt.x(), secondAt.x());
        QCOMPARE(pickedAt.y(), fifthAt.y());
        // Enter wrote the picked product into cost row 1.
        QCOMPARE(text("CostGUID1"), picked);
        QCOMPARE(text("CostLabel1"), pickedName);

        // Escape closes the picker and the row keeps the product picked before.
        withPicker(1, [](QWidget* picker) { QTest::keyClick(picker->focusWidget(), Qt::Key_Escape); });
        QCOMPARE(text("CostGUID1"), picked);
    }

    // A key that moves the selection picks the ship as a click does; one that leaves it in place does
    // nothing. `keys` are pressed in the list one after the other, from the first line.
    void keysPickTheShipOfTheLine_data() {
        // Each row's keys are pressed in turn from the first line; shown is the ship expected
        // afterwards.
        AddColumns<QList<int>, QString>("keys", "shown");
        AddRow("down", QList<int>{Qt::Key_Down}, "Kolibri");
        AddRow("end", QList<int>{Qt::Key_End}, "Allicanto (bewaffnet)");
        AddRow("end, then up", QList<int>{Qt::Key_End, Qt::Key_Up}, "Kolibri (bewaffnet)");
        // Page down goes to the last line, since all eight lines fit on one page.
        AddRow("page down", QList<int>{Qt::Key_PageDown}, "Allicanto (bewaffnet)");
        AddRow("up on the first line", QList<int>{Qt::Key_Up}, "Mapinguari");
        AddRow("home on the first line", QList<int>{Qt::Key_Home}, "Mapinguari");
        AddRow("a typed letter", QList<int>{Qt::Key_Q}, "Quetzalcoatl");
        // The second K goes on from Kolibri to the next name starting with K.
        AddRow("a letter typed twice", QList<int>{Qt::Key_K, Qt::Key_K}, "Kolibri (bewaffnet)");
        // No name starts with X, so the selection stays and nothing is loaded.
        AddRow("a letter no name starts with", QList<int>{Qt::Key_X}, "Mapinguari");
    }

    void keysPickTheShipOfTheLine() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, shown);
        // The keys go to the list only while it has the focus.
        view()->setFocus();
        for (const int key : keys)
            QTest::keyClick(view(), static_cast<Qt::Key>(key));
        QCOMPARE(view()->currentItem()->text(1), shown);
        // The name box shows the ship of the selected line, so the ship is loaded and not only
        // selected.
        QCOMPARE(control<QLineEdit>(MainForm, "ShipNameEdit")->text(), shown);
        QCOMPARE(MainForm->currentShipGuid(), view()->currentItem()->text(0));
    }

    // The edits of the ship shown are asked about when a key leaves its line, as when a click does.
    void keyLeavingEditedShipAsks() {
        clickLine(1);
        typeInto("StackLimit", "60");
        // The edit left the focus in the StackLimit box; the key has to reach the list.
        view()->setFocus();
        QMap<QString, QString> dialog;
        AppFixture::answerNextModal("OKBtn", &dialog);
        QTest::keyClick(view(), Qt::Key_Down);
        QCOMPARE(dialog.value("MsgBoxLabel"), QStringLiteral("Änderungen speichern ?"));
        QCOMPARE(recordText(app(), kKolibri, "ItemContainer/StackLimit"), QStringLiteral("60"));
        QCOMPARE(MainForm->currentShipGuid(), kAllicanto);
        QCOMPARE(control<QLineEdit>(MainForm, "ShipNameEdit")->text(), QStringLiteral("Allicanto"));
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
    }

    void boreasInBothLocales_data() {
        AddColumns<bool, QString, QString, QString>("point", "speed", "maxKnots", "minKnots");
        AddRow("comma", false, "11,7", "ca. 30,4 kn.", "ca. 9,4 kn.");
        AddRow("point", true, "11.7", "ca. 30.4 kn.", "ca. 9.4 kn.");
    }

    void boreasInBothLocales() {
        QFETCH(bool, point);
        QFETCH(QString, speed);
        QFETCH(QString, maxKnots);
        QFETCH(QString, minKnots);
        QLocale::setDefault(point ? QLocale(QLocale::English, QLocale::UnitedStates)
                                  : QLocale(QLocale::German));
        // Tells the window which separator to use, to match the default locale set above.
        MainForm->setDecimalSeparatorIsPointForTests(point);
        // The arctic picture shows the twin of the first line, Boreas.
        clickPicture("ArcticGasImage");
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502018"));
        QCOMPARE(box("ForwardSpeed")->text(), speed);
        QCOMPARE(text("ForwardSpeedMaxValue"), maxKnots);
        QCOMPARE(text("ForwardSpeedMinValue"), minKnots);
        QCOMPARE(box("CargoFullFactor")->text(), point ? QStringLiteral("0.4") : QStringLiteral("0,4"));
        QCOMPARE(box("CraftingTime")->text(), QStringLiteral("900"));
        // Loaded values match the shipped ones, so no marker shows.
        QCOMPARE(visibleMarkers(), QStringList());
        // Saved with the point whatever the locale.
        clickPicture("SaveBtn");
        QCOMPARE(recordText(app(), "2000502018", "Walking/ForwardSpeed"), QStringLiteral("11.7"));
        QCOMPARE(recordText(app(), "2000502018", "Craftable/CraftingTime"), QStringLiteral("900000"));
    }

    void kolibriDetails() {
        clickLine(1);
        QCOMPARE(text("ForwardSpeedMaxValue"), QStringLiteral("ca. 51 kn."));
        QCOMPARE(text("ForwardSpeedMinValue"), QStringLiteral("ca. 27 kn."));
        QCOMPARE(box("CraftingTime")->text(), QStringLiteral("720"));
        QCOMPARE(control<QPlainTextEdit>(MainForm, "ShipInfoMemo")->toPlainText(),
                 recordText(app(), kKolibri, "Standard/InfoDescriptionText").replace("\r\n", "\n"));
        for (const char* panel :
             {"MilitaryShipPointsPanel", "WeaponReloadTimePanel", "WeaponBaseDamagePanel", "ArmedImage"}) {
            // Kolibri is unarmed: its weapon panels and the armed picture are hidden, while the
            // hit points and bombarder panels show.
            QVERIFY2(!shown(panel), panel);
        }
        QVERIFY(shown("WeaponMaxHitPointsPanel") && shown("BombarderPanel"));

        // Spinning the speed moves the knots labels.
        typeInto("ForwardSpeed", "10");
        QCOMPARE(text("ForwardSpeedMaxValue"), QStringLiteral("ca. 34 kn."));
        QCOMPARE(text("ForwardSpeedMinValue"), QStringLiteral("ca. 18 kn."));

        AppFixture::answerNextModal("AbortBtn");
        clickLine(6);
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502016"));
        for (const char* panel : {"MilitaryShipPointsPanel", "WeaponReloadTimePanel", "WeaponBaseDamagePanel",
                                  "ArmedImage", "WeaponMaxHitPointsPanel", "BombarderPanel"}) {
            QVERIFY2(shown(panel), panel);
        }
        QCOMPARE(box("WeaponBaseDamage")->text(), QStringLiteral("55"));
        QCOMPARE(box("WeaponReloadTime")->text(), QStringLiteral("22"));
        // The armed ship's values are its shipped ones, so no marker shows.
        QCOMPARE(visibleMarkers(), QStringList());
    }

    void markersFollowTheValues() {
        clickLine(1);
        typeInto("StackLimit", "60");
        QCOMPARE(visibleMarkers(), QStringList({"StackLimitDot"}));
        // The marker follows the value; valuesChanged stays true after the box is set back to 50
        // below.
        QVERIFY(MainForm->valuesChanged());
        typeInto("StackLimit", "50");
        QCOMPARE(visibleMarkers(), QStringList());
        QVERIFY(MainForm->valuesChanged());

        // Crafting time compares as a number; an emptied box counts as changed, without an error.
        typeInto("CraftingTime", "0720");
        // "0720" equals the shipped 720 as a number, so no marker shows.
        QCOMPARE(visibleMarkers(), QStringList());
        typeInto("CraftingTime", "");
        // An emptied box shows the marker and collects no error; cleanup checks the latter.
        QCOMPARE(visibleMarkers(), QStringList({"CraftingTimeDot"}));

        // The next ship starts without any marker of this one.
        AppFixture::answerNextModal("AbortBtn");
        clickLine(2);
        QCOMPARE(visibleMarkers(), QStringList());
        // Allicanto's shipped crafting time is 840.
        QCOMPARE(box("CraftingTime")->text(), QStringLiteral("840"));
    }

    void descriptionIsSavedWithoutFlag() {
        clickLine(1);
        auto* memo = control<QPlainTextEdit>(MainForm, "ShipInfoMemo");
        memo->setFocus();
        memo->selectAll();
        // A no-break space (AltGr+Space on a German keyboard) stays as typed, a pasted line break as well.
        for (const QChar ch : QStringLiteral("Neu beschrieben: 3\u00A0000 kg"))
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // Inserted directly, as a paste would do it.
        memo->insertPlainText(QStringLiteral("\nZeile zwei"));
        // Changes to the description set neither flag nor marker, yet the save below still writes
        // them.
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
        QCOMPARE(visibleMarkers(), QStringList());
        QTest::mouseClick(control<QPushButton>(MainForm, "SaveBtn"), Qt::LeftButton);
        const QString typed = QStringLiteral("Neu beschrieben: 3\u00A0000 kg\nZeile zwei");
        // The file holds the text with CRLF line breaks.
        QCOMPARE(recordText(app(), kKolibri, "Standard/InfoDescriptionText"),
                 QString(typed).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
        // toPlainText gives the no-break space as a plain space; the check below reads the raw
        // text, which keeps it.
        QCOMPARE(memo->toPlainText(), QString(typed).replace(QChar(0xA0), QLatin1Char(' ')));
        // toRawText keeps the no-break space and ends paragraphs with QChar::ParagraphSeparator,
        // turned into LF here.
        QCOMPARE(memo->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), typed);
    }

    void costRowsOfKolibriAndBoreas() {
        clickLine(1);
        const QStringList names = {"Aluminiumprofile", "Segel",         "Helium",       "keine Auswahl",
                                   "keine Auswahl",    "keine Auswahl", "keine Auswahl"};
        const QStringList amounts = {"25", "35", "20", "0", "0", "0", "0"};
        const QStringList guids = {"838", "1010210", "840", "0", "0", "0", "0"};
        // Seven cost rows; row 2 is Kolibri's helium row, whose arrow is disabled and red and
        // whose amount cannot go below 1.
        for (int i = 0; i < 7; ++i) {
            const QString d = QString::number(i);
            QCOMPARE(text("CostLabel" + d), names[i]);
            QCOMPARE(box("CostSpin" + d)->text(), amounts[i]);
            QCOMPARE(text("CostGUID" + d), guids[i]);
            QCOMPARE(label("ChangeCostImage" + d)->isEnabled(), i != 2);
            QCOMPARE(box("CostSpin" + d)->minimum(), i == 2 ? 1.0 : 0.0);
            const QString picture = i == 2 ? "RedArrow" : "BrownArrow";
            QCOMPARE(label("ChangeCostImage" + d)->pixmap().toImage(),
                     PixmapFromCollection(picture, 36, 36).toImage());
        }
        QCOMPARE(label("CostImage3")->pixmap().toImage(),
                 PixmapFromCollection("NoProduct", 36, 36).toImage());
        QCOMPARE(label("CostImage0")->pixmap().toImage(),
                 PixmapFromCollection("icon_aluminium", 36, 36).toImage());
        QCOMPARE(box("InfluenceCostPoints")->text(), QStringLiteral("2"));
        // The helium amount stops at 1.
        box("CostSpin2")->setFocus();
        // Set to 1 directly; Down at the minimum must leave 1.
        box("CostSpin2")->setText("1");
        QTest::keyClick(box("CostSpin2"), Qt::Key_Down);
        QCOMPARE(box("CostSpin2")->text(), QStringLiteral("1"));

        AppFixture::answerNextModal("AbortBtn"); // the edit above is not kept
        clickPicture("ArcticGasImage");
        clickLine(0);
        QCOMPARE(text("CostLabel3"), QStringLiteral("Arktisgas"));
        QCOMPARE(text("CostGUID3"), QStringLiteral("112706"));
        QVERIFY(!label("ChangeCostImage3")->isEnabled());
    }

    void pickerTiles() {
        // The picker window exists before it is opened, so its layout can be checked directly.
        auto* box = control<QWidget>(ProductForm, "ShipBox");
        QVERIFY(box->isEnabled());
        QCOMPARE(ProductForm->windowTitle(), QStringLiteral("Produktauswahl"));
        QCOMPARE(ProductForm->size(), QSize(330, 361));
        QCOMPARE(control<QLabel>(ProductForm, "ProductformLabel")->text(), QStringLiteral("   Baukostenart"));
        QList<QLabel*> tiles;
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->objectName().startsWith("GUID")) {
                tiles.append(l);
            }
        }
        QCOMPARE(tiles.size(), 16);
        // Sorted by line, then column, so the index follows reading order.
        std::sort(tiles.begin(), tiles.end(),
                  [](QLabel* a, QLabel* b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
        QCOMPARE(tiles.first()->toolTip(), QStringLiteral("Münzen"));
        QCOMPARE(tiles.last()->toolTip(), QStringLiteral("Baukosten entfernen"));
        QCOMPARE(tiles.last()->objectName(), QStringLiteral("GUID0000000"));
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(tiles[i]->geometry(), QRect(12 + 76 * (i % 4) + 2, 14 + 77 * (i / 4) + 2, 56, 56));
            // Neither lift gas has a tile.
            QVERIFY(tiles[i]->objectName() != "GUID840" && tiles[i]->objectName() != "GUID112706");
            // Each tile has a frame label named "Ship" followed by the same GUID.
            QLabel* frame = control<QLabel>(box, "Ship" + tiles[i]->objectName().mid(4));
            QVERIFY(frame);
            QCOMPARE(frame->geometry(), QRect(12 + 76 * (i % 4), 14 + 77 * (i / 4), 60, 60));
        }
    }

    // All sixteen tiles are drawn whole inside the picker's box, with no scroll bar.
    void pickerShowsEveryTileWhole() {
        QImage drawn;
        QList<QRect> tileRects;
        QList<QImage> tileImages;
        bool scrollBars = true;
        withPicker(0, [&](QWidget* picker) {
            auto* area = control<QScrollArea>(picker, "ShipBox");
            // Checked while the picker is open, since visibility means nothing once it closes.
            scrollBars = area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible();
            drawn = picker->grab().toImage();
            for (QLabel* tile : area->widget()->findChildren<QLabel*>()) {
                if (!tile->objectName().startsWith(QLatin1String("GUID")))
                    continue;
                tileRects.append(QRect(tile->mapTo(picker, QPoint(0, 0)), tile->size()));
                // What the tiles' area draws for this tile alone, the reference for the picker's
                // drawing below.
                tileImages.append(area->widget()->grab(tile->geometry()).toImage());
                const QRect inViewport(tile->mapTo(area->viewport(), QPoint(0, 0)), tile->size());
                // Every tile lies whole inside the scroll area's viewport.
                QVERIFY2(area->viewport()->rect().contains(inViewport), qPrintable(tile->objectName()));
            }
            // Closed without a pick.
            picker->close();
        });
        QVERIFY(!scrollBars);
        QCOMPARE(tileRects.size(), 16);
        // Where the tiles' area is opaque, the picker shows exactly what the area draws for the tile.
        const QImage shown = drawn.convertToFormat(QImage::Format_ARGB32);
        for (int i = 0; i < tileRects.size(); ++i) {
            const QImage tile = tileImages[i].convertToFormat(QImage::Format_ARGB32);
            int opaque = 0;
            int differing = 0;
            for (int y = 0; y < tile.height(); ++y) {
                for (int x = 0; x < tile.width(); ++x) {
                    if (qAlpha(tile.pixel(x, y)) < 255)
                        continue;
                    ++opaque;
                    const QRgb a = shown.pixel(tileRects[i].topLeft() + QPoint(x, y));
                    const QRgb b = tile.pixel(x, y);
                    // Only the colour counts; alpha is masked off.
                    if ((a & 0xffffff) != (b & 0xffffff))
                        ++differing;
                }
            }
            QVERIFY(opaque > 0);
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(opaque)));
        }
    }

    // The eight ships of a gas fill the list without a scroll bar; clicking the last keeps the first in view.
    void shipListShowsEightLines() {
        // The list's height is fixed at 524 pixels.
        QCOMPARE(view()->height(), 524);
        QCOMPARE(view()->iconSize(), QSize(64, 64));
        QCOMPARE(view()->topLevelItemCount(), 8);
        QVERIFY(!view()->verticalScrollBar()->isVisible());
        QVERIFY(!view()->horizontalScrollBar()->isVisible());
        clickLine(7);
        QCOMPARE(view()->currentItem(), view()->topLevelItem(7));
        // Selecting the last line does not scroll, so the first line stays in view.
        QCOMPARE(view()->verticalScrollBar()->value(), 0);
        // Every line lies inside the list's visible area and shows its whole icon.
        const QImage drawn = view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < 7; ++i) { // the last, selected line is drawn on the highlight
            QTreeWidgetItem* item = view()->topLevelItem(i);
            const QRect line = view()->visualItemRect(item);
            QVERIFY2(view()->viewport()->rect().contains(line), qPrintable(QString::number(i)));
            // The reference icon is drawn over the list's base colour, so its transparent parts
            // match the list's background.
            QImage icon(view()->iconSize(), QImage::Format_RGB32);
            icon.fill(view()->palette().color(QPalette::Base));
            QPainter painter(&icon);
            painter.drawPixmap(0, 0, item->icon(0).pixmap(view()->iconSize()));
            painter.end();
            double best = 255;
            // The icon's place within the line is not fixed: every vertical offset and up to 8
            // pixels across are tried, keeping the best match.
            for (int dy = 0; dy <= line.height() - 64; ++dy) {
                for (int dx = 0; dx <= 8; ++dx) {
                    const QImage part = drawn.copy(QRect(line.topLeft() + QPoint(dx, dy), icon.size()));
                    double sum = 0;
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x) {
                            const QRgb a = part.pixel(x, y);
                            const QRgb b = icon.pixel(x, y);
                            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                   std::abs(qBlue(a) - qBlue(b));
                        }
                    // Mean absolute difference per channel; below 3 passes.
                    best = std::min(best, sum / (64 * 64 * 3));
                }
            }
            QVERIFY2(best < 3, qPrintable(QStringLiteral("line %1: %2").arg(i).arg(best)));
        }
    }

    // The single-reset question keeps itself and its buttons on the screen for a name of any length and any
    // characters; a name that fits is shown unchanged.
    void singleResetQuestionWithAnyName_data() {
        AddColumns<QString, bool>("name", "fits");
        // 30 characters repeated 18 times gives 540; with 539 letters the next row has no space to
        // break at.
        AddRow("long", QStringLiteral("Kolibri der sehr langen Reise ").repeated(18), false);
        AddRow("one word", QStringLiteral("X").repeated(539), false);
        AddRow("markup", QStringLiteral("<b>Kolibri</b> & Co -- \"Mö\" 'x' <!-- y -->"), true);
        AddRow("non-Latin", QStringLiteral("Дирижабль 飛行船 Ζέφυρος"), true);
    }

    void singleResetQuestionWithAnyName() {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        clickLine(1);
        auto* nameEdit = control<QLineEdit>(MainForm, "ShipNameEdit");
        // Lifts any shorter limit, so the 540-character name goes in whole.
        nameEdit->setMaxLength(32767);
        nameEdit->setText(name);
        QRect dialog, screen, ok, abort;
        QString message;
        AppFixture::onNextModal([&](QWidget* modal) {
            // frameGeometry includes the title bar, so the whole dialog has to lie inside the
            // available screen area.
            dialog = modal->frameGeometry();
            screen = modal->screen()->availableGeometry();
            ok = QRect(control(modal, "OKBtn")->mapTo(modal, QPoint(0, 0)), control(modal, "OKBtn")->size());
            abort = QRect(control(modal, "AbortBtn")->mapTo(modal, QPoint(0, 0)),
                          control(modal, "AbortBtn")->size());
            message = control<QLabel>(modal, "MsgBoxLabel")->text();
            // "Abort" closes the question without resetting.
            QTest::mouseClick(control(modal, "AbortBtn"), Qt::LeftButton);
        });
        clickPicture("SingleResetImage");
        QVERIFY2(screen.contains(dialog),
                 qPrintable(QStringLiteral("%1 %2").arg(dialog.width()).arg(dialog.height())));
        QVERIFY(QRect(QPoint(0, 0), dialog.size()).contains(ok));
        QVERIFY(QRect(QPoint(0, 0), dialog.size()).contains(abort));
        const QString rest =
            QStringLiteral("\n\nAlle Werte für dieses Luftschiff auf die Standardwerte zurücksetzen?\n"
                           "Die entsprechende Modifikation wird komplett neu erzeugt.\n");
        QVERIFY(message.endsWith(rest));
        // The fixed text after the name is cut off, leaving the name as shown.
        const QString shownName = message.chopped(rest.size());
        if (fits) {
            QCOMPARE(shownName, name);
        } else {
            // A name that does not fit is shortened with an ellipsis, keeping its first 8 and last
            // 4 characters.
            QVERIFY(shownName.contains(QChar(0x2026)));
            QVERIFY(shownName.startsWith(name.left(8)));
            QVERIFY(shownName.endsWith(name.right(4)));
        }
        // The typed name is not saved by asking the question.
        QCOMPARE(recordText(app(), kKolibri, "Standard/Name"), QStringLiteral("Kolibri"));
    }

    void pickingProducts() {
        clickLine(1);
        QPoint pickerAt;
        // An empty row gets amount 1.
        withPicker(3, [&pickerAt](QWidget* picker) {
            pickerAt = picker->pos();
            // The arrow of the open row is green meanwhile.
            QCOMPARE(control<QLabel>(MainForm, "ChangeCostImage3")->pixmap().toImage(),
                     PixmapFromCollection("GreenArrow", 36, 36).toImage());
            QTest::mouseClick(control(picker, "GUID1010219"), Qt::LeftButton);
        });
        QVERIFY(!ProductForm->isVisible());
        // The picker opens at a fixed offset from the main window's frame.
        QCOMPARE(pickerAt, MainForm->frameGeometry().topLeft() + QPoint(320, 174));
        QCOMPARE(text("CostLabel3"), QStringLiteral("Stahl"));
        QCOMPARE(text("CostGUID3"), QStringLiteral("1010219"));
        QCOMPARE(box("CostSpin3")->text(), QStringLiteral("1"));
        QCOMPARE(label("CostImage3")->pixmap().toImage(),
                 PixmapFromCollection("icon_steel", 36, 36).toImage());
        QCOMPARE(label("ChangeCostImage3")->pixmap().toImage(),
                 PixmapFromCollection("BrownArrow", 36, 36).toImage());
        // Opening the picker for row 3 leaves the helium row's red arrow.
        QCOMPARE(label("ChangeCostImage2")->pixmap().toImage(),
                 PixmapFromCollection("RedArrow", 36, 36).toImage());
        QVERIFY(MainForm->costsChanged());
        // Only the picked row shows a marker.
        QCOMPARE(visibleMarkers(), QStringList({"CostDot3"}));

        // A row with an amount keeps it.
        typeInto("CostSpin1", "12");
        // Picking another product for row 1 keeps the amount of 12 typed above.
        pickTile(1, "1010219");
        QCOMPARE(text("CostLabel1"), QStringLiteral("Stahl"));
        QCOMPARE(box("CostSpin1")->text(), QStringLiteral("12"));

        // The emptying rule: a shipped-empty row at 0 is empty again; a shipped row at 0 keeps its product.
        typeInto("CostSpin3", "0");
        QCOMPARE(text("CostLabel3"), QStringLiteral("keine Auswahl"));
        QCOMPARE(text("CostGUID3"), QStringLiteral("0"));
        typeInto("CostSpin0", "0");
        // Row 0 was shipped with Aluminiumprofile, so at 0 it keeps the product, and its marker
        // shows.
        QCOMPARE(text("CostLabel0"), QStringLiteral("Aluminiumprofile"));
        QVERIFY(shown("CostDot0"));

        // Removing a product.
        pickTile(1, "0000000");
        QCOMPARE(text("CostLabel1"), QStringLiteral("keine Auswahl"));
        QCOMPARE(text("CostGUID1"), QStringLiteral("0"));
        QCOMPARE(box("CostSpin1")->text(), QStringLiteral("0"));
        QCOMPARE(label("CostImage1")->pixmap().toImage(),
                 PixmapFromCollection("NoProduct", 36, 36).toImage());
        QVERIFY(shown("CostDot1")); // shipped with Segel

        clickPicture("SaveBtn");
        const XmlDocument doc = XmlDocument::load(app().dataFolder() + "AirShipFull.xml");
        const XmlNodeList items = SelectShipRecord(doc, kKolibri, true).selectAll("Cost/Costs/Item");
        // All seven Items are written.
        QCOMPARE(items.size(), 7);
        // Row 0 keeps its ingredient with amount 0, and a comment with the product name follows
        // the GUID.
        QCOMPARE(items[0].outerXml(),
                 QStringLiteral("<Item><Ingredient>838</Ingredient><!--Aluminiumprofile-->"
                                "<Amount>0</Amount></Item>"));
        // Removed and emptied rows are written as empty Items.
        QCOMPARE(items[1].outerXml(), QStringLiteral("<Item/>"));
        QCOMPARE(items[3].outerXml(), QStringLiteral("<Item/>"));
    }

    // The picker lies over the ship list and closes on the first click: a double-click on a tile picks it,
    // and its second click does not reach the line below (which would ask to save and load another ship).
    void doubleClickOnATilePicksOnce() {
        clickLine(1);
        QPoint at;
        withPicker(3, [&at](QWidget* picker) {
            // Looks for a product tile whose centre lies over a line of the ship list, so the
            // double-click's second click would land on that line.
            for (QLabel* tile : picker->findChildren<QLabel*>()) {
                const QPoint centre = tile->mapToGlobal(tile->rect().center());
                if (tile->objectName().startsWith("GUID1") &&
                    view()->viewport()->rect().contains(view()->viewport()->mapFromGlobal(centre)) &&
                    view()->itemAt(view()->viewport()->mapFromGlobal(centre))) {
                    at = centre;
                    // The first click picks the tile and closes the picker.
                    QTest::mouseClick(tile, Qt::LeftButton);
                    return;
                }
            }
        });
        QVERIFY2(!at.isNull(), "no tile lies over a line of the ship list");
        const QPoint onList = view()->viewport()->mapFromGlobal(at);
        AppFixture::answerNextModal("AbortBtn"); // a question here is the fault
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, onList);
        // The queued answer is still pending, so the second click asked no question.
        QCOMPARE(AppFixture::dropPendingModalActions(), 1);
        // The second click did not select the line below; Kolibri stays loaded with the picked
        // product.
        QCOMPARE(MainForm->currentShipGuid(), kKolibri);
        QVERIFY(text("CostGUID3") != QStringLiteral("0"));

        // Later, a click on the list is a click again.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        AppFixture::answerNextModal("AbortBtn");
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, onList);
        // This click selects the line below and loads another ship.
        QVERIFY(MainForm->currentShipGuid() != kKolibri);
    }

    // The marker is looked at where it is drawn: visible alone is not enough, it has to show its picture.
    void costMarkersAreDrawn_data() {
        AddColumns<QString, QString>("edit", "marker");
        AddRow("amount Bretter 10 to 11", "amount", "CostDot0");
        AddRow("product for an empty row", "empty row", "CostDot4");
        AddRow("other product for a used row", "used row", "CostDot1");
        AddRow("value box", "value", "StackLimitDot");
    }

    void costMarkersAreDrawn() {
        QFETCH(QString, edit);
        QFETCH(QString, marker);
        // Starts on the first line as loaded at start, without a click.
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502010")); // Mapinguari
        QCOMPARE(text("CostLabel0"), QStringLiteral("Bretter"));
        QCOMPARE(box("CostSpin0")->text(), QStringLiteral("10"));
        // Before the edit, the marker for this case is not drawn.
        QVERIFY(!showsPicture(drawnAt(marker), QStringLiteral("ChangeDot")));
        if (edit == QLatin1String("amount")) {
            typeInto("CostSpin0", "11");
        } else if (edit == QLatin1String("empty row")) {
            // Row 4 of Mapinguari is empty, so picking a product there is a change of an empty
            // row.
            pickTile(4, "1010219");
        } else if (edit == QLatin1String("used row")) {
            pickTile(1, "1010219");
        } else {
            typeInto("StackLimit", "60");
        }
        // Exactly one marker is visible: the one of the edited row or box.
        QCOMPARE(visibleMarkers(), QStringList({marker}));
        QVERIFY(showsPicture(drawnAt(marker), QStringLiteral("ChangeDot")));
        // Every other marker stays undrawn.
        for (int row = 0; row < 7; ++row) {
            const QString other = QStringLiteral("CostDot%1").arg(row);
            if (other != marker)
                QVERIFY2(!showsPicture(drawnAt(other), QStringLiteral("ChangeDot")), qPrintable(other));
        }
    }

    // The lift-gas row's arrow is disabled and still drawn in its own red.
    void liftGasArrowIsRed() {
        QCOMPARE(text("CostLabel3"), QStringLiteral("Helium"));
        QVERIFY(!control(MainForm, "ChangeCostImage3")->isEnabled());
        // Disabled, the arrow keeps the red picture's own colours; the brown arrow of row 0 is
        // checked alongside.
        QVERIFY(showsPicture(drawnAt("ChangeCostImage3"), QStringLiteral("RedArrow")));
        QVERIFY(showsPicture(drawnAt("ChangeCostImage0"), QStringLiteral("BrownArrow")));
        // After the picker of another row closed, and for the arctic gas row of Boreas.
        pickTile(4, "1010219");
        QVERIFY(showsPicture(drawnAt("ChangeCostImage3"), QStringLiteral("RedArrow")));
        AppFixture::answerNextModal("AbortBtn"); // the pick is not kept
        clickPicture("ArcticGasImage");
        QCOMPARE(text("CostLabel3"), QStringLiteral("Arktisgas"));
        QVERIFY(!control(MainForm, "ChangeCostImage3")->isEnabled());
        QVERIFY(showsPicture(drawnAt("ChangeCostImage3"), QStringLiteral("RedArrow")));
        // A click on it does nothing.
        clickPicture("ChangeCostImage3");
        // The disabled arrow opens no picker and changes nothing.
        QVERIFY(!MainForm->costsChanged());
    }

    void frameClickAndCloseBoxKeepTheRow() {
        clickLine(1);
        bool stillOpen = false;
        withPicker(4, [&stillOpen](QWidget* picker) {
            // A click on the corner of a frame label and one on an empty spot of the scroll area
            // pick nothing and leave the picker open.
            QTest::mouseClick(control(picker, "Ship1010219"), Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseClick(control<QScrollArea>(picker, "ShipBox")->viewport(), Qt::LeftButton, {},
                              QPoint(300, 300));
            stillOpen = picker->isVisible();
            picker->close(); // the close box
        });
        QVERIFY(stillOpen);
        // Closing through the close box leaves the row empty, yet costsChanged is set.
        QCOMPARE(text("CostLabel4"), QStringLiteral("keine Auswahl"));
        QVERIFY(MainForm->costsChanged());
        // The arrow goes back from green to brown after the picker closes.
        QCOMPARE(label("ChangeCostImage4")->pixmap().toImage(),
                 PixmapFromCollection("BrownArrow", 36, 36).toImage());
        // The pending picker visit makes the list ask.
        QMap<QString, QString> dialog;
        AppFixture::answerNextModal("AbortBtn", &dialog);
        clickLine(2);
        QCOMPARE(dialog.value("MsgBoxLabel"), QStringLiteral("Änderungen speichern ?"));
    }

    void savingWithAndWithoutTheMod() {
        clickLine(1);
        typeInto("StackLimit", "60");
        // Every file under the data folder, snapshotted before the save.
        const QMap<QString, QByteArray> before = filesBelow(app().dataFolder());
        clickPicture("SaveBtn");
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
        QMap<QString, QByteArray> after = filesBelow(app().dataFolder());
        // Only AirShipFull.xml changes; all other files keep their names and bytes.
        QVERIFY(after.value("AirShipFull.xml") != before.value("AirShipFull.xml"));
        after.remove("AirShipFull.xml");
        QMap<QString, QByteArray> rest = before;
        rest.remove("AirShipFull.xml");
        QCOMPARE(after.keys(), rest.keys());
        QVERIFY(after == rest);
        // A save writes no mod folder when none exists yet.
        QCOMPARE(QDir(app().modFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(view()->currentItem()->text(1), QStringLiteral("Kolibri"));

        QTest::mouseClick(control<QPushButton>(MainForm, "CreateModBtn"), Qt::LeftButton);
        // The button writes both mod folders.
        QCOMPARE(QDir(app().modFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"[Air Ships] Aerolune", "[Air Ships] Aerolune Yard"}));
    }

    // While the game runs no mod is written or removed, and the user is told so: for the button, for a save
    // that would renew an existing mod (the save itself is done) and for the full reset (refused whole).
    // Once the game has ended, the button writes.
    void modsStayAsTheyAreWhileTheGameRuns() {
        const QString tail = QStringLiteral(
            " Velmora läuft gerade; solange das Spiel läuft, schreibt Skylathe keine Modifikation. Bitte das "
            "Spiel beenden und dann „Modifikation erzeugen“ wählen.");
        QTemporaryDir gameDir;
        const QString exe = gameDir.filePath(QStringLiteral("Velmora.exe"));
        // A copy of /bin/sleep named Velmora.exe gives a running process of the game's name; the
        // test relies on that program's path.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), exe));
        QVERIFY(QFile::setPermissions(exe, QFileDevice::ExeOwner | QFileDevice::ReadOwner));
        QProcess game, again;
        const auto end = [](QProcess& process) {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished();
            }
        };
        // Kills both processes when the test function ends, also when a check fails early.
        const auto endBoth = qScopeGuard([&] {
            end(game);
            end(again);
        });
        game.start(exe, {QStringLiteral("60")});
        QVERIFY(game.waitForStarted());
        // QTRY_VERIFY polls until the process is seen, since starting takes a moment.
        QTRY_VERIFY(IsGameRunning(QStringLiteral("Velmora.exe")));

        clickLine(1);
        QTest::mouseClick(control<QPushButton>(MainForm, "CreateModBtn"), Qt::LeftButton);
        QCOMPARE(ErrorBoundary::takeCollected(),
                 QStringList({QStringLiteral("Die Modifikation wurde nicht erzeugt.") + tail}));
        // The refused button wrote nothing into the mod folder.
        QCOMPARE(QDir(app().modFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        end(game);
        QTRY_VERIFY(!IsGameRunning(QStringLiteral("Velmora.exe")));
        QTest::mouseClick(control<QPushButton>(MainForm, "CreateModBtn"), Qt::LeftButton);
        QCOMPARE(ErrorBoundary::takeCollected(), QStringList());
        const QString mod = app().modFolder() + QStringLiteral("[Air Ships] Aerolune/");
        QVERIFY(QFileInfo::exists(mod + QStringLiteral("modinfo.json")));
        // The mod's asset file after the button wrote it, compared with the file after the save
        // below.
        const QByteArray assets =
            ReadFileBytes(mod + QStringLiteral("data/config/export/main/asset/assets.xml"));

        again.start(exe, {QStringLiteral("60")});
        QVERIFY(again.waitForStarted());
        QTRY_VERIFY(IsGameRunning(QStringLiteral("Velmora.exe")));
        typeInto("StackLimit", "60");
        clickPicture("SaveBtn");
        // While the game runs the save still writes the record, reports that the mod is not
        // renewed, and leaves the mod's file as it was.
        QCOMPARE(
            ErrorBoundary::takeCollected(),
            QStringList({QStringLiteral("Die Änderungen sind gespeichert, die Modifikation ist aber nicht "
                                        "erneuert.") +
                         tail}));
        QCOMPARE(recordText(app(), kKolibri, "ItemContainer/StackLimit"), QStringLiteral("60"));
        QCOMPARE(ReadFileBytes(mod + QStringLiteral("data/config/export/main/asset/assets.xml")), assets);

        // The full reset would remove both mods under the running game: refused before its question.
        const auto data = snapshot(app().dataFolder());
        const auto mods = snapshot(app().modFolder());
        clickPicture("FullResetImage");
        QCOMPARE(ErrorBoundary::takeCollected(),
                 QStringList({"Velmora läuft gerade; solange das Spiel läuft, entfernt Skylathe keine "
                              "Modifikation. Bitte das Spiel beenden und dann erneut alles zurücksetzen. Es "
                              "wurde nichts verändert."}));
        QCOMPARE(snapshot(app().dataFolder()), data);
        QCOMPARE(snapshot(app().modFolder()), mods);
    }

    void singleResetAsksWithTheTypedName() {
        clickLine(1);
        typeInto("StackLimit", "60");
        clickPicture("SaveBtn");
        auto* name = control<QLineEdit>(MainForm, "ShipNameEdit");
        name->selectAll();
        // The typed name is not saved before the reset.
        QTest::keyClicks(name, "Kolibri X");
        QMap<QString, QString> dialog;
        AppFixture::answerNextModal("OKBtn", &dialog);
        clickPicture("SingleResetImage");
        // The question shows the name from the box, not the one in the file.
        QCOMPARE(dialog.value("MsgBoxLabel"),
                 QStringLiteral(
                     "Kolibri X\n\nAlle Werte für dieses Luftschiff auf die Standardwerte zurücksetzen?\n"
                     "Die entsprechende Modifikation wird komplett neu erzeugt.\n"));
        QCOMPARE(dialog.value("OKBtn"), QStringLiteral("Ja"));
        // The reset restores both the saved 60 and the name.
        QCOMPARE(recordText(app(), kKolibri, "ItemContainer/StackLimit"), QStringLiteral("50"));
        QCOMPARE(recordText(app(), kKolibri, "Standard/Name"), QStringLiteral("Kolibri"));
        const XmlDocument doc = XmlDocument::load(app().dataFolder() + "AirShipFull.xml");
        // The reset record moves to the end of the file.
        QCOMPARE(doc.selectSingle("/AssetList/Asset[last()]/Values/Standard/GUID").text(), kKolibri);
        // The mod did not exist and is written by the reset.
        QVERIFY(QDir(app().modFolder() + "[Air Ships] Aerolune").exists()); // created although it was missing
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
        QCOMPARE(visibleMarkers(), QStringList());
        // The wait cursor set during the reset is gone again.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void fullResetFromTheArcticList() {
        clickPicture("ArcticGasImage");
        clickLine(2);
        typeInto("StackLimit", "70");
        clickPicture("SaveBtn");
        // One folder the reset removes and one it leaves.
        QDir(app().modFolder()).mkpath("-[Air Ships] Aerolune Yard");
        QDir(app().modFolder()).mkpath("Other Mod");
        QMap<QString, QString> dialog;
        AppFixture::answerNextModal("AbortBtn", &dialog);
        clickPicture("FullResetImage");
        QCOMPARE(dialog.value("OKBtn"), QStringLiteral("  Zurücksetzen  "));
        QCOMPARE(dialog.value("AbortBtn"), QStringLiteral("Abbrechen"));
        QCOMPARE(dialog.value("MsgBoxLabel"), QStringLiteral("Diese Aktion setzt alle Einstellungen aller\n"
                                                             "Luftschiffe auf die Standardwerte zurück.\n"
                                                             "Vorhandene Modifikationen werden entfernt\n"));
        // "Abbrechen" leaves even the arctic list shown.
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Arcticgas")); // "Abbrechen" changes nothing

        AppFixture::answerNextModal("OKBtn");
        clickPicture("FullResetImage");
        QCOMPARE(ReadFileBytes(app().dataFolder() + "AirShipFull.xml"),
                 ReadFileBytes(app().dataFolder() + "AirShipFullOrg.xml"));
        // After the reset the window goes back to the helium list, with its first line selected
        // and loaded.
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Heliumgas"));
        QCOMPARE(lineNames().first(), QStringLiteral("Mapinguari"));
        QCOMPARE(view()->indexOfTopLevelItem(view()->currentItem()), 0);
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502010"));
        // The Aerolune folder goes; "Other Mod" stays.
        QCOMPARE(QDir(app().modFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"Other Mod"}));
        QVERIFY(!MainForm->valuesChanged() && !MainForm->costsChanged());
    }

    void originalValuesWindow() {
        clickLine(1);
        // The typed speed has to be absent from the window of original values.
        typeInto("ForwardSpeed", "10");
        bool armedShown = true;
        QMap<QString, QString> seen;
        QPoint at;
        AppFixture::onNextModal([&](QWidget* window) {
            armedShown = control(window, "MilitaryShipPointsPanel")->isVisible() ||
                         control(window, "WeaponReloadTimePanel")->isVisible() ||
                         control(window, "WeaponBaseDamagePanel")->isVisible();
            for (const char* name : {"ForwardSpeed", "CraftingTime", "CostSpin3"}) {
                seen.insert(name, control<ValueBox>(window, name)->text());
            }
            for (const char* name : {"CostLabel3", "CostLabel2", "ForwardSpeedMaxValue"}) {
                seen.insert(name, control<QLabel>(window, name)->text());
            }
            seen.insert("detail", control(window, "DetailPanel")->isVisible() ? "yes" : "no");
            seen.insert("cost", control(window, "CostPanel")->isVisible() ? "yes" : "no");
            seen.insert("title", window->windowTitle());
            at = window->pos();
            window->close();
        });
        // The detail picture opens the window of original values with the detail panel and without
        // the cost panel.
        clickPicture("ImagePanelNameDetail");
        QVERIFY(!armedShown);
        QCOMPARE(seen.value("title"), QStringLiteral("Originaldaten"));
        QCOMPARE(seen.value("detail"), QStringLiteral("yes"));
        QCOMPARE(seen.value("cost"), QStringLiteral("no"));
        // The original value 15, not the typed 10, with its knots label.
        QCOMPARE(seen.value("ForwardSpeed"), QStringLiteral("15"));
        QCOMPARE(seen.value("ForwardSpeedMaxValue"), QStringLiteral("ca. 51 kn."));
        // The window opens at a fixed offset from the main window's frame.
        QCOMPARE(at, MainForm->frameGeometry().topLeft() + QPoint(720, 55));
        // The detail picture shows GreenList after the window closed.
        QCOMPARE(label("ImagePanelNameDetail")->pixmap().toImage(),
                 PixmapFromCollection("GreenList", 36, 36).toImage());

        AppFixture::onNextModal([&](QWidget* window) {
            seen.insert("CostLabel3", control<QLabel>(window, "CostLabel3")->text());
            seen.insert("CostSpin3", control<ValueBox>(window, "CostSpin3")->text());
            seen.insert("CostLabel2", control<QLabel>(window, "CostLabel2")->text());
            seen.insert("CraftingTime", control<ValueBox>(window, "CraftingTime")->text());
            seen.insert("cost", control(window, "CostPanel")->isVisible() ? "yes" : "no");
            at = window->pos();
            window->close();
        });
        clickPicture("ImagePanelNameCost");
        QCOMPARE(seen.value("cost"), QStringLiteral("yes"));
        // In the original values, row 3 is empty and row 2 is helium.
        QCOMPARE(seen.value("CostLabel3"), QStringLiteral("keine Auswahl"));
        QCOMPARE(seen.value("CostSpin3"), QStringLiteral("0"));
        QCOMPARE(seen.value("CostLabel2"), QStringLiteral("Helium"));
        QCOMPARE(seen.value("CraftingTime"), QStringLiteral("720"));
        // The cost window opens at another offset than the detail window.
        QCOMPARE(at, MainForm->frameGeometry().topLeft() + QPoint(412, 55));
    }

    // The original-values window looks like the main window and nothing in it can be changed.
    void originalValuesWindowLook() {
        QImage drawn;
        QString font;
        QStringList icons;
        QMap<QString, QString> after;
        // No line is clicked, so the window shows the first line's ship, Mapinguari.
        AppFixture::onNextModal([&](QWidget* window) {
            drawn = window->grab().toImage();
            font = control(window, "CraftingTimeCaption")->font().family();
            for (const char* name : {"CraftingTimeIcon", "StackLimitIcon", "InfluenceCostPointsIcon"}) {
                auto* icon = control<QLabel>(window, name);
                if (icon && icon->isVisible() && !icon->pixmap().isNull())
                    icons.append(name);
            }
            auto* crafting = control<ValueBox>(window, "CraftingTime");
            crafting->setFocus();
            crafting->selectAll();
            // Typed digits, arrows and Page Up must all leave the original values unchanged.
            QTest::keyClicks(crafting, "99");
            QTest::keyClick(crafting, Qt::Key_Up);
            QTest::keyClick(crafting, Qt::Key_PageUp);
            after.insert("CraftingTime", crafting->text());
            auto* amount = control<ValueBox>(window, "CostSpin0");
            amount->setFocus();
            QTest::keyClick(amount, Qt::Key_Up);
            after.insert("CostSpin0", amount->text());
            window->close();
        });
        clickPicture("ImagePanelNameCost");
        // Mapinguari's shipped crafting time and first cost amount.
        QCOMPARE(after.value("CraftingTime"), QStringLiteral("900"));
        QCOMPARE(after.value("CostSpin0"), QStringLiteral("10"));
        QCOMPARE(icons, QStringList({"CraftingTimeIcon", "StackLimitIcon", "InfluenceCostPointsIcon"}));
        QCOMPARE(font, MainForm->font().family());
        // The parchment, not the system's grey: the window's corner shows the main window's backdrop.
        const QImage backdrop = ImageFromCollection("Background", drawn.width(), drawn.height());
        // The pixel at (2, 2) matches the background picture and differs from the system palette's
        // window colour.
        QCOMPARE(drawn.pixelColor(2, 2).rgb(), backdrop.pixelColor(2, 2).rgb());
        QVERIFY(drawn.pixelColor(2, 2) != QApplication::palette().color(QPalette::Window));
    }

    void badDataIsReported_data() {
        AddColumns<QString, QString>("file", "find");
        QTest::addColumn<QString>("replace"); // empty with empty find: the file is removed
        // An empty find removes the file; otherwise find is replaced by replace.
        AddRow("missing original file", "AirShipFullOrg.xml", "", "");
        AddRow("missing catalogue", "ProductList.xml", "", "");
        // Renaming Allicanto's GUID in the working file leaves it without a record.
        AddRow("no record for the GUID", "AirShipFull.xml", "<GUID>2000502012</GUID>",
               "<GUID>2000502099</GUID>");
        AddRow("product not in catalogue", "ProductList.xml", "GUID=\"1010224\"", "GUID=\"4711\"");
        AddRow("speed no number", "AirShipFull.xml", "<ForwardSpeed>13</ForwardSpeed>",
               "<ForwardSpeed>dreizehn</ForwardSpeed>");
        AddRow("crafting time no number", "AirShipFull.xml", "<CraftingTime>840000</CraftingTime>",
               "<CraftingTime>lang</CraftingTime>");
    }

    void badDataIsReported() {
        QFETCH(QString, file);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        // Kolibri loads while the data is intact; the damage then hits the load of Allicanto.
        clickLine(1);
        const QString path = app().dataFolder() + file;
        if (find.isEmpty()) {
            QVERIFY(QFile::remove(path));
        } else {
            QString content = QString::fromUtf8(ReadFileBytes(path));
            QVERIFY(content.contains(find));
            content.replace(find, replace);
            // Written back whole, so the window reads the damaged file on the next load.
            WriteFileAtomically(path, content.toUtf8());
        }
        const QByteArray working = ReadFileBytes(app().dataFolder() + "AirShipFull.xml");
        clickLine(2); // Allicanto
        const QStringList errors = ErrorBoundary::takeCollected();
        // The failing load collects exactly one error naming the file, the GUID or the bad value.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(file) || errors.first().contains("2000502012") ||
                     errors.first().contains("4711") || errors.first().contains("dreizehn") ||
                     errors.first().contains("lang"),
                 qPrintable(errors.first()));
        // No ship counts as loaded after a failed load. The window may show Allicanto's name beside
        // Kolibri's values, and neither a save nor leaving the line may write that into a record.
        clickPicture("SaveBtn");
        QCOMPARE(ErrorBoundary::takeCollected(),
                 QStringList({"Es ist kein Luftschiff vollständig geladen; es gibt nichts zu speichern."}));
        // Queued so that a question would take it; the count below shows none opened.
        AppFixture::answerNextModal("OKBtn"); // "Ja" to a question here would save
        clickLine(3);
        QCOMPARE(AppFixture::dropPendingModalActions(), 1);
        ErrorBoundary::takeCollected();
        // Neither the save nor leaving the line wrote anything.
        QCOMPARE(ReadFileBytes(app().dataFolder() + "AirShipFull.xml"), working);
        // The window stays usable: the gas pictures still switch and load.
        QVERIFY(MainForm->isVisible());
        clickPicture("ArcticGasImage");
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Arcticgas"));
        // Any error from loading the arctic list on the damaged data is dropped before cleanup.
        ErrorBoundary::takeCollected();
    }

    // A box that is no number, or an empty ship name, stops the save before anything is written; the
    // message names the empty field.
    void badBoxesStopTheSave_data() {
        AddColumns<QString, QString, QString>("box", "typed", "message");
        AddRow("empty crafting time", "CraftingTime", "",
               "Das Feld „Bauzeit (sek.)“ ist leer. Bitte einen Wert eintragen; gespeichert wurde nichts.");
        AddRow("empty speed", "ForwardSpeed", "",
               "Das Feld „Geschwindigkeit“ ist leer. Bitte einen Wert eintragen; gespeichert wurde nichts.");
        AddRow("empty influence", "InfluenceCostPoints", "",
               "Das Feld „Einflusspunkte“ ist leer. Bitte einen Wert eintragen; gespeichert wurde nichts.");
        AddRow(
            "empty factor", "CargoFullFactor", "",
            "Das Feld „Frachtverlangsamung“ ist leer. Bitte einen Wert eintragen; gespeichert wurde nichts.");
        // A name of blanks counts as empty.
        AddRow("name of blanks", "ShipNameEdit", "   ",
               "Das Feld „Schiffsname“ ist leer. Bitte einen Namen eintragen; gespeichert wurde nichts.");
    }

    void badBoxesStopTheSave() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        clickLine(1);
        // The StackLimit edit makes a change pending, so the save does not stop for lack of
        // changes.
        typeInto("StackLimit", "60");
        if (box == QLatin1String("ShipNameEdit")) {
            auto* name = control<QLineEdit>(MainForm, box);
            name->selectAll();
            QTest::keyClicks(name, typed);
        } else {
            typeInto(box, typed);
        }
        const QByteArray before = ReadFileBytes(app().dataFolder() + "AirShipFull.xml");
        clickPicture("SaveBtn");
        QCOMPARE(ErrorBoundary::takeCollected(), QStringList({message}));
        QCOMPARE(ReadFileBytes(app().dataFolder() + "AirShipFull.xml"), before);
        // The refused save keeps the edits pending.
        QVERIFY(MainForm->valuesChanged()); // the edits are still pending
    }
};

// The main comes from tests/support/WindowTestMain.h; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
SKYLATHE_WINDOW_TEST_MAIN(TestEditorWindows)
#include "test_editor_windows.moc"
