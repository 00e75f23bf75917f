/*
 * Turns a station's lines into scan rows, log messages for what cannot be posted, and rack chores
 * to mark. parse splits the lines and applies the case mode, then withRefusalBatches turns each
 * REFU batch into one REFU line per animal. The second pass sends rack lines to rackLine, which
 * repeats the commands for each coded animal in the rack, and other lines to animalLine, which
 * takes out the code, a weight, state words and a morph. Both end in command, which merges repeats
 * into the animal's earlier rows through m_rowsOf; the members hold one parse's state and are
 * cleared at its start.
 */
#include "StationParser.h"

#include "ids/ScanCodes.h"
#include "store/Database.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace tovan::scanning {

namespace {

// Column widths of the scan table; addRow refuses longer values.
constexpr int ActWidth = 50;    // scan.Act
constexpr int MorphWidth = 50;  // scan.Mmorph
const QString Yes = QStringLiteral("Y");

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
// The command word of a command text in any letter case (X keeps what the scanner typed).
const CommandWord* wordOf(const QString& text) {
    return ScanWords::find(text.toUpper());
}
bool isFeed(const QString& act) {
    return act.startsWith(ScanWords::Feed, Qt::CaseInsensitive);
}

} // namespace

QString StationParser::formatHint(const ScanVocabulary& vocabulary) {
    const QString d = vocabulary.delimiter();
    // The example uses the configured delimiter: with / it reads 000000012FEED00012/STATEFT/SHED/.
    return QStringLiteral(
               "One animal per line: its nine-digit code, then each scan ended by %1, as in "
               "000000012FEED00012%1STATEFT%1SHED%1.  A rack: RACK and its five-digit code, then the "
               "scans.  Refusals: REFU on a line of its own, then one animal code per line.")
        .arg(d);
}

QString StationParser::noActivityMessage(const QString& code) {
    return QStringLiteral("Scan error.  No Activity for ") + code;
}
QString StationParser::noGramsMessage(const QString& code) {
    return QStringLiteral("Weight Error.  No Gram Value for ") + code;
}
QString StationParser::noRackMessage(const QString& rackCode) {
    return QStringLiteral("Scan error.  Rack Code Not Found ") + rackCode;
}
QString StationParser::uncodedAnimalMessage(const QString& animalId, const QString& rackId) {
    return QStringLiteral("Scan error.  Animal Not Found ") + animalId + QStringLiteral(" in Rack ") + rackId;
}
QString StationParser::unreadableMessage(const QString& code, const QString& text) {
    return QStringLiteral("Scan error.  Unreadable Scan for %1: %2").arg(code, text);
}

QStringList StationParser::splitLines(const QString& text) {
    // CR LF counts as one break, and a lone CR, LF, U+2028 or U+2029 is one too; two breaks in a
    // row leave an empty line, which parse and sheetRows skip.
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return text.split(lineEnd);
}

QStringList StationParser::splitLines(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out << splitLines(line);
    return out;
}

StationParser::StationParser(store::Database& db, ScanVocabulary vocabulary, QString station)
    : m_db(db), m_vocabulary(std::move(vocabulary)), m_station(std::move(station)) {}

QList<ScanRow> StationParser::sheetRows(const QStringList& lines, const ScanVocabulary& vocabulary,
                                        const QString& station) {
    QList<ScanRow> rows;
    // Each non-empty line becomes one row holding only its first nine characters as the code and a
    // quantity of one; Num counts from 2, as in addRow.
    for (const QString& line : vocabulary.applyCase(lines)) {
        if (line.isEmpty())
            continue;
        ScanRow r;
        r.num = int(rows.size()) + 2;
        r.station = station;
        r.codeid = line.left(ScanVocabulary::AnimalCodeWidth);
        r.qty = 1;
        rows.append(r);
    }
    return rows;
}

