#pragma once
// The course that every splitting run shares: the open dialog, the prefix dialog, reading the
// print file by lines or by characters, the tests that reject a report of another kind, the
// writes through the page writer, the closing message, SplitDone and the error path.
// A splitter is only its markers and its writes: it gets a SplitRun and reads from it.
#include "platform/seq_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

struct RunState;
class Ui;

namespace split {

class OutputFolder;
struct ClientTargets;

enum class Reading { Lines, Characters };

// How a failed run tells the user.
enum class FailureStyle {
    Frame,       // the frame's messages by error number; SplitDone 0, the idle status back
    NumberOnly,  // a box with the bare error number, no title (a cancel included); SplitDone
                 // and status panel 1 left as they are
};

// What a character scan does at the end of the input: stop there, or fail with 62.
using AtEnd = seq::SeqReader::AtEnd;

// The tests that reject a line of another report.
enum FormatTest : unsigned {
    TestE = 1u,  // "ESTIMATED BILL" at column 1
    TestB = 2u,  // "Bill No.  :" at column 58
    TestA = 4u,  // "ACCOUNT :" at column 1
    TestR = 8u,  // "REPORT NO.:" anywhere, any case, unless the line ends in the allowed number
};
constexpr unsigned AllFormatTests = TestE | TestB | TestA | TestR;

inline const QString PrnFilter = QStringLiteral("PRN FILES (*.prn)|*.prn|");

// What a splitter sets for its run.
struct SplitterSpec {
    QString prefix;  // default FilePrefix
    Reading reading = Reading::Lines;
    unsigned formatTests = 0;
    // The number a "REPORT NO.:" line may end in; empty: every such line is refused.
    QByteArray reportNo;
    QString filter = PrnFilter;
    FailureStyle failure = FailureStyle::Frame;
    // Status panel 1 goes back to the idle text after the closing message.
    bool idleStatusAtEnd = true;
};

// Nothing but blanks and line ends.
bool onlyBlankLines(QByteArrayView text);
// Nothing but blanks, line ends and form feeds.
bool onlyBlankPages(QByteArrayView text);

// The first test (in the order E, B, A, R) that the line fails, or 0.
unsigned failedFormatTest(QByteArrayView line, unsigned tests, QByteArrayView reportNo);

// A client code read at columns. The field names a client only where the code is whole as the
// report prints it: it ends inside the field, or what follows the field is a blank, a control
// byte, the line's end or one of the report's delimiters. A code that runs on past its field
// (another report's longer code, read at this report's columns) names nobody: code is then the
// code as the line holds it, from the field's start to the next blank, for the missing-code log.
struct CodeField {
    QByteArrayView code;  // whole: the field as it stands (untrimmed); else the longer code
    bool whole = true;
};
CodeField codeField(QByteArrayView line, qsizetype col, qsizetype width, QByteArrayView delimiters = {});
// The longer code a field runs on into, trimmed, for the log; empty where the code is whole.
QByteArray longerCode(QByteArrayView line, qsizetype col, qsizetype width);


// One run, from the opened print file to its end.
class SplitRun {
public:
    SplitRun(RunState& rs, Ui& ui, const SplitterSpec& spec, QString printFile);
    ~SplitRun();
    SplitRun(const SplitRun&) = delete;
    SplitRun& operator=(const SplitRun&) = delete;

    RunState& rs;
    Ui& ui;

    // The print file as the open dialog gave it (DOS form; status texts and messages).
    const QString& printFile() const { return printFile_; }

    // True once every byte has been read (and every line given back read again).
    bool atEnd() { return !hasBack() && in_->eof(); }
    // Once atEnd(): the file's last line has no line end (the input stops inside it, so a
    // field it ends in may be cut short). A line that ends with its CR is whole.
    bool endsInsideLine();
    // One line without its CR or CR LF; 62 past the end.
    QByteArray readLine();
    // As readLine, false at the end instead of 62.
    bool readLine(QByteArray& line);
    // As readLine, into line's storage; 62 past the end.
    void readNext(QByteArray& line);
    // As readLine, the line a view of the read buffer that holds until the next read.
    bool readLine(QByteArrayView& line);
    // As readNext, the line a view as readLine(QByteArrayView&) gives it.
    void readNext(QByteArrayView& line);
    // One character; 62 past the end. Character reads never see lines given back.
    char readChar() { return in_->readByte(); }

