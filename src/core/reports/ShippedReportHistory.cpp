/*
 * Checks whether a report file's bytes are a recorded shipped copy by hashing them and scanning a
 * compiled-in table of name, version and hex digest rows. Both lookups walk the whole table from
 * the top. A file name may have several rows, one per earlier version, so versionsOf lists each in
 * row order; for example, barcodelabelsingleroll.rpt gives 0 and then 1.
 */
#include "ShippedReportHistory.h"

#include <QCryptographicHash>
#include <QLatin1StringView>
#include <iterator>

namespace tovan::reports {

namespace {

// One table row: the file name, the version that content carried, and the lower-case hex SHA-256
// of its exact bytes.
struct Shipped {
    const char* name;
    int version;
    const char* sha256;
};

// clang-format off
constexpr Shipped history[] = {
    {"barcode_pricelabel.rpt",                 1, "f83f182eca2e5928c954e696f077720b5b3e618619fbe62c56cdd5e805650e6f"},
    {"barcode_pricelabelfreedom.rpt",          1, "fe42badc3b6ae81aec332ebe8358f008fa56bbb3fdd818c31cc9778832c8ff59"},
    {"barcodelabelsingleroll.rpt",             0, "2af3e010c75eb819b0b5e89b50b9cf9c07c3ff24adfdaadf95a52abc342d933a"},
    {"barcodelabelsingleroll.rpt",             1, "018e21b011f2478cd2baef8bdd9f682c0e7f7bd261387b93f796247254b1db13"},
    {"barcodelabelsinglerollfreedom.rpt",      0, "498609988e944972f43a41e6d7003e18010ab2d24ffb0c7226468189716985b1"},
    {"barcodelabelsinglerollfreedom.rpt",      1, "fa6d2a88755b36940b5c63f87d48c10099d8b150b2b0df68ca302a7d0e6303e0"},
    {"barcodelable8160.rpt",                   1, "c1788ccbb0a64fb3c27a703d1f3d36b08e85130f6413335bd6dd500b2091ca50"},
    {"clutchlabel.rpt",                        1, "18ceeea4f9b52ce3acc06582a67427409f6d398eebfa88f0667527c36b7c87eb"},
    {"clutchlabelfreedom.rpt",                 1, "226ae9cfc1256a2598d530c8439e6011413924cf57bdfbf5085f1a1ce6f3b1c0"},
    {"growthchartspecies.rpt",                 1, "df2a63f9a18cd6965ee6b7285eb16bd3a4b2b5b30d2761f67cda1137dbcbce1c"},
    {"lifetimeactivityall.rpt",                0, "e3320ca267eaa46cdd2f16c1a620ffce089e8cc1f8ff76acf08863ffad36f7a9"},
    {"lifetimeactivityallasc.rpt",             0, "a75a6c342806e413cb3104d8134cfe8e67a5ae3df67c9407f61725fc05f0adab"},
    {"malebreedingactivity.rpt",               0, "f48f9ab6575915c949bba9c9c282a1817484e54d1480a2b77f776df45e265dc7"},
    {"picklist2.rpt",                          0, "63701ae25ee9a668a3d24e7c9d8396b04d2b2f38ca760e1725c86c283e85dab2"},
    {"picklistnew.rpt",                        0, "7fb6792873186c8754686daabd63af219df8f90a5968773feb27411c9234de40"},
    {"productionbyclutch.rpt",                 1, "0e6ea7c5a00a0e927b6aabbc7e335f3ec5cc3c6a082921f46df0663cb499d795"},
    {"rackbarcodelabel8160.rpt",               1, "9d05edf8dc4bbc38adb2474e5a7c990d213e201c102a7da1ae65d761fcb35bbc"},
    {"rackbarcodelabelsingleroll.rpt",         1, "5579a0ff9ec79a53228e5ee9e7d8ef273570e488e2f05df2c4c6f527a3bb1648"},
    {"rackbarcodelabelsinglerollfreedom.rpt",  1, "bf09b361f67db22b91f18afef766418e4fb9e6b99463b5a56a893aadb24ed550"},
    {"rcpt.rpt",                               0, "5ab91177ebf8f365bf0c883ea818ae1799162b1c8d9414523ba7b5a8bf647b0c"},
    {"singlelifetimeactivityallasc.rpt",       0, "cf301e55844064f1c7294aec4f7f0f8efec85645d7b331b0d73f901399c44147"},
    {"singlelifetimeactivityalldesc.rpt",      0, "93ba07370ea8daf2d140c16668d6cbdf98eab36bbd08c07923811f52626179a4"},
    {"vendorlisting.rpt",                      0, "aa4c094a9bc2bff830f1a62cf0c27ed3c94e17c14cf1a6b25a2000eb3b2ddaf4"},
};
// clang-format on

} // namespace

bool ShippedReportHistory::shipped(const QString& name, int version, const QByteArray& content) {
    // toHex gives lower-case hex, the same form as the table's digests, so the plain byte
    // comparison below matches only an identical digest.
    const QByteArray hash = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
    // All three must agree: the same bytes under another name or another version number do not
    // count as shipped.
    for (const Shipped& s : history)
        if (s.version == version && name == QLatin1StringView(s.name) && hash == s.sha256)
            return true;
    return false;
}

// A name with no rows gives an empty list; a name listed twice gives both versions.
QList<int> ShippedReportHistory::versionsOf(const QString& name) {
    QList<int> out;
    for (const Shipped& s : history)
        if (name == QLatin1StringView(s.name))
            out << s.version;
    return out;
}

} // namespace tovan::reports
