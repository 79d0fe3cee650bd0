#pragma once
// The course that every HTML conversion run shares, on the splitting run's frame: the open
// dialog, the row templates from `contract` (before or after the prefix dialog), the prefix
// dialog, the reading in one of two forms with the tests that reject a report of another kind,
// the client lookup, the page name, the one clearing of the prefix's earlier pages, the gate
// that writes a client's page only for a client with the e-mail flag, the closing message and
// the error path. A converter is only its row tests and its writes: it gets a ConvertRun and
// the current line for each pass.
#include "html/page_files.h"
#include "split/run_frame.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

struct RunState;
class Ui;

namespace html {

enum class Loop {
    TestThenRead,  // the second line is the first tested, the next line read at the end of a pass
    ReadThenTest,  // each pass reads its line first; the first two lines are never tested
};
enum class TemplatesAt {
    BeforePrefix,  // a missing set ends the run there, quietly after its message
    AfterPrefix,   // a missing set leaves its slots empty and the run goes on
};
enum class PageDate {
    FromReport,  // the date the report gives for the client, "/" left out
    RunDay,      // the day of the run, DDMMYYYY
};
enum class StatusAt { DetailRow, ClientStart };

// One array of row templates: the query, the number of slots, the not-found text.
struct TemplateSet {
    const char* sql = nullptr;
    int size = 0;  // how many slots
    const char* missing = nullptr;
};

struct ConverterSpec {
    QString prefix;  // set by the converter itself; empty: the prefix the menu entry set
    Loop loop = Loop::TestThenRead;
    TemplatesAt templatesAt = TemplatesAt::AfterPrefix;
    unsigned formatTests = split::AllFormatTests;
    PageDate pageDate = PageDate::FromReport;
    StatusAt statusAt = StatusAt::DetailRow;
    std::array<TemplateSet, 2> templates{};
};

using Templates = std::array<QList<QByteArray>, 2>;

class ConvertRun {
public:
    ConvertRun(split::SplitRun& run, const ConverterSpec& spec, const Templates& templates);
    ConvertRun(const ConvertRun&) = delete;
    ConvertRun& operator=(const ConvertRun&) = delete;

    split::SplitRun& run;
    RunState& rs;
    Ui& ui;
    // The page's files and layout sets, for the layout writers.
    PageFiles pages;

    // Further lines inside a pass (62 past the end); lines handed back come first.
    bool atEnd() { return run.atEnd(); }
    QByteArray readLine();
    // The next line of something read whole: when the input has ended before it, beforeEnd
    // first writes what was read of it; then the read fails (62).
    QByteArray readWhole(const std::function<void()>& beforeEnd);
    // Lines read ahead that the block did not need, the last ones read, in their order: they
    // are examined from the next pass on as any other line (the format tests included), before
    // anything further is read. They go back to the run's line source.
    void handBack(const QList<QByteArray>& lines);
    // The next line for the reading loop: a line handed back, else one read into line's
    // storage (62 past the end).
    void next(QByteArray& line);
    // The line next() gave began a new page: a form feed stood among its control sequences.
    bool pageBegins() const { return pageBegins_; }
    // The statement converters' test on the line after a "DATE :" line: its last two
    // characters must be ReportNo, else the run fails as a wrong format.
    void testReportNo(QByteArrayView line) const;

    // Row template slot i of set 0 or 1 (empty text when the set had fewer records).
    const QByteArray& slot(int set, int i) const { return templates_[set][i]; }
    // The slot filled with the value (5 when the template is too short for it).
    QByteArray fill(int set, int i, const Value& v, int k) const;
    // A value for one slot of a row: print-file text (escaped as it goes in) or markup of the
    // program's own.
    struct Cell {
        int slot;
        QByteArrayView text;
        bool markup = false;
    };
    // Slots first..last of a set as a block of lines (each ended by CR LF): a slot with a cell
    // filled with its value, every other one as it is. Cells come in slot order.
    QByteArray row(int set, int first, int last, std::initializer_list<Cell> cells, int k = 5);

