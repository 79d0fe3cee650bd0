// The routing grammars of the page engine's label reports (normal bill, cumulative with new
// page, familywise trial balance, party ledger confirmation): pages of a firm heading
// (nobody's), the label with the client's code and the page's lines (the client's), mutated as
// real files go wrong: pages without their label, blank codes, a lead page before the first
// label, a page starting with a line end, a second label on a page, pages glued without their
// form feed, no form feed at the end, text after the last form feed, a file cut inside the last
// label's code (its page is nobody's).
#include "split/page_scan.h"
#include "support/routing.h"

namespace {

using routing::marker;

// One report's page layout.
struct LabelLayout {
    const char* heading;    // the page's first line: nobody's
    QByteArray beforeLabel;  // what stands before the label on its line
    QByteArray label;
    QByteArray beforeCode;   // what stands between the label and the code's 6 columns
    // The label heads lines of the page too (a ledger line's date): a second one on a page is
    // the page's own text, not a client's label.
    bool headsPageLines = false;
};

class LabelPrintFile : routing::PrintFileBase {
public:
    LabelPrintFile(const LabelLayout& l, quint32 seed) : PrintFileBase(seed), l_(l) {}

    QByteArray make() {
        if (chance(10)) {  // a summary page before the first label: nobody's
            out_ += "  ACME SHARE BROKERS LTD   SUMMARY\r\n";
            out_ += "TOTAL OF PAGES " + marker(routing::NoOwner, ++serial_) + "\r\n\f";
        }
        const int pages = 1 + pick(8);
        for (int p = 0; p < pages; ++p)
            page(p == pages - 1);
        // Cut before its label, the last page is one without it, which continues the client
        // before.
        afterLastPage(owner_, QByteArray(l_.heading) + "\r\nBROUGHT FORWARD " +
                                  marker(QList<QByteArray>{owner_, routing::NoOwner}, ++serial_) +
                                  "\r\n" + l_.beforeLabel + l_.label + l_.beforeCode + "K1");
        return out_;
    }

private:
    QByteArray labelLine(const QByteArray& code, const QByteArray& owner) {
        return l_.beforeLabel + l_.label + l_.beforeCode + code.leftJustified(6) + " " +
               marker(owner, ++serial_) + "\r\n";
    }

    void page(bool last) {
        if (chance(30))
            out_ += "\r\n";
        out_ += QByteArray(l_.heading) + "\r\n";
        const bool labelled = owner_.isEmpty() || !chance(15);
        if (labelled)
            label();
        const int rows = 1 + pick(4);
        for (int i = 0; i < rows; ++i) {
            out_ += "RELIANCE      100    250.00 " + marker(owner_, ++serial_) + "\r\n";
            // A second label on the page: what follows it is its client's (or the report is
            // refused as of the wrong format), unless the label heads the page's own lines.
            if (labelled && chance(2)) {
                if (l_.headsPageLines)
                    out_ += l_.label + " 01/04/2003 Opening Balance   1200.00 " + marker(owner_, ++serial_) + "\r\n";
                else
                    label();
            }
        }
        out_ += "                    Page 1";
        // Now and then the form feed is missing, and the next page is glued to this one.
        if (last ? !chance(30) : !chance(5))
            out_ += "\f";
    }

    // A label and its code: the lines from it on are that client's; a blank code names nobody.
    void label() {
        const QByteArray code = chance(8) ? QByteArray() : anyCode();
        owner_ = code.isEmpty() ? routing::NoOwner : code;
        out_ += labelLine(code, owner_);
    }

    const LabelLayout& l_;
    QByteArray owner_;
};

routing::Grammar labelGrammar(const char* name, const LabelLayout& layout, golden::Command command) {
    return routing::standardGrammar(
        QString::fromLatin1(name), [&layout](quint32 seed) { return LabelPrintFile(layout, seed).make(); },
        std::move(command));
}

const LabelLayout kBill{"  ACME SHARE BROKERS LTD               NORMAL BILL", "Bill No. : 000123    ",
                        "Name :", " "};
const LabelLayout kCumD32{"  ACME SHARE BROKERS LTD      CUMMULATIVE REPORT D32", "", "CLIENT :", " "};
const LabelLayout kFamilyTrial{"  ACME SHARE BROKERS LTD      FAMILYWISE TRIAL BALANCE", "",
                               "Family Name :", " "};
const LabelLayout kPartyCnf{"  ACME SHARE BROKERS LTD      LEDGER CONFIRMATION", "",
                            "Date :", " 31/03/2004      ", true};

const routing::RegisterGrammar bill([] { return labelGrammar("normal_bill", kBill, MnuSplitfilesBill); });
const routing::RegisterGrammar cumD32([] {
    return labelGrammar("cumulative_d32", kCumD32, MnuSplitfilesCumD32);
});
const routing::RegisterGrammar familyTrial([] {
    return labelGrammar("family_trial", kFamilyTrial, MnuSplitfilesFamilyTrial);
});
const routing::RegisterGrammar partyCnf([] {
    return labelGrammar("party_confirmation", kPartyCnf, MnuSplitfilesPartyCnf);
});

}  // namespace
