#pragma once
// The query filter `FRMVALID`: builds a condition on the client master from criteria of field,
// operator and value joined by AND or OR, and sets it as the browser's filter.
#include <QWidget>

class CommandHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class FrmValid : public QWidget {
    Q_OBJECT
public:
    // The form's load: the field list from table fieldname of the main database.
    explicit FrmValid(CommandHost& host, QWidget* parent = nullptr);

    QLabel* LblQry;
    QPlainTextEdit* TxtQRY;  // the query built so far; nobody types into it
    QLabel* lblField;
    QComboBox* DBCombo1;
    QLabel* LblOperator;
    QComboBox* CboOperator;
    QLabel* LblCrit;
    QLineEdit* TxtCrit;
    QLabel* LblAnd;
    QRadioButton* OptAnd;
    QLabel* LblOr;
    QRadioButton* OptOr;
    QPushButton* CmdQuery;   // &Add to Query
    QPushButton* CmdFilter;  // &Set Filter
    QPushButton* CmdExit;    // E&xit

    QString query() const;

public slots:
    void CmdQuery_Click();
    void CmdFilter_Click();
    void CmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool allCriteriaGiven();
    void join(const QString& joiner);
    void setQuery(const QString& text);

    CommandHost& host_;
    bool placed_ = false;
};

// Opens the query filter (or brings it to the front); errors of its load are shown.
void showFrmValid(CommandHost& host);