    // Character scans. Appends to text until text ends with label (what text held already
    // counts); true when it does, false at the end of the input (Stop) or 62 (Fail).
    bool readThrough(QByteArray& text, QByteArrayView label, AtEnd atEnd) {
        return in_->readThrough(text, label, atEnd);
    }
    // As readThrough with two labels: 1 or 2 for the one text ends with, 0 at the end (Stop).
    int readThroughEither(QByteArray& text, QByteArrayView first, QByteArrayView second, AtEnd atEnd) {
        return in_->readThroughEither(text, first, second, atEnd);
    }
    // Appends n characters to text; fewer at the end of the input (Stop) or 62 (Fail).
    // Returns how many it appended.
    qsizetype readInto(QByteArray& text, qsizetype n, AtEnd atEnd) {
        return in_->readInto(text, n, atEnd);
    }
    // The report's first lines, each followed by CR LF: the header of every file the run
    // creates; 62 when the file is shorter.
    QByteArray readHeader(int lines);

    // Raises the wrong-format error (-1) when the line fails one of the splitter's tests.
    void testFormat(QByteArrayView line) const;

    // Character-scan splitters, at the start of every page: lets the message loop run once
    // (no user input reaches the program for the whole run) and shows "Reading file... " +
    // print file, with the count of pages begun.
    void startPage();
    // "Reading file... " + print file + "   page " + the count of pages begun (once one has).
    void showReading();

    // ---- Who owns the text being read ----------------------------------------------------
    // Every write goes to the current owner's targets. A lookup or a claim sets the owner;
    // writing text of nobody's (the shared local file, with a line in the missing-code log)
    // is done in one place, nobody().
    enum class Owner {
        NotYet,  // no client line yet, or the last owner's text is written and no other came
        Nobody,  // the layout leaves the owner unknown (a blank code, a code cut short)
        Client,  // the client of the last lookup (his files as the master gives them)
    };
    Owner owner() const { return owner_; }
    // The owner's code, trimmed: the client's, or what the layout gave nobody (possibly blank).
    const QByteArray& ownerCode() const { return ownerCode_; }
    // Where the owner's text goes (both empty while no owner is known).
    ClientTargets targets() const;

    // SeekCode with the code's bytes, trimmed: the client owns what follows. A blank code
    // changes nothing.
    void lookup(QByteArrayView code);
    // A client line's code: a lookup; a blank code names nobody.
    void claim(QByteArrayView code);
    // A code read at columns (codeField): claimed when whole, else nobody's with the longer
    // code in the log.
    void claim(const CodeField& field);
    // Whether the master holds the code (its bytes, trimmed; a blank one: no), as a lookup
    // would find it; nothing is logged and the owner stays as he is.
    bool holdsClient(QByteArrayView code);
    // The text that follows is nobody's: the shared local file is its target, and the code,
    // trimmed, goes to the missing-code log.
    void nobody(QByteArrayView code);
    // The owner's text is written: text met now has no owner until the next lookup or claim.
    void disown();
    // Whether a client line's code gives the text after it another owner than the current
    // one, so that what was gathered must be written first:
    //   no owner yet          -> false (what was gathered is the new owner's head)
    //   blank code            -> true when a client owns the text (under it is nobody's)
    //   code                  -> true unless the current owner is that very client
    bool isOtherClient(QByteArrayView code) const;

