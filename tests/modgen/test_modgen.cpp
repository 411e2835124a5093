/*
 * Tests the mod generator from end to end. Each slot first calls prepare, which builds a temporary
 * root holding a copied XMLD data folder and an empty place for the mods. It then sets a
 * GenerationContext with a fixed time, user, version and picture callbacks. The slot runs
 * CreateModification and inspects what was written: against reviewed expected files with the
 * header time masked, and against a listing of the closing blocks rebuilt independently of the
 * generator. Runs that must stop (broken inputs, a running game, a missing picture, a vanished
 * game folder) are checked by comparing snapshots of the tree before and after. Reruns are checked
 * through snapshots and inode numbers.
 */
#include "data/Error.h"
#include "data/TextFile.h"
#include "data/Xml.h"
#include "modgen/AssetLines.h"
#include "modgen/CreateModification.h"
#include "modgen/ModInfo.h"
#include "support/ModgenFixture.h"
#include "tests/support/DataRows.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace modgentest;

namespace {

// Paths of the generated files relative to the temporary root, each built on kMod; path() joins
// them to m_root.
const QString kAssets = kMod + QStringLiteral("data/config/export/main/asset/assets.xml");
const QString kTexts = kMod + QStringLiteral("data/config/gui/texts_german.xml");
const QString kModInfo = kMod + QStringLiteral("modinfo.json");
// Installed yard mod; the data folder holds a source folder of the same name, and the tests expect
// the installed copy to equal it.
const QString kYard = QStringLiteral("mods/[Air Ships] Aerolune Yard");
const QString kDateLine = QStringLiteral("@DATE@"); // stands for header line 4 in expected files

// Encodes the image as PNG into an in-memory buffer that writes into bytes, so the returned array
// holds the whole encoded file.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stand-in pictures: every name is "stored" at 64 × 40 in its own colour and scaled to the icon size.
ModPictures testPictures() {
    ModPictures pictures;
    // The colour comes from the low 24 bits of the name's hash, so different names most likely get
    // different colours. scaled() stretches 64×40 to 128×128 without keeping the aspect ratio,
    // which is the size layoutOfAFreshMod reads back from every icon.
    pictures.iconPng = [](const QString& name) {
        QImage stored(64, 40, QImage::Format_ARGB32);
        stored.fill(QColor::fromRgb(qHash(name) & 0xFFFFFF));
        return pngOf(stored.scaled(128, 128));
    };
    // Only AeroluneYard has a stored picture, a 128×128 fill; every other name yields an empty
    // array. layoutOfAFreshMod compares the data folder's Active.png with exactly these bytes.
    pictures.storedPng = [](const QString& name) {
        if (name != QLatin1String("AeroluneYard")) {
            return QByteArray();
        }
        QImage yard(128, 128, QImage::Format_ARGB32);
        yard.fill(QColor(236, 210, 164));
        return pngOf(yard);
    };
    return pictures;
}

QString headerTime(const QDateTime& time) {
    const QLocale locale = QLocale::system();
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time.time(), QLocale::LongFormat);
}

// True only when the variable parses as the integer 1; an unset or non-numeric value reads as 0.
bool updateExpected() {
    return qEnvironmentVariableIntValue("SKYLATHE_UPDATE_EXPECTED") == 1;
}

// Compares a generated file with an expected file line by line; `ignore` maps a line index to the text the
// expected file holds in its place. With SKYLATHE_UPDATE_EXPECTED=1 the expected file is rewritten.
void compareWithExpected(const QString& generated, const QString& expectedName,
                         const QMap<int, QString>& ignore) {
    // Placeholders overwrite the generated lines before both comparing and rewriting, so a
    // rewritten expected file keeps the placeholder rather than a real time or image.
    QStringList actual = ReadTextLines(generated);
    for (auto it = ignore.begin(); it != ignore.end(); ++it) {
        // Each ignored index must lie inside the generated file; otherwise the check fails and
        // names the generated path.
        QVERIFY2(it.key() < actual.size(), qPrintable(generated));
        actual[it.key()] = it.value();
    }
    const QString expectedPath = QStringLiteral(SKYLATHE_TEST_DATA "/expected/") + expectedName;
    if (updateExpected()) {
        // In update mode nothing is compared, so the calling test passes whatever was generated.
        WriteTextLines(expectedPath, actual);
        return;
    }
    QVERIFY2(QFileInfo::exists(expectedPath), qPrintable(expectedPath + QStringLiteral(" fehlt")));
    const QStringList expected = ReadTextLines(expectedPath);
    // Common lines are compared first so that the first difference is reported with a 1-based line
    // number. The line count is checked only afterwards: with 10 generated lines and 12 expected
    // whose first 10 match, the loop passes and the size comparison fails.
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i]) {
            QFAIL(qPrintable(QStringLiteral("%1, Zeile %2:\n  erzeugt:  %3\n  erwartet: %4")
                                 .arg(expectedName)
                                 .arg(i + 1)
                                 .arg(actual[i], expected[i])));
        }
    }
    QCOMPARE(actual.size(), expected.size());
}

// Trimming makes indentation in the generated XML irrelevant to fixedBlocksOf, so the listing
// files must hold their lines without surrounding whitespace.
QStringList trimmedLines(const QString& path) {
    QStringList lines = ReadTextLines(path);
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines;
}

