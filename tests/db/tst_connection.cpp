// The connection string from the settings store, its mapping onto the Qt drivers,
// the failure messages, and the ODBC path opened for real.
#include "TestSupport.h"

#include "common/MsgBox.h"
#include "common/Settings.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>

namespace {
// Stores one key in the DBConfig section of the user's settings file through SaveSetting, the same
// path the application uses to save.
void SetDb(const QString& key, const QString& value) { SaveSetting("Tarnwick2011", "DBConfig", key, value); }
// Path of the system-scope INI file. After initTestCase has moved the system path, it lies inside
// the temporary folder and not in the machine's real one.
QString SystemFile() { return QSettings(QSettings::IniFormat, QSettings::SystemScope, "Tarnwick2011").fileName(); }
// Deletes both the user's and the system-wide file. init calls this before every test and every
// data row, so no stored value carries over from one case to the next.
void ResetStore() {
    QFile::remove(SettingsFile("Tarnwick2011"));
    QFile::remove(SystemFile());
}
// Writes a settings file as a person or another program leaves it; none for no text.
void WriteFile(const QString& path, const QByteArray& text) {
    // A row with no bytes for a file means that file does not exist. The store must then fall back
    // to the other file or to the default.
    if (text.isEmpty()) return;
    // The settings folder may not exist yet on a fresh run, and QFile::open does not create
    // folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY inside this helper returns only from the helper when it fails. The calling test is
    // still marked failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bytes are flushed when f is closed at the end of the scope. That happens before the
    // caller reads the file through the store.
    f.write(text);
}
// A settings file shared with the suite's other programs: a byte order mark, a comment
// and a section in GBK, a value in Latin-1, CR LF line ends.
constexpr char kOtherEncodings[] =
    "\xEF\xBB\xBF; \xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD\r\n"
    "[DBConfig]\r\n"
    "UID=caf\xE9\r\n"
    "PWD=old\r\n"
    "DBname=Property\r\n"
    "\r\n"
    "[\xC6\xE4\xCB\xFC]\r\n"
    "Note=\xB1\xB8\xD7\xA2\r\n";
// A user's file as the demo tool leaves it, with a password line typed in.
QByteArray TypedPassword(const char* line) { return QByteArray("[DBConfig]\nUID=sa\nPWD=") + line + "\nDBname=Property\n"; }
// Splits an ODBC connection string into attributes, honouring {…} quoting with "}}".
QMap<QString, QString> ParseOdbc(const QString& s, bool* ok) {
    QMap<QString, QString> out;
    *ok = true;
    // Each pass of the loop consumes one key=value attribute and the ';' after it.
    int i = 0;
    while (i < s.size()) {
        // Trailing text with no '=' is not an attribute. For example "A=1;B" marks the string
        // malformed.
        const int eq = s.indexOf('=', i);
        if (eq < 0) { *ok = false; break; }
        // Keys are upper-cased, so "Driver" and "DRIVER" count as the same key. The checks below
        // compare against upper-case names.
        const QString key = s.mid(i, eq - i).toUpper();
        i = eq + 1;
        QString value;
        // A braced value runs to its single closing '}', and "}}" inside it stands for one '}'.
        // For example "{p}};x}" yields "p};x".
        if (i < s.size() && s[i] == '{') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '}') {
                    // A doubled brace is kept as one '}' and does not end the value.
                    if (i + 1 < s.size() && s[i + 1] == '}') { value += '}'; i += 2; continue; }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            // After the closing brace only ';' or the end may follow. "{a}b" is malformed, because
            // "b" would otherwise slip in as a separate fragment.
            if (i < s.size() && s[i] != ';') *ok = false;
        } else {
            // An unbraced value stops at the next ';', so it can never hold a ';'.
            const int semi = s.indexOf(';', i);
            value = s.mid(i, (semi < 0 ? s.size() : semi) - i);
            i = semi < 0 ? s.size() : semi;
        }
        // A key repeated after upper-casing marks the string malformed. The later value replaces
        // the earlier one in out.
        if (out.contains(key)) *ok = false;
        out.insert(key, value);
        // Skips the separator so the next pass starts at the next key.
        if (i < s.size() && s[i] == ';') ++i;
    }
    return out;
}
}

