#include "html/page_files.h"

#include "frame/run_state.h"
#include "html/layout_store.h"
#include "platform/dao.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

#include <utility>

namespace html {

namespace {

// How much of a page is gathered before it is written.
constexpr qsizetype kGathered = 1 << 16;

}  // namespace

void appendEscaped(QByteArray& out, QByteArrayView text) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

QByteArray escaped(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

PageFiles::PageFiles(RunState& r, Ui& u)
    : rs(r), ui(u), own_(std::make_unique<split::OutputFolder>(r, r.OutFolder, QString())) {}

PageFiles::PageFiles(split::SplitRun& run) : rs(run.rs), ui(run.ui), run_(&run) { block_.reserve(kGathered + 4096); }

PageFiles::~PageFiles() {
    try {
        flush();
    } catch (...) {
        // The run is ending on an earlier failure, which is the one reported.
    }
    if (own_) {
        try {
            own_->closeWriters();
        } catch (...) {
            // Every write was flushed as it was made; nothing waits in a handle.
        }
    }
}

bool PageFiles::exists(const QString& page) {
    flush();
    return run_ ? run_->fileExists(page) : own_->exists(page);
}

void PageFiles::create(const QString& page) {
    flush();
    if (run_)
        run_->appendBytes(page, {});
    else
        own_->append(page, nullptr, {}, false);
}

void PageFiles::append(const QString& page, const QList<QByteArray>& lines) {
    if (!run_) {
        QByteArray block;
        for (const QByteArray& l : lines) {
            block += l;
            block += "\r\n";
        }
        own_->append(page, nullptr, block, false);
        return;
    }
    if (page != pendingPage_)
        flush();
    for (const QByteArray& l : lines) {
        block_ += l;
        block_ += "\r\n";
    }
    pendingPage_ = page;
    if (block_.size() >= kGathered)
        flush();
}

void PageFiles::appendBlock(const QString& page, QByteArrayView block) {
    if (!run_) {
        own_->append(page, nullptr, block, false);
        return;
    }
    if (page != pendingPage_)
        flush();
    block_ += block;
    pendingPage_ = page;
    if (block_.size() >= kGathered)
        flush();
}

void PageFiles::flush() {
    if (block_.isEmpty())
        return;
    // Gone with the write, whether it works or not: a failed write is not tried again.
    struct Emptied {
        QByteArray& block;
        ~Emptied() { block.resize(0); }
    } emptied{block_};
    run_->appendBytes(std::exchange(pendingPage_, QString()), block_);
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
