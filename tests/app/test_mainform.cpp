/*
 * Checks the program's main window through Qt Test, each test building its own AppFixture,
 * starting it and then inspecting the global MainForm and the child widgets the fixture finds by
 * object name. Data-driven tests declare their columns and rows in a matching _data slot and read
 * them with QFETCH or QTEST. Many tests drive the window as a user would, with key clicks, mouse
 * presses and hovering, and then compare texts, geometry, grabbed pixels or folder snapshots taken
 * before and after. A few inject a game-running check or queue answers for modal dialogs, and
 * these must be set up before the action that uses them.
 */
#include "app/Forms.h"
#include "app/MainFormUnit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DataRows.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WindowTestMain.h"
#include "ui/PictureLabel.h"
#include "ui/ValueBox.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTreeWidget>

// Every slot is a separate Qt test, and none relies on state left by another, because each one
// starts a fresh AppFixture.
class TestMainForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives an expected geometry, which is relative to the widget's parent; rows after
    // the in-panel note are therefore in their panel's coordinates, not the window's.
    void controlsAtTheirPlaces_data() {
        // AddRow's first argument names the data row and the remaining ones fill these columns in
        // order, as the direct QTest::addRow call in the loop below shows.
        AddColumns<QString, QRect>("name", "rect");
        AddRow("HeliumGasImage", "HeliumGasImage", QRect(17, 55, 100, 100));
        AddRow("ArcticGasImage", "ArcticGasImage", QRect(17, 161, 100, 100));
        AddRow("YardImage", "YardImage", QRect(16, 396, 100, 100));
        AddRow("VelmoraImage", "VelmoraImage", QRect(8, 524, 116, 42));
        AddRow("ShipNameEdit", "ShipNameEdit", QRect(423, 56, 304, 21));
        AddRow("Shape1", "Shape1", QRect(493, 86, 142, 141));
        AddRow("ShipIconImage", "ShipIconImage", QRect(507, 88, 118, 118));
        AddRow("ShipTypImage", "ShipTypImage", QRect(595, 186, 36, 36));
        AddRow("SingleResetImage", "SingleResetImage", QRect(659, 131, 44, 44));
        AddRow("ShipInfoMemo", "ShipInfoMemo", QRect(423, 233, 304, 114));
        AddRow("HelpShape", "HelpShape", QRect(423, 367, 302, 213));
        AddRow("HelpHeaderLabel", "HelpHeaderLabel", QRect(428, 372, 291, 21));
        AddRow("HelpLabel", "HelpLabel", QRect(428, 396, 291, 178));
        AddRow("Version", "Version", QRect(163, 616, 200, 17));
        AddRow("VelmoraLabel", "VelmoraLabel", QRect(8, 642, 719, 17));
        AddRow("ImagePanelNameCost", "ImagePanelNameCost", QRect(1004, 16, 36, 36));
        AddRow("ImagePanelNameDetail", "ImagePanelNameDetail", QRect(1309, 16, 36, 36));
        // Cost panels stack at 42-pixel intervals with a height of 41, leaving a one-pixel gap: i
        // = 0 gives y 56 and i = 6 gives y 308, so the next panel down (InfluenceCostPointsPanel)
        // starts at 371.
        for (int i = 0; i < 7; ++i)
            QTest::addRow("CostPanel%d", i)
                << QStringLiteral("CostPanel%1").arg(i) << QRect(748, 56 + 42 * i, 304, 41);
        AddRow("InfluenceCostPointsPanel", "InfluenceCostPointsPanel", QRect(748, 371, 304, 41));
        AddRow("CraftingTimePanel", "CraftingTimePanel", QRect(748, 413, 304, 41));
        AddRow("StacklimitPanel", "StacklimitPanel", QRect(748, 455, 304, 41));
        AddRow("SocketCountPanel", "SocketCountPanel", QRect(748, 497, 304, 41));
        AddRow("SlotCountPanel", "SlotCountPanel", QRect(748, 539, 304, 41));
        AddRow("ForwardSpeedPanel", "ForwardSpeedPanel", QRect(1056, 56, 304, 83));
        AddRow("CargoFullFactorPanel", "CargoFullFactorPanel", QRect(1056, 140, 304, 41));
        AddRow("SessionTransferSpeedFactorPanel", "SessionTransferSpeedFactorPanel",
               QRect(1058, 182, 304, 41));
        AddRow("TradeShipPointsPanel", "TradeShipPointsPanel", QRect(1056, 224, 304, 41));
        AddRow("Panel1", "Panel1", QRect(1058, 266, 304, 41));
        AddRow("ShipMaintenancePanel", "ShipMaintenancePanel", QRect(1056, 308, 304, 41));
        AddRow("BombarderPanel", "BombarderPanel", QRect(1056, 371, 304, 41));
        AddRow("WeaponMaxHitPointsPanel", "WeaponMaxHitPointsPanel", QRect(1056, 413, 304, 41));
        AddRow("WeaponReloadTimePanel", "WeaponReloadTimePanel", QRect(1056, 455, 304, 41));
        AddRow("WeaponBaseDamagePanel", "WeaponBaseDamagePanel", QRect(1056, 497, 304, 41));
        AddRow("MilitaryShipPointsPanel", "MilitaryShipPointsPanel", QRect(1058, 540, 304, 41));
        AddRow("AddGasBuffToMinesBtn", "AddGasBuffToMinesBtn", QRect(1058, 587, 304, 36));
        AddRow("SaveBtn", "SaveBtn", QRect(746, 629, 150, 36));
        AddRow("CreateModBtn", "CreateModBtn", QRect(902, 629, 150, 36));
        AddRow("CloseBtn", "CloseBtn", QRect(1058, 629, 304, 36));
        AddRow("ShipView", "ShipView", QRect(132, 54, 281, 524));
        // inside a panel
        AddRow("ForwardSpeed", "ForwardSpeed", QRect(40, 10, 80, 23));
        AddRow("ForwardSpeedDot", "ForwardSpeedDot", QRect(290, 3, 12, 36));
        AddRow("CargoFullFactorDOt", "CargoFullFactorDOt", QRect(290, 3, 12, 36));
        AddRow("StackLimitIcon", "StackLimitIcon", QRect(2, 3, 36, 36));
        AddRow("AirShipImage", "AirShipImage", QRect(1540, 360, 128, 128));
    }

    // A missing widget fails with its name as the message before the geometry comparison would
    // dereference a null pointer.
    void controlsAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        AppFixture app;
        QVERIFY(app.start());
        QWidget* control = AppFixture::findWidget(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), rect);
    }

    // Equal minimum and maximum sizes with no maximize or minimize hints make the window fixed in
    // size; frameGeometry includes the window frame, so 1390x716 is the outer size.
    void windowIsFixed() {
        AppFixture app;
        QVERIFY(app.start());
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Skylathe"));
        QCOMPARE(MainForm->frameGeometry().size(), QSize(1390, 716));
        QCOMPARE(MainForm->minimumSize(), MainForm->maximumSize());
        QVERIFY(!(MainForm->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(MainForm->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(MainForm->palette().color(QPalette::Window), QColor(236, 210, 164));
        // The game notice and the speed dot start hidden; the notice appears only when the game is
        // detected, as gameWatchShowsLabel checks.
        QVERIFY(!AppFixture::findWidget("VelmoraLabel")->isVisible());
        QVERIFY(!AppFixture::findWidget("ForwardSpeedDot")->isVisible());
        QCOMPARE(AppFixture::find<QLabel>("VelmoraLabel")->text(),
                 QStringLiteral(
                     "Das Spiel ist aktiv. Änderungen an den Modifikationen zeigen erst Wirkung nach einem "
                     "erneuten Spielstart."));
        QCOMPARE(AppFixture::find<QLabel>("Version")->text(), QStringLiteral("18.3.7.3"));
        QCOMPARE(AppFixture::find<QPushButton>("MakeData")->text(), QStringLiteral("MakeData"));
        // takeErrors drains the errors collected during start, so an empty result means loading
        // reported nothing.
        QVERIFY(app.takeErrors().isEmpty());
    }

    // Counts the icon labels of the main window and requires each to show a 36x36 picture; exactly
    // 16 such labels are expected.
    void panelIconsShown() {
        AppFixture app;
        QVERIFY(app.start());
        const QList<QLabel*> labels = MainForm->findChildren<QLabel*>();
        int icons = 0;
        for (const QLabel* label : labels) {
            // The main window's own: the original-values window it owns has icons of the same names.
            if (!label->objectName().endsWith(QLatin1String("Icon")) || label->window() != MainForm)
                continue;
            ++icons;
            QVERIFY2(!label->pixmap().isNull(), qPrintable(label->objectName()));
            QCOMPARE(label->pixmap().size(), QSize(36, 36));
        }
        QCOMPARE(icons, 16);
        QVERIFY(app.takeErrors().isEmpty());
    }

    // One row per ValueBox lists its range, small and large step sizes, decimals, maximum text
    // length and whether a held arrow repeats.
    void valueBoxes_data() {
        AddColumns<QString, double, double, double, double, int, int, bool>(
            "name", "minimum", "maximum", "smallStep", "largeStep", "decimals", "maxLength", "repeat");
        AddRow("ForwardSpeed", "ForwardSpeed", 0.1, 125.0, 0.1, 1.0, 2, 4, true);
        AddRow("CargoFullFactor", "CargoFullFactor", 0.1, 1.0, 0.1, 1.0, 1, 3, true);
        AddRow("SessionTransferSpeedFactor", "SessionTransferSpeedFactor", 0.1, 5.0, 0.1, 0.5, 1, 3, true);
        AddRow("TradeShipPoints", "TradeShipPoints", 0.0, 250.0, 1.0, 5.0, 0, 3, true);
        AddRow("AirShipPoints", "AirShipPoints", 0.0, 250.0, 1.0, 5.0, 0, 3, true);
        AddRow("ShipMaintenance", "ShipMaintenance", 1.0, 2500.0, 1.0, 10.0, 0, 4, true);
        AddRow("CraftingTime", "CraftingTime", 30.0, 1200.0, 10.0, 60.0, 0, 4, true);
        AddRow("SlotCount", "SlotCount", 0.0, 8.0, 1.0, 1.0, 0, 1, true);
        AddRow("SocketCount", "SocketCount", 0.0, 4.0, 1.0, 1.0, 0, 1, true);
        AddRow("StackLimit", "StackLimit", 50.0, 500.0, 10.0, 50.0, 0, 8, true);
        AddRow("InfluenceCostPoints", "InfluenceCostPoints", 0.0, 50.0, 1.0, 5.0, 0, 3, true);
        AddRow("CostSpin6", "CostSpin6", 0.0, 250.0, 1.0, 10.0, 0, 3, true);
        AddRow("WeaponMaxHitpoints", "WeaponMaxHitpoints", 250.0, 25000.0, 10.0, 250.0, 0, 5, true);
        AddRow("BombarderShafts", "BombarderShafts", 0.0, 5.0, 1.0, 1.0, 0, 1, false);
        AddRow("WeaponReloadTime", "WeaponReloadTime", 5.0, 125.0, 1.0, 5.0, 0, 3, false);
        AddRow("WeaponBaseDamage", "WeaponBaseDamage", 0.0, 5000.0, 1.0, 100.0, 0, 4, false);
        AddRow("MilitaryAirShipPoints", "MilitaryAirShipPoints", 0.0, 250.0, 1.0, 5.0, 0, 3, true);
    }

    void valueBoxes() {
        QFETCH(QString, name);
        AppFixture app;
        QVERIFY(app.start());
        auto* box = AppFixture::find<ValueBox>(name);
        QVERIFY(box);
        // QTEST compares the value with the column of that name in the current data row, so only
        // the name needs an explicit QFETCH.
        QTEST(box->minimum(), "minimum");
        QTEST(box->maximum(), "maximum");
        QTEST(box->smallStep(), "smallStep");
        QTEST(box->largeStep(), "largeStep");
        QTEST(box->decimals(), "decimals");
        QTEST(box->maxLength(), "maxLength");
        QTEST(box->autoRepeat(), "repeat");
        QCOMPARE(box->geometry().size(), QSize(80, 23));
    }

    // Steps StackLimit (range 50 to 500, small step 10, large step 50) by keys: 50 Up gives 60,
    // PageUp gives 110, PageDown gives 60, and the two Downs give 50 and then stay at the minimum.
    void stepping() {
        AppFixture app;
        QVERIFY(app.start());
        auto* box = AppFixture::find<ValueBox>("StackLimit");
        QSignalSpy changed(box, &ValueBox::changed);
        box->setText(QStringLiteral("50"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QStringLiteral("60"));
        QTest::keyClick(box, Qt::Key_PageUp);
        QCOMPARE(box->text(), QStringLiteral("110"));
        QTest::keyClick(box, Qt::Key_PageDown);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->text(), QStringLiteral("50")); // kept at the minimum
        // Five key presses change the value four times (the last Down changes nothing), so at
        // least four change signals are expected.
        QVERIFY(changed.count() >= 4);

        // Typing is limited to the box's characters; a load is not.
        auto* slots = AppFixture::find<ValueBox>("SlotCount");
        // Emptying the box first means the typed characters alone make up the text.
        slots->setText(QString());
        slots->setFocus();
        QTest::keyClicks(slots, QStringLiteral("57"));
        // SlotCount has a maximum length of 1, so of "57" only the 5 is kept.
        QCOMPARE(slots->text(), QStringLiteral("5"));
        auto* factor = AppFixture::find<ValueBox>("CargoFullFactor");
        factor->setText(QStringLiteral("0.5"));
        factor->setFocus();
        QTest::keyClick(factor, Qt::Key_Up);
        // With one decimal and a small step of 0.1, 0.5 becomes 0.6, which also checks that
        // fractional steps show no rounding residue.
        QCOMPARE(factor->text(), QStringLiteral("0.6"));
    }

    // Each row types characters into a box under a given default locale and gives the text
    // expected both while typing and after leaving the box.
    void typedFraction_data() {
        AddColumns<QString, QString, QString, QString>("name", "locale", "typed", "shown");
        AddRow("cargo German", "CargoFullFactor", "de_DE", "0,5", "0,5");
        AddRow("cargo English", "CargoFullFactor", "en_US", "0.4", "0.4");
        // CargoFullFactor allows one decimal and three characters, so the second 5 of "0,55" is
        // refused.
        AddRow("cargo too long", "CargoFullFactor", "de_DE", "0,55", "0,5");
        AddRow("session German", "SessionTransferSpeedFactor", "de_DE", "2,5", "2,5");
        AddRow("session English", "SessionTransferSpeedFactor", "en_US", "0.4", "0.4");
        // The other decimal sign, as another keyboard layout or the keypad gives it, is the system's.
        AddRow("comma where a point is written", "SessionTransferSpeedFactor", "en_US", "2,5", "2.5");
        AddRow("point where a comma is written", "CargoFullFactor", "de_DE", "0.5", "0,5");
        // Only the first separator is accepted, so the trailing comma is dropped and the kept one
        // is shown as the locale's point.
        AddRow("a second sign", "SessionTransferSpeedFactor", "en_US", "2,5,", "2.5");
        // A box of whole numbers takes neither.
        AddRow("sign in a whole number", "CostSpin1", "de_DE", "1,2.", "12");
        // Digits of other scripts would be taken by the box, but saved as nothing or as 0.
        AddRow("full-width digits", "CostSpin1", "de_DE", "１２", "");
        AddRow("Arabic-Indic digits", "SlotCount", "de_DE", "٣", "");
    }

    // A factor box holds every value of its range as typed, separator included; a box takes the digits
    // 0-9 only.
    void typedFraction() {
        QFETCH(QString, name);
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // A default-constructed QLocale is the current default, so it is captured before being
        // replaced; the scope guard restores it even when a QVERIFY returns early, keeping later
        // tests in the original locale.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        AppFixture app;
        QVERIFY(app.start());
        auto* box = AppFixture::find<ValueBox>(name);
        box->setText(QString());
        box->setFocus();
        for (const QChar ch : typed) // also characters beyond Latin-1, as a keyboard layout sends them
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCOMPARE(box->text(), shown);
        // Tab moves the focus away, and the second comparison shows that leaving the box keeps the
        // text unchanged rather than reformatting or clearing it.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->text(), shown);
    }

    // The first three boxes must step exactly once per press; SlotCount must keep stepping while
    // the arrow is held.
    void heldArrow_data() {
        AddColumns<QString, QString, QString, bool>("name", "start", "afterOneStep", "repeats");
        AddRow("BombarderShafts", "BombarderShafts", "0", "1", false);
        AddRow("WeaponReloadTime", "WeaponReloadTime", "20", "21", false);
        AddRow("WeaponBaseDamage", "WeaponBaseDamage", "100", "101", false);
        AddRow("SlotCount", "SlotCount", "0", "1", true);
    }

    // Holds the up arrow with the mouse while the event loop runs, as a user holding the button does.
    void heldArrow() {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, afterOneStep);
        QFETCH(bool, repeats);
        AppFixture app;
        QVERIFY(app.start());
        // The weapon panels belong to the armed ships: "Kolibri (bewaffnet)".
        auto* view = AppFixture::find<QTreeWidget>("ShipView");
        // Top-level item 6 is taken to be an armed ship, which the check of its second column
        // confirms; clicking it shows the weapon panels so that their boxes are visible and can be
        // pressed.
        QTreeWidgetItem* armed = view->topLevelItem(6);
        QVERIFY(armed->text(1).contains(QStringLiteral("bewaffnet")));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(armed).center());
        auto* box = AppFixture::find<ValueBox>(name);
        QVERIFY(box && box->isVisible());
        box->setText(start);

        // The style option is filled as for a spin box with both directions enabled, so
        // subControlRect returns the up button's area as the style draws it for this box; its
        // centre is where the mouse is pressed.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = box->buttonSymbols();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        option.frame = box->hasFrame();
        const QPoint up =
            box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box).center();
        QTest::mousePress(box, Qt::LeftButton, {}, up);
        // A press steps once at once, so the text after one step can be checked before any repeat
        // could happen.
        QCOMPARE(box->text(), afterOneStep);
        if (repeats) {
            // SlotCount starts at 0 and one step gives 1, so a value above 1 within ten seconds
            // proves that the held press repeated.
            QTRY_VERIFY_WITH_TIMEOUT(box->value() > 1, 10000);
        } else {
            // For non-repeating boxes, 1.5 seconds of held press must still show only the single
            // step, and releasing the button must not add another.
            QTest::qWait(1500);
            QCOMPARE(box->text(), afterOneStep);
        }
        QTest::mouseRelease(box, Qt::LeftButton, {}, up);
        if (!repeats)
            QCOMPARE(box->text(), afterOneStep);
    }

    // Hovering controls in turn fills the help header and text; a control with no help of its own
    // leaves the header as it was, which is why SlotCount still shows the save header.
    void hoverHelp() {
        AppFixture app;
        QVERIFY(app.start());
        auto* header = AppFixture::find<QLabel>("HelpHeaderLabel");
        auto* text = AppFixture::find<QLabel>("HelpLabel");

        AppFixture::hover(AppFixture::findWidget("SaveBtn"));
        QCOMPARE(header->text(), QStringLiteral("Speichern"));
        AppFixture::hover(AppFixture::findWidget("SlotCount"));
        QCOMPARE(header->text(), QStringLiteral("Speichern"));
        AppFixture::hover(AppFixture::findWidget("ForwardSpeed"));
        QCOMPARE(header->text(), QStringLiteral("Steuerelemente"));
        // The point (200, 5) lies in the panel's free area, not on its value box, so the panel's
        // own help is shown.
        AppFixture::hover(AppFixture::findWidget("ForwardSpeedPanel"), QPoint(200, 5));
        QCOMPARE(header->text(), QStringLiteral("Schiffsgeschwindigkeit"));
        AppFixture::hover(AppFixture::findWidget("ForwardSpeedIcon"));
        QCOMPARE(header->text(), QStringLiteral("Schiffsgeschwindigkeit"));

        AppFixture::hover(AppFixture::findWidget("SingleResetImage"));
        const QString single = text->text();
        QCOMPARE(header->text(), QStringLiteral("Zurücksetzen"));
        AppFixture::hover(AppFixture::findWidget("FullResetImage"));
        QCOMPARE(header->text(), QStringLiteral("Zurücksetzen"));
        // Both reset pictures share the header but must show different explanations.
        QVERIFY(text->text() != single);

        // This point of the central widget is on no control with help, so the header is emptied
        // and the text shows just two line breaks.
        AppFixture::hover(MainForm->centralWidget(), QPoint(380, 690));
        QCOMPARE(header->text(), QString());
        QCOMPARE(text->text(), QStringLiteral("\n\n"));
    }

    // Changing a value and then cancelling at the close prompt must leave the program folder
    // byte-for-byte unchanged and create nothing in the mod folder.
    void closeWithoutSavingWritesNothing() {
        AppFixture app;
        QVERIFY(app.start());
        const auto before = snapshot(app.programFolder());
        AppFixture::find<ValueBox>("SlotCount")->stepBy(1);
        QVERIFY(MainForm->valuesChanged());
        // The answer is queued before the click because the prompt opened by Close is modal and
        // would otherwise block the test.
        AppFixture::answerNextModal(QStringLiteral("AbortBtn"));
        AppFixture::click("CloseBtn");
        // The window is hidden asynchronously after the dialog, so the check retries;
        // valuesChanged must then be reset.
        QTRY_VERIFY(!MainForm->isVisible());
        QVERIFY(!MainForm->valuesChanged());
        QCOMPARE(snapshot(app.programFolder()), before);
        QVERIFY(snapshot(app.modFolder()).isEmpty());
    }

    // With an empty data folder, the window must still open with an empty ship list, report an
    // error that first names AirShipShort.xml, and not create Help.xml.
    void emptyDataFolderStillOpens() {
        AppFixture app(AppFixture::Data::EmptyFolder);
        QVERIFY(app.start());
        QVERIFY(MainForm->isVisible());
        QCOMPARE(AppFixture::find<QTreeWidget>("ShipView")->topLevelItemCount(), 0);
        const QStringList errors = app.takeErrors();
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.first().contains(QStringLiteral("AirShipShort.xml")), qPrintable(errors.join('\n')));
        QVERIFY(!QFileInfo::exists(app.dataFolder() + QStringLiteral("Help.xml"))); // nothing unpacked
    }

    // The help file is either removed or replaced with truncated XML before the application
    // starts.
    void brokenHelpFileStillOpens_data() {
        AddColumns<QByteArray, bool>("content", "remove");
        AddRow("missing", QByteArray(), true);
        AddRow("damaged", QByteArray("<Texts><Text><GUID>107"), false);
    }

    void brokenHelpFileStillOpens() {
        QFETCH(QByteArray, content);
        QFETCH(bool, remove);
        AppFixture app;
        const QString help = app.dataFolder() + QStringLiteral("Help.xml");
        QFile::remove(help);
        if (!remove) {
            // The QFile closes when the block ends, so the written bytes are on disk before start
            // reads them.
            QFile file(help);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(app.start());
        QVERIFY(MainForm->isVisible());
        AppFixture::hover(AppFixture::findWidget("SaveBtn"));
        // Without usable help data, hovering a control leaves the header empty instead of failing
        // to open.
        QCOMPARE(AppFixture::find<QLabel>("HelpHeaderLabel")->text(), QString());
    }

    void gameWatchShowsLabel() {
        AppFixture app;
        bool running = false;
        // The injected check is set before start so that the window's game watch uses it from the
        // first look; it reports the game only while the flag is set and only for that executable
        // name.
        TMainForm::SetGameRunningCheckForTests(
            [&running](const QString& name) { return running && name == QStringLiteral("Velmora.exe"); });
        QVERIFY(app.start());
        auto* label = AppFixture::findWidget("VelmoraLabel");
        QTest::qWait(120);
        QVERIFY(!label->isVisible());
        running = true;
        // The 500 ms timeouts limit how long the notice may take to follow the flag in either
        // direction.
        QTRY_VERIFY_WITH_TIMEOUT(label->isVisible(), 500);
        running = false;
        QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 500);
    }

    // Minimized, the window looks for the game not once; restored, the notice is in its very first picture.
    void gameWatchRestsWhileMinimized() {
        AppFixture app;
        int looks = 0;
        bool running = false;
        // Each call counts as one look, so the number of looks shows whether the watch is running.
        TMainForm::SetGameRunningCheckForTests([&](const QString&) {
            ++looks;
            return running;
        });
        QVERIFY(app.start());
        QTRY_VERIFY(looks > 0);
        auto* label = AppFixture::findWidget("VelmoraLabel");
        // Counts dark red pixels in the notice's area of a grab of the main window, which tells
        // whether the notice is actually drawn, not only marked visible.
        const auto redInNotice = [label] {
            const QRect area(label->mapTo(MainForm, QPoint(0, 0)), label->size());
            return AppFixture::countPixels(MainForm->grab(area).toImage(), qRgb(128, 0, 0));
        };
        QCOMPARE(redInNotice(), 0);

        MainForm->showMinimized();
        // Resetting the count after minimizing ignores looks made before, so the 300 ms wait shows
        // that no looks happen while minimized.
        looks = 0;
        running = true;
        QTest::qWait(300);
        QCOMPARE(looks, 0);

        MainForm->showNormal();
        // Restoring makes exactly one look right away, and the notice is already red in the first
        // grab; the later retry checks that regular looks resume.
        QCOMPARE(looks, 1);
        QVERIFY(redInNotice() > 50);
        QTRY_VERIFY(looks > 2);
    }

    // The window starts with the keyboard in the ship list. The data preparation's button lies outside the
    // window: first in the tab chain, but the first key a user presses must not rebuild the data files.
    void firstKeysStayInTheShipList() {
        AppFixture app;
        QVERIFY(app.start());
        // The game files are copied into ORG/ so that the data preparation would have input and
        // would visibly change the data folder if it were triggered.
        const QString original = app.programFolder() + QStringLiteral("ORG/");
        QVERIFY(QDir().mkpath(original));
        for (const char* name : {"AirShip.xml", "WarAirShip.xml", "texts_german.xml"})
            QVERIFY(QFile::copy(QStringLiteral(SKYLATHE_SOURCE_DIR "/tests/data/preparation/game/") + name,
                                original + name));
        const auto before = snapshot(app.dataFolder());
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        QCOMPARE(QApplication::focusWidget(), AppFixture::findWidget("ShipView"));
        // Space, Return and Enter are all pressed into the focused ship list; the unchanged data
        // folder shows that none of them reached the preparation button.
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(snapshot(app.dataFolder()), before);
        QCOMPARE(MainForm->currentShipGuid(), QStringLiteral("2000502010"));
    }

    // The pictures that act as buttons are reached with Tab between the existing stops, whose order stays,
    // show a focus frame, carry a German name for assistive technology and answer Space and Enter.
    void picturesByKeyboard() {
        AppFixture app;
        QVERIFY(app.start());
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        const QStringList pictures = {"HeliumGasImage",      "ArcticGasImage",   "SingleResetImage",
                                      "FullResetImage",      "HelpImage",        "ImagePanelNameCost",
                                      "ChangeCostImage0",    "ChangeCostImage1", "ChangeCostImage2",
                                      "ImagePanelNameDetail"};
        const QStringList existing = {"MakeData",     "ShipView",     "ShipNameEdit",
                                      "ShipInfoMemo", "CostSpin0",    "CostSpin1",
                                      "CostSpin2",    "CostSpin3",    "InfluenceCostPoints",
                                      "CraftingTime", "ForwardSpeed", "AddGasBuffToMinesBtn",
                                      "SaveBtn",      "CreateModBtn", "CloseBtn"};
        AppFixture::findWidget("MakeData")->setFocus();
        QStringList chain;
        // Walks the tab chain from MakeData, stopping when focus comes back to it; the 80-step
        // limit ends the loop if the chain never closes.
        for (int i = 0; i < 80; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (!chain.isEmpty() && focus->objectName() == QLatin1String("MakeData"))
                break;
            chain.append(focus->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(chain.first(), QStringLiteral("MakeData"));
        QStringList seenExisting;
        // Filtering the chain down to the existing stops and comparing it with the full list
        // proves that they are all present and in their old order.
        for (const QString& name : chain)
            if (existing.contains(name))
                seenExisting.append(name);
        QCOMPARE(seenExisting, existing);
        for (const QString& name : pictures)
            QVERIFY2(chain.contains(name), qPrintable(name + " not in " + chain.join(' ')));
        QVERIFY(chain.indexOf("HeliumGasImage") < chain.indexOf("ShipView"));
        QVERIFY(chain.indexOf("CostSpin0") < chain.indexOf("ChangeCostImage0"));
        QVERIFY(!chain.contains("ChangeCostImage3")); // the lift-gas row's arrow is disabled

        QWidget* layout = AppFixture::findWidget("centralwidget");
        for (const QString& name : pictures) {
            QWidget* picture = AppFixture::findWidget(name);
            QVERIFY(!picture->accessibleName().isEmpty());
            // The picture's area in central-widget coordinates is grabbed once while MakeData has
            // focus and once with the picture focused.
            const QRect area(picture->mapTo(layout, QPoint(0, 0)), picture->size());
            AppFixture::findWidget("MakeData")->setFocus();
            const QImage before = layout->grab(area).toImage();
            picture->setFocus(Qt::TabFocusReason);
            QVERIFY(picture->hasFocus());
            const QImage focused = layout->grab(area).toImage();
            int frame = 0;
            // Pixel row 1 is where the focus frame is expected; more than a third of its pixels in
            // the frame colour, together with a changed image, counts as a drawn frame.
            for (int x = 0; x < focused.width(); ++x)
                frame += focused.pixelColor(x, 1) == PictureLabel::focusFrameColor() ? 1 : 0;
            QVERIFY2(before != focused && frame > focused.width() / 3, qPrintable(name));
        }
        QCOMPARE(AppFixture::findWidget("ArcticGasImage")->accessibleName(),
                 QStringLiteral("Arktisgas-Luftschiffe anzeigen"));

        // Space and Enter act as the click does; a click leaves the focus where it was.
        QWidget* arctic = AppFixture::findWidget("ArcticGasImage");
        arctic->setFocus(Qt::TabFocusReason);
        QTest::keyClick(arctic, Qt::Key_Space);
        // Space on the focused arctic picture switches the gas type just as a click would; Return
        // on helium switches it back.
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Arcticgas"));
        QWidget* helium = AppFixture::findWidget("HeliumGasImage");
        helium->setFocus(Qt::TabFocusReason);
        QTest::keyClick(helium, Qt::Key_Return);
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Heliumgas"));
        AppFixture::findWidget("SaveBtn")->setFocus();
        // A mouse click on a picture changes the gas type but must leave the focus on SaveBtn.
        AppFixture::click("ArcticGasImage");
        QCOMPARE(MainForm->currentGasType(), QStringLiteral("Arcticgas"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("SaveBtn"));
        QMap<QString, QString> texts;
        // The queued answer records the dialog's texts, among them the window's class under
        // "window", and presses its OK button.
        AppFixture::answerNextModal("OKBtn", &texts);
        QWidget* help = AppFixture::findWidget("HelpImage");
        help->setFocus(Qt::TabFocusReason);
        // Keypad Enter comes with the keypad modifier; it must open the info window like a click.
        QTest::keyClick(help, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(texts.value("window"), QStringLiteral("TInfoForm"));
        // Zero pending actions means the queued answer was used by the dialog that Enter opened.
        QCOMPARE(AppFixture::dropPendingModalActions(), 0);
        QVERIFY(app.takeErrors().isEmpty());
    }
};

// The moc include that follows is required because this .cpp file declares a Q_OBJECT class.
SKYLATHE_WINDOW_TEST_MAIN(TestMainForm)
#include "test_mainform.moc"
