#pragma once
// The layout writers: each copies one record set of `contract`, in its order, to the end of a
// client's page, one line per record, putting a value in front of the records of its sub-tags.
// Every writer is one row of data (query, not-found text, sub-tags); the contract-note heads
// and feet are the rows below, and the statement and bill heads are rows of the same kind.
//
// The rule: no page, nothing written and nothing shown; an empty set, its message (no title)
// and nothing written; otherwise every record's L1, a sub-tag record (L2 begins with the
// sub-tag, letter case counting) as its value then L1. A page-creating writer (Html1) instead
// returns at once when the page exists, else creates it and writes its set with the title put
// into a record that begins "<TITLE>".
#include "html/page_files.h"

#include <QString>

#include <initializer_list>

namespace html {

struct SubTag {
    const char* subTag = nullptr;
    // What goes in: "%1".."%3" stand for the writer's values (escaped), the rest is markup.
    const char* value = "%1";
    // 0: the value is written in front of L1; k: L1 is a cell template filled with the value.
    int fillK = 0;
    // Lines of the program's own written after the record's line ("%n" as in value).
    const char* after[2] = {nullptr, nullptr};
};

struct BlockWriter {
    const char* sql;      // the set's query; "?" stands for a tag the caller gives
    const char* missing;  // the message of an empty set; "%T" stands for that tag
    SubTag subs[3] = {};
    bool createsPage = false;
};

// Writes the block to nFile by the rule above. A cell template too short for its value fails
// with 5 after the lines before it were written.
void writeBlock(PageFiles& pf, const BlockWriter& w, const QString& nFile,
                std::initializer_list<Value> values = {}, const QByteArray& tag = {});

// The contract-note family. nFile is the page's full path (DOS form).
void Html1(PageFiles& pf, const QString& nFile, const Value& TITLE);
void ContCompName(PageFiles& pf, const Value& coname, const QString& nFile);
void CompanyName(PageFiles& pf, const Value& coname, const QString& nFile);
void BrokerDetail(PageFiles& pf, const QString& nFile);
void nBrokerDetail(PageFiles& pf, const QString& nFile);
void FOBRK(PageFiles& pf, const QString& nFile, const QByteArray& NFILT);
void CLientName(PageFiles& pf, const Value& Code, const Value& Name, const QString& nFile);
void Add1ContNo(PageFiles& pf, const Value& ADD1, const Value& CONTNO, const QString& nFile);
void Add2ContDt(PageFiles& pf, const Value& ADD2, const Value& CONTDt, const QString& nFile);
void Add3SettNo(PageFiles& pf, const Value& ADD3, const Value& SETTNO, const QString& nFile);
void Add4SettFromTo(PageFiles& pf, const Value& ADD4, const Value& SETTFrmTo, const QString& nFile);
void CLPANNO(PageFiles& pf, const Value& CLPANNO, const Value& BilNo, const QString& nFile);
// EXCH "NSE" (exactly) writes the NSE header, anything else the BSE one.
void Header1(PageFiles& pf, const QString& nFile, const QString& EXCH);
void FOHeader(PageFiles& pf, const QString& nFile, const QByteArray& NFILT);
void DueTo(PageFiles& pf, const Value& Due, const QString& nFile);
void FootNote(PageFiles& pf, const Value& coname, const QString& nFile);
void nFootNote(PageFiles& pf, const Value& coname, const QString& nFile);
void NfoNote(PageFiles& pf, const Value& coname, const QString& nFile);
void BfoNote(PageFiles& pf, const Value& coname, const QString& nFile);

// The statement family: the two report-head blocks, the client's code and name, and each
// statement's column header. RepHead1 fills its "RH12" record as a cell template (5 when the
// record is too short for the value); Rh3 is not written.
void RepHead1(PageFiles& pf, const Value& Rh1, const Value& Rh2, const Value& Rh3, const QString& nFile);
void RepHead2(PageFiles& pf, const Value& Rh1, const Value& Rh2, const Value& Rh3, const QString& nFile);
void CodeName(PageFiles& pf, const Value& Code, const Value& Name, const QString& nFile);
void Head44(PageFiles& pf, const QString& nFile);
void Head45(PageFiles& pf, const QString& nFile);
void HeadPtyLed(PageFiles& pf, const QString& nFile);

// The report-head values a statement converter takes from its "DATE :" line and the line
// after it; each set is emptied once it is in a page's head, so that a second client of the
// same printed page gets an empty report head.
struct ReportHead {
    QByteArray first[3];
    QByteArray second[3];
};

// A new statement page's head, in the order every statement writes it: Html1 with the title,
// CompanyName with the firm's name, both report heads (emptied afterwards), the client's code
// and name untrimmed, then the statement's own column header.
void writeStatementHead(PageFiles& pf, const QString& nFile, const Value& title, const Value& firmName,
                        ReportHead& head, const Value& code, const Value& name,
                        void (*columnHeader)(PageFiles&, const QString&));

// The bill family. BillHtml creates the page as Html1 does, from its own set.
void BillHtml(PageFiles& pf, const QString& nFile, const Value& TITLE);
void BillBrokerDetail(PageFiles& pf, const QString& nFile);
void BillCLientName(PageFiles& pf, const Value& Code, const Value& Name, const QString& nFile);
void Add1BillNo(PageFiles& pf, const Value& ADD1, const Value& BILLNO, const QString& nFile);
void Add2BillDt(PageFiles& pf, const Value& ADD2, const Value& BillDt, const QString& nFile);
void Add3BillSettNo(PageFiles& pf, const Value& ADD3, const Value& SETTNO, const QString& nFile);
void Add4BillSettFromTo(PageFiles& pf, const Value& ADD4, const Value& SETTFrmTo, const QString& nFile);
void BillPanNo(PageFiles& pf, const Value& CLPANNO, const QString& nFile);
void FOBillHeader(PageFiles& pf, const QString& nFile);
void BillHeader(PageFiles& pf, const QString& nFile);

}  // namespace html
