#pragma once
// Print files of the reports printed one client per page and read character by character, as
// real reports print their pages: rulers and boxes in the head with the client's name and
// address above the label, the firm's heading repeated in the head, in the body or inside
// another line, printer control bytes or a blank or ornament line before the heading, headings
// of any length, page counters that restart, lines that name another client's code. Every
// line carries its owner's marker. Damaged files add pages without a label, blank codes, pages
// glued without their form feed, a page before the first label, text after the last page.
//
// The plain reading: pages at form feeds, the code after the label, the page rule (a page not
// beginning with the file's first 5 characters loses its first character, and a file it
// creates begins with them as its first line), the master's targets, nothing else. A
// well-formed file gives exactly it.
#include "support/routing.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace page_report {

using routing::marker;

// How the report looks and how the plain reading takes it.
struct Layout {
    QByteArray label;
    QByteArray fieldBefore;  // what the label's tail holds before the code's 6 columns
    QByteArray otherLabel;   // a second way of labelling a page (none when empty)
    QByteArray otherFieldBefore;
    QByteArray beforeLabel;  // what stands before the label on its line
    QByteArray title;        // the report's title under the firm's heading
    // The label ends this many characters after the form feed (0: anywhere).
    qsizetype labelWindow = 0;
    bool ledgerLines = false;  // the label heads lines of the page too
    bool wholePages = false;   // every page written whole with no header
    bool lookupOnChange = false;
    // What a further label on a page is in a glued file: a wrong format, another client's
    // text, or text of the page.
    enum class Second { WrongFormat, StartsClient, OfPage } second = Second::StartsClient;
    // The input ending inside a later page's code ends the run as a success.
    bool laterCodeCutIsSplit = false;

    qsizetype tail(bool other) const { return (other ? otherFieldBefore : fieldBefore).size() + 6; }
};

inline const QByteArray kFirm = "ACME SHARE BROKERS LTD";

// A label the reading takes: where it begins, whether it is the other one, where its code ends.
struct ReadLabel {
    qsizetype at;
    bool other;
    qsizetype labelEnd;
    qsizetype codeEnd;
};

// The first label at or after from (either one), whatever its code.
inline std::optional<ReadLabel> findLabel(const QByteArray& text, const Layout& l, qsizetype from) {
    const qsizetype a = text.indexOf(l.label, from);
    const qsizetype b = l.otherLabel.isEmpty() ? -1 : text.indexOf(l.otherLabel, from);
    const bool other = b >= 0 && (a < 0 || b < a);
    const qsizetype at = other ? b : a;
    if (at < 0)
        return std::nullopt;
    const qsizetype labelEnd = at + (other ? l.otherLabel.size() : l.label.size());
    return ReadLabel{at, other, labelEnd, labelEnd + l.tail(other)};
}

// The labels the reading takes their code from: the file's first, then the first after each
// page's form feed (for the holding report, the one that ends its window).
inline QList<ReadLabel> readLabels(const QByteArray& input, const Layout& l) {
    QList<ReadLabel> out;
    std::optional<ReadLabel> r = findLabel(input, l, 0);
    while (r) {
        out << *r;
        const qsizetype feed = input.indexOf('\f', r->codeEnd);
        if (feed < 0)
            break;
        if (l.labelWindow > 0) {
            // Pages go on with their client until one has the label as its window's end.
            r.reset();
            for (qsizetype f = feed; f >= 0 && !r; f = input.indexOf('\f', f + 1)) {
                const qsizetype end = f + 1 + l.labelWindow;
                if (end <= input.size() && QByteArrayView(input).first(end).endsWith(l.label))
                    r = ReadLabel{end - l.label.size(), false, end, end + l.tail(false)};
            }
        } else {
            r = findLabel(input, l, feed + 1);
        }
    }
    return out;
}

