/*
 * Rewrites SQL in the dialect the program accepts into SQLite SQL, and supplies SQL functions that
 * give the dialect's string and LIKE semantics. lex splits the text into tokens that carry both
 * their raw text and their output text; tokenize rewrites some words, and join concatenates the
 * output, so translate is tokenize followed by join. simpleSelect reads the same tokens to
 * recognise a single-table SELECT and split it into list, source and trailing clauses.
 * registerFunctions installs like and the jet_ functions on a handle, and compiled LIKE patterns
 * are kept per statement through SQLite auxdata.
 */
#include "platform/dao_sql.h"

#include "platform/errors.h"

#include <QList>
#include <QSet>
#include <QVector>

#include <sqlite3.h>

#include <cmath>

namespace dao::sql {
namespace {

// Text is a string literal in either quote style, Quoted a bracketed or backquoted name; Space
// tokens are kept so joining reproduces the original layout.
enum class Tok { Space, Word, Text, Quoted, Param, Number, Punct };

// raw is the source spelling and out is what join emits; rewriting only ever changes out.
struct Token {
    Tok kind;
    QString raw;
    QString out;
};

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
// Words may contain $ and digits but cannot start with either.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Emits a single-quoted literal with quotes doubled and COLLATE NOCASE, so comparisons against it
// ignore case: "ab" becomes 'ab' COLLATE NOCASE.
QString quoteText(const QString& content) {
    QString s = content;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + QStringLiteral("' COLLATE NOCASE");
}

std::vector<Token> lex(const QString& s) {
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({Tok::Space, s.mid(start, i - start), s.mid(start, i - start)});
        } else if (c == u'\'' || c == u'"') {
            QString content;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        content += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                content += s[i++];
            }
            if (!closed)
                throw AppError(err::SyntaxError);
            out.push_back({Tok::Text, s.mid(start, i - start), quoteText(content)});
        } else if (c == u'[' || c == u'`') {
            // Names in [ ] or backquotes pass through unchanged, and SQLite accepts both forms.
            // There is no escape, so the first closing character ends the name.
            const QChar close = c == u'[' ? u']' : u'`';
            const qsizetype end = s.indexOf(close, i + 1);
            if (end < 0)
                throw AppError(err::SyntaxError);
            i = end + 1;
            out.push_back({Tok::Quoted, s.mid(start, i - start), s.mid(start, i - start)});
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Tok::Word, s.mid(start, i - start), s.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.' ||
                             ((s[i] == u'+' || s[i] == u'-') && (s[i - 1] == u'e' || s[i - 1] == u'E'))))
                ++i;
            out.push_back({Tok::Number, s.mid(start, i - start), s.mid(start, i - start)});
        } else if (c == u'?') {
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            const QString raw = s.mid(start, i - start);
            out.push_back({Tok::Param, raw, raw + QStringLiteral(" COLLATE NOCASE")});
        } else if (c == u'&') {
            ++i;
            out.push_back({Tok::Punct, QStringLiteral("&"), QStringLiteral("||")});
        } else {
            ++i;
            out.push_back({Tok::Punct, QString(c), QString(c)});
        }
    }
    return out;
}

// Function names that tokenize renames to a jet_ prefix; stored in lower case because lookups use
// raw.toLower().
const QSet<QString>& jetFunctions() {
    static const QSet<QString> names{QStringLiteral("left"),  QStringLiteral("right"), QStringLiteral("mid"),
                                     QStringLiteral("ucase"), QStringLiteral("lcase"), QStringLiteral("trim"),
                                     QStringLiteral("ltrim"), QStringLiteral("rtrim"), QStringLiteral("len")};
    return names;
}

// Index of the next token that is not blank, or size().
size_t nextSignificant(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && t[i].kind == Tok::Space)
        ++i;
    return i;
}

bool isWord(const Token& t, const char* w) {
    return t.kind == Tok::Word && t.raw.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, char16_t c) {
    return t.kind == Tok::Punct && t.raw.size() == 1 && t.raw[0] == c;
}

