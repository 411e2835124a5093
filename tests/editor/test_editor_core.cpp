/*
 * Unit tests of the editor core without any window: they read the ship index, look up products in
 * the catalogue, read a ship record's values and cost rows, save edits back and reset one record
 * or all files. Every test that writes works on a DataFolder, a temporary copy of the fixture
 * files, so the fixture itself is never changed and expected files can be compared byte for byte.
 * Tests that depend on the decimal separator set QLocale's default themselves, and cleanup puts it
 * back to C after each test function. Failure tests check both that a SkylatheError is thrown and
 * that the working file keeps its bytes.
 */
#include "data/Error.h"
#include "data/TextFile.h"
#include "data/Xml.h"
#include "editor/ProductCatalogue.h"
#include "editor/ShipIndex.h"
#include "editor/ShipRecord.h"
#include "editor/ShipReset.h"
#include "editor/ShipSave.h"
#include "tests/support/DataRows.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Folder of input files that DataFolder copies. The path is built by pasting the
// SKYLATHE_TEST_DATA literal before the suffix, so the macro has to expand to a string literal.
const QString kFixture = QStringLiteral(SKYLATHE_TEST_DATA "/fixture/");
// Folder of the files a save is expected to produce, compared whole against the saved working
// file.
const QString kExpected = QStringLiteral(SKYLATHE_TEST_DATA "/expected/");
// GUIDs of the three records that the working fixture AirShipFull.xml holds; assetOrder returns
// exactly these three after a reset.
const QString kKolibri = QStringLiteral("2000502011");
const QString kBoreas = QStringLiteral("2000502018");
const QString kKolibriArmed = QStringLiteral("2000502016");

