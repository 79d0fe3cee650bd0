#pragma once
// A program folder for the client master's and the layout records' tests: the databases of a
// fresh installation open as start-up opens them, a scripted UI, and a command host that shows
// child forms as plain windows.
#include "frame/command_host.h"
#include "frame/run_state.h"
#include "platform/dao.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QWidget>

struct MasterWorld {
    TempProgramFolder folder;
    RunState rs;
    ScriptedUi ui;

    MasterWorld() {
        rs.ProgramFolder = folder.path();
        rs.AppCompany = QStringLiteral("Orvanti Software Consultants (Prop.)");
        rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
        rs.ContractDb = dao::Database::open(folder.contractDbPath(), false);
        reopenMaster();
    }

    void reopenMaster() {
        rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
        rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
    }

    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
    }

    // MASTER as a fresh connection reads it, by code: field -> value.
    QMap<QString, QVariantMap> stored() const {
        auto db = dao::Database::open(folder.mainDbPath(), false);
        auto t = db->openTable(QStringLiteral("MASTER"));
        QMap<QString, QVariantMap> out;
        if (t->recordCount() == 0)
            return out;
        for (t->moveFirst(); !t->eof(); t->moveNext()) {
            QVariantMap row;
            for (const QString& f : t->fieldNames())
                row[f.toUpper()] = t->value(f);
            out[row.value(QStringLiteral("MSACCODE")).toString()] = row;
        }
        return out;
    }

    // Whether MasterRs, as the client lookups use it, finds the code.
    bool lookupFinds(const QString& code) {
        rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
        rs.MasterRs->seek(QStringLiteral("="), {code});
        return !rs.MasterRs->noMatch();
    }
};

class FakeHost : public CommandHost {
public:
    FakeHost(RunState& rs, Ui& ui) : rs_(rs), ui_(ui) {}
    ~FakeHost() override {
        for (const QPointer<QWidget>& form : std::as_const(children))
            delete form.data();
    }

    RunState& runState() override { return rs_; }
    Ui& ui() override { return ui_; }
    void setCommand(const QString& menuName, std::function<void()> command) override {
        commands[menuName] = std::move(command);
    }
    std::function<void()> command(const QString& menuName) const override { return commands.value(menuName); }
    QWidget* showChild(const QString& formName, const std::function<QWidget*()>& factory) override {
        if (QWidget* open = children.value(formName)) {
            open->raise();
            return open;
        }
        QWidget* form = factory();
        form->setAttribute(Qt::WA_DeleteOnClose);
        children[formName] = form;
        ++created[formName];
        form->show();
        return form;
    }
    QWidget* child(const QString& formName) const override { return children.value(formName); }
    QWidget* mainWidget() override { return &main; }

    QMap<QString, std::function<void()>> commands;
    QMap<QString, QPointer<QWidget>> children;
    QMap<QString, int> created;
    QWidget main;

private:
    RunState& rs_;
    Ui& ui_;
};
