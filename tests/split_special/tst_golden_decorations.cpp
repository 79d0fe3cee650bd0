// Every well-formed golden case of the depository, exchange-file and firm-specific splitters,
// decorated: rulers, boxes, the heading again, other clients' codes, labels that are no client
// line, blanks, page counters and printer control sequences at every place of a client's text
// that no field, block or count of the report's layout reads, and longer heads where a head
// may be of any length. Each must give its golden files with the decoration beside its
// neighbours in the same files, and nothing else changed.
#include "frame/run_state.h"
#include "platform/printer_control.h"
#include "split_special/depository_scan.h"
#include "split_special/kelvara_statement.h"
#include "split_special/kpx_intimation.h"
#include "split_special/old_cdsl.h"
#include "split_special/quillon_intimation.h"
#include "split_special/zentrix_bill.h"
#include "split_special/zentrix_ledger.h"
#include "support/golden_decoration.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

using deco::Layout;
using deco::Lines;

bool fieldIs(QByteArrayView l, int col, QByteArrayView s) {
    return l.size() >= col - 1 + s.size() && l.sliced(col - 1, s.size()) == s;
}
QByteArray field(QByteArrayView l, int col, int n) {
    return l.size() < col ? QByteArray() : l.sliced(col - 1, qMin<qsizetype>(n, l.size() - col + 1)).toByteArray();
}
QByteArray trimmed(QByteArrayView v) { return v.trimmed().toByteArray(); }

// The places of a report, marked line by line as its reading goes.
class Places {
public:
    explicit Places(const Lines& lines)
        : lines_(lines), open_(size_t(lines.size()) + 1, false), controls_(size_t(lines.size()) + 1, true),
          dropped_(size_t(lines.size()) + 1, false) {
        owner_.resize(size_t(lines.size()) + 1);
        lineOwner_.resize(size_t(lines.size()) + 1);
        what_.resize(size_t(lines.size()) + 1);
        without_.resize(size_t(lines.size()) + 1);
    }
    int size() const { return int(lines_.size()); }
    QByteArrayView text(int i) const { return printer::columns(lines_[i]); }
    const QByteArray& raw(int i) const { return lines_[i]; }

    // Before line i (the line count: after the last) stands client text nothing counts.
    // Control sequences go before the line there (unless controls is false); when the report
    // drops that line by what it holds, they go with it.
    void open(int i, const QByteArray& owner, const QString& what, bool controls = true, bool dropped = false) {
        if (i < 0 || i > size())
            return;
        open_[size_t(i)] = true;
        owner_[size_t(i)] = owner;
        what_[size_t(i)] = what;
        controls_[size_t(i)] = controls;
        dropped_[size_t(i)] = dropped;
        lineOwner_[size_t(i)] = owner;
    }
    // Before the line that begins another client's text: decoration lines there are still the
    // client's before, control sequences go with the line to the next one.
    void openBefore(int i, const QByteArray& owner, const QByteArray& next, const QString& what) {
        open(i, owner, what);
        if (i >= 0 && i <= size())
            lineOwner_[size_t(i)] = next;
    }
    // Kinds that would make the text another shape at place i (or that no neighbour could show).
    void leaveOut(int i, std::initializer_list<deco::Kind> kinds) {
        if (i >= 0 && i <= size())
            without_[size_t(i)] << QList<deco::Kind>(kinds);
    }
    // Kinds left out at every place.
    void leaveOutEverywhere(std::initializer_list<deco::Kind> kinds) { everywhere_ << QList<deco::Kind>(kinds); }
    // Lines first..last are read by their place (or dropped by it): nothing before them.
    void close(int first, int last) {
        for (int i = qMax(0, first); i <= last && i <= size(); ++i)
            open_[size_t(i)] = false;
    }
    void head(int i, const QByteArray& owner, const QString& what) { heads_ << deco::Head{i, owner, what}; }

    Layout layout() const {
        Layout l;
        for (int i = 0; i <= size(); ++i) {
            if (!open_[size_t(i)])
                continue;
            const size_t k = size_t(i);
            const QList<deco::Kind> without = without_[k] + everywhere_;
            if (lineOwner_[k] == owner_[k]) {
                l.places << deco::Place{i, owner_[k], what_[k], controls_[k], without, dropped_[k]};
                continue;
            }
            l.places << deco::Place{i, owner_[k], what_[k], false, without, dropped_[k]};
            l.places << deco::Place{i, lineOwner_[k], what_[k] + QStringLiteral(" (its controls)"), controls_[k],
                                    lineKinds(), dropped_[k]};
        }
        l.heads = heads_;
        return l;
    }

private:
    const Lines& lines_;
    std::vector<bool> open_, controls_, dropped_;
    static QList<deco::Kind> lineKinds() {
        QList<deco::Kind> kinds;
        for (int k = int(deco::Kind::RulerDashes); k <= int(deco::Kind::PageCounter); ++k)
            kinds << deco::Kind(k);
        return kinds;
    }

    std::vector<QByteArray> owner_, lineOwner_;  // the client of the decoration lines, and of the line
    std::vector<QString> what_;
    std::vector<QList<deco::Kind>> without_;
    QList<deco::Kind> everywhere_;
    QList<deco::Head> heads_;
};

