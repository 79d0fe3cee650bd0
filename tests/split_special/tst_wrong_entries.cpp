// An operator's wrong entry: every File menu entry that splits or converts, given the print
// files of every other report (the golden cases of its folders that split whole, each with its
// client master), ends in its wrong-format box or writes the shared local file alone: never a
// client's own file, an HTML page or a print group's file. The master holds, beside each case's
// clients, every shorter code that a client's code begins with (K1 beside K17), each with his
// own file, so that a code read short of its field lands somewhere the check sees.
//
// Entries that read one report share its cases and skip them: the three statement entries
// (one splitter), a report's splitter and its converter, the client summary and client detail,
// the two intimation entries of KPX, the cumulative report with and without a new page per
// client, the F&O contract notes in the standard and the equity format.
//
// VANTRELL_WRONG_ENTRY_TABLE=<file> writes the table of outcomes (entry by report).
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "split/run_frame.h"
#include "split/splitter_registry.h"
#include "split_special/special_splitters.h"
#include "support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Runs every built splitter and each flagged converter entry on the whole-split golden cases of
// every report folder that is not its own, and checks that no run leaves client files. entries()
// pairs each command with its own folders and, for converters, a layout. The data function crosses
// entries with reportFolders(), and each row builds one EntryWorld that resets master and output
// folder before every case from wholeCases(). Each run is classified by SplitDone, the last box
// and the leftover files; rows in knownFaults() are expected to fail, and each row's outcome kinds
// go into a table written at cleanup.
const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES);

// An entry as the check runs it: its command, the reports (fixture folders) it reads, and the
// layout records an operator has loaded for it (converters).
struct Entry {
    // Menu object name, used both in row names and as the key into ownReports and knownFaults.
    QString name;
    golden::Command command;
    // Folders the data function skips for this entry; empty when ownReports lacks the name, which
    // everyEntryKnown rejects.
    QStringList own;
    // Path of a contract.txt loaded once into the entry's world before any case; always empty for
    // splitters.
    QString layout;
};

