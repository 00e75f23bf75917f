/*
 * Turns one band of a report definition into positioned page items for one place in a section's
 * rows, handling conditions, text templates, totals, pictures, barcodes, charts and sub-reports.
 * lay is the entry point: it skips items whose condition fails, builds each remaining item and
 * raises the band's height to the lowest bottom reached. Sub-reports come back into lay through
 * BandSequence::walk, stacking each child band below the one before. Callers then move a LaidBand
 * into place or cut it where a page ends, and decoded one-row pictures stay cached in the layout
 * object between calls.
 */
#include "BandLayout.h"

#include "BandSequence.h"
#include "BarcodeImage.h"
#include "LineChart.h"
#include "PictureFit.h"
#include "TextFit.h"
#include "TextMeasure.h"
#include "ValueFormat.h"
#include "store/TableDef.h"

#include <QMap>

namespace tovan::reports {

namespace {

// A text kept inside its box.
void fitInto(PageItem& t, const ReportItem& item) {
    // A minimum of zero or less means the item set none, so TextFit derives one from the item's
    // own point size.
    const double least = item.minFontSize > 0 ? item.minFontSize : TextFit::defaultMinimum(item.font.pointSizeF());
    // The fitted font, text and flags replace the item's own, so shrunk or shortened text draws
    // inside t.rect.
    const TextFit::Fitted f = TextFit::fit(t.font, least, t.rect.size(), t.flags, t.text);
    t.font = f.font;
    t.text = f.text;
    t.flags = f.flags;
}

} // namespace

// Moves both the box and any line points of each item; the band's height is left as it was.
void LaidBand::moveBy(const QPointF& offset) {
    for (PageItem& it : items) {
        it.rect.translate(offset);
        it.points.translate(offset);
    }
}

bool LaidBand::splitAt(double room, LaidBand& tail) {
    // The 0.01 tolerance keeps rounding from splitting a band that exactly fills the room.
    if (height <= room + 0.01)
        return false;
    double cut = room;
    bool below = false;
    // The cut goes at the highest top among items reaching below the room, so no item is sliced.
    // Example: room 100 with items spanning 0–40, 60–120 and 90–110 gives cut 60. normalized()
    // covers boxes whose height is negative.
    for (const PageItem& it : items)
        if (it.rect.normalized().bottom() > room + 0.01) {
            below = true;
            cut = std::min(cut, it.rect.normalized().top());
        }
    // Nothing drawn below the room (only the band's blank bottom), or an item that fits nowhere.
    // A row that starts exactly at the room's end is cut there (cut == room), not left hanging.
    if (!below || cut <= 0.01)
        return false;
    LaidBand head;
    head.height = cut;
    tail = LaidBand();
    tail.height = height - cut;
    // Items stay whole: an item starting above the cut goes to the head, any other to the tail.
    for (const PageItem& it : std::as_const(items))
        (it.rect.normalized().top() < cut ? head : tail).items << it;
    // Example: height 150 and cut 60 give a head of 60 and a tail of 90, in which the 60–120 item
    // now spans 0–60.
    tail.moveBy(QPointF(0, -cut));
    *this = std::move(head);
    return true;
}

bool BandLayout::shows(const Band& band, const SectionRun& run, int row) const {
    // A negative index means the band has no condition and prints; with row -1 the condition is
    // evaluated without row data.
    const int c = run.condition(&band);
    if (c < 0)
        return true;
    return row >= 0 ? run.data.condition(run.data.rows.at(row), c) : run.data.conditionWithoutRow(c);
}

QString BandLayout::text(const TextTemplate& t, const SectionRun& run, const BandPlace& place) const {
    static const QVariantList noRow;
    const QVariantList& row = place.row >= 0 ? run.data.rows.at(place.row) : noRow;
    // Without a row, a field that is a per-row column gives null; other fields are still asked of
    // run.data.value with the empty row.
    const auto fieldValue = [&](const FieldRef& f) {
        if (row.isEmpty() && run.data.columns.contains(SectionRows::key(f)))
            return QVariant();
        return run.data.value(row, f);
    };
    QString out;
    // Set when a field formats to empty, so that only the literal right after it may drop its
    // leading space.
    bool afterEmptyField = false;
    for (const TextPart& p : t.parts) {
        const bool emptyBefore = afterEmptyField;
        afterEmptyField = false;
        switch (p.kind) {
        case TextPart::Kind::Literal:
            // "{A} {B} {C}" with B empty reads "a c", not "a  c".
            if (emptyBefore && (out.isEmpty() || out.endsWith(QLatin1Char(' '))) && p.text.startsWith(QLatin1Char(' ')))
                out += QStringView(p.text).mid(1);
            else
                out += p.text;
            break;
        case TextPart::Kind::Field: {
            // The field is formatted by its own definition, with the part's format and the
            // report's date format.
            const QString value = ValueFormat::text(*p.field.def, fieldValue(p.field), p.format, m_ctx.dateFormat);
            afterEmptyField = value.isEmpty();
            out += value;
            break;
        }
        case TextPart::Kind::PageNumber: out += QString::number(place.page); break;
        case TextPart::Kind::TotalPages: out += totalPagesMark(); break;
        case TextPart::Kind::PrintDate:
            // A format such as "date(d MMM)" (11 characters) gives mid(5, 5) = "d MMM", the
            // pattern inside the parentheses; any other format uses the report's date format.
            out += p.format.startsWith(QLatin1String("date("))
                       ? m_ctx.printedAt.toString(p.format.mid(5, p.format.size() - 6))
                       : m_ctx.printedAt.date().toString(m_ctx.dateFormat);
            break;
        case TextPart::Kind::PrintTime: out += m_ctx.printedAt.time().toString(QStringLiteral("h:mm AP")); break;
        case TextPart::Kind::ReportTitle: out += m_ctx.title; break;
        case TextPart::Kind::Parameter: out += m_ctx.params->display(p.text, m_ctx.dateFormat); break;
        case TextPart::Kind::RecordNumber: out += QString::number(place.record); break;
        // The number of rows the place covers, not the number of non-empty values.
        case TextPart::Kind::Count: out += QString::number(place.end - place.first); break;
        case TextPart::Kind::Sum: out += total(p, run, place); break;
        case TextPart::Kind::ScanDelimiter: out += m_ctx.scanKeys.delimiter; break;
        case TextPart::Kind::MorphKey: out += m_ctx.scanKeys.morphKey; break;
        }
    }
    return out;
}

// Sum, Avg, Min or Max of a field over the band's rows; Min and Max of dates keep the date form.
QString BandLayout::total(const TextPart& p, const SectionRun& run, const BandPlace& place) const {
    const bool ordered = p.text == QLatin1String("min") || p.text == QLatin1String("max");
    // Dates are compared as their stored strings and the winning string is formatted as a date;
    // empty values are skipped, and when none remain a null value is formatted.
    if (ordered && p.field.def->type == store::FieldType::Date) {
        QString best;
        for (int r = place.first; r < place.end; ++r) {
            const QString d = run.data.value(run.data.rows.at(r), p.field).toString();
            if (!d.isEmpty() && (best.isEmpty() || (p.text == QLatin1String("min") ? d < best : d > best)))
                best = d;
        }
        return ValueFormat::text(*p.field.def, best.isEmpty() ? QVariant() : QVariant(best), p.format, m_ctx.dateFormat);
    }
    double sum = 0;
    std::optional<double> best;
    int counted = 0;
    for (int r = place.first; r < place.end; ++r) {
        const QVariant v = run.data.value(run.data.rows.at(r), p.field);
        // Null and empty values are skipped, so they count neither in the sum nor in the average's
        // divisor. Example: 4, empty, 6 give sum 10, avg 5, min 4, max 6.
        if (v.isNull() || v.toString().isEmpty())
            continue;
        const double d = v.toDouble();
        sum += d;
        ++counted;
        if (!best || (p.text == QLatin1String("min") ? d < *best : d > *best))
            best = d;
    }
    // Min or max with no counted value prints nothing.
    if (ordered)
        return best ? ValueFormat::number(*best, p.format) : QString();
    if (p.text == QLatin1String("avg"))
        return counted ? ValueFormat::number(sum / counted, p.format) : QString();
    // Sum is the remaining case and formats 0 when no value was counted.
    return ValueFormat::number(sum, p.format);
}

LaidBand BandLayout::lay(const Band& band, const SectionRun& run, const BandPlace& place) {
    LaidBand out;
    // Starts at the written band height; each item can only raise it through its bottom.
    out.height = band.height;
    for (const ReportItem& item : band.items) {
        const int c = run.condition(&item);
        if (c >= 0 && !(place.row >= 0 ? run.data.condition(run.data.rows.at(place.row), c)
                                       : run.data.conditionWithoutRow(c)))
            continue;
        // An item whose text turns out empty still counts with its written bottom, because the
        // break below leaves this value in place.
        double bottom = item.rect.bottom();
        switch (item.kind) {
        case ReportItem::Kind::Text: {
            // Empty fields at either end leave no blank behind.
            const QString shown = text(item.text, run, place).trimmed();
            if (shown.isEmpty())
                break;
            PageItem t;
            t.kind = PageItem::Kind::Text;
            t.rect = item.rect;
            t.text = shown;
            t.font = item.font;
            t.flags = item.align | (item.wrap ? Qt::TextWordWrap : 0);
            t.pen = QPen(item.color);
            if (item.grow) {
                // A word longer than the box's width is broken where it reaches the edge.
                if (!TextFit::fits(t.font, QSizeF(t.rect.width(), 1e6), t.flags, shown)) {
                    QStringList lines;
                    // Each paragraph is broken into measured lines and joined with newlines, and
                    // word wrap is then turned off so the painter keeps those breaks.
                    for (const QString& paragraph : shown.split(QLatin1Char('\n')))
                        lines += TextMeasure::lines(t.font, t.rect.width(), paragraph);
                    t.text = lines.join(QLatin1Char('\n'));
                    t.flags &= ~Qt::TextWordWrap;
                }
                // The height is measured with the item's font, since growing texts are never
                // shrunk; the box only grows, never shrinks.
                const double need = TextMeasure::height(item.font, item.rect.width(), t.flags, t.text);
                if (need > t.rect.height())
                    t.rect.setHeight(need);
                bottom = t.rect.bottom();
            } else {
                // A text that may not grow is kept in its written box by shrinking or shortening
                // it.
                fitInto(t, item);
            }
            out.items << t;
            break;
        }
        case ReportItem::Kind::Line: {
            PageItem l;
            l.kind = PageItem::Kind::Line;
            l.rect = item.rect;
            l.pen = QPen(item.color, item.pen);
            out.items << l;
            // A line's box may run upwards, so its lower end is whichever of top and bottom is
            // larger.
            bottom = std::max(item.rect.top(), item.rect.bottom());
            break;
        }
        case ReportItem::Kind::Box: {
            PageItem b;
            b.kind = PageItem::Kind::Rect;
            b.rect = item.rect;
            // A pen width of zero or less draws no outline, leaving only the fill if one is set.
            b.pen = item.pen > 0 ? QPen(item.color, item.pen) : QPen(Qt::NoPen);
            if (item.fill.isValid())
                b.brush = QBrush(item.fill);
            out.items << b;
            break;
        }
        case ReportItem::Kind::Image: image(item, run, place, out); break;
        case ReportItem::Kind::Barcode: barcode(item, text(item.text, run, place), out); break;
        case ReportItem::Kind::Chart: chart(item, run, place, out); break;
        // A sub-report can make the band taller than written, so its own bottom replaces the
        // item's.
        case ReportItem::Kind::Subreport: bottom = subreport(item, run, place, out); break;
        }
        out.height = std::max(out.height, bottom);
    }
    return out;
}

void BandLayout::image(const ReportItem& item, const SectionRun& run, const BandPlace& place, LaidBand& out) {
    static const QVariantList noRow;
    const QVariantList& row = place.row >= 0 ? run.data.rows.at(place.row) : noRow;
    // Without a row, a per-row picture column gives nothing.
    if (row.isEmpty() && run.data.columns.contains(SectionRows::key(item.field)))
        return;
    const QVariant stored = run.data.value(row, item.field);
    const QByteArray bytes = stored.toByteArray();
    if (bytes.isEmpty())
        return;
    PageItem p;
    QSize pictureSize;
    if (run.data.columns.contains(SectionRows::key(item.field))) {
        // A picture of each row (the card photos) is decoded when its page is painted, so a
        // thousand cards do not hold a thousand decoded photos.
        pictureSize = PictureFit::storedSize(bytes);
        p.picture = bytes;
    } else {
        // The one-row tables' pictures (the logo) come back as the same bytes on every band:
        // decoded once.
        const void* key = bytes.constData();
        p.image = m_pictures.value(key);
        if (p.image.isNull()) {
            // Decoded for the item's box size, once per buffer.
            p.image = PictureFit::decode(bytes, item.rect.size());
            m_pictures.insert(key, p.image);
        }
        pictureSize = p.image.size();
    }
    // pictureSize comes from the stored bytes or the decoded image depending on the branch above.
    if (!pictureSize.isValid() || pictureSize.isEmpty())
        return; // not a picture Qt can read: the box stays empty, as an empty field would
    // Scaled to fit the box with its proportions kept, then centred. Example: 200×100 into a
    // 100×100 box gives 100×50, placed 25 below the box top.
    QSizeF size = QSizeF(pictureSize).scaled(item.rect.size(), Qt::KeepAspectRatio);
    p.kind = PageItem::Kind::Image;
    p.rect = QRectF(item.rect.left() + (item.rect.width() - size.width()) / 2,
                    item.rect.top() + (item.rect.height() - size.height()) / 2, size.width(), size.height());
    out.items << p;
}

void BandLayout::barcode(const ReportItem& item, const QString& data, LaidBand& out) {
    // Empty data prints neither bars nor text.
    if (data.isEmpty())
        return;
    PageItem b;
    b.kind = PageItem::Kind::Barcode;
    b.text = data;
    b.image = BarcodeImage::code128(data);
    b.rect = item.rect;
    if (item.showText) {
        const double line = TextMeasure::metrics(item.font).height();
        // The text line is taken from the bottom of the bars' box, leaving the bars at least 1
        // high. Example: box height 40 with a 12-high line gives bars 28 high and text from 28 to
        // 40.
        b.rect.setHeight(std::max(1.0, item.rect.height() - line));
        PageItem t;
        t.kind = PageItem::Kind::Text;
        t.rect = QRectF(item.rect.left(), b.rect.bottom(), item.rect.width(), line);
        // Key codes in the data ({Ctrl+6}, {Enter}) have no print of their own.
        for (const QChar c : data)
            if (c.unicode() >= 0x20)
                t.text += c;
        t.font = item.font;
        t.flags = Qt::AlignHCenter | Qt::AlignTop;
        t.pen = QPen(item.color);
        fitInto(t, item);
        out.items << b << t;
        return;
    }
    out.items << b;
}

void BandLayout::chart(const ReportItem& item, const SectionRun& run, const BandPlace& place, LaidBand& out) const {
    QList<LineChart::Series> series;
    QMap<QString, int> bySeries;
    // Rows with a null y or an x that is not an ISO date add no point.
    for (int r = place.first; r < place.end; ++r) {
        const QVariantList& row = run.data.rows.at(r);
        const QVariant y = run.data.value(row, item.chartY);
        const QDate x = QDate::fromString(run.data.value(row, item.chartX).toString(), Qt::ISODate);
        if (y.isNull() || !x.isValid())
            continue;
        const QString name = ValueFormat::text(*item.chartSeries.def, run.data.value(row, item.chartSeries), QString(),
                                               m_ctx.dateFormat);
        // Series are kept in the order their names first appear; bySeries maps each name to its
        // index in series.
        if (!bySeries.contains(name)) {
            bySeries.insert(name, int(series.size()));
            series.append({name, {}});
        }
        series[bySeries.value(name)].points.append({x, y.toDouble()});
    }
    // Titles show the first row the chart covers (a group's animal) and the parameters.
    BandPlace first = place;
    // The title row is the place's own row, else the first row covered, else -1 when the range is
    // empty.
    first.row = place.row >= 0 ? place.row : (place.first < place.end ? place.first : -1);
    const LineChart::Titles titles{text(item.chartTitle, run, first).trimmed(), text(item.chartXTitle, run, first).trimmed(),
                                   text(item.chartYTitle, run, first).trimmed()};
    out.items += LineChart::items(item.rect, titles, series, item.font, m_ctx.dateFormat);
}

double BandLayout::subreport(const ReportItem& item, const SectionRun& parent, const BandPlace& place, LaidBand& out) {
    const SectionRun* child = m_ctx.subreports.value(item.subreport.toLower());
    const bool linked = child && !child->section->links.isEmpty();
    // A missing sub-report, or a linked one with no parent row to link from, adds nothing and
    // keeps the item's written bottom.
    if (!child || (linked && place.row < 0))
        return item.rect.bottom();
    int first = 0;
    int end = int(child->data.rows.size());
    if (linked) {
        QList<FieldRef> parentFields;
        for (const auto& l : child->section->links)
            parentFields << l.second;
        // The child's rows are looked up by the parent row's link fields and taken as the span
        // from the first to the last index listed; no match gives the empty range 0..0.
        const QList<int> rows =
            child->byLink.value(SectionRun::linkKey(parent.data, parent.data.rows.at(place.row), parentFields));
        first = rows.isEmpty() ? 0 : rows.first();
        end = rows.isEmpty() ? 0 : rows.last() + 1;
    }
    if (child->section->limit > 0)
        end = std::min(end, first + child->section->limit);
    double y = 0;
    // Each shown child band is laid with the parent's page number and placed at the item's
    // top-left, below the bands laid before it.
    BandSequence::walk(*child, first, end, [&](const Band& band, const BandPlace& at) {
        if (!shows(band, *child, at.row))
            return;
        BandPlace p = at;
        p.page = place.page;
        LaidBand laid = lay(band, *child, p);
        laid.moveBy(item.rect.topLeft() + QPointF(0, y));
        out.items += laid.items;
        y += laid.height;
    });
    // The result is never above the item's written bottom, even when the child lays nothing.
    return std::max(item.rect.bottom(), item.rect.top() + y);
}

} // namespace tovan::reports