// How the input cut at cut ends: inside the first code (or before it) a 62, inside a later
// code as the report says, anywhere else a success.
inline routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut, const Layout& l) {
    using CutEnd = routing::Grammar::CutEnd;
    const QList<ReadLabel> labels = readLabels(input, l);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const ReadLabel& r = labels[i];
        if (cut >= r.codeEnd)
            continue;
        if (i == 0)
            return CutEnd::CutShort;
        // The holding report's window that the input ends with ends the run there.
        if (cut < r.labelEnd || (l.labelWindow > 0 && cut == r.labelEnd))
            return CutEnd::Split;
        return l.laterCodeCutIsSplit ? CutEnd::Split : CutEnd::CutShort;
    }
    return CutEnd::Split;
}

// Cuts inside the code field of every label the reading takes.
inline QList<qsizetype> codeFields(const QByteArray& input, const Layout& l) {
    QList<qsizetype> cuts;
    for (const ReadLabel& r : readLabels(input, l))
        for (qsizetype c : {r.labelEnd, r.labelEnd + 1, r.codeEnd - 1})
            if (c < input.size() && (cuts.isEmpty() || cuts.last() < c))
                cuts << c;
    return cuts;
}

// The output folder after the plain reading of a well-formed file: file name -> bytes.
inline QMap<QString, QByteArray> plainReading(const QByteArray& input, const Layout& l,
                                              const QList<routing::MasterClient>& master, const QString& prefix) {
    QMap<QString, QByteArray> files;
    auto append = [&](const QString& name, const QByteArray& header, const QByteArray& text) {
        auto it = files.find(name);
        if (it == files.end())
            it = files.insert(name, header + "\r\n");
        *it += text + "\r\n";
    };
    const QByteArray key = input.first(qMin<qsizetype>(5, input.size()));
    QStringList targets;
    QByteArray lastCode;
    qsizetype at = 0;
    for (int n = 0; at < input.size(); ++n) {
        const qsizetype feed = input.indexOf('\f', at);
        const qsizetype end = feed < 0 ? input.size() : feed + 1;
        const QByteArray page = input.sliced(at, end - at);
        at = end;
        const std::optional<ReadLabel> r = findLabel(page, l, 0);
        if (!r)
            continue;
        const QByteArray code = page.sliced(r->codeEnd - 6, 6).trimmed();
        if (n == 0 || !l.lookupOnChange || code != lastCode) {
            lastCode = code;
            targets.clear();
            const auto client = std::find_if(master.begin(), master.end(),
                                             [&](const routing::MasterClient& c) { return c.code.toLatin1() == code; });
            if (client == master.end()) {
                append(prefix + QStringLiteral("Log.txt"), QByteArray(), code + "  Code Not Enter in Master..");
                targets << prefix + QStringLiteral("_LOCAL.PRN");
            } else {
                targets << (client->emailFile ? prefix + u'_' + client->code : prefix + QStringLiteral("_LOCAL")) +
                               QStringLiteral(".PRN");
                if (!client->printGroup.isEmpty())
                    targets << prefix + client->printGroup + QStringLiteral(".PRN");
            }
        }
        const bool whole = n == 0 || l.wholePages || page.startsWith(key);
        for (const QString& t : targets)
            append(t, whole ? QByteArray() : key, whole ? page : page.sliced(1));
    }
    // The log is written without a first line.
    if (auto it = files.find(prefix + QStringLiteral("Log.txt")); it != files.end())
        it->remove(0, 2);
    return files;
}

// One page of a generated file.
struct Page {
    QByteArray code;         // the label's code, blank for a blank one
    bool labelled = true;
    bool feed = true;        // ends with its form feed
    QByteArray headOwner;    // the marker of the lines above the label (and of an unlabelled page)
    QByteArray bodyOwner;    // the marker of the label's line and the lines under it
    QList<QByteArray> headEither;  // when not empty: the head lines may go to any of these
    QList<QByteArray> bodyEither;  // likewise for the lines from the label on
    bool afterFeed = true;   // the page before ended with its form feed (or there is none)
};

