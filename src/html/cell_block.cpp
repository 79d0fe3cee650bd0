/*
 * Caches, per template set and slot, where a cell's value is cut in, reuses those cuts for every
 * row of the same run, and sends each finished row through the run's detail or row writer.
 */
#include "html/cell_block.h"

#include "html/layout_store.h"
#include "platform/errors.h"

namespace html {

CellBlock& CellBlock::start(ConvertRun& run, int set, bool detail) {
    // A different run means different templates, so every cached cut is dropped.
    if (run_ != &run) {
        // Another run's templates: cut afresh.
        for (QList<Cut>& c : cuts_)
            c.clear();
        run_ = &run;
    }
    set_ = set;
    detail_ = detail;
    // resize(0) empties the buffer but keeps its capacity for the next row.
    line_.resize(0);
    return *this;
}

qsizetype CellBlock::cut(int i, int k) {
    QList<Cut>& cuts = cuts_[set_];
    if (cuts.size() <= i)
        cuts.resize(i + 1);
    Cut& c = cuts[i];
    // A cut is recomputed whenever k differs. The initial -1 never matches, so the first use
    // always cuts.
    if (c.k != k) {
        try {
            c.at = cellHead(run_->slot(set_, i), k);
        } catch (const AppError&) {
            // The row built so far is written before the error goes on.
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
