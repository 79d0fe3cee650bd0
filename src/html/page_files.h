#pragma once
// A client's HTML page as the layout writers and the converters write it: the page's existence,
// its creation, blocks of lines appended to it, and the layout record sets it is built from.
// Within a conversion run every write goes through the run's view of the output folder (the
// print file is never touched) and each record set is read from `contract` once per run;
// outside a run the writers work on the output folder directly.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <deque>

struct RunState;
class Ui;

namespace split {
class OutputFolder;
class SplitRun;
}  // namespace split

namespace html {

// Text from a print file or the client master made safe for a page: "&", "<" and ">" become
// entities. Layout records and the program's own markup go in as they are.
QByteArray escaped(QByteArrayView text);
void appendEscaped(QByteArray& out, QByteArrayView text);
// Writes the escaped text from out, which has room for five bytes a character; returns its end.
char* escapeInto(char* out, QByteArrayView text);
// Whether the text holds "&", "<" or ">".
bool needsEscape(QByteArrayView text);

// A value a writer or converter puts into a page: print-file or master text (escaped when
// written), or markup of the program's own.
class Value {
public:
    Value() = default;
    Value(QByteArrayView text) : html_(escaped(text)) {}  // NOLINT: text is the usual case
    // Most text holds nothing to escape: then the page text is the same bytes, shared.
    Value(const QByteArray& text) : html_(needsEscape(text) ? escaped(text) : text) {}
    Value(const char* text) : html_(escaped(text)) {}
    static Value markup(QByteArrayView html) {
        Value v;
        v.html_ = html.toByteArray();
        return v;
    }
    const QByteArray& html() const { return html_; }

private:
    QByteArray html_;
};

// One record of a layout set: its tag with sequence number and its line of HTML.
struct LayoutRecord {
    QByteArray L2;
    QByteArray L1;
};

class PageFiles {
public:
    // Outside a run: the output folder of rs, for this object's lifetime.
    PageFiles(RunState& rs, Ui& ui);
    // Inside a run: through the run's files.
    explicit PageFiles(split::SplitRun& run);
    ~PageFiles();
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    RunState& rs;
    Ui& ui;

    bool exists(const QString& page);
    // Creates the page empty (76 when the folder is missing).
    void create(const QString& page);
    // Appends each line and CR LF, creating the page when it is missing. Within a run, the
    // blocks of one page in a row are gathered and written together: before anything else
    // touches a page, when they grow large, at flush (the run's error path flushes too, so
    // that what came before a failure is on the page and a write that fails is reported) and
    // when this object goes.
    void append(const QString& page, const QList<QByteArray>& lines);
    // Appends a block of lines that end in CR LF already.
    void appendBlock(const QString& page, QByteArrayView block);
    // Writes the gathered blocks.
    void flush();
    // A buffer a writer builds its block in before appending it, kept for the next block.
    QByteArray& scratch() { return scratch_; }

    // The records of the query in the set's order (read once, then kept while this object
    // lives: nothing changes `contract` during a run). The query is opened into ContractRs.
    // A tag given goes in as the query's one bound parameter.
    const QList<LayoutRecord>& layoutSet(const QString& sql, const QByteArray& tag = {});
    // The same for a query that is a literal of the program, kept by its address.
    const QList<LayoutRecord>& layoutSet(const char* sql, const QByteArray& tag = {});

private:
    split::SplitRun* run_ = nullptr;
    std::unique_ptr<split::OutputFolder> own_;
    QHash<QString, QList<LayoutRecord>> sets_;
    struct Known {
        const char* sql;
        QByteArray tag;
        QList<LayoutRecord> records;  // shared with sets_
    };
    std::deque<Known> known_;  // stays where it is as it grows
    QByteArray block_;
    QByteArray scratch_;
    QString pendingPage_;  // the page the gathered blocks belong to
    bool createPending_ = false;  // the page is created with them, also when there are none

    bool pendingWrite() const;
};

}  // namespace html
