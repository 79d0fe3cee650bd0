#include "html/statements.h"

#include "frame/amount.h"
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/layout_store.h"
#include "html/layout_writer.h"
#include "html/statement_cells.h"
#include "platform/text.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace html {

namespace {

constexpr int kDetailK = 12;
constexpr int kTotalK = 9;
constexpr QByteArrayView kPattern2 = "##,##,##0.00";

// A field of the line, columns counted from 1; n = 0 stands for an empty text.
struct Cols {
    int col = 0;
    int n = 0;
};

QByteArrayView cols(QByteArrayView line, Cols c) { return c.n ? text::fieldView(line, c.col, c.n) : QByteArrayView(); }
Cols span(int from, int to) { return {from, to - from + 1}; }
// Whether column col (counted from 1) holds c: the one-character markers, tested on every line.
bool charAt(QByteArrayView line, qsizetype col, char c) { return line.size() >= col && line[col - 1] == c; }

// A block of template lines built in one buffer, each ended by CR LF, each cell template cut
// once per run.
class Rows {
public:
    explicit Rows(ConvertRun& run) : run_(run) {}

    void slot(int set, int i) {
        put(run_.slot(set, i));
        put(kLineEnd);
    }
    // The slot filled with print-file text, escaped.
    void fill(int set, int i, QByteArrayView text, int k) {
        const Cut& c = cut(set, i, k);
        put(c.head);
        putEscaped(text);
        put(c.tail);
        put(kLineEnd);
    }
    // The slot filled with an amount of the field (its value returned).
    amount::Fixed fillAmount(int set, int i, QByteArrayView field, int places, int k) {
        QByteArrayView shown;
        const amount::Fixed a = statementAmount(field, places, &shown, &value_);
        fillDigits(set, i, shown, k);
        return a;
    }
    // The slot filled with a quantity field's plain number.
    void fillQuantity(int set, int i, QByteArrayView field, int k) {
        value_.resize(0);
        appendPlainQuantity(value_, field);
        fillDigits(set, i, value_, k);
    }
    // The slot filled with digits of the program's own.
    void fillDigits(int set, int i, QByteArrayView digits, int k) {
        const Cut& c = cut(set, i, k);
        put(c.head);
        put(digits);
        put(c.tail);
        put(kLineEnd);
    }
    void write() {
        run_.writeRowBlock(QByteArray::fromRawData(buf_.constData(), used_));
        used_ = 0;
    }

private:
    static constexpr QByteArrayView kLineEnd = "\r\n";

    // A template around the place of its value.
    struct Cut {
        QByteArrayView head, tail;
    };

    // A row is some forty short pieces: each copied straight into the buffer.
    void put(QByteArrayView v) {
        if (v.isEmpty())
            return;
        room(v.size());
        std::memcpy(buf_.data() + used_, v.data(), size_t(v.size()));
        used_ += v.size();
    }
    void putEscaped(QByteArrayView text) {
        room(5 * text.size());
        used_ = escapeInto(buf_.data() + used_, text) - buf_.data();
    }
    void room(qsizetype n) {
        if (buf_.size() - used_ < n)
            buf_.resize(qMax(2 * buf_.size(), used_ + n + 4096));
    }
    // Where the value goes: the cell rule's cut (5 when the template cannot take a value).
    const Cut& cut(int set, int i, int k) {
        auto& cuts = cuts_[set];
        if (cuts.size() <= size_t(i))
            cuts.resize(size_t(i) + 1);
        std::optional<Cut>& c = cuts[size_t(i)];
        if (!c) {
            const QByteArrayView t = run_.slot(set, i);
            // As a filled cell: the head, the value, the template's last k (5 for a template
            // too short).
            c = Cut{t.first(cellHead(t, k)), t.last(k)};
        }
        return *c;
    }