// A data folder holding copies of the fixture files.
struct DataFolder {
    // Declared before path, so it is constructed first: path's initializer reads dir.path(). The
    // folder and its files go away when the DataFolder is destroyed.
    QTemporaryDir dir;
    QString path;
    // The trailing slash lets callers append a bare file name, and it is also the form SaveShip
    // and the reset functions receive as their data folder.
    DataFolder() : path(dir.path() + QLatin1Char('/')) {
        // QDir::Files copies only plain files, so the folder ends up holding exactly the fixture's
        // files; failedSaveLeavesTheFile counts them.
        for (const QString& name : QDir(kFixture).entryList(QDir::Files)) {
            QFile::copy(kFixture + name, path + name);
            // Makes each copy readable and writable by the owner, so saves into it can succeed
            // whatever permissions the fixture file had.
            QFile::setPermissions(path + name, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    QString file(const QString& name) const { return path + name; }
    // Reads the file from disk at each call, so it shows the state after the last save or reset.
    QByteArray bytes(const QString& name) const { return ReadFileBytes(file(name)); }
};

// Kolibri as the detail view would hand it over: every box filled, some rows changed.
ShipEdits kolibriEdits() {
    // Row 2 holds helium (840) and stays the lift-gas row; the liftGas and armed-ship tests
    // replace it. Rows 1 and 3 carry the emptied-amount and removed-product cases the save has to
    // handle.
    ShipEdits e;
    // The markup characters in the name check that the save escapes text rather than writing it as
    // XML.
    e.name = QStringLiteral("Kolibri <Neu> & schnell");
    // Line breaks and a trailing newline check how the description is written; the expected file
    // holds the result.
    e.description = QStringLiteral("Erste Zeile\nZweite Zeile\n");
    e.costs[0] = {QStringLiteral("838"), QStringLiteral("30")};
    e.costs[1] = {QStringLiteral("1010210"), QString()}; // emptied amount box
    e.costs[2] = {QStringLiteral("840"), QStringLiteral("20")};
    e.costs[3] = {QStringLiteral("0"), QStringLiteral("5")}; // product removed
    e.costs[4] = {QStringLiteral("1010219"), QStringLiteral("12")};
    e.influenceCostPoints = QStringLiteral("3");
    // ForwardSpeed and SessionTransferSpeedFactor use a comma, CargoFullFactor a point: the save
    // has to take both separators. The weapon values are filled although Kolibri is unarmed;
    // armedShipWritesItsWeapons uses the same edits for an armed record.
    e.values = {{QStringLiteral("ForwardSpeed"), QStringLiteral("11,7")},
                {QStringLiteral("CargoFullFactor"), QStringLiteral("0.5")},
                {QStringLiteral("SessionTransferSpeedFactor"), QStringLiteral("1,2")},
                {QStringLiteral("TradeShipPoints"), QStringLiteral("4")},
                {QStringLiteral("AirShipPoints"), QStringLiteral("90")},
                {QStringLiteral("MilitaryAirShipPoints"), QStringLiteral("0")},
                {QStringLiteral("ShipMaintenance"), QStringLiteral("1000")},
                {QStringLiteral("CraftingTime"), QStringLiteral("720")},
                {QStringLiteral("SlotCount"), QStringLiteral("3")},
                {QStringLiteral("SocketCount"), QStringLiteral("2")},
                {QStringLiteral("StackLimit"), QStringLiteral("60")},
                {QStringLiteral("WeaponMaxHitpoints"), QStringLiteral("1500")},
                {QStringLiteral("BombarderShafts"), QStringLiteral("1")},
                {QStringLiteral("WeaponBaseDamage"), QStringLiteral("99")},
                {QStringLiteral("WeaponReloadTime"), QStringLiteral("20")}};
    return e;
}

// Loads the working file fresh from disk, so the value read is what the last save wrote.
QString recordText(const DataFolder& data, const QString& guid, const QString& path) {
    const XmlDocument doc = XmlDocument::load(data.file(QStringLiteral("AirShipFull.xml")));
    return SelectShipRecord(doc, guid, true).requireText(path);
}

// GUIDs of every Asset in document order, read from the saved file. The reset tests use it to
// check where a reset puts a record.
QStringList assetOrder(const QString& file) {
    QStringList guids;
    for (const XmlNode& n :
         XmlDocument::load(file).selectAll(QStringLiteral("/AssetList/Asset/Values/Standard/GUID"))) {
        guids.append(n.text());
    }
    return guids;
}

} // namespace

// Qt Test runs each private slot as a test function; slots ending in _data fill the row table of
// the slot of the same name.
class TestEditorCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a German or US English default set by one test does not
    // reach the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The index is returned in file order, not sorted by position letter: Mapinguari at position A
    // comes sixth here, while the window lists it first (see listsBothGasesInPositionOrder).
    void shipIndexFiltersByGasInFileOrder() {
        const XmlDocument index = XmlDocument::load(kFixture + QStringLiteral("AirShipShort.xml"));
        const QList<ShipIndexEntry> helium = ReadShipIndex(index, QStringLiteral("Heliumgas"));
        QStringList names;
        for (const ShipIndexEntry& e : helium) {
            // Name and position letter are joined so that one list comparison checks both.
            names.append(e.name + QLatin1Char('/') + e.pos);
        }
        QCOMPARE(names,
                 QStringList({"Kolibri/B", "Allicanto/C", "Atotolin/D", "Dtundtuncan/E", "Quetzalcoatl/F",
                              "Mapinguari/A", "Kolibri (bewaffnet)/G", "Allicanto (bewaffnet)/H"}));
        QCOMPARE(helium[0].guid, kKolibri);
        QCOMPARE(helium[0].icon, QStringLiteral("icon_airship_hunter_light"));
        // The arctic gas has its own eight entries in the same index file.
        QCOMPARE(ReadShipIndex(index, QStringLiteral("Arcticgas")).size(), 8);

        // Looks up one entry by GUID and returns its attributes as text; armed is the literal
        // "true", not a bool.
        const ShipIndexInfo info = ReadShipIndexInfo(index, kKolibriArmed);
        QCOMPARE(info.icon, QStringLiteral("icon_airship_hunter_light"));
        QCOMPARE(info.armed, QStringLiteral("true"));
        // An unknown GUID throws instead of returning a blank entry.
        QVERIFY_THROWS_EXCEPTION(SkylatheError, ReadShipIndexInfo(index, QStringLiteral("2000502099")));
        // A GUID made of quotes and path syntax must match no entry and throw, rather than select
        // other entries.
        QVERIFY_THROWS_EXCEPTION(SkylatheError, ReadShipIndexInfo(index, QStringLiteral("1\"] | //*[\"")));
        // Attributes are read by position: a short entry is an error, not a silent blank.
        const XmlDocument shortEntry = XmlDocument::parse(
            QStringLiteral("<AirShips><AirShip GUID=\"1\" Type=\"Heliumgas\"/></AirShips>"));
        QVERIFY_THROWS_EXCEPTION(SkylatheError, ReadShipIndex(shortEntry, QStringLiteral("Heliumgas")));
        // An empty document has no entries to read and throws as well.
        QVERIFY_THROWS_EXCEPTION(SkylatheError, ReadShipIndex(XmlDocument(), QStringLiteral("Heliumgas")));
    }

    void productLookupIsNumeric_data() {
        // AddColumns and AddRow come from tests/support/DataRows.h; a row whose expected name is
        // empty marks a lookup that must throw.
        AddColumns<QString, QString, QString>("guid", "name", "icon");
        AddRow("plain", "1010196", "Bretter", "icon_wooden_planks");
        // The lookup compares GUIDs as numbers: "0" matches the catalogue's "0000000", and "00838"
        // in the next row matches 838.
        AddRow("0 finds 0000000 first", "0", "Baukosten entfernen", "delete");
        AddRow("leading zeros", "00838", "Aluminiumprofile", "icon_aluminium");
        // Unknown, non-numeric and empty GUIDs all have to throw rather than give an empty
        // product.
        AddRow("unknown", "999", QString(), QString());
        AddRow("not a number", "1 or 1=1", QString(), QString());
        AddRow("empty", "", QString(), QString());
    }

    void productLookupIsNumeric() {
        QFETCH(QString, guid);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        const XmlDocument catalogue = XmlDocument::load(kFixture + QStringLiteral("ProductList.xml"));
        // An empty expected name selects the rows that must throw.
        if (name.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(SkylatheError, LookupProduct(catalogue, guid));
            return;
        }
        const Product p = LookupProduct(catalogue, guid);
        QCOMPARE(p.name, name);
        QCOMPARE(p.icon, icon);
    }

    void pickerOffersAllButTheLiftGases() {
        const QList<Product> products =
            PickerProducts(XmlDocument::load(kFixture + QStringLiteral("ProductList.xml")));
        // The fixture catalogue yields sixteen picker products; pickerTiles checks the same count
        // as tiles.
        QCOMPARE(products.size(), 16);
        QCOMPARE(products.first().name, QStringLiteral("Münzen"));
        // The removal entry "0000000" comes last, after every real product.
        QCOMPARE(products.last().guid, QStringLiteral("0000000"));
        for (const Product& p : products) {
            QVERIFY(!IsLiftGasGuid(p.guid));
            // Neither lift gas nor a GUID written as a plain "0" is offered.
            QVERIFY(p.guid != QLatin1String("0"));
        }
        // A catalogue whose products are all of Category "Ship" yields no picker product.
        QVERIFY(PickerProducts(
                    XmlDocument::parse(QStringLiteral(
                        "<Productlist><Product GUID=\"1\" Name=\"a\" Icon=\"i\" Category=\"Ship\"/>"
                        "<Product GUID=\"2\" Name=\"b\" Icon=\"i\" Category=\"Ship\"/></Productlist>")))
                    .isEmpty());
    }

    void recordValuesInBothLocales_data() {
        // point selects both the default locale and the flag passed to ReadShipValues, so the
        // texts and the knots labels both come out in that separator.
        AddColumns<bool, QString, QString, QString, QString, QString>("point", "speed", "cargo", "maxKnots",
                                                                      "minKnots", "orgMaxKnots");
        AddRow("comma", false, "11,7", "0,4", "ca. 30,4 kn.", "ca. 9,4 kn.", "ca. 30,42 kn.");
        AddRow("point", true, "11.7", "0.4", "ca. 30.4 kn.", "ca. 9.4 kn.", "ca. 30.42 kn.");
    }

    void recordValuesInBothLocales() {
        QFETCH(bool, point);
        QFETCH(QString, speed);
        QFETCH(QString, cargo);
        QFETCH(QString, maxKnots);
        QFETCH(QString, minKnots);
        QFETCH(QString, orgMaxKnots);
        // US English gives the point and German the comma; FormatKnots follows the default locale,
        // since it takes no separator argument.
        QLocale::setDefault(point ? QLocale(QLocale::English, QLocale::UnitedStates)
                                  : QLocale(QLocale::German));
        const XmlDocument doc = XmlDocument::load(kFixture + QStringLiteral("AirShipFull.xml"));
        // With false for the second argument, missing values keep texts from the map of previous
        // texts (empty here); the third argument picks the separator of the texts.
        const RecordValues v = ReadShipValues(SelectShipRecord(doc, kBoreas, false), false, point, {});
        QCOMPARE(v.texts.value("ForwardSpeed"), speed);
        QCOMPARE(v.texts.value("CargoFullFactor"), cargo);
        QCOMPARE(v.texts.value("SessionTransferSpeedFactor"), QStringLiteral("1"));
        // CraftingTime is read from the file in thousandths and shown whole: the Boreas value
        // 900000 becomes "900" (the window test saves it back as 900000).
        QCOMPARE(v.texts.value("CraftingTime"), QStringLiteral("900"));
        QVERIFY(v.speed.has_value());
        // Worked numbers: speed 11.7 × 2.6 = 30.42, shown as "30,4" with one decimal and "30,42"
        // with four, since trailing zeros are dropped; 11.7 × 0.8 = 9.36 rounds to "9,4".
        QCOMPARE(FormatKnots(*v.speed * 2.6, 1), maxKnots);
        QCOMPARE(FormatKnots(*v.speed * 0.8, 1), minKnots);
        QCOMPARE(FormatKnots(*v.speed * 2.6, 4), orgMaxKnots);
    }

    void knotsFormat_data() {
        AddColumns<double, int, QString>("value", "decimals", "expected");
        // One decimal at most: 51.0 loses its ",0", and 26.96 rounds to 27.0 and is shown as "27".
        AddRow("whole", 51.0, 1, "ca. 51 kn.");
        AddRow("rounded to whole", 26.96, 1, "ca. 27 kn.");
        AddRow("zero", 0.0, 1, "ca. 0 kn.");
        // 1234.56 keeps no thousands separator even in German, where the locale would put one.
        AddRow("no group separator", 1234.56, 1, "ca. 1234,6 kn.");
        // Four decimals with zeros dropped: 9.36 stays "9,36", not "9,3600".
        AddRow("four decimals, zeros dropped", 9.36, 4, "ca. 9,36 kn.");
        AddRow("below one", 0.25, 4, "ca. 0,25 kn.");
    }

    void knotsFormat() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        // German throughout, so every expected text uses the comma.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(FormatKnots(value, decimals), expected);
    }