// Rewrites words not preceded by a dot, so a column written t.TRUE stays as it is. TRUE becomes
// (-1) and FALSE 0, matching the -1/0 booleans, and the parentheses keep 5-TRUE from becoming
// 5--1, where -- would start a comment. The * of DELETE * FROM is dropped, and a listed function
// followed by a parenthesis, even after blanks, is renamed, so Left (x, 2) becomes jet_left (x,
// 2).
std::vector<Token> tokenize(const QString& jetSql) {
    std::vector<Token> t = lex(jetSql);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Word)
            continue;
        const bool qualified = i > 0 && isPunct(t[i - 1], u'.');
        if (qualified)
            continue;
        const size_t next = nextSignificant(t, i + 1);
        if (isWord(t[i], "TRUE")) {
            t[i].out = QStringLiteral("(-1)");
        } else if (isWord(t[i], "FALSE")) {
            t[i].out = QStringLiteral("0");
        } else if (isWord(t[i], "DELETE")) {
            // Only the * is emptied; the blanks between DELETE and it remain.
            if (next < t.size() && isPunct(t[next], u'*'))
                t[next].out.clear();
        } else if (next < t.size() && isPunct(t[next], u'(') && jetFunctions().contains(t[i].raw.toLower())) {
            t[i].out = QStringLiteral("jet_") + t[i].raw.toLower();
        }
    }
    return t;
}

QString join(const std::vector<Token>& t, size_t from, size_t to) {
    QString s;
    for (size_t i = from; i < to && i < t.size(); ++i)
        s += t[i].out;
    return s;
}

// ---- LIKE ----

struct Piece {
    // Lit matches one case-folded character, One any character (?), Digit 0-9 (#), Set a bracket
    // class and Star any run (*).
    enum Kind : unsigned char { Lit, One, Digit, Set, Star } kind;
    explicit Piece(Kind k) : kind(k) {}
    char16_t ch = 0;
    bool negate = false;
    QVector<QPair<char16_t, char16_t>> ranges;
};

char16_t fold(QChar c) {
    return c.toCaseFolded().unicode();
}

// Compiles a LIKE pattern into pieces; folding both pattern and value makes matching
// case-insensitive, and consecutive stars collapse into one. A bracket runs to the first ], so *
// or ? inside it is literal; [a-c] is a range, [!0-9] negates, and a - without two more characters
// before ] is itself a member, so [a-] holds a and -. An unclosed [ throws InvalidPattern.
QVector<Piece> compile(QStringView p) {
    QVector<Piece> out;
    const qsizetype n = p.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == u'*') {
            if (out.isEmpty() || out.back().kind != Piece::Star)
                out.push_back(Piece(Piece::Star));
        } else if (c == u'?') {
            out.push_back(Piece(Piece::One));
        } else if (c == u'#') {
            out.push_back(Piece(Piece::Digit));
        } else if (c == u'[') {
            const qsizetype end = p.indexOf(u']', i + 1);
            if (end < 0)
                throw AppError(err::InvalidPattern);
            Piece set(Piece::Set);
            qsizetype j = i + 1;
            // [!] with nothing after the ! becomes a negated empty set, which matches any single
            // character.
            if (j < end && p[j] == u'!') {
                set.negate = true;
                ++j;
            }
            if (j == end && !set.negate) {  // "[]" stands for nothing
                i = end;
                continue;
            }
            for (; j < end; ++j) {
                const char16_t lo = fold(p[j]);
                if (j + 2 < end && p[j + 1] == u'-') {
                    set.ranges.push_back({lo, fold(p[j + 2])});
                    j += 2;
                } else {
                    set.ranges.push_back({lo, lo});
                }
            }
            out.push_back(set);
            i = end;
        } else {
            Piece lit(Piece::Lit);
            lit.ch = fold(c);
            out.push_back(lit);
        }
    }
    return out;
}

