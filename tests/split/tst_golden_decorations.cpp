// Every well-formed golden case of the splitters, decorated as real pages are (rulers, boxes,
// the firm's heading again, other clients' codes, page counters, printer control sequences,
// longer heads): the output must not move a byte whatever the pages hold. Each report's rule
// says where its layout counts nothing: the places and heads below.
#include "split/bill_register.h"
#include "split/bse_contract.h"
#include "split/cumulative_report.h"
#include "split/estimated_bill.h"
#include "split/nse_contract.h"
#include "split/outstanding_badla.h"
#include "split/page_scan.h"
#include "split/party_ledger.h"
#include "split/preprinted_contract.h"
#include "split/sauda_summary.h"
#include "split/statement_split.h"
#include "split/vyaj_badla.h"
#include "platform/printer_control.h"
#include "support/golden_decoration.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>

namespace {

using deco::Kind;
using deco::Layout;
using deco::Lines;

// The 0-based field of a line (fewer bytes where the line is shorter).
QByteArray field(const QByteArray& line, int column, int width) { return line.mid(column, width); }
QByteArray code(const QByteArray& line, int column, int width = 6) { return field(line, column, width).trimmed(); }
bool at(const QByteArray& line, int column, QByteArrayView text) { return QByteArrayView(line).sliced(qMin<qsizetype>(column, line.size())).startsWith(text); }
bool pageEnd(const QByteArray& line) { return line.endsWith('\f'); }
// The line from its text on, printer control bytes aside.
QByteArray cols(const QByteArray& line) { return line.mid(printer::textStart(line)); }

// A report of pages, each ending with a form feed at the end of a line, and each naming its
// client on a line `client` recognises. The body runs from the line after `bodyAfter` gives to
// the page end; the head is lengthened right above `headAbove`; a page's first line may have
// lines before it (they are the next page's).
struct PageRule {
    std::function<std::optional<QByteArray>(const Lines&, int)> client;
    std::function<int(const Lines&, int label)> bodyAfter = [](const Lines&, int label) { return label; };
    std::function<int(const Lines&, int label)> headAbove = [](const Lines&, int label) { return label; };
    // Lines of the body that no place may stand before (a slot counts them).
    std::function<bool(const Lines&, int)> counted = [](const Lines&, int) { return false; };
    // Lines the report drops: a control sequence before one goes with it.
    std::function<bool(const QByteArray&)> dropped = [](const QByteArray&) { return false; };
    int firstLine = 1;  // the lines before it are the run's header
    // Whether the head of the page that begins at line `start` may be lengthened.
    std::function<bool(const Lines&, int start)> lengthens = [](const Lines&, int) { return true; };
};

Layout pageLayout(const Lines& lines, const PageRule& rule) {
    Layout out;
    const int n = int(lines.size());
    for (int start = rule.firstLine; start < n;) {
        int end = start;
        while (end < n - 1 && !pageEnd(lines[end]))
            ++end;
        std::optional<QByteArray> owner;
        int label = -1;
        for (int i = start; i <= end && !owner; ++i)
            if ((owner = rule.client(lines, i)))
                label = i;
        if (owner && pageEnd(lines[end])) {
            if (start > rule.firstLine)
                out.places << deco::Place{start, *owner, QStringLiteral("before the heading"), true, {}, rule.dropped(lines[start])};
            const int head = rule.headAbove(lines, label);
            if ((head > start || start > rule.firstLine) && rule.lengthens(lines, start))
                out.heads << deco::Head{head, *owner, QStringLiteral("head")};
            for (int i = rule.bodyAfter(lines, label) + 1; i <= end; ++i)
                if (!rule.counted(lines, i))
                    out.places << deco::Place{i, *owner, QStringLiteral("body"), true, {}, rule.dropped(lines[i])};
        }
        start = end + 1;
    }
    return out;
}

// The character-scan pages: a page runs to its form feed, wherever in a line; its label (exact,
// anywhere) is followed by `count` characters whose last 6 are the code. The body follows the
// label's line; the head is lengthened right above the label's line.
Layout scanLayout(const Lines& lines, const QByteArray& label, int count, bool headOnFirstPage = true) {
    Layout out;
    const int n = int(lines.size());
    int page = 0;          // the page the next line begins in
    int labelLine = -1;    // the current page's label line
    QByteArray owner;
    // Lines of each page: [pageStart, the line holding its form feed].
    QList<QPair<int, int>> pages;
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (lines[i].contains('\f')) {
            pages << qMakePair(start, i);
            start = lines[i].endsWith('\f') ? i + 1 : i;
        }
    Q_UNUSED(page);
    for (int p = 0; p < pages.size(); ++p) {
        const auto [first, last] = pages[p];
        labelLine = -1;
        for (int i = first; i <= last && labelLine < 0; ++i) {
            const qsizetype l = lines[i].indexOf(label);
            // A page that begins inside a line (after the form feed of the page before) has
            // its label after that form feed.
            if (l >= 0 && (i != first || !lines[i].left(l).contains('\f') || lines[i].lastIndexOf('\f', l) >= 0)) {
                if (i == first && first > 0 && lines[i].indexOf('\f') > l)
                    continue;
                labelLine = i;
                owner = code(lines[i].mid(l + label.size(), count).right(6), 0);
            }
        }
        if (labelLine < 0)
            continue;
        // A page whose text ends with its form feed line: the lines after it begin the next.
        const bool ownLines = lines[last].startsWith('\f') ? false : true;
        // A label line before the heading would be the page's first label: not one there.
        if (p > 0 && lines[first - 1].endsWith('\f'))
            out.places << deco::Place{first, owner, QStringLiteral("before the heading"), true,
                                      {Kind::LabelNoClient, Kind::HeadingEndsAboveLabel}, false};
        if (labelLine > first || (p > 0 && headOnFirstPage))
            if (labelLine > first || lines[labelLine].startsWith(label))
                out.heads << deco::Head{labelLine, owner, QStringLiteral("head")};
        // The characters after the label may run past its line's end into the next line,
        // which they then count.
        const qsizetype labelAt = lines[labelLine].indexOf(label);
        const qsizetype past = labelAt + label.size() + count - lines[labelLine].size();
        for (int i = labelLine + 1 + (past > 2 ? 1 : 0); i <= last; ++i) {
            // Before a line that begins with the form feed the place is the page's end.
            out.places << deco::Place{i, owner, QStringLiteral("body"), !(i == last && !ownLines), {}, false};
        }
    }
    return out;
}

// Blocks that open at a label line (the label at column 0) and close at a closing line: the
// head is lengthened above the label line, and the places run from `from` lines below it to
// the closing line or the next label line, but before a line that `counted` gives a slot.
Layout labelledBlocks(const Lines& lines, QByteArrayView label, int codeColumn, int from,
                      const std::function<bool(const QByteArray&)>& closing, const QString& what,
                      const std::function<bool(const Lines&, int)>& counted = {}) {
    Layout out;
    const int n = int(lines.size());
    for (int i = 1; i < n; ++i) {
        if (!at(cols(lines[i]), 0, label))
            continue;
        const QByteArray owner = code(cols(lines[i]), codeColumn);
        out.heads << deco::Head{i, owner, QStringLiteral("head")};
        for (int k = i + from; k < n; ++k) {
            if (!counted || !counted(lines, k))
                out.places << deco::Place{k, owner, what, true, {}, false};
            if (closing(cols(lines[k])) || at(cols(lines[k]), 0, label))
                break;
        }
    }
    return out;
}

// The reports whose page head names the client at a fixed line (outstanding statement badla
// option, vyaj badla statement): a heading names its client `toCode` lines below it, the line
// after that code line dropped; a page whose `lookAhead`th line, or a line below it before any
// heading, is the current client's code line again is his continuation. A continuation head is
// lengthened right above that code line; a headed page's right above its heading. Another
// client's heading lower on a page takes the body from its code line on (control bytes before
// that heading would be its line's: none there).
Layout headedPages(const Lines& lines, const std::function<bool(const QByteArray&)>& isHeading, int toCode, int codeColumn,
                   int lookAhead) {
    Layout out;
    const int n = int(lines.size());
    auto codeLine = [](const QByteArray& l) {
        QByteArray t = l;
        while (t.endsWith(' '))
            t.chop(1);
        return t;
    };
    QByteArray current;      // the client whose text is read
    QByteArray currentLine;  // the code line that named him
    auto name = [&](int label) {
        current = code(cols(lines[label]), codeColumn);
        currentLine = codeLine(lines[label]);
    };
    for (int start = 1; start < n;) {
        int end = start;
        while (end < n - 1 && !pageEnd(lines[end]))
            ++end;
        int heading = -1;
        for (int i = start; i + toCode <= end && heading < 0; ++i)
            if (isHeading(lines[i]))
                heading = i;
        int continuationAt = -1;
        if (start > 1 && !current.isEmpty())
            for (int i = start + lookAhead - 1; i <= end && (heading < 0 || i < heading) && continuationAt < 0; ++i)
                if (codeLine(lines[i]) == currentLine)
                    continuationAt = i;
        const bool continuation = continuationAt >= 0;
        int bodyFrom = -1;
        int headAbove = -1;
        if (continuation) {
            headAbove = continuationAt;
            bodyFrom = continuationAt + 1;
        } else if (heading >= 0) {
            name(heading + toCode);
            headAbove = heading;
            bodyFrom = heading + toCode + 2;
        } else {
            current.clear();  // a page that names nobody
            start = end + 1;
            continue;
        }
        QByteArray owner = current;
        if (pageEnd(lines[end]) && !owner.isEmpty()) {
            if (start > 1)
                out.places << deco::Place{start, owner, continuation ? QStringLiteral("before a continuation head")
                                                                     : QStringLiteral("before the heading"),
                                          true, {}, false};
            if (headAbove > start || start > 1)
                out.heads << deco::Head{headAbove, owner, continuation ? QStringLiteral("continuation head") : QStringLiteral("head")};
            for (int i = bodyFrom; i <= end; ++i) {
                const bool nextHeading = isHeading(lines[i]) && i + toCode <= end;
                out.places << deco::Place{i, owner, QStringLiteral("body"), !nextHeading, {}, false};
                if (nextHeading) {
                    name(i + toCode);
                    owner = current;
                    i += toCode + 1;
                }
            }
        }
        start = end + 1;
    }
    return out;
}

QMap<QString, QString> damagedCases(std::initializer_list<std::pair<const char*, const char*>> list) {
    QMap<QString, QString> out;
    for (const auto& [name, why] : list)
        out.insert(QString::fromLatin1(name), QString::fromLatin1(why));
    return out;
}

deco::Rule rule(const char* name, golden::Command command) {
    deco::Rule r;
    r.name = QString::fromLatin1(name);
    r.folder = r.name;
    r.command = std::move(command);
    return r;
}

QList<deco::Rule> rules() {
    QList<deco::Rule> r;

    {
        deco::Rule bse = rule("bse_contract", MnuSplitfilesBSE);
        bse.texts = {{}, "Code :", 0, 7, 6, {}};
        // "Code :" opens no client line: the name line above the code line does.
        bse.texts.labelLine = [](const QByteArray& c) { return "  Code : " + c + "   (counterparty of the trade)"; };
        bse.layout = [](const Lines& lines) {
            PageRule p;
            p.client = [](const Lines& l, int i) -> std::optional<QByteArray> {
                if (i > 0 && cols(l[i - 1]).startsWith("Name :"))
                    return code(cols(l[i]), 7);
                return std::nullopt;
            };
            p.headAbove = [](const Lines&, int label) { return label - 1; };
            // A head read past the look-ahead is told by the heading at the page's top; a
            // page without it (a short note) keeps the look-ahead's count.
            p.lengthens = [](const Lines& l, int start) { return l[start].trimmed() == l[0].trimmed(); };
            p.dropped = [](const QByteArray& l) {
                return l.toUpper().contains("FORM") || l.toUpper().contains("SEBI REG.NO.:") || cols(l).startsWith("Name :");
            };
            Layout out = pageLayout(lines, p);
            auto headingTopped = [&](int start) { return lines[start].trimmed() == lines[0].trimmed(); };
            // A page without the heading at its top keeps the look-ahead's count: nothing goes
            // into its head, not even before its first line.
            out.places.removeIf([&](const deco::Place& place) {
                return place.what == QStringLiteral("before the heading") && !headingTopped(place.line);
            });
            // A head read past the look-ahead holds any line between its heading and its name
            // line (one line longer, holding another client's code at the code's columns);
            // lines after the last page are trailer lines nobody owns.
            const int n = int(lines.size());
            int lastEnd = 0;
            for (int start = p.firstLine; start < n;) {
                int end = start;
                while (end < n - 1 && !pageEnd(lines[end]))
                    ++end;
                if (pageEnd(lines[end]))
                    lastEnd = end;
                // The look-ahead copies a SEBI line the first page drops.
                auto dropped = [&](int h) {
                    return p.dropped(lines[h]) && (start == p.firstLine || !lines[h].toUpper().contains("SEBI REG.NO.:"));
                };
                for (int i = start + 1; i <= end && headingTopped(start); ++i)
                    if (const auto owner = p.client(lines, i)) {
                        for (int h = start + 1; h < i; ++h)
                            out.places << deco::Place{h, *owner, QStringLiteral("head"), true, {}, dropped(h)};
                        break;
                    }
                start = end + 1;
            }
            bool trailer = lastEnd > 0 && lastEnd < n - 1;
            for (int i = lastEnd + 1; trailer && i < n; ++i)
                trailer = !p.client(lines, i);
            for (int i = lastEnd + 1; trailer && i < n; ++i)
                out.places << deco::Place{i, {}, QStringLiteral("trailer"), true, {}, false};
            return out;
        };
        bse.damaged = damagedCases({
            {"blank_code_between_joined_clients", "pages glued where a form feed was lost"},
            {"guessed_key_before_a_joined_client", "a page without its name line glued to the next client's page"},
            {"second_client_on_the_same_page", "two clients on one page"},
            {"short_page_without_name_line_before_next_client", "a page without its name line"},
            {"last_page_without_form_feed", "the last page lost its form feed"},
            {"input_ends_inside_a_short_note_read_ahead", "the input ends inside a note"},
            {"file_ends_on_a_dropped_line", "the input ends on a line whose successor is missing"},
            {"input_ends_inside_a_head_below_a_line_naming_a_client", "the input ends inside a head"},
            {"input_ends_on_the_key_line_of_a_page_without_name_line", "the input ends inside a page without its name line"},
            {"head_under_a_repeated_guess_goes_to_the_client_named_below",
             "heads without the heading whose name lines stand just past the look-ahead"},
            {"code_running_on_past_its_field_names_nobody", "another report's longer code at the code's columns"},
        });
        r << bse;
    }
    {
        deco::Rule nse = rule("nse_contract", MnuSplitfilesNSE);
        nse.texts = {"ACME SHARE BROKERS LIMITED", "To,", 0, 5, 6, {}};
        nse.texts.labelLine = [](const QByteArray& c) { return "     To, the account of " + c + " as per the exchange"; };
        nse.layout = [](const Lines& lines) {
            PageRule p;
            p.client = [](const Lines& l, int i) -> std::optional<QByteArray> {
                if (cols(l[i]).startsWith("To,"))
                    return code(cols(l[i]), 5);
                return std::nullopt;
            };
            // The table rows, the subject block's lines and the stamp pairs are read by their
            // place: decorations stand only between plain lines.
            p.counted = [](const Lines& l, int i) {
                auto plain = [&](int k) {
                    const QByteArray& t = l[k];
                    return t.size() < 100 && !t.startsWith('\xC3') && !t.startsWith(' ' + QByteArray(1, '0')) &&
                           !t.startsWith("  (") && !t.startsWith(" 0");
                };
                return !(plain(i) || l[i].startsWith('\xC3')) || !plain(i - 1) || l[i - 1].startsWith('\xC3');
            };
            Layout out = pageLayout(lines, p);
            // A head one line longer: any line between two plain lines of a head, above its
            // "To," line, or above the key line of its client's continuation page (a page
            // without a label whose key field is the note's), the first page's head included.
            const int n = int(lines.size());
            QByteArray owner, key;
            for (int start = p.firstLine; start < n;) {
                int end = start;
                while (end < n - 1 && !pageEnd(lines[end]))
                    ++end;
                int label = -1;
                for (int i = start; i <= end && label < 0; ++i)
                    if (cols(lines[i]).startsWith("To,"))
                        label = i;
                bool keyed = false;
                if (label >= 0) {
                    owner = code(cols(lines[label]), 5);
                    key = field(cols(lines[label]), 5, 6);
                } else if (!owner.isEmpty()) {
                    for (int i = start; i <= end && i < start + 14 && label < 0; ++i)
                        if (field(cols(lines[i]), 5, 6) == key)
                            label = i;
                    keyed = label >= 0;
                }
                if (label >= 0 && pageEnd(lines[end]) && !owner.isEmpty()) {
                    for (int i = start + 1; i <= label; ++i)
                        if (!p.counted(lines, i) && !lines[i - 1].contains("Subject to"))
                            out.places << deco::Place{i, owner, QStringLiteral("head"), true, {}, false};
                    if (keyed)
                        for (int i = label + 1; i <= end; ++i)
                            if (!p.counted(lines, i))
                                out.places << deco::Place{i, owner, QStringLiteral("continuation body"), true, {}, false};
                }
                if (label < 0)
                    owner.clear();
                start = end + 1;
            }
            return out;
        };
        nse.damaged = damagedCases({
            {"code_running_on_past_its_key_columns_names_nobody", "another report's longer code at the key's columns"},
            {"blank_to_line_on_a_joined_page", "pages glued where a form feed was lost"},
            {"continuation_key_after_a_blank_to_code", "a page without its To, line"},
            {"continuation_key_after_a_lower_case_to_code", "a page without its To, line"},
            {"continuation_key_without_a_to_line", "a page without its To, line"},
            {"continuation_key_below_the_stamp_box_after_a_blank_to_code", "a page without its To, line"},
            {"continuation_key_below_the_stamp_box_after_a_deleted_to_line", "a page without its To, line"},
            {"continuation_key_below_the_stamp_box_after_a_lower_case_to_code", "a page without its To, line"},
            {"continuation_key_below_the_stamp_box_its_first_page_moved", "a client's first page moved"},
            {"continuation_page_first_in_the_report_its_first_page_cut", "a client's first page cut"},
            {"continuation_page_first_in_the_report_its_first_page_moved", "a client's first page moved"},
            {"continuation_page_first_in_the_report_without_its_form_feed", "pages glued where a form feed was lost"},
            {"short_continuation_page_first_in_the_report_cut_inside_a_subject_block", "the input ends inside a note"},
            {"first_page_without_to_line", "a page without its To, line"},
            {"page_without_label_before_the_next_client", "a page without its To, line"},
            {"unlabelled_page_joined_to_the_next_client", "a page without its To, line glued to the next"},
            {"second_client_without_page_end", "two notes on one page"},
            {"two_to_lines_within_the_look_ahead", "two To, lines on one page"},
            {"short_page_inside_the_look_ahead", "a page without its To, line"},
            {"table_inside_a_short_page_head", "a page without its To, line"},
            {"new_note_inside_a_table_never_closed", "a table never closed"},
            {"to_line_inside_a_table_never_closed", "a table never closed"},
            {"last_page_without_form_feed", "the last page lost its form feed"},
            {"client_key_above_another_clients_to_line_at_the_last_look_ahead_line", "two codes on one page"},
            {"continuation_head_one_line_longer_after_a_blank_to_code", "a note whose To, line has no code"},
            {"input_ends_in_a_longer_head_whose_14th_line_names_a_client", "the input ends inside a head"},
            {"short_page_ending_on_its_subject_line_before_the_next_note",
             "a page that ends on its subject line: the block's lines run into the next page"},
            {"table_line_neither_row_nor_separator",
             "a table line neither row nor separator: every line to the table's close is counted"},
        });
        r << nse;
    }
    {
        deco::Rule br = rule("bill_register", MnuSplitfilesBillreg);
        br.texts = {{}, "DATE", 0, 16, 6, {}};
        // A "DATE" row names no client.
        br.texts.labelLine = [](const QByteArray& c) { return "DATE     /04    " + c.leftJustified(6, ' ') + " TOTAL  of bills"; };
        br.damaged = damagedCases({
            {"new_code_before_the_closing_line", "another client's rows before the block's closing line"},
            {"input_ends_after_a_first_balance_line", "the input ends inside a closing pair"},
            {"input_ends_inside_a_dropped_page_head", "the input ends inside a page head"},
            {"input_ends_inside_the_net_line_search", "the input ends before the net line"},
            {"input_ends_after_the_first_row", "the input ends after the first row"},
            {"last_block_without_closing_line", "the last block lost its closing line"},
            {"credit_line_without_net_line_keeps_the_next_client_rows", "a block without its net line"},
            {"code_running_past_its_columns_names_nobody", "a code longer than the register's columns"},
        });
        br.layout = [](const Lines& lines) {
            Layout out;
            const int n = int(lines.size());
            auto clientRow = [&](int i) {
                const QByteArray row = cols(lines[i]);
                return !row.startsWith("DATE") && row.size() > 9 && row[9] == '/';
            };
            auto balance = [&](int k) {
                return k >= 12 && k < n && lines[k].toUpper().contains("BALANCE AMOUNT DUE TO");
            };
            // A block closes at its credit line or at the second of two balance lines (a
            // single one, and the first of two, are dropped).
            auto closing = [&](int i) { return cols(lines[i]).startsWith("CREDIT AMT- S.QTY.") || (balance(i) && balance(i - 1)); };
            // The lines the net-line search drops, and the page heads dropped by their count.
            QList<bool> counted(n, false);
            for (int i = 12; i < n; ++i) {
                if (closing(i)) {
                    const int searched = balance(i) && pageEnd(lines[i]) ? 12 : 5;
                    for (int k = i + 1; k < n && k <= i + searched; ++k) {
                        counted[k] = true;
                        if (at(cols(lines[k]), 7, "NET TO PAY"))
                            break;
                    }
                }
                if (pageEnd(lines[i]) && !lines[i].toUpper().contains("BALANCE"))
                    for (int k = i + 1; k < n && k <= i + 11; ++k)
                        counted[k] = true;
            }
            // Whose text: the client of the last client row before the closing line of its
            // block (a block's rows after the net line of the block before are his).
            for (int i = 13; i < n; ++i) {
                if (counted[i])
                    continue;
                int close = i;
                while (close < n && !closing(close))
                    ++close;
                int open = i - 1;
                while (open > 12 && !closing(open))
                    --open;
                // The rows of a block before the place name its owner (another client's row
                // that follows writes what was gathered to him first); lines above a block's
                // first row are that row's client's.
                std::optional<QByteArray> owner;
                for (int k = open + 1; k < i; ++k)
                    if (clientRow(k))
                        owner = code(cols(lines[k]), 16);
                for (int k = i; k < close && !owner; ++k)
                    if (clientRow(k))
                        owner = code(cols(lines[k]), 16);
                // Nothing stands between two balance lines in a row; a control sequence before
                // a dropped balance line goes with it.
                if (balance(i) && balance(i - 1))
                    continue;
                out.places << deco::Place{i, owner.value_or(QByteArray()), QStringLiteral("block"), true, {}, balance(i)};
            }
            return out;
        };
        r << br;
    }
    {
        deco::Rule st = rule("statements", MnuSplitFilesConfirmation);
        st.commandFor = [](const QString& caseDir) -> golden::Command {
            const QString entry = golden::caseOption(caseDir, QStringLiteral("entry"));
            if (entry == u"MnuSplitfilesDelivery")
                return MnuSplitfilesDelivery;
            if (entry == u"MnuSplitfilesOutstandingNormal")
                return MnuSplitfilesOutstandingNormal;
            return MnuSplitFilesConfirmation;
        };
        st.texts = {{}, "CLIENT", 0, 9, 6, {}};
        st.damaged = damagedCases({
            {"code_heading_under_a_block_client_line_starts_the_next_block", "a statement cut off under its client line"},
            {"last_client_without_client_total", "the last statement lost its client total"},
            {"client_total_before_any_block", "a client total before any block"},
            {"file_ends_after_client_total", "the input ends on a client total, without the line after it"},
            {"statement_left_open_after_its_block_page_end", "a statement that lost the block under its page end"},
        });
        st.layout = [](const Lines& lines) {
            Layout out;
            const int n = int(lines.size());
            auto nilLine = [](const QByteArray& l) {
                static const QRegularExpression nil(QStringLiteral("\\bNIL\\b"));
                return nil.match(QString::fromLatin1(cols(l))).hasMatch();
            };
            QByteArray owner;
            int bodyFrom = -1;
            int closedAt = -1;  // the last line of a statement closed by its client total or its block's page end
            for (int i = 1; i < n; ++i) {
                const bool codeBlock = at(cols(lines[i]), 0, "-CODE-") || at(cols(lines[i]), 0, "-DATE-");
                if (codeBlock && i + 3 < n) {
                    const QByteArray c = cols(lines[i + 3]);
                    owner = at(cols(lines[i]), 0, "-CODE-") && !c.startsWith("CLIENT") ? code(c, 0) : code(c, 9);
                    // The lines between a closed statement and the next block are that block's
                    // client's: his page's head.
                    if (closedAt >= 0) {
                        for (int k = closedAt + 1; k <= i; ++k)
                            out.places << deco::Place{k, owner, QStringLiteral("head"), true, {}, false};
                        if (i > closedAt + 1)
                            out.heads << deco::Head{i, owner, QStringLiteral("head")};
                    }
                    closedAt = -1;
                    bodyFrom = i + 6;
                    // A NIL statement is only its block: its NIL line ends it with the page.
                    if (i + 5 < n && pageEnd(lines[i + 5]) && nilLine(lines[i + 5])) {
                        closedAt = i + 5;
                        bodyFrom = -1;
                    }
                    // A block's last line may begin a date block of its own.
                    i += 4;
                    continue;
                }
                if (bodyFrom >= 0 && i >= bodyFrom && !owner.isEmpty())
                    out.places << deco::Place{i, owner, QStringLiteral("body"), true, {}, false};
                if (at(cols(lines[i]), 0, "** CLIENT TOTAL **")) {
                    closedAt = i + 1;
                    bodyFrom = -1;
                }
            }
            return out;
        };
        r << st;
    }
    {
        deco::Rule ss = rule("sauda_summary", MnuSplitfilesSummary);
        ss.texts = {{}, "CLIENT", 7, 0, 6, {}};
        ss.damaged = damagedCases({
            {"blank_client_line_after_a_client_without_totals_names_nobody", "a client without his turnover lines"},
            {"second_client_without_turnover_lines", "a client without his turnover lines"},
            {"last_client_without_turnover_lines", "the last client lost his turnover lines"},
            {"client_line_where_the_turnover_lines_are_awaited_stays_the_client_befores", "a client without his turnover lines"},
        });
        ss.layout = [](const Lines& lines) {
            Layout out;
            const int n = int(lines.size());
            // The first page's script heading stands in the ten header lines; the client line
            // three below it is the first of the client text.
            for (int i = 0; i < n; ++i) {
                int from = -1;
                QByteArray owner;
                if (at(cols(lines[i]), 6, "SCRIPT") && i + 4 < n && i + 3 >= 10) {
                    owner = code(cols(lines[i + 3]), 0);
                    from = i + 5;
                }
                // A client end's market-turnover line: the second line after it is the next
                // client's line, which is not copied; the lines after it are his.
                if (i >= 10 && lines[i].contains("MKT TURNOVER") && at(cols(lines[i]), 99, "PROFIT/LOSS") && !pageEnd(lines[i]) &&
                    i + 3 < n && !field(lines[i + 2], 0, 6).trimmed().isEmpty()) {
                    owner = code(cols(lines[i + 2]), 0);
                    from = i + 3;
                    out.places << deco::Place{from, owner, QStringLiteral("after a client line"), true, {}, false};
                }
                if (from < 0)
                    continue;
                for (int k = from; k < n; ++k) {
                    if (lines[k].contains("NET TURNOVER") || lines[k].contains("MKT TURNOVER") || at(cols(lines[k]), 6, "SCRIPT") ||
                        pageEnd(lines[k]) || lines[k].contains("GRAND TOTAL"))
                        break;
                    out.places << deco::Place{k + 1, owner, QStringLiteral("trades"), true, {}, false};
                }
            }
            return out;
        };
        r << ss;
    }
    {
        deco::Rule cr = rule("cumulative_report", MnuSplitfilesCumD32N);
        cr.texts = {{}, "CLIENT", 0, 9, 6, {}};
        cr.layout = [](const Lines& lines) {
            Layout out;
            const int n = int(lines.size());
            // The 12 lines after a page break are the next page's head, dropped by their count.
            QList<bool> head(n, false);
            for (int i = 9; i < n; ++i)
                if (pageEnd(lines[i]))
                    for (int k = i + 1; k <= i + 12 && k < n; ++k)
                        head[k] = true;
            auto clientLine = [&](int i) { return !head[i] && at(cols(lines[i]), 0, "CLIENT"); };
            QByteArray owner;
            bool inBlock = false;
            for (int i = 9; i < n; ++i) {
                if (head[i])
                    continue;
                if (clientLine(i)) {
                    // The lines between two clients are the next client's.
                    if (!inBlock && i > 9 && !head[i - 1] && !pageEnd(lines[i - 1]))
                        out.places << deco::Place{i, code(cols(lines[i]), 9), QStringLiteral("between clients"), true, {}, false};
                    owner = code(cols(lines[i]), 9);
                    inBlock = true;
                    ++i;  // the line under the client line is dropped
                    continue;
                }
                // The block runs to its total; the line after the total ends it.
                if (inBlock && !head[i - 1] && !(i >= 2 && at(cols(lines[i - 1]), 0, "CLIENT") && !head[i - 2] && false))
                    out.places << deco::Place{i, owner, QStringLiteral("block"), true, {}, false};
                if (at(cols(lines[i]), 0, "** CLIENT TOTAL **")) {
                    inBlock = false;
                    ++i;
                }
            }
            return out;
        };
        cr.damaged = damagedCases({
            {"client_line_in_the_dropped_slot_starts_its_block", "a client line in the line a client line drops"},
            {"input_ends_after_a_client_line", "the input ends after a client line"},
            {"last_client_without_total", "the last client lost his total"},
            {"new_client_in_the_page_head_mid_block", "a new client in a page head while a block is open"},
            {"new_client_before_the_total", "a new client before the total"},
            {"blank_client_lines_without_total_go_to_the_local_file", "blocks without their totals"},
            {"page_head_with_blank_client_line_names_nobody", "a page head whose client line is blank"},
            {"blank_client_line_under_a_client_line_names_nobody", "a blank client line in the line a client line drops"},
            {"client_line_after_a_total_starts_his_block", "a client line in the line after a total"},
        });
        r << cr;
    }
    {
        deco::Rule ob = rule("outstanding_badla", MnuSplitfilesOutstandingBadla);
        ob.texts = {{}, "-CODE-", 20, 20, 6, {}};
        ob.texts.labelLine = [](const QByteArray& c) { return "  TRANSFER -CODE- " + c + "  31/03/2004"; };
        ob.layout = [](const Lines& lines) {
            return headedPages(lines, [](const QByteArray& l) { return at(cols(l), 9, "-QUANTITY  -CODE-"); }, 3, 20, 11);
        };
        ob.damaged = damagedCases({
            {"blank_client_joined_to_the_next_heading", "a page glued to the next heading"},
            {"code_heading_while_client_gathered", "a code heading while a client's page is open"},
            {"last_client_without_form_feed", "the last page lost its form feed"},
            {"continuation_line_other_than_his_code_line_below_a_longer_head_names_nobody",
             "a continuation page whose code line is not his"},
            {"blank_client_continuation_page_stays_nobody_s_before_the_next_heading",
             "two clients on one page (a heading lower on a continuation page)"},
        });
        r << ob;
    }
    {
        deco::Rule eb = rule("estimated_bill", MnuSplitfilesEstiBill);
        eb.texts = {{}, "Name     :", 0, 11, 6, {}};
        eb.texts.labelLine = [](const QByteArray& c) { return "  Name     : " + c + "  (introduced by)"; };
        eb.damaged = damagedCases({
            {"bill_without_name_line_goes_to_the_local_file", "a bill without its name line"},
            {"blank_name_line_bill_without_closing_line_names_nobody", "a bill without its closing line"},
            {"last_bill_without_closing_line", "the last bill lost its closing line"},
            {"second_client_line_before_the_closing_line", "a second name line before the closing line"},
            {"client_line_without_code_names_nobody", "a bill without its closing line before the next name line"},
            {"input_ends_after_the_closing_line", "the input ends before the bill's last line"},
        });
        // The bill ends with the line after its closing line: the places run to the closing line.
        eb.layout = [](const Lines& lines) {
            return labelledBlocks(lines, "Name     :", 11, 1,
                                  [](const QByteArray& l) { return l.trimmed().startsWith("AMOUNT DUE TO"); },
                                  QStringLiteral("bill"));
        };
        r << eb;
    }
    {
        deco::Rule pl = rule("party_ledger", MnuSplitfilesParty);
        // The firm's name: the heading line also holds the report number, which a body line
        // never does.
        pl.texts = {"ACME SHARE BROKERS LIMITED", "ACCOUNT :", 0, 10, 6, {}};
        pl.texts.labelLine = [](const QByteArray& c) { return "  BY TRANSFER ACCOUNT : " + c + "   JV 0012"; };
        pl.damaged = damagedCases({
            {"account_without_account_line_goes_to_the_local_file", "an account without its account line"},
            {"account_without_code_names_nobody", "an account without its closing balance before the next account line"},
            {"account_line_after_its_own_ruler_slot_keeps_the_account", "an account line repeated inside its account"},
            {"account_without_code_before_the_next_account_names_nobody", "an account without its closing balance"},
            {"last_account_without_closing_balance", "the last account lost its closing balance"},
            {"second_account_line_before_the_closing_balance", "a second account line before the closing balance"},
            {"input_ends_after_a_closing_balance", "the input ends before the line after a closing balance"},
            {"input_ends_after_an_account_line", "the input ends after an account line"},
            {"account_line_after_the_opening_balance_starts_its_account", "an account line below an opening balance"},
            {"account_line_in_the_ruler_slot_starts_its_account", "an account line in the line an account line drops"},
            {"account_line_as_the_second_line_starts_its_account", "an account line as the file's second line"},
            {"account_line_after_a_closing_balance_starts_its_account", "an account line in the line after a closing balance"},
        });
        // The line after the account line and the line after an opening balance are dropped by
        // their place.
        pl.layout = [](const Lines& lines) {
            return labelledBlocks(
                lines, "ACCOUNT :", 10, 2, [](const QByteArray& l) { return at(l, 21, "* CLOSING BALANCE *"); },
                QStringLiteral("account"),
                [](const Lines& l, int k) { return at(cols(l[k - 1]), 21, "* OPENING BALANCE *"); });
        };
        r << pl;
    }
    {
        deco::Rule vb = rule("vyaj_badla", MnuVyajBadla);
        vb.texts = {"ACME SHARE BROKERS LIMITED", "Code :", 0, 7, 6, {}};
        vb.texts.labelLine = [](const QByteArray& c) { return "   Code : " + c + "   (jobber)"; };
        vb.layout = [](const Lines& lines) {
            return headedPages(lines, [](const QByteArray& l) { return l.toUpper().contains("VYAJ BADLA ANALYSIS"); }, 2, 7, 4);
        };
        vb.damaged = damagedCases({
            {"heading_mid_client", "two clients on one page"},
            {"last_page_without_form_feed", "the last page lost its form feed"},
        });
        r << vb;
    }
    {
        // The pre-printed notes: the code is the page's first word after its number.
        for (const auto& [folder, command] :
             {std::pair{"preprinted_contract", &MnuSplitfilesBSEP}, std::pair{"preprinted_contract_nse", &MnuSplitfilesNSEP}}) {
            deco::Rule pp = rule(folder, *command);
            pp.texts = {{}, "", 0, 19, 6, [](const QByteArray&) { return QByteArray(); }};
            pp.layout = [](const Lines& lines) {
                Layout out;
                const int n = int(lines.size());
                QByteArray owner;
                for (int i = 0; i < n; ++i) {
                    if (i == 0 || lines[i].startsWith('\f')) {
                        // Lines before the form feed end the page before (a control sequence
                        // there would stand after it, in the next page's code word).
                        if (i > 0)
                            out.places << deco::Place{i, owner, QStringLiteral("end of page"), false, {}, false};
                        const QList<QByteArray> words = lines[i].simplified().split(' ');
                        owner = words.value(1);
                        continue;
                    }
                    out.places << deco::Place{i, owner, QStringLiteral("body"), true, {}, false};
                }
                return out;
            };
            r << pp;
        }
    }
    {
        // The character-scan pages.
        struct Member {
            const char* folder;
            golden::Command command;
            QByteArray label;
            int count;
            bool labelInBody;  // a label in the body is no client line (the confirmation's dates)
        };
        for (const Member& m : {Member{"normal_bill", MnuSplitfilesBill, "Name :", 7, false},
                                Member{"cumulative_d32", MnuSplitfilesCumD32, "CLIENT :", 7, false},
                                Member{"family_trial", MnuSplitfilesFamilyTrial, "Family Name :", 7, false},
                                Member{"party_confirmation", MnuSplitfilesPartyCnf, "Date :", 23, true}}) {
            deco::Rule sc = rule(m.folder, m.command);
            sc.texts = {{}, m.label, 0, 0, 6, {}};
            if (!m.labelInBody)
                sc.texts.labelLine = [](const QByteArray&) { return QByteArray(); };
            else {
                // A ledger line naming another code where the label's code stands, also right
                // under a letter signed for the firm.
                sc.texts.labelLine = [](const QByteArray& c) { return "Date : 31/03/2004      " + c.leftJustified(6) + "Closing Balance   800.00"; };
                sc.texts.headingAboveLabel = true;
            }
            sc.damaged = damagedCases({
                {"missing_form_feed_between_two_clients", "a page that lost its form feed"},
                {"second_client_under_his_heading_keeps_its_first_byte", "a page that lost its form feed"},
                {"second_label_of_another_client_starts_his_text", "two labels with different codes on one page"},
                {"continuation_page_without_form_feed_goes_with_the_next_label", "a page that lost its form feed"},
                {"page_without_label_goes_to_the_client_before", "a page without its label"},
                {"last_page_without_form_feed", "the last page lost its form feed"},
                {"continuation_page_glued_to_the_next_head_stays_with_its_client", "a page that lost its form feed"},
                {"input_ends_inside_the_code_of_a_head_glued_to_a_continuation_page", "a page that lost its form feed"},
                {"label_under_a_longer_head_starts_at_its_line", "two families on one page"},
                {"heading_in_a_letter_over_a_label_elsewhere_stays_in_the_letter",
                 "the firm's heading in a letter's body a line off the head's distance above a label: a line "
                 "put between them makes it the head itself"},
            });
            const QByteArray label = m.label;
            const int count = m.count;
            const bool labelInBody = m.labelInBody;
            sc.layout = [label, count, labelInBody](const Lines& lines) {
                Layout out = scanLayout(lines, label, count);
                // Where the label heads body lines, the firm's heading put above one of them at
                // the head's distance is the head itself: a page of its own.
                if (labelInBody)
                    for (deco::Place& p : out.places)
                        p.without << Kind::HeadingLine;
                return out;
            };
            r << sc;
        }
    }
    return r;
}

const QList<deco::Rule>& theRules() {
    static const QList<deco::Rule> r = rules();
    return r;
}

}  // namespace

class TstGoldenDecorations : public QObject {
    Q_OBJECT
private slots:
    void decorated_data() { deco::addRows(theRules()); }
    void decorated() { deco::runRow(theRules()); }
    void cleanupTestCase() {
        for (const QString& line : deco::tally())
            qInfo("%s", qPrintable(line));
    }
};

int main(int argc, char** argv) {
    // Thousands of runs, each with its own program folder: in memory where the machine has it.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable() && !qEnvironmentVariableIsSet("TMPDIR"))
        qputenv("TMPDIR", "/dev/shm");
    QApplication app(argc, argv);
    TstGoldenDecorations t;
    // Each row prints its count and first differences, the end the counts per report: all of it.
    QStringList args = app.arguments();
    args << QStringLiteral("-maxwarnings") << QStringLiteral("0");
    return QTest::qExec(&t, args);
}

#include "tst_golden_decorations.moc"