// The report folders that each entry reads; the first is its own golden folder.
const QMap<QString, QStringList>& ownReports() {
    // A second folder is a report the entry also reads, so its cases are skipped as well.
    // Membership is all the data function uses, while converterLayout searches only the first
    // folder. Keys with no matching entry are never read.
    static const QMap<QString, QStringList> own{
        {QStringLiteral("MnuSplitfilesBSE"), {QStringLiteral("split/bse_contract")}},
        {QStringLiteral("MnuSplitfilesNSE"), {QStringLiteral("split/nse_contract")}},
        {QStringLiteral("MnuSplitfilesBSEP"),
         {QStringLiteral("split/preprinted_contract"), QStringLiteral("split/preprinted_contract_nse")}},
        {QStringLiteral("MnuSplitfilesNSEP"),
         {QStringLiteral("split/preprinted_contract_nse"), QStringLiteral("split/preprinted_contract")}},
        {QStringLiteral("MnuSplitfilesOutstandingBadla"), {QStringLiteral("split/outstanding_badla")}},
        {QStringLiteral("MnuVyajBadla"), {QStringLiteral("split/vyaj_badla")}},
        {QStringLiteral("MnuSplitfilesBill"), {QStringLiteral("split/normal_bill"), QStringLiteral("html/bill")}},
        {QStringLiteral("MnuSplitfilesPartyCnf"), {QStringLiteral("split/party_confirmation")}},
        {QStringLiteral("MnuSplitfilesCumD32"), {QStringLiteral("split/cumulative_d32"), QStringLiteral("split/cumulative_report")}},
        {QStringLiteral("MnuSplitfilesFamilyTrial"), {QStringLiteral("split/family_trial")}},
        {QStringLiteral("MnuSplitfilesEstiBill"), {QStringLiteral("split/estimated_bill")}},
        {QStringLiteral("MnuSplitfilesBillreg"), {QStringLiteral("split/bill_register")}},
        {QStringLiteral("MnuSplitfilesParty"), {QStringLiteral("split/party_ledger"), QStringLiteral("html/HtmPtyLed")}},
        {QStringLiteral("MnuSplitfilesCumD32N"), {QStringLiteral("split/cumulative_report"), QStringLiteral("split/cumulative_d32")}},
        {QStringLiteral("MnuSplitFilesConfirmation"), {QStringLiteral("split/statements"), QStringLiteral("html/htm444849")}},
        {QStringLiteral("MnuSplitfilesDelivery"), {QStringLiteral("split/statements"), QStringLiteral("html/htm444849")}},
        {QStringLiteral("MnuSplitfilesOutstandingNormal"),
         {QStringLiteral("split/statements"), QStringLiteral("html/htm444849")}},
        {QStringLiteral("MnuSplitfilesSummary"), {QStringLiteral("split/sauda_summary"), QStringLiteral("html/htm45")}},
        {QStringLiteral("MnuSplitfilesBSEBR"), {QStringLiteral("split_special/exch_file")}},
        {QStringLiteral("MnuSplitfilesBSETR"), {QStringLiteral("split_special/exch_file")}},
        {QStringLiteral("MnuSplitfilesNSETrade"), {QStringLiteral("split_special/exch_file")}},
        {QStringLiteral("MnuSplitfilesNSECSV"), {QStringLiteral("split_special/exch_file")}},
        {QStringLiteral("MnuSplitfilesDmat49C"), {QStringLiteral("split_special/holding_49c")}},
        {QStringLiteral("MnuSplitfilesDmatCnf"), {QStringLiteral("split_special/confirmation_38c")}},
        {QStringLiteral("MnuSplitfilesDmatKpxNew"),
         {QStringLiteral("split_special/kpx_intimation"), QStringLiteral("split_special/kpx_intimation_old")}},
        {QStringLiteral("SplitDmatKpx"),
         {QStringLiteral("split_special/kpx_intimation_old"), QStringLiteral("split_special/kpx_intimation")}},
        {QStringLiteral("MnuSplitfilesDmat"), {QStringLiteral("split_special/quillon_intimation")}},
        {QStringLiteral("MnuSplitfilesWJDP09"), {QStringLiteral("split_special/old_cdsl")}},
        {QStringLiteral("MnuSplitfilesWJ"), {QStringLiteral("split_special/new_cdsl")}},
        {QStringLiteral("MnuSplitfilesHold"), {QStringLiteral("split_special/kelvara_statement")}},
        {QStringLiteral("MnuSplitfilesTrn"), {QStringLiteral("split_special/kelvara_statement")}},
        {QStringLiteral("MnuSplitfilesPLZ"), {QStringLiteral("split_special/zentrix_ledger")}},
        {QStringLiteral("MnuSplitfilesCLSum"),
         {QStringLiteral("split_special/zentrix_summary"), QStringLiteral("split_special/zentrix_detail")}},
        {QStringLiteral("MnuSplitfilesCLDet"),
         {QStringLiteral("split_special/zentrix_detail"), QStringLiteral("split_special/zentrix_summary")}},
        {QStringLiteral("MnuSplitfilesCLBill"), {QStringLiteral("split_special/zentrix_bill")}},
        {QStringLiteral("MnuSplitfilesHtmBSE"), {QStringLiteral("html/equity_contract")}},
        {QStringLiteral("MnuSplitfilesHtmNSE"), {QStringLiteral("html/equity_contract")}},
        {QStringLiteral("MnuSplitfilesHtmFBse"), {QStringLiteral("html/fo_contract"), QStringLiteral("html/fo_equity_contract")}},
        {QStringLiteral("MnuSplitfilesHtmFNse"), {QStringLiteral("html/fo_contract"), QStringLiteral("html/fo_equity_contract")}},
        {QStringLiteral("MnuSplitfilesHtmFNseEq"), {QStringLiteral("html/fo_equity_contract"), QStringLiteral("html/fo_contract")}},
        {QStringLiteral("MnuSplitfilesHtmFOBill"), {QStringLiteral("html/FObill")}},
        {QStringLiteral("MnuSplitfiles44"), {QStringLiteral("html/htm444849"), QStringLiteral("split/statements")}},
        {QStringLiteral("MnuSplitfiles45"), {QStringLiteral("html/htm45"), QStringLiteral("split/sauda_summary")}},
        {QStringLiteral("MnuSplitfiles48"), {QStringLiteral("html/htm444849"), QStringLiteral("split/statements")}},
        {QStringLiteral("MnuSplitfiles49"), {QStringLiteral("html/htm444849"), QStringLiteral("split/statements")}},
        {QStringLiteral("MnuSplitfilesNbill"), {QStringLiteral("html/bill"), QStringLiteral("split/normal_bill")}},
        {QStringLiteral("MnuSplitfilesPL42"), {QStringLiteral("html/HtmPtyLed"), QStringLiteral("split/party_ledger")}},
    };
    return own;
}

