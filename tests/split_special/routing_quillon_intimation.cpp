// The routing grammar of the Quillon client intimation: the report head (nobody's), then each
// client's letters, every letter line carrying its client's marker, mutated as real files go
// wrong (a letter end without its form feed, a bracket line the count misses or that holds two
// brackets, a letter without its bracket line, a client again after another).
#include "split_special/quillon_intimation.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004"};

class QuillonPrintFile {
public:
    explicit QuillonPrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        const int letters = 1 + int(r_.bounded(6u));
        for (int n = 0; n < letters; ++n)
            letter();
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    void head() {
        line("                      QUILLON DEPOSITORY SERVICES LIMITED");
        for (int i = 2; i <= 11; ++i)
            line("  HEAD LINE " + QByteArray::number(i));
    }

    void letter() {
        head();
        // A blank code in the brackets: nobody's letter.
        const bool blank = chance(6);
        const QByteArray code = blank ? routing::NoOwner : QByteArray(kCodes[r_.bounded(4u)]);
        auto owned = [&](const QByteArray& start, const QByteArray& end = {}) {
            line(start + " " + marker(code, ++serial_) + end);
        };
        line("  To,");
        owned("  We write to");
        if (!chance(8)) {
            QByteArray lead = chance(10) ? QByteArray(8, ' ') : QByteArray("  ");
            const QByteArray field = blank ? QByteArray(6, ' ') : code;
            QByteArray bracket = chance(8) ? "[x] [" + field + "] " : "[" + field + "] ";
            line(lead + "Name " + marker(code, ++serial_) + " Client Id : " + bracket);
        }
        const int body = 1 + int(r_.bounded(4u));
        for (int i = 0; i < body; ++i)
            owned("  INE002A01018  RELIANCE IND     100 EXECUTED");
        owned(" AUTHORISED SIGNATORY", chance(10) ? QByteArray() : QByteArray("\f"));
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
};

routing::Grammar quillonIntimation() {
    routing::Grammar g;
    g.name = QStringLiteral("quillon_intimation");
    // No master is consulted: these only say whose file is whose.
    for (const char* c : kCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return QuillonPrintFile(seed).make(); };
    g.command = MnuSplitfilesDmat;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Client Id : [", 6); };
    return g;
}

const routing::RegisterGrammar registered(quillonIntimation);

}  // namespace