// Blocks D to I as listed for the mod, written out independently of the generator's tables: the fixed
// lines are kept in expected/fixed_blocks.txt, the helium buff in expected/helium_buff.txt, whose line
// "@TARGETS@" stands for the enabled mines.
QStringList expectedFixedBlocks(const QStringList& enabledMines) {
    const QString expected = QStringLiteral(SKYLATHE_TEST_DATA "/expected/");
    QStringList lines = ReadTextLines(expected + QStringLiteral("fixed_blocks.txt"));
    // Blank lines are dropped, so the listing file may use them freely.
    lines.removeAll(QString());
    // With no mine enabled, neither the helium buff nor any merge block is expected; only the
    // fixed lines and the closing tag remain.
    if (!enabledMines.isEmpty()) {
        // Maps each mine GUID to the name written in the comment above its target item; a GUID
        // outside the map would get an empty name.
        const QMap<QString, QString> names{{QStringLiteral("1010304"), QStringLiteral("Kohlenmine")},
                                           {QStringLiteral("1010305"), QStringLiteral("Eisenmine")},
                                           {QStringLiteral("1010307"), QStringLiteral("Zinkmine")},
                                           {QStringLiteral("1010308"), QStringLiteral("Kupfermine")},
                                           {QStringLiteral("101311"), QStringLiteral("Goldmine")}};
        for (const QString& line : ReadTextLines(expected + QStringLiteral("helium_buff.txt"))) {
            if (line != QStringLiteral("@TARGETS@")) {
                lines << line;
                continue;
            }
            // The placeholder expands to four lines per mine in enabledMines order. For {"101311"}
            // these are the comment naming Goldmine, <Item>, <GUID>101311</GUID> and </Item>.
            for (const QString& guid : enabledMines) {
                lines << QStringLiteral("<!-- %1 -->").arg(names.value(guid)) << QStringLiteral("<Item>")
                      << QStringLiteral("<GUID>%1</GUID>").arg(guid) << QStringLiteral("</Item>");
            }
        }
        lines.removeAll(QString());
        // After the buff, one five-line merge block per enabled mine follows, in the same order as
        // the targets.
        for (const QString& guid : enabledMines) {
            lines << QStringLiteral("<ModOp Type=\"merge\" GUID=\"%1\" Path=\"/Values\">").arg(guid)
                  << QStringLiteral("<UpgradeList>") << QStringLiteral("<DefaultBuff>143565</DefaultBuff>")
                  << QStringLiteral("</UpgradeList>") << QStringLiteral("</ModOp>");
        }
    }
    // The closing tag is the last expected line, so the comparison covers everything up to the end
    // of the file.
    lines << QStringLiteral("</ModOps>");
    return lines;
}

// Returns the generated lines from the trigger comment to the end of the file, trimmed, for
// comparison with expectedFixedBlocks.
QStringList fixedBlocksOf(const QString& assetsPath) {
    const QStringList lines = trimmedLines(assetsPath);
    return lines.mid(lines.indexOf(QStringLiteral("<!-- Aerolune Trigger -->")));
}

// The GUIDs of the records in the ship block, in order.
QStringList shipBlockGuids(const QString& assetsPath) {
    // Takes the GUID of each Standard record under the ModOp carrying that GUID attribute, in
    // document order.
    const XmlDocument doc = XmlDocument::load(assetsPath);
    QStringList guids;
    for (const XmlNode& guid :
         doc.selectAll(QStringLiteral("/ModOps/ModOp[@GUID=\"114166\"]/Asset/Values/Standard/GUID"))) {
        guids << guid.text();
    }
    return guids;
}

} // namespace

class TestModgen : public QObject {
    Q_OBJECT

private:
    // Owned here; prepare replaces it and cleanup deletes it, and deleting the QTemporaryDir
    // removes its folder from disk.
    QTemporaryDir* m_dir = nullptr;
    QString m_root;
    // Rebuilt from scratch by each prepare; slots then change single fields before running the
    // generator.
    GenerationContext m_context;

    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    // Ends with a slash, so file names are appended directly, as in data() + "AirShipFull.xml".
    QString data() const { return m_root + QStringLiteral("/XMLD/"); }

    // A fresh data folder from the source tree and an empty place for the mods folder.
    void prepare(const QString& source = fixtureData()) {
        // Any earlier folder is deleted first, so calling prepare twice leaves nothing behind.
        delete m_dir;
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path();
        // The fixture data has its own copy helper; any other source, such as the package data, is
        // copied as a plain tree.
        if (source == fixtureData()) {
            copyFixtureData(m_root + QStringLiteral("/XMLD"));
        } else {
            copyTree(source, m_root + QStringLiteral("/XMLD"));
        }
        // The whole context is reset so that a field changed by an earlier slot (user, pictures,
        // mod folder, game check) never carries over.
        m_context = GenerationContext{};
        m_context.dataFolder = data();
        m_context.modFolder = m_root + QStringLiteral("/mods/");
        // By default the game is not running, so runs go ahead; gameRunningWritesNothing overrides
        // this.
        m_context.gameRunning = [] { return false; };
        m_context.now = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
        m_context.userName = QStringLiteral("  Testnutzer ");
        m_context.version = QStringLiteral("18.3.7.3");
        m_context.pictures = testPictures();
    }

    // Replaces the working file in the data folder with the given bytes.
    void writeWorkingFile(const QByteArray& content) {
        WriteFileAtomically(data() + "AirShipFull.xml", content);
    }