// Star never reaches here; matchCompiled handles it before calling.
bool matchOne(const Piece& piece, char16_t c) {
    switch (piece.kind) {
        case Piece::Lit:
            return piece.ch == c;
        case Piece::One:
            return true;
        case Piece::Digit:
            return c >= u'0' && c <= u'9';
        case Piece::Set: {
            bool in = false;
            for (const auto& r : piece.ranges)
                if (c >= r.first && c <= r.second) {
                    in = true;
                    break;
                }
            return in != piece.negate;
        }
        case Piece::Star:
            break;
    }
    return false;
}

// Greedy matching that backtracks only to the most recent star: on a mismatch the star absorbs one
// more character and matching resumes after it, and remembering one star suffices because a later
// star makes earlier choices irrelevant. For abcbd against a*bd, the star first takes nothing,
// fails at c, grows to bc, and the match succeeds.
bool matchCompiled(QStringView value, const QVector<Piece>& pat) {
    const qsizetype n = value.size(), m = pat.size();
    qsizetype i = 0, p = 0, starP = -1, starI = 0;
    while (i < n) {
        if (p < m && pat[p].kind == Piece::Star) {
            starP = p++;
            starI = i;
        } else if (p < m && matchOne(pat[p], fold(value[i]))) {
            ++i;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    // Trailing stars may match nothing, so an empty value matches *.
    while (p < m && pat[p].kind == Piece::Star)
        ++p;
    return p == m;
}

// ---- SQL functions ----

QString argText(sqlite3_value* v) {
    // The text is fetched before the byte count, the order SQLite needs for the count to describe
    // that text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the local array dies.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Encodes the number as '#n' in the SQL error message, which errorNumber reads back when the
// statement fails.
void resultError(sqlite3_context* ctx, int number) {
    const QByteArray m = '#' + QByteArray::number(number);
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// A whole-number argument as the platform rounds it; false after reporting the error.
bool argCount(sqlite3_context* ctx, sqlite3_value* v, qint64& out) {
    // NULL gives InvalidUseOfNull and text that does not look numeric gives TypeMismatch;
    // numeric_type lets '3' pass as a number, and 2.5 rounds to 2 under the default rounding mode.
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        resultError(ctx, err::InvalidUseOfNull);
        return false;
    }
    const int t = sqlite3_value_numeric_type(v);
    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) {
        resultError(ctx, err::TypeMismatch);
        return false;
    }
    out = qint64(std::nearbyint(sqlite3_value_double(v)));
    return true;
}

// The count is checked before the string, so a NULL string with a count of -1 is an error rather
// than NULL. Counts longer than the string return all of it, since QString::left and right clamp.
void fnLeftRight(sqlite3_context* ctx, int, sqlite3_value** argv, bool left) {
    qint64 n = 0;
    if (!argCount(ctx, argv[1], n))
        return;
    if (n < 0)
        return resultError(ctx, err::InvalidCall);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    resultText(ctx, left ? s.left(n) : s.right(n));
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    fnLeftRight(ctx, argc, argv, true);
}
void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    fnLeftRight(ctx, argc, argv, false);
}

// Start is 1-based, and a missing length stays -1, which QString::mid reads as to the end: with
// start 3, abcdef gives cdef, and with length 2 it gives cd.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    qint64 start = 0, len = -1;
    if (!argCount(ctx, argv[1], start))
        return;
    if (argc == 3 && !argCount(ctx, argv[2], len))
        return;
    if (start < 1 || (argc == 3 && len < 0))
        return resultError(ctx, err::InvalidCall);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).mid(start - 1, len));
}

// One instantiation per text transformation, each passing NULL through unchanged.
template <QString (*F)(const QString&)>
void fnText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, F(argText(argv[0])));
}

QString upper(const QString& s) {
    return s.toUpper();
}
QString lower(const QString& s) {
    return s.toLower();
}
// Only spaces are removed, not tabs or newlines as QString::trimmed would.
QString trimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}
QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}
QString trimBoth(const QString& s) {
    return trimLeft(trimRight(s));
}

// Counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts as 2.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

// Destructor SQLite calls when it drops the cached pattern.
void deletePattern(void* p) {
    delete static_cast<QVector<Piece>*>(p);
}

// Registered under SQLite's own name, so every LIKE in translated SQL runs here; SQLite passes the
// pattern first and the value second. The result is -1 or 0 to match the dialect's booleans, and
// NULL when either operand is NULL.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc == 3)  // Jet has no ESCAPE clause
        return resultError(ctx, err::SyntaxError);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString value = argText(argv[1]);
    // SQLite keeps auxdata on argument 0 between rows only while that argument is constant, so a
    // pattern taken from a column is recompiled on each row.
    if (const auto* pat = static_cast<const QVector<Piece>*>(sqlite3_get_auxdata(ctx, 0))) {
        sqlite3_result_int(ctx, matchCompiled(value, *pat) ? -1 : 0);
        return;
    }
    QVector<Piece> compiled;
    try {
        compiled = compile(argText(argv[0]));
    } catch (const AppError& e) {
        return resultError(ctx, e.number);
    }
    sqlite3_result_int(ctx, matchCompiled(value, compiled) ? -1 : 0);
    // kept for the next row while the pattern stays the same
    sqlite3_set_auxdata(ctx, 0, new QVector<Piece>(std::move(compiled)), deletePattern);
}

}  // namespace

QString translate(const QString& jetSql) {
    const std::vector<Token> t = tokenize(jetSql);
    return join(t, 0, t.size());
}