    void defaultsAndKeptTexts() {
        // Kolibri has no Attacker: those boxes keep what the previous ship showed; a missing element with a
        // default falls back to it.
        const XmlDocument doc = XmlDocument::parse(QStringLiteral(
            "<AssetList><Asset><Values><Standard><GUID>7</GUID></Standard>"
            "<Craftable><CraftingTime>1080000</CraftingTime></Craftable></Values></Asset></AssetList>"));
        const QMap<QString, QString> previous = {{"WeaponBaseDamage", "55"},
                                                 {"StackLimit", "60"},
                                                 {"ForwardSpeed", "15"},
                                                 {"AirShipPoints", "80"}};
        // Working mode: WeaponBaseDamage, AirShipPoints and ForwardSpeed are absent from the
        // record and keep the previous texts; StackLimit is absent too but falls back to its
        // default "0", not the previous "60". CraftingTime 1080000 becomes "1080".
        const RecordValues working = ReadShipValues(SelectShipRecord(doc, "7", false), false, true, previous);
        QCOMPARE(working.texts.value("WeaponBaseDamage"), QStringLiteral("55"));
        QCOMPARE(working.texts.value("AirShipPoints"), QStringLiteral("80"));
        QCOMPARE(working.texts.value("ForwardSpeed"), QStringLiteral("15"));
        // The speed used for the knots labels stays empty when the record has no ForwardSpeed,
        // even though its box text is kept.
        QVERIFY(!working.speed.has_value());
        QCOMPARE(working.texts.value("StackLimit"), QStringLiteral("0"));
        QCOMPARE(working.texts.value("CraftingTime"), QStringLiteral("1080"));
        // Original mode (second argument true) uses the default for ForwardSpeed, "5", instead of
        // keeping the previous "15".
        const RecordValues original = ReadShipValues(SelectShipRecord(doc, "7", false), true, true, previous);
        QCOMPARE(original.texts.value("ForwardSpeed"), QStringLiteral("5"));
    }