    // Wfile with the print file, the owner's targets, the header, the piece and the run's
    // deletion flag ("Y" until the first write, "N" after it). Text written while no owner is
    // known is nobody's.
    void write(const QByteArray& header, const QByteArray& piece);
    // As write, to the targets given (files of the run's own choosing, e.g. a print group's).
    void write(const ClientTargets& to, const QByteArray& header, const QByteArray& piece);
    // As write, for text gathered by a line splitter: while no owner is known, text that from
    // ownFrom on is no more than blank lines reaches no file.
    void writeOwned(const QByteArray& header, const QByteArray& piece, qsizetype ownFrom = 0);
    // The rules of the page writer of a character scan, whose pages carry the header key
    // (the report's first characters) in place of a header line:
    enum class PageForm {
        Page,   // a page from its form feed: whole when it begins with the key, otherwise
                // without its first character, with the key as header
        Piece,  // text that begins where a page was cut, or after the last one: whole, with
                // the key as header unless it begins with it
    };
    // A page written without its first character is followed by trailer.
    void writePage(PageForm form, const QByteArray& key, const QByteArray& text, QByteArrayView trailer = {});
    // As write, where the header is a head read as text (not the report's first lines): a file
    // that exists already gets it too, before the piece.
    void writeHeadAsText(const QByteArray& head, const QByteArray& piece);

    // ---- What was read and not written yet --------------------------------------------------
    // A body keeps here the text it gathers for the current owner. When the end of the input
    // cuts the run short (62), the run writes it before it reports: up to openFrom to the
    // owner, from openFrom on (a block whose owner never came, or whose code was cut) to
    // nobody, with openCode in the log. A write that fails then is what the run reports.
    struct Unwritten {
        QByteArray header;        // what a file it creates begins with (a page key in Page form)
        QByteArray text;
        qsizetype openFrom = -1;  // -1: all of it is the owner's
        QByteArray openCode;      // the open block's code as far as it was read
        std::optional<PageForm> pageForm;  // written by the page writer's rule, not as lines
        // The header is a head read as text and in no file yet: written as writeHeadAsText
        // does, and at the start of the text when no owner is known.
        bool headerIsText = false;
        void clear() {
            text.resize(0);  // keeps its storage
            openFrom = -1;
            openCode.clear();
        }
    };
    Unwritten& unwritten() { return unwritten_; }
    // Writes what unwritten() holds as said above, and empties it.
    void writeUnwritten();

    // ---- Lines read again ------------------------------------------------------------------
    // Lines a look-ahead read and did not take, each followed by CR LF: the line reads give
    // them before the rest of the input. A line given back was read already; whether it is
    // tested against the report's format is the reading's business: readAgain() tells it.
    void giveBack(QByteArrayView lines);
    // The one line read last, to be read again.
    void giveBackLine(QByteArrayView line);
    // The line read last came from the lines given back.
    bool readAgain() const { return readAgain_; }

    // ---- Reading ahead ---------------------------------------------------------------------
    // A search past the lines the report's layout counts ends where the report's structure
    // ends it, never after a number of lines: the rule says of each line read whether the
    // structure goes on. A page end ends every look-ahead after its line: it never reads into
    // the next page.
    enum class AheadLine {
        More,    // the structure goes on: the next line is read
        Last,    // the structure ends with this line, which is taken
        Before,  // the structure ended before this line, which is given back
    };
    // The lines a look-ahead took. Its storage is kept from one look-ahead to the next.
    struct Ahead {
        enum class End { Rule, PageEnd, Input };
        QByteArray text;          // the lines taken, each followed by CR LF
        QList<qsizetype> starts;  // where each line begins in text
        End end = End::Input;
        int lines() const { return int(starts.size()); }
        // Line i without its CR LF.
        QByteArrayView line(int i) const;
        QByteArrayView last() const { return line(lines() - 1); }
        // The lines from i on (each with its CR LF).
        QByteArrayView from(int i) const;
        void clear() {
            text.resize(0);
            starts.clear();
            end = End::Input;
        }
        // Takes a line the rule said More or Last of: false when the look-ahead ends with it
        // (Last, or a page end), its end then set.
        bool take(QByteArrayView line, AheadLine said);
        // Takes the lines of another look-ahead after its own.
        void append(const Ahead& more);
    };
    // Appends lines to ahead (cleared first) as the rule says, until it says Last or Before,
    // a page end is read, or the input ends. The rule gets each line and its index in ahead.
    void readAhead(Ahead& ahead, const std::function<AheadLine(QByteArrayView line, int index)>& rule);
    // Gives the lines of ahead from i on back (the next reads give them again, as any line)
    // and keeps those before.
    void giveBackFrom(Ahead& ahead, int i);

