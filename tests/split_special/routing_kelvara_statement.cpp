// The routing grammars of the Kelvara holding and transaction statements: the report head
// (nobody's), then each client's statement from his "Client Id" line, every line of his
// carrying his marker; mutated as real files go wrong (the id line right after a holdings
// heading, the next client's id line among the lines dropped after "End of Report", an id
// spelt with blanks for zeros or that is no number, a client again after another, a first line
// that is no id line).
#include "split_special/kelvara_statement.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

// Each client's id as the statements spell it; the first also with blanks for its zeros.
const char* const kIds[] = {"001234", "005678", "000017", "120000", "ABC123"};

class StatementMaker {
public:
    StatementMaker(quint32 seed, bool holding) : r_(seed), holding_(holding) {}

    QByteArray make() {
        QByteArray anyone = routing::NoOwner;
        for (const char* id : kIds)
            anyone += QByteArray("+") + id;
        anyone_ = anyone;
        // The head of every file.
        for (int i = 1; i <= (holding_ ? 11 : 13); ++i)
            line("  KELVARA SECURITIES HEAD LINE " + QByteArray::number(i) + " " + routing::headerMarker(++serial_));
        if (chance(8))
            // Taken for the first client's id line: an id that is no number, the local file's.
            line("  Report date 02/01/2004 " + mark(routing::NoOwner));
        const int clients = 1 + int(r_.bounded(6u));
        for (int n = 0; n < clients; ++n)
            statement(n == 0);
        if (!out_.isEmpty() && chance(10))
            out_.chop(2);  // no final line end
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    QByteArray mark(const QByteArray& code) { return marker(code, ++serial_); }
    QByteArray dropped(const QByteArray& code) { return routing::droppedMarker(code, ++serial_); }
    // A statement heading, dropped by the report.
    void heading() { line("  Statement of Holdings as on 02/01/2004 " + dropped(anyone_)); }

    void statement(bool first) {
        QByteArray id = kIds[r_.bounded(5u)];
        QByteArray code = id;
        if (chance(5)) {  // a blank id: nobody's statement
            id = QByteArray(6, ' ');
            code = routing::NoOwner;
        }
        if (id == "001234" && chance(30))
            id = "  1234";
        if (holding_ && !first && chance(20))
            heading();  // the id line right after the heading
        line(" Client Id :  " + id + "  Name : " + mark(code));
        const int rows = 1 + int(r_.bounded(5u));
        for (int i = 0; i < rows; ++i) {
            if (holding_) {
                if (chance(15))
                    heading();
                if (chance(15)) {
                    line(QByteArray("  INE002A01018  RELIANCE IND").leftJustified(63, ' ') + "Statu  Active " +
                         dropped(code));
                    continue;
                }
                line(QByteArray("  INE002A01018  RELIANCE IND").leftJustified(63, ' ') + "Statu  Free   " + mark(code));
            } else {
                line("  01/01/2004  INE002A01018  RELIANCE IND  100 Cr " + mark(code));
            }
        }
        if (holding_ || chance(30))
            return;
        line(QByteArray(36, ' ') + "End of Report " + mark(code));
        const int trailer = chance(20) ? int(r_.bounded(4u)) : 4;
        for (int i = 0; i < trailer; ++i)
            line("  trailer " + QByteArray::number(i) + " " + dropped(code));
        if (trailer == 4 && chance(20))
            line("  after the trailer " + mark(code));
    }

    QRandomGenerator r_;
    bool holding_;
    QByteArray anyone_;
    QByteArray out_;
    int serial_ = 0;
};

// The head and the first client's line are read whole, and so is an id line's id; every
// other line may be the input's last (a heading that ends it ends the statement).
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut, int headLines) {
    using E = routing::Grammar::CutEnd;
    const QByteArrayView before = QByteArrayView(input).first(cut);
    return before.count("\r\n") <= headLines || !before.endsWith('\n') ? E::CutShort : E::Split;
}

routing::Grammar grammar(const char* name, bool holding) {
    routing::Grammar g;
    g.name = QString::fromLatin1(name);
    // No master is consulted: these only say whose file is whose.
    for (const char* id : kIds)
        g.master << routing::MasterClient{QString::fromLatin1(id), true, {}};
    g.generate = [holding](quint32 seed) { return StatementMaker(seed, holding).make(); };
    g.command = holding ? MnuSplitfilesHold : MnuSplitfilesTrn;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Client Id :  ", 6); };
    g.cutEnd = [holding](const QByteArray& in, qsizetype cut) { return cutEnd(in, cut, holding ? 11 : 13); };
    g.ownFile = [](const QString& prefix, const QString& id) {
        const QByteArray name = split_special::kelvaraIdName(id.toLatin1());
        // An id that is no number has no file of its own: the local file.
        return name.isEmpty() ? prefix + QStringLiteral("_LOCAL.PRN")
                              : prefix + u'_' + QString::fromLatin1(name) + QStringLiteral(".TXT");
    };
    return g;
}

const routing::RegisterGrammar holding([] { return grammar("kelvara_holding", true); });
const routing::RegisterGrammar transaction([] { return grammar("kelvara_transaction", false); });

}  // namespace
