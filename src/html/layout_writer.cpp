/*
 * Writes HTML blocks built from layout records into a client's page through PageFiles. Each
 * BlockWriter holds a query on `contract`, a message for when it finds nothing, substitutions
 * keyed by the start of a record's L2, and whether it creates the page. writeBlock runs the query,
 * rewrites the matching records with the caller's values and appends the whole block at once. Each
 * named wrapper binds one writer to its values in a fixed order, and %1, %2, %3 in a substitution
 * stand for the first, second and third of them. writeStatementHead chains several wrappers into a
 * statement's head.
 */
#include "html/layout_writer.h"

#include "frame/ui.h"
#include "html/layout_store.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <QList>

namespace html {

namespace {

// Appends the pattern with "%1".."%3" replaced by the values' page text.
void appendExpanded(QByteArray& out, const char* pattern, std::initializer_list<Value> values) {
    // Copies the pattern in runs. At each marker it flushes the text since the last one, adds
    // value n-1 when there is one, and skips both characters. Example: "%1   %2" with A and B
    // gives "A   B"; with only A it gives "A   ".
    const char* run = pattern;
    const char* p = pattern;
    for (; *p; ++p) {
        // Only a digit from 1 to 9 makes a marker. A '%' before anything else, or at the very end,
        // is copied as text.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            out.append(run, p - run);
            const auto i = qsizetype(p[1] - '1');
            if (i < qsizetype(values.size()))
                out += std::data(values)[i].html();
            ++p;
            run = p + 1;
        }
    }
    out.append(run, p - run);
}

constexpr QByteArrayView kTitle = "<TITLE>";

}  // namespace

void writeBlock(PageFiles& pf, const BlockWriter& w, const QString& nFile,
                std::initializer_list<Value> values, const QByteArray& tag) {
    // An empty file name means no client page is open, so every wrapper does nothing until one is.
    if (nFile.isEmpty())
        return;  // no client's page
    const bool there = pf.exists(nFile);
    // A page-creating writer writes only into a new file: if the file exists, its block is
    // skipped, so a page's opening appears once. Every other writer writes only into a file that
    // already exists.
    if (w.createsPage) {
        if (there)
            return;
        pf.create(nFile);
    } else if (!there) {
        return;
    }
    // The tag goes with the query. The writers whose query holds a ? (kFOBRK and kFOHeader) are
    // the ones called with a tag.
    const QList<LayoutRecord>& set = pf.layoutSet(w.sql, tag);
    if (set.isEmpty()) {
        // %T in the message becomes the tag. For example, "%T Detail Records Not Found" with
        // NFOBRK reads "NFOBRK Detail Records Not Found".
        pf.ui.msgBox(QString::fromLatin1(w.missing).replace(QLatin1String("%T"), text::fromLatin1(tag)));
        return;
    }

    // The block's lines, each ended by CR LF, gathered into one buffer of this object.
    QByteArray& block = pf.scratch();
    // The scratch buffer is shared between calls, so it is emptied first. Otherwise anything left
    // from an earlier block would reach this page.
    block.resize(0);
    try {
        for (const LayoutRecord& r : set) {
            if (w.createsPage) {
                // The title goes between "<TITLE>" and the record's last 8 characters.
                if (r.L1.startsWith(kTitle)) {
                    block += kTitle;
                    // The first value is read without a check, so a page-creating writer must be
                    // given at least one value. Html1 and BillHtml each pass the title.
                    block += values.begin()->html();
                    // Takes up to the last 8 bytes, fewer when the record is shorter, so a short
                    // record stays in range. Example: "<TITLE>x</TITLE>" keeps "</TITLE>".
                    block += QByteArrayView(r.L1).last(qMin<qsizetype>(8, r.L1.size()));
                } else {
                    block += r.L1;
                }
                block += "\r\n";
                continue;
            }
            const SubTag* hit = nullptr;
            // The first substitution whose key begins the record's L2 wins, so order matters when
            // one key is a prefix of another. A null key is passed over.
            for (const SubTag& s : w.subs)
                if (s.subTag && r.L2.startsWith(s.subTag)) {
                    hit = &s;
                    break;
                }
            // A record with no substitution goes out as it stands.
            if (!hit) {
                block += r.L1;
                block += "\r\n";
                continue;
            }
            // With fillK set, the expanded value is spliced into the record as a cell template, in
            // front of its last fillK characters. Without it, the value is written in front of the
            // record's text.
            if (hit->fillK) {
                QByteArray v;
                appendExpanded(v, hit->value, values);
                const qsizetype before = block.size();
                try {
                    appendCell(block, r.L1, v, hit->fillK);
                } catch (const AppError&) {
                    // Cuts the block back to its length before this record, so no part of the
                    // record reaches the page.
                    block.truncate(before);
                    throw;
                }
            } else {
                appendExpanded(block, hit->value, values);
                block += r.L1;
            }
            block += "\r\n";
            // After the record, each non-null pattern in after becomes a line of its own, expanded
            // with the same values. This is how kCLPANNO adds its bill-number cell and a new row.
            for (const char* a : hit->after)
                if (a) {
                    appendExpanded(block, a, values);
                    block += "\r\n";
                }
        }
    } catch (const AppError&) {
        pf.appendBlock(nFile, block);  // what came before the failed record is on the page
        throw;
    }
    // The whole block reaches the page in one append.
    pf.appendBlock(nFile, block);
}