    ConvertRun& run_;
    QByteArray buf_;
    qsizetype used_ = 0;
    QByteArray value_;  // a number cell's text, made before its slot is cut
    std::array<std::vector<std::optional<Cut>>, 2> cuts_;
};

// The frame of a statement converter with its two template sets.
ConverterSpec makeSpec(const char* detailSql, int detailSlots, const char* totalSql, int totalSlots) {
    ConverterSpec s;
    s.loop = Loop::ReadThenTest;
    s.templatesAt = TemplatesAt::BeforePrefix;
    s.formatTests = split::TestE | split::TestB | split::TestA;
    s.pageDate = PageDate::RunDay;
    s.statusAt = StatusAt::ClientStart;
    s.templates = {{{detailSql, detailSlots, "Detail Record Not Found"},
                    {totalSql, totalSlots, "FinTotal Record Not Found"}}};
    return s;
}

// At a "DATE :" line: the first report-head values from it, then the line after it, which
// must end with the report number, gives the second ones and becomes the current line.
struct HeadCols {
    Cols first[2];
    Cols second[3];
    bool secondMiddleFromDateLine = false;
};

void takeReportHead(ConvertRun& run, QByteArray& line, ReportHead& head, const HeadCols& c) {
    head.first[0] = cols(line, c.first[0]).toByteArray();
    head.first[1] = cols(line, c.first[1]).toByteArray();
    head.first[2].clear();
    const QByteArray dateLine = line;
    line = run.readLine();
    for (QByteArray& v : head.second)
        v.clear();
    run.testReportNo(line);
    for (int i = 0; i < 3; ++i)
        head.second[i] = cols(i == 1 && c.secondMiddleFromDateLine ? QByteArrayView(dateLine) : QByteArrayView(line),
                              c.second[i])
                             .toByteArray();
}

// At a client line: the lookup, and for a new page of a flagged client its head. True when
// the head was written.
bool startStatementClient(ConvertRun& run, ReportHead& head, QByteArrayView code, QByteArrayView name,
                          const char* codeWord, const char* nameWord,
                          void (*columnHeader)(PageFiles&, const QString&)) {
    run.startClient(code);
    if (!run.startPage())
        return false;
    const QByteArray title =
        "Report No." + text::toLatin1(run.rs.ReportNo) + codeWord + code.toByteArray() + nameWord + name.toByteArray();
    writeStatementHead(run.pages, run.page(), title, text::toLatin1(run.rs.FirmName), head, code, name,
                       columnHeader);
    return true;
}

// What a statement converter keeps through its run: the report head and the row block, made
// at the first row (the run starts after the converter).
class StatementRun {
protected:
    Rows& rowsOf(ConvertRun& run) {
        if (!rows_)
            rows_.emplace(run);
        return *rows_;
    }