    void unreadableRecordValues_data() {
        // Each row puts one value that cannot be read into an otherwise minimal record; every row
        // must throw.
        QTest::addColumn<QString>("values");
        AddRow("speed no number", "<Walking><ForwardSpeed>schnell</ForwardSpeed></Walking>");
        // CraftingTime has to be a whole number: "9.5" is refused, not rounded.
        AddRow("crafting time fraction", "<Craftable><CraftingTime>9.5</CraftingTime></Craftable>");
        AddRow("crafting time empty", "<Craftable><CraftingTime/></Craftable>");
    }

    void unreadableRecordValues() {
        QFETCH(QString, values);
        const XmlDocument doc = XmlDocument::parse(
            QStringLiteral("<AssetList><Asset><Values><Standard><GUID>7</GUID></Standard>%1</Values></Asset>"
                           "</AssetList>")
                .arg(values));
        // Working mode with an empty previous map, so no kept text can hide the unreadable value.
        QVERIFY_THROWS_EXCEPTION(SkylatheError,
                                 ReadShipValues(SelectShipRecord(doc, "7", false), false, true, {}));
    }

    void costRowsWorkingAndOriginal() {
        const XmlDocument catalogue = XmlDocument::load(kFixture + QStringLiteral("ProductList.xml"));
        // Amount before Ingredient, an Item without Ingredient and an eighth item.
        const XmlDocument doc = XmlDocument::parse(QStringLiteral(
            "<AssetList><Asset><Values><Standard><GUID>7</GUID></Standard><Cost><Costs>"
            "<Item><Amount>25</Amount><Ingredient>838</Ingredient></Item>"
            "<Item><Amount>4</Amount></Item><Item/><Item/><Item/><Item/>"
            "<Item><Ingredient>840</Ingredient><Amount>0</Amount></Item>"
            "<Item><Ingredient>1010196</Ingredient><Amount>3</Amount></Item>"
            "</Costs><InfluenceCostPoints>6</InfluenceCostPoints></Cost></Values></Asset></AssetList>"));
        const XmlNode record = SelectShipRecord(doc, "7", false);
        // Item children are read by name, not by position: the first Item lists Amount before
        // Ingredient and still gives 838 with amount 25, with name and icon taken from the
        // catalogue.
        const RecordCosts working = ReadWorkingCosts(record, catalogue);
        QCOMPARE(working.rows[0].guid, QStringLiteral("838"));
        QCOMPARE(working.rows[0].amount, QStringLiteral("25"));
        QCOMPARE(working.rows[0].name, QStringLiteral("Aluminiumprofile"));
        QCOMPARE(working.rows[0].icon, QStringLiteral("icon_aluminium"));
        // An Item with an Amount but no Ingredient keeps its amount of 4 in working mode and gets
        // product "0".
        QCOMPARE(working.rows[1].guid, QStringLiteral("0"));
        QCOMPARE(working.rows[1].amount, QStringLiteral("4"));
        // An empty Item gives amount "0".
        QCOMPARE(working.rows[2].amount, QStringLiteral("0"));
        // The seventh row is the helium Item, read with its amount of 0.
        QCOMPARE(working.rows[6].guid, QStringLiteral("840"));
        QCOMPARE(working.influenceCostPoints, QStringLiteral("6"));

        const RecordCosts original = ReadOriginalCosts(record, catalogue);
        QCOMPARE(original.rows[0].name, QStringLiteral("Aluminiumprofile"));
        // Original mode handles the Item without Ingredient differently from working mode: amount
        // "0" and no name, where working mode kept amount 4.
        QCOMPARE(original.rows[1].guid, QStringLiteral("0")); // no Ingredient: stays empty
        QCOMPARE(original.rows[1].amount, QStringLiteral("0"));
        QCOMPARE(original.rows[1].name, QString());
        QCOMPARE(original.rows[6].name, QStringLiteral("Helium"));

        const XmlDocument noCosts = XmlDocument::parse(QStringLiteral(
            "<AssetList><Asset><Values><Standard><GUID>7</GUID></Standard></Values></Asset></AssetList>"));
        // A record with no Cost element at all still gives rows of product "0" and influence "0"
        // instead of throwing.
        const RecordCosts empty = ReadWorkingCosts(SelectShipRecord(noCosts, "7", false), catalogue);
        QCOMPARE(empty.rows[3].guid, QStringLiteral("0"));
        QCOMPARE(empty.influenceCostPoints, QStringLiteral("0"));

        const XmlDocument unknown = XmlDocument::parse(
            QStringLiteral("<AssetList><Asset><Values><Standard><GUID>7</GUID></Standard><Cost><Costs>"
                           "<Item><Ingredient>4711</Ingredient><Amount>1</Amount></Item></Costs></Cost></"
                           "Values></Asset></AssetList>"));
        // An ingredient the catalogue does not know makes the working read throw.
        QVERIFY_THROWS_EXCEPTION(SkylatheError,
                                 ReadWorkingCosts(SelectShipRecord(unknown, "7", false), catalogue));
    }

