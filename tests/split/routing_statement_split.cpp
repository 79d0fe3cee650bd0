// The routing grammar of the confirmation, delivery and outstanding statements (one splitter,
// three report numbers; the confirmation entry here): the report's first lines and every
// page's head (nobody's), then each client's code or date block, his lines and his client
// total (the client's), mutated as real files go wrong: a statement without its client total
// joined to the next, a block whose page end writes the page, blank codes (after a client
// total, after a statement without one, on a later page of a client), codes with trailing
// blanks, a client line in the report's head, another report's number, the file ending right
// after a client total.
#include "split/statement_split.h"
#include "support/routing.h"

namespace {


class StatementPrintFile : routing::PrintFileBase {
public:
    explicit StatementPrintFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        line("CONFIRMATION   Statement as on 02/01/2004");
        if (chance(2))
            line("-CODE-  -NAME-                -ADDRESS-");  // a block among the first lines
        else
            line("   Period 01/01/2004 to 02/01/2004");
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client(c + 1 == clients);
        if (!cut_ && chance(20))  // the report's own end, after the last client total: nobody's
            line("   End of report");
        return out_;
    }

private:
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& end = {}) { PrintFileBase::owned(l, owner_, 64, end); }

    void head() {
        line(chance(3) ? "                    ACME SHARE BROKERS LTD                 REPORT NO.: 48"
                       : "                    ACME SHARE BROKERS LTD                 REPORT NO.: 44");
        line("============================================================");
    }

    // The code or date block: the client's line is its 3rd; a page end on its 5th writes the
    // page.
    void block(const QByteArray& field, bool pageEnd) {
        const bool date = chance(30);
        owned(date ? "-DATE-  -CODE-  -NAME-" : "-CODE-  -NAME-                -ADDRESS-");
        owned("------------------------------------------------------------");
        owned("");
        if (date || chance(50))
            owned("CLIENT   " + field.leftJustified(6, ' ') + "    NAME OF CLIENT");
        else
            owned(field.leftJustified(6, ' ') + "   NAME OF CLIENT");
        owned("         12 Dalal Street, Mumbai");
        owned("------------------------------------------------------------", pageEnd ? "\f" : "");
    }

    void client(bool last) {
        const QByteArray code = anyCode();
        // A blank code names nobody, wherever its block stands.
        const bool blankCode = chance(8);
        owner_ = blankCode ? routing::NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        if (chance(10))
            field += ' ';  // trailing blanks after the code
        const int pages = 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            if (!(p == 0 && open_ && chance(50)))
                head();
            // A later page's block without the code: from there on nobody's.
            if (p > 0 && owner_ != routing::NoOwner && chance(5)) {
                owner_ = routing::NoOwner;
                field = QByteArray();
            }
            // A block whose 5th line ends the page writes it; the client's lines follow on
            // the next page, under a block of his own.
            const bool blockPage = chance(10);
            block(field, blockPage);
            if (blockPage)
                block(field, false);
            const int rows = pick(5);
            for (int i = 0; i < rows; ++i)
                owned("INE001  SCRIP 1                 100  delivered");
            if (p + 1 < pages)
                owned("                                             Page " + QByteArray::number(p + 1), "\f");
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
};

routing::Grammar statements() {
    routing::Grammar g;
    g.name = QStringLiteral("statement_split");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return StatementPrintFile(seed).make(); };
    g.command = MnuSplitFilesConfirmation;
    return g;
}

const routing::RegisterGrammar registered(statements);

}  // namespace
