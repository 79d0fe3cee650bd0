#pragma once
// The sender: hands one message per address of every send-list row (send mode "A") or of
// every recipient of the common message (any other mode) to the outbox, with the row's file,
// or its archive after the archiver pass, as the one attachment.
#include <QString>

struct RunState;
class Ui;

// Signs on when no session is open (the outbox of vantrell.ini), shows the progress strip,
// walks the rows and closes with the number of rows. Mode "A" walks SendListRs; other modes
// walk RecipientRs, or the client table MasterRs when no recipient set is open, with the
// subject, text and attachment that the caller set in MailSubject, MailText and AttachPath.
// Address items that are empty are passed over; items that are not valid addresses, and
// clients without any address value (Null), are passed over and named in warnings after the
// closing message. The first error ends the run with
// its message; what was handed over before it stays in the outbox. After a zipped send the
// output folder is rebuilt from the settings and this send's archives are deleted.
void SendMail(RunState& rs, Ui& ui);

// The name a recipient sees for an attachment: the file's own name, without its folder.
QString attachmentDisplayName(const QString& dosPath);