    void saveWritesTheWholeRecord() {
        DataFolder data;
        // SaveShip writes texts, costs and values of the record in one go; the whole file must
        // equal the expected one.
        SaveShip(data.path, kKolibri, kolibriEdits());
        QCOMPARE(QString::fromUtf8(data.bytes("AirShipFull.xml")),
                 QString::fromUtf8(ReadFileBytes(kExpected + QStringLiteral("saved_kolibri.xml"))));

        // The one-document save gives the same file as the three steps one after the other.
        DataFolder stepwise;
        // The three partial saves run one after the other on a second copy; the order is texts,
        // costs, values.
        SaveShipTexts(stepwise.path, kKolibri, kolibriEdits());
        SaveShipCosts(stepwise.path, kKolibri, kolibriEdits());
        SaveShipValues(stepwise.path, kKolibri, kolibriEdits());
        // Compared byte for byte, so even whitespace and line endings have to match the one-step
        // save.
        QCOMPARE(stepwise.bytes("AirShipFull.xml"), data.bytes("AirShipFull.xml"));

        // Saving the saved state again changes nothing.
        SaveShip(data.path, kKolibri, kolibriEdits());
        QCOMPARE(QString::fromUtf8(data.bytes("AirShipFull.xml")),
                 QString::fromUtf8(ReadFileBytes(kExpected + QStringLiteral("saved_kolibri.xml"))));
    }

