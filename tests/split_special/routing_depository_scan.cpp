// The routing grammars of the character-scan depository reports: the KPX holding (label as the
// last of the 587 characters after a form feed), and the KPX confirmation and the newer CDSL
// statement (two labels), whose pages are printed as in page_report_file.h. The holding's pages
// carry their owner's marker on every line; a line of a page's head above the label at its
// place may hold the label (a label later in a page is a report of another shape); mutated as
// real files go wrong: pages without a label, blank codes, a lead page before the first label,
// a label before its place (its page nobody's where the input ends before that place), a short
// page, a page starting with a line end, pages glued without their form feed (a wrong format
// at the glued page's label), no form feed at the end, text after the last page, a file cut
// inside the last label's code (its page is nobody's).
#include "split/page_report_file.h"
#include "split_special/depository_scan.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004", "Z00009"};

// B0000 and A000 begin B00002's and A00001's codes and no file names them: a code cut short
// that is read as theirs sends its text to their files.
QList<routing::MasterClient> depositoryMaster() {
    return {{QStringLiteral("A00001"), true, {}},
            {QStringLiteral("B00002"), true, QStringLiteral("G1")},
            {QStringLiteral("C00003"), false, QStringLiteral("G1")},
            {QStringLiteral("D00004"), true, {}},
            {QStringLiteral("B0000"), true, {}},
            {QStringLiteral("A000"), true, QStringLiteral("G1")}};
}

enum class Kind { Holding, Confirmation, Cdsl };

class DepositoryPrintFile {
public:
    DepositoryPrintFile(Kind kind, quint32 seed) : kind_(kind), r_(seed) {}