class PrintFile : public routing::PrintFileBase {
public:
    // Damaged: with the shapes of damaged files. Unmarked: no line carries a marker, so that
    // the lines of one layout repeat from page to page as the report prints them.
    enum class Marks { Marked, Unmarked };
    PrintFile(const Layout& l, quint32 seed, QList<QByteArray> codes, bool damaged, Marks marks = Marks::Marked)
        : PrintFileBase(seed), l_(l), codes_(std::move(codes)), damaged_(damaged), marked_(marks == Marks::Marked) {}

    QByteArray make() {
        QList<Page> pages;
        const int count = 1 + pick(7);
        for (int p = 0; p < count; ++p) {
            Page page;
            page.labelled = p == 0 || !damaged_ || !chance(15);
            page.code = damaged_ && chance(8) ? QByteArray() : codes_[pick(int(codes_.size()))];
            page.feed = !damaged_ || (p == count - 1 ? !chance(30) : !chance(6));
            page.afterFeed = pages.isEmpty() || pages.last().feed;
            pages << page;
        }
        own(pages);
        const bool lead = damaged_ && chance(10);
        if (lead) {  // a summary page before the first label: nobody's
            out_ += kFirm + "   SUMMARY" + mark(routing::NoOwner) + "\r\n";
            out_ += "TOTAL OF PAGES" + mark(routing::NoOwner) + "\r\n\f";
        }
        for (qsizetype p = 0; p < pages.size(); ++p)
            render(pages[p], p == 0 && !lead);
        // Text after the last page is its client's (a page cut inside its code is one of the
        // check's cuts).
        if (damaged_ && out_.endsWith('\f') && l_.labelWindow == 0 && chance(10)) {
            // Whoever the last page went to.
            const QList<QByteArray>& either = pages.last().bodyEither;
            auto markLast = [&] { return either.isEmpty() || !marked_ ? mark(lastOwner_) : " " + marker(either, ++serial_); };
            out_ += chance(50) ? QByteArray("\r\n") : "END OF REPORT" + markLast() + "\r\n";
            out_ += "TOTAL PAGES 9" + markLast() + "\r\n";
        }
        return out_;
    }

private:
    // Whose each line is. Pages join at a missing form feed: a page without a label glued to
    // the next page is the next label's (the reading cannot tell it from his head); a later
    // label of another client on a page starts his text at its line (the heading above it,
    // with a marker of its own, is no line of the first page's); where the label heads the
    // page's lines too, the page stays with its first label's client. Whatever stands above a
    // label may also go to the client before: a cut of the input before the label leaves it
    // text after the last page.
    void own(QList<Page>& pages) {
        QByteArray cur = routing::NoOwner;
        auto ownerOf = [](const Page& p) { return p.code.isEmpty() ? routing::NoOwner : p.code; };
        for (qsizetype u = 0; u < pages.size();) {
            qsizetype e = u;
            while (e < pages.size() - 1 && !pages[e].feed)
                ++e;
            qsizetype j = u;
            while (j <= e && !pages[j].labelled)
                ++j;
            // Where the label heads lines of the page too, the first of those lines on a page
            // without a label is read as its label, with no client's code: nobody's.
            const bool lineAsLabel = l_.second == Layout::Second::OfPage;
            for (qsizetype p = u; p <= e; ++p) {
                Page& page = pages[p];
                const QByteArray owner = ownerOf(page);
                page.headOwner = page.bodyOwner = cur;
                if (j > e) {  // no label: the pages go on with the client before
                    if (lineAsLabel)
                        page.bodyEither = page.headEither = {cur, routing::NoOwner};
                    continue;
                }
                if (p < j) {
                    page.headOwner = page.bodyOwner = ownerOf(pages[j]);
                    page.bodyEither = page.headEither = {cur, page.headOwner};
                    if (lineAsLabel)
                        page.bodyEither = page.headEither = {cur, page.headOwner, routing::NoOwner};
                } else if (p == j || (page.labelled && owner != cur && l_.second != Layout::Second::OfPage)) {
                    page.headEither = {cur, owner};
                    page.headOwner = page.bodyOwner = cur = owner;
                }
                // The pages glued after an unlabelled one stay with the label read there.
                if (lineAsLabel && j > u && p >= j) {
                    page.headEither = (page.headEither.isEmpty() ? QList<QByteArray>{page.headOwner} : page.headEither)
                                      << routing::NoOwner;
                    page.bodyEither = {page.bodyOwner, routing::NoOwner};
                }
            }
            u = e + 1;
        }
        lastOwner_ = cur;
    }

