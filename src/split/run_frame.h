#pragma once
// The course that every splitting run shares: the open dialog, the prefix dialog, reading the
// print file by lines or by characters, the tests that reject a report of another kind, the
// writes through the page writer, the closing message, SplitDone and the error path.
// A splitter is only its markers and its writes: it gets a SplitRun and reads from it.
#include "platform/seq_file.h"

#include <QByteArray>
#include <QByteArrayView>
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

    // True once every byte has been read.
    bool atEnd() { return in_->eof(); }
    // One line without its CR or CR LF; 62 past the end.
    QByteArray readLine() { return in_->lineInput(); }
    // As readLine, false at the end instead of 62.
    bool readLine(QByteArray& line) { return in_->readLine(line); }
    // As readLine, into line's storage; 62 past the end.
    void readNext(QByteArray& line);
    // As readLine, the line a view of the read buffer that holds until the next read.
    bool readLine(QByteArrayView& line) { return in_->readLine(line); }
    // As readNext, the line a view as readLine(QByteArrayView&) gives it.
    void readNext(QByteArrayView& line);
    // One character; 62 past the end.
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
    // print file.
    void startPage();
    // "Reading file... " + print file.
    void showReading();

    // SeekCode with the code's bytes, trimmed.
    void lookup(QByteArrayView code);
    // Whether a write would reach a file: ClientMailFile or ClientPrintFile is set.
    bool hasTargets() const;
    // Text whose owner the layout leaves unknown (a blank code, no code at all): the shared
    // local file is the target, and the code, trimmed, goes to the missing-code log.
    void ownerUnknown(QByteArrayView code);

    // The client whose text is being gathered: set by a lookup, gone once the targets are
    // emptied.
    bool hasClient() const;
    // Whether a client line's code gives the text after it another owner than the current
    // client's, so that what he has gathered must be written to him first. A blank code after a
    // client does: the text under it is nobody's.
    bool isOtherClient(QByteArrayView code) const;
    // A client line's code: a lookup; a blank code names nobody, and the text under it goes to
    // the local file with a log line.
    void claim(QByteArrayView code);
    // Wfile with the print file, ClientMailFile, ClientPrintFile, the header, the piece and
    // the run's deletion flag ("Y" until the first write, "N" after it).
    void write(const QByteArray& header, const QByteArray& piece);
    // As write, to the targets given.
    void write(const ClientTargets& to, const QByteArray& header, const QByteArray& piece);
    // As write; text that no client line has claimed goes to the local file, with a log line.
    void writeClaimed(const QByteArray& header, const QByteArray& piece);
    // As write, for the text gathered since the last write of a line splitter: without a
    // client (a missing or blank client line, text after the last block) it goes to the local
    // file with a log line, unless the text from ownFrom on is no more than blank lines.
    void writeOwned(const QByteArray& header, const QByteArray& piece, qsizetype ownFrom = 0);
    const QString& delOption() const { return delOption_; }
    // Empties ClientMailFile and ClientPrintFile: text met now goes nowhere until a lookup.
    void clearTargets();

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

    // Runs work (the body, or a part of it). When the end of the input cuts it short (62)
    // inside something read whole, flush first writes what work has read and not written yet:
    // to its client when he is known, to the local file with a log line otherwise. Then the 62
    // goes on to the frame; a write of flush that fails is the run's failure instead.
    void cutShortWrites(const std::function<void()>& work, const std::function<void()>& flush);
    // For a line splitter cut short: writes the text it gathered since its last write, through
    // writePiece (to the current targets). From openFrom on (when not negative) the text is a
    // block whose client line has not come: what stands before it is the gathering client's,
    // the block's own is nobody's. Text that no client line claimed goes to the local file
    // with a log line.
    void writeGathered(QByteArrayView text, qsizetype openFrom,
                       const std::function<void(QByteArrayView)>& writePiece);

private:
    friend void runSplit(RunState&, Ui&, const SplitterSpec&,
                         const std::function<void(SplitRun&)>&,
                         const std::function<bool(SplitRun&)>&);
    void open();
    void close();
    // Gives the user his input back (before any box of the run's end).
    void releaseInput();
    // Closes the output files the writes keep open (the run's files are complete from then)
    // and ends the lookups' read of the master.
    void endWrites();

    const SplitterSpec& spec_;
    QString printFile_;
    QString nativePrintFile_;
    std::unique_ptr<seq::SeqReader> in_;
    std::unique_ptr<OutputFolder> folder_;
    QString delOption_ = QStringLiteral("Y");
    QByteArray clientCode_;  // trimmed code of the last lookup
    bool ownerKnown_ = false;  // the targets are a client's, not those of text of nobody's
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
QString unexpectedMessage(int number);

}  // namespace split
