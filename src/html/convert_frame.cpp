#include "html/convert_frame.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "html/contract_firm_name.h"
#include "html/fo_bill.h"
#include "html/normal_bill.h"
#include "html/party_ledger.h"
#include "html/equity_contract.h"
#include "html/fo_contract.h"
#include "html/layout_store.h"
#include "html/statements.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/client_files.h"

#include <cstring>

namespace html {

namespace {

// Loads both arrays; false when a set before the prefix dialog is missing (the run ends).
bool loadTemplates(RunState& rs, Ui& ui, const ConverterSpec& spec, Templates& out) {
    for (std::size_t s = 0; s < spec.templates.size(); ++s) {
        const TemplateSet& set = spec.templates[s];
        out[s] = QList<QByteArray>(set.size);
        if (!set.sql)
            continue;
        if (!openLayoutSet(rs, QLatin1String(set.sql))) {
            ui.msgBox(QLatin1String(set.missing));
            if (spec.templatesAt == TemplatesAt::BeforePrefix)
                return false;
            continue;
        }
        dao::Recordset& c = *rs.ContractRs;
        for (rs.LoopIndex = 0; !c.eof(); c.moveNext(), ++rs.LoopIndex) {
            if (rs.LoopIndex >= set.size)
                throw AppError(err::SubscriptRange);
            out[s][rs.LoopIndex] = text::toLatin1(c.value(QStringLiteral("L1")).toString());
        }
    }
    return true;
}

// Whether a form feed stands among a line's control sequences as a command of its own (a
// parameter byte of 12, as ESC 3 12 sets the line spacing, is none).
bool formFeedAmong(QByteArrayView controls) {
    for (qsizetype at = 0; at < controls.size();) {
        const qsizetype n = qMax<qsizetype>(1, printer::controlLength(controls, at));
        if (n == 1 && controls[at] == '\f')
            return true;
        at += n;
    }
    return false;
}

bool isDateChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == ' ';
}

}  // namespace

std::optional<QString> pageDateText(QByteArrayView date) {
    QByteArray out;
    for (char c : date) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || QByteArrayView("\\/:*?\"<>|").contains(c))
            continue;
        if (!isDateChar(c))
            return std::nullopt;
        out += c;
    }
    if (text::trimBlanks(QByteArrayView(out)).isEmpty())
        return std::nullopt;
    return QString::fromLatin1(out);
}

// ---- ConvertRun ------------------------------------------------------------------------

ConvertRun::ConvertRun(split::SplitRun& r, const ConverterSpec& spec, const Templates& templates)
    : run(r), rs(r.rs), ui(r.ui), pages(r), spec_(spec), templates_(templates),
      runDay_(r.rs.runDate().toString(QStringLiteral("ddMMyyyy"))) {}

void leadingPrinterBytesOff(QByteArray& line) {
    const qsizetype n = printer::textStart(line);
    if (n > 0)
        line.remove(0, n);
}

// A line handed back was read here already: taking its printer bytes off again changes nothing.
QByteArray ConvertRun::readLine() {
    QByteArray l = run.readLine();
    leadingPrinterBytesOff(l);
    return l;
}

QByteArray ConvertRun::readWhole(const std::function<void()>& beforeEnd) {
    if (atEnd())
        beforeEnd();
    return readLine();
}

void ConvertRun::next(QByteArray& line) {
    run.readNext(line);
    pageBegins_ = formFeedAmong(printer::controlsOf(line));
    leadingPrinterBytesOff(line);
}

void ConvertRun::handBack(const QList<QByteArray>& lines) {
    QByteArray back;
    for (const QByteArray& l : lines)
        text::appendLine(back, l);
    run.giveBack(back);
}

void ConvertRun::testReportNo(QByteArrayView line) const {
    if (line.last(qMin<qsizetype>(2, line.size())) != text::toLatin1(rs.ReportNo))
        throw AppError(err::WrongFormat);
}

QByteArray ConvertRun::fill(int set, int i, const Value& v, int k) const {
    return fillCell(templates_[set][i], v.html(), k);
}

