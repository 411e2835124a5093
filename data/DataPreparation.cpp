/*
 * Builds the editor's data files from the game's two airship asset lists and its German texts.
 * RunDataPreparation checks the sources, then runs the steps in a scratch folder in a fixed order:
 * MergeGameAssetFiles, RemoveOtherAssets, ConvertShipRecords, CompleteCostItems, WriteShipIndex,
 * WriteModTexts, WriteProductCatalogue. Each step reloads the working file the step before saved,
 * so a later step relies on the elements an earlier one added (ORGGUID, for example). Only when
 * every step has finished are the five files copied together into the data folder through a
 * FileBatch. The static gameSources table, filled by the merge step, lets later messages point at
 * the game's file. ShapeShippedWorkingFile separately rewrites the cost rows of one shipped
 * record.
 */
#include "data/DataPreparation.h"

#include "data/AtomicFile.h"
#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/Folders.h"
#include "data/LiftGas.h"
#include "data/ModTexts.h"
#include "data/ShipTable.h"
#include "data/TextFile.h"
#include "data/Xml.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>

namespace {

const QString kGameAssetFile = QStringLiteral("AirShip.xml");
const QString kGameWarAssetFile = QStringLiteral("WarAirShip.xml");
// GUID of the single record that ShapeShippedWorkingFile reshapes.
const QString kShapedShipGuid = QStringLiteral("2000502010");
// Both game lists must end with this line; the merge drops it from each and appends it once.
const QString kClosingRoot = QStringLiteral("</AssetList>");
// Every record's Costs is padded to this many Item rows, and ShapeShippedWorkingFile writes
// exactly this many.
constexpr int kCostRows = 7;

// Uses native separators, which RunDataPreparation's catch relies on when it swaps the scratch
// folder for the data folder in messages.
QString label(const QString& path) {
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path));
}

// A document without a root element (unreadable or malformed) becomes an exception carrying the
// document's own error text.
XmlDocument loadRequired(const QString& path) {
    XmlDocument doc = XmlDocument::load(path);
    if (!doc.hasRoot()) {
        throw SkylatheError(doc.errorText());
    }
    return doc;
}

// The game's German texts, looked up by id. The first entry of an id wins, as with the XPath
// //Text[GUID="…"]/Text; a hash avoids building a query from file contents.
class GameTexts {
public:
    // Only entries that have a GUID child are read, and an entry without a Text child is skipped.
    // The path is kept for the message text() gives when an id is missing.
    explicit GameTexts(const QString& originalFolder) : m_path(originalFolder + DataFile::Texts) {
        XmlDocument doc = loadRequired(m_path);
        for (const XmlNode& entry : doc.selectAll(QStringLiteral("//Text[GUID]"))) {
            const XmlNode text = entry.firstChildElement(QStringLiteral("Text"));
            const QString id = entry.firstChildElement(QStringLiteral("GUID")).text();
            if (!text.isNull() && !m_texts.contains(id)) {
                m_texts.insert(id, text.text());
            }
        }
    }

    // Throws rather than returning an empty string, so a missing name or description never reaches
    // the data files; usedFor tells the user what the text was needed for.
    QString text(const QString& id, const QString& usedFor) const {
        auto it = m_texts.constFind(id);
        if (it == m_texts.constEnd()) {
            throw SkylatheError(
                QStringLiteral("In %1 fehlt der Text mit der GUID %2 (%3).").arg(label(m_path), id, usedFor));
        }
        return it.value();
    }

private:
    QString m_path;
    QHash<QString, QString> m_texts;
};

// The game's list each base asset came from, filled by the merge step: faults in a record are reported
// where the user can mend them, in the game's file under the game's GUID.
QHash<QString, QString>& gameSources() {
    // Function-local and static, so it lives across calls. MergeGameAssetFiles clears it first,
    // and a step run without a merge before it sees the entries of the last merge.
    static QHash<QString, QString> sources;
    return sources;
}

// Before ConvertShipRecords a record carries only the game's GUID, which is then its base.
// Afterwards ORGGUID holds the game's GUID and GUID holds the editor's.
QString baseGuidOf(const XmlNode& asset) {
    const QString base = asset.selectSingle(QStringLiteral("Values/Standard/ORGGUID")).text();
    return base.isEmpty() ? asset.selectSingle(QStringLiteral("Values/Standard/GUID")).text() : base;
}

// Names a record in messages: by the GUID it carries (and the game's GUID it derives from), otherwise by
// its position.
QString recordLabel(const XmlNode& asset, int index) {
    // Example: a record with no GUID at index 0 reads "Datensatz Nr. 1". A converted record whose
    // GUID differs from its ORGGUID names both.
    const QString guid = asset.selectSingle(QStringLiteral("Values/Standard/GUID")).text();
    const QString base = baseGuidOf(asset);
    if (guid.isEmpty()) {
        return QStringLiteral("Datensatz Nr. %1").arg(index + 1);
    }
    if (base != guid) {
        return QStringLiteral("Datensatz mit der GUID %1 (im Spiel das Asset mit der GUID %2)")
            .arg(guid, base);
    }
    return QStringLiteral("Datensatz mit der GUID %1").arg(guid);
}

