#pragma once
// One block of a converter's rows as it is built from a template set: slots written as they
// are and slots filled with a value. A slot that cannot take its value (5) ends the block:
// the lines before it are still appended to the page, then the error goes on to the run.
#include "html/convert_frame.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QList>

namespace html {

class RowBlock {
public:
    // detail: a detail row, which shows the status text where the converter shows it there.
    RowBlock(ConvertRun& run, int set, bool detail = false) : run_(run), set_(set), detail_(detail) {}

    RowBlock& slot(int i) {
        lines_ << run_.slot(set_, i);
        return *this;
    }
    RowBlock& fill(int i, const Value& v, int k) {
        try {
            lines_ << run_.fill(set_, i, v, k);
        } catch (const AppError&) {
            write();
            throw;
        }
        return *this;
    }
    // Appends the lines to the current client's page (nothing for a client without one, nor
    // before the run's first client).
    void write() {
        run_.ownerless();
        if (detail_)
            run_.writeDetail(lines_);
        else
            run_.writeRows(lines_);
    }

private:
    ConvertRun& run_;
    int set_;
    bool detail_;
    QList<QByteArray> lines_;
};

}  // namespace html
