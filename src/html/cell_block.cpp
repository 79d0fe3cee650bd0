#include "html/cell_block.h"

#include "html/layout_store.h"
#include "platform/errors.h"

namespace html {

void appendGrouped(QByteArray& out, amount::Fixed v, int places) {
    // Ten-thousandths rounded to the places, a half away from zero.
    quint64 a = v.units < 0 ? 0 - quint64(v.units) : quint64(v.units);
    const quint64 scale = places == 2 ? 100 : 10000;
    if (places == 2)
        a = (a + 50) / 100;
    const quint64 whole = a / scale;
    quint64 frac = a % scale;

    char buf[48];
    char* const end = buf + sizeof buf;
    char* p = end;
    for (int i = 0; i < places; ++i, frac /= 10)
        *--p = char('0' + frac % 10);
    *--p = '.';
    // Indian groups: a comma before the last three digits, then before every two.
    quint64 w = whole;
    int digits = 0;
    do {
        if (digits == 3 || (digits > 3 && (digits - 3) % 2 == 0))
            *--p = ',';
        *--p = char('0' + w % 10);
        w /= 10;
        ++digits;
    } while (w);
    if (v.units < 0 && a != 0)
        *--p = '-';
    out.append(p, end - p);
}

CellBlock& CellBlock::start(ConvertRun& run, int set, bool detail) {
    if (run_ != &run) {
        // Another run's templates: cut afresh.
        for (QList<Cut>& c : cuts_)
            c.clear();
        run_ = &run;
    }
    set_ = set;
    detail_ = detail;
    line_.resize(0);
    return *this;
}

qsizetype CellBlock::cut(int i, int k) {
    QList<Cut>& cuts = cuts_[set_];
    if (cuts.size() <= i)
        cuts.resize(i + 1);
    Cut& c = cuts[i];
    if (c.k != k) {
        try {
            c.at = cellHead(run_->slot(set_, i), k);
        } catch (const AppError&) {
            write();
            throw;
        }
        c.k = k;
    }
    return c.at;
}

void CellBlock::write() {
    run_->ownerless();
    if (detail_)
        run_->writeDetailBlock(line_);
    else
        run_->writeRowBlock(line_);
    line_.resize(0);
}

}  // namespace html