    std::optional<Rows> rows_;
    ReportHead head_;
};

// ---- confirmation, delivery and outstanding statements ---------------------------------

const ConverterSpec k444849 =
    makeSpec("Select * from contract where left(L2,3)='44D' ORDER BY L2", 12,
             "Select * from contract where left(L2,3)='44F' order by L2", 11);

HeadCols headCols444849(const QString& reportNo) {
    if (reportNo == QLatin1String("48"))
        return {{span(1, 30), span(43, 92)}, {span(1, 25), {}, span(117, 132)}};
    if (reportNo == QLatin1String("49"))
        return {{span(1, 28), span(30, 61)}, {span(1, 25), span(62, 93), span(117, 132)}, true};
    return {{span(1, 30), span(31, 68)}, {span(1, 25), span(27, 61), span(65, 80)}};
}

// What a row's cell shows.
enum class Cell { Text, Plain, Amount2, Amount4, ScriptCode, ScriptName };
struct RowCell {
    Cell kind;
    Cols at;
    bool summed8 = false;
    bool summed9 = false;
};

using RowShape = std::array<RowCell, 9>;  // slots 1 to 9

const RowShape kColumn24Row{{{Cell::Text, span(1, 6)},
                             {Cell::Text, span(8, 19)},
                             {Cell::Text, span(21, 26)},
                             {Cell::Plain, span(28, 33)},
                             {Cell::Amount2, span(35, 42)},
                             {Cell::Amount2, span(44, 50)},
                             {Cell::Amount2, span(52, 59)},
                             {Cell::Amount2, span(61, 71), true},
                             {Cell::Amount2, span(73, 80), false, true}}};
const RowShape kColumn4Row{{{Cell::ScriptCode, {}},
                            {Cell::ScriptName, {}},
                            {Cell::Text, span(1, 6)},
                            {Cell::Plain, span(8, 17)},
                            {Cell::Amount4, span(19, 30)},
                            {Cell::Amount4, span(32, 42)},
                            {Cell::Amount4, span(44, 55)},
                            {Cell::Amount2, span(57, 71), true},
                            {Cell::Amount2, span(73, 80), false, true}}};

class Statement444849 : StatementRun {
public:
    void pass(ConvertRun& run, QByteArray& line) {
        if (text::fieldIs(line, 1, "DATE :"))
            takeReportHead(run, line, head_, headCols444849(run.rs.ReportNo));
        if (text::fieldIs(line, 1, "TRANS.")) {
            for (int i = 0; i < 4; ++i)
                line = run.readLine();
            client(run, line);
        }
        if (text::fieldIs(line, 1, "-CODE-")) {
            for (int i = 0; i < 3; ++i)
                line = run.readLine();
            client(run, line);
        }
        if (charAt(line, 24, '/')) {
            row(run, line, kColumn24Row);
            scriptCode_.clear();
            scriptName_.clear();
        }
        if (text::fieldIs(line, 1, "SCRIPT")) {
            scriptCode_ = text::fieldView(line, 10, 6).toByteArray();
            scriptName_ = text::fieldView(line, 17, 12).toByteArray();
        }
        if (charAt(line, 4, '/'))
            row(run, line, kColumn4Row);
        if (text::fieldIs(line, 1, "** CLIENT TOTAL **")) {
            if (run.flagged()) {
                Rows& rows = rowsOf(run);
                for (int i = 0; i < 10; ++i) {
                    if (i == 4)
                        rows.fillDigits(1, i, amount::formatPattern(sum8_, kPattern2), kTotalK);
                    else if (i == 5)
                        rows.fillDigits(1, i, amount::formatPattern(sum9_, kPattern2), kTotalK);
                    else
                        rows.slot(1, i);
                }
                rows.write();
            }
            sum8_ = sum9_ = {};
        }
    }

private:
    void client(ConvertRun& run, QByteArrayView line) {
        const bool labelled = text::fieldIs(line, 1, "CLIENT");
        run.failIfCodeCutShort(line, labelled ? 10 : 1, 6);
        const QByteArrayView code = text::fieldView(line, labelled ? 10 : 1, 6);
        const QByteArrayView name = labelled ? text::fieldView(line, 17, 40) : text::fieldView(line, 8, 40);
        // Sums belong to one client: another client's code starts them again.
        const QByteArray trimmed = text::trimBlanks(code);
        if (trimmed != lastCode_) {
            sum8_ = sum9_ = {};
            lastCode_ = trimmed;
        }
        if (startStatementClient(run, head_, code, name, " OF CLIENT CODE=", " NAME=", Head44))
            sum8_ = sum9_ = {};
    }

    void row(ConvertRun& run, QByteArrayView line, const RowShape& shape) {
        const bool write = run.flagged();
        Rows& rows = rowsOf(run);
        if (write)
            rows.slot(0, 0);
        for (int i = 0; i < int(shape.size()); ++i) {
            const RowCell& c = shape[i];
            switch (c.kind) {
            case Cell::Text:
                if (write)
                    rows.fill(0, i + 1, cols(line, c.at), kDetailK);
                break;
            case Cell::ScriptCode:
            case Cell::ScriptName:
                if (write)
                    rows.fill(0, i + 1, c.kind == Cell::ScriptCode ? scriptCode_ : scriptName_, kDetailK);
                break;
            case Cell::Plain:
                if (write)
                    rows.fillQuantity(0, i + 1, cols(line, c.at), kDetailK);
                break;
            case Cell::Amount2:
            case Cell::Amount4: {
                const int places = c.kind == Cell::Amount2 ? 2 : 4;
                const amount::Fixed a = write ? rows.fillAmount(0, i + 1, cols(line, c.at), places, kDetailK)
                                              : statementAmount(cols(line, c.at), places);
                if (c.summed8)
                    sum8_ += a;
                if (c.summed9)
                    sum9_ += a;
                break;
            }
            }
        }
        if (!write)
            return;
        rows.slot(0, 10);
        rows.write();
    }