    void savedDecimalsUseThePoint_data() {
        AddColumns<QString, QString>("box", "written");
        AddRow("comma", "11,7", "11.7");
        AddRow("point", "11.7", "11.7");
        AddRow("whole", "15", "15");
    }

    void savedDecimalsUseThePoint() {
        QFETCH(QString, box);
        QFETCH(QString, written);
        // German locale, so a point in the box cannot come from the locale; the written value must
        // still use the point.
        QLocale::setDefault(QLocale(QLocale::German));
        DataFolder data;
        ShipEdits edits = kolibriEdits();
        // Only ForwardSpeed differs from kolibriEdits, so the read-back isolates how that one box
        // is written.
        edits.values["ForwardSpeed"] = box;
        SaveShip(data.path, kKolibri, edits);
        QCOMPARE(recordText(data, kKolibri, "Walking/ForwardSpeed"), written);
    }

    // The lift gas keeps at least 1: an emptied or zero amount box would take the gas from the ship.
    void liftGasAmountStaysAtLeastOne_data() {
        AddColumns<QString, QString, QString>("guid", "typed", "written");
        AddRow("helium emptied", "840", "", "1");
        AddRow("helium zero", "840", "0", "1");
        AddRow("helium typed", "840", "7", "7");
        // A box of only a space counts as empty for the arctic gas (112706) as well as for helium.
        AddRow("arctic gas emptied", "112706", " ", "1");
        // The minimum of 1 holds only for lift gases: an emptied box for another product is
        // written as 0.
        AddRow("other product emptied", "1010219", "", "0");
    }

    void liftGasAmountStaysAtLeastOne() {
        QFETCH(QString, guid);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        DataFolder data;
        ShipEdits edits = kolibriEdits();
        // Row 2 is the helium row of kolibriEdits; the lift-gas rows replace it with their own
        // product and amount.
        edits.costs[2] = {guid, typed};
        SaveShip(data.path, kKolibri, edits);
        const XmlDocument doc = XmlDocument::load(data.file(QStringLiteral("AirShipFull.xml")));
        const XmlNode item =
            SelectShipRecord(doc, kKolibri, true).selectAll(QStringLiteral("Cost/Costs/Item"))[2];
        QCOMPARE(item.requireText(QStringLiteral("Ingredient")), guid);
        QCOMPARE(item.requireText(QStringLiteral("Amount")), written);
    }

    void armedShipWritesItsWeapons() {
        DataFolder data;
        ShipEdits edits = kolibriEdits();
        edits.costs[2] = {QStringLiteral("840"), QStringLiteral("20")};
        SaveShip(data.path, kKolibriArmed, edits);
        // The armed record gets the weapon values from the edits (99 and 20) and, as the next
        // check shows, the influence cost type "Military".
        QCOMPARE(recordText(data, kKolibriArmed, "Attacker/BaseDamage"), QStringLiteral("99"));
        QCOMPARE(recordText(data, kKolibriArmed, "Attacker/ReloadTime"), QStringLiteral("20"));
        QCOMPARE(recordText(data, kKolibriArmed, "Cost/InfluenceCostType"), QStringLiteral("Military"));
        // The other records are untouched.
        QCOMPARE(recordText(data, kBoreas, "Standard/Name"), QStringLiteral("Boreas"));
    }

    void failedSaveLeavesTheFile_data() {
        // removeElement is cut from Kolibri's record and removeFile deleted before the save; box
        // "cost4" means the GUID of cost row 4 rather than a value box.
        AddColumns<QString, QString, QString>("guid", "box", "text");
        QTest::addColumn<QString>("removeElement"); // from the working file before the save
        QTest::addColumn<QString>("removeFile");
        AddRow("empty crafting time", kKolibri, "CraftingTime", "", "", "");
        AddRow("crafting time not whole", kKolibri, "CraftingTime", "7,5", "", "");
        AddRow("speed no number", kKolibri, "ForwardSpeed", ",", "", "");
        AddRow("empty whole number", kKolibri, "StackLimit", "", "", "");
        AddRow("unknown product", kKolibri, "cost4", "4711", "", "");
        AddRow("product GUID not a number", kKolibri, "cost4", "1 or 1", "", "");
        // A GUID not in the working file fails the whole save.
        AddRow("unknown ship", "2000502099", "", "", "", "");
        AddRow("record without name", kKolibri, "", "", "Standard/Name", "");
        AddRow("record without description", kKolibri, "", "", "Standard/InfoDescriptionText", "");
        AddRow("record without Costs", kKolibri, "", "", "Cost/Costs", "");
        AddRow("record without Cost", kKolibri, "", "", "Cost", "");
        // With the catalogue gone the save cannot check products and must fail without touching
        // the working file.
        AddRow("no catalogue", kKolibri, "", "", "", "ProductList.xml");
        AddRow("no working file", kKolibri, "", "", "", "AirShipFull.xml");
    }

