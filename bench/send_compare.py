#!/usr/bin/env python3
"""The comparison for bench_send: the same messages built with the standard library's email
module and added to a fresh Maildir with its mailbox module, each flushed to disk as the
outbox does (the file, then the folder), and a shell loop of `zip -P` over the same files.
Usage: send_compare.py MANIFEST MAILDIR; the manifest's lines are address, password, file,
archive, tab-separated. Prints the timings as JSON."""
import email.message
import email.utils
import json
import mailbox
import os
import subprocess
import sys
import time

SUBJECT = "Your Report File from ACME SHARE BROKERS LTD"
TEXT = "Please Find Attached herewith your Report file \n\nFrom : ACME SHARE BROKERS LTD\n"
SENDER = "office@acme.example"


def main():
    manifest, maildir = sys.argv[1], sys.argv[2]
    with open(manifest, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]

    start = time.perf_counter()
    box = mailbox.Maildir(maildir, create=True)
    new = os.open(os.path.join(maildir, "new"), os.O_RDONLY | os.O_DIRECTORY)
    for address, _password, path, _archive in rows:
        msg = email.message.EmailMessage()
        msg["From"] = SENDER
        msg["To"] = address
        msg["Subject"] = SUBJECT
        msg["Date"] = email.utils.formatdate(localtime=True)
        msg["Message-ID"] = email.utils.make_msgid(domain="acme.example")
        msg["Disposition-Notification-To"] = SENDER
        msg.set_content(TEXT)
        with open(path, "rb") as a:
            msg.add_attachment(a.read(), maintype="application", subtype="octet-stream",
                               filename=os.path.basename(path))
        key = box.add(msg)
        fd = os.open(os.path.join(maildir, "new", key), os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)
        os.fsync(new)
    os.close(new)
    send_seconds = time.perf_counter() - start

    loop = 'while IFS="$(printf "\\t")" read -r a p f z; do zip -q -j -P "$p" "$z" "$f" || exit 1; done < "$1"'
    start = time.perf_counter()
    subprocess.run(["bash", "-c", loop, "zip-loop", manifest], check=True)
    zip_seconds = time.perf_counter() - start

    json.dump({"send_seconds": send_seconds, "zip_loop_seconds": zip_seconds}, sys.stdout)


main()