    // The header lines 4 (time) and 5 (user) of the generated assets.xml.
    QStringList headerLines() const { return ReadTextLines(path(kAssets)).mid(3, 2); }

private Q_SLOTS:
    // Qt Test calls this after every slot; resetting to null lets the next prepare delete the
    // pointer harmlessly.
    void cleanup() {
        delete m_dir;
        m_dir = nullptr;
    }

    void wholeOutputs_data() {
        // Two sources times three mine sets give six rows, tagged for example "shipped gold mine"
        // or "fixture all five".
        AddColumns<QString, QString, QStringList>("source", "prefix", "enabled");
        const QStringList all{QStringLiteral("1010304"), QStringLiteral("1010305"), QStringLiteral("1010307"),
                              QStringLiteral("1010308"), QStringLiteral("101311")};
        const QStringList gold{QStringLiteral("101311")};
        for (const auto& [source, prefix] : {std::pair{packageData(), QStringLiteral("shipped")},
                                             std::pair{fixtureData(), QStringLiteral("fixture")}}) {
            AddRow(qPrintable(prefix + QStringLiteral(" no mine")), source, prefix, QStringList());
            AddRow(qPrintable(prefix + QStringLiteral(" gold mine")), source, prefix, gold);
            AddRow(qPrintable(prefix + QStringLiteral(" all five")), source, prefix, all);
        }
    }

    // The whole mod against reviewed expected files (header time aside), and its fixed blocks against the
    // listing written out above.
    void wholeOutputs() {
        QFETCH(QString, source);
        QFETCH(QString, prefix);
        QFETCH(QStringList, enabled);
        // The package data may not have been built, so those rows are skipped rather than failed.
        if (!QFileInfo::exists(source + QStringLiteral("/AirShipFull.xml"))) {
            QSKIP("Das Datenpaket ist in diesem Build nicht gebaut.");
        }
        prepare(source);
        QMap<QString, QString> states;
        // The map holds only the enabled mines, each with the exact text "true".
        for (const QString& guid : enabled) {
            states.insert(guid, QStringLiteral("true"));
        }
        setMineStates(data(), states);
        QVERIFY(CreateModification(m_context));

        // The file name is chosen by count: none gives nomine, one gives gold, more give allmines.
        // A one-element row must therefore be the gold mine; for example, fixture with {"101311"}
        // compares against fixture_assets_gold.xml.
        const QString mines = enabled.isEmpty()     ? QStringLiteral("nomine")
                              : enabled.size() == 1 ? QStringLiteral("gold")
                                                    : QStringLiteral("allmines");
        compareWithExpected(path(kAssets),
                            prefix + QStringLiteral("_assets_") + mines + QStringLiteral(".xml"),
                            {{3, kDateLine}});
        // The masked time line is checked here against the locale-built time, and the user line
        // against the trimmed name.
        QCOMPARE(headerLines(), QStringList({headerTime(m_context.now), QStringLiteral("Testnutzer")}));
        // In update mode only expected files are rewritten; the independent listing check is
        // skipped.
        if (!updateExpected()) {
            QCOMPARE(fixedBlocksOf(path(kAssets)), expectedFixedBlocks(enabled));
        }
        // Texts and modinfo are compared only in the no-mine rows. Both sources share one modinfo
        // expected file, whose index 42 (the 43rd line, holding the image) is masked with @IMAGE@.
        if (enabled.isEmpty()) {
            compareWithExpected(path(kTexts), prefix + QStringLiteral("_texts_german.xml"), {});
            compareWithExpected(path(kModInfo), QStringLiteral("modinfo.json"),
                                {{42, QStringLiteral("@IMAGE@")}});
        }
    }

    void shippedShipBlockHoldsAllSixteenWithStarIcons() {
        if (!QFileInfo::exists(packageData() + QStringLiteral("/AirShipFull.xml"))) {
            QSKIP("Das Datenpaket ist in diesem Build nicht gebaut.");
        }
        prepare(packageData());
        const QByteArray before = ReadFileBytes(data() + "AirShipFull.xml");
        QVERIFY(CreateModification(m_context));
        // The shipped working file yields sixteen ship records in the ship block.
        QCOMPARE(shipBlockGuids(path(kAssets)).size(), 16);
        const XmlDocument doc = XmlDocument::load(path(kAssets));
        QSet<QString> icons;
        for (const XmlNode& icon :
             doc.selectAll(QStringLiteral("/ModOps/ModOp[@GUID=\"114166\"]//IconFilename"))) {
            icons << icon.text();
        }
        QSet<QString> expected;
        // The icons are compared as sets, so the check requires exactly the first six kIcons names
        // as data/icon/<name>.png, however often each occurs.
        for (int i = 0; i < 6; ++i) {
            expected << QStringLiteral("data/icon/") + kIcons[i] + QStringLiteral(".png");
        }
        QCOMPARE(icons, expected);
        // The icon paths change in the mod only, never in the working file.
        QCOMPARE(ReadFileBytes(data() + "AirShipFull.xml"), before);
    }

    void starIconPath_data() {
        // Each row comes from the JSON case file and supplies the icon and expected columns.
        AddTextRowsFromFile(QStringLiteral(SKYLATHE_TEST_DATA "/cases/star_icon_paths.json"));
    }

    void starIconPath() {
        QFETCH(QString, icon);
        QFETCH(QString, expected);
        QCOMPARE(StarIconPath(icon), expected);
    }

    void headerTextCannotBreakTheComment_data() {
        AddTextRowsFromFile(QStringLiteral(SKYLATHE_TEST_DATA "/cases/header_texts.json"));
    }

