#pragma once
// Print files of the reports printed one client per page and read character by character, as
// real reports print their pages: one head on every page (rulers and boxes, the client's name
// and address above the label, the firm's heading repeated in it, headings of any length),
// printer control sequences (ESC with its parameter bytes, DC2, SI, DC4) or a blank or
// ornament line before the head, heads a line longer on some pages, the firm's heading in the
// body as a line of its own, ending a line or inside one, with labels under it elsewhere than
// the head puts its label (ledger lines the label heads, a counterparty it names), page
// counters that restart, lines that name another client's code. Every line carries its
// owner's marker (the heading's lines the firm's, anyone's). Damaged files add pages without a
// label, blank codes, pages glued without their form feed (the next page on a line of its own
// or ending the foot's line), a page before the first label, text after the last page.
//
// The plain reading: pages at form feeds, the code after the label, the page rule (a page not
// beginning with the file's first 5 characters loses its first character, and a file it
// creates begins with them as its first line), the master's targets, nothing else. A
// well-formed file gives exactly it.
#include "platform/text.h"
#include "support/routing.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <iterator>
#include <optional>
#include <utility>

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
    bool bodyLabels = false;   // the label may name a counterparty in a page's body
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

// Cuts inside the code field of every label the reading takes: at the label's end, one byte
// in, after each of the code's characters (a code cut short reads as a shorter one, which may
// be another client's), and at the field's last byte.
inline QList<qsizetype> codeFields(const QByteArray& input, const Layout& l) {
    QList<qsizetype> cuts;
    auto add = [&](qsizetype c) {
        if (c < input.size() && (cuts.isEmpty() || cuts.last() < c))
            cuts << c;
    };
    for (const ReadLabel& r : readLabels(input, l)) {
        add(r.labelEnd);
        add(r.labelEnd + 1);
        // The code is the last 6 of the field, a right-justified one after the blanks in them.
        qsizetype from = r.codeEnd - 6;
        while (from < r.codeEnd && from < input.size() && input[from] == ' ')
            ++from;
        for (qsizetype c = from + 1; c < r.codeEnd && c < input.size() && input[c - 1] != ' '; ++c)
            add(c);
        add(r.codeEnd - 1);
    }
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

// Who may read a run of lines: one owner, or any of several where a cut of the input leaves
// them so; namedBelow: a head whose owner only the label below names (a cut that takes the
// label away, or cuts its code, leaves it nobody's).
struct Owners {
    QList<QByteArray> codes;
    bool namedBelow = false;
};

// One line of a page's body.
struct Row {
    enum Kind {
        Plain,        // a row of the report (printer control bytes before it)
        Transfer,     // names another client's code
        Heading,      // the report's heading as a line of the body
        HeadingEnds,  // ... ending a line ("For ACME ...")
        HeadingIn,    // ... inside a line (marked, with the heading's marker: as the engine compares it)
        Ledger,       // a ledger line the label heads
        Confirmed,    // the confirmation line, the label inside it
        Counterparty  // the label naming another client
    } kind;
    QByteArray text;
    qsizetype indent = 0;  // blanks before a label's line, so that it stands in another column
};

// One page of a generated file.
struct Page {
    QByteArray code;        // the label's code, blank for a blank one
    bool labelled = true;
    bool feed = true;       // ends with its form feed; else glued to the next page
    bool gluedInLine = false;  // glued: the next page's first line ends the foot's line
    bool headingInFoot = false;  // its heading ends the foot's line of the page before
    bool longer = false;    // a line more between its heading and its label: no head of the first page's shape
    int before = 0;         // above the head: 0 nothing, 1 a blank line, 2 a row of stars
    QByteArray lead;        // printer control sequences before the head's first line
    char ruler = '-';
    QList<Row> rows;
    int junkRow = -1;       // unlabelled: the first row the label heads, read as a label
    Owners glued;           // its first line, glued to the foot of the page before
    Owners head;            // the lines above the label (unlabelled: above junkRow, or all)
    Owners body;            // the label's line and the lines under it
};

class PrintFile : public routing::PrintFileBase {
public:
    // Damaged: with the shapes of damaged files. Unmarked: no line carries a marker, so that
    // the lines of one layout repeat from page to page as the report prints them.
    enum class Marks { Marked, Unmarked };
    PrintFile(const Layout& l, quint32 seed, QList<QByteArray> codes, bool damaged, Marks marks = Marks::Marked)
        : PrintFileBase(seed), l_(l), codes_(std::move(codes)), damaged_(damaged), marked_(marks == Marks::Marked) {
        anyone_ = routing::NoOwner;
        for (const QByteArray& c : codes_)
            anyone_ += '+' + c;
    }

    QByteArray make() {
        // A report prints one head on every page: its shape and heading; what stands above
        // the head (control bytes, a blank line, stars) differs from page to page.
        shape_ = pick(5);
        heading_ = chance(15) ? QByteArray("ACME") : kFirm;  // headings of any length
        const QByteArray first = headLines(Page{})[headingAt()].text;
        firstHeading_ = compared(first, anyoneMark());
        headingText_ = text::trimBlanks(first);
        labelLines_ = headLineCount() - headingAt();
        for (int i = headingAt() + 1; i < headLineCount(); ++i) {
            const QByteArray t = text::trimBlanks(headLines(Page{})[i].text);
            titled_ = titled_ || (!t.isEmpty() && !t.startsWith("----") && !t.startsWith("===="));
        }
        if (l_.labelWindow > 0)
            labelLines_ = -1;  // later pages' labels stand where the window puts them

        QList<Page> pages;
        const int count = 1 + pick(7);
        for (int p = 0; p < count; ++p) {
            Page page;
            page.labelled = p == 0 || !damaged_ || !chance(15);
            page.code = damaged_ && chance(8) ? QByteArray(6, ' ') : codes_[pick(int(codes_.size()))];
            page.feed = !damaged_ || (p == count - 1 ? !chance(30) : !chance(12));
            page.gluedInLine = !page.feed && marked_ && chance(50);
            page.longer = p > 0 && chance(10);
            page.before = pick(6) < 2 ? 1 + pick(2) : 0;
            static const char* const kLeads[] = {"", "", "\x12", "\x1b@", "\x1b" "E\x0f", "\x0f", "\x14", "\x1bx1",
                                                 "\x1b!0", "\x1b" "3$", "\x1b$AB", "\x1b@\x1b\\0A\x12"};
            page.lead = kLeads[pick(int(std::size(kLeads)))];
            page.ruler = chance(50) ? '-' : '=';
            rowsOf(page);
            pages << page;
        }
        // A glued page's first line has no control bytes: the lost form feed stood before it.
        for (qsizetype p = 1; p < pages.size(); ++p)
            if (pages[p - 1].gluedInLine) {
                pages[p].lead.clear();
                pages[p].headingInFoot = headingAt() == 0 && pages[p].before == 0;
            }
        own(pages);
        const bool lead = damaged_ && chance(10);
        if (lead) {  // a summary page before the first label: nobody's
            out_ += kFirm + "   SUMMARY" + mark(routing::NoOwner) + "\r\n";
            out_ += "TOTAL OF PAGES" + mark(routing::NoOwner) + "\r\n\f";
        }
        for (qsizetype p = 0; p < pages.size(); ++p)
            render(pages[p], p == 0 && !lead, p > 0 && pages[p - 1].gluedInLine);
        // Text after the last page is its client's (a page cut inside its code is one of the
        // check's cuts).
        if (damaged_ && out_.endsWith('\f') && l_.labelWindow == 0 && chance(10)) {
            out_ += chance(50) ? QByteArray("\r\n") : "END OF REPORT" + mark(lastOwner_) + "\r\n";
            out_ += "TOTAL PAGES 9" + mark(lastOwner_) + "\r\n";
        }
        return out_;
    }

private:
    struct HeadLine {
        QByteArray text;
        bool heading = false;
    };
    // The head's lines above the label, by the report's shape (the lead goes on the first).
    QList<HeadLine> headLines(const Page& p) const {
        const QByteArray ruler(60, p.ruler);
        QList<HeadLine> l;
        switch (shape_) {
        case 0:  // a box with the client's name and address
            l = {{ruler}, {"          " + heading_, true}, {"MR CLIENT NAME OF " + text::trimBlanks(p.code)},
                 {"12 MG ROAD, PUNE 411001"}, {ruler}};
            break;
        case 1:  // ruler, title, ruler
            l = {{ruler}, {"   " + l_.title, true}, {ruler}};
            break;
        case 2:  // a title repeating the firm's name
            l = {{heading_, true}, {l_.title + " OF " + kFirm}};
            break;
        case 3:  // the heading repeated
            l = {{heading_, true}, {heading_ + "   " + l_.title}};
            break;
        default:
            l = {{heading_ + "   " + l_.title, true}};
            break;
        }
        // A head a line longer, right under its heading.
        if (p.longer)
            l.insert(headingAt() + 1, HeadLine{"                    AS ON 31/03/2004"});
        return l;
    }
    int headingAt() const { return shape_ <= 1 ? 1 : 0; }
    int headLineCount() const { return shape_ == 0 ? 5 : shape_ == 1 ? 3 : shape_ <= 3 ? 2 : 1; }

    // A line as the engine compares it with the heading: its text, then its marker.
    QByteArray compared(const QByteArray& text, const QByteArray& marker) const {
        qsizetype from = 0;
        while (from < text.size() && (text[from] == ' ' || uchar(text[from]) < 0x20))
            ++from;
        QByteArray t = text.sliced(from) + marker;
        while (!t.isEmpty() && uchar(t.back()) <= 0x20)
            t.chop(1);
        return t;
    }
    // Where the label also heads lines of a page, a heading that ends a line heads a page only
    // over the first page's lines down to the label, a line of text among them (a letter
    // signed for the firm may stand right above a ledger or counterparty line, or above a
    // ruler and then one); in a marked file those lines carry markers of their own, which no
    // later line repeats: there no such heading heads a page.
    bool headingEndingHeads() const { return l_.second != Layout::Second::OfPage || (titled_ && !marked_); }
    bool isHeadingLike(const QByteArray& compared) const {
        return l_.labelWindow == 0 && !compared.isEmpty() && compared.endsWith(firstHeading_);
    }
    // The marker of the heading's lines: the firm's, anyone's, the same on every page; in a
    // head, a line whose owner the label below names.
    QByteArray anyoneMark() const { return marked_ ? " " + routing::headMarker(anyone_, 0) : QByteArray(); }
    // As compared: a line's own marker never ends with the heading.
    QByteArray comparedMark(bool anyone) const { return anyone ? anyoneMark() : marked_ ? QByteArray(" ~") : QByteArray(); }
    // Where a label (either one) stands in a line, -1 when none does.
    qsizetype labelColumn(const QByteArray& text) const {
        const qsizetype a = text.indexOf(l_.label);
        const qsizetype b = l_.otherLabel.isEmpty() ? -1 : text.indexOf(l_.otherLabel);
        return b >= 0 && (a < 0 || b < a) ? b : a;
    }

    QByteArray labelLine(const QByteArray& code, bool other) const {
        const QByteArray field = (other ? l_.otherFieldBefore : l_.fieldBefore) + code.leftJustified(6);
        return l_.beforeLabel + (other ? l_.otherLabel : l_.label) + field;
    }

    // The rows of a page. None of them puts a label where the first page's head puts it under
    // the heading as a whole line, or under a line that ends with it where such a line heads a
    // page: that is a head of its own, which no report prints in a page. A letter signed for
    // the firm right above a line the label heads is text of its page.
    void rowsOf(Page& p) {
        QList<Row>& rows = p.rows;
        for (int n = 1 + pick(4); n > 0; --n) {
            switch (pick(8)) {
            case 0:
                rows << Row{Row::Transfer, "  TRANSFER TO " + otherCode() + "     100    250.00"};
                break;
            case 1:
                rows << Row{Row::Heading, headLines(Page{})[headingAt()].text};
                break;
            case 2:
                rows << Row{Row::HeadingEnds, "                    For " + (chance(50) ? kFirm : headingText_)};
                // The letter signed for the firm right above a line the label heads (at the
                // head's distance, over rulers where the head has them): one naming a
                // counterparty (or no one), or a ledger line.
                if (chance(50) && l_.bodyLabels && p.labelled) {
                    for (qsizetype i = 1; !titled_ && i < labelLines_; ++i)
                        rows << Row{Row::Plain, QByteArray(60, '-')};
                    const bool other = !l_.otherLabel.isEmpty() && chance(50);
                    rows << Row{Row::Counterparty,
                                labelLine(chance(25) ? QByteArray(6, ' ') : otherCode(), other) + "  AS ADVISED"};
                } else if (chance(50) && l_.ledgerLines) {
                    rows << Row{Row::Ledger, l_.label + " 01/04/2003 Opening Balance   1200.00"};
                }
                break;
            case 3:
                rows << Row{Row::HeadingIn, "   " + headingText_ + anyoneMark() + " (RECEIPT NO 17)"};
                break;
            case 4:
                if (l_.ledgerLines) {
                    rows << Row{Row::Ledger, l_.label + " 01/04/2003 Opening Balance   1200.00"};
                    break;
                }
                [[fallthrough]];
            case 5:
                // A counterparty named by the label, on a labelled page; and now and then the
                // heading inside a line with a label where a head would put it.
                if (l_.bodyLabels && p.labelled) {
                    if (chance(50) && labelLines_ > 0) {
                        rows << Row{Row::HeadingIn, "   RECEIVED BY " + headingText_ + anyoneMark() + " ON 02/01/2004"};
                        for (qsizetype i = 1; i < labelLines_; ++i)
                            rows << Row{Row::Plain, "\x0fRELIANCE      100    250.00"};
                    }
                    const bool other = !l_.otherLabel.isEmpty() && chance(50);
                    rows << Row{Row::Counterparty, labelLine(otherCode(), other) + "  COUNTERPARTY"};
                    break;
                }
                [[fallthrough]];
            default:
                rows << Row{Row::Plain, "\x0fRELIANCE      100    250.00"};
                break;
            }
        }
        if (l_.ledgerLines && chance(60))
            rows << Row{Row::Confirmed, chance(50) ? "Confirmed. " + l_.label + " ____________ Signature : __________"
                                                   : "Confirmed. " + l_.label + " ____ Signature : ____"};
        // Lines as the engine compares them, from the head on, for the rule above.
        QList<QByteArray> lines;
        for (const HeadLine& h : headLines(p))
            lines << compared(h.text, comparedMark(h.heading));
        if (p.labelled)
            lines << QByteArray("-");
        for (qsizetype i = 0; i < rows.size(); ++i) {
            Row& r = rows[i];
            const bool labelLike = r.kind == Row::Ledger || r.kind == Row::Confirmed || r.kind == Row::Counterparty;
            if (labelLike && labelLines_ > 0 && lines.size() >= labelLines_ &&
                isHeadingLike(lines[lines.size() - labelLines_]) && labelColumn(r.text) == l_.beforeLabel.size() &&
                (headingEndingHeads() || lines[lines.size() - labelLines_] == firstHeading_))
                r.indent = 1;
            if (labelLike && p.junkRow < 0 && !p.labelled)
                p.junkRow = int(i);
            const bool anyone = r.kind == Row::Heading || r.kind == Row::HeadingEnds;
            lines << compared(QByteArray(r.indent, ' ') + r.text, comparedMark(anyone));
        }
    }

    // Whose each line is, as the engine reads the pages (see own's steps). Pages join at a
    // missing form feed. After a form feed the engine reads ahead to the next label (for the
    // party confirmation, the first line it heads): text there above a head of the first
    // page's shape naming another client is the client's before, the rest the label's. In the
    // page (to its form feed) only another such head starts another client's text (the family
    // trial balance: any label of another family, at its head, else at its line; the normal
    // bill and D32: a second label is a wrong format). Whatever stands above a label may also
    // go to the client before: a cut of the input before the label leaves it text after the
    // last page.
    void own(QList<Page>& pages) {
        QByteArray cur = routing::NoOwner;
        QByteArray curCode;  // trimmed; a code no label names for a ledger line read as one
        auto ownerOf = [](const Page& p) {
            const QByteArray c = text::trimBlanks(p.code);
            return c.isEmpty() ? routing::NoOwner : c;
        };
        auto one = [](const QByteArray& c) { return Owners{{c}, false}; };
        auto isHead = [&](const Page& p) {
            return !p.longer && labelLines_ > 0 && (!p.headingInFoot || headingEndingHeads());
        };
        for (qsizetype u = 0; u < pages.size();) {
            qsizetype e = u;
            while (e < pages.size() - 1 && !pages[e].feed)
                ++e;
            qsizetype j = u;
            while (j <= e && !pages[j].labelled && pages[j].junkRow < 0)
                ++j;
            for (qsizetype p = u; p <= e; ++p)
                pages[p].glued = pages[p].head = pages[p].body = one(cur);
            if (j <= e && pages[j].labelled) {
                Page& pj = pages[j];
                const QByteArray nw = ownerOf(pj);
                const QByteArray code = text::trimBlanks(pj.code);
                const bool headCut = isHead(pj) && code != curCode;
                const Owners either{{cur, nw}, true};
                for (qsizetype p = u; p < j; ++p)
                    pages[p].glued = pages[p].head = pages[p].body = headCut ? one(cur) : either;
                pj.glued = headCut && j > u ? one(cur) : either;
                pj.head = either;
                pj.body = one(nw);
                cur = nw;
                curCode = code;
            } else if (j <= e) {  // a ledger line read as the label: nobody's
                const Owners either{{cur, routing::NoOwner}, true};
                for (qsizetype p = u; p <= j; ++p)
                    pages[p].glued = pages[p].head = pages[p].body = either;
                pages[j].body = one(routing::NoOwner);
                cur = routing::NoOwner;
                curCode = "\x01";
            }
            // The rest of the page to its form feed.
            for (qsizetype k = j + 1; k <= e; ++k) {
                Page& pk = pages[k];
                pk.glued = pk.head = pk.body = one(cur);
                const QByteArray code = text::trimBlanks(pk.code);
                if (!pk.labelled || code == curCode)
                    continue;
                const QByteArray nw = ownerOf(pk);
                if (l_.second == Layout::Second::WrongFormat) {
                    // The run ends with a wrong format there; a cut before the label reads on.
                    pk.head = Owners{{cur, nw}, false};
                    pk.body = one(nw);
                } else if (isHead(pk)) {
                    pk.head = Owners{{cur, nw}, false};
                    pk.body = one(nw);
                } else if (l_.second == Layout::Second::StartsClient) {
                    pk.body = one(nw);
                } else {
                    continue;
                }
                cur = nw;
                curCode = code;
            }
            u = e + 1;
        }
        lastOwner_ = cur;
    }

    QByteArray mark(const QByteArray& owner) { return marked_ ? " " + marker(owner, ++serial_) : QByteArray(); }
    QByteArray markOf(const Owners& o) {
        if (!marked_)
            return {};
        QList<QByteArray> codes;
        for (const QByteArray& c : o.codes)
            if (!codes.contains(c))
                codes << c;
        return " " + (o.namedBelow ? routing::headMarker(codes.join('+'), ++serial_) : marker(codes, ++serial_));
    }

    QByteArray otherCode() { return codes_[pick(int(codes_.size()))]; }

    void render(const Page& p, bool first, bool gluedToFoot) {
        const qsizetype start = out_.size();
        bool firstLine = true;
        // The first line of a page glued to the foot of the page before is that page's text
        // but for a heading, which begins the head.
        auto ownersOf = [&](const Owners& o) { return std::exchange(firstLine, false) && gluedToFoot ? p.glued : o; };
        if (p.before == 1) {
            ownersOf(p.head);
            out_ += " \r\n";
        } else if (p.before == 2) {
            out_ += QByteArray(40, '*') + markOf(ownersOf(p.head)) + "\r\n";
        }
        const QList<HeadLine> head = headLines(p);
        for (qsizetype i = 0; i < head.size(); ++i) {
            const QByteArray text = (i == 0 ? p.lead : QByteArray()) + head[i].text;
            if (head[i].heading) {
                firstLine = false;
                out_ += text + anyoneMark() + "\r\n";
            } else {
                out_ += text + markOf(ownersOf(p.head)) + "\r\n";
            }
        }
        if (l_.labelWindow > 0 && !first && p.labelled) {
            // The label's line begins where the label ends the window.
            const qsizetype lineAt = start + l_.labelWindow - l_.label.size() - l_.beforeLabel.size();
            const QByteArray m = markOf(p.head);
            const qsizetype n = lineAt - out_.size() - m.size() - 2;
            out_ += QByteArray(qMax<qsizetype>(1, n), '.') + m + "\r\n";
        }
        if (p.labelled) {
            const bool other = !l_.otherLabel.isEmpty() && chance(50);
            out_ += labelLine(p.code, other) + markOf(p.body) + "\r\n";
        }
        for (qsizetype i = 0; i < p.rows.size(); ++i) {
            const Row& r = p.rows[i];
            const QByteArray text = QByteArray(r.indent, ' ') + r.text;
            if (r.kind == Row::Heading || r.kind == Row::HeadingEnds)
                out_ += text + anyoneMark() + "\r\n";
            else if (r.kind == Row::HeadingIn && marked_)
                out_ += text + "\r\n";  // its marker is the heading's
            else
                out_ += text + markOf(p.labelled || (p.junkRow >= 0 && i >= p.junkRow) ? p.body : p.head) + "\r\n";
        }
        // A page counter that restarts or runs on.
        out_ += "                    Page " + QByteArray::number(1 + pick(3)) +
                markOf(p.labelled || p.junkRow >= 0 ? p.body : p.head);
        // The form feed ends the foot's line or stands at the start of the next one; glued, the
        // next page begins on a line of its own or right after the foot's line, as a carriage
        // return left it.
        if (p.feed && !marked_ && chance(50))
            out_ += "\f";
        else if (p.feed)
            out_ += "\r\n\f";
        else
            out_ += p.gluedInLine ? "\r" : "\r\n";
    }

    const Layout& l_;
    QList<QByteArray> codes_;
    bool damaged_;
    bool marked_;
    QByteArray anyone_;
    int shape_ = 0;
    QByteArray heading_;
    QByteArray firstHeading_;   // the first page's heading as the engine compares it
    QByteArray headingText_;    // and its text
    qsizetype labelLines_ = 0;  // from the heading to the label on the first page
    bool titled_ = false;       // a line of text stands between them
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
    l.bodyLabels = true;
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
    l.bodyLabels = true;
    l.second = Layout::Second::OfPage;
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
    l.bodyLabels = true;
    l.second = Layout::Second::OfPage;
    return l;
}

}  // namespace page_report
