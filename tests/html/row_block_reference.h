#pragma once
// The way converter rows were built before they were built in place, kept as the reference the
// in-place rows are held to: one block of rows from a template set, slots written as they
// are and slots filled with a value. A slot that cannot take its value (5) ends the block:
// the lines before it are still appended to the page, then the error goes on to the run.
#include "html/convert_frame.h"
#include "html/layout_store.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <QByteArray>

namespace html {

class RowBlock {
public:
    // detail: a detail row, which shows the status text where the converter shows it there.
    RowBlock(ConvertRun& run, int set, bool detail = false) : run_(run), set_(set), detail_(detail) {
        block_.reserve(1024);
    }

    RowBlock& slot(int i) {
        text::appendLine(block_, run_.slot(set_, i));
        return *this;
    }
    RowBlock& fill(int i, const Value& v, int k) {
        try {
            appendCell(block_, run_.slot(set_, i), v.html(), k);
        } catch (const AppError&) {
            write();
            throw;
        }
        block_ += "\r\n";
        return *this;
    }
    // Appends the lines to the current client's page (nothing for a client without one, nor
    // before the run's first client).
    void write() {
        run_.ownerless();
        if (detail_)
            run_.writeDetailBlock(block_);
        else
            run_.writeRowBlock(block_);
    }

private:
    ConvertRun& run_;
    int set_;
    bool detail_;
    QByteArray block_;  // the lines so far, each ended by CR LF
};

}  // namespace html
