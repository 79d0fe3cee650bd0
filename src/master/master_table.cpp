/*
 * Helpers for the client master table and the import of new clients from the vendor's MASTER.DBF.
 * UpdateMaster first checks the file and its three fields, then walks it. For each record it looks
 * the code up in MasterRs and adds only the missing ones. It collects a note for each client it
 * refuses and a list of clients whose print group was dropped. LabelShown keeps the about box's
 * label visible during the walk and hides it on any exit, including an error. fieldnameRows and
 * gridFields supply the field lists of the query filter and the grid.
 */
#include "master/master_table.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dao.h"
#include "platform/dbase.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace master {

// The item is trimmed first, so whitespace-only counts as no address. The former placeholder
// matches in any letter case.
bool isNoAddress(const QString& item) {
    const QString t = text::trimBlanks(item);
    return t.isEmpty() || t.compare(QLatin1String(FormerImportPlaceholderEmail), Qt::CaseInsensitive) == 0;
}

bool isFileNamePart(const QString& s) { return text::isFileNamePart(s); }

// An exact comparison. The import trims the code before asking.
bool isNoClientCode(const QString& code) { return code == QLatin1String(NoClientCode); }

// Built once. Its order fixes the grid model's column constants.
const QStringList& gridFields() {
    static const QStringList fields = {
        QStringLiteral("FLAG"),      QStringLiteral("MSACCODE"),  QStringLiteral("MSACNAME"),
        QStringLiteral("MSEMAIL"),   QStringLiteral("EMAILFILE"), QStringLiteral("PRINTFILE"),
        QStringLiteral("MSGROUP"),   QStringLiteral("MSSUBJECT"), QStringLiteral("MSMESSAGE"),
        QStringLiteral("PWD")};
    return fields;
}

}  // namespace master

QStringList fieldnameRows(dao::Database& db) {
    QStringList out;
    std::unique_ptr<dao::Recordset> t = db.openTable(QStringLiteral("fieldname"));
    // An empty table returns an empty list without calling moveFirst.
    if (t->recordCount() == 0)
        return out;
    for (t->moveFirst(); !t->eof(); t->moveNext())
        out << t->value(QStringLiteral("field")).toString();
    return out;
}

namespace {

// Keeps the about box's label visible while the import walks the vendor's list.
class LabelShown {
public:
    // The destructor hides the label again, so it disappears however the import ends.
    explicit LabelShown(QLabel* label) : label_(label) {
        if (label_)
            label_->setVisible(true);
    }
    ~LabelShown() {
        if (label_)
            label_->setVisible(false);
    }
    void setText(const QString& text) {
        if (label_)
            label_->setText(text);
    }

private:
    QLabel* label_;
};

}  // namespace

void UpdateMaster(RunState& rs, Ui& ui, QLabel* LblMaster) {
    const QString dbfPath = rs.programFile(QStringLiteral("MASTER.DBF"));
    // A missing file only gets a message box; nothing is changed and no error is raised.
    if (!QFileInfo(dbfPath).isFile()) {
        ui.msgBox(QStringLiteral("MASTER.DBF NOT FOUND CALL TO THE VENDOR..."));
        return;
    }

    // The whole list is read and checked before the first client is added.
    std::unique_ptr<dbase::DbfTable> vendor = dbase::DbfTable::open(dbfPath);
    // Checked before MasterRs and before any row is added, so a file missing one of these fields
    // adds nothing.
    for (const char* f : {"MSACCODE", "MSACNAME", "MSPLACE"}) {
        if (!vendor->hasField(QLatin1String(f)))
            throw AppError(err::ItemNotFound,
                           QStringLiteral("Item not found in this collection: MASTER.DBF has no "
                                          "field %1. No client was added.")
                               .arg(QLatin1String(f)));
    }

    if (!rs.MasterRs)
        throw AppError(err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set: the client "
                                          "master is not open"));
    dao::Recordset& m = *rs.MasterRs;
    QStringList notAdded;      // "code: reason"
    QStringList withoutGroup;  // "code (place)"
    {
        LabelShown label(LblMaster);
        for (vendor->moveFirst(); !vendor->eof(); vendor->moveNext()) {
            const QString code = text::trimBlanks(vendor->value(QStringLiteral("MSACCODE")).toString());
            // The seek matches on the current index, so it is set to MSACCODE before each seek.
            m.setIndex(QStringLiteral("MSACCODE"));
            if (code.isEmpty())
                continue;
            m.seek(QStringLiteral("="), {code});
            // A code already in the master is skipped without a note.
            if (!m.noMatch())
                continue;
            // Such a code could never name the client's files.
            if (!master::isFileNamePart(code)) {
                const QString why = code + QStringLiteral(": the code may hold only letters, digits and \"-\"");
                // A code listed twice in the vendor's file gives one note, not two.
                if (!notAdded.contains(why))
                    notAdded << why;
                continue;
            }
            if (master::isNoClientCode(code)) {
                const QString why = code + QStringLiteral(": the code is kept for mails without a client");
                if (!notAdded.contains(why))
                    notAdded << why;
                continue;
            }
            const QString name = vendor->value(QStringLiteral("MSACNAME")).toString();
            // The place is cut to six characters and then trimmed. " AB-12X9" becomes "AB-12"
            // after cutting to " AB-12" and trimming.
            const QString place = text::trimBlanks(vendor->value(QStringLiteral("MSPLACE")).toString().left(6));
            // An empty place counts as fitting, so the print file stays empty with no note.
            const bool groupFits = place.isEmpty() || master::isFileNamePart(place);
            label.setText(QStringLiteral("Adding Client ") + name);
            m.addNew();
            try {
                m.setValue(QStringLiteral("FLAG"), false);
                m.setValue(QStringLiteral("EMAILFILE"), false);
                m.setValue(QStringLiteral("MSACCODE"), code);
                m.setValue(QStringLiteral("MSACNAME"), name);
                m.setValue(QStringLiteral("MSEMAIL"), QString::fromLatin1(master::ImportPlaceholderEmail));
                m.setValue(QStringLiteral("PRINTFILE"), groupFits ? place : QString());
                m.update();
                if (!groupFits)
                    withoutGroup << code + QStringLiteral(" (") + place + QLatin1Char(')');
            } catch (const AppError& e) {
                // The pending add is dropped, so the set is not left in add mode for the next
                // record or the caller.
                if (m.editMode() != dao::EditMode::None)
                    m.cancelUpdate();
                // Only FieldTooSmall is noted and the walk goes on. Any other error leaves at
                // once, and the rows added before it stay.
                if (e.number != err::FieldTooSmall)
                    throw;
                notAdded << code + QStringLiteral(": the code or the name is longer than the client "
                                                  "master holds");
            }
        }
    }
    // The vendor's file is closed before the boxes show.
    vendor.reset();

    // This box shows even when nothing was added. The notes box follows only when there is
    // something to list.
    ui.msgBox(QStringLiteral("Records Updated Sucessfully...."));

    QStringList notes;
    if (!notAdded.isEmpty())
        notes << QStringLiteral("These clients were not added:") << notAdded;
    if (!withoutGroup.isEmpty())
        notes << QStringLiteral("These clients were added without a print file, since a print file "
                                "may hold only letters, digits and \"-\":")
              << withoutGroup.join(QStringLiteral(", "));
    if (!notes.isEmpty())
        ui.msgBox(notes.join(QStringLiteral("\r\n")));
}