QByteArray ConvertRun::row(int set, int first, int last, std::initializer_list<Cell> cells, int k) {
    // Room for the longest the row can be (every value character an entity), then written in
    // place: one allocation a row.
    qsizetype room = 0;
    for (int i = first; i <= last; ++i)
        room += templates_[set][i].size() + 2;
    for (const Cell& c : cells)
        room += c.text.size() * (c.markup ? 1 : 5);
    QByteArray block(room, Qt::Uninitialized);
    char* out = block.data();
    auto put = [&out](QByteArrayView bytes) {
        if (bytes.isEmpty())
            return;
        std::memcpy(out, bytes.data(), size_t(bytes.size()));
        out += bytes.size();
    };
    const Cell* c = cells.begin();
    for (int i = first; i <= last; ++i) {
        const QByteArray& tpl = templates_[set][i];
        if (c != cells.end() && c->slot == i) {
            const QByteArrayView t(tpl);
            const qsizetype n = cellHead(t, k);
            put(t.first(n));
            if (c->markup)
                put(c->text);
            else
                out = escapeInto(out, c->text);
            put(t.last(k));
            ++c;
        } else {
            put(tpl);
        }
        put("\r\n");
    }
    block.truncate(out - block.data());
    return block;
}

void ConvertRun::refuse(const QByteArray& code) {
    run.appendLine(split::missingCodeLog(rs), code + QByteArrayLiteral("  Code Not Enter in Master.."));
}

void ConvertRun::ownerless() {
    if (clientSeen_ || ownerlessLogged_)
        return;
    ownerlessLogged_ = true;
    refuse({});
}

void ConvertRun::startClient(QByteArrayView rawCode, QByteArrayView date) {
    startNamed(rawCode, spec_.pageDate == PageDate::RunDay ? std::optional<QString>(runDay_) : pageDateText(date));
}

void ConvertRun::failIfCodeCutShort(QByteArrayView line, int col, int width) {
    if (!atEnd() || line.size() < col || line.size() >= col + width - 1)
        return;
    const QByteArray read = text::trimBlanks(line.sliced(col - 1));
    if (read.isEmpty())
        return;
    clientSeen_ = true;
    flagged_ = false;
    refuse(read);
    throw AppError(err::InputPastEnd);
}

void ConvertRun::startUndatedClient(QByteArrayView code) { startNamed(code, QString()); }

void ConvertRun::startNamed(QByteArrayView rawCode, const std::optional<QString>& dateText) {
    clientSeen_ = true;
    const QByteArray code = text::trimBlanks(rawCode);
    // A client line without a code leaves no owner for what follows: nobody's page.
    if (code.isEmpty()) {
        flagged_ = false;
        refuse(code);
        return;
    }
    run.lookup(code);
    flagged_ = false;
    if (!rs.EmailFlag)
        return;
    if (!dateText) {
        refuse(code);
        return;
    }
    page_ = rs.OutFolder + rs.FilePrefix + u'_' + text::fromLatin1(code) + u'_' + *dateText +
            QStringLiteral(".HTM");
    flagged_ = true;
    if (spec_.statusAt == StatusAt::ClientStart)
        showStatus();
}

bool ConvertRun::startPage() {
    if (!flagged_)
        return false;
    // Once per run, before its first page: no page of this run ever follows an earlier run's.
    if (!cleared_) {
        pages.flush();
        run.deleteOutputs(QStringLiteral("*.HTM"));
        cleared_ = true;
    }
    return !pages.exists(page_);
}

void ConvertRun::writeRows(const QList<QByteArray>& lines) {
    if (flagged_)
        pages.append(page_, lines);
}

void ConvertRun::writeRowBlock(const QByteArray& block) {
    if (flagged_)
        pages.appendBlock(page_, block);
}

void ConvertRun::writeDetailBlock(const QByteArray& block) {
    if (!flagged_)
        return;
    if (spec_.statusAt == StatusAt::DetailRow)
        showStatus();
    pages.appendBlock(page_, block);
}

void ConvertRun::writeDetail(const QList<QByteArray>& lines) {
    if (!flagged_)
        return;
    if (spec_.statusAt == StatusAt::DetailRow)
        showStatus();
    pages.append(page_, lines);
}