    // At a client line: the lookup with the trimmed code, and for a client with the e-mail
    // flag his page's name; date is the report's date text (PageDate::FromReport).
    void startClient(QByteArrayView code, QByteArrayView date = {});
    // A client line that ends the input inside its code field (columns col to col + width - 1,
    // something in them): the code was never read whole. What was read of it goes to the
    // missing-code log, trimmed, and the run fails (62).
    void failIfCodeCutShort(QByteArrayView line, int col, int width);
    // As startClient, for a client line after which the input ended before his date was read:
    // his page is named without one.
    void startUndatedClient(QByteArrayView code);
    // Whether the current client's page is written: a client of this run with the flag.
    bool flagged() const { return flagged_; }
    // Whether a client line has started a client in this run.
    bool clientSeen() const { return clientSeen_; }
    // A row met before the run's first client line belongs to nobody: it goes to no page, and
    // the first such row of the run leaves a line in the missing-code log.
    void ownerless();
    // The current client's page for the layout writers; empty (no page: the writers write
    // nothing) for a client whose page is not written.
    QString page() const { return flagged_ ? page_ : QString(); }
    // At the converter's head point: the run's first page start clears the prefix's earlier
    // pages; true when the page is new and its head is to be written now.
    bool startPage();
    // A block of rows for the current client's page; nothing for a client without the flag.
    void writeRows(const QList<QByteArray>& lines);
    // The same with a block of lines ended by CR LF (as row gives them).
    void writeRowBlock(const QByteArray& block);
    // A detail row: with the status text first where the converter shows it there.
    void writeDetail(const QList<QByteArray>& lines);
    void writeDetailBlock(const QByteArray& block);

private:
    // The client line's work; dateText names the page (nullopt: no page of his can be named).
    void startNamed(QByteArrayView code, const std::optional<QString>& dateText);

    void showStatus();
    void refuse(const QByteArray& code);

    const ConverterSpec& spec_;
    const Templates& templates_;
    // The day of the run, read once: a run that passes midnight keeps naming its pages by it.
    const QString runDay_;
    QString page_;
    QString status_, statusPage_;
    bool flagged_ = false;
    bool cleared_ = false;
    bool clientSeen_ = false;
    bool ownerlessLogged_ = false;
    bool pageBegins_ = false;
};

// Reads the print file's lines in the form its settings name; pass gets each line to test (a test that
// reads further lines leaves the last one read in line).
using Pass = std::function<void(ConvertRun&, QByteArray& line)>;

// Takes the printer's control sequences off the start of a line (form feed, DC2, SI, an ESC
// command with its parameter bytes): a page that begins with them begins with its first line
// all the same, and a column is counted from the text.
void leadingPrinterBytesOff(QByteArray& line);

// One conversion run.
void runConverter(RunState& rs, Ui& ui, const ConverterSpec& spec, const Pass& pass);

// The page name's date part from the report's date: "/", the characters no file name may
// hold and control characters left out; nullopt when what is left is empty or holds anything
// but letters, digits, "-" and blanks.
std::optional<QString> pageDateText(QByteArrayView date);

// A menu entry of "Split Files In HTM format": what it sets before its converter runs.
struct HtmEntry {
    const char* name;
    const char* reportNo;
    const char* prefix;
    bool firmName;  // chooses ContractFirmName for the prefix first
    void (*converter)(RunState&, Ui&) = nullptr;  // none yet: the entry stays disabled
};

std::span<const HtmEntry> htmEntryTable();
// Sets ReportNo and FilePrefix, chooses the firm name, runs the converter; an error that
// reaches the entry is shown as its number, four blanks and its text.
void runHtmEntry(RunState& rs, Ui& ui, const HtmEntry& entry);

}  // namespace html
