#include "platform/printer_control.h"

namespace printer {

namespace {

constexpr char kEsc = '\x1b';

// Control bytes a print file sends to the printer alone: bell, form feed, shift out and in
// (double width, condensed), the device controls (select, condensed off, deselect, double
// width off), cancel and delete. Line ends, tabs and back spaces move the print position and
// stay with the text.
bool isControlByte(uchar c) {
    switch (c) {
    case 0x00: case 0x07: case 0x0c: case 0x0e: case 0x0f: case 0x11: case 0x12: case 0x13:
    case 0x14: case 0x18: case 0x7f:
        return true;
    default:
        return false;
    }
}

qsizetype byteAt(QByteArrayView t, qsizetype i) { return i < t.size() ? uchar(t[i]) : -1; }

// The parameter bytes that follow ESC and the command byte at `cmd`; -1 for the commands whose
// data runs to a NUL (tab stops).
qsizetype fixedParameters(uchar c) {
    switch (c) {
    // One parameter: master select, underline, line spacing n/180 n/60 n/360, page length in
    // lines, skip over perforation, right and left margin, feeds, super/subscript, one
    // direction, double width and height, draft or letter quality, typeface, proportional,
    // colour, character table, international set, justification, style, space between
    // characters, printable codes, upper controls, vertical tab channel, immediate print,
    // half speed, user characters, cut-sheet feeder, 9-pin graphics mode.
    case '!': case '-': case '3': case 'A': case '+': case 'N': case 'Q': case 'l': case 'J':
    case 'j': case 'S': case 'U': case 'W': case 'w': case 'x': case 'k': case 'p': case 'r':
    case 't': case 'R': case 'a': case 'q': case ' ': case 'I': case 'm': case '/': case 'i':
    case 's': case '%': case 0x19:
        return 1;
    // Two: horizontal and relative position, motion index, vertical and horizontal skip,
    // dot graphics reassignment, enlarged print.
    case '$': case '\\': case 'c': case 'f': case '?': case 'e':
        return 2;
    // Three: character scale and pitch, copy ROM to RAM.
    case 'X': case ':':
        return 3;
    // Tab stops: to a NUL.
    case 'B': case 'D':
        return -1;
    default:
        return 0;  // ESC @, E, F, G, H, M, P, g, 0, 1, 2, 4, 5, 6, 7, 8, 9, <, =, >, #, O, T...
    }
}

// ESC and its command from `at`: how many bytes the whole command takes.
qsizetype escLength(QByteArrayView t, qsizetype at) {
    const qsizetype n = t.size() - at;
    if (n < 2)
        return n;
    const uchar c = uchar(t[at + 1]);
    auto upTo = [&](qsizetype len) { return len < n ? len : n; };
    auto toNul = [&](qsizetype i) {  // from at + i up to and with the NUL that ends the data
        while (at + i < t.size() && t[at + i] != '\0')
            ++i;
        return upTo(i + 1);
    };
    auto word = [&](qsizetype i) {
        const qsizetype lo = byteAt(t, at + i), hi = byteAt(t, at + i + 1);
        return lo < 0 || hi < 0 ? qsizetype(0) : lo + 256 * hi;
    };
    switch (c) {
    case '(':  // ESC ( letter nL nH and the nL + 256 nH bytes they count
        return upTo(5 + word(3));
    case 'C':  // page length in lines, or ESC C NUL n in inches
        return upTo(byteAt(t, at + 2) == 0 ? 4 : 3);
    case 'K': case 'L': case 'Y': case 'Z':  // bit image: nL nH columns of one byte
        return upTo(4 + word(2));
    case '*': {  // bit image of mode m: nL nH columns of 1, 2, 3 or 6 bytes
        const qsizetype m = byteAt(t, at + 2);
        const qsizetype per = m >= 71 ? 6 : m >= 64 ? 2 : m >= 32 ? 3 : 1;
        return upTo(5 + word(3) * per);
    }
    case '^': {  // 9-pin graphics: nL nH columns of two bytes
        return upTo(5 + word(3) * 2);
    }
    case '.': {  // raster graphics: c v h m nL nH, then m dot rows of the columns' bytes
        const qsizetype rows = byteAt(t, at + 5);
        const qsizetype dots = word(6);
        return upTo(8 + (rows < 0 ? 0 : rows) * ((dots + 7) / 8));
    }
    case 'b':  // vertical tab stops of channel m (0 to 7): the channel, then stops to a NUL
        return toNul(3);
    case '&': {  // user characters: NUL first last, then for each a, b, c and its columns
        qsizetype i = at + 5;
        const qsizetype first = byteAt(t, at + 3), last = byteAt(t, at + 4);
        for (qsizetype ch = first; first >= 0 && ch <= last && i < t.size(); ++ch) {
            const qsizetype cols = byteAt(t, i + 1);
            i += 3 + (cols < 0 ? 0 : cols) * 3;
        }
        return upTo(i - at);
    }
    default:
        break;
    }
    const qsizetype params = fixedParameters(c);
    return params >= 0 ? upTo(2 + params) : toNul(2);
}

}  // namespace

qsizetype controlLength(QByteArrayView text, qsizetype at) {
    if (at >= text.size())
        return 0;
    const uchar c = uchar(text[at]);
    if (c == uchar(kEsc))
        return escLength(text, at);
    return isControlByte(c) ? 1 : 0;
}

qsizetype textStart(QByteArrayView line, bool blanksToo) {
    qsizetype at = 0;
    while (at < line.size()) {
        if (blanksToo && line[at] == ' ') {
            ++at;
            continue;
        }
        const qsizetype n = controlLength(line, at);
        if (n == 0)
            break;
        at += n;
    }
    return at;
}

}  // namespace printer