// ---- OLD-CDSL statement --------------------------------------------------------------------
// A statement: a nine-line head (later ones seven lines and the code line) read by count, its
// pages, each page line with the three lines after it, the signature with its five lines.
Layout oldCdsl(const Lines& lines) {
    Places p(lines);
    const int n = p.size();
    int i = 9;
    QByteArray code = n >= 9 ? trimmed(field(p.text(8), 47, 6)) : QByteArray();
    while (i < n) {
        const QByteArrayView t = p.text(i);
        if (fieldIs(t, 65, "Page No. :")) {
            p.open(i, code, QStringLiteral("before a page line"));
            // The page line and the three after it, unless the signature comes among the first
            // two of them: the statement ends there.
            int k = 1;
            while (k < 3 && !(i + k < n && fieldIs(p.text(i + k), 1, "Authorised Signatory")))
                ++k;
            i += k < 3 ? k : 4;
            continue;
        }
        if (fieldIs(t, 1, "Authorised Signatory")) {
            p.open(i, code, QStringLiteral("before the signature"));
            // The signature's five lines, then the next statement's head and its code line; blank
            // lines that end the file after a statement are no statement.
            const int codeLine = i + 5 + 8;
            bool more = false;
            for (int j = i + 6; j < n && !more; ++j)
                more = !p.raw(j).trimmed().isEmpty();
            if (!more || codeLine >= n)
                return p.layout();
            code = trimmed(field(p.text(codeLine), 47, 6));
            i = codeLine + 1;
            continue;
        }
        // A line repeating the client's code is left out, and control bytes before it with it.
        p.open(i, code, QStringLiteral("body"), true, !code.isEmpty() && trimmed(field(t, 47, 6)) == code);
        ++i;
    }
    if (i == n)
        p.open(n, code, QStringLiteral("end"));
    return p.layout();
}

// ---- Quillon intimation --------------------------------------------------------------------
// An 11-line head read by count, line 12 read for its columns; each letter's client named by
// its one-bracket line; after a letter's end with its form feed, the next head by count.
int bracketCount(QByteArrayView l) {
    const QByteArrayView t = l.trimmed();
    return int(t.count('['));
}
QByteArray bracketCode(QByteArrayView l) {
    QByteArray last = l.last(qMin<qsizetype>(8, l.size())).toByteArray();
    last.replace("]", "");
    return last.trimmed();
}
bool quillonEnd(QByteArrayView l) { return fieldIs(l, 2, "AUTHORISED"); }

Layout quillon(const Lines& lines) {
    Places p(lines);
    const int n = p.size();
    // Each letter's client: the code of its bracket line.
    auto letterOwner = [&](int from) {
        for (int j = from; j < n; ++j) {
            if (bracketCount(p.raw(j)) == 1)
                return bracketCode(p.raw(j));
            if (quillonEnd(p.text(j)))
                break;
        }
        return QByteArray();
    };
    int i = 12;
    QByteArray owner = letterOwner(11);
    while (i <= n) {
        if (i == n) {
            p.open(n, owner, QStringLiteral("end"));
            break;
        }
        const QByteArray& l = p.raw(i);
        const bool bracket = bracketCount(l) == 1;
        p.open(i, owner, bracket ? QStringLiteral("before the bracket line") : QStringLiteral("letter"));
        if (bracket)
            p.head(i, owner, QStringLiteral("name and address above the bracket line"));
        if (quillonEnd(p.text(i)) && l.endsWith('\f')) {
            // The next page's head by count; the letter after it begins its text.
            i += 12;
            owner = letterOwner(i);
            if (i < n)
                p.open(i, owner, QStringLiteral("a letter's first line"));
            ++i;
            continue;
        }
        ++i;
    }
    return p.layout();
}

// ---- Kelvara statements --------------------------------------------------------------------
QByteArray kelvaraName(QByteArrayView id) {
    const QByteArray t = id.trimmed().toByteArray();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok && !t.isEmpty() ? QByteArray::number(v) : QByteArray();
}

Layout kelvara(const Lines& lines, bool holding) {
    Places p(lines);
    const int n = p.size();
    const int head = holding ? 11 : 13;
    if (n <= head)
        return p.layout();
    QByteArray id = field(p.text(head), 15, 6);
    auto idLine = [&](int i) { return fieldIs(p.text(i), 2, "Client Id") && field(p.text(i), 15, 6) != id; };
    bool amongDropped = false;
    for (int i = head + 1; i <= n; ++i) {
        if (i == n) {
            p.open(n, kelvaraName(id), QStringLiteral("end"));
            break;
        }
        const QByteArrayView t = p.text(i);
        // The text before an id line is the client's before, the id line's control bytes the
        // next client's; a line the holding statement drops takes control bytes before it along.
        // An id line met among the lines dropped after "End of Report" has none before it: a
        // line there would be one of them.
        if (std::exchange(amongDropped, false)) {
            if (idLine(i))
                id = field(t, 15, 6);
        } else if (idLine(i)) {
            const QByteArray next = field(t, 15, 6);
            p.openBefore(i, kelvaraName(id), kelvaraName(next), QStringLiteral("before an id line"));
            id = next;
        } else {
            const bool dropped = holding && (fieldIs(t, 64, "Statu  Active") || fieldIs(t, 3, "Statement of Holdings"));
            p.open(i, kelvaraName(id), QStringLiteral("statement"), true, dropped);
        }
        if (holding && fieldIs(t, 3, "Statement of Holdings")) {
            // The line read in its place, an id line among them.
            if (++i < n && idLine(i))
                id = field(p.text(i), 15, 6);
        } else if (!holding && fieldIs(t, 37, "End of Report")) {
            // The four lines dropped after it, up to an id line among them; a decoration after
            // fewer than four would be one of them.
            int k = 1;
            while (k <= 4 && i + k < n && !fieldIs(p.text(i + k), 2, "Client Id"))
                ++k;
            if (i + k >= n && k <= 4)
                break;
            amongDropped = k <= 4;
            i += k - 1;
        }
    }
    return p.layout();
}

