/*
 * A Qt table model that serves the browser's grid from its own reader over the same source as the
 * browser's Data1. reload opens the reader and fixes the row count. For a table-type source it
 * also builds the list of row ids in index order and a reverse map from id to row; other sources
 * use the row's ordinal as its bookmark. Cells are read on first request, a block of rows at a
 * time, and cached as shown text. The browser's signals either mark rows unread or rebuild
 * everything. currentRow and setCurrentRow translate between grid rows and Data1's bookmarks using
 * the same scheme.
 */
#include "master/master_grid_model.h"

#include "master/master_browser.h"
#include "master/master_table.h"
#include "platform/dao.h"
#include "platform/errors.h"

namespace {

// Rows read per fetch. Row 130 reads rows 128 to 191, or fewer at the end of the set.
constexpr int kBlock = 64;
// These indexes follow the order of master::gridFields (FLAG 0, EMAILFILE 4, PWD 9) and must
// change with it.
constexpr int kFlagColumn = 0;
constexpr int kEmailFileColumn = 4;
constexpr int kPasswordColumn = 9;

// A Yes/No column shows "No" for a null or invalid value as well as for zero. A password column
// shows the mask only for non-empty text, so an unset password stays blank.
QString shown(int column, const QVariant& v) {
    if (column == kFlagColumn || column == kEmailFileColumn)
        return v.isValid() && !v.isNull() && v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    const QString text = v.isValid() && !v.isNull() ? v.toString() : QString();
    if (column == kPasswordColumn)
        return text.isEmpty() ? QString() : MasterGridModel::PasswordMask;
    return text;
}

}  // namespace

// A fixed mask, so that not even the password's length shows.
const QString MasterGridModel::PasswordMask = QStringLiteral("********");

MasterGridModel::MasterGridModel(MasterBrowser& browser, QObject* parent)
    : QAbstractTableModel(parent), browser_(browser) {
    connect(&browser_, &MasterBrowser::data1Replaced, this, &MasterGridModel::reload);
    connect(&browser_, &MasterBrowser::rowChanged, this, &MasterGridModel::refreshCurrentRow);
    connect(&browser_, &MasterBrowser::rowsChanged, this, &MasterGridModel::refreshAll);
    // Called from the constructor so the model has its rows before any view attaches.
    reload();
}

MasterGridModel::~MasterGridModel() = default;

void MasterGridModel::reload() {
    // The reset begins before anything is cleared, so views drop their indexes first. It ends only
    // once the cache is sized.
    beginResetModel();
    reader_.reset();
    rowids_.clear();
    rowOfId_.clear();
    cache_.clear();
    cached_.clear();
    rows_ = 0;
    const MasterBrowser::Source& src = browser_.source();
    dao::Database& db = browser_.database();
    try {
        // A table reader cannot move by ordinal, so each row is mapped to its rowid, taken from a
        // separate snapshot query in the same order.
        table_ = src.type == dao::RecordsetType::Table;
        if (table_) {
            // The table's order: its index's field (each index is named after its field), then
            // the row id, as the table record set walks it.
            const QString order = src.index.isEmpty() ? QStringLiteral("rowid")
                                                      : QLatin1Char('[') + src.index + QStringLiteral("], rowid");
            std::unique_ptr<dao::Recordset> ids = db.openRecordset(
                QStringLiteral("SELECT rowid FROM MASTER ORDER BY ") + order, dao::RecordsetType::Snapshot);
            const int n = ids->recordCount();
            rowids_.reserve(n);
            rowOfId_.reserve(n);
            // The walk starts only on a non-empty set, so moveFirst is never called on an empty
            // one.
            if (n > 0)
                for (ids->moveFirst(); !ids->eof(); ids->moveNext()) {
                    const qint64 id = ids->value(QStringLiteral("rowid")).toLongLong();
                    rowOfId_.insert(id, int(rowids_.size()));
                    rowids_.push_back(id);
                }
            reader_ = db.openTable(QStringLiteral("MASTER"));
            rows_ = int(rowids_.size());
        } else {
            // For other types the bookmark is the row's ordinal, so the row count is simply the
            // set's record count.
            reader_ = db.openRecordset(src.sql, src.type);
            rows_ = reader_->recordCount();
        }
    } catch (const AppError&) {
        reader_.reset();
        rows_ = 0;
    }
    // Every row starts unread. fetch fills the cache lazily.
    cache_.resize(size_t(rows_));
    cached_.assign(size_t(rows_), false);
    endResetModel();
}

void MasterGridModel::refreshCurrentRow() {
    const int row = currentRow();
    if (row < 0)
        return;
    // Only this row is marked unread; the next draw re-reads just it, since fetch skips rows
    // already cached.
    cached_[size_t(row)] = false;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void MasterGridModel::refreshAll() {
    // The row count is kept, so rows added or removed need reload instead.
    cached_.assign(size_t(rows_), false);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int MasterGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MasterGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(master::gridFields().size());
}

QVariant MasterGridModel::bookmarkOf(int row) const {
    return table_ ? QVariant(qlonglong(rowids_[row])) : QVariant(qlonglong(row));
}

void MasterGridModel::fetch(int row) const {
    // For row 70 this gives first 64 and last min(rows_, 128).
    const int first = row - row % kBlock;
    const int last = std::min(rows_, first + kBlock);
    const QStringList& fields = master::gridFields();
    for (int r = first; r < last; ++r) {
        if (cached_[size_t(r)])
            continue;
        QStringList cells;
        cells.reserve(fields.size());
        try {
            // A bookmark that no longer exists throws here and leaves the whole row blank.
            reader_->setBookmark(bookmarkOf(r));
            for (int c = 0; c < fields.size(); ++c) {
                QVariant v;
                try {
                    v = reader_->value(fields[c]);
                } catch (const AppError& e) {
                    if (e.number != err::ItemNotFound)  // a set without that field shows it empty
                        throw;
                }
                cells << shown(c, v);
            }
        } catch (const AppError&) {
            cells = QStringList(fields.size(), QString());  // the row is gone
        }
        cache_[size_t(r)] = cells;
        cached_[size_t(r)] = true;
    }
}

QString MasterGridModel::cellText(int row, int column) const {
    // Out-of-range cells, and a reader that failed to open, give empty text.
    if (row < 0 || row >= rows_ || column < 0 || column >= columnCount() || !reader_)
        return {};
    if (!cached_[size_t(row)])
        fetch(row);
    return cache_[size_t(row)].value(column);
}

QVariant MasterGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // The password column gives no tooltip at all.
    if (role == Qt::ToolTipRole && index.column() == kPasswordColumn)
        return {};
    return cellText(index.row(), index.column());
}

QVariant MasterGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return master::gridFields().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int MasterGridModel::currentRow() const {
    dao::Recordset& d = browser_.Data1();
    // A position at BOF or EOF means there is no current record.
    if (d.bof() || d.eof())
        return -1;
    try {
        const qint64 b = d.bookmark().toLongLong();
        if (table_)
            return rowOfId_.value(b, -1);
        return b >= 0 && b < rows_ ? int(b) : -1;
    } catch (const AppError&) {
        return -1;
    }
}

void MasterGridModel::setCurrentRow(int row) {
    if (row < 0 || row >= rows_)
        return;
    try {
        // On failure Data1 keeps its current record.
        browser_.Data1().setBookmark(bookmarkOf(row));
    } catch (const AppError&) {
    }
}