// The file that holds the record's source: the game's list where known, otherwise the file being built.
QString recordFile(const XmlNode& asset) {
    // Looks the record up by its base GUID. An unknown base falls back to the file the record was
    // loaded from, which during preparation lies in the scratch folder.
    const auto source = gameSources().constFind(baseGuidOf(asset));
    return label(source != gameSources().constEnd() ? source.value() : asset.documentPath());
}

XmlNode requireInRecord(const XmlNode& asset, int index, const QString& path) {
    // Resolves the path relative to the asset, so a fault is reported with the record's file and
    // label instead of surfacing later as a null node.
    XmlNode node = asset.selectSingle(path);
    if (node.isNull()) {
        throw SkylatheError(QStringLiteral("In %1 fehlt im %2 das Element „%3“.")
                                .arg(recordFile(asset), recordLabel(asset, index), path));
    }
    return node;
}

// Every element child of the root must be an asset record; anything else would be carried into the
// editor's files unconverted.
XmlNodeList assetRecords(const XmlDocument& doc) {
    // Checks all children before any is used, so a stray element stops the step before anything is
    // edited.
    const XmlNodeList records = doc.root().childElements();
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].name() != QLatin1String("Asset")) {
            throw SkylatheError(QStringLiteral("In %1 steht an Position %2 ein Element „%3“ statt „Asset“.")
                                    .arg(label(doc.path()))
                                    .arg(i + 1)
                                    .arg(records[i].name()));
        }
    }
    return records;
}

// The lift gas of a record by its cost items: the last gas product decides. Empty when there is none.
QString liftGasFromCosts(const XmlNode& values) {
    // Every ingredient of every cost item is visited, and each gas match overwrites the last.
    // Example: helium in row 2 and arctic gas in row 4 gives "Arcticgas". Products other than the
    // two gases leave the value unchanged.
    QString gas;
    for (const XmlNode& ingredient : values.selectAll(QStringLiteral("Cost/Costs/Item/Ingredient"))) {
        const QString product = ingredient.text();
        if (product == kArcticGasGuid) {
            gas = QStringLiteral("Arcticgas");
        } else if (product == kHeliumGuid) {
            gas = QStringLiteral("Heliumgas");
        }
    }
    return gas;
}

QString requireLiftGas(const XmlNode& asset, int index) {
    // Reads from the record's Values element, so only cost items under Values/Cost/Costs count.
    const QString gas = liftGasFromCosts(asset.firstChildElement(QStringLiteral("Values")));
    if (gas.isEmpty()) {
        throw SkylatheError(
            QStringLiteral("In %1 hat der %2 kein Traggas (Helium %3 oder Arktisgas %4) in den Baukosten.")
                .arg(recordFile(asset), recordLabel(asset, index), kHeliumGuid, kArcticGasGuid));
    }
    return gas;
}

// Returns the first existing child, so a duplicate is never created; a new child is appended at
// the end and empty.
XmlNode ensureChild(XmlNode parent, const QString& name) {
    XmlNode child = parent.firstChildElement(name);
    return child.isNull() ? parent.appendElement(name) : child;
}

void ensureValue(XmlNode parent, const QString& name, const QString& text) {
    // An existing element is kept with whatever text it has, even an empty one; only a missing
    // element gets the default.
    if (parent.firstChildElement(name).isNull()) {
        parent.appendElement(name, text);
    }
}

// Maps an inherited row index to a product GUID: 0 to 2 to fixed products, 3 to arctic gas, and
// anything else (including an empty index) to "0", the empty product.
QString ingredientForInheritedIndex(const QString& index) {
    if (index == QLatin1String("0")) {
        return QStringLiteral("1010196");
    }
    if (index == QLatin1String("1")) {
        return QStringLiteral("1010210");
    }
    if (index == QLatin1String("2")) {
        return QStringLiteral("1010218");
    }
    if (index == QLatin1String("3")) {
        return kArcticGasGuid;
    }
    return QStringLiteral("0");
}

// The game's record of the arctic explorer copies the helium ship's costs; the editor ships it with
// its own rows.
void applyArcticExplorerCosts(const XmlNodeList& items, const XmlNode& asset, int index) {
    // The first three rows must already carry an Amount, which is overwritten. The fourth gets
    // Amount and Ingredient, created if they are missing. Rows past the fourth are left alone.
    static const char* const amounts[] = {"9", "17", "9"};
    // Checked before any row is touched, so a short list throws without a partial edit.
    if (items.size() < 4) {
        throw SkylatheError(QStringLiteral("In %1 hat der %2 weniger als vier Baukosten-Einträge.")
                                .arg(recordFile(asset), recordLabel(asset, index)));
    }
    for (int i = 0; i < 3; ++i) {
        XmlNode amount = items[i].firstChildElement(QStringLiteral("Amount"));
        if (amount.isNull()) {
            throw SkylatheError(
                QStringLiteral("In %1 fehlt im %2 die Menge (Amount) des Baukosten-Eintrags %3.")
                    .arg(recordFile(asset), recordLabel(asset, index))
                    .arg(i + 1));
        }
        amount.setText(QString::fromLatin1(amounts[i]));
    }
    XmlNode fourth = items[3];
    ensureChild(fourth, QStringLiteral("Amount")).setText(QStringLiteral("14"));
    ensureChild(fourth, QStringLiteral("Ingredient")).setText(kArcticGasGuid);
}