    void headerTextCannotBreakTheComment() {
        QFETCH(QString, user);
        QFETCH(QString, line);
        prepare();
        m_context.userName = user;
        m_context.version = QStringLiteral("18.3.7.3--");
        QVERIFY(CreateModification(m_context));
        const QStringList lines = ReadTextLines(path(kAssets));
        // The header is exactly eight lines: the opening, 115 stars, the title, the time, the user
        // line given by the row, the version line, 115 stars and the closing.
        QCOMPARE(lines.mid(0, 8),
                 QStringList({QStringLiteral("<!--"), QString(115, QLatin1Char('*')),
                              QStringLiteral("Skylathe Modifikation"), headerTime(m_context.now), line,
                              QStringLiteral("Skylathe 18.3.7.3- - "), QString(115, QLatin1Char('*')),
                              QStringLiteral("-->")}));
        // Whatever the user text, the file must still parse with a root element.
        QVERIFY(XmlDocument::load(path(kAssets)).hasRoot());
    }

    // Fewer or more records than sixteen: the ship block holds exactly them, the fixed blocks still name
    // all sixteen editor ships. None at all stops the run (brokenInputsWriteNothing).
    void recordCount_data() {
        // A single int column, declared directly with QTest::addColumn.
        QTest::addColumn<int>("count");
        AddRow("one", 1);
        AddRow("seventeen", 17);
    }

    void recordCount() {
        QFETCH(int, count);
        prepare();
        QByteArray file("<AssetList>");
        QStringList guids;
        // The GUIDs are consecutive from 2000502100: count 17 gives 2000502100 to 2000502116. Each
        // record carries a name, an icon and the info fields, so none is rejected.
        for (int i = 0; i < count; ++i) {
            guids << QString::number(2000502100 + i);
            file += "<Asset><Values><Standard><Name>S</Name><IconFilename>i.png</IconFilename>"
                    "<InfoDescription>1</InfoDescription><InfoDescriptionText>d</InfoDescriptionText><GUID>" +
                    guids.last().toLatin1() + "</GUID></Standard></Values></Asset>";
        }
        writeWorkingFile(file + "</AssetList>");
        QVERIFY(CreateModification(m_context));
        QCOMPARE(shipBlockGuids(path(kAssets)), guids);
        // The closing blocks match the no-mine listing however many records the working file
        // holds.
        QCOMPARE(fixedBlocksOf(path(kAssets)), expectedFixedBlocks({}));
    }

    void mineStates_data() {
        AddColumns<QString, QStringList>("gasMines", "enabled");
        const auto file = [](const char* rows) {
            return QStringLiteral("<GasMines>%1</GasMines>").arg(QLatin1String(rows));
        };
        // Only the exact lowercase "true" enables a mine: "True", " true", "true " and "TRUE" do
        // not, so only the gold mine counts.
        AddRow("only exact true counts", file(R"(<GasMine GUID="1010304" Name="Kohlenmine" Status="True"/>
                       <GasMine GUID="1010305" Name="Eisenmine" Status=" true"/>
                       <GasMine GUID="1010307" Name="Zinkmine" Status="true "/>
                       <GasMine GUID="1010308" Name="Kupfermine" Status="TRUE"/>
                       <GasMine GUID="101311" Name="Goldmine" Status="true"/>)"),
               QStringList{QStringLiteral("101311")});
        // A GUID outside the five known mines is ignored even when its status is "true".
        AddRow("sixth mine changes nothing",
               file(R"(<GasMine GUID="1010304" Name="Kohlenmine" Status="false"/>
                       <GasMine GUID="1010309" Name="Zementmine" Status="true"/>)"),
               QStringList());
        AddRow("missing rows count as off",
               file(R"(<GasMine GUID="1010308" Name="Kupfermine" Status="true"/>)"),
               QStringList{QStringLiteral("1010308")});
        // The third attribute of a row is read as the status, whatever its name. Kohlenmine's
        // third is Name, 1010305's third is Status="false", the Goldmine row has only two
        // attributes, so only 1010307 counts.
        AddRow("status taken by position", file(R"(<GasMine GUID="1010304" Status="true" Name="Kohlenmine"/>
                       <GasMine Name="true" GUID="1010305" Status="false"/>
                       <GasMine GUID="1010307" Name="Zinkmine" Status="true"/>
                       <GasMine GUID="101311" Name="Goldmine"/>)"),
               QStringList{QStringLiteral("1010307")});
        // The file lists gold, copper, coal, but the expected order is 1010304, 1010308, 101311,
        // so output follows the fixed table and not the file.
        AddRow("emission in table order", file(R"(<GasMine GUID="101311" Name="Goldmine" Status="true"/>
                       <GasMine GUID="1010308" Name="Kupfermine" Status="true"/>
                       <GasMine GUID="1010304" Name="Kohlenmine" Status="true"/>)"),
               QStringList{QStringLiteral("1010304"), QStringLiteral("1010308"), QStringLiteral("101311")});
    }

    void mineStates() {
        QFETCH(QString, gasMines);
        QFETCH(QStringList, enabled);
        prepare();
        // Replaces the mine list in the data folder before the run.
        WriteFileAtomically(data() + "GasMines.xml", gasMines.toUtf8());
        QVERIFY(CreateModification(m_context));
        QCOMPARE(fixedBlocksOf(path(kAssets)), expectedFixedBlocks(enabled));
    }

