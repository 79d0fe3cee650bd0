#pragma once
// What the normal and the F&O bill converters share: the head values of the bill being read,
// the head of a new page through the bill head writers, the cells of a row, the row and the
// footer.
#include "html/cell_block.h"
#include "html/convert_frame.h"
#include "html/page_files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <initializer_list>

namespace html::bills {

enum class Head { BillNo, BillDate, SettNo, SettPeriod, Code, Name, Add1, Add2, Add3, Add4, Pan };
constexpr int HeadCount = int(Head::Pan) + 1;

// The head values of the bill being read, as printed (untrimmed). A value belongs to the bill
// whose lines set it: nothing of one client's bill reaches the next client's page.
class BillHead {
public:
    void set(Head h, QByteArray v);
    const QByteArray& operator[](Head h) const { return values_[int(h)]; }
    // At a client line (its code trimmed): what an earlier client's bill left and this bill's
    // lines have not set again is cleared when the client is another one; from here on every
    // value counts as read before this client line.
    void atClient(QByteArrayView code);
    // After the bill's total: the next bill starts from nothing.
    void endBill();

    // The page's title.
    QByteArray title() const;

private:
    std::array<QByteArray, HeadCount> values_;
    std::array<bool, HeadCount> fresh_{};
    QByteArray client_;
};

// The column-header writer of the bill's layout.
using HeaderWriter = void (*)(PageFiles&, const QString&);

// The head of a new page, in the bill writers' order.
void writeHead(ConvertRun& run, const BillHead& head, const std::array<Value, 4>& address, const Value& pan,
               HeaderWriter header);

// A cell of a row: a column text as the cell takes it, untrimmed (escaped), the same in bold,
// or one blank. With orBlank, one blank in place of a text that is blank.
struct Cell {
    enum Kind { Text, Bold, Blank };
    Kind kind = Blank;
    QByteArrayView text;
    bool orBlank = false;
};
inline Cell cell(QByteArrayView v, bool orBlank = false) { return {Cell::Text, v, orBlank}; }
inline Cell bold(QByteArrayView v, bool orBlank = false) { return {Cell::Bold, v, orBlank}; }
inline Cell blank() { return {}; }

// A row of the detail set: slot 0, the cells into slots 1 to n (k = 5), slot n + 1; built in
// the converter's block.
void writeRow(ConvertRun& run, CellBlock& block, std::initializer_list<Cell> cells, bool detail);

struct FooterCell {
    int slot;
    QByteArrayView text;  // escaped as it goes in
    int k;
};
// The footer: footer slots 0 to count - 1, the slots given filled.
void writeFooter(ConvertRun& run, CellBlock& block, int count, std::initializer_list<FooterCell> cells);

// The footer's firm cell: "FOR :" and the firm's name.
QByteArray forFirm(const RunState& rs);

}  // namespace html::bills
