// The routing grammars of the page engine's label reports (normal bill, cumulative with new
// page, familywise trial balance, party ledger confirmation): pages of a firm heading
// (nobody's), the label with the client's code and the page's lines (the client's), mutated as
// real files go wrong: pages without their label, blank codes, a lead page before the first
// label, a page starting with a line end, a second label on a page, no form feed at the end,
// text after the last form feed, a file cut inside the last label's code.
#include "split/page_scan.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

// One report's page layout.
struct LabelLayout {
    const char* heading;    // the page's first line: nobody's
    QByteArray beforeLabel;  // what stands before the label on its line
    QByteArray label;
    QByteArray beforeCode;   // what stands between the label and the code's 6 columns
};

class LabelPrintFile {
public:
    LabelPrintFile(const LabelLayout& l, quint32 seed) : l_(l), r_(seed) {}

    QByteArray make() {
        if (chance(10)) {  // a summary page before the first label: nobody's
            out_ += "  ACME SHARE BROKERS LTD   SUMMARY\r\n";
            out_ += "TOTAL OF PAGES " + marker(routing::NoOwner, ++serial_) + "\r\n\f";
        }
        const int pages = 1 + int(r_.bounded(8u));
        for (int p = 0; p < pages; ++p)
            page(p == pages - 1);
        if (out_.endsWith('\f') && chance(10)) {
            // Text after the last form feed: the last client's.
            // The first line shares its line with the last page's foot.
            out_ += chance(50) ? "\r\n" : "END OF REPORT\r\n";
            out_ += "TOTAL PAGES 9 " + marker(owner_, ++serial_) + "\r\n";
        } else if (out_.endsWith('\f') && chance(5)) {
            // A file cut inside the next page's code: nobody can tell whose page it is.
            out_ += QByteArray(l_.heading) + "\r\n" + l_.beforeLabel + l_.label + l_.beforeCode + "K1";
        }
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }

    QByteArray labelLine(const QByteArray& code, const QByteArray& owner) {
        return l_.beforeLabel + l_.label + l_.beforeCode + code.leftJustified(6) + " " +
               marker(owner, ++serial_) + "\r\n";
    }

    void page(bool last) {
        if (chance(30))
            out_ += "\r\n";
        out_ += QByteArray(l_.heading) + "\r\n";
        const bool labelled = owner_.isEmpty() || !chance(15);
        if (labelled) {
            QByteArray code = kCodes[r_.bounded(6u)];
            if (chance(8))
                code = QByteArray();  // a blank code continues the client before
            if (!code.isEmpty())
                owner_ = code;
            else if (owner_.isEmpty())
                owner_ = routing::NoOwner;
            out_ += labelLine(code, owner_);
        }
        const int rows = 1 + int(r_.bounded(4u));
        for (int i = 0; i < rows; ++i) {
            out_ += "RELIANCE      100    250.00 " + marker(owner_, ++serial_) + "\r\n";
            if (labelled && chance(2)) {
                // A second label on the page: the page stays with its first label's client,
                // or the report is refused as of the wrong format.
                out_ += labelLine(kCodes[r_.bounded(6u)], owner_);
            }
        }
        out_ += "                    Page 1";
        if (!last || !chance(30))
            out_ += "\f";
    }

    const LabelLayout& l_;
    QRandomGenerator r_;
    QByteArray out_;
    QByteArray owner_;
    int serial_ = 0;
};

const QList<routing::MasterClient> kMaster = {{QStringLiteral("K17"), true, {}},
                                              {QStringLiteral("B22"), true, QStringLiteral("G1")},
                                              {QStringLiteral("A05"), false, QStringLiteral("G1")},
                                              {QStringLiteral("C31"), true, {}},
                                              {QStringLiteral("D44"), false, {}}};

routing::Grammar labelGrammar(const char* name, const LabelLayout& layout, golden::Command command) {
    routing::Grammar g;
    g.name = QString::fromLatin1(name);
    g.master = kMaster;
    g.generate = [&layout](quint32 seed) { return LabelPrintFile(layout, seed).make(); };
    g.command = std::move(command);
    return g;
}

const LabelLayout kBill{"  ACME SHARE BROKERS LTD               NORMAL BILL", "Bill No. : 000123    ",
                        "Name :", " "};
const LabelLayout kCumD32{"  ACME SHARE BROKERS LTD      CUMMULATIVE REPORT D32", "", "CLIENT :", " "};
const LabelLayout kFamilyTrial{"  ACME SHARE BROKERS LTD      FAMILYWISE TRIAL BALANCE", "",
                               "Family Name :", " "};
const LabelLayout kPartyCnf{"  ACME SHARE BROKERS LTD      LEDGER CONFIRMATION", "",
                            "Date :", " 31/03/2004      "};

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
