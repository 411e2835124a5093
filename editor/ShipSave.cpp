/*
 * Writes a ship's edited name, description, build costs and numeric values back into the working
 * asset file of the data folder. Each of the three steps is split in two. A plan function finds
 * the elements in the ship record, checks the edits and throws a SkylatheError on bad input. An
 * apply function then writes only what its plan gathered. SaveShip runs all three plans before any
 * apply, so one bad box leaves the document unwritten; SaveShipTexts, SaveShipCosts and
 * SaveShipValues each run one step, then save and reformat the file.
 */
#include "editor/ShipSave.h"

#include "data/DataFiles.h"
#include "data/Error.h"
#include "data/LiftGas.h"
#include "data/ValueFields.h"
#include "data/Xml.h"
#include "editor/ProductCatalogue.h"
#include "editor/ShipRecord.h"

#include <QDir>

namespace {

// Every load and save in this file goes through this path, so the document read is the one written
// back.
QString assetFile(const QString& dataFolder) {
    return dataFolder + DataFile::Working;
}

// Forcing the root at load time makes a bad file throw before any plan runs, not in the middle of
// one.
XmlDocument loadAssets(const QString& dataFolder) {
    XmlDocument doc = XmlDocument::load(assetFile(dataFolder));
    doc.root(); // a missing or broken file stops here with its message
    return doc;
}

// Each step first gathers and checks everything it will write, then changes the document; a failing
// check therefore never leaves a half-changed document behind.
struct TextPlan {
    // The two elements planTexts located in the record; applyTexts writes into them and does no
    // lookups of its own.
    XmlNode name;
    XmlNode description;
};

// Only the name is checked: a name of spaces counts as empty, but a non-empty name is written
// untrimmed, and the description may be empty.
TextPlan planTexts(const XmlNode& record, const ShipEdits& edits) {
    // The game would show a ship without a name in its build menu and fleet list.
    if (edits.name.trimmed().isEmpty()) {
        throw SkylatheError(QStringLiteral(
            "Das Feld „Schiffsname“ ist leer. Bitte einen Namen eintragen; gespeichert wurde nichts."));
    }
    return {record.require(QStringLiteral("Standard/Name")),
            record.require(QStringLiteral("Standard/InfoDescriptionText"))};
}

// Makes no checks, so it must follow a planTexts call made with the same edits.
void applyTexts(const TextPlan& plan, const ShipEdits& edits) {
    XmlNode(plan.name).setText(edits.name);
    XmlNode(plan.description).setText(edits.description);
}

// Index i matches edits.costs[i]; rows without a product keep empty strings here. influence is a
// null node when the record has no InfluenceCostPoints element.
struct CostPlan {
    XmlNode cost;
    XmlNode oldCosts;
    XmlNode influence;
    std::array<QString, 7> productNames;
    std::array<QString, 7> amounts;
};

// A box whose text is no number: an emptied box is named as such, since its text says nothing.
SkylatheError notANumber(const QString& caption, const QString& box, bool whole) {
    if (box.trimmed().isEmpty()) {
        return SkylatheError(QStringLiteral("Das Feld „%1“ ist leer. Bitte einen Wert eintragen; gespeichert "
                                            "wurde nichts.")
                                 .arg(caption));
    }
    // `whole` only picks the wording: true for boxes read as whole numbers, false for decimal
    // boxes.
    return SkylatheError((whole ? QStringLiteral("Der Wert „%1“ ist keine ganze Zahl: „%2“.")
                                : QStringLiteral("Der Wert „%1“ ist keine Zahl: „%2“."))
                             .arg(caption, box));
}

// An amount that is no whole number is not an error here; it is treated like 0. For example, a
// lift gas row with '0' or 'abc' gets '1', another row with '' gets '0', and '  12 ' becomes '12'.
CostPlan planCosts(const XmlNode& record, const XmlDocument& catalogue, const ShipEdits& edits) {
    CostPlan plan;
    plan.cost = record.require(QStringLiteral("Cost"));
    plan.oldCosts = plan.cost.require(QStringLiteral("Costs"));
    plan.influence = plan.cost.selectSingle(QStringLiteral("InfluenceCostPoints"));
    for (int i = 0; i < 7; ++i) {
        const CostEdit& row = edits.costs[i];
        if (row.guid == kNoProductGuid) {
            continue;
        }
        // The product name is looked up during planning, so it is ready for the comment applyCosts
        // writes next to the ingredient.
        plan.productNames[i] = LookupProduct(catalogue, row.guid).name;
        // An emptied amount box counts as 0; the lift gas's row keeps at least 1, as its box does: with 0
        // the row would be read back as empty, and the ship would lose its lift gas for good.
        const std::optional<qint64> amount = ParseWholeNumber(row.amount);
        const bool none = !amount || *amount == 0;
        if (IsLiftGasGuid(row.guid)) {
            plan.amounts[i] = none ? QStringLiteral("1") : row.amount.trimmed();
        } else {
            plan.amounts[i] = none ? QStringLiteral("0") : row.amount.trimmed();
        }
    }
    // The influence box is checked only when the record has the element; without it the box is
    // ignored, and applyCosts writes nothing for it either.
    if (!plan.influence.isNull() && !ParseWholeNumber(edits.influenceCostPoints)) {
        throw notANumber(QStringLiteral("Einflusspunkte"), edits.influenceCostPoints, true);
    }
    return plan;
}

// The Costs element is rebuilt rather than edited: the old one is removed and a new one with seven
// Item children is appended to Cost. Rows without a product stay as empty Items, so each row keeps
// its position; with only row 2 chosen, Items 0, 1 and 3 to 6 are empty.
void applyCosts(const CostPlan& plan, const ShipEdits& edits) {
    XmlNode old = plan.oldCosts;
    old.remove();
    XmlNode costs = XmlNode(plan.cost).appendElement(QStringLiteral("Costs"));
    for (int i = 0; i < 7; ++i) {
        costs.appendElement(QStringLiteral("Item"));
    }
    // The seven Items just made are selected again, so items[i] is row i.
    const XmlNodeList items = costs.selectAll(QStringLiteral("Item"));
    for (int i = 0; i < 7; ++i) {
        const CostEdit& row = edits.costs[i];
        if (row.guid == kNoProductGuid) {
            continue;
        }
        XmlNode item = items[i];
        item.appendElement(QStringLiteral("Ingredient"), row.guid);
        // The product name goes in as an XML comment after the GUID, so the file can be read
        // without the catalogue.
        item.appendComment(plan.productNames[i]);
        item.appendElement(QStringLiteral("Amount"), plan.amounts[i]);
    }
    if (!plan.influence.isNull()) {
        XmlNode(plan.influence).setText(edits.influenceCostPoints.trimmed());
    }
}

struct ValuePlan {
    QList<XmlNode> elements;
    QStringList texts;
};

// Fields are walked in ValueFieldsInSaveOrder. Each box is converted and checked into the text the
// record stores. The error message shows the user's own box text, not the converted one.
ValuePlan planValues(const XmlNode& record, const ShipEdits& edits) {
    ValuePlan plan;
    for (const ValueField* field : ValueFieldsInSaveOrder()) {
        const XmlNode element = record.selectSingle(field->path);
        if (element.isNull()) {
            continue; // nothing is written, and nothing created, for elements the record lacks
        }
        // A box missing from edits.values reads as an empty string and must pass the field's check
        // like any other box.
        const QString box = edits.values.value(field->box);
        QString text;
        switch (field->conversion) {
        case ValueConversion::DecimalSeparator:
            text = ToRecordDecimal(box.trimmed());
            if (!ParseBoxNumber(text)) {
                throw notANumber(field->caption, box, false);
            }
            break;
        case ValueConversion::MillisToSeconds: {
            const std::optional<qint64> seconds = ParseWholeNumber(box);
            if (!seconds) {
                throw notANumber(field->caption, box, true);
            }
            // The box holds seconds and the record holds milliseconds: a box of 12 becomes
            // "12000".
            text = QString::number(*seconds * 1000);
            break;
        }
        case ValueConversion::Plain:
            if (!ParseWholeNumber(box)) {
                throw notANumber(field->caption, box, true);
            }
            text = box.trimmed();
            break;
        }
        // elements and texts grow together, so applyValues can pair them by index.
        plan.elements.append(element);
        plan.texts.append(text);
    }
    return plan;
}

void applyValues(const ValuePlan& plan) {
    for (qsizetype i = 0; i < plan.elements.size(); ++i) {
        XmlNode(plan.elements[i]).setText(plan.texts[i]);
    }
}

// The catalogue is only read, never saved; forcing its root makes a missing or broken catalogue
// fail before the asset file is touched.
XmlDocument loadCatalogue(const QString& dataFolder) {
    XmlDocument catalogue = XmlDocument::load(dataFolder + DataFile::Products);
    catalogue.root();
    return catalogue;
}

} // namespace

