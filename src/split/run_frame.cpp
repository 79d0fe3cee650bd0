/*
 * Drives one splitting run of a print file. runSplit shows the open and prefix dialogs, builds a
 * SplitRun, opens it, passes it to the splitter's body, and then either reports success or takes
 * the error path. SplitRun sits between the body and two resources: a sequential reader of the
 * print file, fronted by a buffer of given-back lines that line reads drain first, and an
 * OutputFolder that carries every write and client lookup. The current owner (NotYet, Nobody,
 * Client) decides which targets a write reaches; lookup, claim, nobody and disown change it. open
 * must come before any read or write, and endWrites closes the writers and ends the master read
 * before the closing message.
 */
#include "split/run_frame.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "platform/text.h"
#include "split/client_files.h"

#include <QFile>

#include <new>
#include <optional>
#include <utility>

namespace split {

namespace {

// Breaks the message box texts into lines.
const QString kCrLf = QStringLiteral("\r\n");
const QString kStatusTitle = QStringLiteral("Vantrell Status");
const QString kWarningTitle = QStringLiteral("Vantrell Warning");

}  // namespace


// Tests run in the order E, B, A, R, and the first enabled test that matches wins. With tests =
// TestB|TestR, a line holding "Bill No.  :" at column 58 returns TestB even if it also holds
// "REPORT NO.:".
unsigned failedFormatTest(QByteArrayView line, unsigned tests, QByteArrayView reportNo) {
    if ((tests & TestE) && text::fieldIs(line, 1, "ESTIMATED BILL"))
        return TestE;
    if ((tests & TestB) && text::fieldIs(line, 58, "Bill No.  :"))
        return TestB;
    if ((tests & TestA) && text::fieldIs(line, 1, "ACCOUNT :"))
        return TestA;
    // The R test lets a line through only when reportNo is non-empty and equals the line's last
    // two bytes. With reportNo "12", a line ending "REPORT NO.: 12" passes and one ending "13"
    // fails; a line shorter than two bytes is compared whole.
    if ((tests & TestR) && text::containsNoCase(line, "REPORT NO.:") &&
        (reportNo.isEmpty() || line.last(qMin<qsizetype>(2, line.size())) != reportNo))
        return TestR;
    return 0;
}

QString successMessage(const QString& printFile) {
    return QStringLiteral("Your ") + printFile + QStringLiteral(" file is ") + kCrLf +
           QStringLiteral("Successfully Splited");
}

QString wrongFormatMessage() {
    return QStringLiteral("You have Selected the Wrong File format") + kCrLf +
           QStringLiteral(" Please Check the file format ");
}

QString pathMessage() {
    return QStringLiteral("Please Check the default ") + kCrLf +
           QStringLiteral("path in Settings Menu");
}

// The result is the error number, a space and its standard description, with the wrong-format
// lines after a CR LF unless the case below applies.
QString unexpectedMessage(int number) {
    const QString failure = QString::number(number) + QLatin1Char(' ') + AppError::standardDescription(number);
    // A file that cannot be written (or read) is no wrong format: the failure is said alone.
    if (number == err::PermissionDenied || number == err::DiskFull || number == err::PathFileAccess)
        return failure;
    return failure + kCrLf + wrongFormatMessage();
}

// ---- SplitRun --------------------------------------------------------------------------

SplitRun::SplitRun(RunState& r, Ui& u, const SplitterSpec& spec, QString printFile)
    : rs(r), ui(u), spec_(spec), printFile_(std::move(printFile)) {}

// When endWrites was never reached (an exception left the run), the master read is still open and
// is ended here. Its error is swallowed so the destructor does not throw.
SplitRun::~SplitRun() {
    if (readingMaster_) {
        try {
            rs.MainDb->endRead();
        } catch (const AppError&) {
        }
    }
    releaseInput();
}

// The reader is created before the folder, and both get the native path, so the folder knows which
// file it must never write or delete.
void SplitRun::open() {
    nativePrintFile_ = rs.FileSys().toNativeExisting(printFile_);
    in_ = std::make_unique<seq::SeqReader>(nativePrintFile_);
    folder_ = std::make_unique<OutputFolder>(rs, rs.OutFolder, nativePrintFile_);
    // Every lookup of the run in one read of the master, not one each. Only where nothing
    // else of the program runs meanwhile: a character scan lets the message loop run.
    if (spec_.reading == Reading::Lines && rs.MasterRs && rs.MainDb && rs.MainDb->isOpen())
        readingMaster_ = rs.MainDb->beginRead();
    // Within that one read the master stays as it is: it is read once, not seeked per client.
    if (readingMaster_)
        folder_->keepMaster();
    // From here writes run behind the reader, so a failed write may surface only at settleWrites
    // or endWrites.
    folder_->writeBehind();
    // A character scan turns user input off for the whole run; inputOff_ records it so
    // releaseInput turns it back on once.
    if (spec_.reading == Reading::Characters) {
        ui.setInputEnabled(false);
        inputOff_ = true;
    }
}

void SplitRun::close() {
    if (in_)
        in_->close();
}

void SplitRun::releaseInput() {
    // The exchange clears the flag, so the later call from the destructor after runSplit's call
    // does nothing.
    if (std::exchange(inputOff_, false))
        ui.setInputEnabled(true);
}

void SplitRun::settleWrites() {
    if (folder_)
        folder_->settle();
}

void SplitRun::endWrites() {
    // The flag is cleared first so the destructor does not end the read again. endRead runs
    // whether or not closeWriters throws, and the writer's failure is rethrown.
    const bool reading = std::exchange(readingMaster_, false);
    try {
        if (folder_)
            folder_->closeWriters();
    } catch (const AppError&) {
        if (reading)
            rs.MainDb->endRead();
        throw;
    }
    if (reading)
        rs.MainDb->endRead();
}

QByteArray SplitRun::readHeader(int lines) {
    QByteArray header;
    for (int i = 0; i < lines; ++i) {
        header += in_->lineInput();
        header += "\r\n";
    }
    return header;
}

// Requires hasBack(). back_ holds only CR LF-ended lines, so indexOf finds an end. With back_
// "AB\r\nC\r\n" and backAt_ 0, it returns "AB" and backAt_ becomes 4. The view points into back_
// and holds until the next giveBack swaps it.
QByteArrayView SplitRun::takeBack() {
    const qsizetype end = back_.indexOf("\r\n", backAt_);
    const QByteArrayView line = QByteArrayView(back_).sliced(backAt_, end - backAt_);
    backAt_ = end + 2;
    return line;
}

// Computed once and cached. A last pair "X\n" gives true, since a lone LF is part of the line;
// "\r\n" or "X\r" gives false. An empty or unopenable file leaves tail empty and gives false.
bool SplitRun::endsInsideLine() {
    if (!endsInsideLine_) {
        // Read once, at the end: a line ends at CR or CR LF; a lone LF is a byte of the line.
        QFile f(nativePrintFile_);
        QByteArray tail;
        if (f.open(QIODevice::ReadOnly) && f.size() > 0 && f.seek(qMax<qint64>(0, f.size() - 2)))
            tail = f.read(2);
        endsInsideLine_ = !tail.isEmpty() && !tail.endsWith('\r') && !tail.endsWith("\r\n");
    }
    return *endsInsideLine_;
}

QByteArray SplitRun::readLine() {
    QByteArray line;
    readNext(line);
    return line;
}

// readAgain_ records where each read came from: lines given back are read before the reader.
// resize(0) keeps line's storage for the copy.
bool SplitRun::readLine(QByteArray& line) {
    readAgain_ = hasBack();
    if (!readAgain_)
        return in_->readLine(line);
    const QByteArrayView l = takeBack();
    line.resize(0);
    line.append(l);
    return true;
}

bool SplitRun::readLine(QByteArrayView& line) {
    readAgain_ = hasBack();
    if (!readAgain_)
        return in_->readLine(line);
    line = takeBack();
    return true;
}

void SplitRun::readNext(QByteArray& line) {
    if (!readLine(line))
        throw AppError(err::InputPastEnd);
}

void SplitRun::readNext(QByteArrayView& line) {
    if (!readLine(line))
        throw AppError(err::InputPastEnd);
}

// New lines go in front of what is still unread. With "C\r\n" left and "A\r\nB\r\n" given, back_
// becomes "A\r\nB\r\nC\r\n" with backAt_ 0.
void SplitRun::giveBack(QByteArrayView lines) {
    // A view of a line read from here may be what is given back: build the new rest first.
    QByteArray rest;
    rest.reserve(lines.size() + back_.size() - backAt_);
    rest += lines;
    rest += QByteArrayView(back_).sliced(backAt_);
    back_.swap(rest);
    backAt_ = 0;
}

// A line ends where the next one starts, or at the end of text, less its CR LF. With text
// "AB\r\nC\r\n" and starts {0,4}, line(0) spans 0..2 ("AB") and line(1) spans 4..5 ("C").
QByteArrayView SplitRun::Ahead::line(int i) const {
    const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    return QByteArrayView(text).sliced(starts[i], end - starts[i] - 2);
}

QByteArrayView SplitRun::Ahead::from(int i) const {
    return i < starts.size() ? QByteArrayView(text).sliced(starts[i]) : QByteArrayView();
}

// The start is recorded before the append, so starts[i] marks the line just added. A line said
// Last is taken, and Last is checked before the page-end test.
bool SplitRun::Ahead::take(QByteArrayView line, AheadLine said) {
    starts << text.size();
    text::appendLine(text, line);
    if (said == AheadLine::Last) {
        end = End::Rule;
        return false;
    }
    if (text::isPageEnd(line)) {
        end = End::PageEnd;
        return false;
    }
    return true;
}

// Each start of the other look-ahead is shifted by this text's size before its text is appended;
// end is left as it is.
void SplitRun::Ahead::append(const Ahead& more) {
    for (qsizetype start : more.starts)
        starts << text.size() + start;
    text += more.text;
}

// A Before line goes back through giveBackLine, which copies it before back_ changes, so the next
// read returns it. An empty input leaves ahead empty with end Input.
void SplitRun::readAhead(Ahead& ahead, const std::function<AheadLine(QByteArrayView, int)>& rule) {
    ahead.clear();
    QByteArrayView l;
    while (readLine(l)) {
        const AheadLine said = rule(l, ahead.lines());
        if (said == AheadLine::Before) {
            giveBackLine(l);
            ahead.end = Ahead::End::Rule;
            return;
        }
        if (!ahead.take(l, said))
            return;
    }
    ahead.end = Ahead::End::Input;
}

// An i at or past the line count does nothing. The lines are given back before text is truncated,
// because from() is a view into ahead.text.
void SplitRun::giveBackFrom(Ahead& ahead, int i) {
    if (i >= ahead.lines())
        return;
    giveBack(ahead.from(i));
    ahead.text.truncate(ahead.starts[i]);
    ahead.starts.resize(i);
}

void SplitRun::giveBackLine(QByteArrayView line) {
    QByteArray l;
    text::appendLine(l, line);
    giveBack(l);
}

void SplitRun::testFormat(QByteArrayView line) const {
    if (failedFormatTest(line, spec_.formatTests, spec_.reportNo))
        throw AppError(err::WrongFormat);
}

// The message loop runs before the status text changes, so the new page count is what the user
// sees next.
void SplitRun::startPage() {
    ++pagesStarted_;
    ui.doEvents();
    showReading();
}

void SplitRun::showReading() {
    // The page count tells a long run's progress.
    ui.setStatus(QStringLiteral("Reading file... ") + printFile_ +
                 (pagesStarted_ > 0 ? QStringLiteral("   page %1").arg(pagesStarted_) : QString()));
}

// While the owner is NotYet the targets are empty; otherwise they are rs's current client files.
ClientTargets SplitRun::targets() const {
    return owner_ == Owner::NotYet ? ClientTargets{} : ClientTargets::of(rs);
}

void SplitRun::lookup(QByteArrayView code) {
    const QString c = text::trimBlanks(text::fromLatin1(code));
    if (c.isEmpty())
        return;  // an empty code changes nothing
    // Once the code is non-blank, it becomes the owner even before the lookup answers.
    owner_ = Owner::Client;
    ownerCode_ = text::toLatin1(c);
    // The master does not change during a run: the same code again finds what it found, so a
    // lookup that found the client without a word for the log is not repeated (a page splitter
    // looks every page up). A code that went to the log is looked up, and logged, again.
    if (last_ && last_->code == c) {
        rs.ClientMailFile = last_->mailFile;
        rs.ClientPrintFile = last_->printFile;
        rs.EmailFlag = last_->emailFlag;
        return;
    }
    last_.reset();
    // The result is cached only when lookupClient returns false; a true result leaves last_ empty,
    // so the next lookup of the same code is done again.
    if (!lookupClient(*folder_, c))
        last_ = LastLookup{c, rs.ClientMailFile, rs.ClientPrintFile, rs.EmailFlag};
}

bool SplitRun::holdsClient(QByteArrayView code) {
    return split::holdsClient(*folder_, text::trimBlanks(text::fromLatin1(code)));
}

void SplitRun::nobody(QByteArrayView code) {
    // Dropping the cache makes the next lookup go to the master, even for the code last found.
    last_.reset();
    owner_ = Owner::Nobody;
    ownerCode_ = text::trimBlanks(code);
    unknownOwner(*folder_, text::fromLatin1(ownerCode_));
}

// Only the two target paths are emptied; EmailFlag stays as the last lookup set it.
void SplitRun::disown() {
    owner_ = Owner::NotYet;
    ownerCode_.clear();
    rs.ClientMailFile.clear();
    rs.ClientPrintFile.clear();
}

// With owner Client "A12", the code " A12 " trims to "A12" and gives false. With owner Nobody, any
// non-blank code gives true.
bool SplitRun::isOtherClient(QByteArrayView code) const {
    if (owner_ == Owner::NotYet)
        return false;
    const QByteArray c = text::trimBlanks(code);
    return c.isEmpty() ? owner_ == Owner::Client : (owner_ != Owner::Client || c != ownerCode_);
}

void SplitRun::claim(QByteArrayView code) {
    if (!text::trimBlanks(code).isEmpty())
        lookup(code);
    else
        nobody(code);
}

void SplitRun::claim(const CodeField& field) {
    if (field.whole)
        claim(field.code);
    else
        nobody(field.code);
}

void SplitRun::write(const QByteArray& header, const QByteArray& piece) {
    // Text written with no owner known becomes nobody's, with a blank code in the log.
    if (owner_ == Owner::NotYet)
        nobody({});
    write(ClientTargets::of(rs), header, piece);
}

void SplitRun::write(const ClientTargets& to, const QByteArray& header, const QByteArray& piece) {
    // Only the run's first write passes the delete option as true; every later one passes false.
    split::writePage(*folder_, ui, printFile_, to, header, piece, delOption_ == QLatin1String("Y"));
    delOption_ = QStringLiteral("N");
}

bool SplitRun::fileExists(const QString& dosPath) { return folder_->exists(dosPath); }

void SplitRun::appendLine(const QString& dosPath, QByteArrayView line) {
    folder_->append(dosPath, nullptr, line, true);
}

void SplitRun::appendBytes(const QString& dosPath, QByteArrayView bytes) {
    folder_->append(dosPath, nullptr, bytes, false);
}

void SplitRun::appendGathered(const QString& dosPath, std::span<const QByteArrayView> pieces) {
    folder_->appendGathered(dosPath, pieces);
}

void SplitRun::keepWriters(int count) { folder_->keepWriters(count); }

void SplitRun::writeOnAfterFailure() { folder_->writeOnAfterFailure(); }

void SplitRun::createFile(const QString& dosPath) { folder_->create(dosPath); }

int SplitRun::deleteOutputs(const QString& pattern) { return folder_->deleteOutputs(pattern); }

void SplitRun::logMissing(QByteArrayView code) {
    logMissingCode(*folder_, text::trimBlanks(text::fromLatin1(code)));
}

void SplitRun::writeOwned(const QByteArray& header, const QByteArray& piece, qsizetype ownFrom) {
    // ownFrom is clamped to the piece's size. With piece "HEAD\r\n  \r\n" and ownFrom 6, the rest
    // is blank, so it goes to empty targets. That write still uses up the first write's delete
    // option.
    if (owner_ == Owner::NotYet && onlyBlankLines(QByteArrayView(piece).sliced(qMin(ownFrom, piece.size())))) {
        write(ClientTargets{}, header, piece);  // reaches no file
        return;
    }
    write(header, piece);
}

void SplitRun::writePage(PageForm form, const QByteArray& key, const QByteArray& text, QByteArrayView trailer) {
    // With key "AB", text "ABC" is written whole with no header. Text equal to the key alone is
    // not taken here and falls to the form's rule.
    if (text.size() > key.size() && text.startsWith(key)) {
        write(QByteArray(), text);
        return;
    }
    if (form == PageForm::Piece) {
        write(text.startsWith(key) ? QByteArray() : key, text);
        return;
    }
    // Page form: text "\fXYZ" becomes "XYZ" plus trailer, with the key as header.
    QByteArray piece;
    piece.reserve(text.size() + trailer.size());
    piece.append(QByteArrayView(text).sliced(qMin<qsizetype>(1, text.size())));
    piece.append(trailer);
    write(key, piece);
}

void SplitRun::writeHeadAsText(const QByteArray& head, const QByteArray& piece) {
    if (owner_ == Owner::NotYet)
        nobody({});
    const ClientTargets to = ClientTargets::of(rs);
    // Each non-blank target is written on its own: a file that exists gets head and piece as one
    // piece with no header, and a new file gets head as its header.
    for (const QString& target : {to.mailFile, to.printFile}) {
        if (text::isBlank(target))
            continue;
        const ClientTargets one{target, {}};
        if (fileExists(target))
            write(one, {}, head + piece);
        else
            write(one, head, piece);
    }
}

void SplitRun::writeUnwritten() {
    Unwritten& u = unwritten_;
    // With no owner the header would be lost as a header, so it becomes the start of the text.
    if (u.headerIsText && owner_ == Owner::NotYet) {
        u.text.prepend(u.header);
        u.header.clear();
    }
    if (!folder_ || u.text.isEmpty())
        return;
    const auto put = [&](const QByteArray& text) {
        if (u.pageForm)
            writePage(*u.pageForm, u.header, text);
        else if (u.headerIsText && !u.header.isEmpty())
            writeHeadAsText(u.header, text);
        else
            write(u.header, text);
    };
    // The owner's part, before the open block; without an owner all of it is open.
    const qsizetype owned = owner_ == Owner::NotYet ? 0 : qBound<qsizetype>(0, u.openFrom, u.text.size());
    if (owned > 0)
        put(u.text.first(owned));
    const QByteArray open = u.text.sliced(owned);
    if (u.openFrom >= 0 && !onlyBlankPages(open))
        nobody(u.openCode);
    // With no owner, open text of only blanks, line ends and form feeds is dropped; with an owner,
    // any non-empty open text is written.
    if (owner_ == Owner::NotYet ? !onlyBlankPages(open) : !open.isEmpty())
        put(open);
    // clear() empties text and the open block but keeps header, pageForm and headerIsText for the
    // next gathering.
    u.clear();
}

bool onlyBlankLines(QByteArrayView text) {
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n')
            return false;
    return true;
}

bool onlyBlankPages(QByteArrayView text) {
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\f')
            return false;
    return true;
}

// col is 1-based. For "12345 X", col 1, width 5, the byte after the field is a blank, so the code
// is whole. For "1234567 X" the field runs on, and the code becomes "1234567" with whole false. A
// line that ends inside the field gives a whole code.
CodeField codeField(QByteArrayView line, qsizetype col, qsizetype width, QByteArrayView delimiters) {
    const QByteArrayView field = text::fieldView(line, col, width);
    const qsizetype after = col - 1 + width;  // index of the byte after the field
    auto ends = [&](char c) { return uchar(c) <= ' ' || delimiters.contains(c); };
    if (field.size() < width || after >= line.size() || ends(field.back()) || ends(line[after]))
        return {field, true};
    qsizetype end = after;
    while (end < line.size() && !ends(line[end]))
        ++end;
    return {line.sliced(col - 1, end - (col - 1)), false};
}

QByteArray longerCode(QByteArrayView line, qsizetype col, qsizetype width) {
    const CodeField f = codeField(line, col, width);
    return f.whole ? QByteArray() : text::trimBlanks(f.code);
}

// ---- the course of a run ---------------------------------------------------------------

void runSplit(RunState& rs, Ui& ui, const SplitterSpec& spec,
              const std::function<void(SplitRun&)>& body,
              const std::function<bool(SplitRun&)>& beforePrefix) {
    rs.FilePrefix = spec.prefix;
    // The guard lives until runSplit returns, sparing the print file from every deletion in the
    // run, its error path included.
    std::unique_ptr<dos::ProtectGuard> spared;
    std::unique_ptr<SplitRun> run;
    std::optional<AppError> failure;
    const bool scan = spec.reading == Reading::Characters;
    try {
        // A cancel in the open dialog then arrives as an error, which the Frame style's switch
        // passes over without a message.
        ui.CmDialog1.CancelError = true;
        ui.CmDialog1.Filter = spec.filter;
        ui.showOpen();
        const QString printFile = ui.CmDialog1.FileName;

        // The prefix dialog's clean-up and the first write's one must not delete the
        // file about to be read, whatever its name.
        QString native;
        try {
            native = rs.FileSys().toNative(printFile);
        } catch (const AppError&) {
            // A name that cannot be resolved is not there to delete; the open reports it.
        }
        if (!native.isEmpty())
            spared = std::make_unique<dos::ProtectGuard>(rs.FileSys(), native);

        run = std::make_unique<SplitRun>(rs, ui, spec, printFile);
        // A false answer returns without setting SplitDone. The run was never opened, so its
        // destructor has no master read or input to give back.
        if (beforePrefix && !beforePrefix(*run))
            return;
        ui.showFilePrefixDialog(rs);
        // The targets are emptied before the body, so its first writes have no owner.
        run->disown();
        run->open();
        body(*run);
        // The files are complete and input is back before the success box shows.
        run->endWrites();
        run->releaseInput();

        // A character scan closes its reader after the message; a line run closes it before.
        if (scan)
            ui.setStatus(printFile + QStringLiteral("- Sucessfully Splited... "));
        else
            run->close();
        rs.SplitDone = 1;
        ui.msgBox(successMessage(printFile), MsgButtons::Ok, kStatusTitle);
        if (spec.idleStatusAtEnd)
            ui.setStatus(rs.StatusText);
        if (scan)
            run->close();
        return;
    } catch (const AppError& e) {
        failure = e;
    } catch (const std::bad_alloc&) {
        failure = AppError(7);  // out of memory
    } catch (const std::exception&) {
        failure = AppError(51);  // an internal error still ends the run as failed
    }

    // Only a run cut short by the end of input writes what the body gathered; any other failure
    // leaves it unwritten.
    if (run && failure->number == err::InputPastEnd) {
        // What the body read and has not written goes out before the run reports; a write
        // that fails here is what it reports.
        try {
            run->writeUnwritten();
        } catch (const AppError& e) {
            failure = e;
        }
    }
    if (run) {
        // A write given before the failure and done behind the reader failed first.
        try {
            // Waiting for the behind writes comes before closing the writers, so a queued write's
            // failure replaces the first error.
            run->settleWrites();
        } catch (const AppError& e) {
            failure = e;
        }
        try {
            run->endWrites();
        } catch (const AppError& e) {
            // A run cut short reports a write that failed at its end; any other failure came
            // first and is the one shown.
            if (failure->number == err::InputPastEnd)
                failure = e;
        }
        run->releaseInput();
    }
    // NumberOnly leaves SplitDone and the status as they were.
    if (spec.failure == FailureStyle::NumberOnly) {
        if (run)
            run->close();
        ui.msgBox(QString::number(failure->number));
        return;
    }
    ui.setStatus(rs.StatusText);
    rs.SplitDone = 0;
    // Path and format failures close the reader before their box; any other failure closes it
    // after. A cancel shows nothing and leaves the reader open.
    switch (failure->number) {
    case err::PathNotFound:
        if (run)
            run->close();
        ui.msgBox(pathMessage(), MsgButtons::Ok, kWarningTitle);
        break;
    case err::WrongFormat:
        if (run)
            run->close();
        ui.msgBox(wrongFormatMessage(), MsgButtons::Ok, kStatusTitle);
        break;
    case err::CancelSelected:
        break;
    default:
        ui.msgBox(unexpectedMessage(failure->number), MsgButtons::Ok, kStatusTitle);
        if (run)
            run->close();
        break;
    }
}

}  // namespace split
