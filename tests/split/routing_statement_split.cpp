// The routing grammar of the confirmation, delivery and outstanding statements (one splitter,
// three report numbers; the confirmation entry here): the report's first lines and every
// page's head (nobody's), then each client's code or date block, his lines and his client
// total (the client's), mutated as real files go wrong: a statement without its client total
// joined to the next, a block whose page end writes the page (now and then without the block
// that should follow it on the next page), a NIL statement that is only its block, closed by
// its NIL line and page end, with the next client's head after it, page ends now and then
// printed as a form feed at the start of the next page's first line, blank codes (after a
// client total, after a statement without one, on a later page of a client), codes with
// trailing blanks, a client line in the report's head, another report's number, the file
// ending right after a client total.
#include "platform/printer_control.h"
#include "split/statement_split.h"
#include "support/routing.h"

#include <utility>

namespace {


using routing::NoOwner;

class StatementPrintFile : routing::PrintFileBase {
public:
    explicit StatementPrintFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        // The first line heads every file the run writes, and no file when the run writes
        // none.
        line(QByteArray("CONFIRMATION   Statement as on 02/01/2004").leftJustified(64, ' ') +
             routing::headerMarker(++serial_));
        if (chance(2))  // a block among the first lines
            mark("-CODE-  -NAME-                -ADDRESS-", routing::marker(NoOwner, ++serial_));
        else
            ahead_ = true;
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client(c == 0, c + 1 == clients);
        // The report's own end: nobody's after the last client total, the last client's in a
        // statement without one.
        if (!cut_ && chance(20))
            mark("   End of report", routing::marker(open_ ? owner_ : NoOwner, ++serial_));
        return out_;
    }

private:
    // A page end printed at the start of the next line stands before its first byte.
    void line(const QByteArray& l) { PrintFileBase::line(std::exchange(pageEndNext_, false) ? '\f' + l : l); }
    // A line with its marker right of every column the splitter reads.
    void mark(const QByteArray& l, const QByteArray& mk, const QByteArray& end = {}) {
        line(l.leftJustified(64, ' ') + mk + end);
    }
    void owned(const QByteArray& l, const QByteArray& end = {}) {
        mark(l, routing::marker(owner_, ++serial_), end);
    }
    // A line before the client line that names its owner: cut there, nobody can tell whose
    // it is.
    void unnamed(const QByteArray& l, const QByteArray& owner) {
        mark(l, routing::headMarker(owner, ++serial_));
    }

    // A page's head: printer control bytes or a blank line now and then, the firm's heading
    // with the report number at its end (its marker inside it), a ruler. Before a block it is
    // the next client's, or, after a statement without its client total, still the last one's.
    void head(const QByteArray& owner, bool named) {
        auto put = [&](const QByteArray& l) {
            named ? mark(l, routing::marker(owner, ++serial_)) : unnamed(l, owner);
        };
        if (chance(20))
            put(chance(50) ? QByteArray("\x1b@\x12") : QByteArray(""));
        const QByteArray mk = named ? routing::marker(owner, ++serial_)
                                    : routing::headMarker(owner, ++serial_);
        line("                    ACME SHARE BROKERS LTD " + mk +
             (chance(3) ? "   REPORT NO.: 48" : "   REPORT NO.: 44"));
        put("============================================================");
    }

    // The code or date block: the client's line is its 3rd; a page end on its 5th writes the
    // page (a NIL statement's 5th line says so). Cut off under its client line by the next
    // client's block heading, it ends there.
    bool block(const QByteArray& field, bool pageEnd, bool mayCutOff, bool codeBlock = false, bool nil = false) {
        const bool date = !codeBlock && chance(30);
        const QByteArray heading = date ? "-DATE-  -CODE-  -NAME-" : "-CODE-  -NAME-                -ADDRESS-";
        unnamed(heading, owner_);
        unnamed("------------------------------------------------------------", owner_);
        unnamed("", owner_);
        if (date || chance(50))
            owned("CLIENT   " + field.leftJustified(6, ' ') + "    NAME OF CLIENT");
        else
            owned(field.leftJustified(6, ' ') + "   NAME OF CLIENT");
        if (mayCutOff && chance(5))
            return false;
        owned("         12 Dalal Street, Mumbai");
        if (mayCutOff && chance(5))
            return false;
        owned(nil ? "*** NIL STATEMENT : NO TRANSACTIONS ***" : "------------------------------------------------------------",
              pageEnd ? "\f" : "");
        return true;
    }