    void specialCharactersStayWellFormed() {
        prepare();
        QVERIFY(CreateModification(m_context));
        // The fixture record 2000502011 must read back with its ampersand and angle brackets
        // intact after parsing, in both the assets file and the texts file, which requires the
        // generator to escape them.
        const XmlDocument assets = XmlDocument::load(path(kAssets));
        QVERIFY2(assets.hasRoot(), qPrintable(assets.errorText()));
        QCOMPARE(assets
                     .selectSingle(
                         QStringLiteral("//Asset[Values/Standard/GUID=\"2000502011\"]/Values/Standard/Name"))
                     .text(),
                 QStringLiteral("Kolibri & Söhne <leicht>"));
        const XmlDocument texts = XmlDocument::load(path(kTexts));
        QVERIFY2(texts.hasRoot(), qPrintable(texts.errorText()));
        QCOMPARE(texts.selectSingle(QStringLiteral("//Text[GUID=\"2000502011\"]/Text")).text(),
                 QStringLiteral("Kolibri & Söhne <leicht>"));
    }

    // Broken inputs stop the run before anything is written, with a message naming the file (and record).
    void brokenInputsWriteNothing_data() {
        // messageParts are substrings that must each appear in the error message, in any order.
        AddColumns<QString, QByteArray, QStringList>("file", "content", "messageParts");
        AddRow(
            "record without icon", "AirShipFull.xml",
            QByteArray("<AssetList><Asset><Values><Standard><Name>A</Name><IconFilename>a.png</IconFilename>"
                       "<GUID>2000502018</GUID></Standard></Values></Asset><Asset><Values><Standard><Name>B"
                       "</Name><GUID>2000502011</GUID></Standard></Values></Asset></AssetList>"),
            QStringList{"AirShipFull.xml", "2000502011", "IconFilename"});
        // A record without a GUID is named by its position, "1. Datensatz".
        AddRow("record without icon and GUID", "AirShipFull.xml",
               QByteArray("<AssetList><Asset><Values/></Asset></AssetList>"),
               QStringList{"AirShipFull.xml", "1. Datensatz", "IconFilename"});
        AddRow("malformed working file", "AirShipFull.xml", QByteArray("<AssetList><Asset>"),
               QStringList{"AirShipFull.xml"});
        // An installed mod would lose every ship: a working file without records is no working file.
        AddRow("working file without records", "AirShipFull.xml", QByteArray("<AssetList/>"),
               QStringList{"In „", "AirShipFull.xml“ steht kein Datensatz eines Luftschiffs. Die "
                                   "Modifikation wurde nicht erzeugt."});
        AddRow(
            "other root in the working file", "AirShipFull.xml", QByteArray("<Foo><Asset/></Foo>"),
            QStringList{"AirShipFull.xml“ beginnt mit dem Element „Foo“ statt mit „AssetList“; sie ist "
                        "beschädigt oder keine Datei des Programms. Die Modifikation wurde nicht erzeugt."});
        AddRow("other root in the mine list", "GasMines.xml",
               QByteArray("<X><GasMine GUID=\"101311\" Name=\"Kupfermine\" Status=\"true\"/></X>"),
               QStringList{"GasMines.xml“ beginnt mit dem Element „X“ statt mit „GasMines“"});
        // Empty content means the file is deleted instead of written.
        AddRow("missing working file", "AirShipFull.xml", QByteArray(),
               QStringList{"AirShipFull.xml", "fehlt"});
        AddRow("malformed mine list", "GasMines.xml", QByteArray("<GasMines><GasMine GUID=\"1\""),
               QStringList{"GasMines.xml"});
        AddRow("missing mine list", "GasMines.xml", QByteArray(), QStringList{"GasMines.xml", "fehlt"});
    }

