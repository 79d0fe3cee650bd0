#pragma once
// The client lookup and the page writer of the splitters that consult the client master: who
// gets a client's text (his own file, the shared local file, his print group's file) and how a
// piece of report text is appended there.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include "platform/dos_path.h"
#include "platform/text.h"
#include "split/kept_master.h"

#include <list>
#include <memory>
#include <optional>
#include <span>


struct RunState;
class Ui;

namespace seq {
class SeqWriter;
class WriteBehind;
}

// Looks the client code up in MASTER (index "MSACCODE") and sets ClientMailFile,
// ClientPrintFile and EmailFlag. An empty code changes nothing. A code the master lacks, or one
// that cannot stand in a file name, is appended to the missing-code log and its text goes to
// the shared local file. An empty master is no error: every code is missing.
void SeekCode(RunState& rs, const QString& Scode);

// Appends Pagefile and CR LF to ZFile, then to PFile, each when its trimmed text is not empty;
// a target that does not exist yet is created with Pchr and CR LF first. With DelOption "Y" and
// a target already there, every OutFolder + FilePrefix + "*.prn" is deleted first, sparing the
// protected print file. Status panel 1 shows "Spliting your " + mfile + " into " + target.
void Wfile(RunState& rs, Ui& ui, const QString& mfile, const QString& ZFile, const QString& PFile,
           const QByteArray& Pchr, const QByteArray& Pagefile, const QString& DelOption);

namespace split {

// A code or print group may become part of a file name: letters, digits and "-" only.
using text::isFileNamePart;

// OutFolder + FilePrefix + "_" + "LOCAL.PRN".
QString localFile(const RunState& rs);
// OutFolder + FilePrefix + "Log.txt".
QString missingCodeLog(const RunState& rs);

// Where the current client's text goes: his mail file (his own or the shared local file) and
// his print group's file; either may be empty.
struct ClientTargets {
    QString mailFile;
    QString printFile;

    // ClientMailFile and ClientPrintFile, as the last lookup left them.
    static ClientTargets of(const RunState& rs);
};

// The files of the output folder as a run writes them. Resolving a new name without regard to
// letter case means reading the whole folder; a run that writes thousands of client files
// reads it once and keeps the names instead. Only the run's own writes change the folder
// meanwhile, and they go through here.
class OutputFolder {
public:
    // dosFolder: the output folder (DOS form, ends with a backslash). printFile: the native path
    // of the run's print file, which no write may touch (empty: only protected paths are spared).
    OutputFolder(RunState& rs, const QString& dosFolder, const QString& printFile);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    RunState& runState() { return rs_; }

    // Whether a file of that DOS path exists, and its native path (existing spelling first).
    // Paths outside the folder are resolved by the file system object.
    bool exists(const QString& dosPath);
    QString nativeForCreate(const QString& dosPath);
    // Whether the native path is the run's print file (under any name) or protected.
    bool isInput(const QString& nativePath) const;
    // The run created this file.
    void created(const QString& nativePath);
    // Reads the folder again (after the prefix's files were deleted).
    void reload();

    // Appends bytes (and CR LF with endLine) to the file, creating it (with the header and
    // CR LF first, when there is a header). The print file is never written to (70).
    void append(const QString& dosPath, const QByteArray* header, QByteArrayView bytes,
                bool endLine);
    // Appends the pieces one after another as they are, creating the file: many lines of a
    // file gathered from all over a buffer, in one write.
    void appendGathered(const QString& dosPath, std::span<const QByteArrayView> pieces);
    // Makes the file empty, replacing one of that name (never the print file: 70).
    void create(const QString& dosPath);
    // Deletes every OutFolder + FilePrefix + pattern, sparing the print file; the handles
    // are closed first and the names read again after. Returns how many went.
    int deleteOutputs(const QString& pattern);

