/*
 * Helpers the bill converters share. BillHead gathers head values as lines set them and decides at
 * each client line and at each bill's end which of them survive. writeHead emits a new page's head
 * through the bill writers in a fixed order. writeRow and writeFooter build one row or footer in a
 * CellBlock and write it to the current client's page, or only report the missing owner when the
 * run is not flagged.
 */
#include "html/bill_core.h"

#include "frame/run_state.h"
#include "html/layout_writer.h"
#include "platform/text.h"

namespace html::bills {

void BillHead::set(Head h, QByteArray v) {
    values_[int(h)] = std::move(v);
    // Marks the value as set since the last client line, so atClient keeps it.
    fresh_[int(h)] = true;
}

void BillHead::atClient(QByteArrayView code) {
    // Values are cleared only when the client changes. For example, if client A's bill set Name
    // and BillNo was set again before client B's line, then at B's line BillNo stays and Name is
    // cleared.
    if (code != QByteArrayView(client_)) {
        for (int i = 0; i < HeadCount; ++i)
            if (!fresh_[i])
                values_[i].clear();
        client_ = code.toByteArray();
    }
    // From here on every value counts as read before this client line.
    fresh_.fill(false);
}

void BillHead::endBill() {
    for (QByteArray& v : values_)
        v.clear();
    fresh_.fill(false);
}

QByteArray BillHead::title() const {
    return "Bill No." + (*this)[Head::BillNo] + " Bill Date:" + (*this)[Head::BillDate] + " Sett.No.=" +
           (*this)[Head::SettNo] + " Sett.Date=" + (*this)[Head::SettPeriod] + " for Code=" + (*this)[Head::Code] +
           " Name=" + (*this)[Head::Name];
}

void writeHead(ConvertRun& run, const BillHead& head, const std::array<Value, 4>& address, const Value& pan,
               HeaderWriter header) {
    PageFiles& pf = run.pages;
    // The page name is taken once and passed to every writer.
    const QString page = run.page();
    BillHtml(pf, page, head.title());
    CompanyName(pf, text::toLatin1(run.rs.FirmName), page);
    BillBrokerDetail(pf, page);
    BillCLientName(pf, head[Head::Code], head[Head::Name], page);
    Add1BillNo(pf, address[0], head[Head::BillNo], page);
    Add2BillDt(pf, address[1], head[Head::BillDate], page);
    Add3BillSettNo(pf, address[2], head[Head::SettNo], page);
    Add4BillSettFromTo(pf, address[3], head[Head::SettPeriod], page);
    BillPanNo(pf, pan, page);
    header(pf, page);
}

void writeRow(ConvertRun& run, CellBlock& block, std::initializer_list<Cell> cells, bool detail) {
    // With no flagged page, nothing is built; the run only logs the ownerless row once.
    if (!run.flagged()) {
        run.ownerless();
        return;
    }
    // Slot 0 is written as it stands, the cells fill slots 1 to n with k 5, and slot n+1 closes
    // the row. For example, three cells fill slots 1 to 3 and slot 4 is plain.
    block.start(run, 0, detail).slot(0);
    int i = 1;
    for (const Cell& c : cells) {
        // A blank cell goes in as the unescaped markup " ".
        if (c.kind == Cell::Blank || (c.orBlank && text::isBlank(c.text)))
            block.markup(i, " ", 5);
        else if (c.kind == Cell::Bold)
            block.fill(i, 5, [&c](QByteArray& out) {
                out += "<b>";
                appendEscaped(out, c.text);
                out += "</b>";
            });
        else
            block.text(i, c.text, 5);
        ++i;
    }
    block.slot(i).write();
}

void writeFooter(ConvertRun& run, CellBlock& block, int count, std::initializer_list<FooterCell> cells) {
    if (!run.flagged()) {
        run.ownerless();
        return;
    }
    block.start(run, 1);
    for (int i = 0; i < count; ++i) {
        const FooterCell* c = nullptr;
        // If two cells name the same slot, the later one wins; slots with no cell are written as
        // they stand.
        for (const FooterCell& f : cells)
            if (f.slot == i)
                c = &f;
        if (c)
            block.text(i, c->text, c->k);
        else
            block.slot(i);
    }
    block.write();
}

QByteArray forFirm(const RunState& rs) { return "FOR :" + text::toLatin1(rs.FirmName); }

}  // namespace html::bills
