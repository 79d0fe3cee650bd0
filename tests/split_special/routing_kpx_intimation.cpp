// The routing grammar of the KPX client intimation: the printer line and every letter's head
// (nobody's), then the client's letter. Most of a letter is printed twice over itself and
// merged, or rebuilt as a table, so only the lines that reach the files as they stand carry
// the client's marker. Mutated as real files go wrong: a letter end without its form feed, a
// head so long that the search for the client line gives up before it, a form feed inside the
// instruction table (no letter end there), a blank code, a client again on the next page,
// repeated head lines, text after the last letter.
#include "split_special/kpx_intimation.h"
#include "support/routing.h"

namespace {

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004", "E00005"};

class KpxPrintFile : routing::PrintFileBase {
public:
    explicit KpxPrintFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        line("\x1b@\x1bM");
        const int letters = 1 + pick(5);
        for (int n = 0; n < letters; ++n)
            letter(n == letters - 1);
        if (chance(8)) {  // the report's own end after the last letter: still the last client's
            line("");
            owned("  End of intimations");
        }
        return out_;
    }

private:
    // A line of the client's that the splitter copies as it stands: its marker stands right of
    // every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& end = {}) { PrintFileBase::owned(l, owner_, 140, end); }

    void head() {
        if (!first_)
            line("");
        line("                                   KPX DEPOSITORY PARTICIPANT");
        line(chance(10) ? "                                        Client Intimation"
                        : "                                        CLIENT INTIMATION");
        line("                              DP ID : IN300001");
        line("  ------------------------------------------------------------");
        if (chance(5))  // an overprinted head line
            line("  ------------------------------------------------------------");
        line("  Date : 02/01/2004");
        line("  Ref  : KPX/INT/2004");
        if (chance(4)) {  // a head longer than the search for the client line
            for (int i = 0; i < 16; ++i)
                line("  Note " + QByteArray::number(i));
        }
        line("  To,");
        line("");
        line("  ------------------------------------------------------------");
    }

    void letter(bool last) {
        const QByteArray code = kCodes[pick(5)];
        const bool blankCode = chance(8);
        const QByteArray field = blankCode ? QByteArray(6, ' ') : code;
        // The same client as the letter before continues his file: his pages join.
        owner_ = blankCode ? routing::NoOwner : code;
        head();
        first_ = false;
        line(QByteArray("  Client :").leftJustified(102, ' ') + "BO ID : ");
        line("  Client : " + field + " MR CLIENT " + code + QByteArray(60, ' ') + "1201090000");
        line("  Address : 12 DALAL STREET");
        line("  Address : 12 DALAL STREET, FORT, MUMBAI");
        line("  We have received the following instructions from you :");
        line("");
        // A form feed inside the table is no letter end: the letter goes on.
        owned("|ISIN         |SecurityName |Quantity    |Date     |Exec Date|Instr No     |Counter BO   |Remarks");
        owned("|             |             |            |         |         |             |             |",
              chance(5) ? "\f" : "");
        const QByteArray rule =
            "+-------------+-------------+------------+---------+---------+-------------+-------------+--------------------------------+------------+";
        owned(rule);
        const int rows = 1 + pick(3);
        for (int i = 0; i < rows; ++i) {
            owned(rule);
            line(" INE002A01018  RELIANCE IND  100          02/01/04  03/01/04  INS000001     1201090000009 DELIVERY                         EXECUTED");
        }
        line("  overprint end");
        line("  Total Instructions :");
        line("  Total Instructions :      1");
        line("  Clearing Member : ICICI");
        line("  Clearing Member : ICICI BANK LIMITED            CM ID 001");
        line("  Market Type : NORMAL                                      Settlement No : ");
        line("  Market Type : NORMAL ROLLING                                         2004001");
        owned("  Kindly acknowledge receipt of this intimation.");
        owned("  Discrepancies, if any, to be reported within 7 days.");
        line("  Signature of the                                                   Client");
        line("  ____________________________");
        line("  Signature of the                                                   Client / Authorised Person");
        const int body = pick(3);
        for (int i = 0; i < body; ++i)
            owned("  Thanking you,");
        // A letter end without its form feed: the next letter's head follows at once.
        const bool feed = !chance(last ? 30 : 10);
        owned("                                        For KPX DP", feed ? "\f" : "");
    }

    QByteArray owner_;
    bool first_ = true;
};

routing::Grammar kpxIntimation() {
    routing::Grammar g;
    g.name = QStringLiteral("kpx_intimation");
    // The first client of a run follows the e-mail flag like every other.
    g.master = {{QStringLiteral("A00001"), true, {}},
                {QStringLiteral("B00002"), true, QStringLiteral("G1")},
                {QStringLiteral("C00003"), false, QStringLiteral("G1")},
                {QStringLiteral("D00004"), false, {}}};
    g.generate = [](quint32 seed) { return KpxPrintFile(seed).make(); };
    g.command = MnuSplitfilesDmatKpxNew;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "  Client : ", 6); };
    return g;
}

const routing::RegisterGrammar registered(kpxIntimation);

}  // namespace