// ---- Zentrix bill ----------------------------------------------------------------------------
// Four lines dropped; a page's "Date :" block heads the client whose "NAME :" line ends it, the
// last block of a client's stretch being the one his file gets.
Layout zentrixBill(const Lines& lines) {
    Places p(lines);
    const int n = p.size();
    QByteArray code;
    int i = 4;
    struct Block {
        int from, name;
    };
    QList<Block> blocks;
    // The blocks and their "NAME :" lines first: the last block of each stretch is kept.
    for (int j = 4; j < n; ++j) {
        if (!fieldIs(p.text(j), 1, "Date :"))
            continue;
        int k = j;
        while (k < n && !fieldIs(p.text(k), 1, "NAME :"))
            ++k;
        blocks << Block{j, k};
        j = k;
    }
    auto nameCode = [&](int k) { return k < n ? field(p.text(k), 11, 4) : QByteArray(); };
    // Whether a later block of the same stretch replaces this one.
    auto replaced = [&](int b) {
        return b + 1 < blocks.size() && blocks[b + 1].name < n && nameCode(blocks[b + 1].name) == nameCode(blocks[b].name);
    };
    int b = 0;
    while (i <= n) {
        if (b < blocks.size() && i == blocks[b].from) {
            const Block& blk = blocks[b];
            const QByteArray owner = trimmed(nameCode(blk.name));
            // Before the block: the text before it is the client's before; control bytes go
            // with the block's first line, to its client or, with a block a later one replaces,
            // nowhere.
            if (!code.isEmpty()) {
                if (blk.name >= n)
                    p.open(i, trimmed(code), QStringLiteral("before a page's block"));
                else if (replaced(b))
                    p.open(i, trimmed(code), QStringLiteral("before a page's block"), true, true);
                else
                    p.openBefore(i, trimmed(code), owner, QStringLiteral("before a page's block"));
            }
            if (!replaced(b) && blk.name < n) {
                for (int k = blk.from + 1; k <= blk.name; ++k)
                    p.open(k, owner, QStringLiteral("page block"));
                p.head(blk.name, owner, QStringLiteral("page block above the client line"));
            }
            if (blk.name < n)
                code = nameCode(blk.name);
            i = blk.name + 1;
            ++b;
            continue;
        }
        const bool nameLine = i < n && fieldIs(p.text(i), 1, "NAME :");
        if (!code.isEmpty() && nameLine && nameCode(i) != code)
            p.openBefore(i, trimmed(code), trimmed(nameCode(i)), QStringLiteral("client lines"));
        else if (!code.isEmpty())
            p.open(i, trimmed(code), i == n ? QStringLiteral("end") : QStringLiteral("client lines"));
        if (nameLine)
            code = nameCode(i);
        ++i;
    }
    return p.layout();
}

// ---- Zentrix client summary and detail ---------------------------------------------------------
// Fifteen head lines and line 16 read by count; a client continued on a new page has his
// "Client :" lines there read past.
Layout zentrixSummary(const Lines& lines) {
    Places p(lines);
    const int n = p.size();
    if (n < 16)
        return p.layout();
    QByteArray code = field(p.text(15), 15, 6);
    for (int i = 16; i <= n; ++i) {
        if (i == n) {
            p.open(n, trimmed(code), QStringLiteral("end"));
            break;
        }
        const QByteArrayView t = p.text(i);
        const bool client = fieldIs(t, 3, "Client :");
        if (client && field(t, 15, 6) != code) {
            p.openBefore(i, trimmed(code), trimmed(field(t, 15, 6)), QStringLiteral("before a client line"));
            code = field(t, 15, 6);
        } else {
            p.open(i, trimmed(code), client ? QStringLiteral("before a client line") : QStringLiteral("client lines"));
        }
        if (client && t.endsWith("Continued...")) {
            // His "Client :" lines after it are read past, up to the first other line, which is
            // taken as any other.
            int k = i + 1;
            while (k < n && fieldIs(p.text(k), 3, "Client :") && field(p.text(k), 15, 6) == code)
                ++k;
            i = k - 1;
        }
    }
    return p.layout();
}