    void client(bool first, bool last) {
        QByteArray code = anyCode();
        // The block that cuts the one before off is another client's.
        while (cutOff_ && code == owner_)
            code = anyCode();
        // A blank code names nobody, wherever its block stands.
        const bool blankCode = chance(8);
        const QByteArray before = owner_;
        owner_ = blankCode ? NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        if (chance(10))
            field += ' ';  // trailing blanks after the code
        if (first && ahead_)
            unnamed("   Period 01/01/2004 to 02/01/2004", owner_);
        // A NIL statement is its block alone, closed by its NIL line and page end: the next
        // head is the next client's.
        const bool nil = chance(8);
        const int pages = nil ? 1 : 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            const bool wasCutOff = std::exchange(cutOff_, false);
            if (!(p == 0 && (wasCutOff || (open_ && chance(50))))) {
                // The head after a statement without its client total is still its client's.
                if (p == 0 && open_ && !first)
                    head(before, true);
                else
                    head(owner_, p > 0);
            }
            // A later page's block without the code: from there on nobody's.
            if (p > 0 && owner_ != NoOwner && chance(5)) {
                owner_ = NoOwner;
                field = QByteArray();
            }
            if (nil) {
                // The NIL line closes the statement with its page end. A page end at the start
                // of the next line is none of the block's: the statement stays open, and the
                // next client's block writes it first.
                const bool endAtNextLine = chance(20);
                block(field, !endAtNextLine, false, wasCutOff, true);
                pageEndNext_ = endAtNextLine;
                open_ = endAtNextLine;
                return;
            }
            // A block whose 5th line ends the page writes it; the client's lines follow on
            // the next page, under a block of his own.
            const bool blockPage = chance(10);
            if (!block(field, blockPage, !last && p + 1 == pages && !blockPage, wasCutOff)) {
                cutOff_ = true;
                open_ = true;
                return;
            }
            // Now and then the block under it was lost: the lines after the page end are
            // still his, the statement open until his client total.
            if (blockPage && chance(80))
                block(field, false, false);
            const int rows = pick(5);
            for (int i = 0; i < rows; ++i) {
                // A line naming another client's code, at columns no test reads.
                if (chance(15))
                    owned("INE001  SCRIP 1   TRANSFER TO CLIENT " + anyCode() + "   100");
                else
                    owned("INE001  SCRIP 1                 100  delivered");
            }
            if (p + 1 < pages) {
                // The page counter may start again on the next page; the page end may stand
                // at the start of the next page's first line.
                pageEndNext_ = chance(20);
                owned("                                             Page " + QByteArray::number(chance(30) ? 1 : p + 1),
                      pageEndNext_ ? "" : "\f");
            }
        }
        open_ = chance(15);  // no client total: the next statement is joined to this one
        if (!open_) {
            owned("** CLIENT TOTAL **          total");
            // The file may end right after the last client total.
            cut_ = last && chance(10);
            if (!cut_)
                owned("============================================================");
        }
    }

    QByteArray owner_;
    bool open_ = false;
    bool cut_ = false;
    bool ahead_ = false;   // the file's second line is the first client's
    bool cutOff_ = false;  // the last block was cut off by the next one's heading
    bool pageEndNext_ = false;  // the next line begins with the page end
};

// The headings are read after the printer control bytes (a page end at the line's start).
bool isCode(QByteArrayView l) { return printer::columns(l).startsWith("-CODE-"); }
bool isDate(QByteArrayView l) { return printer::columns(l).startsWith("-DATE-"); }
bool isTotal(QByteArrayView l) { return printer::columns(l).startsWith("** CLIENT TOTAL **"); }

// A cut ends in 62 inside the two first lines or inside a block; anywhere else the file was
// read to an end it may have.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    QList<QByteArrayView> lines;
    QByteArrayView rest = QByteArrayView(input).first(cut);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf("\r\n");
        lines << (end < 0 ? rest : rest.first(end));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 2);
    }
    using E = routing::Grammar::CutEnd;
    if (lines.size() < 2)
        return E::CutShort;
    qsizetype i = 2;
    // The five lines of a block; a code heading under its client line starts the next.
    auto block = [&]() -> bool {
        for (int n = 1; n <= 5; ++n) {
            if (i >= lines.size())
                return false;
            const QByteArrayView l = lines[i++];
            if (n > 3 && isCode(l))
                n = 0;
        }
        return true;
    };
    while (i < lines.size()) {
        QByteArrayView l = lines[i++];
        if (isCode(l)) {
            if (!block())
                return E::CutShort;
            l = lines[i - 1];
        }
        if (isDate(l)) {
            if (!block())
                return E::CutShort;
            l = lines[i - 1];
        }
        if (isTotal(l) && i < lines.size())
            ++i;
    }
    return E::Split;
}

routing::Grammar statements() {
    routing::Grammar g;
    g.name = QStringLiteral("statement_split");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return StatementPrintFile(seed).make(); };
    g.command = MnuSplitFilesConfirmation;
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(statements);

}  // namespace