namespace {

// The last field marks a page-creating writer. Only kHtml1 and kBillHtml set it: they start a
// client's page, and the others add to it.
const BlockWriter kHtml1{"Select * from contract where left(L2,2)='h1' order by l2",
                         "HTML Records Not Found", {}, true};
// Same query as kCompanyName but with no substitution, so ContCompName writes the records
// unchanged and ignores the name it is given.
const BlockWriter kContCompName{"Select * from contract where left(L2,6)='coname'  order by l2",
                                "CompanyName Records Not Found"};
const BlockWriter kCompanyName{"Select * from contract where left(L2,6)='coname'  order by l2",
                               "CompanyName Records Not Found", {{"coname3"}}};
const BlockWriter kBrokerDetail{"Select * from contract where left(L2,6)='broker' order by l2",
                                "Broker Detail Records Not Found"};
const BlockWriter kNBrokerDetail{"Select * from contract where left(L2,7)='nbroker' order by l2",
                                 "Broker Detail Records Not Found"};
// The ? takes the tag, so FOBRK's NFILT picks the records whose L2 begins with it, such as NFOBRK
// or BFOBRK.
const BlockWriter kFOBRK{"Select * from contract where left(L2,6)=? order by l2", "%T Detail Records Not Found"};
const BlockWriter kCLientName{"Select * from contract where left(L2,6)='CLNAME'  order by l2",
                              "Client Name Records Not Found", {{"CLNAME3", "%1   %2"}}};
const BlockWriter kAdd1ContNo{"Select * from contract where left(L2,4)='ADD1'  order by l2",
                              "Address & Contract No. Records Not Found", {{"ADD13", "%1"}, {"ADD15", "%2"}}};
const BlockWriter kAdd2ContDt{"Select * from contract where left(L2,4)='ADD2'  order by l2",
                              "Contract Date Records Not Found", {{"ADD23", "%1"}, {"ADD26", "%2"}}};
const BlockWriter kAdd3SettNo{"Select * from contract where left(L2,4)='ADD3'  order by l2",
                              "Settlement No. Records Not Found", {{"ADD33", "%1"}, {"ADD35", "%2"}}};
const BlockWriter kAdd4SettFromTo{"Select * from contract where left(L2,4)='ADD4'  order by l2",
                                  "Sett.From To Records Not Found", {{"ADD43", "%1"}, {"ADD45", "%2"}}};
// PANNO3 records get the PAN written in front. After them come a bill-number cell, with %2 as the
// bill number, and the start of a new row.
const BlockWriter kCLPANNO{
    "Select * from contract where left(L2,5)='PANNO'  order by l2",
    "PANNO Records Not Found",
    {{"PANNO3", "%1", 0,
      {"<td align='left'>BILL NO "
       "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
       "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;:%2</td>",
       "<tr><td>&nbsp;&nbsp;&nbsp;</td>"}}}};
const BlockWriter kHeaderNse{"Select * from contract where left(L2,6)='HEADER'  order by l2",
                             "HEADER Records Not Found"};
const BlockWriter kHeaderBse{"Select * from contract where left(L2,7)='BHEADER'  order by l2",
                             "HEADER Records Not Found"};
const BlockWriter kFOHeader{"Select * from contract where left(L2,6)=?  order by l2", "%T Records Not Found"};
const BlockWriter kDueTo{"Select * from contract where left(L2,5)='DUETO'  order by l2",
                         "DUETO Records Not Found", {{"DUETO3"}}};
const BlockWriter kFootNote{"Select * from contract where left(L2,5)='FNOTE'  order by l2",
                            "FNOTE Records Not Found", {{"FNOTE021", "For : %1"}}};
const BlockWriter kNFootNote{"Select * from contract where left(L2,6)='NFNOTE'  order by l2",
                             "NFNOTE Records Not Found", {{"NFNOTE021", "For : %1"}}};
const BlockWriter kNfoNote{"Select * from contract where left(L2,6)='NFONOT'  order by l2",
                           "NFONOT Records Not Found", {{"NFONOT021", "For : %1"}}};
const BlockWriter kBfoNote{"Select * from contract where left(L2,6)='BFONOT'  order by l2",
                           "BFONOT Records Not Found", {{"BFONOT021", "For : %1"}}};

// RH12 is spliced as a cell: the first value goes before the record's last 12 characters. RepHead1
// passes a third value, but no substitution here uses %3.
const BlockWriter kRepHead1{"Select * from contract where left(L2,3)='RH1'  order by l2",
                            "Report Header1 Records Not Found", {{"RH12", "%1", 12}, {"RH14", "%2"}}};
const BlockWriter kRepHead2{"Select * from contract where left(L2,3)='RH2' order by l2",
                            "Report Header2 Records Not Found", {{"RH203", "%1"}, {"RH205", "%2"}, {"RH207", "%3"}}};
const BlockWriter kCodeName{"Select * from contract where left(L2,6)='CLCODE' order by l2",
                            "Client Code Name Records Not Found",
                            {{"CLCODE3", "Client Code : %1"}, {"CLCODE5", "Name : %2"}}};
const BlockWriter kHead44{"Select * from contract where left(L2,3)='44H' ORDER BY L2", "44 Header Records Not Found"};
const BlockWriter kHead45{"Select * from contract where left(L2,3)='45H' ORDER BY L2", "45 Header Records Not Found"};
const BlockWriter kHeadPtyLed{"Select * from contract where left(L2,2)='LH' ORDER BY L2",
                              "PtyLedger Header Records Not Found"};

const BlockWriter kBillHtml{"Select * from contract where left(L2,4)='BHTM' ORDER BY L2", "HTML Records Not Found",
                            {}, true};
const BlockWriter kBillBrokerDetail{"Select * from contract where left(L2,5)='BLBRK' ORDER BY L2",
                                    "BILL Broker Detail Records Not Found"};
const BlockWriter kBillCLientName{"Select * from contract where left(L2,6)='BLCODE' ORDER BY L2",
                                  "BIll Client Name Records Not Found", {{"BLCODE03", "%1   %2"}}};
const BlockWriter kAdd1BillNo{"Select * from contract where left(L2,6)='BLADD1' ORDER BY L2",
                              "Address & BILL No. Records Not Found", {{"BLADD103", "%1"}, {"BLADD106", "%2"}}};
const BlockWriter kAdd2BillDt{"Select * from contract where left(L2,6)='BLADD2' ORDER BY L2",
                              "Bill Date Records Not Found", {{"BLADD203", "%1"}, {"BLADD205", "%2"}}};
const BlockWriter kAdd3BillSettNo{"Select * from contract where left(L2,6)='BLADD3' ORDER BY L2",
                                  "Settlement No. Records Not Found", {{"BLADD303", "%1"}, {"BLADD305", "%2"}}};
const BlockWriter kAdd4BillSettFromTo{"Select * from contract where left(L2,6)='BLADD4' ORDER BY L2",
                                      "Sett.From To Records Not Found", {{"BLADD403", "%1"}, {"BLADD405", "%2"}}};
const BlockWriter kBillPanNo{"Select * from contract where left(L2,5)='BLPAN' ORDER BY L2", "PANNO Records Not Found",
                             {{"BLPAN003", "%1"}}};
const BlockWriter kFOBillHeader{"Select * from contract where left(L2,6)='FBHEAD' ORDER BY L2",
                                "FO BILL HEADER Records Not Found"};
const BlockWriter kBillHeader{"Select * from contract where left(L2,3)='BLH' ORDER BY L2",
                              "BILL HEADER Records Not Found"};

}  // namespace