// ---- Zentrix party ledger ----------------------------------------------------------------------
// One pass a line: a month total, balance lines, an account line with the line after it, an
// opening balance and a page header read on by their place, the pass's last line taken with
// them; a page ending with "Continued..." has its last lines copied up to the next page's
// header, whose account line names its owner. A decoration goes only before a pass's first
// line; nothing after the end of the report is written.
Layout zentrixLedger(const Lines& lines) {
    Places p(lines);
    const int n = p.size();
    // The firm's heading stands on the page header's "Date :" line alone: that line again is a
    // new page header.
    p.leaveOutEverywhere({deco::Kind::HeadingLine});
    auto at = [&](int i, int col, QByteArrayView marker) { return i < n && fieldIs(p.text(i), col, marker); };
    auto date = [&](int i) { return at(i, 1, "Date :"); };
    auto account = [&](int i) { return at(i, 1, "Account :"); };
    auto continued = [&](int i) { return i < n && p.raw(i).endsWith("Continued..."); };
    auto codeAt = [&](int i) { return i < n ? field(p.text(i), 11, 6) : QByteArray(); };
    // The owner of a page header: the account whose line comes right after it.
    auto headerOwner = [&](int dateLine, const QByteArray& code) {
        return account(dateLine + 12) ? codeAt(dateLine + 12) : code;
    };
    QByteArray code;
    int i = 1;
    while (i < n && !date(i))
        ++i;  // dropped before the first page header
    auto balance = [&](int i) { return at(i, 44, "Mth.End Bal") || at(i, 44, "C/f.Balance") || at(i, 44, "Cl.Balance"); };
    // An account line is cut into column pieces: the harness cannot follow a control sequence
    // before it into its piece, so none goes there.
    auto openAccount = [&](int i) { p.open(i, trimmed(code), QStringLiteral("before an account line"), false); };
    bool place = false;  // the first page header has nothing before it
    while (i < n) {
        if (place && !code.isEmpty()) {
            if (account(i))
                openAccount(i);
            else if (date(i))
                p.openBefore(i, trimmed(code), trimmed(headerOwner(i, code)), QStringLiteral("before a page header"));
            else  // a balance line's marker line and "Continued..." are dropped, with control bytes before them
                p.open(i, trimmed(code), QStringLiteral("account lines"), true, continued(i) || balance(i));
        }
        place = true;
        int j = i;
        bool droppedBefore = false;  // the line before the pass's last is one the report drops
        if (at(j, 44, "Month Total")) {
            j += 4;
            droppedBefore = true;
        }
        for (QByteArrayView b : {QByteArrayView("Mth.End Bal"), QByteArrayView("C/f.Balance"), QByteArrayView("Cl.Balance")})
            if (at(j, 44, b)) {
                j += 3;
                droppedBefore = true;
            }
        if (account(j)) {
            code = codeAt(j);
            ++j;  // read with it, after its first 41 columns
            droppedBefore = false;
        }
        if (at(j, 44, "Op.Balance")) {
            j += 2;
            droppedBefore = true;
        }
        if (j >= n)
            break;
        if (date(j)) {
            // The header by place, then the line after it; its account line must follow it.
            j += 11;
            place = false;
        }
        if (j < n && QByteArray(p.text(j).toByteArray()).toUpper().contains("*** END OF REPORT ***"))
            return p.layout();  // nothing after it is written
        if (j < n && continued(j)) {
            // The page's last lines up to the next page's header (or up to another account's
            // line, which starts the next pass).
            int k = j + 1;
            while (k < n && !date(k) && !(account(k) && codeAt(k) != code)) {
                p.open(k, trimmed(code), QStringLiteral("after Continued..."), true, continued(k));
                ++k;
            }
            if (k < n && account(k)) {
                i = k;
                place = false;  // opened here
                openAccount(k);
                continue;
            }
            // Right after "Continued..." with a dropped line before it, a decoration's place
            // cannot be told from its neighbours (all four lines the report drops or another's).
            if (k < n && !(k == j + 1 && droppedBefore))
                p.openBefore(k, trimmed(code), trimmed(headerOwner(k, code)), QStringLiteral("before a page header"));
            // The header, a piece of the line after it, and the account line naming its owner.
            const int accountLine = k + 12;
            if (accountLine < n && codeAt(accountLine) == code) {
                i = accountLine + 3;  // the same account: a piece of the next line, one dropped
            } else {
                if (accountLine < n)
                    code = codeAt(accountLine);
                i = accountLine + 1;  // joins the piece read before the account line
                place = false;
            }
            continue;
        }
        i = j + 1;
    }
    if (i == n && place && !code.isEmpty())
        p.open(n, trimmed(code), QStringLiteral("end"));
    return p.layout();
}

// ---- the character-scan depository reports -------------------------------------------------
// A page runs to its form feed (which may stand inside a line); its label with the code after
// it names its client. Holding: a later page's label is read only as the last characters of a
// fixed count after the form feed, so nothing may stand before it on such a page; the first
// five characters of the file are its header key.
struct ScanReport {
    QByteArrayView label;
    QByteArrayView otherLabel;  // or none
    int tail = 7;
    int otherTail = 0;
    bool labelByCount = false;
    bool headerKey = true;
};

// The characters after a form feed whose last ones are the holding report's label.
constexpr qsizetype kHoldingWindow = 587;

