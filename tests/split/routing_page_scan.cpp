// The routing grammar of the normal bill (the page engine's label report): pages of a firm
// heading (nobody's), the label with the client's code and the bill's lines (the client's),
// mutated as real files go wrong: pages without their label, blank codes, a lead page before the
// first label, a page starting with a line end, no form feed at the end.
#include "split/page_scan.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

class BillPrintFile {
public:
    explicit BillPrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        if (chance(10)) {  // a summary page before the first label: nobody's
            out_ += "  ACME SHARE BROKERS LTD   SUMMARY\r\n";
            out_ += "TOTAL OF BILLS " + marker(routing::NoOwner, ++serial_) + "\r\n\f";
        }
        const int pages = 1 + int(r_.bounded(8u));
        for (int p = 0; p < pages; ++p)
            page(p == pages - 1);
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }

    void page(bool last) {
        if (chance(30))
            out_ += "\r\n";
        out_ += "  ACME SHARE BROKERS LTD               NORMAL BILL\r\n";
        if (owner_.isEmpty() || !chance(15)) {  // a labelled page
            QByteArray code = kCodes[r_.bounded(6u)];
            if (chance(8))
                code = QByteArray();  // a blank code continues the client before
            if (!code.isEmpty())
                owner_ = code;
            else if (owner_.isEmpty())
                owner_ = routing::NoOwner;
            out_ += "Bill No. : 000123    Name : " + code.leftJustified(6) + " " + marker(owner_, ++serial_) + "\r\n";
        }
        const int rows = 1 + int(r_.bounded(4u));
        for (int i = 0; i < rows; ++i)
            out_ += "RELIANCE      100    250.00 " + marker(owner_, ++serial_) + "\r\n";
        out_ += "                    Page 1";
        if (!last || !chance(30))
            out_ += "\f";
    }

    QRandomGenerator r_;
    QByteArray out_;
    QByteArray owner_;
    int serial_ = 0;
};

routing::Grammar normalBill() {
    routing::Grammar g;
    g.name = QStringLiteral("normal_bill");
    g.master = {{QStringLiteral("K17"), true, {}},
                {QStringLiteral("B22"), true, QStringLiteral("G1")},
                {QStringLiteral("A05"), false, QStringLiteral("G1")},
                {QStringLiteral("C31"), true, {}},
                {QStringLiteral("D44"), false, {}}};
    g.generate = [](quint32 seed) { return BillPrintFile(seed).make(); };
    g.command = MnuSplitfilesBill;
    return g;
}

const routing::RegisterGrammar registered(normalBill);

}  // namespace
