/*
 * Runs the data preparation command and its single steps (asset merge, removal of other assets,
 * mod text writer) against a small fixture game folder, each test writing into its own fresh
 * temporary directory. Results are checked either byte for byte against expected files or through
 * XPath lookups on the written "AirShipFull.xml". Data-driven tests pair a "_data" slot that adds
 * rows with a slot that QFETCHes the same columns in the same order. Tests that damage the input
 * first take a writable copy of the game folder via copyGame; failures are caught as SkylatheError
 * and checked by message parts and by the data folder left unchanged.
 */
#include "data/DataPreparation.h"
#include "data/Error.h"
#include "data/ModTexts.h"
#include "data/TextFile.h"
#include "data/Xml.h"
#include "tests/support/DataRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The data preparation steps on a small game extract: two editor ships in "AirShip.xml" (one of them the
// arctic explorer copy 114166), one armed ship in "WarAirShip.xml", and one asset of the removal list in
// each file.
class TestDataPreparation : public QObject {
    Q_OBJECT

private:
    // Joins the compile-time SKYLATHE_TEST_DATA root with "/preparation/"; callers pass "game/" or
    // "expected/" with a trailing slash so a file name can simply be appended.
    static QString fixture(const QString& name) {
        return QStringLiteral(SKYLATHE_TEST_DATA "/preparation/") + name;
    }

    // A writable copy of the fixture's game folder.
    static QString copyGame(const QTemporaryDir& dir) {
        // The copy lives in a folder named "ORG" and ends with a slash so file names append
        // directly; gameFolderAsDataFolder builds its path back to this folder from that name.
        const QString game = dir.filePath(QStringLiteral("ORG")) + QLatin1Char('/');
        QDir().mkpath(game);
        // Exactly these three files are copied, and gameFolderAsDataFolder expects the folder to
        // hold three entries afterwards, so adding a file here changes that count.
        for (const QString& name : {QStringLiteral("AirShip.xml"), QStringLiteral("WarAirShip.xml"),
                                    QStringLiteral("texts_german.xml")}) {
            // The bytes are copied unchanged, which keeps the CRLF line ends and tab indents that
            // the byte patterns of badInputsWriteNothing_data must match.
            WriteFileAtomically(game + name, ReadFileBytes(fixture(QStringLiteral("game/")) + name));
        }
        return game;
    }

    static void replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = ReadFileBytes(path);
        // A pattern that is absent fails the test with the pattern as message, so a fixture change
        // cannot silently turn a bad-input row into a no-op; QByteArray::replace then changes
        // every occurrence, not just the first.
        QVERIFY2(bytes.contains(from), from.constData());
        bytes.replace(from, to);
        WriteFileAtomically(path, bytes);
    }

    // Returns the Values element of the asset whose Standard/GUID equals guid, so paths used on
    // the result, such as "Cost/Costs/Item", are relative to Values.
    static XmlNode record(const XmlDocument& doc, const QString& guid) {
        return doc.selectSingle(QStringLiteral("//Asset/Values[Standard/GUID=\"%1\"]").arg(guid));
    }