// Recognises SELECT list FROM table [AS alias] followed only by WHERE, ORDER BY or LIMIT, and
// returns the pieces; anything else yields nullopt. DISTINCT, DISTINCTROW, TOP, ALL, an aggregate
// call in the list, a join, grouping or a compound select disqualifies it. listParams counts the
// parameters in the select list.
std::optional<SimpleSelect> simpleSelect(const QString& jetSql) {
    const std::vector<Token> t = tokenize(jetSql);
    size_t i = nextSignificant(t, 0);
    if (i >= t.size() || !isWord(t[i], "SELECT"))
        return std::nullopt;
    const size_t listStart = i + 1;
    const size_t first = nextSignificant(t, listStart);
    if (first < t.size() && (isWord(t[first], "DISTINCT") || isWord(t[first], "DISTINCTROW") ||
                             isWord(t[first], "TOP") || isWord(t[first], "ALL")))
        return std::nullopt;
    static const char* const aggregates[] = {"count",        "sum",   "min",  "max",   "avg", "total",
                                             "group_concat", "first", "last", "stdev", "var"};
    SimpleSelect out;
    int depth = 0;
    size_t from = t.size();
    // Only a FROM at parenthesis depth 0 ends the list, so one inside a subquery is passed over;
    // an aggregate name followed by a parenthesis, as in count (*), rejects the statement.
    for (size_t k = listStart; k < t.size(); ++k) {
        if (isPunct(t[k], u'('))
            ++depth;
        else if (isPunct(t[k], u')'))
            --depth;
        else if (t[k].kind == Tok::Param)
            ++out.listParams;
        else if (t[k].kind == Tok::Word) {
            if (depth == 0 && isWord(t[k], "FROM")) {
                from = k;
                break;
            }
            const size_t next = nextSignificant(t, k + 1);
            if (next < t.size() && isPunct(t[next], u'('))
                for (const char* a : aggregates)
                    if (isWord(t[k], a))
                        return std::nullopt;
        }
    }
    // A statement without a top-level FROM, such as SELECT 1, is not simple.
    if (from >= t.size())
        return std::nullopt;
    out.selectList = join(t, listStart, from);

    size_t k = nextSignificant(t, from + 1);
    if (k >= t.size() || (t[k].kind != Tok::Word && t[k].kind != Tok::Quoted))
        return std::nullopt;
    // Bracketed or backquoted names lose their first and last characters; table keeps the raw
    // spelling, not rewritten text.
    out.table = t[k].kind == Tok::Word ? t[k].raw : t[k].raw.mid(1, t[k].raw.size() - 2);
    const size_t tableTok = k;
    size_t end = k + 1;
    static const char* const clauses[] = {"WHERE",     "ORDER",   "LIMIT", "GROUP", "HAVING", "UNION",
                                          "INTERSECT", "EXCEPT",  "JOIN",  "INNER", "LEFT",   "RIGHT",
                                          "CROSS",     "NATURAL", "OUTER", "FULL",  "WINDOW"};
    auto isClause = [&](const Token& tok) {
        for (const char* c : clauses)
            if (isWord(tok, c))
                return true;
        return false;
    };
    // An alias may follow with or without AS; a clause keyword such as WHERE or JOIN in that place
    // is not taken as an alias.
    k = nextSignificant(t, end);
    if (k < t.size() && isWord(t[k], "AS")) {
        k = nextSignificant(t, k + 1);
        if (k >= t.size() || (t[k].kind != Tok::Word && t[k].kind != Tok::Quoted))
            return std::nullopt;
        end = k + 1;
    } else if (k < t.size() && (t[k].kind == Tok::Word || t[k].kind == Tok::Quoted) && !isClause(t[k])) {
        end = k + 1;
    }
    out.from = join(t, tableTok, end);

    k = nextSignificant(t, end);
    // After the source only WHERE, ORDER, LIMIT or a semicolon may follow, so a comma for a second
    // table ends recognition here.
    if (k < t.size() && !isWord(t[k], "WHERE") && !isWord(t[k], "ORDER") && !isWord(t[k], "LIMIT") &&
        !isPunct(t[k], u';'))
        return std::nullopt;
    size_t stop = t.size();  // without a closing semicolon and the blanks around it
    while (stop > end && (t[stop - 1].kind == Tok::Space || isPunct(t[stop - 1], u';')))
        --stop;
    depth = 0;
    // Clauses that change the row set, and a semicolon before the trailing ones, reject the
    // statement at depth 0; a top-level ORDER sets ordered.
    for (size_t j = k; j < stop; ++j) {
        if (isPunct(t[j], u'('))
            ++depth;
        else if (isPunct(t[j], u')'))
            --depth;
        else if (depth == 0 && (isWord(t[j], "GROUP") || isWord(t[j], "HAVING") || isWord(t[j], "UNION") ||
                                isWord(t[j], "INTERSECT") || isWord(t[j], "EXCEPT") ||
                                isWord(t[j], "WINDOW") || isPunct(t[j], u';')))
            return std::nullopt;
        else if (depth == 0 && isWord(t[j], "ORDER"))
            out.ordered = true;
    }
    out.tail = join(t, end, stop);
    return out;
}

// Compiles on every call and throws InvalidPattern directly instead of reporting an SQL error.
bool like(QStringView value, QStringView pattern) {
    return matchCompiled(value, compile(pattern));
}

// SQLITE_DETERMINISTIC lets SQLite treat calls with equal arguments as giving equal results. like
// is registered for three arguments too, so LIKE with ESCAPE reaches fnLike and is refused instead
// of falling back to SQLite's built-in.
void registerFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn {
        const char* name;
        int args;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    };
    const Fn fns[] = {
        {"like", 2, fnLike},
        {"like", 3, fnLike},
        {"jet_left", 2, fnLeft},
        {"jet_right", 2, fnRight},
        {"jet_mid", 2, fnMid},
        {"jet_mid", 3, fnMid},
        {"jet_ucase", 1, fnText<upper>},
        {"jet_lcase", 1, fnText<lower>},
        {"jet_trim", 1, fnText<trimBoth>},
        {"jet_ltrim", 1, fnText<trimLeft>},
        {"jet_rtrim", 1, fnText<trimRight>},
        {"jet_len", 1, fnLen},
    };
    for (const Fn& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.f, nullptr, nullptr, nullptr);
}

}  // namespace dao::sql