// Cuts at the last slash of either kind, then drops the extension. Example:
// "data/ui/icon_ship.png" gives "icon_ship". A name whose only dot is its first character, such as
// ".png", keeps it.
QString iconName(const QString& iconPath) {
    QString name = iconPath.mid(
        qMax(iconPath.lastIndexOf(QLatin1Char('/')), iconPath.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 would leave an empty name, so it is kept.
    if (dot > 0) {
        name.truncate(dot);
    }
    return name;
}

// Catalogue GUIDs compare as numbers, as the editor's product queries do ("0000000" is 0).
bool sameProduct(const QString& a, const QString& b) {
    // Only when both strings parse as numbers are they compared as numbers, so "0000000" equals
    // "0". An empty or non-numeric string falls back to exact string comparison.
    bool okA = false;
    bool okB = false;
    const qlonglong na = a.toLongLong(&okA);
    const qlonglong nb = b.toLongLong(&okB);
    return okA && okB ? na == nb : a == b;
}

// The lines of a game list, decoded as the file declares (the join is written as UTF-8).
QStringList readGameLines(const QString& path) {
    // ReadXmlText decodes by the file's own declaration. A leading byte order mark is removed so
    // that the first line can be tested for "<?xml".
    QString text = ReadXmlText(path);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // CRLF is replaced before lone CR, otherwise each CRLF would become two line breaks. Example:
    // "a\r\nb\r\n\r\n" splits into "a", "b", "", "" and then trims to "a", "b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trailing blank lines are dropped so that last() is the closing root line the merge checks.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void checkGameAssetList(const QString& path) {
    // Parsed as a whole first, so the line-based merge only ever runs on well-formed lists.
    const XmlDocument doc = loadRequired(path);
    if (doc.root().name() != QLatin1String("AssetList")) {
        throw SkylatheError(
            QStringLiteral("%1 ist keine Asset-Liste des Spiels: das Wurzelelement heißt „%2“ statt "
                           "„AssetList“.")
                .arg(label(path), doc.root().name()));
    }
    const XmlNodeList records = doc.root().childElements();
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].name() != QLatin1String("Asset")) {
            throw SkylatheError(QStringLiteral("In %1 steht an Position %2 ein Element „%3“ statt „Asset“.")
                                    .arg(label(path))
                                    .arg(i + 1)
                                    .arg(records[i].name()));
        }
        const QString guid = records[i].selectSingle(QStringLiteral("Values/Standard/GUID")).text();
        // Only the first file to list a GUID is recorded. The ship list is checked first, so it
        // wins a GUID that both lists contain.
        if (!guid.isEmpty() && !gameSources().contains(guid)) {
            gameSources().insert(guid, path);
        }
    }
}

} // namespace

bool MergeGameAssetFiles(const QString& originalFolder, const QString& dataFolder) {
    const QString shipPath = originalFolder + kGameAssetFile;
    const QString warPath = originalFolder + kGameWarAssetFile;
    // Cleared before the checks so no entry from an earlier run survives.
    gameSources().clear();
    checkGameAssetList(shipPath);
    checkGameAssetList(warPath);

    // The lists are joined line by line, so their first and last lines must be what the join drops.
    QStringList ships = readGameLines(shipPath);
    if (ships.isEmpty() || ships.last().trimmed() != kClosingRoot) {
        throw SkylatheError(
            QStringLiteral("%1 endet nicht mit einer eigenen Zeile „</AssetList>“.").arg(label(shipPath)));
    }
    // Only the closing line is dropped from the ship list; its declaration and opening root stay
    // as the head of the merged file.
    ships.removeLast();

    QStringList war = readGameLines(warPath);
    // At least three lines: the declaration, the opening root and the closing root. Fewer leaves
    // nothing to cut.
    if (war.size() < 3 || !war[0].trimmed().startsWith(QLatin1String("<?xml")) ||
        !war[1].trimmed().startsWith(QLatin1String("<AssetList")) || war.last().trimmed() != kClosingRoot) {
        throw SkylatheError(
            QStringLiteral("%1 beginnt nicht mit der XML-Deklaration und der Zeile „<AssetList>“ "
                           "oder endet nicht mit der Zeile „</AssetList>“.")
                .arg(label(warPath)));
    }
    // Keeps the lines between the opening and closing root. Example: 10 lines give mid(2, 7), the
    // lines at positions 2 to 8.
    war = war.mid(2, war.size() - 3);

    QStringList merged = ships + war;
    merged.append(kClosingRoot);
    // The merged text is written as UTF-8, so the declaration is rewritten to say so whatever
    // encoding the ship list declared.
    if (merged.first().trimmed().startsWith(QLatin1String("<?xml"))) {
        merged.first() = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    }
    const QString target = dataFolder + DataFile::Working;
    // Parsed in memory under the target's path, so a broken join is reported before anything is
    // written.
    const XmlDocument check = XmlDocument::parse(merged.join(QStringLiteral("\r\n")), target);
    if (!check.hasRoot()) {
        throw SkylatheError(
            QStringLiteral("Die Asset-Listen %1 und %2 ergeben zusammen kein gültiges XML: %3")
                .arg(label(shipPath), label(warPath), check.errorText()));
    }
    WriteTextLines(target, merged);
    // The step's result is whether formatting succeeded.
    return FormatXmlFile(target);
}