// Both documents are loaded and all three plans run before the first apply, so any failing check
// throws while nothing is changed or saved.
void SaveShip(const QString& dataFolder, const QString& guid, const ShipEdits& edits) {
    const XmlDocument catalogue = loadCatalogue(dataFolder);
    const XmlDocument doc = loadAssets(dataFolder);
    const XmlNode record = SelectShipRecord(doc, guid, true);
    const TextPlan texts = planTexts(record, edits);
    const CostPlan costs = planCosts(record, catalogue, edits);
    const ValuePlan values = planValues(record, edits);
    applyTexts(texts, edits);
    applyCosts(costs, edits);
    applyValues(values);
    doc.save(assetFile(dataFolder));
}

// Only the name and description are checked and written; whatever edits holds for costs and values
// is ignored, and the saved file is then reformatted.
void SaveShipTexts(const QString& dataFolder, const QString& guid, const ShipEdits& edits) {
    const XmlDocument doc = loadAssets(dataFolder);
    applyTexts(planTexts(SelectShipRecord(doc, guid, true), edits), edits);
    doc.save(assetFile(dataFolder));
    FormatXmlFile(assetFile(dataFolder));
}

// The catalogue is loaded before the asset file, so a broken catalogue fails first.
void SaveShipCosts(const QString& dataFolder, const QString& guid, const ShipEdits& edits) {
    const XmlDocument catalogue = loadCatalogue(dataFolder);
    const XmlDocument doc = loadAssets(dataFolder);
    applyCosts(planCosts(SelectShipRecord(doc, guid, true), catalogue, edits), edits);
    doc.save(assetFile(dataFolder));
    FormatXmlFile(assetFile(dataFolder));
}

// Only the value fields the record already has are written; costs and texts in the file stay as
// they are.
void SaveShipValues(const QString& dataFolder, const QString& guid, const ShipEdits& edits) {
    const XmlDocument doc = loadAssets(dataFolder);
    applyValues(planValues(SelectShipRecord(doc, guid, true), edits));
    doc.save(assetFile(dataFolder));
    FormatXmlFile(assetFile(dataFolder));
}