private Q_SLOTS:
    // The whole command over the fixture gives exactly the expected data files.
    void runBuildsExpectedFiles_data() {
        // One column: the name of a file that is compared with its counterpart in the expected
        // folder.
        QTest::addColumn<QString>("file");
        AddRow("working asset file", QStringLiteral("AirShipFull.xml"));
        AddRow("ship index", QStringLiteral("AirShipShort.xml"));
        AddRow("mod texts", QStringLiteral("texts_german.xml"));
        AddRow("product catalogue with BOM and trailing blanks", QStringLiteral("ProductList.xml"));
    }

    void runBuildsExpectedFiles() {
        QFETCH(QString, file);
        QTemporaryDir dir;
        // The nested "new/XMLD/" path does not exist in the fresh temporary directory, so this
        // test also requires the command to create missing parent folders.
        const QString data = dir.filePath(QStringLiteral("new/XMLD/"));
        QVERIFY(RunDataPreparation(fixture(QStringLiteral("game/")), data));
        QCOMPARE(ReadFileBytes(data + file), ReadFileBytes(fixture(QStringLiteral("expected/")) + file));
        // Right after the command the original asset file equals the working one.
        QCOMPARE(ReadFileBytes(data + QStringLiteral("AirShipFullOrg.xml")),
                 ReadFileBytes(data + QStringLiteral("AirShipFull.xml")));
        // The game folder is only read.
        QCOMPARE(QDir(fixture(QStringLiteral("game"))).entryList(QDir::Files).size(), 3);
    }

    // The cost rules of step 4, row by row.
    void costItems_data() {
        // Column types in order: record GUID, zero-based row index in Cost/Costs, expected
        // Ingredient text and expected Amount text.
        AddColumns<QString, int, QString, QString>("guid", "row", "ingredient", "amount");
        AddRow("inherited index 2 gives 1010218", "2000502010", 0, "1010218", "5");
        AddRow("amount 0 clears the product", "2000502010", 1, "0", "0");
        AddRow("product kept", "2000502010", 2, "840", "25");
        AddRow("inherited index 3 gives arctic gas", "2000502016", 1, "112706", "10");
        AddRow("inherited index without amount stays empty", "2000502016", 3, "0", "0");
        AddRow("114166 row 1", "2000502018", 0, "1010196", "9");
        AddRow("114166 row 2 by inherited index", "2000502018", 1, "1010210", "17");
        AddRow("114166 row 3", "2000502018", 2, "1010224", "9");
        AddRow("114166 row 4 gets arctic gas and an amount", "2000502018", 3, "112706", "14");
    }

    void costItems() {
        QFETCH(QString, guid);
        QFETCH(int, row);
        QFETCH(QString, ingredient);
        QFETCH(QString, amount);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        // The result is not checked here; runBuildsExpectedFiles covers a successful run.
        RunDataPreparation(fixture(QStringLiteral("game/")), data);
        const XmlDocument doc = XmlDocument::load(data + QStringLiteral("AirShipFull.xml"));
        const XmlNodeList items = record(doc, guid).selectAll(QStringLiteral("Cost/Costs/Item"));
        // A record with three or four rows ends with seven; the added ones are empty.
        QCOMPARE(items.size(), 7);
        // Only indexes 4 to 6 must be bare "<Item/>": index 3 of a three-row record still gets
        // Ingredient and Amount, as the row "inherited index without amount stays empty" expects
        // "0" and "0" there.
        for (int i = 4; i < 7; ++i) {
            QCOMPARE(items[i].outerXml(), QStringLiteral("<Item/>"));
        }
        QCOMPARE(items[row].requireText(QStringLiteral("Ingredient")), ingredient);
        QCOMPARE(items[row].requireText(QStringLiteral("Amount")), amount);
        // No VectorElement may remain inside an item row.
        QVERIFY(items[row].selectSingle(QStringLiteral("VectorElement")).isNull());
    }

    // Elements the game leaves out get their defaults; present ones keep the game's values.
    void defaults_data() {
        // An expected value that is a null QString means the element must be absent from the
        // record.
        AddColumns<QString, QString, QString>("guid", "path", "expected");
        const QString bare = QStringLiteral("2000502010");
        const QString full = QStringLiteral("2000502018");
        // Each tuple is a path, the default expected on the bare ship 2000502010 and the game's
        // value expected on 2000502018; a nullptr third entry, as for Cost/ItemsPerCost, adds no
        // game row.
        const QList<std::tuple<const char*, const char*, const char*>> rows = {
            {"Cost/InfluenceCostPoints", "0", "6"},
            {"ItemContainer/SocketCount", "3", "2"},
            {"ItemContainer/SlotCount", "8", "4"},
            {"ItemContainer/StackLimit", "50", "40"},
            {"ItemContainer/SocketAllocation", "AirShip", "Cargo"},
            {"Walking/ForwardSpeed", "5", "11.7"},
            {"Walking/SessionTransferSpeedFactor", "1", "1.2"},
            {"Craftable/CraftingTime", "900000", "600000"},
            {"Walking/CargoFullFactor", "0.4", "0.5"},
            {"ShipMaintenance/Maintenance", "0", "1200"},
            {"TradeRouteVehicle/LoadingSpeedFactor", "1", "1.5"},
            {"CommandQueue/MilitaryAirShipPoints", "0", "3"},
            {"CommandQueue/AirShipPoints", "0", "2"},
            {"CommandQueue/TradeShipPoints", "0", "1"},
            {"Cost/ItemsPerCost", "1", nullptr},
        };
        for (const auto& [path, byDefault, fromGame] : rows) {
            // The "%s" format gives unique row names such as "default Cost/InfluenceCostPoints",
            // which QtTest needs to tell rows apart.
            QTest::addRow("default %s", path)
                << bare << QString::fromLatin1(path) << QString::fromLatin1(byDefault);
            if (fromGame) {
                QTest::addRow("game %s", path)
                    << full << QString::fromLatin1(path) << QString::fromLatin1(fromGame);
            }
        }
        AddRow("shafts default where a bombarder exists", bare, "Bombarder/Shafts", "0");
        // A null QString, not an empty one, so defaults() checks that the element is missing
        // rather than present with empty text.
        AddRow("no shafts without bombarder", full, "Bombarder/Shafts", QString());
        AddRow("default buff removed", bare, "UpgradeList/DefaultBuff", QString());
        AddRow("no armed default for attacker", bare, "Attacker/BaseDamage", QString());
    }

    void defaults() {
        QFETCH(QString, guid);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        RunDataPreparation(fixture(QStringLiteral("game/")), data);
        const XmlNode node =
            record(XmlDocument::load(data + QStringLiteral("AirShipFull.xml")), guid).selectSingle(path);
        // isNull rather than isEmpty: the rows that expect absence pass QString(), while an
        // expected empty text would still require the node.
        if (expected.isNull()) {
            QVERIFY(node.isNull());
        } else {
            QVERIFY(!node.isNull());
            QCOMPARE(node.text(), expected);
        }
    }

    // A hyphen of the game text becomes a blank in the index only; "&" stays escaped in both files.
    void namesInRecordAndIndex() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        RunDataPreparation(fixture(QStringLiteral("game/")), data);
        const XmlDocument assets = XmlDocument::load(data + QStringLiteral("AirShipFull.xml"));
        const XmlDocument index = XmlDocument::load(data + QStringLiteral("AirShipShort.xml"));
        QCOMPARE(record(assets, QStringLiteral("2000502010")).requireText(QStringLiteral("Standard/Name")),
                 QStringLiteral("Mapinguari-Gross"));
        // attributeAt(1) relies on attribute order in the index entry: the name is the second
        // attribute after GUID.
        QCOMPARE(index.root().require(QStringLiteral("AirShip[@GUID=\"2000502010\"]")).attributeAt(1),
                 QStringLiteral("Mapinguari Gross"));
        QCOMPARE(index.root().require(QStringLiteral("AirShip[@GUID=\"2000502016\"]")).attributeAt(1),
                 QStringLiteral("Kolibri & Co"));
    }

    // Every bad input stops the command with a message naming the file and the fault, and the data
    // folder keeps what it held.
    void badInputsWriteNothing_data() {
        // An empty "from" means the file is deleted; otherwise every occurrence of "from" is
        // replaced by "to" before the run.
        AddColumns<QString, QByteArray, QByteArray, QStringList>("file", "from", "to", "messageParts");

        AddRow("missing AirShip.xml", "AirShip.xml", QByteArray(), QByteArray(),
               QStringList{"AirShip.xml", "fehlt"});
        AddRow("missing WarAirShip.xml", "WarAirShip.xml", QByteArray(), QByteArray(),
               QStringList{"WarAirShip.xml", "fehlt"});
        AddRow("missing game texts", "texts_german.xml", QByteArray(), QByteArray(),
               QStringList{"texts_german.xml", "fehlt"});
        AddRow("malformed AirShip.xml", "AirShip.xml", QByteArray("</Walking>"), QByteArray(),
               QStringList{"AirShip.xml", "keine gültige XML-Datei"});
        // Joining the last asset's closing tag and the root's closing tag onto one line must be
        // refused even though the XML stays well-formed.
        AddRow("closing root not on its own last line", "AirShip.xml",
               QByteArray("\t</Asset>\r\n</AssetList>"), QByteArray("\t</Asset></AssetList>"),
               QStringList{"AirShip.xml", "</AssetList>"});
        // Replacing the declaration line with nothing leaves a file without it.
        AddRow("war list without declaration line", "WarAirShip.xml",
               QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"), QByteArray(),
               QStringList{"WarAirShip.xml", "Deklaration"});
        // Removes the whole TradeRouteVehicle block; the message must name the record's GUID and
        // the element path.
        AddRow("missing parent element", "AirShip.xml",
               QByteArray("\t\t\t<TradeRouteVehicle>\r\n\t\t\t\t<RouteType>Air</RouteType>\r\n"
                          "\t\t\t</TradeRouteVehicle>\r\n"),
               QByteArray(), QStringList{"GUID 1755", "Values/TradeRouteVehicle"});
        // Inserts an empty Group element before the first Asset of the root.
        AddRow("element other than an asset in the root", "WarAirShip.xml",
               QByteArray("\t<Asset>\r\n\t\t<Template>WarAirShip</Template>"),
               QByteArray("\t<Group/>\r\n\t<Asset>\r\n\t\t<Template>WarAirShip</Template>"),
               QStringList{"WarAirShip.xml", "„Group“"});
        // Renaming 114166 to 1755 gives two assets with GUID 1755 in AirShip.xml.
        AddRow("ship listed twice", "AirShip.xml", QByteArray("<GUID>114166</GUID>"),
               QByteArray("<GUID>1755</GUID>"),
               QStringList{"Das Luftschiff mit der GUID 1755 steht in den "
                           "Asset-Listen",
                           "AirShip.xml", "mehr als einmal"});
        AddRow("unknown base ship", "AirShip.xml", QByteArray("<GUID>1755</GUID>"),
               QByteArray("<GUID>1999</GUID>"), QStringList{"1999", "sechzehn"});
        // Renames the text entry with GUID 114166, so the lookup for that GUID finds no text and
        // the message names it.
        AddRow("game text of a name missing", "texts_german.xml", QByteArray("<GUID>114166</GUID>"),
               QByteArray("<GUID>114167</GUID>"), QStringList{"texts_german.xml", "114166"});
        // Deletes every Amount line with the value 8 in AirShip.xml; the message must name record
        // 2000502018, the element and "3".
        AddRow("114166 row without amount", "AirShip.xml", QByteArray("\t\t\t\t\t\t<Amount>8</Amount>\r\n"),
               QByteArray(), QStringList{"2000502018", "Amount", "3"});
        // Sets to 0 the amount of ingredient 840, which the row "product kept" of costItems
        // expects as 25 on record 2000502010.
        AddRow("no lift gas left in the costs", "AirShip.xml",
               QByteArray("<Ingredient>840</Ingredient>\r\n\t\t\t\t\t\t<Amount>25</Amount>"),
               QByteArray("<Ingredient>840</Ingredient>\r\n\t\t\t\t\t\t<Amount>0</Amount>"),
               QStringList{"2000502010", "Traggas"});
        // The pattern spans the neighbouring lines so only the IconFilename line of this one
        // record is removed.
        AddRow("no icon", "AirShip.xml",
               QByteArray("\t\t\t\t<IconFilename>data/ui/2kimages/main/3dicons/ships/icon_airship_artic.png</"
                          "IconFilename>\r\n\t\t\t\t<InfoDescription>114288</InfoDescription>\r\n\t\t\t</"
                          "Standard>\r\n\t\t\t<Walking>\r\n\t\t\t\t<ForwardSpeed>"),
               QByteArray("\t\t\t\t<InfoDescription>114288</InfoDescription>\r\n\t\t\t</Standard>\r\n\t\t\t<"
                          "Walking>\r\n\t\t\t\t<ForwardSpeed>"),
               QStringList{"2000502018", "IconFilename"});
    }

    void badInputsWriteNothing() {
        QFETCH(QString, file);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QStringList, messageParts);
        QTemporaryDir dir;
        const QString game = copyGame(dir);
        if (from.isEmpty()) {
            QVERIFY(QFile::remove(game + file));
        } else {
            replaceInFile(game + file, from, to);
        }
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        QDir().mkpath(data);
        // Placed before the run as the only file of the data folder; after any failure both the
        // file list and these bytes must be unchanged.
        const QByteArray previous("<AssetList/>\r\n");
        WriteFileAtomically(data + QStringLiteral("AirShipFull.xml"), previous);

        QString message;
        try {
            // The return value is ignored: if nothing is thrown the message stays empty and the
            // part checks fail, since every row lists at least one part.
            RunDataPreparation(game, data);
        } catch (const SkylatheError& error) {
            message = error.message();
        }
        for (const QString& part : messageParts) {
            QVERIFY2(message.contains(part), qPrintable(message));
        }
        // Any temporary or partial output left after the failure would show up here as an extra
        // file.
        QCOMPARE(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("AirShipFull.xml")});
        QCOMPARE(ReadFileBytes(data + QStringLiteral("AirShipFull.xml")), previous);
    }

    // The game's folder given as the data folder: its "texts_german.xml" would be replaced.
    void gameFolderAsDataFolder() {
        QTemporaryDir dir;
        const QString game = copyGame(dir);
        const QByteArray texts = ReadFileBytes(game + QStringLiteral("texts_german.xml"));
        QString message;
        try {
            // "ORG/../ORG" names the game folder by a different spelling, so the refusal has to
            // compare resolved folders, while the expected message quotes the path as given with a
            // slash appended.
            RunDataPreparation(game, dir.filePath(QStringLiteral("ORG/../ORG")));
        } catch (const SkylatheError& error) {
            message = error.message();
        }
        QCOMPARE(message,
                 QStringLiteral("Der Datenordner „%1“ ist der Ordner der Spieldaten. Die Datendateien "
                                "würden die Dateien des Spiels überschreiben; bitte einen anderen "
                                "Datenordner angeben. Es wurde nichts verändert.")
                     .arg(dir.filePath(QStringLiteral("ORG/../ORG/"))));
        QCOMPARE(ReadFileBytes(game + QStringLiteral("texts_german.xml")), texts);
        // AllEntries with Hidden also counts subfolders and hidden files, so anything left behind
        // in the game folder raises the count above three.
        QCOMPARE(QDir(game).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
    }

    // The merge step alone: a missing list writes nothing; otherwise one list with all assets in file order.
    void mergeStep() {
        QTemporaryDir dir;
        const QString game = copyGame(dir);
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        QDir().mkpath(data);
        QVERIFY(MergeGameAssetFiles(game, data));
        const XmlDocument merged = XmlDocument::load(data + QStringLiteral("AirShipFull.xml"));
        QStringList guids;
        for (const XmlNode& guid :
             merged.selectAll(QStringLiteral("/AssetList/Asset/Values/Standard/GUID"))) {
            guids << guid.text();
        }
        // The three assets of AirShip.xml come first and the two of WarAirShip.xml after them,
        // each in its file's order.
        QCOMPARE(guids, (QStringList{"1755", "103293", "114166", "4386", "1054"}));
        QVERIFY(ReadFileBytes(data + QStringLiteral("AirShipFull.xml"))
                    .startsWith("<?xml version=\"1.0\"?>\r\n"));

        // Of the five merged assets, two are removed and three remain.
        QVERIFY(RemoveOtherAssets(data));
        QCOMPARE(XmlDocument::load(data + QStringLiteral("AirShipFull.xml"))
                     .selectAll(QStringLiteral("//Asset"))
                     .size(),
                 3);

        // The merged file is deleted first so that the later isEmpty check shows the failing merge
        // wrote nothing.
        QFile::remove(data + QStringLiteral("AirShipFull.xml"));
        QFile::remove(game + QStringLiteral("WarAirShip.xml"));
        QVERIFY_THROWS_EXCEPTION(SkylatheError, MergeGameAssetFiles(game, data));
        QVERIFY(QDir(data).isEmpty());
    }

    // The mod text writer escapes markup characters, keeps line breaks and stays well-formed.
    void modTexts() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        RunDataPreparation(fixture(QStringLiteral("game/")), data);
        const QString assetsPath = data + QStringLiteral("AirShipFull.xml");
        XmlDocument assets = XmlDocument::load(assetsPath);
        XmlNode ship = record(assets, QStringLiteral("2000502018"));
        // Markup characters in a name must come out escaped in the mod texts and read back
        // unchanged.
        ship.require(QStringLiteral("Standard/Name")).setText(QStringLiteral("Boreas <Eis> & Schnee"));
        ship.require(QStringLiteral("Standard/InfoDescriptionText"))
            .setText(QStringLiteral("Zeile 1\r\nZeile 2\r\n"));
        assets.save(assetsPath);

        QVERIFY(WriteModTexts(data));
        const QByteArray bytes = ReadFileBytes(data + QStringLiteral("texts_german.xml"));
        QVERIFY(bytes.contains(
            "\t\t\t<GUID>2000502018</GUID>\r\n\t\t\t<Text>Boreas &lt;Eis&gt; &amp; Schnee</Text>\r\n"));
        // The description set on ship 2000502018 is expected under GUID 2000502030, with its CRLF
        // line breaks kept inside the Text element.
        QVERIFY(
            bytes.contains("\t\t\t<GUID>2000502030</GUID>\r\n\t\t\t<Text>Zeile 1\r\nZeile 2\r\n</Text>\r\n"));
        const XmlDocument texts = XmlDocument::load(data + QStringLiteral("texts_german.xml"));
        // Loading the file proves it is still well-formed after the escaped texts; the edits keep
        // the count of text entries at six.
        QCOMPARE(texts.selectAll(QStringLiteral("/ModOps/ModOp/Text")).size(), 6);
        // Selects the Text entry whose GUID child matches, then its inner Text; the loaded text is
        // unescaped and must equal the original name.
        QCOMPARE(texts.selectSingle(QStringLiteral("//Text[GUID=\"2000502018\"]/Text")).text(),
                 QStringLiteral("Boreas <Eis> & Schnee"));
    }

    void modTextsRefuseIncompleteRecord_data() {
        QTest::addColumn<QString>("element");
        AddRow("name", QStringLiteral("Values/Standard/Name"));
        AddRow("description id", QStringLiteral("Values/Standard/InfoDescription"));
        AddRow("description", QStringLiteral("Values/Standard/InfoDescriptionText"));
    }

    // Removing any one of the three elements from record 2000502016 must make WriteModTexts throw
    // a message naming the GUID, the element path and the asset file, and leave texts_german.xml
    // byte for byte as before.
    void modTextsRefuseIncompleteRecord() {
        QFETCH(QString, element);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("XMLD/"));
        RunDataPreparation(fixture(QStringLiteral("game/")), data);
        const QString assetsPath = data + QStringLiteral("AirShipFull.xml");
        XmlDocument assets = XmlDocument::load(assetsPath);
        // The element paths start with "Values/" because this XPath selects the Asset itself, not
        // its Values element as record() does.
        assets.selectSingle(QStringLiteral("//Asset[Values/Standard/GUID=\"2000502016\"]/") + element)
            .remove();
        assets.save(assetsPath);
        const QByteArray before = ReadFileBytes(data + QStringLiteral("texts_german.xml"));

        QString message;
        try {
            WriteModTexts(data);
        } catch (const SkylatheError& error) {
            message = error.message();
        }
        QVERIFY2(message.contains(QStringLiteral("2000502016")) && message.contains(element) &&
                     message.contains(QStringLiteral("AirShipFull.xml")),
                 qPrintable(message));
        QCOMPARE(ReadFileBytes(data + QStringLiteral("texts_german.xml")), before);
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDataPreparation)
#include "test_datapreparation.moc"