    QByteArray mark(const QByteArray& owner) { return marked_ ? " " + marker(owner, ++serial_) : QByteArray(); }
    // A line above the label after a form feed: only the label below names its owner, and a
    // cut that takes the label away (or cuts it inside its code) leaves the head nobody's.
    // Glued to the page before, it has that page's client whatever a cut leaves.
    QByteArray headMarker(const Page& p) {
        if (!marked_)
            return {};
        const QList<QByteArray> owners = p.headEither.isEmpty() ? QList<QByteArray>{p.headOwner} : p.headEither;
        return " " + (p.afterFeed ? routing::headMarker(owners.join('+'), ++serial_) : marker(owners, ++serial_));
    }
    void headLine(const Page& p, const QByteArray& text) { out_ += text + headMarker(p) + "\r\n"; }
    QByteArray bodyMarker(const Page& p) {
        if (!marked_)
            return {};
        return " " + (p.bodyEither.isEmpty() ? marker(p.bodyOwner, ++serial_) : marker(p.bodyEither, ++serial_));
    }
    void bodyLine(const Page& p, const QByteArray& text) { out_ += text + bodyMarker(p) + "\r\n"; }

    QByteArray otherCode() { return codes_[pick(int(codes_.size()))]; }

    void render(const Page& p, bool first) {
        const qsizetype start = out_.size();
        // Before the heading: printer control bytes, a blank or an ornament line.
        static const QByteArray kLeads[] = {"", "", "\x12", "\x1b@", "\x1b" "E\x0f", "\x0f"};
        QByteArray lead = kLeads[pick(6)];
        const int before = pick(6);
        if (before == 0)
            out_ += " \r\n";
        else if (before == 1)
            headLine(p, QByteArray(40, '*'));
        const QByteArray ruler(60, chance(50) ? '-' : '=');
        const QByteArray heading = chance(15) ? QByteArray("ACME") : kFirm;  // headings of any length
        switch (pick(5)) {
        case 0:  // a box with the client's name and address
            headLine(p, lead + ruler);
            headLine(p, "          " + heading);
            headLine(p, "MR CLIENT NAME OF " + p.code);
            headLine(p, "12 MG ROAD, PUNE 411001");
            headLine(p, ruler);
            break;
        case 1:  // ruler, title, ruler
            headLine(p, lead + ruler);
            headLine(p, "   " + l_.title);
            headLine(p, ruler);
            break;
        case 2:  // a title repeating the firm's name
            headLine(p, lead + heading);
            headLine(p, l_.title + " OF " + kFirm);
            break;
        case 3:  // the heading repeated
            headLine(p, lead + heading);
            headLine(p, heading + "   " + l_.title);
            break;
        default:
            headLine(p, lead + heading + "   " + l_.title);
            break;
        }
        if (l_.labelWindow > 0 && !first && p.labelled) {
            // The label's line begins where the label ends the window.
            const qsizetype lineAt = start + l_.labelWindow - l_.label.size() - l_.beforeLabel.size();
            const QByteArray m = headMarker(p);
            const qsizetype n = lineAt - out_.size() - m.size() - 2;
            out_ += QByteArray(qMax<qsizetype>(1, n), '.') + m + "\r\n";
        }
        if (p.labelled) {
            const bool other = !l_.otherLabel.isEmpty() && chance(50);
            const QByteArray field = (other ? l_.otherFieldBefore : l_.fieldBefore) +
                                     (p.code.isEmpty() ? QByteArray(6, ' ') : p.code.leftJustified(6));
            bodyLine(p, l_.beforeLabel + (other ? l_.otherLabel : l_.label) + field);
        }
        for (int rows = 1 + pick(4); rows > 0; --rows) {
            switch (pick(6)) {
            case 0:  // a line naming another client's code
                bodyLine(p, "  TRANSFER TO " + otherCode() + "     100    250.00");
                break;
            case 1:  // the heading inside a line, or as a line of the body
                bodyLine(p, chance(50) ? "                    For " + kFirm : kFirm);
                break;
            case 2:
                if (l_.ledgerLines) {
                    bodyLine(p, l_.label + " 01/04/2003 Opening Balance   1200.00");
                    break;
                }
                [[fallthrough]];
            default:
                bodyLine(p, "\x0fRELIANCE      100    250.00");
                break;
            }
        }
        if (l_.ledgerLines && chance(60))
            bodyLine(p, chance(50) ? "Confirmed. " + l_.label + " ____________ Signature : __________"
                                   : "Confirmed. " + l_.label + " ____ Signature : ____");
        // A page counter that restarts or runs on.
        out_ += "                    Page " + QByteArray::number(1 + pick(3)) + bodyMarker(p);
        // The form feed ends the foot's line or stands at the start of the next one.
        if (p.feed && !marked_ && chance(50))
            out_ += "\f";
        else
            out_ += p.feed ? "\r\n\f" : "\r\n";
    }

