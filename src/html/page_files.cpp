#include "html/page_files.h"

#include "frame/run_state.h"
#include "html/layout_store.h"
#include "platform/dao.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

namespace html {

QByteArray escaped(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

PageFiles::PageFiles(RunState& r, Ui& u)
    : rs(r), ui(u), own_(std::make_unique<split::OutputFolder>(r, r.OutFolder, QString())) {}

PageFiles::PageFiles(split::SplitRun& run) : rs(run.rs), ui(run.ui), run_(&run) {}

PageFiles::~PageFiles() {
    if (own_) {
        try {
            own_->closeWriters();
        } catch (...) {
            // Every write was flushed as it was made; nothing waits in a handle.
        }
    }
}

bool PageFiles::exists(const QString& page) {
    return run_ ? run_->fileExists(page) : own_->exists(page);
}

void PageFiles::create(const QString& page) {
    if (run_)
        run_->appendBytes(page, {});
    else
        own_->append(page, nullptr, {}, false);
}

void PageFiles::append(const QString& page, const QList<QByteArray>& lines) {
    // One write per block.
    block_.resize(0);
    for (const QByteArray& l : lines) {
        block_ += l;
        block_ += "\r\n";
    }
    if (run_)
        run_->appendBytes(page, block_);
    else
        own_->append(page, nullptr, block_, false);
}

const QList<LayoutRecord>& PageFiles::layoutSet(const QString& sql, const QByteArray& tag) {
    const QString key = sql + QChar(0) + text::fromLatin1(tag);
    if (auto it = sets_.constFind(key); it != sets_.constEnd())
        return *it;
    QList<LayoutRecord> records;
    QVariantList params;
    if (!tag.isNull())
        params << text::fromLatin1(tag);
    if (openLayoutSet(rs, sql, params)) {
        dao::Recordset& c = *rs.ContractRs;
        for (; !c.eof(); c.moveNext())
            records.push_back({text::toLatin1(c.value(QStringLiteral("L2")).toString()),
                               text::toLatin1(c.value(QStringLiteral("L1")).toString())});
    }
    return *sets_.insert(key, records);
}

}  // namespace html