bool RemoveOtherAssets(const QString& dataFolder) {
    // GUIDs of assets dropped from the working file. A GUID that is absent is skipped silently.
    static const char* const otherAssets[] = {"104571", "103293", "103294", "103297", "103298", "103299",
                                              "103300", "102875", "103723", "133226", "102319", "4386",
                                              "103826", "103557", "104104", "100237"};
    const QString path = dataFolder + DataFile::Working;
    XmlDocument doc = loadRequired(path);
    for (const char* guid : otherAssets) {
        // selectSingle finds only the first record with the GUID, so a GUID listed twice loses one
        // record per run.
        XmlNode asset =
            doc.selectSingle(QStringLiteral("//Asset[Values/Standard/GUID=\"%1\"]").arg(QLatin1String(guid)));
        if (!asset.isNull()) {
            asset.remove();
        }
    }
    // Saved unformatted; the next step formats the file after its own save.
    doc.save(path);
    return true;
}

bool ConvertShipRecords(const QString& originalFolder, const QString& dataFolder) {
    const QString path = dataFolder + DataFile::Working;
    // The document is saved only after every record has passed, so a fault in any record leaves
    // the working file on disk unchanged.
    XmlDocument doc = loadRequired(path);
    const GameTexts texts(originalFolder);
    const XmlNodeList records = assetRecords(doc);
    QSet<QString> seen;
    // All required elements of a record are fetched before that record is edited, but earlier
    // records are already changed in memory by then.
    for (int i = 0; i < records.size(); ++i) {
        const XmlNode& asset = records[i];
        XmlNode standard = requireInRecord(asset, i, QStringLiteral("Values/Standard"));
        XmlNode guidNode = requireInRecord(asset, i, QStringLiteral("Values/Standard/GUID"));
        // A ship listed twice would stand twice in the list and twice, with one GUID, in the mod.
        if (seen.contains(guidNode.text())) {
            throw SkylatheError(
                QStringLiteral("Das Luftschiff mit der GUID %1 steht in den Asset-Listen %2 und %3 "
                               "mehr als einmal.")
                    .arg(guidNode.text(), label(originalFolder + kGameAssetFile),
                         label(originalFolder + kGameWarAssetFile)));
        }
        seen.insert(guidNode.text());
        // The description and name elements hold text ids that are resolved through GameTexts.
        XmlNode description = requireInRecord(asset, i, QStringLiteral("Values/Standard/InfoDescription"));
        XmlNode name = requireInRecord(asset, i, QStringLiteral("Values/Standard/Name"));
        XmlNode values = asset.firstChildElement(QStringLiteral("Values"));
        XmlNode cost = requireInRecord(asset, i, QStringLiteral("Values/Cost"));
        XmlNode walking = requireInRecord(asset, i, QStringLiteral("Values/Walking"));
        XmlNode maintenance = requireInRecord(asset, i, QStringLiteral("Values/ShipMaintenance"));
        XmlNode tradeRoute = requireInRecord(asset, i, QStringLiteral("Values/TradeRouteVehicle"));

        const QString base = guidNode.text();
        const QString baseDescription = description.text();
        // GetShipGuidForBase gives the editor's GUID for a game ship, or an empty string when the
        // ship is not one of the editor's.
        const QString guid = GetShipGuidForBase(base);
        if (guid.isEmpty()) {
            throw SkylatheError(QStringLiteral("In %1 ist das Luftschiff mit der GUID %2 keines der sechzehn "
                                               "Luftschiffe des Editors.")
                                    .arg(label(path), base));
        }
        // Both texts are looked up before the record is changed, so a missing text throws with the
        // record still intact.
        const QString descriptionText =
            texts.text(baseDescription, QStringLiteral("Beschreibung des Luftschiffs %1").arg(base));
        const QString shipName = texts.text(base, QStringLiteral("Name des Luftschiffs %1").arg(base));

        // The game's GUID element is removed and a new GUID is appended after the description
        // elements. It holds the editor's GUID, and ORGGUID keeps the game's, which baseGuidOf and
        // recordFile rely on from here on.
        guidNode.remove();
        standard.appendElement(QStringLiteral("ORGInfoDescription"), baseDescription);
        // InfoDescription now holds the description GUID that belongs to the base.
        description.setText(GetDescriptionGuidForBase(base));
        standard.appendElement(QStringLiteral("InfoDescriptionText"), descriptionText);
        standard.appendElement(QStringLiteral("OrgInfoDescriptionText"), descriptionText);
        standard.appendElement(QStringLiteral("GUID"), guid);
        standard.appendElement(QStringLiteral("ORGGUID"), base);
        standard.appendElement(QStringLiteral("Armed"),
                               IsArmedShipGuid(guid) ? QStringLiteral("true") : QStringLiteral("false"));
        // Name changes from a text id to the German name itself.
        name.setText(shipName);

        // Defaults the records may lack. Each is added only when missing, so values from the game
        // are kept.
        ensureValue(cost, QStringLiteral("InfluenceCostPoints"), QStringLiteral("0"));
        XmlNode container = ensureChild(values, QStringLiteral("ItemContainer"));
        ensureValue(container, QStringLiteral("SocketCount"), QStringLiteral("3"));
        ensureValue(container, QStringLiteral("SlotCount"), QStringLiteral("8"));
        ensureValue(container, QStringLiteral("StackLimit"), QStringLiteral("50"));
        ensureValue(container, QStringLiteral("SocketAllocation"), QStringLiteral("AirShip"));
        ensureValue(walking, QStringLiteral("ForwardSpeed"), QStringLiteral("5"));
        ensureValue(walking, QStringLiteral("SessionTransferSpeedFactor"), QStringLiteral("1"));
        XmlNode craftable = ensureChild(values, QStringLiteral("Craftable"));
        ensureValue(craftable, QStringLiteral("CraftingTime"), QStringLiteral("900000"));
        ensureValue(walking, QStringLiteral("CargoFullFactor"), QStringLiteral("0.4"));
        ensureValue(maintenance, QStringLiteral("Maintenance"), QStringLiteral("0"));
        ensureValue(tradeRoute, QStringLiteral("LoadingSpeedFactor"), QStringLiteral("1"));
        XmlNode bombarder = values.firstChildElement(QStringLiteral("Bombarder"));
        // Shafts is given only to ships that already have a Bombarder element; none is created for
        // the others.
        if (!bombarder.isNull()) {
            ensureValue(bombarder, QStringLiteral("Shafts"), QStringLiteral("0"));
        }
        XmlNode queue = ensureChild(values, QStringLiteral("CommandQueue"));
        ensureValue(queue, QStringLiteral("MilitaryAirShipPoints"), QStringLiteral("0"));
        ensureValue(queue, QStringLiteral("AirShipPoints"), QStringLiteral("0"));
        ensureValue(queue, QStringLiteral("TradeShipPoints"), QStringLiteral("0"));

        // Only the first DefaultBuff under UpgradeList is removed.
        XmlNode buff = values.selectSingle(QStringLiteral("UpgradeList/DefaultBuff"));
        if (!buff.isNull()) {
            buff.remove();
        }
    }
    doc.save(path);
    return FormatXmlFile(path);
}