    QByteArray scriptCode_, scriptName_;
    QByteArray lastCode_;
    amount::Fixed sum8_, sum9_;
};

// ---- sauda summary ---------------------------------------------------------------------

const ConverterSpec k45 = makeSpec("Select * from contract where left(L2,3)='45D' ORDER BY L2", 16,
                                   "Select * from contract where left(L2,3)='45F' order by L2", 13);
const HeadCols kHeadCols45{{span(1, 30), span(31, 96)}, {span(1, 25), span(28, 59), span(65, 80)}};

using Row45 = std::array<Cols, 13>;  // slots 1 to 13
const Row45 kUndatedRow{span(7, 12),   span(14, 25),  Cols{},         span(31, 36), span(38, 47),
                        span(48, 59),  span(61, 66),  span(68, 77),   span(79, 89), span(91, 96),
                        span(98, 108), span(110, 119), span(122, 132)};
const Row45 kDatedRow{span(7, 12),   span(14, 25),   span(27, 34),  span(37, 42), span(43, 51),
                      span(52, 63),  span(64, 70),   span(71, 79),  span(80, 91), span(92, 98),
                      span(99, 110), span(111, 119), span(120, 132)};
const std::array<Cols, 4> kTotal45{span(50, 63), span(78, 91), span(97, 110), span(118, 131)};

QByteArray boldRow(QByteArrayView prefix, QByteArrayView text) {
    return "<tr><td colspan = '14'><B> " + prefix.toByteArray() + escaped(text) + "</B></td></tr>";
}

class SaudaSummary : StatementRun {
public:
    void pass(ConvertRun& run, QByteArray& line) {
        if (text::fieldIs(line, 1, "DATE :"))
            takeReportHead(run, line, head_, kHeadCols45);
        if (text::fieldIs(line, 7, "SCRIPT")) {
            for (int i = 0; i < 4; ++i)
                line = run.readLine();
            run.failIfCodeCutShort(line, 1, 6);
            startStatementClient(run, head_, text::fieldView(line, 1, 6), text::fieldView(line, 7, 40),
                                 " of Client Code=", " Name=", Head45);
        }
        const bool dated = charAt(line, 29, '/');
        if (!charAt(line, 1, '*') && !dated &&
            (charAt(line, 43, '.') || charAt(line, 57, '.') || charAt(line, 106, '.') ||
             charAt(line, 130, '.')))
            row(run, line, kUndatedRow);
        if (dated)
            row(run, line, kDatedRow);
        if (text::fieldIs(line, 1, "* CLIENT TOTAL *") && run.flagged()) {
            Rows& rows = rowsOf(run);
            for (int i = 0; i < 10; ++i) {
                if (i >= 4 && i <= 7)
                    rows.fill(1, i, cols(line, kTotal45[i - 4]), kTotalK);
                else
                    rows.slot(1, i);
            }
            rows.write();
        }
        if (text::fieldIs(line, 1, "* NET TURNOVER *")) {
            QList<QByteArray> block;
            if (charAt(line, 32, '.')) {
                if (!run.flagged())
                    return;
                block << boldRow({}, line);
                // The turnover line may be the report's last: the block ends with it.
                if (!run.atEnd()) {
                    line = run.readLine();
                    block << boldRow({}, line);
                }
            } else {
                // The turnover line may be the report's last; once its figures begin, the
                // block's three lines must come whole.
                if (run.atEnd())
                    return;
                line = run.readLine();
                if (!run.flagged()) {
                    // The block's lines are there for every client, whether or not his page is
                    // written; without a page the last two are examined as any other line.
                    QByteArray second = run.readLine();
                    QByteArray third = run.readLine();
                    run.handBack({std::move(second), std::move(third)});
                    return;
                }
                block << boldRow("* NET TURNOVER * ", line);
                // Cut short before the market turnover: the net turnover read is still his.
                for (int i = 0; i < 2; ++i)
                    line = run.readWhole([&] { writeTurnover(run, block); });
                block << boldRow("* MKT TURNOVER * ", line);
            }
            writeTurnover(run, block);
        }
    }

private:
    static void writeTurnover(ConvertRun& run, QList<QByteArray>& block) {
        block << run.slot(1, 9) << run.slot(1, 10) << run.slot(1, 11);
        run.writeRows(block);
    }

    void row(ConvertRun& run, QByteArrayView line, const Row45& shape) {
        if (!run.flagged())
            return;
        Rows& rows = rowsOf(run);
        rows.slot(0, 0);
        for (int i = 0; i < int(shape.size()); ++i)
            rows.fill(0, i + 1, cols(line, shape[i]), kDetailK);
        rows.slot(0, 14);
        rows.write();
    }

};

}  // namespace

void Htm444849(RunState& rs, Ui& ui) {
    Statement444849 s;
    runConverter(rs, ui, k444849, [&s](ConvertRun& run, QByteArray& line) { s.pass(run, line); });
}

void Htm45(RunState& rs, Ui& ui) {
    SaudaSummary s;
    runConverter(rs, ui, k45, [&s](ConvertRun& run, QByteArray& line) { s.pass(run, line); });
}

}  // namespace html