    void failedSaveLeavesTheFile() {
        QFETCH(QString, guid);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, removeElement);
        QFETCH(QString, removeFile);
        DataFolder data;
        const QString working = data.file("AirShipFull.xml");
        if (!removeElement.isEmpty()) {
            const XmlDocument doc = XmlDocument::load(working);
            SelectShipRecord(doc, kKolibri, true).require(removeElement).remove();
            doc.save(working);
        }
        if (!removeFile.isEmpty()) {
            QVERIFY(QFile::remove(data.file(removeFile)));
        }
        ShipEdits edits = kolibriEdits();
        // "cost4" replaces the product GUID of row 4 and leaves its amount of 12.
        if (box == QLatin1String("cost4")) {
            edits.costs[4].guid = text;
        } else if (!box.isEmpty()) {
            edits.values[box] = text;
        }
        // When the working file was removed, the check is only that the save does not create it.
        const bool existed = QFile::exists(working);
        const QByteArray before = existed ? data.bytes("AirShipFull.xml") : QByteArray();
        // The save must throw SkylatheError with a non-empty message; reaching QFAIL means it
        // returned normally.
        try {
            SaveShip(data.path, guid, edits);
            QFAIL("the save should have failed");
        } catch (const SkylatheError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(QFile::exists(working), existed);
        if (existed) {
            QCOMPARE(data.bytes("AirShipFull.xml"), before);
        }
        // The folder holds the five fixture files, one fewer when the row removed one, so a
        // temporary file left by the failed save changes the count.
        QCOMPARE(QDir(data.path).entryList(QDir::Files).size(), 5 - (removeFile.isEmpty() ? 0 : 1));
    }