Layout depositoryScan(const Lines& lines, const ScanReport& r) {
    Places p(lines);
    const int n = p.size();
    // The pages as the scan reads them, and where each line begins.
    QList<QByteArray> pages{QByteArray()};
    QList<int> pageOf, offsetOf;
    for (const QByteArray& l : lines) {
        pageOf << int(pages.size()) - 1;
        offsetOf << int(pages.back().size());
        for (char c : l) {
            pages.back() += c;
            if (c == '\f')
                pages << QByteArray();
        }
        pages.back() += "\r\n";
    }
    // Each page's client: the code after its first label; where that label ends.
    QList<QByteArray> owners;
    QList<qsizetype> labelEnds;
    for (const QByteArray& page : pages) {
        qsizetype at = -1, size = 0;
        int tail = 0;
        for (auto [label, t] : {std::pair{r.label, r.tail}, std::pair{r.otherLabel, r.otherTail}}) {
            const qsizetype i = label.isEmpty() ? -1 : page.indexOf(label);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                size = label.size();
                tail = t;
            }
        }
        // Counted from the form feed, the label at its place names the page, whatever stands
        // above it.
        if (r.labelByCount && owners.size() > 0 && page.first(qMin<qsizetype>(kHoldingWindow, page.size())).endsWith(r.label) &&
            page.size() >= kHoldingWindow)
            at = kHoldingWindow - r.label.size();
        owners << (at < 0 ? QByteArray() : page.mid(at + size, tail).right(6).trimmed());
        labelEnds << (at < 0 ? -1 : at + size + tail);
    }
    // The first page's head: its heading (its first line of text), how many lines below it the
    // label stands, and the label's column. The heading put right that many lines above a
    // label in that column is a head of its own, which no report prints inside a page.
    auto labelColumn = [&](int i) {
        const QByteArrayView t = p.text(i);
        const qsizetype a = t.indexOf(r.label);
        const qsizetype b = r.otherLabel.isEmpty() ? -1 : t.indexOf(r.otherLabel);
        return b >= 0 && (a < 0 || b < a) ? b : a;
    };
    int headingLine = -1, headLabelLine = -1;
    for (int i = 0; i < n && headLabelLine < 0 && pageOf[i] == 0; ++i) {
        const QByteArray t = p.text(i).trimmed().toByteArray();
        if (labelColumn(i) >= 0)
            headLabelLine = i;
        else if (headingLine < 0 && !t.isEmpty() && !(t.size() >= 4 && t.count(t[0]) >= 4 && t.startsWith(QByteArray(4, t[0]))))
            headingLine = i;
    }
    const int headLines = headingLine >= 0 && headLabelLine >= 0 ? headLabelLine - headingLine : -1;
    const qsizetype headColumn = headLabelLine >= 0 ? labelColumn(headLabelLine) : -1;
    auto makesAHead = [&](int i) {
        const int j = i + headLines - 1;
        if (headLines <= 0 || j >= n || pageOf[j] != pageOf[i])
            return false;
        return labelColumn(j) == headColumn;
    };
    // A line with a form feed inside it belongs to two pages: no file holds it whole, so a
    // decoration is found beside it only where it is the other neighbour that stands whole.
    auto split = [&](int i) {
        if (i < 0 || i >= n)
            return false;
        const qsizetype ff = lines[i].lastIndexOf('\f');
        return ff >= 0 && ff < lines[i].size() - 1;
    };
    for (int i = 0; i < n; ++i) {
        const int page = pageOf[i];
        if (split(i) && split(i - 1))
            continue;
        // The first five characters of the file are the pages' header key.
        if (i == 0 && r.headerKey)
            continue;
        // A later page's label counted from its form feed: nothing before it.
        if (r.labelByCount && page > 0 && (labelEnds[page] < 0 || offsetOf[i] < labelEnds[page]))
            continue;
        const bool labelLine = labelEnds[page] >= 0 && offsetOf[i] < labelEnds[page] &&
                               offsetOf[i] + lines[i].size() + 2 > labelEnds[page];
        // Control bytes before a line of nothing but form feeds that ends the input stand
        // after the last page, as a text of their own.
        const bool lastFeeds = i == n - 1 && !lines[i].isEmpty() && lines[i].count('\f') == lines[i].size();
        p.open(i, owners[page], labelLine ? QStringLiteral("before the label line") : QStringLiteral("page"),
               !split(i) && !lastFeeds);
        // From the form feed to the page's label the label is the page's own (the first one
        // after the form feed names the page): another stands only in a labelled page's body,
        // and not in the holding's, where a second label is a report of another shape.
        if (labelEnds[page] < 0 || offsetOf[i] < labelEnds[page] || r.labelByCount)
            p.leaveOut(i, {deco::Kind::LabelNoClient, deco::Kind::HeadingEndsAboveLabel});
        if (makesAHead(i))
            p.leaveOut(i, {deco::Kind::HeadingLine});
    }
    // After the last line: text of the last page (or of the page after its form feed).
    const int last = int(pages.size()) - 1;
    if (!split(n - 1)) {
        p.open(n, owners[last].isEmpty() && last > 0 ? owners[last - 1] : owners[last], QStringLiteral("end"));
        if (labelEnds[last] < 0 || r.labelByCount)
            p.leaveOut(n, {deco::Kind::LabelNoClient, deco::Kind::HeadingEndsAboveLabel});
    }
    return p.layout();
}

// The case being decorated, for the rules that need its master (whose file a client's text goes
// to) or its menu command.
QString currentCase;

// The clients of the case's master whose text goes to a file of their own (their e-mail flag);
// every other code goes to the shared local file.
QSet<QByteArray> ownFileCodes() {
    QSet<QByteArray> codes;
    QFile f(QDir(currentCase).filePath(QStringLiteral("master.csv")));
    if (!f.open(QIODevice::ReadOnly))
        return codes;
    const QList<QByteArray> head = f.readLine().trimmed().split(',');
    const int code = int(head.indexOf("MSACCODE")), flag = int(head.indexOf("EMAILFILE"));
    while (!f.atEnd()) {
        const QList<QByteArray> row = f.readLine().trimmed().split(',');
        if (code >= 0 && flag >= 0 && row.size() > qMax(code, flag) && row[flag] == "Y")
            codes.insert(row[code]);
    }
    return codes;
}

// ---- KPX intimation ------------------------------------------------------------------------
// The printer line; a page head (its lines kept, a repeat and the title dropped) down to the
// "Client :" pair; the opening lines in pairs down to "We have"; then the letter's lines, with
// the instruction table and the total, clearing, market and acknowledgement pairs read by
// place, down to the line that ends with the form feed.
bool kpxWeHave(QByteArrayView l) { return fieldIs(l, 3, "We have"); }
bool containsNoCase(QByteArrayView l, const char* s) { return QByteArray(l.toByteArray()).toLower().contains(s); }
// A client line holds its label anywhere, the code at 12 on the line below.
bool kpxClient(QByteArrayView l) { return containsNoCase(l, "client :"); }
// A line's text within the report's 135 columns, blanks off.
QByteArray kpxText(QByteArrayView l) { return trimmed(printer::columns(l).first(qMin<qsizetype>(printer::columns(l).size(), 135))); }
bool kpxRuler(QByteArrayView t) {
    for (char c : t)
        if (c != '-' && c != '=' && c != '_' && c != '+' && c != '|' && c != '*' && c != ' ' && uchar(c) < 0xB0)
            return false;
    return true;
}
// A line that begins with a form feed begins a page.
bool kpxStartsPage(QByteArrayView l) { return l.startsWith('\f') && !l.endsWith('\f'); }