void Html1(PageFiles& pf, const QString& nFile, const Value& TITLE) { writeBlock(pf, kHtml1, nFile, {TITLE}); }
void ContCompName(PageFiles& pf, const Value&, const QString& nFile) { writeBlock(pf, kContCompName, nFile); }
void CompanyName(PageFiles& pf, const Value& coname, const QString& nFile) {
    writeBlock(pf, kCompanyName, nFile, {coname});
}
void BrokerDetail(PageFiles& pf, const QString& nFile) { writeBlock(pf, kBrokerDetail, nFile); }
void nBrokerDetail(PageFiles& pf, const QString& nFile) { writeBlock(pf, kNBrokerDetail, nFile); }
void FOBRK(PageFiles& pf, const QString& nFile, const QByteArray& NFILT) {
    writeBlock(pf, kFOBRK, nFile, {}, NFILT);
}
void CLientName(PageFiles& pf, const Value& Code, const Value& Name, const QString& nFile) {
    writeBlock(pf, kCLientName, nFile, {Code, Name});
}
void Add1ContNo(PageFiles& pf, const Value& ADD1, const Value& CONTNO, const QString& nFile) {
    writeBlock(pf, kAdd1ContNo, nFile, {ADD1, CONTNO});
}
void Add2ContDt(PageFiles& pf, const Value& ADD2, const Value& CONTDt, const QString& nFile) {
    writeBlock(pf, kAdd2ContDt, nFile, {ADD2, CONTDt});
}
void Add3SettNo(PageFiles& pf, const Value& ADD3, const Value& SETTNO, const QString& nFile) {
    writeBlock(pf, kAdd3SettNo, nFile, {ADD3, SETTNO});
}
void Add4SettFromTo(PageFiles& pf, const Value& ADD4, const Value& SETTFrmTo, const QString& nFile) {
    writeBlock(pf, kAdd4SettFromTo, nFile, {ADD4, SETTFrmTo});
}
void CLPANNO(PageFiles& pf, const Value& CLPANNO, const Value& BilNo, const QString& nFile) {
    writeBlock(pf, kCLPANNO, nFile, {CLPANNO, BilNo});
}
// Any exchange other than "NSE" takes the BSE header records.
void Header1(PageFiles& pf, const QString& nFile, const QString& EXCH) {
    writeBlock(pf, EXCH == QLatin1String("NSE") ? kHeaderNse : kHeaderBse, nFile);
}
void FOHeader(PageFiles& pf, const QString& nFile, const QByteArray& NFILT) {
    writeBlock(pf, kFOHeader, nFile, {}, NFILT);
}
void DueTo(PageFiles& pf, const Value& Due, const QString& nFile) { writeBlock(pf, kDueTo, nFile, {Due}); }
void FootNote(PageFiles& pf, const Value& coname, const QString& nFile) {
    writeBlock(pf, kFootNote, nFile, {coname});
}
void nFootNote(PageFiles& pf, const Value& coname, const QString& nFile) {
    writeBlock(pf, kNFootNote, nFile, {coname});
}
void NfoNote(PageFiles& pf, const Value& coname, const QString& nFile) {
    writeBlock(pf, kNfoNote, nFile, {coname});
}
void BfoNote(PageFiles& pf, const Value& coname, const QString& nFile) {
    writeBlock(pf, kBfoNote, nFile, {coname});
}