    const Layout& l_;
    QList<QByteArray> codes_;
    bool damaged_;
    bool marked_;
    QByteArray lastOwner_;
};

// The reports.
inline Layout billLayout() {
    Layout l;
    l.label = "Name :";
    l.fieldBefore = " ";
    l.beforeLabel = "Bill No. : 000123    ";
    l.title = "NORMAL BILL";
    l.second = Layout::Second::WrongFormat;
    l.laterCodeCutIsSplit = true;
    return l;
}
inline Layout cumD32Layout() {
    Layout l;
    l.label = "CLIENT :";
    l.fieldBefore = " ";
    l.title = "CUMMULATIVE REPORT D32";
    l.second = Layout::Second::WrongFormat;
    return l;
}
inline Layout familyTrialLayout() {
    Layout l;
    l.label = "Family Name :";
    l.fieldBefore = " ";
    l.title = "FAMILYWISE TRIAL BALANCE";
    return l;
}
inline Layout partyCnfLayout() {
    Layout l;
    l.label = "Date :";
    l.fieldBefore = " 31/03/2004      ";
    l.title = "LEDGER CONFIRMATION";
    l.ledgerLines = true;
    l.second = Layout::Second::OfPage;
    return l;
}
inline Layout holdingLayout() {
    Layout l;
    l.label = "CLIENT :";
    l.fieldBefore = " ";
    l.beforeLabel = "  ";
    l.title = "KPX DEMAT HOLDING (49 C)";
    l.labelWindow = 587;
    l.second = Layout::Second::WrongFormat;
    return l;
}
inline Layout confirmationLayout() {
    Layout l;
    l.label = "Client :";
    l.fieldBefore = " ";
    l.beforeLabel = "  ";
    l.title = "KPX CLIENT CONFIRMATION (38 C)";
    return l;
}
inline Layout newCdslLayout() {
    Layout l;
    l.label = "BO ID:";
    l.fieldBefore = "120109      ";
    l.otherLabel = "Client ID :";
    l.otherFieldBefore = "   ";
    l.beforeLabel = "  ";
    l.title = "CDSL 11DP05F STATEMENT OF TRANSACTIONS";
    l.wholePages = true;
    l.lookupOnChange = true;
    return l;
}

}  // namespace page_report
