#pragma once
// The browser's grid as a Qt model over the record set in Data1. It reads the rows through a
// second record set of the same source (so that drawing never moves Data1), a block of rows at
// a time when they are first drawn, and shows the password column masked.
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class MasterBrowser;

namespace dao {
class Recordset;
}

class MasterGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What the grid shows for a password that is set.
    static const QString PasswordMask;

    explicit MasterGridModel(MasterBrowser& browser, QObject* parent = nullptr);
    ~MasterGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text of a cell as the grid shows it.
    QString cellText(int row, int column) const;
    // The row of Data1's current record; -1 when it has none.
    int currentRow() const;
    // Makes the row's record Data1's current one.
    void setCurrentRow(int row);

public slots:
    void reload();
    void refreshCurrentRow();
    void refreshAll();

private:
    QVariant bookmarkOf(int row) const;
    void fetch(int row) const;

    MasterBrowser& browser_;
    std::unique_ptr<dao::Recordset> reader_;
    bool table_ = false;
    int rows_ = 0;
    QVector<qint64> rowids_;       // table type: the rows' ids in the set's order
    QHash<qint64, int> rowOfId_;
    mutable std::vector<QStringList> cache_;
    mutable std::vector<bool> cached_;
};