Layout kpx(const Lines& lines, bool old) {
    Places p(lines);
    const int n = p.size();
    auto codeAt = [&](int second) { return second < n ? trimmed(field(p.raw(second), 12, 6)) : QByteArray(); };
    auto blank = [&](int i) { return i >= 0 && i < n && p.raw(i).trimmed().isEmpty(); };
    // A page head from line `from`: its client pair's first line.
    auto pairFrom = [&](int from) {
        if (old)
            return from + 8;
        int j = from;
        while (j < n && !kpxClient(p.raw(j)))
            ++j;
        return j;
    };
    // The heading's line as the decorations repeat it.
    QByteArray headingLine;
    for (int k = 1; k < n && headingLine.isEmpty(); ++k)
        if (p.raw(k).contains("KPX DEPOSITORY PARTICIPANT"))
            headingLine = p.raw(k);
    // The first page's heading (its first line of text that is no ruler) and how many lines
    // below it the client label stands, in which column: a heading with the label that many
    // lines below it in that column, inside a letter, is the next page's head.
    int firstLabel = 1;
    while (firstLabel < n && !kpxClient(p.raw(firstLabel)))
        ++firstLabel;
    QByteArray heading;
    int labelLines = -1;
    for (int k = 1; k < firstLabel && labelLines < 0; ++k) {
        const QByteArray t = kpxText(p.raw(k));
        if (!t.isEmpty() && !kpxRuler(t)) {
            heading = t;
            labelLines = firstLabel - k;
        }
    }
    const auto labelColumnOf = [&](int i) {
        return i >= 0 && i < n ? QByteArray(p.text(i).toByteArray()).toLower().indexOf("client :") : -1;
    };
    const qsizetype labelColumn = labelColumnOf(firstLabel);
    // Whether a head would begin at a heading standing before line i (inserted there) or at
    // line i - labelLines (a label inserted before line i).
    const auto labelBelow = [&](int i) {
        const int j = i + labelLines - 1;
        return labelLines > 0 && labelColumn >= 0 && labelColumnOf(j) == labelColumn;
    };
    const auto headingAbove = [&](int i) {
        const int h = i - labelLines;
        return labelLines > 0 && h >= 0 && kpxText(p.raw(h)) == heading;
    };
    // A later client's head is written only by the write that makes his file: one whose file (his
    // own, or the shared local one) another client made already gets his letter's text alone.
    const QSet<QByteArray> own = ownFileCodes();
    QSet<QByteArray> made;
    QByteArray current;
    int i = 1;
    bool first = true;
    while (i < n) {
        const int pair = pairFrom(i);
        if (pair + 1 >= n)
            break;
        const QByteArray owner = codeAt(pair + 1);
        bool headWritten = true;
        if (owner != current || first) {
            const QByteArray file = own.contains(owner) ? owner : QByteArray("LOCAL");
            headWritten = !made.contains(file);
            made.insert(file);
            current = owner;
        }
        if (!old && headWritten) {
            // The head's lines are the client's head text: any line may stand among them, but
            // for its first, which a client's file has right after the printer line (no line
            // of the file shows a decoration there). A head line equal to the one before is an
            // overprint and dropped, so no blank or heading line goes beside its like; the
            // title is dropped, and control bytes before it with it; the client pair is merged,
            // and control bytes before it go into the merge, where no output line shows them.
            for (int k = i + 1; k <= pair; ++k) {
                p.open(k, owner, QStringLiteral("page head"), k < pair, containsNoCase(p.text(k), "client intimation"));
                // A line with the client label in a head is its client line.
                p.leaveOut(k, {deco::Kind::LabelNoClient});
                if (blank(k) || blank(k - 1))
                    p.leaveOut(k, {deco::Kind::Blank});
                if (p.raw(k) == headingLine || p.raw(k - 1) == headingLine)
                    p.leaveOut(k, {deco::Kind::HeadingLine});
            }
            p.head(pair, owner, QStringLiteral("page head above the client line"));
        }
        // The client pair and the opening pairs, down to "We have".
        int k = pair + 2;
        while (k < n && !kpxWeHave(p.text(k)))
            ++k;
        // A later page's "We have" line runs on into the line after it.
        i = first ? k + 1 : k + 2;
        first = false;
        // The letter's lines. The total, clearing and market pairs are merged into one line
        // each: a control sequence before one goes into the merge, where no output line shows
        // it, and between two merged pairs no neighbour shows a decoration's place.
        bool afterPair = false;
        while (i < n) {
            const QByteArrayView t = p.text(i);
            // The next page's first line, its form feed before its text.
            if (kpxStartsPage(p.raw(i)))
                break;
            const bool pairLine = fieldIs(t, 3, "Total Instructions") || containsNoCase(t, "clearing") ||
                                  containsNoCase(t, "market");
            if (!(afterPair && pairLine)) {
                p.open(i, owner, QStringLiteral("letter"), !pairLine);
                // A line that holds "market" is the first of a pair; the heading the first
                // page's count of lines above a label, or a label that count below a heading,
                // is the next page's head.
                p.leaveOut(i, {deco::Kind::CodeElsewhere});
                if (labelBelow(i))
                    p.leaveOut(i, {deco::Kind::HeadingLine});
                if (headingAbove(i))
                    p.leaveOut(i, {deco::Kind::LabelNoClient});
            }
            afterPair = false;
            if (containsNoCase(t, "securityname")) {
                // The table, read in pairs of lines down to its total: none between.
                int j = i + 3;
                while (j < n && !fieldIs(p.text(j), 3, "Total Instructions"))
                    ++j;
                i = j + 2;
                afterPair = true;
                continue;
            }
            if (pairLine) {
                i += 2;
                afterPair = true;
                continue;
            }
            if (containsNoCase(t, "acknowledge")) {
                i += 5;
                continue;
            }
            const bool end = p.raw(i).endsWith('\f');
            ++i;
            if (end)
                break;
        }
    }
    return p.layout();
}

// ---- the rules -------------------------------------------------------------------------------

