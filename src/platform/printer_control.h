#pragma once
// The printer's control sequences in report text, as the ESC/P command set defines them: a
// control byte, or ESC with its command and every parameter byte the command takes. A control
// sequence is no column of the text after it.
#include <QByteArrayView>

namespace printer {

// The length of the control sequence that begins at `at` (0 when none does). A sequence cut
// off by the end of the text runs to that end.
qsizetype controlLength(QByteArrayView text, qsizetype at);

// Where the text of a line begins: past the control sequences at its start (and, when
// blanksToo, the blanks among and after them).
qsizetype textStart(QByteArrayView line, bool blanksToo = false);

// The line from its text on: the view whose columns a report's layout counts. Printable first
// bytes begin no control sequence: most lines are their own text.
inline QByteArrayView columns(QByteArrayView line) {
    if (line.isEmpty() || (uchar(line.front()) >= 0x20 && uchar(line.front()) != 0x7f))
        return line;
    return line.sliced(textStart(line));
}
// The control sequences before a line's text.
inline QByteArrayView controlsOf(QByteArrayView line) { return line.first(line.size() - columns(line).size()); }

}  // namespace printer