void ConvertRun::showStatus() {
    // The same text for every row of a page.
    if (statusPage_ != page_ || status_.isEmpty()) {
        status_ = QStringLiteral("Spliting your ") + run.printFile() + QStringLiteral(" into ") + page_;
        statusPage_ = page_;
    }
    ui.setStatus(status_);
}

// ---- the course of a run ---------------------------------------------------------------

namespace {

// The reading loop of a run, in the form its settings name.
void readLines(ConvertRun& cr, const ConverterSpec& spec, const Pass& pass) {
    split::SplitRun& run = cr.run;
    run.readLine();  // the first line is never used
    // One line buffer for the run: each line is read into the storage of the last.
    QByteArray line;
    if (spec.loop == Loop::ReadThenTest) {
        run.readLine();
        while (!cr.atEnd()) {
            cr.next(line);
            run.testFormat(line);
            pass(cr, line);
        }
        cr.pages.flush();
        return;
    }
    cr.next(line);
    for (;;) {
        // The line that ends the file is not held to the format tests, but what it
        // carries is still converted.
        if (!cr.atEnd())
            run.testFormat(line);
        pass(cr, line);
        // A file read to its end in a pass is complete.
        if (cr.atEnd())
            break;
        cr.next(line);
    }
    cr.pages.flush();
}

}  // namespace

void runConverter(RunState& rs, Ui& ui, const ConverterSpec& spec, const Pass& pass) {
    if (!spec.prefix.isEmpty())
        rs.FilePrefix = spec.prefix;
    split::SplitterSpec frame;
    frame.prefix = rs.FilePrefix;
    frame.formatTests = spec.formatTests;

    Templates templates;
    auto before = [&](split::SplitRun& run) {
        return spec.templatesAt == TemplatesAt::AfterPrefix || loadTemplates(run.rs, run.ui, spec, templates);
    };
    auto body = [&](split::SplitRun& run) {
        if (spec.templatesAt == TemplatesAt::AfterPrefix)
            loadTemplates(run.rs, run.ui, spec, templates);
        ConvertRun cr(run, spec, templates);
        // Whatever ends the run (cut short, a wrong format, a short template set), what was
        // read is on its page before the box; a write of it that fails, or one given earlier,
        // came before the failure met here and is the run's failure instead.
        try {
            readLines(cr, spec, pass);
        } catch (const AppError&) {
            cr.pages.flush();
            run.settleWrites();
            throw;
        }
    };
    split::runSplit(rs, ui, frame, body, before);
}

// ---- the menu entries --------------------------------------------------------------------

namespace {

const HtmEntry kEntries[] = {
    {"MnuSplitfilesHtmBSE", "BSE", "BC", true, CONT},
    {"MnuSplitfilesHtmNSE", "NSE", "NC", true, CONT},
    {"MnuSplitfilesHtmFBse", "BSE", "BC", true, FOCONT},
    {"MnuSplitfilesHtmFNse", "NSE", "NC", true, FOCONT},
    {"MnuSplitfilesHtmFNseEq", "NSE", "NC", true, FOEQFORMATCONT},
    {"MnuSplitfilesHtmFOBill", "NSE", "NC", true, FObill},
    {"MnuSplitfiles44", "44", "CN", false, Htm444849},
    {"MnuSplitfiles45", "45", "SM", false, Htm45},
    {"MnuSplitfiles48", "48", "DL", false, Htm444849},
    {"MnuSplitfiles49", "49", "OS", false, Htm444849},
    {"MnuSplitfilesNbill", "", "NB", false, bill},
    {"MnuSplitfilesPL42", "42", "LD", false, HtmPtyLed},
};

}  // namespace

std::span<const HtmEntry> htmEntryTable() { return kEntries; }

void runHtmEntry(RunState& rs, Ui& ui, const HtmEntry& entry) {
    try {
        rs.ReportNo = QLatin1String(entry.reportNo);
        rs.FilePrefix = QLatin1String(entry.prefix);
        if (entry.firmName)
            contname(rs, rs.FilePrefix);
        if (entry.converter)
            entry.converter(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 4));
    }
}

}  // namespace html