    const QString& delOption() const { return delOption_; }

    // The splitter's own files (DOS paths, usually in the output folder), through the run's
    // view of it: the print file is never written to (70) nor deleted.
    bool fileExists(const QString& dosPath);
    // Appends line and CR LF, creating the file.
    void appendLine(const QString& dosPath, QByteArrayView line);
    // Appends bytes as they are, creating the file.
    void appendBytes(const QString& dosPath, QByteArrayView bytes);
    // Appends the pieces one after another as they are, creating the file, in one write.
    void appendGathered(const QString& dosPath, std::span<const QByteArrayView> pieces);
    // Keeps up to count output files open between writes (see OutputFolder::keepWriters).
    void keepWriters(int count);
    // A write that fails does not stop the run's later writes to other files, which are still
    // tried; the first failure is the one raised (see OutputFolder::writeOnAfterFailure).
    void writeOnAfterFailure();
    // Makes the file empty, replacing one of that name.
    void createFile(const QString& dosPath);
    // Deletes every OutFolder + FilePrefix + pattern (e.g. "*.HTM"); returns how many.
    int deleteOutputs(const QString& pattern);
    // A line for the code in the missing-code log (trimmed, as a lookup logs it).
    void logMissing(QByteArrayView code);
    // The writes are done on a thread of their own while the run reads on: this waits until
    // every write given so far is done (the files then hold them), and raises the failure
    // of one that failed.
    void settleWrites();

private:
    friend void runSplit(RunState&, Ui&, const SplitterSpec&,
                         const std::function<void(SplitRun&)>&,
                         const std::function<bool(SplitRun&)>&);
    void open();
    void close();
    bool hasBack() const { return backAt_ < back_.size(); }
    // The next line given back, without its CR LF.
    QByteArrayView takeBack();
    // Gives the user his input back (before any box of the run's end).
    void releaseInput();
    // Closes the output files the writes keep open (the run's files are complete from then)
    // and ends the lookups' read of the master.
    void endWrites();

    const SplitterSpec& spec_;
    QString printFile_;
    int pagesStarted_ = 0;  // pages begun (startPage), for the status text
    QString nativePrintFile_;
    std::unique_ptr<seq::SeqReader> in_;
    std::unique_ptr<OutputFolder> folder_;
    QString delOption_ = QStringLiteral("Y");
    Owner owner_ = Owner::NotYet;
    QByteArray ownerCode_;
    Unwritten unwritten_;
    QByteArray back_;  // lines given back, each followed by CR LF
    qsizetype backAt_ = 0;
    QByteArray backLine_;  // the line given back being read (what a view points into)
    bool readAgain_ = false;
    std::optional<bool> endsInsideLine_;
    bool inputOff_ = false;
    bool readingMaster_ = false;
    struct LastLookup {
        QString code;
        QString mailFile;
        QString printFile;
        bool emailFlag;
    };
    std::optional<LastLookup> last_;  // the last lookup, when it found the client and logged nothing
};

// Runs one splitting run around the splitter's body: FilePrefix := the default, the open
// dialog, beforePrefix when given (only rs, ui and printFile() of the run are there yet; false
// ends the run there without a further word, SplitDone as it was), the prefix dialog, the
// targets emptied, the print file opened (and spared by every deletion until the run ends),
// the body, then the closing message and SplitDone 1, or the error path of the settings' failure
// style.
void runSplit(RunState& rs, Ui& ui, const SplitterSpec& spec,
              const std::function<void(SplitRun&)>& body,
              const std::function<bool(SplitRun&)>& beforePrefix = {});

// The messages of the frame.
QString successMessage(const QString& printFile);
QString wrongFormatMessage();
QString pathMessage();
// Any other failure: its number and description, and the wrong-format lines unless the failure
// is a file that cannot be written or read (70, 61, 75), which is said alone.
QString unexpectedMessage(int number);

}  // namespace split