    QByteArray make() {
        if (chance(10)) {  // a page before the first label: nobody's
            out_ += key() + " SUMMARY OF THE RUN " + marker(routing::NoOwner, ++serial_) + "\r\n";
            out_ += "  TOTAL " + marker(routing::NoOwner, ++serial_) + "\r\n\f";
        }
        const int pages = 1 + int(r_.bounded(7u));
        for (int p = 0; p < pages; ++p)
            page(p == 0, p == pages - 1);
        // Text after the last page (a last page cut inside its label's code is one of the
        // check's cuts).
        if (chance(10)) {
            out_ += key() + " END " + marker(owner_, ++serial_) + "\r\n";
            out_ += "  CARRIED " + marker(owner_, ++serial_) + "\r\n";
        }
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    QByteArray key() const {
        return kind_ == Kind::Holding ? "HOLD1" : kind_ == Kind::Confirmation ? "CONF1" : "CDSL1";
    }

    QByteArray label(const QByteArray& code) {
        switch (kind_) {
        case Kind::Holding:
            return "CLIENT : " + code.leftJustified(6);
        case Kind::Confirmation:
            return "Client : " + code.leftJustified(6);
        case Kind::Cdsl:
            if (chance(50))
                return "BO ID:" + ("120109" + code.rightJustified(12)).right(18);
            return "Client ID :" + code.rightJustified(9);
        }
        return {};
    }

    void page(bool first, bool last) {
        QByteArray text;
        const bool lineEndFirst = !first && chance(10);
        if (lineEndFirst)
            text += " \r\n";
        // A page without its label continues the client before it.
        const bool labelled = first || owner_.isEmpty() || !chance(15);
        QByteArray code;
        const QByteArray before = owner_.isEmpty() ? routing::NoOwner : owner_;
        // After a lost form feed the page is text of the page before: its label too.
        const bool afterFeed = out_.isEmpty() || out_.endsWith('\f');
        const bool glued = !afterFeed;
        if (labelled) {
            code = kCodes[r_.bounded(5u)];
            if (chance(8))
                code = "      ";  // a blank code names nobody
            if (!glued)
                owner_ = code.trimmed().isEmpty() ? routing::NoOwner : code;
        }
        // Above the label, a line may also go to the client before: a cut of the input before
        // the label leaves it text after the last page. After a form feed only the label names
        // its owner: a cut that takes it away (or cuts it inside its code) leaves it nobody's.
        // The label as characters 580-587 after the form feed, or before its place: where the
        // input ends before that place (a cut), the page is nobody's.
        const qsizetype place = !first && chance(10) ? 100 + qsizetype(r_.bounded(460u)) : 579;
        const bool beforePlace = labelled && !first && !glued && place != 579;
        const QByteArray maybeNobody = beforePlace ? QByteArray("+") + routing::NoOwner : QByteArray();
        auto own = [&] {
            return beforePlace ? marker(QList<QByteArray>{owner_, routing::NoOwner}, ++serial_) : marker(owner_, ++serial_);
        };
        auto head = [&] {
            if (!labelled || glued)
                return marker(owner_, ++serial_);
            return afterFeed ? routing::headMarker(before + '+' + owner_ + maybeNobody, ++serial_)
                             : marker(QList<QByteArray>{before, owner_}, ++serial_);
        };
        text += key() + " DEPOSITORY PARTICIPANT STATEMENT " + head() + "\r\n";
        if (!first) {
            // Above the label at its place, a head line holding the label again (not after a
            // short page, whose look-ahead would hold it before that place). It names the
            // page's own client: an input cut before the label at its place ends with it as
            // a label before its place, which is taken where it stands.
            if (labelled && place == 579 && !shortBefore_ && chance(10))
                text += "  TRANSFER ENTRY " + label(code) + " " + head() + "\r\n";
            const QByteArray m = head();
            const qsizetype pad = place - text.size() - m.size() - 3;
            if (labelled && pad > 0)
                text += QByteArray(pad, '-') + " " + m + "\r\n";
            else if (!labelled && !chance(30))  // else a short page, read with the next one
                text += QByteArray(600, '=') + " " + m + "\r\n";
        }
        shortBefore_ = !first && !labelled && !text.contains(QByteArray(600, '='));
        if (labelled)
            text += label(code) + " " + own() + "\r\n";
        const int rows = 1 + int(r_.bounded(4u));
        // A page labelled before its place runs past the place: the whole file's look-ahead
        // ends inside it.
        for (int i = 0; i < rows || (beforePlace && text.size() < 640); ++i)
            text += "  INE002A01018  RELIANCE IND   100 " + own() + "\r\n";
        text += "                    Page 1 " + own() + "\r\n";
        // Now and then the form feed is missing, and the next page is glued to this one.
        if (last ? !chance(30) : !chance(5))
            text += "\f";
        out_ += text;
    }

    Kind kind_;
    QRandomGenerator r_;
    QByteArray out_;
    QByteArray owner_;
    int serial_ = 0;
    bool shortBefore_ = false;  // the page before is a short one
};

routing::Grammar grammar(const char* name, Kind kind, golden::Command command) {
    routing::Grammar g;
    g.name = QString::fromLatin1(name);
    g.master = depositoryMaster();
    g.generate = [kind](quint32 seed) { return DepositoryPrintFile(kind, seed).make(); };
    g.command = std::move(command);
    g.codeFields = [](const QByteArray& input) { return page_report::codeFields(input, page_report::holdingLayout()); };
    g.pageStartDrop = true;
    g.cutEnd = [](const QByteArray& input, qsizetype cut) {
        return page_report::cutEnd(input, cut, page_report::holdingLayout());
    };
    return g;
}

// The confirmation and CDSL statements as real reports print their pages (see
// page_report_file.h).
routing::Grammar pageGrammar(const char* name, page_report::Layout (*layout)(), golden::Command command) {
    routing::Grammar g;
    g.name = QString::fromLatin1(name);
    g.master = depositoryMaster();
    QList<QByteArray> codes;
    for (const char* c : kCodes)
        codes << c;
    g.generate = [layout, codes](quint32 seed) { return page_report::PrintFile(layout(), seed, codes, true).make(); };
    g.command = std::move(command);
    g.codeFields = [layout](const QByteArray& input) { return page_report::codeFields(input, layout()); };
    g.pageStartDrop = !layout().wholePages;
    g.cutEnd = [layout](const QByteArray& input, qsizetype cut) { return page_report::cutEnd(input, cut, layout()); };
    return g;
}

const routing::RegisterGrammar holding([] { return grammar("holding_49c", Kind::Holding, MnuSplitfilesDmat49C); });
const routing::RegisterGrammar confirmation([] {
    return pageGrammar("confirmation_38c", page_report::confirmationLayout, MnuSplitfilesDmatCnf);
});
const routing::RegisterGrammar cdsl([] { return pageGrammar("new_cdsl", page_report::newCdslLayout, MnuSplitfilesWJ); });

}  // namespace
