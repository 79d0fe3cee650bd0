/*
 * Reads and fills the layout table `contract` through the database and record set held in
 * RunState. openLayoutSet puts each query's result into rs.ContractRs, replacing the set that was
 * there. layoutLines walks that set, and loadLayoutFile adds its new records to the empty set its
 * presence query left there. cellHead computes where a value splits a cell template, and fillCell
 * and appendCell splice the value in. Each of the four loader entry points passes a function-local
 * static LayoutLoader to loadLayoutFile.
 */
#include "html/layout_store.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/master_table.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "platform/text.h"

#include <QFileInfo>

#include <cstring>
#include <initializer_list>

bool openLayoutSet(RunState& rs, const QString& sql, const QVariantList& params) {
    // Without a database there is nothing to query, so this raises before ContractDb is
    // dereferenced.
    if (!rs.ContractDb)
        throw AppError(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set: the layout "
                                          "database is not open"));
    rs.ContractRs = rs.ContractDb->openRecordset(sql, dao::RecordsetType::Dynaset, params);
    // A new set that is at both BOF and EOF has no record. It stays in ContractRs, open and empty.
    if (rs.ContractRs->bof() && rs.ContractRs->eof())
        return false;
    rs.ContractRs->moveFirst();
    return true;
}

// Returns an empty list when the query finds nothing. Otherwise it reads L1 from the first record
// to the last and leaves ContractRs at EOF.
QList<QByteArray> layoutLines(RunState& rs, const QString& sql) {
    QList<QByteArray> out;
    if (!openLayoutSet(rs, sql))
        return out;
    dao::Recordset& c = *rs.ContractRs;
    for (; !c.eof(); c.moveNext())
        out << text::toLatin1(c.value(QStringLiteral("L1")).toString());
    return out;
}

// The head length is the trimmed length minus k, but the head and tail are then taken from the
// template as stored, spaces included. Example: "<td></td>" with k = 5 gives 9 - 5 = 4, so the
// value ABC becomes "<td>ABC</td>".
qsizetype cellHead(QByteArrayView cellTemplate, int k) {
    qsizetype from = 0, to = cellTemplate.size();
    while (from < to && cellTemplate[from] == ' ')
        ++from;
    while (to > from && cellTemplate[to - 1] == ' ')
        --to;
    const qsizetype n = to - from - k;
    // A negative k, or a trimmed template shorter than k, would put first(n) or last(k) out of
    // range. Both raise before any byte is taken.
    if (n < 0 || k < 0)
        throw AppError(err::InvalidCall,
                       QStringLiteral("Invalid procedure call or argument: a layout record is too "
                                      "short to take a value"));
    return n;
}

// cellHead throws before anything is appended, so out is unchanged when the template cannot take
// the value.
void appendCell(QByteArray& out, QByteArrayView cellTemplate, QByteArrayView value, int k) {
    const qsizetype n = cellHead(cellTemplate, k);
    out.append(cellTemplate.first(n));
    out.append(value);
    out.append(cellTemplate.last(k));
}

QByteArray fillCell(QByteArrayView cellTemplate, QByteArrayView value, int k) {
    const qsizetype n = cellHead(cellTemplate, k);
    QByteArray out(n + value.size() + k, Qt::Uninitialized);
    char* o = out.data();
    for (QByteArrayView part : {cellTemplate.first(n), value, cellTemplate.last(k)}) {
        // An empty view may carry a null data pointer, so memcpy is skipped for it.
        if (!part.isEmpty())
            std::memcpy(o, part.data(), size_t(part.size()));
        o += part.size();
    }
    return out;
}

const LayoutLoader& nseContractLoader() {
    static const LayoutLoader l{"Select * from contract where left(L2,7)='nbroker' order by l2",
                                "NSECONT.TXT", "NSE Broker Detail Records Already Present..."};
    return l;
}

const LayoutLoader& foContractLoader() {
    static const LayoutLoader l{"Select * from contract where MID(L2,2,5)='FOBRK' order by l2",
                                "F&OCONT.TXT", "NSE FO Broker Detail Records Already Present..."};
    return l;
}