bool CompleteCostItems(const QString& dataFolder) {
    const QString path = dataFolder + DataFile::Working;
    // Runs after ConvertShipRecords: the arctic explorer is recognised by ORGGUID, which only that
    // step adds.
    XmlDocument doc = loadRequired(path);
    const XmlNodeList records = assetRecords(doc);

    for (int r = 0; r < records.size(); ++r) {
        const XmlNode& asset = records[r];
        requireInRecord(asset, r, QStringLiteral("Values/Standard"));
        XmlNode costs = requireInRecord(asset, r, QStringLiteral("Values/Cost/Costs"));
        XmlNode perCost = asset.selectSingle(QStringLiteral("Values/Cost/ItemsPerCost"));
        if (!perCost.isNull()) {
            // An existing ItemsPerCost is forced to 1; a missing one is not added.
            perCost.setText(QStringLiteral("1"));
        }
        // The record whose ORGGUID is "114166" is the only one whose rows applyArcticExplorerCosts
        // overwrites.
        const bool arcticExplorer =
            asset.selectSingle(QStringLiteral("Values/Standard/ORGGUID")).text() == QLatin1String("114166");
        const XmlNodeList items = costs.selectAll(QStringLiteral("Item"));
        for (XmlNode item : items) {
            XmlNode amount = item.firstChildElement(QStringLiteral("Amount"));
            if (amount.isNull()) {
                amount = item.appendElement(QStringLiteral("Amount"), QStringLiteral("0"));
            }
            XmlNode ingredient = item.firstChildElement(QStringLiteral("Ingredient"));
            if (ingredient.isNull()) {
                ingredient = item.appendElement(QStringLiteral("Ingredient"), QStringLiteral("0"));
            }
            const XmlNode inherited = item.selectSingle(QStringLiteral("VectorElement/InheritedIndex"));
            // A row with no product is filled from its inherited index. Example: Ingredient "0"
            // with InheritedIndex 1 gets the product mapped to index 1.
            if (ingredient.text() == QLatin1String("0") && !inherited.isNull()) {
                ingredient.setText(ingredientForInheritedIndex(inherited.text()));
            }
            // A zero amount clears the product, even one just filled from an inherited index, so
            // such a row reads as empty.
            if (amount.text() == QLatin1String("0")) {
                ingredient.setText(QStringLiteral("0"));
            }
            XmlNode vector = item.firstChildElement(QStringLiteral("VectorElement"));
            if (!vector.isNull()) {
                // Only the first VectorElement child is removed; its inherited index has already
                // been read.
                vector.remove();
            }
            if (arcticExplorer) {
                // Writes the record's first four rows as a whole each time, so every row of the
                // record is overwritten with the same values.
                applyArcticExplorerCosts(items, asset, r);
            }
        }
    }

    // A separate pass, so padding happens only once every record has passed the checks above.
    // Lists longer than kCostRows are left as they are.
    for (const XmlNode& asset : records) {
        XmlNode costs = asset.selectSingle(QStringLiteral("Values/Cost/Costs"));
        for (qsizetype n = costs.selectAll(QStringLiteral("Item")).size(); n < kCostRows; ++n) {
            costs.appendElement(QStringLiteral("Item"));
        }
    }

    // Runs last, so the arctic explorer's rewritten fourth row counts when the gas is chosen. A
    // record without any gas stops the step before the save.
    for (int r = 0; r < records.size(); ++r) {
        const XmlNode& asset = records[r];
        XmlNode standard = asset.selectSingle(QStringLiteral("Values/Standard"));
        // The Typ element is appended to Standard without checking whether one exists.
        standard.appendElement(QStringLiteral("Typ"), requireLiftGas(asset, r));
    }

    doc.save(path);
    FormatXmlFile(path);
    // The same document is saved a second time as the original file, which keeps the prepared
    // state. The format result of the working file is not checked.
    const QString originalPath = dataFolder + DataFile::Original;
    doc.save(originalPath);
    return FormatXmlFile(originalPath);
}

