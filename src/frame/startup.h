#pragma once
// The program's start and end: the one-instance check, the main window's load (opening the
// databases, emptying the send list, reading the settings) and its closing.
#include <QString>

#include <functional>

class AppError;
struct RunState;
class Ui;

namespace shell {
class SingleInstance;
}

// The program's version information.
constexpr int AppVersionMajor = 4;
constexpr int AppVersionMinor = 1;
QString appCompanyName();  // "Orvanti Software Consultants (Prop.)"

// "Vantrell 4.1 " + company: the main window's caption after start-up.
QString mainWindowCaption(const QString& appCompany);

// What start-up does to the main window itself.
class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void maximise() = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setFirmText(const QString& text) = 0;  // the title strip TxtConame
};

// The firm name of vantrell.ini ([Install] FirmName) without surrounding blanks or quotes;
// empty when the file or the key is missing.
QString readFirmName(const QString& programFolder);

// The main window's load. rs.ProgramFolder must be set. Every failing step shows one box
// titled "Vantrell Warning" and the next step runs; a blank setting gives its
// "not Defined" box. Without a view the window steps are left out.
void startUp(RunState& rs, Ui& ui, StartupView* view = nullptr);

// The start-up warning for a sender address ([Mail] From) that no mail can carry.
QString senderAddressText(const QString& from);

// The text of a start-up error box: error 76 as the path hint, others as number, three
// blanks and text.
QString startupErrorText(const AppError& e);

enum class CloseBy { Window, Exit };
// The closing: by the window's close box the mail session is signed off first; then the
// send list, MASTER and SETTING tables and the main database are closed and released. A
// failing step shows its number and text in a box without title and the next step runs.
void closeDown(RunState& rs, Ui& ui, CloseBy how);

// The one-instance start: true when this is the only running copy (the caller goes on and
// shows the main window). Otherwise shows "Vantrell Software is already running.... "
// through showMessage, asks the running copy to come to the front and returns false.
bool singleInstanceStart(shell::SingleInstance& instance,
                         const std::function<void(const QString&)>& showMessage);
