// The routing grammar of the older CDSL statement: statements of a head (nobody's lines and the
// code line), pages of a "Page No. :" block and holding lines, and the six-line signature block,
// every page and signature line carrying its client's marker; mutated as real files go wrong:
// blank codes, statements of 50 pages and more, a page block whose third line lacks the code, a
// statement without its signature (the last or one before another), a client again after
// another, page numbers that do not read as numbers or go back within a statement, long page
// blocks, blank lines or a head without its code line after the last statement, and a file cut
// inside the last signature block or page block. A line is the client's whose statement head
// stands before it.
#include "split_special/old_cdsl.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004", "Z00009"};

QByteArray codeLine(const QByteArray& start, const QByteArray& code) { return start.leftJustified(46) + code; }

class OldCdslPrintFile {
public:
    explicit OldCdslPrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        line("                 CENTRAL DEPOSITORY SERVICES (INDIA) LTD");
        const int statements = 1 + int(r_.bounded(5u));
        for (int n = 0; n < statements; ++n)
            statement(n == statements - 1);
        if (cut_)
            return chance(50) ? out_ : out_.chopped(2);  // the last line with or without its end
        if (chance(10))
            out_ += QByteArray("\r\n").repeated(1 + int(r_.bounded(12u)));
        else if (signed_ && chance(5))  // after a statement's end: its owner unknown
            line("  HEAD 1  A STATEMENT THAT NEVER BEGINS " + marker(routing::NoOwner, ++serial_));
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    QByteArray owned(const QByteArray& start) { return start + " " + marker(owner_, ++serial_); }

    void statement(bool last) {
        QByteArray code = kCodes[r_.bounded(5u)];
        if (chance(8))
            code = "      ";
        owner_ = code.trimmed().isEmpty() ? routing::NoOwner : code;
        for (int i = 1; i <= 7; ++i)
            line("  HEAD " + QByteArray::number(i) + "  DP 12010900  TRANSACTION STATEMENT");
        line(codeLine("  STATEMENT OF HOLDING FOR", code));
        // A statement after one without its signature block begins at page 1, as real ones do.
        const bool afterUnsigned = !signed_;
        const int first = signed_ && chance(15) ? 45 + int(r_.bounded(10u)) : 1;
        const int pages = 1 + int(r_.bounded(6u));
        int number = first;
        for (int p = 0; p < pages; ++p, ++number) {
            if (p > 0 && chance(5))
                number -= 1 + int(r_.bounded(quint32(qMin(number - 1, 3)) + 1u));  // reprinted pages
            QByteArray pageNo = QByteArray::number(qMax(number, 1));
            // Not a number; never on the page that alone tells a statement without its
            // signature from the next (nothing in the layout would).
            if (chance(5) && !(p == 0 && afterUnsigned))
                pageNo = chance(50) ? "ABC" + pageNo.right(2) : "****";
            line(owned("  ").leftJustified(64) + "Page No. :" + pageNo.rightJustified(6));
            if (last && p == pages - 1 && chance(5))
                return cutShort(3);
            line(owned("  ISIN          SECURITY"));
            line(owned("  ----------"));
            if (chance(80))
                line(codeLine("  CLIENT", code));
            else
                line(owned("  CLIENT BALANCES"));
            const int rows = 1 + int(r_.bounded(chance(10) ? 12u : 4u));
            for (int i = 0; i < rows; ++i)
                line(owned("  INE002A01018  RELIANCE IND   100"));
        }
        signed_ = !chance(last ? 20 : 5);
        if (!signed_)
            return;  // no signature block
        line(owned("Authorised Signatory"));
        if (last && chance(5))
            return cutShort(5);
        for (int i = 1; i <= 5; ++i)
            line(owned("  SIGN " + QByteArray::number(i)));
    }

    // The file ends before the lines the layout puts after the last one (62).
    void cutShort(int most) {
        for (int i = int(r_.bounded(quint32(most))); i > 0; --i)
            line(owned("  CUT " + QByteArray::number(i)));
        cut_ = true;
    }

    QRandomGenerator r_;
    QByteArray out_;
    QByteArray owner_;
    int serial_ = 0;
    bool signed_ = true;
    bool cut_ = false;
};

routing::Grammar oldCdsl() {
    routing::Grammar g;
    g.name = QStringLiteral("old_cdsl");
    g.master = {{QStringLiteral("A00001"), true, {}},
                {QStringLiteral("B00002"), true, QStringLiteral("G1")},
                {QStringLiteral("C00003"), false, QStringLiteral("G1")},
                {QStringLiteral("D00004"), true, {}}};
    g.generate = [](quint32 seed) { return OldCdslPrintFile(seed).make(); };
    g.command = MnuSplitfilesWJDP09;
    return g;
}

const routing::RegisterGrammar registered(oldCdsl);

}  // namespace