bool WriteShipIndex(const QString& originalFolder, const QString& dataFolder) {
    // Reads the working file after CompleteCostItems; ORGGUID is required here, so the list cannot
    // be built from unconverted records.
    const XmlDocument doc = loadRequired(dataFolder + DataFile::Working);
    const GameTexts texts(originalFolder);
    const XmlNodeList records = assetRecords(doc);

    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                      QStringLiteral("<AirShips>")};
    QString position;
    for (int r = 0; r < records.size(); ++r) {
        const XmlNode& asset = records[r];
        // Every record needs GUID, ORGGUID and IconFilename. A missing one throws with the
        // record's label, and nothing is written.
        const QString guid = requireInRecord(asset, r, QStringLiteral("Values/Standard/GUID")).text();
        const QString base = requireInRecord(asset, r, QStringLiteral("Values/Standard/ORGGUID")).text();
        const QString icon =
            iconName(requireInRecord(asset, r, QStringLiteral("Values/Standard/IconFilename")).text());
        if (icon.isEmpty()) {
            throw SkylatheError(
                QStringLiteral("In %1 ist im %2 der Eintrag „Values/Standard/IconFilename“ leer.")
                    .arg(recordFile(asset), recordLabel(asset, r)));
        }
        // The letter variable is shared by all records; an unknown base GUID would inherit the
        // previous ship's letter, so it is refused instead.
        position.clear();
        GetListPositionForBase(base, position);
        if (position.isEmpty()) {
            throw SkylatheError(QStringLiteral("In %1 ist das Basis-Luftschiff %2 des %3 unbekannt.")
                                    .arg(recordFile(asset), base, recordLabel(asset, r)));
        }
        // The name comes from the game's text of the base ship, with every hyphen turned into a
        // space.
        const QString name = texts.text(base, QStringLiteral("Name des Luftschiffs %1").arg(base))
                                 .replace(QLatin1Char('-'), QLatin1Char(' '));
        // Values taken from the file are escaped for use in attributes. Type, Armed and Pos come
        // from the code's own fixed sets and are inserted as they are.
        lines.append(
            QStringLiteral(
                "\t<AirShip GUID=\"%1\" Name=\"%2\" Icon=\"%3\" Type=\"%4\" Armed=\"%5\" Pos=\"%6\"/>")
                .arg(XmlEscapeAttribute(guid), XmlEscapeAttribute(name), XmlEscapeAttribute(icon),
                     requireLiftGas(asset, r),
                     IsArmedShipGuid(guid) ? QStringLiteral("true") : QStringLiteral("false"), position));
    }
    lines.append(QStringLiteral("</AirShips>"));
    const QString path = dataFolder + DataFile::ShipIndex;
    WriteTextLines(path, lines);
    return FormatXmlFile(path);
}

