#!/usr/bin/env python3
"""Prints every message of a Maildir's new/ folder as JSON, in the order they were handed over,
read with the standard library's mailbox and email modules."""
import email
import email.policy
import json
import mailbox
import re
import sys


def order(key):
    m = re.match(r"(\d+)\.M(\d+)P(\d+)Q(\d+)", key)
    return tuple(int(g) for g in m.groups()) if m else (0, 0, 0, 0)


def main():
    box = mailbox.Maildir(sys.argv[1], factory=None, create=False)
    out = []
    for key in sorted(box.keys(), key=order):
        with box.get_file(key) as f:
            msg = email.message_from_binary_file(f, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        attachments = []
        for part in msg.iter_attachments():
            attachments.append({
                "name": part.get_filename(),
                "type": part.get_content_type(),
                "data": (part.get_payload(decode=True) or b"").hex(),
            })
        out.append({
            "key": key,
            "from": str(msg["From"]),
            "to": str(msg["To"]),
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"] or ""),
            "messageId": str(msg["Message-ID"] or ""),
            "mimeVersion": str(msg["MIME-Version"] or ""),
            "receipt": str(msg["Disposition-Notification-To"] or ""),
            "text": body.get_content() if body is not None else None,
            "defects": [type(d).__name__ for p in msg.walk() for d in p.defects],
            "attachments": attachments,
        })
    json.dump(out, sys.stdout)


main()
