#pragma once
// Table `contract` of the layout database: reading its record sets, filling a cell template,
// and the four loaders that copy a vendor layout file into it once.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariantList>

struct RunState;
class Ui;

// Opens the query on ContractDb as a dynaset into ContractRs. True when it holds a record;
// ContractRs then stands on its first.
// Values from outside go in as bound parameters ("?"), never into the query's text.
bool openLayoutSet(RunState& rs, const QString& sql, const QVariantList& params = {});

// L1 of every record of the query, in the set's order, as page bytes (one character one byte).
QList<QByteArray> layoutLines(RunState& rs, const QString& sql);

// A cell template filled with a value: the first (trimmed length - k) characters of the template
// as stored, the value, the template's last k characters. A template whose trimmed text is
// shorter than k cannot be filled: AppError 5.
QByteArray fillCell(QByteArrayView cellTemplate, QByteArrayView value, int k);
// The same, appended to out.
void appendCell(QByteArray& out, QByteArrayView cellTemplate, QByteArrayView value, int k);
// How many characters of the template go in front of the value (5 as above); the template's
// last k follow it.
qsizetype cellHead(QByteArrayView cellTemplate, int k);

// One vendor layout file and the query that tells whether it was loaded.
struct LayoutLoader {
    const char* presenceSql;
    const char* fileName;        // in the program folder
    const char* presentMessage;  // its records are in the table already
};

const LayoutLoader& nseContractLoader();
const LayoutLoader& foContractLoader();
const LayoutLoader& bheaderLoader();
const LayoutLoader& foBilLoader();

// Loads the vendor file into `contract` when the presence query finds nothing: every line
// "L2|L1|L3|..." becomes one record (L4 = 0), all of them in one transaction, and
// "Records Updated Sucessfully...." is shown. Records present or a missing file give their
// message and load nothing. Empty lines carry nothing and are passed over. A line of fewer
// than three fields, an unreadable file or a database failure loads nothing at all and is
// raised as AppError.
void loadLayoutFile(RunState& rs, Ui& ui, const LayoutLoader& loader);

// The about box's maintenance entries.
void NseContract(RunState& rs, Ui& ui);
void FOContract(RunState& rs, Ui& ui);
void Bheader(RunState& rs, Ui& ui);
void FoBil(RunState& rs, Ui& ui);