// ShapeShippedWorkingFile reads the product GUID as each entry's first attribute and the name as
// its second, so that attribute order must stay.
bool WriteProductCatalogue(const QString& dataFolder) {
    // Fixed content; the alignment blanks and the trailing blanks are part of the shipped file.
    static const char* const lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<Productlist>",
        "\t<Product GUID=\"1010017\" Name=\"Münzen\"           Icon=\"icon_resource_money\"   "
        "Category=\"Ship\" "
        "Position=\"0\"/>",
        "\t<Product GUID=\"1010196\" Name=\"Bretter\"          Icon=\"icon_wooden_planks\"    "
        "Category=\"Ship\" "
        "Position=\"1\"/>",
        "\t<Product GUID=\"838\"     Name=\"Aluminiumprofile\" Icon=\"icon_aluminium\"        "
        "Category=\"Ship\" "
        "Position=\"4\"/>",
        "\t<Product GUID=\"1010221\" Name=\"Kanonen\"          Icon=\"icon_weapons\"          "
        "Category=\"Ship\" "
        "Position=\"5\"/> ",
        "\t<Product GUID=\"1010219\" Name=\"Stahl\"            Icon=\"icon_steel\"            "
        "Category=\"Ship\" "
        "Position=\"6\"/>",
        "\t<Product GUID=\"1010204\" Name=\"Messing\"          Icon=\"icon_brass\"            "
        "Category=\"Ship\" "
        "Position=\"7\"/>",
        "\t<Product GUID=\"1010210\" Name=\"Segel\"            Icon=\"icon_sail\"             "
        "Category=\"Ship\" "
        "Position=\"8\"/>",
        "\t<Product GUID=\"114391\"  Name=\"Leinen\"           Icon=\"icon_linen_fabric\"     "
        "Category=\"Ship\" "
        "Position=\"9\"/>",
        "\t<Product GUID=\"1010240\" Name=\"Baumwollstoff\"    Icon=\"icon_cotton_fur\"       "
        "Category=\"Ship\" "
        "Position=\"10\"/>",
        "\t<Product GUID=\"1010255\" Name=\"Kautschuk\"        Icon=\"icon_caoutchouc\"       "
        "Category=\"Ship\" "
        "Position=\"11\"/>",
        "\t<Product GUID=\"135129\"  Name=\"Farben und Lacke\" Icon=\"icon_lacquer\"          "
        "Category=\"Ship\" "
        "Position=\"12\"/>",
        "\t<Product GUID=\"1010224\" Name=\"Dampfmaschinen\"   Icon=\"icon_steam_machine\"    "
        "Category=\"Ship\" "
        "Position=\"13\"/>",
        "\t<Product GUID=\"5390\"    Name=\"Elektromotoren\"   Icon=\"icon_motor\"            "
        "Category=\"Ship\" "
        "Position=\"14\"/>",
        "\t<Product GUID=\"6280\"    Name=\"Elektrokabel\"     Icon=\"icon_electric_cable_3\" "
        "Category=\"Ship\" "
        "Position=\"15\"/>",
        "\t<Product GUID=\"5393\"    Name=\"Feuerlöscher\"     Icon=\"icon_extinguisher\"     "
        "Category=\"Ship\" "
        "Position=\"16\"/>",
        "\t<Product GUID=\"0000000\" Name=\"Baukosten entfernen\" Icon=\"delete\" Category=\"Ship\" "
        "Position=\"17\"/> ",
        "\t<Product GUID=\"112706\"  Name=\"Arktisgas\"        Icon=\"icon_gas_red\"          "
        "Category=\"Ship\" "
        "Position=\"18\"/>",
        "\t<Product GUID=\"840\"     Name=\"Helium\"           Icon=\"icon_helium\"           "
        "Category=\"Ship\" "
        "Position=\"19\"/>",
        "\t<Product GUID=\"0\" Name=\"keine Auswahl\" Icon=\"NoProduct\" Category=\"notAllowed \" "
        "Position=\"0\"/> ",
        "</Productlist>",
    };
    QStringList text;
    // The literals are UTF-8 (umlauts in the names), so they are decoded as UTF-8.
    for (const char* line : lines) {
        text.append(QString::fromUtf8(line));
    }
    WriteTextLines(dataFolder + DataFile::Products, text, true);
    return true;
}