    // Lets the run's file work (creating, writing and closing its files) be done on a thread
    // of its own, in the order given, while the run reads on. A failure there is raised by
    // the run's next write, or by settle(); nothing given after it is done.
    void writeBehind();
    // From now on a write behind the reader that fails does not stop the ones after it: for
    // a run whose writes go to many files at once, each worth trying. The first failure is
    // still the one raised.
    void writeOnAfterFailure();
    // Every write given so far is done: raises a failure of one not raised yet. Whatever
    // asks the file system itself (a path outside the folder) waits so first.
    void settle() const;
    // Lets the run keep up to count handles open (never fewer than usual, never more than half
    // of what the system lets the program open): for a run that writes thousands of files
    // in turn, again and again.
    void keepWriters(int count);
    // Closes the file's handle (after a failed write, or before the file is made empty).
    void dropWriter(const QString& nativePath);
    // Closes every handle: before the run deletes files, and at its end.
    void closeWriters();

    using MasterRow = split::MasterRow;
    // Reads the master once, for the run's lookups in place of a seek each: only while the
    // run holds one read of the database, so that the master cannot change meanwhile.
    void keepMaster();
    // The kept row of the code, matched as a seek on the code index matches it (letter case
    // ignored for A-Z only, blanks counting, the first row of equal codes); null when the
    // master is not kept. found is false for a code the master lacks.
    const MasterRow* keptRow(const QString& code, bool& found) const;
    bool keepsMaster() const { return master_.has_value(); }

private:
    void findInput();
    // An open append handle of a file, kept for the run's next writes to it: a client's or
    // print group's file is written many times. Behind the reader the file is opened with
    // the first write done there.
    struct Handle {
        QString path;
        std::unique_ptr<seq::SeqWriter> out;
        seq::SeqWriter& open();
    };
    // The file's handle; the least recently used one is closed when too many are open. A
    // caller writes through it at once (no bytes wait in a handle), so that the files
    // always hold what a write has given them.
    std::shared_ptr<Handle>& writer(const QString& nativePath);
    // Closes the handle, behind the reader when the run writes there.
    void closeHandle(std::shared_ptr<Handle> handle);
    // Appends the pieces that piecesFor(header or null) gives: the header is given when the
    // file is new.
    template <class Pieces>
    void appendWith(const QString& dosPath, const QByteArray* header, const Pieces& piecesFor);

    RunState& rs_;
    dos::FolderNames names_;
    QSet<QString> inputNames_;  // names of the print file in the folder
    std::optional<dos::FileId> printId_;

    // The files the run wrote: their names in the folder (a file's native path is built again
    // when it is needed, so that a run of thousands of files keeps one string per file), and
    // the native paths of the rare ones elsewhere by DOS path.
    std::optional<QString> writtenNative(const QString& dosPath) const;
    void markWritten(const QString& dosPath, const QString& nativePath);
    QSet<QString> written_;
    QHash<QString, QString> writtenElsewhere_;

    std::optional<KeptMaster> master_;

    static constexpr int MaxWriters = 128;
    int maxWriters_ = MaxWriters;
    std::list<std::shared_ptr<Handle>> writers_;  // most recently used first
    QHash<QString, std::list<std::shared_ptr<Handle>>::iterator> writerOf_;
    // Last, so that it is gone (its work done) before the handles its jobs write to.
    std::unique_ptr<seq::WriteBehind> behind_;
};

// Appends the code and "  Code Not Enter in Master.." to the missing-code log.
void logMissingCode(OutputFolder& folder, const QString& Scode);

// SeekCode, writing the log through the run's view of the output folder. True when it wrote a
// line to the missing-code log.
bool lookupClient(OutputFolder& folder, const QString& Scode);


// Whether the master holds the code (trimmed), matched as a lookup matches it; nothing is
// logged and no target changes.
bool holdsClient(OutputFolder& folder, const QString& code);

// Wfile through the run's view of the output folder: mfile is the print file as status texts
// show it; clearFirst is DelOption "Y".
void writePage(OutputFolder& folder, Ui& ui, const QString& mfile, const ClientTargets& to,
               const QByteArray& header, const QByteArray& piece, bool clearFirst);

// For text that has no known owner: ClientMailFile becomes the shared local file,
// ClientPrintFile empty, EmailFlag false, and the code is appended to the missing-code log.
void unknownOwner(OutputFolder& folder, const QString& code);

}  // namespace split