void RepHead1(PageFiles& pf, const Value& Rh1, const Value& Rh2, const Value& Rh3, const QString& nFile) {
    writeBlock(pf, kRepHead1, nFile, {Rh1, Rh2, Rh3});
}
void RepHead2(PageFiles& pf, const Value& Rh1, const Value& Rh2, const Value& Rh3, const QString& nFile) {
    writeBlock(pf, kRepHead2, nFile, {Rh1, Rh2, Rh3});
}
void CodeName(PageFiles& pf, const Value& Code, const Value& Name, const QString& nFile) {
    writeBlock(pf, kCodeName, nFile, {Code, Name});
}
void Head44(PageFiles& pf, const QString& nFile) { writeBlock(pf, kHead44, nFile); }
void Head45(PageFiles& pf, const QString& nFile) { writeBlock(pf, kHead45, nFile); }
void HeadPtyLed(PageFiles& pf, const QString& nFile) { writeBlock(pf, kHeadPtyLed, nFile); }

// Writes a statement page's head, starting with the page-creating block because every later writer
// skips a file that does not exist. Both report-head triples are cleared once written, so the next
// head is blank unless the caller fills them again.
void writeStatementHead(PageFiles& pf, const QString& nFile, const Value& title, const Value& firmName,
                        ReportHead& head, const Value& code, const Value& name,
                        void (*columnHeader)(PageFiles&, const QString&)) {
    Html1(pf, nFile, title);
    CompanyName(pf, firmName, nFile);
    RepHead1(pf, head.first[0], head.first[1], head.first[2], nFile);
    for (QByteArray& v : head.first)
        v.clear();
    RepHead2(pf, head.second[0], head.second[1], head.second[2], nFile);
    for (QByteArray& v : head.second)
        v.clear();
    CodeName(pf, code, name, nFile);
    columnHeader(pf, nFile);
}

