/*
 * Builds, once per run, the fixed table definitions the store creates and checks against: the
 * seventeen tables of the data model and the program's own working tables, each with its fields in
 * order, primary key and indexes. Small helpers turn a name, a type, a width and an optional
 * added-by tag into FieldDef and IndexDef values, so each long list reads as one entry per column.
 * The lists live in function-local statics and are never changed afterwards, so every pointer or
 * reference the lookups hand out stays valid for the rest of the program. Every lookup first
 * reduces the given name with sqlNameOf, so file names and SQL names in any case all match.
 */
#include "Catalogue.h"

#include "StoreError.h"

namespace tovan::store {

namespace {

// Optional text column. The width is its maximum length, and the third argument, empty by default,
// becomes the field's addedBy tag.
FieldDef text(const char* name, int width, const char* added = "") {
    return {QLatin1String(name), FieldType::Text, width, false, QLatin1String(added)};
}
// Text column that must hold a value. It never carries an addedBy tag.
FieldDef required(const char* name, int width) {
    return {QLatin1String(name), FieldType::Text, width, true, {}};
}
// Shared by all the non-text kinds below. Width is always 0, which is what a field without a width
// reports.
FieldDef typed(const char* name, FieldType type, const char* added = "") {
    return {QLatin1String(name), type, 0, false, QLatin1String(added)};
}
FieldDef integer(const char* name, const char* added = "") { return typed(name, FieldType::Integer, added); }
FieldDef number(const char* name, const char* added = "") { return typed(name, FieldType::Number, added); }
FieldDef boolean(const char* name, const char* added = "") { return typed(name, FieldType::Boolean, added); }
// Date, memo and image columns take no addedBy tag.
FieldDef date(const char* name) { return typed(name, FieldType::Date); }
FieldDef memo(const char* name) { return typed(name, FieldType::Memo); }
FieldDef image(const char* name) { return typed(name, FieldType::Image); }

// noCase and descending apply to every field of the index. createIndexes turns them into COLLATE
// NOCASE and DESC on each column.
IndexDef index(const char* name, QStringList fields, bool noCase = false, bool descending = false) {
    return {QLatin1String(name), std::move(fields), noCase, descending};
}

// Shared by vendor and customer, so both tables start with the same fifteen columns in this order.
// Only Name is required.
QList<FieldDef> addressFields() {
    return {required("Name", 100), text("Address1", 100), text("Address2", 100), text("City", 75),
            text("State", 2),      text("Zip", 5),        text("Zip4", 4),       text("Contact", 50),
            text("Website", 75),   text("Email", 75),     text("Phone", 13),     text("Phone2", 13),
            text("Fax", 13),       memo("Comments"),      text("Country", 75)};
}

// The number segments of usersetup: four groups of eight columns, named by a prefix, so segment
// 2's value column is s2value. All thirty-two columns carry the same addedBy tag.
QList<FieldDef> segmentFields() {
    QList<FieldDef> out;
    for (int s = 1; s <= 4; ++s) {
        // Example: s = 3 gives the prefix s3, and the statement below appends s3num through
        // s3prompt in that order.
        const QString p = QStringLiteral("s%1").arg(s);
        const QString v22 = QStringLiteral("v22");
        out << FieldDef{p + QLatin1String("num"), FieldType::Boolean, 0, false, v22}
            << FieldDef{p + QLatin1String("auto"), FieldType::Boolean, 0, false, v22}
            << FieldDef{p + QLatin1String("year"), FieldType::Boolean, 0, false, v22}
            << FieldDef{p + QLatin1String("value"), FieldType::Text, 50, false, v22}
            << FieldDef{p + QLatin1String("alpha"), FieldType::Boolean, 0, false, v22}
            << FieldDef{p + QLatin1String("chars"), FieldType::Integer, 0, false, v22}
            << FieldDef{p + QLatin1String("text"), FieldType::Text, 50, false, v22}
            << FieldDef{p + QLatin1String("prompt"), FieldType::Boolean, 0, false, v22};
    }
    return out;
}

// Declares the model tables in a fixed order. The order of each field list is the column order of
// any table created from it.
QList<TableDef> build() {
    QList<TableDef> t;
    // Used both as master's primary key and as the field list of the Id indexes of several tables.
    const QStringList id{QStringLiteral("Id")};

    // master is keyed on Id alone. Columns with a third argument carry an addedBy tag, and
    // layoutFrom copies that tag onto layouts read back from a file.
    t << TableDef{QStringLiteral("Master.db"), QStringLiteral("master"),
                  {required("Id", 50), text("Name", 50), text("Species", 100), text("CommonName", 75),
                   text("Locality", 50), text("Morph", 50), text("Sex", 1), date("DOB"), date("DateIn"),
                   text("Source", 100), memo("Notes"), text("DamName", 50), text("SireName", 50),
                   text("DamID", 50), text("SireID", 50), number("Cost"), boolean("Sold"), boolean("Dead"),
                   boolean("Inactive"), number("Market", "v19"), text("rackid", 50, "v229"),
                   integer("tubid", "v229"), text("location", 100, "v37"), text("bloodline", 75, "v39"),
                   text("origin", 50, "v39"), text("previd", 50, "v39"), text("cagetype", 50, "v39"),
                   text("soldto", 100, "v4")},
                  id,
                  {index("master_Name", {QStringLiteral("Name")})}};

    // master2 holds a second row per animal but has no primary key; only the master2_Id index
    // covers Id. checkConsistency reports any animal with other than one row here.
    t << TableDef{QStringLiteral("Master2.db"), QStringLiteral("master2"),
                  {text("Id", 50), date("DateOut"), date("DOD"), boolean("Sold"), number("SoldPrice"),
                   text("Siresource", 100), text("Damsource", 100), text("GrandSireID", 50),
                   text("GrandSireName", 50), text("GrandSireSource", 100), text("GrandDamID", 50),
                   text("GrandDamName", 50), text("GrandDamSource", 100), number("AskingPrice"),
                   integer("FeedingInterval"), boolean("Inactive"), text("MicroChipID", 100),
                   memo("MicroChipInfo"), text("ClutchID", 80), text("DGrandDamID", 50),
                   text("DGrandSireID", 50), text("DGrandDamName", 50), text("DGrandSireName", 50),
                   text("DGrandDamSource", 100), text("DGrandSireSource", 100), text("HatchColor", 30),
                   text("IncubationType", 30), integer("IncubationDuration"), number("Hatchweight")},
                  {},
                  {index("master2_Id", id)}};

    // activity is keyed on Id and Stamp together, so one animal can have many entries. The Id
    // index ignores case, and the Date index is sorted descending.
    t << TableDef{QStringLiteral("Activity.db"), QStringLiteral("activity"),
                  {text("Id", 50), date("Date"), text("Activity", 100), memo("Notes"), text("FoodType", 25),
                   text("FoodState", 2), boolean("Regurge"), boolean("ForceFeed"), boolean("OverNight"),
                   boolean("FoodRefused"), integer("FoodQty"), text("Stamp", 100), text("Month", 2),
                   text("Year", 4), number("TotalAssociatedCost"), number("Length"), number("Weight"),
                   text("LengthUnit", 25), text("WeightUnit", 25), text("PairedWith", 50),
                   integer("NumEggsLaid"), integer("NumEggsGood"), integer("NumEggsBad"),
                   integer("NumEggsQuestionable"), text("ClutchID", 80), text("User1", 50), text("User2", 50),
                   boolean("Scented", "v13")},
                  {QStringLiteral("Id"), QStringLiteral("Stamp")},
                  {index("activity_Id", id, true), index("activity_Date", {QStringLiteral("Date")}, false, true),
                   index("activity_Activity", {QStringLiteral("Activity")}),
                   index("activity_FoodType", {QStringLiteral("FoodType")})}};

    // photos has no primary key. A single index covers the Id and Stamp pair.
    t << TableDef{QStringLiteral("Photos.db"), QStringLiteral("photos"),
                  {text("Id", 50), text("Stamp", 100), image("Photo"), date("DateTaken"), memo("Comments"),
                   boolean("Cardphoto"), boolean("cofo", "v227")},
                  {},
                  {index("photos_Id", {QStringLiteral("Id"), QStringLiteral("Stamp")})}};

    // species has neither a key nor an index.
    t << TableDef{QStringLiteral("Species.DB"), QStringLiteral("species"),
                  {text("CommonName", 200), text("Species", 100), integer("IncubationDays", "v2212"),
                   integer("NextClutchNo", "v2212"), text("ClutchPrefix", 5, "v2213"), integer("Hatchling", "v47")},
                  {},
                  {}};

    t << TableDef{QStringLiteral("morph.DB"), QStringLiteral("morph"),
                  {text("CommonName", 200), text("Morph", 50), text("Expression", 50), text("Code", 9)},
                  {},
                  {index("morph_CommonName", {QStringLiteral("CommonName")})}};

    // usersetup is built in three steps so that the segment columns sit between Hidefinancial and
    // the code counters.
    QList<FieldDef> setup{text("Name", 100), text("Address", 100), text("City", 100), text("State", 2),
                          text("Zip", 5), text("Zip4", 4), image("Logo"), text("Weightunits", 50),
                          text("Lengthunits", 50), text("DefaultIdPrefix", 4), text("Phone", 13), text("Fax", 13),
                          text("Email", 100), text("Website", 100), text("Country", 100),
                          integer("NextHatchlingNumber"), integer("NextIDNumber"), boolean("Hidefinancial")};
    setup << segmentFields();
    // Appended last, after all the segment columns.
    setup << text("nextcode", 9, "v23") << text("nextrackcode", 5, "v23") << text("nextmorphcode", 9, "v232");
    // usersetup has neither a key nor an index. The table itself does not limit it to a single
    // row.
    t << TableDef{QStringLiteral("usersetup.DB"), QStringLiteral("usersetup"), setup, {}, {}};

    // clutch has no key. Its two indexes cover FemaleID with ClutchID, and MaleID.
    t << TableDef{QStringLiteral("Clutch.DB"), QStringLiteral("clutch"),
                  {text("FemaleID", 50), text("MaleID", 50), text("ClutchID", 80), date("Date"),
                   text("LiveOrEggs", 4), boolean("TrackingGenerated"), integer("N_goodlive"),
                   integer("N_badlive"), integer("N_qlive"), integer("N_totallive"), integer("N_eggslaidgood"),
                   integer("N_eggslaidbad"), integer("N_eggslaidq"), integer("N_eggslaidtotal"),
                   date("FirstEggPiping"), date("LastEggPiping"), date("ProjectedHatchDate"), memo("Notes"),
                   integer("FinalNumberHatchlings"), integer("FinalNumberLiveBorn"), text("Sire2", 50),
                   text("Sire3", 50), text("Sire4", 50), text("Sire5", 50), text("IncubationType", 30),
                   text("malemorph", 50, "v2211"), text("barcode", 5, "v45")},
                  {},
                  {index("clutch_FemaleID", {QStringLiteral("FemaleID"), QStringLiteral("ClutchID")}),
                   index("clutch_MaleID", {QStringLiteral("MaleID")})}};

    // vendor is the shared address columns followed by four boolean flags. customer gets the
    // address columns alone.
    QList<FieldDef> vendor = addressFields();
    vendor << boolean("AVendor") << boolean("FVendor") << boolean("CVendor") << boolean("SVendor");
    t << TableDef{QStringLiteral("vendor.db"), QStringLiteral("vendor"), vendor, {}, {}};
    t << TableDef{QStringLiteral("customer.DB"), QStringLiteral("customer"), addressFields(), {}, {}};

    t << TableDef{QStringLiteral("fooditems.db"), QStringLiteral("fooditems"),
                  {required("Itemname", 50), integer("Onhand"), number("Value"), integer("Reorder"),
                   text("Vendor", 100), text("User1", 50), integer("User2"), number("User3"),
                   text("code", 5, "v303")},
                  {},
                  {}};

    t << TableDef{QStringLiteral("feedpick.db"), QStringLiteral("feedpick"),
                  {text("Id", 50), text("Name", 50), text("Species", 100), date("Ldate"), text("Ftype", 25),
                   text("Fstate", 2), integer("Fqty"), integer("Interval"), integer("Daydiff"),
                   boolean("blue", "v228")},
                  {},
                  {}};

    // Rackid is required here, but rack has no primary key, so the table does not keep rack ids
    // unique.
    t << TableDef{QStringLiteral("rack.db"), QStringLiteral("rack"),
                  {required("Rackid", 50), integer("C"), integer("R"), text("lastspot", 8, "v2215"),
                   integer("spotdue", "v2215"), text("lastwater", 8, "v2215"), integer("waterdue", "v2215"),
                   text("lastsub", 8, "v2215"), integer("subdue", "v2215"), text("code", 5, "v231")},
                  {},
                  {}};

    // The Rackid and Tubid index matches the rack and tub pairs that checkConsistency compares
    // against master.
    t << TableDef{QStringLiteral("tubs.DB"), QStringLiteral("tubs"),
                  {text("Rackid", 50), integer("Tubid"), text("Animalid", 50), boolean("Flagged"),
                   text("Foodtype", 25), text("Foodstate", 2), integer("Foodqty"), number("Cost")},
                  {},
                  {index("tubs_Rackid", {QStringLiteral("Rackid"), QStringLiteral("Tubid")}),
                   index("tubs_Animalid", {QStringLiteral("Animalid")})}};

    // Codes are indexed but not declared unique. checkConsistency reports a code that is given
    // more than once.
    t << TableDef{QStringLiteral("mastercodes.db"), QStringLiteral("mastercodes"),
                  {text("Code", 15), text("Id", 50)},
                  {},
                  {index("mastercodes_Code", {QStringLiteral("Code")}), index("mastercodes_Id", id)}};

    t << TableDef{QStringLiteral("scan.DB"), QStringLiteral("scan"),
                  {integer("Num"), text("Station", 9), text("Codeid", 9), text("Act", 50), text("Fstate", 2),
                   text("Refu", 1), integer("Qty"), text("Male", 9), text("Mmorph", 50)},
                  {},
                  {}};

    t << TableDef{QStringLiteral("reports.db"), QStringLiteral("reports"),
                  {text("Report", 100), text("Printer", 100), text("Orientation", 25), text("Paper", 150),
                   text("Preview", 5), text("Pc", 255), integer("Psize")},
                  {},
                  {}};
    return t;
}

} // namespace

// Built on the first call only. C++ initialises the static exactly once even when several threads
// call at the same time, and because the list is const, references into it never move.
const QList<TableDef>& Catalogue::tables() {
    static const QList<TableDef> all = build();
    return all;
}

// The three working tables. stationbatch is keyed per station, morphgene per pair of common name
// and morph, and pairingplan has no key.
const QList<TableDef>& Catalogue::ownTables() {
    static const QList<TableDef> own{
        TableDef{QStringLiteral("stationbatch.db"),
                 QStringLiteral("stationbatch"),
                 {required("Station", 9), required("Digest", 64), text("Posted", 19)},
                 {QStringLiteral("Station")},
                 {}},
        TableDef{QStringLiteral("morphgene.db"),
                 QStringLiteral("morphgene"),
                 {required("CommonName", 200), required("Morph", 50), required("Inheritance", 20),
                  text("SuperName", 50), boolean("Lethal"), text("SexLinked", 2), text("Locus", 50),
                  memo("Combinations")},
                 {QStringLiteral("CommonName"), QStringLiteral("Morph")},
                 {}},
        TableDef{QStringLiteral("pairingplan.db"),
                 QStringLiteral("pairingplan"),
                 {integer("Seq"), integer("Row"), text("SireID", 50), memo("SireMorph"), text("DamID", 50),
                  memo("DamMorph"), text("CommonName", 200), date("Paired"), integer("Eggs"), memo("Outcome"),
                  number("Percent"), number("Expected"), memo("Notes")},
                 {},
                 {}}};
    return own;
}

// A copy of the model tables followed by stationbatch and morphgene; pairingplan is left out by
// its SQL name. Because it is a copy, the pointer findCarried returns for a model table is a
// different address from the one find returns for it.
const QList<TableDef>& Catalogue::carriedTables() {
    static const QList<TableDef> carried = [] {
        QList<TableDef> all = tables();
        for (const TableDef& t : ownTables())
            if (t.sqlName != QLatin1String("pairingplan"))
                all << t;
        return all;
    }();
    return carried;
}

// Matches names the same way find does, but over the carried list. For pairingplan this returns
// nullptr, although findReadable finds it.
const TableDef* Catalogue::findCarried(const QString& name) {
    const QString sql = sqlNameOf(name);
    for (const TableDef& t : carriedTables())
        if (t.sqlName == sql)
            return &t;
    return nullptr;
}

// Model tables are searched first and own tables second, so a model table wins if both lists held
// the same SQL name.
const TableDef* Catalogue::findReadable(const QString& name) {
    if (const TableDef* t = find(name))
        return t;
    const QString sql = sqlNameOf(name);
    for (const TableDef& t : ownTables())
        if (t.sqlName == sql)
            return &t;
    return nullptr;
}

// Linear search by SQL name. find("Species.DB"), find("species") and find(" SPECIES.db ") all
// return the species definition; an unknown name returns nullptr.
const TableDef* Catalogue::find(const QString& name) {
    const QString sql = sqlNameOf(name);
    for (const TableDef& t : tables())
        if (t.sqlName == sql)
            return &t;
    return nullptr;
}

// Throwing form of find, for callers that cannot go on without the table. The error message names
// the table as the caller spelled it.
const TableDef& Catalogue::get(const QString& name) {
    const TableDef* t = find(name);
    if (!t)
        throw StoreError(StoreError::Kind::NotFound, QStringLiteral("Table does not exist: %1").arg(name));
    return *t;
}

// Trims, lowers the case, then drops one trailing .db. For example, " Master.DB " becomes
// "master", "photos" stays "photos", and any other suffix is kept.
QString Catalogue::sqlNameOf(const QString& fileOrSqlName) {
    QString n = fileOrSqlName.trimmed().toLower();
    // Checked after lowering the case, so .DB and .Db are dropped too. Only one suffix is removed:
    // "x.db.db" becomes "x.db".
    if (n.endsWith(QLatin1String(".db")))
        n.chop(3);
    return n;
}

} // namespace tovan::store
