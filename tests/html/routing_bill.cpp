// The routing grammar of the normal bill (56): each bill's "Bill No.  :" and "Sett No.  :"
// blocks, the "Name :" line (the client's name his, on his page head when the page is new) with
// the bill date after it, detail rows with his marker in the scrip cell and his figures, "SEBI"
// lines and "* NET DEL. *" lines (shown on no page), the bold row after each of the latter, and
// the total with its balance line. Mutated: blank codes, codes missing from the master, a bill
// without its total or balance line, a bill without its own "Bill No.  :" or "Sett No.  :"
// block, the client line as the last line of a block's look-ahead, the client line read ahead
// inside a block (the rows after it are still his), and a "* NET DEL. *" line followed by the
// total.
#include "support/convert_routing.h"

#include <utility>

namespace {

class NormalBill : convroute::PrintFile {
public:
    explicit NormalBill(quint32 seed) : PrintFile(seed) {}

    convroute::Generated make() {
        whole(2);
        return blocks({"NORMAL BILL", ""}, [this] { bill(); });
    }

private:
    QByteArray nameLine(const QByteArray& field) {
        QByteArray l = "Name :";
        put(l, 8, field);
        put(l, 15, headText(owner_, newPage_, 40));
        return l;
    }

    void clientLines(const QByteArray& field) {
        if (chance(10))
            controlBytes();
        whole(2);  // the bill date names his page
        codeCutAt(8);
        line(nameLine(field));
        QByteArray l;
        put(l, 58, "Bill Date : 08/04/2005");
        line(l);
    }

    void detailRow() {
        if (chance(5))
            controlBytes();
        QByteArray l;
        amountAt(l, 9, convroute::figure(owner_, 1 + pick(9)));
        put(l, 12, "  10:15");
        put(l, 19, "01/04/05");
        put(l, 28, "   100");
        put(l, 35, marked(owner_, 12));
        amountAt(l, 56, convroute::figure(owner_, 1 + pick(9)));
        put(l, 59, "  12   ");
        put(l, 66, "    1   ");
        put(l, 75, "B");
        line(l);
    }

    void netDelivery() {
        // Made the bold row of the line before: it reads nothing further.
        const bool asBold = std::exchange(quiet_, false);
        if (!asBold)
            whole(2);
        QByteArray l;
        put(l, 35, "* NET DEL. *");
        amountAt(l, 56, convroute::figure(owner_, 1 + pick(9)));
        line(l + ' ' + routing::marker(routing::NoOwner, ++serial_));
        if (asBold)
            return;
        // The bold row is made of the next line, also when it is the bill's total.
        if (chance(10)) {
            quiet_ = true;
            return;
        }
        QByteArray b;
        amountAt(b, 9, convroute::figure(owner_, 1 + pick(9)));
        put(b, 35, marked(owner_, 12));
        amountAt(b, 56, convroute::figure(owner_, 1 + pick(9)));
        line(b);
    }

    void bill() {
        const QByteArray field = nextClient();
        // Where the client line stands in the look-ahead of the "Sett No.  :" block (or of the
        // "Bill No.  :" block when the bill has no other): 1, 2 inside it, read ahead and not
        // the awaited line, yet still the client line, and what follows his; 3 its last line.
        int inside = chance(6) ? 1 + pick(2) : chance(5) ? 3 : 0;

        const bool billBlock = first_ || chance(85);
        const bool settBlock = first_ || chance(85);
        first_ = false;
        if (inside == 3 && !settBlock)
            inside = 0;
        decorations(15);
        if (billBlock) {
            // Through the line after its look-ahead line, or through the client line read
            // ahead in its place.
            whole(inside == 1 && !settBlock ? 2 : 3);
            if (chance(10))
                controlBytes();
            QByteArray l = "ABC SECURITIES LTD";
            put(l, 58, "Bill No.  : B/000123");
            line(l);
            if (inside == 1 && !settBlock) {  // the first line read ahead, never awaited
                clientLines(field);
            } else {
                line("");
            }
            if (!settBlock && inside != 1)  // the client line ends the look-ahead
                clientLines(field);
        }
        if (settBlock) {
            // Through the line after its three look-ahead lines, or through the client line
            // read ahead among them.
            whole(inside == 1 ? 2 : inside == 2 ? 4 : 5);
            QByteArray l = "MEMBER BSE";
            put(l, 58, "Sett No.  : 2005001");
            line(l);
            if (inside == 1) {
                clientLines(field);
            } else {
                line("");
            }
            l.clear();
            put(l, 58, "From      : 01/04/2005");
            line(l);
            if (inside == 2) {
                clientLines(field);
            } else {
                line("");
            }
            if (inside == 3) {  // the client line ends the look-ahead in place of "To"
                clientLines(field);
            } else {
                l.clear();
                put(l, 58, "To        : 05/04/2005");
                line(l);
            }
            if (inside == 0)
                clientLines(field);
        }
        if (!billBlock && !settBlock)
            clientLines(field);

        for (int r = 1 + pick(4); r > 0; --r) {
            const int kind = pick(10);
            decorations(10);
            if (kind < 6) {
                detailRow();
            } else if (kind < 8) {
                netDelivery();
            } else {
                QByteArray l = "SEBI REG.NO. INB011234567 " + routing::marker(routing::NoOwner, ++serial_);
                put(l, 56, ".");
                line(l);
            }
        }
        const bool total = chance(85);
        if (quiet_ && !total)  // the bold row the last "* NET DEL. *" awaits
            detailRow();
        if (total) {
            whole(4);  // the total, two lines dropped and the balance line
            QByteArray l;
            amountAt(l, 9, convroute::figure(owner_, 1 + pick(9)));
            put(l, 35, "** TOTAL **");
            amountAt(l, 56, convroute::figure(owner_, 1 + pick(9)));
            line(l);
            line("");
            line("");
            if (chance(85))
                line("         Balance Amount Due to us : " + convroute::figure(owner_, 1 + pick(9)) + ' ' +
                     marked(owner_, 10));
            else
                line("         NO BALANCE");
        }
    }

    bool first_ = true;
};

convroute::Grammar normalBill() {
    convroute::Grammar g;
    g.name = QStringLiteral("bill");
    g.entry = QStringLiteral("MnuSplitfilesNbill");
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/bill/pages_per_flagged_client/contract.txt");
    g.generate = [](quint32 seed) { return NormalBill(seed).make(); };
    return g;
}

const convroute::RegisterGrammar registered(normalBill);

}  // namespace
