# The BSE contract split in awk, for a yardstick beside bench_split: the same markers, the
# same look-ahead into the next page, the same files (header first, each piece and CR LF).
#   awk -v master=MASTER.CSV -v out=FOLDER [-v prefix=BC] -f split_bse.awk FILE
# master: code,e-mail flag (1 or 0),print group, as bench_split writes it with
# VANTRELL_BENCH_KEEP. Codes are matched exactly (the program ignores letter case).
function readline() {
    if ((getline line) <= 0) { atend = 1; return 0 }
    return 1
}
function pageend(l) { return substr(l, length(l), 1) == "\f" }
function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
function testformat(l,    u) {
    if (substr(l, 1, 14) == "ESTIMATED BILL" || substr(l, 58, 11) == "Bill No.  :" ||
        substr(l, 1, 9) == "ACCOUNT :" || index(toupper(l), "REPORT NO.:") > 0) {
        print "wrong format" > "/dev/stderr"
        exit 1
    }
}
function logmissing(c) { print c "  Code Not Enter in Master.." > (pre "Log.txt") }
function lookup(k,    c, g) {
    c = trim(k)
    mailfile = ""; printfile = ""
    if (c == "") return
    if (!(c in flag)) { logmissing(c); mailfile = pre "_LOCAL.PRN"; return }
    g = group[c]
    own = flag[c] == "1" && c ~ /^[A-Za-z0-9-]+$/
    if ((flag[c] == "1" && !own) || (g != "" && g !~ /^[A-Za-z0-9-]+$/)) logmissing(c)
    mailfile = own ? pre "_" c ".PRN" : pre "_LOCAL.PRN"
    if (g == "") printfile = ""
    else if (g ~ /^[A-Za-z0-9-]+$/) printfile = pre g ".PRN"
    else printfile = own ? pre "_LOCAL.PRN" : ""
    ownfile = own
}
function put(f) {
    if (!(f in made)) { made[f] = 1; print header > f }
    printf "%s\r\n", contract > f
    if (f != pre "_LOCAL.PRN" && f != printfile) close(f)
}
function flush() {
    if (contract == "") return
    if (mailfile == "" && printfile == "") {
        logmissing(trim(key)); mailfile = pre "_LOCAL.PRN"; printfile = ""
    }
    if (mailfile != "") put(mailfile)
    if (printfile != "") put(printfile)
    contract = ""
}
function newclient(k) { key = k; lookup(k) }
BEGIN {
    if (prefix == "") prefix = "BC"
    pre = out "/" prefix
    while ((getline l < master) > 0) {
        n = split(l, f, ",")
        flag[f[1]] = f[2]; group[f[1]] = f[3]
    }
    close(master)
    RS = "\r\n|\r"; ORS = "\r\n"; FS = "\n"
    if (!readline()) exit 1
    header = line
    owner = 0  # 0 nobody yet, 1 named, 2 guessed
    while (readline()) {
        testformat(line)
        if (index(toupper(line), "SEBI REG.NO.:") && !readline()) break
        if (index(toupper(line), "FORM") && !readline()) break
        if (substr(line, 1, 6) == "Name :") {
            if (!readline()) break
            nk = substr(line, 8, 6)
            same = owner != 0 && trim(nk) == trim(key)
            head = owner == 0 || (owner == 2 && length(contract) == guessed)
            if (!same && !head) flush()
            newclient(nk)
            owner = 1
        }
        contract = contract line "\r\n"
        if (!pageend(line)) continue
        more = 1
        while (more) {
            more = 0; ahead = ""; kept = line; oncode = 0
            for (counter = 1; counter <= 10; ++counter) {
                if (!readline()) break
                aftername = 0
                if (index(toupper(line), "FORM")) { if (!readline()) break; ++counter }
                if (index(toupper(line), "NAME :")) { if (!readline()) break; ++counter; aftername = 1 }
                ahead = ahead line "\r\n"
                kept = line
                oncode = aftername
                if (!aftername && pageend(line)) { more = 1; break }
            }
            if (more) { contract = contract ahead; continue }
            if (substr(kept, 8, 6) != key) {
                flush()
                contract = ahead
                newclient(substr(kept, 8, 6))
                owner = oncode ? 1 : 2
                guessed = length(contract)
            } else contract = contract ahead
        }
    }
    flush()
}