    void brokenInputsWriteNothing() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messageParts);
        prepare();
        // A mod from an earlier run stays as it is.
        QVERIFY(CreateModification(m_context));
        // An empty QByteArray would otherwise write an empty file; here it removes the file.
        if (content.isEmpty()) {
            QVERIFY(QFile::remove(data() + file));
        } else {
            WriteFileAtomically(data() + file, content);
        }
        // The snapshot is taken after the input was broken, so only the failing run's effects are
        // measured.
        const auto before = snapshot(m_root);
        try {
            CreateModification(m_context);
            QFAIL("Der Lauf hätte abbrechen müssen.");
        } catch (const SkylatheError& error) {
            for (const QString& part : messageParts) {
                QVERIFY2(error.message().contains(part), qPrintable(error.message()));
            }
        }
        QCOMPARE(snapshot(m_root), before);
    }

    void missingPictureWritesNothing() {
        prepare();
        // Every name, including AeroluneYard, now has no stored picture, so the run must throw
        // before writing anything.
        m_context.pictures.storedPng = [](const QString&) { return QByteArray(); };
        const auto before = snapshot(m_root);
        QVERIFY_THROWS_EXCEPTION(SkylatheError, CreateModification(m_context));
        QCOMPARE(snapshot(m_root), before);
    }

    void gameRunningWritesNothing() {
        prepare();
        m_context.gameRunning = [] { return true; };
        // With the working file removed, any attempt to read it would throw; returning false shows
        // the game check comes first.
        QFile::remove(data() + "AirShipFull.xml"); // not even read
        const auto before = snapshot(m_root);
        QCOMPARE(CreateModification(m_context), false);
        QCOMPARE(snapshot(m_root), before);
        // Not even the mods folder is created.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("mods"))));
    }

    // The mods folder is made where it is missing, but not the game folder it belongs in: that one has gone.
    void modsFolderOfAGoneGameFolder() {
        prepare();
        // Neither game nor game/mods exists under the root.
        m_context.modFolder = path(QStringLiteral("game/mods/"));
        const auto before = snapshot(m_root);
        try {
            CreateModification(m_context);
            QFAIL("Der Lauf hätte abbrechen müssen.");
        } catch (const SkylatheError& error) {
            // The message names both folders with native separators and without a trailing slash.
            QCOMPARE(
                error.message(),
                QStringLiteral("Der Mod-Ordner „%1“ kann nicht angelegt werden: Der Ordner „%2“, in dem er "
                               "liegen soll, ist nicht vorhanden. Ist das Spiel deinstalliert oder sein "
                               "Laufwerk nicht eingebunden? Die Modifikation wurde nicht erzeugt.")
                    .arg(QDir::toNativeSeparators(path(QStringLiteral("game/mods"))),
                         QDir::toNativeSeparators(path(QStringLiteral("game")))));
        }
        QCOMPARE(snapshot(m_root), before);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("game"))));
    }

    // Mods folder absent: the whole path is created. Afterwards the data folder holds no assets.xml but the
    // new texts and preview picture; the mod holds exactly the described files.
    void layoutOfAFreshMod() {
        prepare();
        // A stale ActiveIcon.png in the data folder must be gone after the run.
        WriteFileAtomically(data() + "ActiveIcon.png", "old");
        QVERIFY(CreateModification(m_context));

        // snapshot maps relative file paths to contents; its sorted keys must equal the fixture's
        // list of the fresh layout.
        QCOMPARE(snapshot(path(kMod)).keys(), freshModLayout());

        QVERIFY(!QFileInfo::exists(data() + "assets.xml"));
        QVERIFY(!QFileInfo::exists(data() + "ActiveIcon.png"));
        QCOMPARE(ReadFileBytes(data() + "Active.png"),
                 m_context.pictures.storedPng(QStringLiteral("AeroluneYard")));
        // The data folder receives the same texts file as the mod.
        QCOMPARE(ReadFileBytes(path(kTexts)), ReadFileBytes(data() + "texts_german.xml"));
        QCOMPARE(snapshot(path(kYard)), snapshot(data() + "[Air Ships] Aerolune Yard"));

        // Every icon must decode as PNG at 128×128.
        for (const QString& icon : kIcons) {
            QImageReader reader(path(kMod + QStringLiteral("data/icon/") + icon + QStringLiteral(".png")));
            QCOMPARE(reader.format(), QByteArray("png"));
            QCOMPARE(reader.size(), QSize(128, 128));
        }
    }

    // A second run: the asset folder is wiped, other folders keep foreign files, the installed yard mod is
    // replaced, the switched-off copies stay untouched.
    void rerunReplacesWhatItOwns() {
        prepare();
        QVERIFY(CreateModification(m_context));
        const QString assetFolder = path(kMod + QStringLiteral("data/config/export/main/asset/"));
        // Foreign entries are planted in the asset folder (a file and a nested folder) and in
        // other mod folders, which must survive.
        WriteFileAtomically(assetFolder + "extra.xml", "x");
        QDir().mkpath(assetFolder + "old/deeper");
        WriteFileAtomically(assetFolder + "old/deeper/f.txt", "x");
        WriteFileAtomically(path(kMod + QStringLiteral("data/icon/mine.png")), "own icon");
        WriteFileAtomically(path(kMod + QStringLiteral("data/config/gui/texts_english.xml")), "en");
        WriteFileAtomically(path(kMod + QStringLiteral("readme.txt")), "r");
        WriteFileAtomically(path(kYard + QStringLiteral("/stale.txt")), "s");
        WriteFileAtomically(path(kYard + QStringLiteral("/modinfo.json")), "edited");
        // Folders whose names begin with a dash are separate from kYard and kMod; they are
        // snapshotted before the rerun so any change to them shows.
        QDir().mkpath(path(QStringLiteral("mods/-[Air Ships] Aerolune Yard/data")));
        WriteFileAtomically(path(QStringLiteral("mods/-[Air Ships] Aerolune Yard/data/f.txt")), "off");
        QDir().mkpath(path(QStringLiteral("mods/-[Air Ships] Aerolune")));
        WriteFileAtomically(path(QStringLiteral("mods/-[Air Ships] Aerolune/modinfo.json")), "off");
        const auto switchedOffYard = snapshot(path(QStringLiteral("mods/-[Air Ships] Aerolune Yard")));
        const auto switchedOffMod = snapshot(path(QStringLiteral("mods/-[Air Ships] Aerolune")));

        QVERIFY(CreateModification(m_context));
        // The asset folder is emptied to exactly the generated assets.xml.
        QCOMPARE(snapshot(assetFolder).keys(), QStringList{QStringLiteral("assets.xml")});
        QCOMPARE(ReadFileBytes(path(kMod + QStringLiteral("data/icon/mine.png"))), QByteArray("own icon"));
        QVERIFY(QFileInfo::exists(path(kMod + QStringLiteral("data/config/gui/texts_english.xml"))));
        QVERIFY(QFileInfo::exists(path(kMod + QStringLiteral("readme.txt"))));
        // The edited modinfo.json and the stale file disappear because the installed yard mod is
        // replaced by the data folder's copy.
        QCOMPARE(snapshot(path(kYard)), snapshot(data() + "[Air Ships] Aerolune Yard"));
        QCOMPARE(snapshot(path(QStringLiteral("mods/-[Air Ships] Aerolune Yard"))), switchedOffYard);
        QCOMPARE(snapshot(path(QStringLiteral("mods/-[Air Ships] Aerolune"))), switchedOffMod);
    }

    void yardModMissingFromDataFolder() {
        prepare();
        QVERIFY(CreateModification(m_context));
        QVERIFY(QFileInfo::exists(path(kYard)));
        // With the source yard folder removed, the next run removes the installed yard mod but
        // still writes the main mod.
        QVERIFY(QDir(data() + "[Air Ships] Aerolune Yard").removeRecursively());
        QVERIFY(CreateModification(m_context));
        QVERIFY(!QFileInfo::exists(path(kYard)));
        QVERIFY(QFileInfo::exists(path(kModInfo)));
    }

    // A FIFO, a socket-like special file or a link out of the tree in the data folder's yard mod: the run
    // neither blocks nor follows them; the mod's copy holds only the regular files.
    void yardCopySkipsSpecialFilesAndLinks() {
        prepare();
        const QString yard = data() + "[Air Ships] Aerolune Yard/";
        const QString outside = path(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        WriteFileAtomically(outside + QStringLiteral("/secret.txt"), "geheim");
        // Opening a FIFO for reading blocks until a writer appears, so a run that completes shows
        // that the FIFO was not read.
        QCOMPARE(::mkfifo(QFile::encodeName(yard + QStringLiteral("data/pipe")).constData(), 0644), 0);
        // A folder link and a file link both lead out of the tree to the folder holding
        // secret.txt.
        QVERIFY(QFile::link(outside, yard + QStringLiteral("data/linked_folder")));
        QVERIFY(
            QFile::link(outside + QStringLiteral("/secret.txt"), yard + QStringLiteral("linked_file.txt")));
        QVERIFY(CreateModification(m_context));
        const auto copied = snapshot(path(kYard));
        QVERIFY(copied.contains(QStringLiteral("modinfo.json")));
        for (const QString& name : {QStringLiteral("data/pipe"), QStringLiteral("data/linked_folder"),
                                    QStringLiteral("linked_file.txt")}) {
            QVERIFY2(!copied.contains(name), qPrintable(name));
        }
        // No copied content equals the outside file, so neither link was followed.
        for (const QByteArray& content : copied) {
            QVERIFY(content != "geheim");
        }
        // Replacing the installed copy removes the links as links, never what they point to.
        QVERIFY(QFile::link(outside, path(kYard + QStringLiteral("/link_out"))));
        QVERIFY(CreateModification(m_context));
        QCOMPARE(ReadFileBytes(outside + QStringLiteral("/secret.txt")), QByteArray("geheim"));
    }

    // A run writes only what changed: a file that already holds its bytes keeps its place on the disk (no
    // write, no rename), and an installed yard mod that is exactly the data folder's stays as it is. Any
    // difference in the yard mod (a byte, a file, a folder) still replaces it whole.
    void rerunWritesOnlyWhatChanged() {
        prepare();
        QVERIFY(CreateModification(m_context));
        // lstat gives each entry's own inode, links included, keyed by path relative to m_root. A
        // file replaced through a new file and a rename usually gets a new inode, so an unchanged
        // inode means the file was left in place.
        const auto inodes = [this](const QString& folder) {
            QMap<QString, quint64> found;
            QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                struct stat st {};
                if (::lstat(QFile::encodeName(file).constData(), &st) == 0)
                    found.insert(file.mid(m_root.size() + 1), quint64(st.st_ino));
            }
            return found;
        };
        const auto first = inodes(path(QStringLiteral("mods")));
        QVERIFY(CreateModification(m_context));
        // A second run with the same inputs must keep every inode.
        QCOMPARE(inodes(path(QStringLiteral("mods"))), first);

        // A new ship name reaches the two text files of the mod, nothing else.
        writeWorkingFile(ReadFileBytes(data() + "AirShipFull.xml").replace("<Name>", "<Name>Neu "));
        QVERIFY(CreateModification(m_context));
        const auto renamed = inodes(path(QStringLiteral("mods")));
        QStringList replaced;
        // Collects the paths whose inode changed. QMap iterates in key order, which puts the
        // assets path (export) before the texts path (gui), matching the expected list.
        for (auto it = first.begin(); it != first.end(); ++it)
            if (renamed.value(it.key()) != it.value())
                replaced << it.key();
        QCOMPARE(replaced, (QStringList{kAssets, kTexts}));
        // The same set of paths exists, so nothing was added or removed.
        QCOMPARE(renamed.keys(), first.keys());

        const QString yard = path(kYard) + QLatin1Char('/');
        const QByteArray modInfo = ReadFileBytes(yard + "modinfo.json");
        QByteArray oneByte = modInfo;
        // Flips the first byte to 'x', or to 'y' if it already was 'x', so the content always
        // differs.
        oneByte[0] = oneByte[0] == 'x' ? 'y' : 'x';
        // A name that is not UTF-8 is one that Qt's folder listing leaves out.
        const QByteArray notUtf8 = QFile::encodeName(yard) + "data/fremd\xff.txt";
        // Each change is applied in turn and followed by a run; after every run the installed copy
        // must equal the source folder again.
        const std::function<void()> changes[] = {
            [&] { WriteFileAtomically(yard + "modinfo.json", oneByte); },
            [&] { QVERIFY(QFile::remove(yard + "modinfo.json")); },
            [&] { QVERIFY(QDir().mkpath(yard + "data/leer")); },
            [&] { QVERIFY(QFile::link(yard + "modinfo.json", yard + "verweis.json")); },
            [&] {
                // creat takes the raw byte name, so the file exists even though Qt's listing
                // leaves it out; access confirms it is there.
                const int fd = ::creat(notUtf8.constData(), 0644);
                QVERIFY(fd >= 0 && ::close(fd) == 0 && ::access(notUtf8.constData(), F_OK) == 0);
            },
            [&] {
                QVERIFY(QDir(yard).removeRecursively());
                // The yard path becomes a plain file, which must again be replaced by the folder.
                WriteFileAtomically(path(kYard), "kein Ordner");
            },
        };
        for (const auto& change : changes) {
            change();
            QVERIFY(CreateModification(m_context));
            QCOMPARE(snapshot(path(kYard)), snapshot(data() + "[Air Ships] Aerolune Yard"));
            // After replacement the empty folder, the link and the non-UTF-8 file must all be
            // gone; lstat failing shows the raw name no longer exists.
            QVERIFY(!QFileInfo::exists(yard + "data/leer"));
            QVERIFY(!QFileInfo(yard + "verweis.json").isSymLink());
            struct stat st {};
            QVERIFY(::lstat(notUtf8.constData(), &st) != 0);
            // Nothing of the run is left beside the mods, the replaced yard mod included.
            QCOMPARE(QDir(path(QStringLiteral("mods")))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     (QStringList{QStringLiteral("[Air Ships] Aerolune"),
                                  QStringLiteral("[Air Ships] Aerolune Yard")}));
        }
    }

    // A folder inside the mod that a modder made a symbolic link: the run writes through it, but clearing the
    // asset folder never deletes anything where the link leads.
    void linkedAssetFolderKeepsWhatItLeadsTo() {
        prepare();
        QVERIFY(CreateModification(m_context));
        const QString outside = path(QStringLiteral("eigener Ordner"));
        QVERIFY(QDir().mkpath(outside));
        WriteFileAtomically(outside + QStringLiteral("/wichtig.txt"), "bleibt");
        const QString assetFolder = path(kMod + QStringLiteral("data/config/export/main/asset"));
        // The real asset folder is swapped for a link to a folder outside the mod that holds a
        // file of its own.
        QVERIFY(QDir(assetFolder).removeRecursively());
        QVERIFY(QFile::link(outside, assetFolder));
        QVERIFY(CreateModification(m_context));
        QCOMPARE(ReadFileBytes(outside + QStringLiteral("/wichtig.txt")), QByteArray("bleibt"));
        QVERIFY(QFileInfo(assetFolder).isSymLink());
        // assets.xml is written through the link into the outside folder, and the link itself
        // stays a link.
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/assets.xml")));
    }

    void twoRunsGiveIdenticalFiles() {
        prepare();
        QVERIFY(CreateModification(m_context));
        // The whole root is compared, data folder included, so a rerun changes no byte anywhere.
        const auto first = snapshot(m_root);
        QVERIFY(CreateModification(m_context));
        QCOMPARE(snapshot(m_root), first);
    }

    void modInfoFile() {
        prepare();
        QVERIFY(CreateModification(m_context));
        const QByteArray bytes = ReadFileBytes(path(kModInfo));
        QVERIFY(bytes.startsWith("{\r\n"));
        QVERIFY(bytes.endsWith("}\r\n"));
        // 44 CRLF pairs and 44 line feeds in total mean every line ends in CRLF, with no bare LF.
        QCOMPARE(bytes.count("\r\n"), 44);
        QCOMPARE(bytes.count('\n'), 44);
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(bytes, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json.value("Version").toString(), QStringLiteral("18.3.7.3"));
        // Image holds the Base64 of the data folder's Active.png, which must decode as a 128×128
        // PNG.
        const QByteArray png = QByteArray::fromBase64(json.value("Image").toString().toLatin1());
        QCOMPARE(png, ReadFileBytes(data() + "Active.png"));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        QCOMPARE(image.size(), QSize(128, 128));
    }

    void encodeFileBase64_data() {
        AddColumns<QByteArray, QString>("content", "encoded");
        // The padding cases: 2 bytes give one "=", 1 byte gives two, 3 bytes none. 100 bytes of
        // 0xFB give 136 characters (34 groups of 4), which must stay on one line.
        AddRow("empty", QByteArray(), "");
        AddRow("one fill", QByteArray("fo"), "Zm8=");
        AddRow("two fills", QByteArray("f"), "Zg==");
        AddRow("no fill", QByteArray("foo"), "Zm9v");
        AddRow("high bytes, one line", QByteArray(100, '\xFB'), QString(QByteArray(100, '\xFB').toBase64()));
    }

    void encodeFileBase64() {
        QFETCH(QByteArray, content);
        QFETCH(QString, encoded);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f.bin"));
        // Each row's bytes are written to a file so that EncodeFileBase64 reads them from disk.
        WriteFileAtomically(file, content);
        QCOMPARE(EncodeFileBase64(file), encoded);
        QVERIFY(!EncodeFileBase64(file).contains(QLatin1Char('\n')));
        // A file that does not exist must raise SkylatheError instead of yielding an empty string.
        QVERIFY_THROWS_EXCEPTION(SkylatheError, EncodeFileBase64(dir.filePath(QStringLiteral("none.bin"))));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestModgen)
#include "test_modgen.moc"