// Each private slot below is one test, run in order with init before each. Every test works on the
// settings files that ResetStore emptied and on globals such as DbEdition and ConnectionString.
class TestConnection : public QObject {
    Q_OBJECT
    QTemporaryDir systemDir_;  // the system-wide settings folder
private slots:
    // Runs once, before any test.
    void initTestCase() {
        TestSupport::InitEnvironment();
        QVERIFY(systemDir_.isValid());
        // This must happen before any system-scope QSettings is built in this run, because
        // SystemFile and the store's fallback both resolve through this path.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir_.path());
    }
    void init() {
        ResetStore();
        // Clears the recorded dialog messages, so the Messages() checks in a test see only what
        // that test produced.
        DialogHooks::Clear();
    }

    void emptyStoreGivesClassicString() {
        // Cleared first, so the check on DbEdition proves the builder set it rather than finding
        // it left over.
        DbEdition.clear();
        // With no stored values, the builder emits the fixed OLE DB template with an empty
        // password and user ID and an empty quoted catalog and source.
        QCOMPARE(ConnStr::BuildFromSettings(),
                 QString("Provider=SQLOLEDB.1;Password=;Persist Security Info=False;User ID=;Initial Catalog='';Data Source=''"));
        QCOMPARE(DbEdition, QString("2000"));
        // A stored Edition replaces the default only on the next build.
        SetDb("Edition", "2005");
        ConnStr::BuildFromSettings();
        QCOMPARE(DbEdition, QString("2005"));
    }