deco::Texts texts(QByteArrayView heading, QByteArrayView label, int labelColumn, int codeColumn, int codeWidth) {
    deco::Texts t;
    t.heading = heading.toByteArray();
    t.label = label.toByteArray();
    t.labelColumn = labelColumn;
    t.codeColumn = codeColumn;
    t.codeWidth = codeWidth;
    return t;
}

deco::Rule rule(const QString& name, const QString& folder, golden::Command command,
                std::function<Layout(const Lines&)> layout, deco::Texts t) {
    deco::Rule r;
    r.name = name;
    r.area = QStringLiteral("split_special");
    r.folder = folder;
    r.command = std::move(command);
    r.layout = std::move(layout);
    r.texts = std::move(t);
    return r;
}

// The command a Kelvara case names.
QString currentCommand;
void kelvaraCommand(RunState& rs, Ui& ui) {
    if (currentCommand == u"MnuSplitfilesTrn")
        MnuSplitfilesTrn(rs, ui);
    else
        MnuSplitfilesHold(rs, ui);
}

// The KPX letter's label lines that are no client line: a pledgee's pair, as a letter prints
// it (the label, then the label with his code), and the "We have" line after it.
deco::Texts kpxTexts() {
    deco::Texts t = texts("KPX DEPOSITORY PARTICIPANT", "Client :", 2, 11, 6);
    t.labelLine = [](const QByteArray& code) {
        return QByteArray("  Client :\r\n  Client : ") + code +
               " GAMMA LTD (pledgee of the above)\r\n  We have noted the pledge in favour of the pledgee.";
    };
    return t;
}

