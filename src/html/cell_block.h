#pragma once
// A converter's rows built from its template sets in one buffer that is kept from row to row:
// slots as they are, and slots filled in place with print-file text (escaped), markup of the
// program's own or an amount, each cell template cut once per run. A slot that cannot take
// its value (5) ends the row: the lines before it still go to the page, then the error goes
// on to the run.
#include "frame/amount.h"
#include "html/convert_frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>

namespace html {

class CellBlock {
public:
    // A new row of the set for the run's current client; detail: a detail row, which shows
    // the status text where the converter shows it there.
    CellBlock& start(ConvertRun& run, int set, bool detail = false);

    CellBlock& slot(int i) {
        line_ += run_->slot(set_, i);
        line_ += "\r\n";
        return *this;
    }
    // The slot with put(out) appending the value where the cell takes it.
    template <class Put>
    CellBlock& fill(int i, int k, Put&& put) {
        const QByteArray& t = run_->slot(set_, i);
        const qsizetype n = cut(i, k);
        line_ += QByteArrayView(t).first(n);
        put(line_);
        line_ += QByteArrayView(t).last(k);
        line_ += "\r\n";
        return *this;
    }
    CellBlock& text(int i, QByteArrayView text, int k) {
        return fill(i, k, [text](QByteArray& out) { appendEscaped(out, text); });
    }
    CellBlock& markup(int i, QByteArrayView html, int k) {
        return fill(i, k, [html](QByteArray& out) { out += html; });
    }
    CellBlock& amount(int i, ::amount::Fixed v, int k) {
        return fill(i, k, [v](QByteArray& out) { ::amount::appendPattern(out, v, "##,##,##0.00"); });
    }
    // Appends the row to the current client's page.
    void write();

private:
    // How much of slot i's template goes in front of the value (its last k follow it); on a
    // template too short, what came before is written and the error raised.
    qsizetype cut(int i, int k);

    ConvertRun* run_ = nullptr;
    int set_ = 0;
    bool detail_ = false;
    QByteArray line_;
    // Per set and slot: the k the cut was made for (-1: none yet) and the cut.
    struct Cut {
        int k = -1;
        qsizetype at = 0;
    };
    std::array<QList<Cut>, 2> cuts_;
};

}  // namespace html