    void failedWriteLeavesTheFile() {
        DataFolder data;
        // Snapshot before the folder is made read-only, while it can still be read as usual.
        const QByteArray before = data.bytes("AirShipFull.xml");
        // A folder that refuses new files stands in for a full disk: the temporary file cannot be made.
        QFile::setPermissions(data.path, QFile::ReadOwner | QFile::ExeOwner);
        // Processes with rights that ignore folder permissions can still create files here, and
        // the save would then succeed, so the test is skipped for them.
        if (QFile(data.file("probe")).open(QIODevice::WriteOnly)) {
            QSKIP("running with rights that ignore folder permissions");
        }
        QVERIFY_THROWS_EXCEPTION(SkylatheError, SaveShip(data.path, kKolibri, kolibriEdits()));
        // Write permission comes back before the read below and so that QTemporaryDir can remove
        // the folder.
        QFile::setPermissions(data.path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(data.bytes("AirShipFull.xml"), before);
    }

    void singleResetMovesTheRecordLast() {
        DataFolder data;
        const QString working = data.file("AirShipFull.xml");
        // The save first changes Kolibri, so the reset has a difference to restore.
        SaveShip(data.path, kKolibri, kolibriEdits());
        ResetShipRecord(data.path, kKolibri);
        // The reset restores the record and moves it to the end of the working file: Kolibri comes
        // after Boreas and the armed Kolibri.
        QCOMPARE(assetOrder(working), QStringList({kBoreas, kKolibriArmed, kKolibri}));
        const XmlDocument org = XmlDocument::load(data.file("AirShipFullOrg.xml"));
        const XmlDocument now = XmlDocument::load(working);
        // After the reset, the node above Kolibri's record is identical in the working and the
        // original file.
        QCOMPARE(SelectShipRecord(now, kKolibri, true).parent().outerXml(),
                 SelectShipRecord(org, kKolibri, true).parent().outerXml());

        // A second reset moves Boreas to the end in turn, so the last reset record is always last.
        ResetShipRecord(data.path, kBoreas);
        QCOMPARE(assetOrder(working), QStringList({kKolibriArmed, kKolibri, kBoreas}));
    }

    void singleResetNeedsBothRecords_data() {
        QTest::addColumn<QString>("file");
        AddRow("missing in working file", "AirShipFull.xml");
        AddRow("missing in original file", "AirShipFullOrg.xml");
    }

    void singleResetNeedsBothRecords() {
        QFETCH(QString, file);
        DataFolder data;
        {
            // Removes Kolibri's record from the one file named by the row, so the reset finds it
            // in only one of the two files.
            const XmlDocument doc = XmlDocument::load(data.file(file));
            SelectShipRecord(doc, kKolibri, true).parent().remove();
            doc.save(data.file(file));
        }
        const QByteArray before = data.bytes("AirShipFull.xml");
        // The reset must refuse when either file lacks the record, and the working file keeps its
        // bytes.
        QVERIFY_THROWS_EXCEPTION(SkylatheError, ResetShipRecord(data.path, kKolibri));
        QCOMPARE(data.bytes("AirShipFull.xml"), before);
    }

    void fullResetRestoresEverything_data() {
        AddColumns<QStringList, QStringList>("present", "remaining");
        // Mod folders created before the reset and the ones expected to remain; folders with other
        // names, such as "Other Mod", are left in place.
        AddRow("only the switched-off yard", QStringList{"-[Air Ships] Aerolune Yard", "Other Mod"},
               QStringList{"Other Mod"});
        // All four Aerolune folder names, with and without the leading "-", are removed.
        AddRow("all four",
               QStringList{"[Air Ships] Aerolune", "-[Air Ships] Aerolune", "[Air Ships] Aerolune Yard",
                           "-[Air Ships] Aerolune Yard"},
               QStringList{});
        AddRow("none", QStringList{}, QStringList{});
    }

    void fullResetRestoresEverything() {
        QFETCH(QStringList, present);
        QFETCH(QStringList, remaining);
        DataFolder data;
        QTemporaryDir mods;
        for (const QString& folder : present) {
            // Each folder gets a file below data/icon, so the reset has to remove folders that are
            // not empty.
            QVERIFY(QDir(mods.path()).mkpath(folder + "/data/icon"));
            WriteFileAtomically(mods.path() + "/" + folder + "/data/icon/a.png", "x");
        }
        // Both a save and a single reset change the working file before the full reset.
        SaveShip(data.path, kKolibri, kolibriEdits());
        ResetShipRecord(data.path, kBoreas);

        ResetAllShipFiles(data.path, mods.path() + "/");
        // The working file becomes a byte copy of the original.
        QCOMPARE(data.bytes("AirShipFull.xml"), data.bytes("AirShipFullOrg.xml"));
        // GasMines.xml is compared with the copy in the source tree, not with the fixture, so the
        // reset writes it in that form.
        QCOMPARE(data.bytes("GasMines.xml"),
                 ReadFileBytes(QStringLiteral(SKYLATHE_SOURCE_DIR "/tests/shared/GasMines.xml")));
        QStringList left = QDir(mods.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(left, remaining);
        // The index, the catalogue and the original are left as the fixture had them.
        for (const QString& name : QStringList{"AirShipShort.xml", "ProductList.xml", "AirShipFullOrg.xml"}) {
            QCOMPARE(data.bytes(name), ReadFileBytes(kFixture + name));
        }
    }

    void fullResetRefusesWithoutItsFiles_data() {
        QTest::addColumn<QString>("file");
        // An empty content means the file is removed; otherwise it is overwritten with that
        // content.
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        AddRow("no mine list", "GasMines.xml", QByteArray());
        AddRow("broken mine list", "GasMines.xml", QByteArray("<GasMines><GasMine"));
        // A mine entry without a Status attribute counts as an unusable mine list.
        AddRow("mine without Status", "GasMines.xml",
               QByteArray("<GasMines><GasMine GUID=\"1\" Name=\"a\"/></GasMines>"));
        AddRow("no original", "AirShipFullOrg.xml", QByteArray());
    }

    // A full reset whose files are missing or unreadable refuses before it changes anything: the
    // working file, the mine list and the mod folder stay as they were.
    void fullResetRefusesWithoutItsFiles() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        DataFolder data;
        QTemporaryDir mods;
        QVERIFY(QDir(mods.path()).mkpath("[Air Ships] Aerolune"));
        // The save makes the working file differ from the original, so a partial reset would show
        // in the byte comparison.
        SaveShip(data.path, kKolibri, kolibriEdits());
        if (content.isEmpty()) {
            QVERIFY(QFile::remove(data.file(file)));
        } else {
            WriteFileAtomically(data.file(file), content);
        }
        const QByteArray working = data.bytes("AirShipFull.xml");
        // The mine file may be the one removed by the row; then there is nothing to compare.
        const QByteArray mines =
            QFile::exists(data.file("GasMines.xml")) ? data.bytes("GasMines.xml") : QByteArray();
        QVERIFY_THROWS_EXCEPTION(SkylatheError, ResetAllShipFiles(data.path, mods.path() + "/"));
        QCOMPARE(data.bytes("AirShipFull.xml"), working);
        // A removed mine file reads as empty, so its comparison is skipped.
        if (!mines.isEmpty()) {
            QCOMPARE(data.bytes("GasMines.xml"), mines);
        }
        QVERIFY(QDir(mods.path() + "/[Air Ships] Aerolune").exists());
    }
};

// Runs the tests under a QCoreApplication without a GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestEditorCore)
#include "test_editor_core.moc"