bool RunDataPreparation(const QString& originalFolder, const QString& dataFolder) {
    // Every path below is built by plain concatenation, so both folders need their trailing slash.
    const QString source = WithTrailingSlash(originalFolder);
    const QString target = WithTrailingSlash(dataFolder);

    // Sources first, so a missing or damaged file is named before anything is written.
    for (const QString& name : {kGameAssetFile, kGameWarAssetFile, DataFile::Texts}) {
        // Only a check: each source is parsed and dropped. The steps load them again.
        loadRequired(source + name);
    }
    // Both folders hold a "texts_german.xml": the game's would be replaced by the program's.
    const QString sourceFolder = QFileInfo(source).canonicalFilePath();
    if (!sourceFolder.isEmpty() && sourceFolder == QFileInfo(target).canonicalFilePath()) {
        throw SkylatheError(
            QStringLiteral("Der Datenordner %1 ist der Ordner der Spieldaten. Die Datendateien "
                           "würden die Dateien des Spiels überschreiben; bitte einen anderen "
                           "Datenordner angeben. Es wurde nichts verändert.")
                .arg(label(target)));
    }

    // The steps run in a scratch folder inside the data folder, and only a complete result replaces the
    // data files, all five together, so a failing step or a full disk never leaves them half rebuilt.
    CreateFolderPath(target);
    // A hidden folder inside the data folder, so the final copies stay on the same file system.
    // The random 32-bit value is written as 8 hex digits with leading zeros, for example 0x1a2b as
    // "00001a2b".
    const QString work = target + QStringLiteral(".skylathe-makedata-%1/")
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Removes the scratch folder on every way out: success, an exception from a step, or a failed
    // commit.
    const auto removeScratch = qScopeGuard([&] { QDir(work).removeRecursively(); });
    try {
        CreateFolderPath(work);
        // The order matters: each step reads the working file the step before it wrote.
        MergeGameAssetFiles(source, work);
        RemoveOtherAssets(work);
        ConvertShipRecords(source, work);
        CompleteCostItems(work);
        WriteShipIndex(source, work);
        WriteModTexts(work);
        WriteProductCatalogue(work);

        // If one copy throws, the batch is destroyed without commit, its temporaries go and every
        // target keeps its previous content.
        FileBatch batch;
        for (const QString& name : {DataFile::Working, DataFile::Original, DataFile::ShipIndex,
                                    DataFile::Texts, DataFile::Products}) {
            batch.copy(work + name, target + name);
        }
        batch.commit();
    } catch (const SkylatheError& error) {
        // Name the data folder the user asked for, not the scratch folder.
        QString message = error.message();
        // Messages show paths with native separators, so the scratch path is replaced in that
        // form. Both folders end with a separator, so "<work>Working" becomes "<target>Working".
        message.replace(QDir::toNativeSeparators(work), QDir::toNativeSeparators(target));
        throw SkylatheError(message);
    }
    return true;
}

bool ShapeShippedWorkingFile(const QString& dataFolder) {
    const QString folder = WithTrailingSlash(dataFolder);
    const QString path = folder + DataFile::Working;
    // Both files must parse before anything changes. The document is saved only at the end, so any
    // throw leaves the file untouched.
    XmlDocument doc = loadRequired(path);
    const XmlDocument products = loadRequired(folder + DataFile::Products);
    // Selects the Values element of the record with kShapedShipGuid; if several records have it,
    // only the first is used.
    const XmlNode values =
        doc.selectSingle(QStringLiteral("//Asset/Values[Standard/GUID=\"%1\"]").arg(kShapedShipGuid));
    if (values.isNull()) {
        throw SkylatheError(
            QStringLiteral("In %1 fehlt der Datensatz mit der GUID %2.").arg(label(path), kShapedShipGuid));
    }
    XmlNode cost = values.require(QStringLiteral("Cost"));
    XmlNode oldCosts = values.require(QStringLiteral("Cost/Costs"));
    QList<QPair<QString, QString>> rows;
    // Row contents are copied out first, because the old Costs element is removed before the new
    // rows are built.
    for (const XmlNode& item : oldCosts.selectAll(QStringLiteral("Item"))) {
        rows.append({item.firstChildElement(QStringLiteral("Ingredient")).text(),
                     item.firstChildElement(QStringLiteral("Amount")).text()});
    }
    // Short lists are padded with empty rows; rows beyond kCostRows are not carried over.
    while (rows.size() < kCostRows) {
        rows.append({QString(), QString()});
    }

    // The saved form of the rows: a fresh Costs as the last child of Cost, each used row as Ingredient,
    // the product's catalogue name and Amount.
    oldCosts.remove();
    XmlNode costs = cost.appendElement(QStringLiteral("Costs"));
    const XmlNodeList catalogue = products.root().childElements();
    for (int i = 0; i < kCostRows; ++i) {
        XmlNode item = costs.appendElement(QStringLiteral("Item"));
        const QString product = rows[i].first;
        // An empty or "0" product leaves its Item empty, which keeps the row count at kCostRows.
        if (product.isEmpty() || product == QLatin1String("0")) {
            continue;
        }
        QString productName;
        bool found = false;
        for (const XmlNode& entry : catalogue) {
            // Entries with fewer than two attributes are skipped. The GUID is compared as a
            // number, so "838" matches GUID="838", and that entry's Name goes into the comment.
            if (entry.attributeCount() > 1 && sameProduct(entry.attributeAt(0), product)) {
                productName = entry.attributeAt(1);
                found = true;
                break;
            }
        }
        // An unknown product throws before anything is saved.
        if (!found) {
            throw SkylatheError(QStringLiteral("Das Produkt %1 des Luftschiffs %2 fehlt in %3.")
                                    .arg(product, kShapedShipGuid, label(folder + DataFile::Products)));
        }
        item.appendElement(QStringLiteral("Ingredient"), product);
        item.appendComment(productName);
        // A row that has a product but no amount gets "0".
        item.appendElement(QStringLiteral("Amount"),
                           rows[i].second.isEmpty() ? QStringLiteral("0") : rows[i].second);
    }

    XmlNode description = values.require(QStringLiteral("Standard/InfoDescriptionText"));
    const QString text = description.text();
    // Only a text that ends in neither LF nor CR gets CRLF appended; an empty text gets one as
    // well.
    if (!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r'))) {
        description.setText(text + QStringLiteral("\r\n"));
    }
    doc.save(path);
    return FormatXmlFile(path);
}
