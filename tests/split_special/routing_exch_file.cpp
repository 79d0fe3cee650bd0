// The routing grammars of the exchange trade files: NSE TRADE.CSV lines naming one or two
// parties (or none, "0"), and BSE TR records of two lines. Each line carries the marker of the
// clients it belongs to; mutated as real files go wrong (an empty line before more trades or
// before blank lines only, a line feed alone as line end, a short line, a record cut short, a
// code with path characters, no final line end).
#include "split_special/exch_file.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"A1", "B22", "C333", "D4444"};

class TradeFileMaker {
public:
    explicit TradeFileMaker(quint32 seed) : r_(seed) {}

    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    QByteArray code() { return kCodes[r_.bounded(4u)]; }
    int serial() { return ++serial_; }

    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    // How a file ends: plainly, with blank lines after an empty one, with more trades after an
    // empty line, without its last line end.
    QByteArray finish(const QByteArray& more) {
        if (chance(10)) {
            line("");
            line(chance(50) ? QByteArray("   ") : QByteArray());
        } else if (chance(5)) {
            line("");
            line(more);
        }
        if (chance(10) && out_.endsWith("\r\n"))
            out_.chop(2);
        return out_;
    }
    // A line feed alone in place of a line's CR LF.
    void joinSomewhere() {
        const qsizetype at = out_.indexOf("\r\n", qsizetype(r_.bounded(quint32(out_.size()))));
        if (at > 0)
            out_.remove(at, 1);
    }

private:
    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
};

QByteArray nseCsv(quint32 seed) {
    TradeFileMaker m(seed);
    auto trade = [&] {
        QByteArray first = m.chance(20) ? QByteArray(m.chance(50) ? " 0 " : "0") : m.code();
        QByteArray second = m.chance(40) ? QByteArray("0") : m.code();
        QList<QByteArray> owners;
        if (first.trimmed() != "0")
            owners << first;
        if (second != "0" || owners.isEmpty())
            owners << second;
        QByteArray firstField = first;
        if (first.trimmed() != "0" && m.chance(10))
            firstField = "CM/" + first;
        if (first.trimmed() != "0" && m.chance(5))
            firstField = " " + first + " ";
        if (m.chance(3)) {
            firstField = first.trimmed() == "0" ? first : QByteArray("..\\") + first;
            if (first.trimmed() != "0")
                owners = {routing::NoOwner};  // its own name is refused: the local file
            if (second != "0" && first.trimmed() != "0")
                owners << second;
        }
        QByteArray l = "1" + QByteArray::number(m.serial()) + ",11,RELIANCE,EQ,RELIANCE IND,0,1,1," + firstField +
                       ",1," + second + ",100,2450.50," + marker(owners, m.serial());
        if (m.chance(2))
            l = "9,11,SHORT,EQ," + marker(owners, m.serial());
        return l;
    };
    const int lines = 3 + int(QRandomGenerator(seed).bounded(20u));
    for (int i = 0; i < lines; ++i)
        m.line(trade());
    if (m.chance(5))
        m.joinSomewhere();
    return m.finish(trade());
}

QByteArray bseTr(quint32 seed) {
    TradeFileMaker m(seed);
    auto record = [&](bool cutShort) {
        const QByteArray c = m.code();
        const QByteArray field = m.chance(15) ? "XY/" + c : c;
        // The client field is 9; the marker stands before it, in field 8.
        const QByteArray out = "1|20040102|500209|INFOSYS|S|50|1500.25|2|" + marker(c, m.serial()) + "|" + field + "|X";
        m.line(out);
        if (!cutShort)
            m.line("CONT|" + marker(c, m.serial()));
    };
    const int records = 2 + int(QRandomGenerator(seed).bounded(12u));
    for (int i = 0; i < records; ++i)
        record(false);
    if (m.chance(5))
        record(true);
    return m.finish("1|20040102|500209|INFOSYS|S|50|1500.25|2|" + marker(QByteArray("A1"), m.serial()) + "|A1|X");
}

// The last line a cut input holds (its line end, CR LF or a line feed alone, cut away).
QByteArrayView lastLine(const QByteArray& input, qsizetype cut) {
    QByteArrayView part = QByteArrayView(input).first(cut);
    if (part.endsWith('\n'))
        part.chop(1);
    if (part.endsWith('\r'))
        part.chop(1);
    const qsizetype start = part.lastIndexOf('\n') + 1;
    return part.sliced(start);
}

// A trade file is read a line at a time: it may end after any line. A BSE TR record is two
// lines: a file that ends after a record's first line ends inside it.
routing::Grammar::CutEnd tradeCutEnd(const QByteArray&, qsizetype) { return routing::Grammar::CutEnd::Split; }
routing::Grammar::CutEnd recordCutEnd(const QByteArray& input, qsizetype cut) {
    return lastLine(input, cut).startsWith("1|") ? routing::Grammar::CutEnd::CutShort
                                                 : routing::Grammar::CutEnd::Split;
}

routing::Grammar grammar(const char* name, QByteArray (*generate)(quint32), golden::Command command,
                         const char* extension, routing::Grammar::CutEnd (*cutEnd)(const QByteArray&, qsizetype)) {
    routing::Grammar g;
    g.name = QString::fromLatin1(name);
    // No master is consulted: these only say whose file is whose.
    for (const char* c : kCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.master << routing::MasterClient{QStringLiteral("0"), true, {}};
    g.generate = generate;
    g.command = std::move(command);
    g.flagsMatter = false;
    g.cutEnd = cutEnd;
    const QString ext = QString::fromLatin1(extension);
    g.ownFile = [ext](const QString& prefix, const QString& code) { return prefix + u'_' + code + ext; };
    return g;
}

const routing::RegisterGrammar nse([] { return grammar("exch_file_nse_csv", nseCsv, MnuSplitfilesNSECSV, ".CSV", tradeCutEnd); });
const routing::RegisterGrammar bse([] { return grammar("exch_file_bse_tr", bseTr, MnuSplitfilesBSETR, ".001", recordCutEnd); });

}  // namespace