int StationParser::wholeNumber(const QString& text, bool* ok) {
    // Only a non-empty run of ASCII digits that fits an int is accepted: 350 gives 350, while -3,
    // 3 5, an empty text or 99999999999 give 0 with ok false. ok may be null.
    bool digits = !text.isEmpty();
    for (QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool fits = false;
    const int n = digits ? text.toInt(&fits) : 0;
    if (ok)
        *ok = digits && fits;
    return digits && fits ? n : 0;
}

QStringList StationParser::withRefusalBatches(const QStringList& lines, const Progress& progress, int total) {
    QStringList out;
    // Built with the case mode so it matches the other lines; with / as the delimiter, the lines
    // REFU, 000000012, 000000034 become 000000012REFU/ and 000000034REFU/, and the REFU line
    // itself is dropped.
    const QString refusal = m_vocabulary.applyCase(ScanWords::Refusal) + m_vocabulary.delimiter();
    qsizetype i = 0;
    while (i < lines.size()) {
        if (ScanVocabulary::stationLine(lines.at(i)) == ScanVocabulary::StationLine::RefusalStart) {
            ++i;
            // The batch ends at the first line of another length, which is then read in its turn.
            while (i < lines.size() && lines.at(i).size() == ScanVocabulary::AnimalCodeWidth)
                out << lines.at(i++) + refusal;
        } else {
            out << lines.at(i++);
        }
        if (progress)
            progress(int(i), total);
    }
    return out;
}

StationParser::Result StationParser::parse(const QStringList& typed, const Progress& progress) {
    const QStringList lines = m_vocabulary.applyCase(splitLines(typed));
    const int total = int(lines.size()) * 2;
    m_lines = withRefusalBatches(lines, progress, total);
    // Clearing the state lets one parser run parse again.
    m_consumed.clear();
    m_rows.clear();
    m_rowsOf.clear();
    m_log.clear();
    m_chores.clear();
    // Progress runs over twice the line count, and the batch pass may have shortened the list, so
    // this pass counts on from total minus its length: 4 lines with one REFU line give total 8, 3
    // lines and steps 6, 7, 8.
    const int offset = total - int(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines.at(i);
        // A consumed line is a male code that findMale already took for the line before.
        if (!line.isEmpty() && !m_consumed.contains(i)) {
            if (ScanVocabulary::stationLine(line) == ScanVocabulary::StationLine::Rack)
                rackLine(line, i);
            else
                animalLine(line, i);
        }
        if (progress)
            progress(offset + i + 1, total);
    }
    return {std::exchange(m_rows, {}), std::exchange(m_log, {}), std::exchange(m_chores, {})};
}

QString StationParser::takeStateWords(QString& text, QString& fstate) const {
    // In this loop state words are taken in the order STATELV, STATEPK, STATEFT, not in scan
    // order. With / as the delimiter, FEED00012/STATEFT/SHED/ leaves FEED00012/SHED/ and the state
    // FT.
    for (const QString& word : ScanWords::stateWords()) {
        const QString marked = word + m_vocabulary.delimiter();
        if (!text.contains(marked, Qt::CaseInsensitive))
            continue;
        fstate = ScanWords::find(word)->foodState; // the last one found wins
        // Every copy goes: a state scanned twice is not a command of its own.
        text.remove(marked, Qt::CaseInsensitive);
    }
    // The last scan of a line may lack its delimiter; a state word there is still the state.
    for (const QString& word : ScanWords::stateWords())
        if (text.endsWith(word, Qt::CaseInsensitive)) {
            fstate = ScanWords::find(word)->foodState;
            text.chop(word.size());
        }
    return fstate;
}

void StationParser::animalLine(const QString& text, int index) {
    Line line;
    line.code = text.left(ScanVocabulary::AnimalCodeWidth);
    line.index = index;
    QString rest = text.mid(ScanVocabulary::AnimalCodeWidth);
    if (rest.isEmpty()) {
        m_log << noActivityMessage(line.code);
        return;
    }
    const qsizetype w = rest.indexOf(ScanWords::Weight, 0, Qt::CaseInsensitive);
    // WGHT anywhere makes the whole line a weight: the word and one character after it go, and
    // everything left must be the grams. 000000012WGHT/350 gives WGHT with 350, while
    // FEED00012/WGHT/350, or a delimiter after the grams, logs a missing gram value.
    if (w >= 0) {
        const QString act = rest.mid(w, ScanWords::Weight.size());
        rest.remove(w, ScanWords::Weight.size() + 1); // the word and its delimiter
        bool ok = false;
        const int grams = wholeNumber(rest, &ok);
        if (ok)
            addRow(line, act, grams);
        else
            m_log << noGramsMessage(line.code);
        return;
    }
    takeStateWords(rest, line.fstate);
    // The morph key is matched in its exact letter case; with K as the key, PAIR/Kabc/ gives the
    // morph abc and leaves PAIR/.
    const qsizetype m = rest.indexOf(m_vocabulary.morphKey());
    if (m >= 0) {
        // The morph code runs to the line's last character, which goes with it.
        const qsizetype from = m + m_vocabulary.morphKey().size();
        line.mmorph = rest.mid(from, std::max<qsizetype>(0, rest.size() - from - 1));
        rest.truncate(m);
    }
    commands(rest, line);
}

void StationParser::rackLine(const QString& text, int index) {
    // RACK00012FEED00034/ gives the rack code 00012 and the commands FEED00034/.
    const QString rackCode = text.mid(ScanWords::Rack.size(), ScanVocabulary::ItemCodeWidth);
    const QString rest = text.mid(ScanVocabulary::RackPrefixWidth);
    if (rest.isEmpty()) {
        m_log << noActivityMessage(rackCode);
        return;
    }
    const std::optional<QString> rackId = ids::ScanCodes(m_db).rackId(rackCode);
    if (!rackId) {
        m_log << noRackMessage(rackCode);
        return;
    }
    bool choresMarked = false;
    // The tubs in order with their animals' codes, in one read.
    const QList<QVariantList> tubs = m_db.rows(
        QStringLiteral("SELECT t.Animalid, (SELECT c.Code FROM mastercodes c WHERE c.Id = t.Animalid ORDER BY "
                       "c.rowid LIMIT 1) FROM tubs t WHERE t.Rackid = ? AND coalesce(t.Animalid, '') <> '' "
                       "ORDER BY t.Tubid"),
        {*rackId});
    // The query leaves out tubs with no animal; an animal with no code is logged and skipped, and
    // each of the others gets its own copy of the commands.
    for (const QVariantList& tub : tubs) {
        const QString animalId = tub.at(0).toString();
        const QString code = tub.at(1).toString();
        if (code.isEmpty()) {
            m_log << uncodedAnimalMessage(animalId, *rackId);
            continue;
        }
        Line line;
        line.code = code;
        line.rack = true;
        line.index = index;
        QString commandText = rest;
        takeStateWords(commandText, line.fstate);
        // Chores are read once per rack line, from the first coded animal's text, with each word
        // looked for anywhere in it; a rack with no coded animal marks no chores.
        if (!choresMarked) {
            using racks::RackMaintenance;
            for (auto [word, chore] : {std::pair{"WATR", RackMaintenance::Chore::Water},
                                       {"SUBC", RackMaintenance::Chore::Substrate},
                                       {"SPOT", RackMaintenance::Chore::Spot}})
                if (commandText.contains(QLatin1String(word), Qt::CaseInsensitive))
                    m_chores << Chore{*rackId, chore};
            choresMarked = true;
        }
        commands(commandText, line);
    }
}

void StationParser::commands(QString text, Line& line) {
    const QString& delimiter = m_vocabulary.delimiter();
    // Each piece ended by the delimiter is a command, and command may empty the rest to take it as
    // a count; text after the last delimiter is dropped, so FEED00012//SHED/x gives FEED00012 and
    // SHED.
    for (qsizetype d = text.indexOf(delimiter); d >= 0; d = text.indexOf(delimiter)) {
        const QString word = text.left(d);
        text = text.mid(d + delimiter.size());
        // A delimiter scanned twice carries no command.
        if (!word.isEmpty())
            command(word, text, line);
    }
}

void StationParser::findMale(Line& line) {
    const int next = line.index + 1;
    // Only the very next line is taken, and only when it is exactly nine digits; marking it
    // consumed stops parse from reading it as an animal line.
    if (next < m_lines.size() && ScanVocabulary::isAnimalCode(m_lines.at(next))) {
        line.male = m_lines.at(next);
        m_consumed.insert(next);
    }
}

void StationParser::command(const QString& word, QString& rest, Line& line) {
    // A feed carries its food code, so wordOf gives nullptr for it, as it does for any unknown
    // word; such commands are handled by their text below.
    const CommandWord* cw = wordOf(word);
    const bool refusal = cw && cw->word == ScanWords::Refusal;
    if (cw && cw->word == ScanWords::Weight) {
        // Only a rack line gets here: a weight needs its grams, one animal at a time.
        m_log << noGramsMessage(line.code);
        return;
    }
    // The count after KLCH, LTTR and FOLL (none on rack lines); the rest of the line goes with it.
    auto count = [&] {
        // The count must be the whole rest of the line: KLCH/7 gives 7, KLCH/7/ gives 0, and the
        // rest is cleared either way.
        if (!cw || !cw->countFollows || line.rack)
            return 0;
        const int n = wholeNumber(rest);
        rest.clear();
        return n;
    };
    // A copy is taken because addRow appends to the same map.
    const QList<int> mine = m_rowsOf.value(line.code);
    if (mine.isEmpty()) {
        // The animal's first command always makes a row, unknown words included; a missing or zero
        // count gives a quantity of one.
        if (cw && cw->pairing)
            findMale(line);
        const int qty = count();
        // line is shared by the line's later commands, so their rows carry the Y as well.
        if (refusal && !line.rack)
            line.refu = Yes;
        addRow(line, word, qty == 0 ? 1 : qty);
        return;
    }
    if (refusal) {
        // The run's first feeding of the animal not yet refused takes the refusal.
        bool fed = false;
        // An animal fed FEED00012 on an earlier line and then listed in a REFU batch gets that
        // feeding marked refused and no row of its own.
        for (int i : mine) {
            if (!isFeed(m_rows.at(i).act))
                continue;
            fed = true;
            if (m_rows.at(i).refu.isEmpty()) {
                m_rows[i].refu = Yes;
                return;
            }
        }
        // A refusal of its own marks the newest feeding on record, so it is kept only for an animal
        // this run did not feed (once): another REFU after the run's feeding was refused would
        // mark an unrelated earlier feeding.
        const bool kept =
            std::any_of(mine.cbegin(), mine.cend(), [&](int i) { return same(m_rows.at(i).act, word); });
        if (fed || kept)
            return;
        if (!line.rack)
            line.refu = Yes;
        addRow(line, word, 1);
        return;
    }
    ScanRow& first = m_rows[mine.first()];
    // Only the animal's first row is compared: SHED/SHED/ gives one SHED row with quantity two.
    if (same(first.act, word)) {
        ++first.qty;
        return;
    }
    if (isFeed(word)) {
        // Fed after another command of the run: a feeding of its own (or one more of the same).
        for (int i : mine)
            if (same(m_rows.at(i).act, word)) {
                ++m_rows[i].qty;
                return;
            }
        addRow(line, word, 1);
        return;
    }
    // A pairing word after the first row always adds a row, even when the same word was scanned
    // before.
    if (cw && cw->pairing) {
        findMale(line);
        const int qty = count();
        addRow(line, word, qty == 0 ? 1 : qty);
        return;
    }
    // Maintenance words add a row each time; any other word after the first row, unknown text
    // included, is dropped with no log entry.
    if (cw && cw->maintenance)
        addRow(line, word, 1);
}

int StationParser::addRow(const Line& line, const QString& act, int qty) {
    // Animal-line codes are cut to nine characters, so only a rack animal's code from mastercodes
    // can be too long.
    if (act.size() > ActWidth || line.mmorph.size() > MorphWidth ||
        line.code.size() > ScanVocabulary::AnimalCodeWidth) {
        m_log << unreadableMessage(line.code, act.size() > ActWidth ? act : line.mmorph);
        // Nothing is appended and m_rowsOf is left unchanged, so the animal's next command is
        // treated as its first.
        return -1;
    }
    ScanRow r;
    r.num = int(m_rows.size()) + 2;
    r.station = m_station;
    r.codeid = line.code;
    r.act = act;
    r.fstate = line.fstate;
    r.refu = line.refu;
    r.qty = qty;
    r.male = line.male;
    r.mmorph = line.mmorph;
    m_rows.append(r);
    m_rowsOf[line.code].append(int(m_rows.size()) - 1);
    return int(m_rows.size()) - 1;
}

} // namespace tovan::scanning