// The layout records of a converter's own golden cases.
QString converterLayout(const QString& folder) {
    // Prefers contract.txt at the folder's top, then the first case subfolder in name order that
    // holds one; with none it returns an empty path and no layout is loaded. An entry with no own
    // folder searches the fixture root itself.
    const QDir dir(kFixtures + u'/' + folder);
    if (dir.exists(QStringLiteral("contract.txt")))
        return dir.filePath(QStringLiteral("contract.txt"));
    for (const QString& c : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (dir.exists(c + QStringLiteral("/contract.txt")))
            return dir.filePath(c + QStringLiteral("/contract.txt"));
    return {};
}

const QList<Entry>& entries() {
    // Built once on first use, in a fixed order: the general splitter table, the special table,
    // then converters. Row data stores indexes into this list, so the order must not change
    // between the data and test functions.
    static const QList<Entry> all = [] {
        QList<Entry> list;
        for (split::SplitterTable table : {split::splitterTable(), split_special::splitterTable()})
            for (const split::SplitterEntry& e : table)
                if (e.built())
                    list.push_back({e.objectName(), [&e](RunState& rs, Ui& ui) { e.run(rs, ui); },
                                    ownReports().value(e.objectName()), {}});
        for (const html::HtmEntry& e : html::htmEntryTable())
            if (e.converter) {
                const QStringList own = ownReports().value(QLatin1String(e.name));
                list.push_back({QLatin1String(e.name), [&e](RunState& rs, Ui& ui) { html::runHtmEntry(rs, ui, e); },
                                own, converterLayout(own.value(0))});
            }
        return list;
    }();
    return all;
}

// The report folders whose cases are given to the entries.
QStringList reportFolders() {
    QStringList folders;
    // Folders come out as "area/name" in name order, the same form ownReports uses, so the
    // contains check in the data function matches them.
    for (const QString& area : {QStringLiteral("split"), QStringLiteral("split_special"), QStringLiteral("html")}) {
        const QDir dir(kFixtures + u'/' + area);
        for (const QString& f : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            folders << area + u'/' + f;
    }
    // The frame's own cases are no report's.
    folders.removeAll(QStringLiteral("split/run_frame"));
    folders.removeAll(QStringLiteral("html/convert_frame"));
    folders.removeAll(QStringLiteral("html/layout_writer"));
    folders.removeAll(QStringLiteral("html/loaders"));
    return folders;
}

// The cases of a folder that its own entry splits whole (SplitDone 1): the report as it prints.
QStringList wholeCases(const QString& folder) {
    QStringList cases;
    const QDir dir(kFixtures + u'/' + folder);
    // A case counts only with both input.prn and a readable outcome.txt; the returned paths are
    // full case folders.
    for (const QString& c : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile outcome(dir.filePath(c + QStringLiteral("/outcome.txt")));
        if (!QFileInfo::exists(dir.filePath(c + QStringLiteral("/input.prn"))) || !outcome.open(QIODevice::ReadOnly))
            continue;
        // A case that gives the folder's entry another report's file is that report's.
        static const QRegularExpression otherReport(
            QStringLiteral("^(bse_contract|party_ledger|normal_bill|estimated_bill)_file|_given_to_|_file_to_"));
        // The first alternative is anchored to the start of the name, the other two may appear
        // anywhere: "party_ledger_file_x" and "a_given_to_b" are both skipped.
        if (otherReport.match(c).hasMatch())
            continue;
        // Only the first line is read, and it must be exactly "SplitDone: 1" once trimmed.
        if (outcome.readLine().trimmed() == "SplitDone: 1")
            cases << dir.filePath(c);
    }
    return cases;
}

// Every shorter code that a code of the master begins with, as a client with his own file.
void addShorterCodes(SplitWorld& w) {
    QSet<QString> codes;
    // Codes are read trimmed, so padding in the master does not create extra prefixes.
    for (w.rs.MasterRs->moveFirst(); !w.rs.MasterRs->eof(); w.rs.MasterRs->moveNext())
        codes.insert(w.rs.MasterRs->value(QStringLiteral("MSACCODE")).toString().trimmed());
    // Iterating a copy keeps inserts from disturbing the loop; the added prefixes need no
    // expansion of their own, since their prefixes are prefixes of the original code.
    const QSet<QString> held = codes;
    for (const QString& code : held)
        for (qsizetype n = 1; n < code.size(); ++n)
            if (!codes.contains(code.left(n))) {
                codes.insert(code.left(n));
                w.addClient(code.left(n), true);
            }
}

// WrongFormat is SplitDone 0 with the wrong-format message as last box; Refused is SplitDone 0
// with any other box or none; ClientFiles is nonzero SplitDone with any other file left; LocalOnly
// is the rest.
enum class Outcome { WrongFormat, Refused, LocalOnly, ClientFiles };

// ClientFiles falls through to the final return and is written in capitals in the table.
QString outcomeName(Outcome o) {
    switch (o) {
    case Outcome::WrongFormat: return QStringLiteral("wrong format");
    case Outcome::Refused: return QStringLiteral("refused");
    case Outcome::LocalOnly: return QStringLiteral("local only");
    case Outcome::ClientFiles: break;
    }
    return QStringLiteral("CLIENT FILES");
}

struct CaseRun {
    Outcome outcome;
    QStringList clientFiles;  // files of the output folder that are neither the local file nor the log
};

// One world serves every case of a row: before each case the master holds the case's clients
// (and the shorter codes), the output folder is empty and the records of the last run are gone.
class EntryWorld {
public:
    // The layout is loaded once here and stays for every case the row runs.
    explicit EntryWorld(const Entry& entry) : entry_(entry) {
        if (!entry.layout.isEmpty())
            w_.loadLayout(entry.layout);
    }

    CaseRun run(const QString& caseDir) {
        // Emptying the table and requerying the recordset drops the last case's clients, including
        // the shorter codes added for them.
        w_.rs.MainDb->execute(QStringLiteral("DELETE * FROM MASTER"));
        w_.rs.MasterRs->requery();
        const QString master = caseDir + QStringLiteral("/master.csv");
        if (QFileInfo::exists(master)) {
            w_.loadMaster(master);
        } else {
            // Cases without a master get two clients, K17 and B22, the second with the extra value
            // G1.
            w_.addClient(QStringLiteral("K17"), true);
            w_.addClient(QStringLiteral("B22"), true, QStringLiteral("G1"));
        }
        // Prefixes are added after the case's own clients, so they are taken from this case's
        // codes only.
        addShorterCodes(w_);
        // Every file, hidden ones included, is removed so the listing after the run shows only
        // this case's output.
        QDir out(w_.rs.FileSys().toNativeFolder(w_.rs.OutFolder));
        for (const QString& name : out.entryList(QDir::Files | QDir::Hidden))
            out.remove(name);
        w_.ui.clearRecords();
        // Queued answers of the last case are dropped so none of them reaches this run's dialogs.
        w_.ui.openAnswers.clear();
        w_.ui.prefixAnswers.clear();
        w_.ui.answers.clear();
        // SplitDone starts at 0, so a run that never sets it is classified as a failure.
        w_.rs.SplitDone = 0;

        // Every case is offered under the same DOS path, the only answer queued for the open
        // dialog.
        const QString printFile = QStringLiteral("C:\\PRN\\OTHER.PRN");
        QFile in(caseDir + QStringLiteral("/input.prn"));
        if (!in.open(QIODevice::ReadOnly))
            qFatal("unreadable %s", qPrintable(caseDir));
        w_.putFile(printFile, in.readAll());
        w_.ui.openAnswers.push_back(printFile);
        // The world's recordsets and UI records are passed straight to the command, as an
        // operator's run would use them.
        entry_.command(w_.rs, w_.ui);

        CaseRun run{Outcome::LocalOnly, {}};
        // Names are compared upper-cased with the prefix the run left: with prefix ABC,
        // ABC_LOCAL.PRN and ABCLOG.TXT are ignored and anything else is a client file.
        const QString prefix = w_.rs.FilePrefix.toUpper();
        for (const QString& name : out.entryList(QDir::Files | QDir::Hidden)) {
            const QString upper = name.toUpper();
            if (upper != prefix + QStringLiteral("_LOCAL.PRN") && upper != prefix + QStringLiteral("LOG.TXT"))
                run.clientFiles << name;
        }
        // Only the last box decides the class; earlier boxes are not looked at.
        const QString box = w_.ui.boxes.isEmpty() ? QString() : w_.ui.boxes.last().text;
        if (w_.rs.SplitDone == 0 && box == split::wrongFormatMessage())
            run.outcome = Outcome::WrongFormat;
        else if (w_.rs.SplitDone == 0)
            run.outcome = Outcome::Refused;  // another failure (62 in a field the report reads whole)
        else if (!run.clientFiles.isEmpty())
            run.outcome = Outcome::ClientFiles;
        // A nonzero SplitDone with no client files stays LocalOnly, so a run that writes nothing
        // at all also lands there.
        return run;
    }

private:
    // Refers to an element of the static entries() list.
    const Entry& entry_;
    // One SplitWorld is reused across all cases of the row.
    SplitWorld w_;
};

// Pairs that still write a client's file, with where the mend belongs.
const char* const kZentrixBill =
    "the bill's first code is columns 11-14 of the line after the dropped lines, whatever it holds";
const char* const kZentrixSummary = "line 16 names the first client's file, whatever it holds";
const char* const kVyaj = "vyaj badla writes a file for every code it reads, without the master";
const char* const kKelvara =
    "the line after the Kelvara head names the first client whatever it holds, untested; its number, whole "
    "at columns 15-20, names the file";
const char* const kPreprinted =
    "another report's six-character code ends just past the 20th character, where a pre-printed contract's "
    "own code may begin";
const char* const kBillRegister =
    "the register's line 12 is its first row whatever it holds; a code whole at columns 17-22 names its client";
const char* const kSameLabel = "the other report prints the same label with its clients' codes";

// Keys must match the row names the data function builds, the entry name, " <- ", then the full
// folder. A listed row's client-file check becomes an expected failure, so if that row writes no
// client file QtTest reports an unexpected pass.
const QMap<QString, const char*>& knownFaults() {
    static const QMap<QString, const char*> known{
        {QStringLiteral("MnuVyajBadla <- split/bse_contract"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- split/cumulative_d32"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- split/estimated_bill"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- split/nse_contract"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- split/outstanding_badla"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- split_special/kpx_intimation"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- split_special/quillon_intimation"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- html/equity_contract"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- html/fo_contract"), kVyaj},
        {QStringLiteral("MnuVyajBadla <- html/fo_equity_contract"), kVyaj},
        {QStringLiteral("MnuSplitfilesBSEP <- split_special/holding_49c"), kPreprinted},
        {QStringLiteral("MnuSplitfilesNSEP <- split_special/holding_49c"), kPreprinted},
        {QStringLiteral("MnuSplitfilesPartyCnf <- html/fo_contract"), kSameLabel},
        {QStringLiteral("MnuSplitfilesPartyCnf <- html/fo_equity_contract"), kSameLabel},
        {QStringLiteral("MnuSplitfilesCumD32 <- split_special/holding_49c"), kSameLabel},
        {QStringLiteral("MnuSplitfilesDmatCnf <- split_special/kpx_intimation"), kSameLabel},
        {QStringLiteral("MnuSplitfilesBillreg <- split_special/new_cdsl"), kBillRegister},
        {QStringLiteral("MnuSplitfilesCumD32N <- split/statements"), kSameLabel},
        {QStringLiteral("MnuSplitfilesCumD32N <- split_special/holding_49c"), kSameLabel},
        {QStringLiteral("MnuSplitfilesCumD32N <- html/htm444849"), kSameLabel},
        {QStringLiteral("MnuSplitfilesDmat49C <- split/cumulative_d32"), kSameLabel},
        {QStringLiteral("MnuSplitfilesDmatCnf <- split/cumulative_d32"), kSameLabel},
        {QStringLiteral("MnuSplitfilesHold <- split/cumulative_report"), kKelvara},
        {QStringLiteral("MnuSplitfilesHold <- split/normal_bill"), kKelvara},
        {QStringLiteral("MnuSplitfilesHold <- split/party_confirmation"), kKelvara},
        {QStringLiteral("MnuSplitfilesHold <- split_special/kpx_intimation"), kKelvara},
        {QStringLiteral("MnuSplitfilesTrn <- split/normal_bill"), kKelvara},
        {QStringLiteral("MnuSplitfilesTrn <- split/statements"), kKelvara},
        {QStringLiteral("MnuSplitfilesTrn <- split_special/holding_49c"), kKelvara},
        {QStringLiteral("MnuSplitfilesTrn <- split_special/zentrix_bill"), kKelvara},
        {QStringLiteral("MnuSplitfilesTrn <- html/HtmPtyLed"), kKelvara},
        {QStringLiteral("MnuSplitfilesTrn <- html/equity_contract"), kKelvara},
        {QStringLiteral("MnuSplitfilesCLSum <- split/bill_register"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split/cumulative_d32"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split/normal_bill"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split/nse_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split/outstanding_badla"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split/party_confirmation"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split_special/kelvara_statement"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split_special/kpx_intimation"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split_special/old_cdsl"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- split_special/zentrix_bill"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- html/equity_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- html/fo_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- html/fo_equity_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLSum <- html/htm45"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split/bill_register"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split/cumulative_d32"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split/normal_bill"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split/nse_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split/outstanding_badla"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split/party_confirmation"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split_special/kelvara_statement"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split_special/kpx_intimation"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split_special/old_cdsl"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- split_special/zentrix_bill"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- html/equity_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- html/fo_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- html/fo_equity_contract"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLDet <- html/htm45"), kZentrixSummary},
        {QStringLiteral("MnuSplitfilesCLBill <- split/bill_register"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split/bse_contract"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split/cumulative_d32"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split/estimated_bill"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split/nse_contract"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split/party_confirmation"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split/statements"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split_special/confirmation_38c"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split_special/holding_49c"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split_special/kelvara_statement"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- split_special/new_cdsl"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- html/HtmPtyLed"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- html/equity_contract"), kZentrixBill},
        {QStringLiteral("MnuSplitfilesCLBill <- html/htm444849"), kZentrixBill},
    };
    return known;
}

// Keeps only the second '/'-separated field: "split_special/holding_49c" becomes "holding_49c".
QString shortName(const QString& folder) { return folder.section(u'/', 1); }

}  // namespace

// table_ gathers one line per row across the whole run and is written out in cleanupTestCase.
class TstWrongEntries : public QObject {
    Q_OBJECT
    QStringList table_;

private slots:
    // Every entry is known to the check, with the reports it reads.
    void everyEntryKnown() {
        // An entry with no own folders would be handed every folder, its own report included.
        for (const Entry& e : entries())
            QVERIFY2(!e.own.isEmpty(), qPrintable(e.name + QStringLiteral(" reads no report the check knows")));
        // The floor of forty makes an empty or much shrunk entry list fail here rather than yield
        // no rows.
        QVERIFY(entries().size() >= 40);
    }

    void entryGivenAnotherReport_data() {
        // Rows carry an index into entries(), which stays valid because the list is static and
        // built in one fixed order.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("report");
        const QStringList folders = reportFolders();
        for (int i = 0; i < entries().size(); ++i) {
            const Entry& e = entries()[i];
            for (const QString& f : folders) {
                if (e.own.contains(f))
                    continue;  // the entry's own report, or one it shares
                // Row names read like "MnuSplitfilesBSE <- split/nse_contract", the same form
                // knownFaults uses.
                QTest::newRow(qPrintable(e.name + QStringLiteral(" <- ") + f)) << i << f;
            }
        }
    }
    void entryGivenAnotherReport() {
        QFETCH(int, entry);
        QFETCH(QString, report);
        const Entry& e = entries()[entry];
        // A report with no whole cases runs nothing; its table line has an empty outcome list and
        // the check passes.
        const QStringList cases = wholeCases(report);
        QSet<Outcome> seen;
        QStringList wrong;
        // Built after the case list, so the layout is loaded once even for a row with no cases.
        EntryWorld world(e);
        for (const QString& c : cases) {
            const CaseRun run = world.run(c);
            seen.insert(run.outcome);
            // Each case that writes client files adds "case: files" to the failure text.
            if (run.outcome == Outcome::ClientFiles)
                wrong << QFileInfo(c).fileName() + QStringLiteral(": ") + run.clientFiles.join(u' ');
        }
        QStringList kinds;
        // Kinds are listed in enum order whatever order the cases produced them, for example
        // "wrong format, local only".
        for (Outcome o : {Outcome::WrongFormat, Outcome::Refused, Outcome::LocalOnly, Outcome::ClientFiles})
            if (seen.contains(o))
                kinds << outcomeName(o);
        // Recorded before the check, so the line is kept even for rows that fail.
        table_ << QStringLiteral("%1 | %2 | %3").arg(e.name, shortName(report), kinds.join(QStringLiteral(", ")));
        const QString row = e.name + QStringLiteral(" <- ") + report;
        // value() returns a null pointer for unlisted rows; the empty data tag applies the mark to
        // the row now running.
        if (const char* why = knownFaults().value(row))
            QEXPECT_FAIL("", why, Continue);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void cleanupTestCase() {
        // Without the variable nothing is written; with it, the file is overwritten with one line
        // per row run and a final newline.
        const QString path = qEnvironmentVariable("VANTRELL_WRONG_ENTRY_TABLE");
        if (path.isEmpty())
            return;
        QFile f(path);
        // If the file cannot be opened, nothing is written and the test result is unchanged.
        if (f.open(QIODevice::WriteOnly))
            f.write(table_.join(u'\n').toUtf8() + '\n');
    }
};

QTEST_MAIN(TstWrongEntries)
#include "tst_wrong_entries.moc"