const LayoutLoader& bheaderLoader() {
    static const LayoutLoader l{"Select * from contract where left(L2,7)='BHEADER' order by l2",
                                "BHEADER.TXT", "BSE Header Records Already Present..."};
    return l;
}

const LayoutLoader& foBilLoader() {
    static const LayoutLoader l{"Select * from contract where left(L2,5)='FBDET' order by l2",
                                "FOBILL.TXT", "F&o Bill Records Already Present..."};
    return l;
}

void loadLayoutFile(RunState& rs, Ui& ui, const LayoutLoader& loader) {
    const QString fileName = QLatin1String(loader.fileName);
    if (!rs.ContractDb)
        throw AppError(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set: the layout "
                                          "database is not open"));
    dao::Database& db = *rs.ContractDb;
    // A record with a line break in a field can only come from a file read with other line
    // ends by an earlier version: it goes, so that the file can be loaded in its place.
    const QString broken = QStringLiteral("*\n*");
    // In this LIKE syntax * matches any run of characters, so a line feed anywhere in L1, L2 or L3
    // matches.
    db.execute(QStringLiteral("DELETE * FROM contract WHERE L2 LIKE ? OR L1 LIKE ? OR L3 LIKE ?"),
               {broken, broken, broken});
    // When the set is empty it is still left open in ContractRs, and the new records are added to
    // that dynaset below.
    if (openLayoutSet(rs, QLatin1String(loader.presenceSql))) {
        ui.msgBox(QLatin1String(loader.presentMessage));
        return;
    }
    const QString path = rs.programFile(fileName);
    if (!QFileInfo(path).isFile()) {
        ui.msgBox(fileName + QStringLiteral(" NOT FOUND CALL TO THE VENDOR..."));
        return;
    }

    dao::Recordset& c = *rs.ContractRs;
    // Counts each piece, empty ones included, so an error names the line's position in the file.
    int lineNo = 0;
    auto add = [&](const QByteArray& line) {
        ++lineNo;
        if (line.isEmpty())
            return;
        const QList<QByteArray> f = line.split('|');
        // Fields past the third are ignored. A line with one or two fields aborts the whole load.
        if (f.size() < 3)
            throw AppError(err::SubscriptRange,
                           QStringLiteral("Subscript out of range: line %1 of %2 has fewer than "
                                          "three fields")
                               .arg(lineNo)
                               .arg(fileName));
        c.addNew();
        c.setValue(QStringLiteral("L2"), text::fromLatin1(f[0]));
        c.setValue(QStringLiteral("L1"), text::fromLatin1(f[1]));
        c.setValue(QStringLiteral("L3"), text::fromLatin1(f[2]));
        c.setValue(QStringLiteral("L4"), 0);
        c.update();
    };
    // One transaction: a file is in the table whole or not at all.
    db.beginTrans();
    try {
        seq::SeqReader in(path);
        QByteArray read;
        // Vendor files come with CR LF, CR or LF line ends: a line ends at any of them.
        while (in.readLine(read))
            for (const QByteArray& line : read.split('\n'))
                add(line);
        in.close();
        db.commitTrans();
    } catch (const AppError& e) {
        // A record begun with addNew but not yet updated is cancelled before the rollback.
        if (c.editMode() != dao::EditMode::None)
            c.cancelUpdate();
        db.rollback();
        QString why = e.description;
        // Trailing full stops are dropped so the message ends with exactly one before the added
        // sentence. Example: "Bad line." becomes "Bad line. Nothing was loaded from FOBILL.TXT."
        while (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        throw AppError(e.number, why + QStringLiteral(". Nothing was loaded from ") + fileName + QLatin1Char('.'));
    }
    ui.msgBox(QStringLiteral("Records Updated Sucessfully...."));
}

void NseContract(RunState& rs, Ui& ui) { loadLayoutFile(rs, ui, nseContractLoader()); }
void FOContract(RunState& rs, Ui& ui) { loadLayoutFile(rs, ui, foContractLoader()); }
void Bheader(RunState& rs, Ui& ui) { loadLayoutFile(rs, ui, bheaderLoader()); }
void FoBil(RunState& rs, Ui& ui) { loadLayoutFile(rs, ui, foBilLoader()); }