const QList<deco::Rule>& rules() {
    static const QList<deco::Rule> all = [] {
        QList<deco::Rule> r;
        r << rule(QStringLiteral("kpx_intimation"), QStringLiteral("kpx_intimation"), MnuSplitfilesDmatKpxNew,
                  [](const Lines& l) { return kpx(l, false); }, kpxTexts());
        r.last().damaged = {
            {QStringLiteral("last_page_without_form_feed"), QStringLiteral("the last page lost its form feed")},
            {QStringLiteral("letter_end_without_form_feed"), QStringLiteral("a letter's last line without its form feed")},
            {QStringLiteral("letter_end_without_form_feed_heading_printed_twice"),
             QStringLiteral("a letter's last line without its form feed")},
            {QStringLiteral("letter_without_table_close_before_next_letter"),
             QStringLiteral("a letter without its table's end and total, the next letter's client line in the table")},
            {QStringLiteral("next_page_ends_after_its_client_code"), QStringLiteral("the input ends inside a page's client line")},
            {QStringLiteral("letter_end_without_form_feed_before_a_long_opening"),
             QStringLiteral("a letter's last line without its form feed")},
            {QStringLiteral("letter_without_table_close_before_a_long_opening"),
             QStringLiteral("a letter without its table's end and total")},
            {QStringLiteral("second_client_line_in_a_letter_head"),
             QStringLiteral("a letter cut after its client line, the next letter in its head")},
            {QStringLiteral("second_client_line_right_after_the_first"),
             QStringLiteral("a letter cut after its client line, the next client line right after it")},
            {QStringLiteral("next_client_block_after_the_signature_line"),
             QStringLiteral("a letter cut after its signature line, the next client's block after it")},
            {QStringLiteral("letter_cut_inside_a_code_that_begins_another"), QStringLiteral("the input ends inside a code")},
            {QStringLiteral("short_page_naming_no_client_between_letters"), QStringLiteral("a page without a client line")},
            {QStringLiteral("notice_page_first_in_the_report"), QStringLiteral("a page without a client line")},
        };
        r << rule(QStringLiteral("kpx_intimation_old"), QStringLiteral("kpx_intimation_old"), SplitDmatKpx,
                  [](const Lines& l) { return kpx(l, true); }, kpxTexts());
        r.last().damaged = {{QStringLiteral("letter_end_without_form_feed"),
                             QStringLiteral("a letter's last line without its form feed")}};
        r << rule(QStringLiteral("old_cdsl"), QStringLiteral("old_cdsl"), MnuSplitfilesWJDP09, oldCdsl,
                  texts("CENTRAL DEPOSITORY SERVICES (INDIA) LTD", "STATEMENT OF HOLDING FOR", 2, 46, 6));
        // The label's line in the body is the head's code line as the heads print it, naming
        // another client (a statement of holding for a joint holder).
        r.last().texts.labelLine = [](const QByteArray& code) {
            return QByteArray("  STATEMENT OF HOLDING FOR").leftJustified(46) + code;
        };
        {
            // A statement without its signature block is not whole: where it ends is read from
            // the head that stands before the next page line, or from the end of the input.
            const QString noSignature = QStringLiteral("a statement without its signature block (not whole)");
            r.last().damaged = {
                {QStringLiteral("last_statement_without_signature"), noSignature},
                {QStringLiteral("last_statement_of_a_client_met_before_without_signature"), noSignature},
                {QStringLiteral("long_last_statement_without_signature_written_to_its_end"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_page_number_not_a_number"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_head_ruled_off_from_its_page"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_head_that_ends_the_input"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_head_with_a_blank_code"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_running_page_counter"), noSignature},
                {QStringLiteral("statement_without_signature_before_the_next"), noSignature},
                {QStringLiteral("statement_without_signature_before_the_same_client"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_head_one_line_longer"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_head_without_its_page_line"), noSignature},
                {QStringLiteral("statement_without_signature_before_a_shorter_head"), noSignature},
                {QStringLiteral("statement_cut_after_its_page_line_before_the_next_head"),
                 QStringLiteral("a statement cut after its page line (not whole)")},
            };
        }
        r << rule(QStringLiteral("quillon_intimation"), QStringLiteral("quillon_intimation"), MnuSplitfilesDmat,
                  quillon, texts("QUILLON DEPOSITORY SERVICES LIMITED", "Client Id :", 42, 55, 6));
        r.last().damaged = {{QStringLiteral("letter_end_without_form_feed"),
                             QStringLiteral("a letter's signature line without its form feed: the next letter's head is "
                                            "read as text")},
                            {QStringLiteral("letter_cut_after_its_bracket_line_glued_to_the_next"),
                             QStringLiteral("a letter cut short, the next letter's page head read as its text")},
                            {QStringLiteral("letter_cut_before_its_bracket_line_glued_to_the_next"),
                             QStringLiteral("a letter cut short, the next letter's page head read as its text")}};
        r << rule(QStringLiteral("holding_49c"), QStringLiteral("holding_49c"), MnuSplitfilesDmat49C,
                  [](const Lines& l) { return depositoryScan(l, {"CLIENT :", {}, 7, 0, true, true}); },
                  texts("KPX DEPOSITORY PARTICIPANT", "CLIENT :", 0, 10, 6));
        r.last().damaged = {
            {QStringLiteral("input_ends_right_after_a_later_label"), QStringLiteral("the last page lost its form feed")},
            {QStringLiteral("text_after_the_last_form_feed_goes_to_the_last_client"),
             QStringLiteral("text after the last page's form feed")}};
        r << rule(QStringLiteral("confirmation_38c"), QStringLiteral("confirmation_38c"), MnuSplitfilesDmatCnf,
                  [](const Lines& l) { return depositoryScan(l, {"Client :", {}, 7, 0, false, true}); },
                  texts("KPX DEPOSITORY PARTICIPANT", "Client :", 2, 11, 6));
        // A counterparty's label line where a client's stands, also right under a line signed
        // for the firm.
        r.last().texts.labelLine = [](const QByteArray& c) { return "  Client : " + c.leftJustified(6) + "  COUNTERPARTY"; };
        r.last().texts.headingAboveLabel = true;
        r.last().damaged = {{QStringLiteral("missing_form_feed_between_two_clients"),
                             QStringLiteral("a page that lost its form feed (told by its second head)")},
                            {QStringLiteral("continuation_page_glued_to_the_next_head_stays_with_its_client"),
                             QStringLiteral("a page that lost its form feed (told by its second head)")},
                            {QStringLiteral("last_page_without_form_feed"), QStringLiteral("the last page lost its form feed")}};
        r << rule(QStringLiteral("new_cdsl"), QStringLiteral("new_cdsl"), MnuSplitfilesWJ,
                  [](const Lines& l) { return depositoryScan(l, {"BO ID:", "Client ID :", 18, 9, false, false}); },
                  texts("STATEMENT OF TRANSACTIONS", "BO ID:", 2, 20, 6));
        r.last().texts.labelLine = [](const QByteArray& c) {
            return "  BO ID:120109      " + c.leftJustified(6) + "   COUNTERPARTY";
        };
        r.last().texts.headingAboveLabel = true;
        r.last().damaged = {
            {QStringLiteral("continuation_page_glued_to_the_next_head_stays_with_its_client"),
             QStringLiteral("a page that lost its form feed")},
            {QStringLiteral("last_page_without_form_feed"), QStringLiteral("the last page lost its form feed")}};
        r << rule(QStringLiteral("kelvara_statement"), QStringLiteral("kelvara_statement"), kelvaraCommand,
                  [](const Lines& l) { return kelvara(l, currentCommand != u"MnuSplitfilesTrn"); },
                  texts("KELVARA SECURITIES LIMITED", "Client Id :", 1, 14, 6));
        r.last().damaged = {{QStringLiteral("holding_id_running_past_its_columns_names_nobody"),
                             QStringLiteral("an id longer than its columns")}};
        r << rule(QStringLiteral("zentrix_bill"), QStringLiteral("zentrix_bill"), MnuSplitfilesCLBill, zentrixBill,
                  texts("ZENTRIX", "NAME :", 0, 10, 4));
        r.last().damaged = {{QStringLiteral("page_without_its_client_line"),
                             QStringLiteral("a page's block without its \"NAME :\" line")}};
        r << rule(QStringLiteral("zentrix_summary"), QStringLiteral("zentrix_summary"), MnuSplitfilesCLSum,
                  zentrixSummary, texts("ZENTRIX REVARORU SECURITIES LTD", "Client :", 2, 14, 6));
        r << rule(QStringLiteral("zentrix_detail"), QStringLiteral("zentrix_detail"), MnuSplitfilesCLDet,
                  zentrixSummary, texts("ZENTRIX REVARORU SECURITIES LTD", "Client :", 2, 14, 6));
        r << rule(QStringLiteral("zentrix_ledger"), QStringLiteral("zentrix_ledger"), MnuSplitfilesPLZ, zentrixLedger,
                  texts("ZENTRIX REVARORU SECURITIES LTD", "Account :", 0, 10, 6));
        return r;
    }();
    return all;
}

}  // namespace

class TstGoldenDecorations : public QObject {
    Q_OBJECT
private slots:
    void decorated_data() { deco::addRows(rules()); }
    void decorated() {
        QFETCH(QString, caseDir);
        currentCommand = golden::caseOption(caseDir, QStringLiteral("command"));
        currentCase = caseDir;
        deco::runRow(rules());
    }
    // The exchange trade files are records of fields, one a line, from the first line to the
    // last: a line of any other shape is a record too (or, blank, ends the file), so no place
    // of them is outside a record.
    void tradeFiles() { QSKIP("exch_file: every line of a trade file is a record; there is no place for a decoration"); }
    void cleanupTestCase() {
        for (const QString& line : deco::tally())
            qInfo("%s", qPrintable(line));
    }
};

QTEST_MAIN(TstGoldenDecorations)
#include "tst_golden_decorations.moc"