    void settingsFileKeptPrivateAndWarnedOnce() {
        SetDb("PWD", "pw-Zq81");
        QFile f(SettingsFile("Tarnwick2011"));
        // Neither the group nor others may read or write the file that holds the password.
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QCOMPARE(int(f.permissions() & others), 0);
        QVERIFY(!ReadableByOthers("Tarnwick2011"));
        // Opening the file to other readers is what the next build must notice.
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ReadOther));
        // ignoreMessage also fails the test if no matching warning appears, so the first build is
        // required to warn.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("can be read by other users; restrict it with chmod 600$"));
        ConnStr::BuildFromSettings();
        // From here on any warning fails the test, so the second build must stay silent.
        QTest::failOnWarning(QRegularExpression("."));  // once per run, and never the password
        ConnStr::BuildFromSettings();
    }

    void plainValuesKeepClassicForm() {
        // The backslash in the server name passes into Data Source unchanged.
        SetDb("Svr", "db01\\PROP");
        SetDb("UID", "sa");
        SetDb("PWD", "pw2011");
        SetDb("DBname", "Property");
        // Password and User ID appear bare, while Initial Catalog and Data Source are wrapped in
        // single quotes.
        QCOMPARE(ConnStr::BuildFromSettings(),
                 QString("Provider=SQLOLEDB.1;Password=pw2011;Persist Security Info=False;User ID=sa;Initial Catalog='Property';Data Source='db01\\PROP'"));
    }

    // The user's settings file and the system-wide one as people and the suite's other
    // programs write them: a value is read from its line as it stands; what the store
    // writes itself between quotes keeps its escapes; the user's file, when it has the
    // key, wins over the system-wide one.
    void valuesTypedIntoTheFiles_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QString>("key");
        // The "-" passed as GetSetting's default shows that neither file had the key.
        QTest::addColumn<QString>("value");  // "-": the default
        const QByteArray none;
        // The system-wide fallback. Its PWD holds a ';', so the "no user's file" row expects
        // "system;pw" unchanged.
        const QByteArray system("[DBConfig]\nSvr=sys01,1433\nPWD=system;pw\n");
        QTest::newRow("password hash") << TypedPassword("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA") << none << "PWD"
                                       << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA";
        QTest::newRow("blank after a comma") << TypedPassword("a, b ,c") << none << "PWD" << "a, b ,c";
        QTest::newRow("empty parts") << TypedPassword(",") << none << "PWD" << ",";
        // The system file also has PWD here, and the user's value still wins.
        QTest::newRow("semicolon") << TypedPassword("pw;rest") << system << "PWD" << "pw;rest";
        QTest::newRow("equals sign") << TypedPassword("a=b") << none << "PWD" << "a=b";
        QTest::newRow("bare quotes") << TypedPassword("say \"hi\", 1") << none << "PWD" << "say \"hi\", 1";
        // An unquoted value is trimmed at both ends, but blanks inside it are kept.
        QTest::newRow("blanks around the value") << TypedPassword("  x,y  ") << none << "PWD" << "x,y";
        QTest::newRow("quoted by hand") << TypedPassword("\"a,b;c\"") << none << "PWD" << "a,b;c";
        QTest::newRow("plain") << TypedPassword("pw2011") << system << "PWD" << "pw2011";
        QTest::newRow("chinese") << TypedPassword("密码,一") << none << "PWD" << "密码,一";
        // An unclosed quote on the PWD line does not swallow the lines after it, so DBname still
        // reads.
        QTest::newRow("line after a typed value") << TypedPassword("\"a;b") << none << "DBname" << "Property";
        QTest::newRow("key not in the files") << TypedPassword("pw") << system << "Edition" << "-";

        // A backslash typed into a value is part of it.
        QTest::newRow("host and instance") << QByteArray("[DBConfig]\nSvr=db01\\PROP\n") << system << "Svr" << "db01\\PROP";
        QTest::newRow("instance starting with n") << QByteArray("[DBConfig]\nSvr=db01\\new\n") << system << "Svr" << "db01\\new";
        QTest::newRow("instance and port") << QByteArray("[DBConfig]\nSvr=db01\\PROP,1433\n") << system << "Svr" << "db01\\PROP,1433";
        // Written without quotes, so "\x41" stays as typed instead of being read as an escape.
        QTest::newRow("two backslashes") << QByteArray("[DBConfig]\nSvr=\\\\db01\\x41\n") << none << "Svr" << "\\\\db01\\x41";
        // A trailing backslash does not join the next line. The next row checks that UID on that
        // line still reads.
        QTest::newRow("backslash at the end of the line") << QByteArray("[DBConfig]\nSvr=db01\\\nUID=sa\n") << none << "Svr" << "db01\\";
        QTest::newRow("line after a backslash") << QByteArray("[DBConfig]\nSvr=db01\\\nUID=sa\n") << none << "UID" << "sa";
        // Between quotes, as the store writes a value that needs them.
        QTest::newRow("backslash as the store writes it") << TypedPassword("\"db01\\\\PROP\"") << none << "PWD" << "db01\\PROP";
        // The expected value splits the C++ literal after "\x01" so the compiler does not read
        // "\x01A" as one hex escape.
        QTest::newRow("escapes as the store writes them")
            << TypedPassword("\"say \\\"hi\\\"\\t\\x1\\x41 \"") << none << "PWD" << "say \"hi\"\t\x01" "A ";
        // Between quotes "\P" is no escape, so the backslash is kept.
        QTest::newRow("quoted, a backslash starting no escape") << QByteArray("[DBConfig]\nSvr=\"db01\\PROP\"\n") << none << "Svr" << "db01\\PROP";
        // Without a closing quote the whole line is taken raw, opening quote included.
        QTest::newRow("quote not closed") << TypedPassword("\"a,b") << none << "PWD" << "\"a,b";
        // The only closing quote is escaped, so the value counts as unclosed and stays raw.
        QTest::newRow("closing quote escaped") << TypedPassword("\"a\\\"") << none << "PWD" << "\"a\\\"";
        // With the quote unclosed, ';' does not start a comment.
        QTest::newRow("quote not closed, a comment after") << TypedPassword("\"a ; note") << none << "PWD" << "\"a ; note";
        // Between quotes the value ends at its closing quote: a comment after it is no
        // part of it.
        QTest::newRow("quoted, then a comment") << TypedPassword("\"p;w\" ; changed in May") << system << "PWD" << "p;w";
        QTest::newRow("quoted, a comment right after") << TypedPassword("\"a,b\";old") << none << "PWD" << "a,b";
        // The value decodes to the text up to the quote that closes after "\\". The later ; "note"
        // is a comment.
        QTest::newRow("quoted with escapes, then a comment")
            << TypedPassword("\"say \\\"hi\\\" \\\\\" ; \"note\"") << none << "PWD" << "say \"hi\" \\";
        QTest::newRow("empty between quotes, then a comment") << TypedPassword("\"\" ; none") << none << "PWD" << "";
        // Text after the closing quote is dropped.
        QTest::newRow("text after the closing quote") << TypedPassword("\"a\"b\"") << none << "PWD" << "a";
        QTest::newRow("system file, quoted, then a comment")
            << none << QByteArray("[DBConfig]\r\nSvr=\"db01,1433\" ; production\r\n") << "Svr" << "db01,1433";

        // The user's file is found whatever its header and line ends look like.
        QTest::newRow("header with a comment") << QByteArray("[DBConfig] ; main\nSvr=user01\n") << system << "Svr" << "user01";
        QTest::newRow("blanks inside the brackets") << QByteArray("[ DBConfig ]\nSvr=user01\n") << system << "Svr" << "user01";
        // Bare CR line ends still separate sections, so Svr in [Other] is not taken.
        QTest::newRow("CR line ends") << QByteArray("[Other]\rSvr=x\r[DBConfig]\rSvr=user01\rUID=sa\r") << system << "Svr" << "user01";
        QTest::newRow("byte order mark and CR LF") << QByteArray("\xEF\xBB\xBF[DBConfig]\r\nSvr=user01\r\nUID=sa\r\n") << system << "Svr" << "user01";
        QTest::newRow("blanks around the key") << QByteArray("[DBConfig]\n  Svr = user01 \n") << system << "Svr" << "user01";
        // The last Svr in any DBConfig section wins. That is user01 here: a and b come earlier,
        // and c sits in [Other].
        QTest::newRow("last line of the key") << QByteArray("[DBConfig]\nSvr=a\nSvr=b\n[Other]\nSvr=c\n[DBConfig]\nSvr=user01\n") << system << "Svr" << "user01";
        // An empty value still counts as present, so the system file's Svr is not used.
        QTest::newRow("empty value in the user's file") << QByteArray("[DBConfig]\nSvr=\n") << system << "Svr" << "";
        // The system-wide file serves a key the user's file lacks.
        QTest::newRow("key only in another section") << QByteArray("[Other]\nSvr=x\n[DBConfig]\nUID=sa\n") << system << "Svr" << "sys01,1433";
        // A commented-out line and the longer key MySvr both fail to match Svr.
        QTest::newRow("key commented out") << QByteArray("[DBConfig]\n;Svr=x\nMySvr=y\n") << system << "Svr" << "sys01,1433";
        QTest::newRow("no user's file") << none << system << "PWD" << "system;pw";
        QTest::newRow("system file as typed") << none << QByteArray("[ DBConfig ]\r\nSvr=db02\\new\r\n") << "Svr" << "db02\\new";
        // Lines of other programs in other encodings leave the keys around them readable.
        QTest::newRow("GBK and Latin-1 on other lines") << QByteArray(kOtherEncodings) << system << "DBname" << "Property";
        QTest::newRow("system file, GBK and Latin-1 on other lines") << none << QByteArray(kOtherEncodings) << "PWD" << "old";
    }
    void valuesTypedIntoTheFiles() {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system);
        QFETCH(QString, key);
        WriteFile(SettingsFile("Tarnwick2011"), user);
        WriteFile(SystemFile(), system);
        // QTEST compares the read value with the row's "value" column.
        QTEST(GetSetting("Tarnwick2011", "DBConfig", key, "-"), "value");
    }
    // What the store writes reads back exactly, with this store and with Qt's own, over
    // an older value of the key; the lines typed by hand around it stay as they were.
    void valuesWrittenByTheStore_data() {
        QTest::addColumn<QString>("value");
        // Each value also serves as its row's name. "\x01" "A" is split again to end the hex
        // escape early.
        for (const char* v : {"a,b", "a, b", "a;b", "x=y", " padded ", "say \"hi\"", "db01\\PROP", "back\\", "\"", "密码,一",
                              "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", "db01\\new", "\"quoted\"", "", "plain",
                              "two\nlines", "tab\tand\x01" "A"})
            QTest::newRow(v) << QString::fromUtf8(v);
    }
    void valuesWrittenByTheStore() {
        QFETCH(QString, value);
        // A hand-typed file with CR LF ends, a comment line and an unquoted UID holding ';'.
        // PWD=old is the older value that gets replaced.
        const QByteArray typed("; typed by hand\r\n[DBConfig]\r\nSvr=db01\\PROP,1433\r\nPWD=old\r\nUID=a;b\r\n");
        WriteFile(SettingsFile("Tarnwick2011"), typed);
        SetDb("PWD", value);
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "PWD", "-"), value);
        // (Qt's store keeps what it read of a file by its size and time: read a copy.)
        QTemporaryDir copies;
        const QString copy = copies.filePath("copy.ini");
        QVERIFY(QFile::copy(SettingsFile("Tarnwick2011"), copy));
        // Qt's own INI reader gets the same value. The store's quoting therefore stays readable by
        // QSettings.
        QCOMPARE(QSettings(copy, QSettings::IniFormat).value("DBConfig/PWD").toString(), value);
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "Svr", "-"), QString("db01\\PROP,1433"));
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "UID", "-"), QString("a;b"));
        QFile f(SettingsFile("Tarnwick2011"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Every byte before and after the PWD line is unchanged, CR LF included.
        QVERIFY(text.startsWith("; typed by hand\r\n[DBConfig]\r\nSvr=db01\\PROP,1433\r\nPWD="));
        QVERIFY(text.endsWith("\r\nUID=a;b\r\n"));
        // A key new to the file goes into its section.
        SetDb("DBname", value);
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "DBname", "-"), value);
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "PWD", "-"), value);
    }

    // A save rewrites the key's own line, or adds the line or its section, and writes
    // every other byte back as it was read, whatever program and encoding wrote it; the
    // file is then its owner's only.
    void saveKeepsOtherBytes_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray file(kOtherEncodings);
        // A value holding ';' is written quoted, in place of the old line.
        QTest::newRow("the key's own line") << "DBConfig" << "PWD" << QStringLiteral("密码;1")
                                            << QByteArray(file).replace("PWD=old\r\n", "PWD=\"密码;1\"\r\n");
        // The new key goes after the section's last key, before the blank line that ends the
        // section.
        QTest::newRow("a key new to its section")
            << "DBConfig" << "Edition" << "2005" << QByteArray(file).replace("DBname=Property\r\n", "DBname=Property\r\nEdition=2005\r\n");
        // A new section is appended after a blank line, using the file's CR LF line ends.
        QTest::newRow("a section new to the file") << "Login" << "User" << "tw" << file + "\r\n[Login]\r\nUser=tw\r\n";
    }
    void saveKeepsOtherBytes() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        WriteFile(SettingsFile("Tarnwick2011"), kOtherEncodings);
        SaveSetting("Tarnwick2011", section, key, value);
        QFile f(SettingsFile("Tarnwick2011"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QTEST(f.readAll(), "expected");
        // After a save, neither the group nor others can read the file.
        QCOMPARE(int(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), 0);
        // The value written also reads back through the store.
        QCOMPARE(GetSetting("Tarnwick2011", section, key, "-"), value);
    }

    // Each value holds a separator, quote, brace or padding that could split or end an attribute
    // if it were copied in as is.
    void valuesCannotAddOrChangeKeywords_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("apostrophe") << "it's";
        QTest::newRow("braces") << "{x}}y";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("blanks") << "  padded  ";
        QTest::newRow("keyword smuggling") << "x;Provider=SQLite;Data Source=/tmp/evil.db";
        QTest::newRow("odbc smuggling") << "p};DRIVER={SQLite3};DATABASE={/tmp/evil.db";
        QTest::newRow("empty") << "";
    }
    void valuesCannotAddOrChangeKeywords() {
        QFETCH(QString, value);
        // The server gets its own suffix, so a mix-up between the fields shows. In the empty row
        // it also makes Data Source non-empty.
        const QString server = value + "-host";
        const QString ole = ConnStr::Build(value, value, value, server);
        const auto kv = ConnStr::Parse(ole);
        QCOMPARE(kv.value("password"), value);
        QCOMPARE(kv.value("user id"), value);
        QCOMPARE(kv.value("initial catalog"), value);
        QCOMPARE(kv.value("data source"), server);
        QCOMPARE(kv.value("provider"), QString("SQLOLEDB.1"));
        // Six keys, the same six the classic string has, so no value added a keyword.
        QCOMPARE(kv.size(), 6);

        // With no ODBC driver named, Map picks FreeTDS, as the mapChoosesDriver rows also show.
        const ConnStr::Target t = ConnStr::Map(ole);
        QCOMPARE(t.driver, QString("QODBC"));
        bool ok = false;
        // ParseOdbc fails on repeated keys and on text after a closing brace. ok therefore means
        // each value stayed inside its own attribute.
        const auto odbc = ParseOdbc(t.databaseName, &ok);
        QVERIFY2(ok, qPrintable(t.databaseName));
        QCOMPARE(odbc.value("DRIVER"), QString("FreeTDS"));
        QCOMPARE(odbc.value("SERVER"), server);
        QCOMPARE(odbc.value("DATABASE"), value);
        QCOMPARE(odbc.value("UID"), value);
        QCOMPARE(odbc.value("PWD"), value);
        // Exactly these attribute names, after ParseOdbc has upper-cased ClientCharset.
        QCOMPARE(QSet<QString>(odbc.keyBegin(), odbc.keyEnd()),
                 (QSet<QString>{"DRIVER", "SERVER", "DATABASE", "UID", "PWD", "CLIENTCHARSET"}));
    }

    void mapChoosesDriver_data() {
        QTest::addColumn<QString>("ole");
        QTest::addColumn<QString>("odbcDriver");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("database");
        // A .db extension selects QSQLITE, with the path as the database name.
        QTest::newRow("sqlite file by extension") << "Provider=SQLOLEDB.1;Password=;User ID=;Initial Catalog='';Data Source='/home/a/demo.db'" << "" << "QSQLITE" << "/home/a/demo.db";
        // The extension matches in upper case too.
        QTest::newRow("sqlite3 extension") << "Data Source='x.SQLITE3'" << "" << "QSQLITE" << "x.SQLITE3";
        // An SQLite provider selects QSQLITE whatever the file's extension.
        QTest::newRow("sqlite provider") << "Provider=SQLite;Data Source='/tmp/data.bin'" << "" << "QSQLITE" << "/tmp/data.bin";
        QTest::newRow("sql server freetds") << "Provider=SQLOLEDB.1;Password=p;User ID=u;Initial Catalog='Prop';Data Source='srv'" << ""
                                            << "QODBC" << "DRIVER=FreeTDS;SERVER=srv;DATABASE=Prop;UID=u;PWD=p;ClientCharset=UTF-8";
        // For FreeTDS, "srv,1444" is split into SERVER and PORT.
        QTest::newRow("freetds port") << "Password=p;User ID=u;Initial Catalog='Prop';Data Source='srv,1444'" << ""
                                      << "QODBC" << "DRIVER=FreeTDS;SERVER=srv;PORT=1444;DATABASE=Prop;UID=u;PWD=p;ClientCharset=UTF-8";
        // A named driver keeps host and port together in one braced SERVER and gets no
        // ClientCharset.
        QTest::newRow("microsoft driver") << "Password=p;User ID=u;Initial Catalog='Prop';Data Source='srv,1444'" << "ODBC Driver 18 for SQL Server"
                                          << "QODBC" << "DRIVER=ODBC Driver 18 for SQL Server;SERVER={srv,1444};DATABASE=Prop;UID=u;PWD=p";
    }
    void mapChoosesDriver() {
        QFETCH(QString, ole);
        QFETCH(QString, odbcDriver);
        QFETCH(QString, driver);
        QFETCH(QString, database);
        // An empty odbcDriver means Map's default.
        const auto t = ConnStr::Map(ole, odbcDriver);
        QCOMPARE(t.driver, driver);
        QCOMPARE(t.databaseName, database);
    }

    // The connection reports its failure to the caller and shows nothing itself; the
    // reason never holds the password.
    void failureIsReturnedWithoutPassword_data() {
        QTest::addColumn<QString>("odbcDriver");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("reasonStart");
        // The reason must start with this fixed prefix.
        QTest::newRow("missing sqlite file") << "" << "/nonexistent/folder/prop.db" << QStringLiteral("数据库文件不存在：");
        // An empty prefix: any non-empty reason passes.
        QTest::newRow("odbc driver unknown") << "NoSuchDriver" << "srv" << "";
    }
    void failureIsReturnedWithoutPassword() {
        QFETCH(QString, odbcDriver);
        QFETCH(QString, server);
        QFETCH(QString, reasonStart);
        SaveSetting("Tarnwick2011", "DBConfig", "OdbcDriver", odbcDriver);
        SetDb("Svr", server);
        SetDb("UID", "sa");
        // A distinctive password, so any leak into the reason can be found. It holds a ';' as
        // well.
        SetDb("PWD", "S3cret;pw");
        QString error;
        // An empty string makes ConnectDatabase build the string from the settings.
        QVERIFY(!ConnectDatabase(QString(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.startsWith(reasonStart), qPrintable(error));
        QVERIFY2(!error.contains("S3cret"), qPrintable(error));
        // No dialog was shown, and the connection is left closed.
        QVERIFY(DialogHooks::Messages().isEmpty());
        QVERIFY(!DbConnection().isOpen());
    }

    void handOverStringIsUsedUnchanged() {
        TestDb db(false);
        // If this were read, the connection would fail, so success shows the handed string was
        // used.
        SetDb("Svr", "/nonexistent.db");  // must not be read
        QVERIFY(ConnectDatabase(db.connectionString()));
        QCOMPARE(ConnectionString, db.connectionString());
        QVERIFY(DbConnection().isOpen());
        QVERIFY(DialogHooks::Messages().isEmpty());
        // Reopening uses the stored ConnectionString again. The empty Group table proves it
        // reached the same database.
        QVERIFY(ReopenConnection());
        QCOMPARE(Sql::Scalar("SELECT COUNT(*) FROM [Group]").toInt(), 0);
    }

    void odbcPathOpensForReal() {
        TestDb db(false);
        // Naming an SQLite ODBC driver sends the connection through QODBC to the test's SQLite
        // file, with a password holding ';'.
        SaveSetting("Tarnwick2011", "DBConfig", "OdbcDriver", "SQLite3");
        SetDb("Svr", "localhost");
        SetDb("DBname", db.path());
        SetDb("UID", "sa");
        SetDb("PWD", "pw;x");
        QString error;
        QVERIFY2(ConnectDatabase(QString(), &error), qPrintable(error));
        // QODBC, not QSQLITE, proves the ODBC path was taken.
        QCOMPARE(DbConnection().driverName(), QString("QODBC"));
        const QString tricky = "x' or '1'='1";
        // Bound parameters store the quote-laden text verbatim.
        Sql::Execute("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"07", tricky});
        QCOMPARE(Sql::Scalar("SELECT GroupName FROM [Group] WHERE GroupID = ?", {"07"}).toString(), tricky);
        // A count of zero shows the stored quotes changed no WHERE clause.
        QCOMPARE(Sql::Scalar("SELECT COUNT(*) FROM [Group] WHERE GroupName = ?", {"x"}).toInt(), 0);
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