void BillHtml(PageFiles& pf, const QString& nFile, const Value& TITLE) { writeBlock(pf, kBillHtml, nFile, {TITLE}); }
void BillBrokerDetail(PageFiles& pf, const QString& nFile) { writeBlock(pf, kBillBrokerDetail, nFile); }
void BillCLientName(PageFiles& pf, const Value& Code, const Value& Name, const QString& nFile) {
    writeBlock(pf, kBillCLientName, nFile, {Code, Name});
}
void Add1BillNo(PageFiles& pf, const Value& ADD1, const Value& BILLNO, const QString& nFile) {
    writeBlock(pf, kAdd1BillNo, nFile, {ADD1, BILLNO});
}
void Add2BillDt(PageFiles& pf, const Value& ADD2, const Value& BillDt, const QString& nFile) {
    writeBlock(pf, kAdd2BillDt, nFile, {ADD2, BillDt});
}
void Add3BillSettNo(PageFiles& pf, const Value& ADD3, const Value& SETTNO, const QString& nFile) {
    writeBlock(pf, kAdd3BillSettNo, nFile, {ADD3, SETTNO});
}
void Add4BillSettFromTo(PageFiles& pf, const Value& ADD4, const Value& SETTFrmTo, const QString& nFile) {
    writeBlock(pf, kAdd4BillSettFromTo, nFile, {ADD4, SETTFrmTo});
}
void BillPanNo(PageFiles& pf, const Value& CLPANNO, const QString& nFile) {
    writeBlock(pf, kBillPanNo, nFile, {CLPANNO});
}
void FOBillHeader(PageFiles& pf, const QString& nFile) { writeBlock(pf, kFOBillHeader, nFile); }
void BillHeader(PageFiles& pf, const QString& nFile) { writeBlock(pf, kBillHeader, nFile); }

}  // namespace html
