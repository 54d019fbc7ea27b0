// The connection string from the settings store, its mapping onto the Qt drivers,
// the failure messages, and the ODBC path opened for real.
#include "TestSupport.h"

#include "common/MsgBox.h"
#include "common/Settings.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>

namespace {
void SetDb(const QString& key, const QString& value) { SaveSetting("Tarnwick2011", "DBConfig", key, value); }
void ResetStore() {
    QFile::remove(SettingsFile("Tarnwick2011"));
}
// Splits an ODBC connection string into attributes, honouring {…} quoting with "}}".
QMap<QString, QString> ParseOdbc(const QString& s, bool* ok) {
    QMap<QString, QString> out;
    *ok = true;
    int i = 0;
    while (i < s.size()) {
        const int eq = s.indexOf('=', i);
        if (eq < 0) { *ok = false; break; }
        const QString key = s.mid(i, eq - i).toUpper();
        i = eq + 1;
        QString value;
        if (i < s.size() && s[i] == '{') {
            ++i;
            while (i < s.size()) {
                if (s[i] == '}') {
                    if (i + 1 < s.size() && s[i + 1] == '}') { value += '}'; i += 2; continue; }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            if (i < s.size() && s[i] != ';') *ok = false;
        } else {
            const int semi = s.indexOf(';', i);
            value = s.mid(i, (semi < 0 ? s.size() : semi) - i);
            i = semi < 0 ? s.size() : semi;
        }
        if (out.contains(key)) *ok = false;
        out.insert(key, value);
        if (i < s.size() && s[i] == ';') ++i;
    }
    return out;
}
}

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }
    void init() {
        ResetStore();
        DialogHooks::Clear();
    }

    void emptyStoreGivesClassicString() {
        DbEdition.clear();
        QCOMPARE(ConnStr::BuildFromSettings(),
                 QString("Provider=SQLOLEDB.1;Password=;Persist Security Info=False;User ID=;Initial Catalog='';Data Source=''"));
        QCOMPARE(DbEdition, QString("2000"));
        SetDb("Edition", "2005");
        ConnStr::BuildFromSettings();
        QCOMPARE(DbEdition, QString("2005"));
    }

    void settingsFileKeptPrivateAndWarnedOnce() {
        SetDb("PWD", "pw-Zq81");
        QFile f(SettingsFile("Tarnwick2011"));
        const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QCOMPARE(int(f.permissions() & others), 0);
        QVERIFY(!ReadableByOthers("Tarnwick2011"));
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ReadOther));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("can be read by other users; restrict it with chmod 600$"));
        ConnStr::BuildFromSettings();
        QTest::failOnWarning(QRegularExpression("."));  // once per run, and never the password
        ConnStr::BuildFromSettings();
    }

    void plainValuesKeepClassicForm() {
        SetDb("Svr", "db01\\PROP");
        SetDb("UID", "sa");
        SetDb("PWD", "pw2011");
        SetDb("DBname", "Property");
        QCOMPARE(ConnStr::BuildFromSettings(),
                 QString("Provider=SQLOLEDB.1;Password=pw2011;Persist Security Info=False;User ID=sa;Initial Catalog='Property';Data Source='db01\\PROP'"));
    }

    // A value typed by hand into the file, without quotes, is read as it stands; what the
    // store writes itself (quoted or escaped) still reads back exactly.
    void valuesTypedIntoTheFile_data() {
        QTest::addColumn<QString>("line");  // after "PWD=" in the file
        QTest::addColumn<QString>("value");
        QTest::newRow("password hash") << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA"
                                       << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaA";
        QTest::newRow("blank after a comma") << "a, b ,c" << "a, b ,c";
        QTest::newRow("empty parts") << "," << ",";
        QTest::newRow("semicolon") << "pw;rest" << "pw;rest";
        QTest::newRow("equals sign") << "a=b" << "a=b";
        QTest::newRow("bare quotes") << "say \"hi\", 1" << "say \"hi\", 1";
        QTest::newRow("blanks around the value") << "  x,y  " << "x,y";
        QTest::newRow("quoted by hand") << "\"a,b;c\"" << "a,b;c";
        QTest::newRow("plain") << "pw2011" << "pw2011";
        QTest::newRow("backslash as the store writes it") << "db01\\\\PROP" << "db01\\PROP";
        QTest::newRow("chinese") << "密码,一" << "密码,一";
    }
    void valuesTypedIntoTheFile() {
        QFETCH(QString, line);
        SetDb("UID", "sa");  // the file as the demo tool leaves it, then the line typed in
        QFile f(SettingsFile("Tarnwick2011"));
        QVERIFY(f.open(QIODevice::Append));
        f.write(("PWD=" + line + "\nDBname=Property\n").toUtf8());
        f.close();
        QTEST(GetSetting("Tarnwick2011", "DBConfig", "PWD", "-"), "value");
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "DBname", "-"), QString("Property"));
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "Svr", "-"), QString("-"));
    }
    void valuesWrittenByTheStore_data() {
        QTest::addColumn<QString>("value");
        for (const char* v : {"a,b", "a, b", "a;b", "x=y", " padded ", "say \"hi\"", "db01\\PROP", "back\\", "\"", "密码,一",
                              "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"})
            QTest::newRow(v) << QString::fromUtf8(v);
    }
    void valuesWrittenByTheStore() {
        QFETCH(QString, value);
        SetDb("PWD", value);
        QCOMPARE(GetSetting("Tarnwick2011", "DBConfig", "PWD", "-"), value);
    }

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
        const QString server = value + "-host";
        const QString ole = ConnStr::Build(value, value, value, server);
        const auto kv = ConnStr::Parse(ole);
        QCOMPARE(kv.value("password"), value);
        QCOMPARE(kv.value("user id"), value);
        QCOMPARE(kv.value("initial catalog"), value);
        QCOMPARE(kv.value("data source"), server);
        QCOMPARE(kv.value("provider"), QString("SQLOLEDB.1"));
        QCOMPARE(kv.size(), 6);

        const ConnStr::Target t = ConnStr::Map(ole);
        QCOMPARE(t.driver, QString("QODBC"));
        bool ok = false;
        const auto odbc = ParseOdbc(t.databaseName, &ok);
        QVERIFY2(ok, qPrintable(t.databaseName));
        QCOMPARE(odbc.value("DRIVER"), QString("FreeTDS"));
        QCOMPARE(odbc.value("SERVER"), server);
        QCOMPARE(odbc.value("DATABASE"), value);
        QCOMPARE(odbc.value("UID"), value);
        QCOMPARE(odbc.value("PWD"), value);
        QCOMPARE(QSet<QString>(odbc.keyBegin(), odbc.keyEnd()),
                 (QSet<QString>{"DRIVER", "SERVER", "DATABASE", "UID", "PWD", "CLIENTCHARSET"}));
    }

    void mapChoosesDriver_data() {
        QTest::addColumn<QString>("ole");
        QTest::addColumn<QString>("odbcDriver");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("database");
        QTest::newRow("sqlite file by extension") << "Provider=SQLOLEDB.1;Password=;User ID=;Initial Catalog='';Data Source='/home/a/demo.db'" << "" << "QSQLITE" << "/home/a/demo.db";
        QTest::newRow("sqlite3 extension") << "Data Source='x.SQLITE3'" << "" << "QSQLITE" << "x.SQLITE3";
        QTest::newRow("sqlite provider") << "Provider=SQLite;Data Source='/tmp/data.bin'" << "" << "QSQLITE" << "/tmp/data.bin";
        QTest::newRow("sql server freetds") << "Provider=SQLOLEDB.1;Password=p;User ID=u;Initial Catalog='Prop';Data Source='srv'" << ""
                                            << "QODBC" << "DRIVER=FreeTDS;SERVER=srv;DATABASE=Prop;UID=u;PWD=p;ClientCharset=UTF-8";
        QTest::newRow("freetds port") << "Password=p;User ID=u;Initial Catalog='Prop';Data Source='srv,1444'" << ""
                                      << "QODBC" << "DRIVER=FreeTDS;SERVER=srv;PORT=1444;DATABASE=Prop;UID=u;PWD=p;ClientCharset=UTF-8";
        QTest::newRow("microsoft driver") << "Password=p;User ID=u;Initial Catalog='Prop';Data Source='srv,1444'" << "ODBC Driver 18 for SQL Server"
                                          << "QODBC" << "DRIVER=ODBC Driver 18 for SQL Server;SERVER={srv,1444};DATABASE=Prop;UID=u;PWD=p";
    }
    void mapChoosesDriver() {
        QFETCH(QString, ole);
        QFETCH(QString, odbcDriver);
        QFETCH(QString, driver);
        QFETCH(QString, database);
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
        QTest::newRow("missing sqlite file") << "" << "/nonexistent/folder/prop.db" << QStringLiteral("数据库文件不存在：");
        QTest::newRow("odbc driver unknown") << "NoSuchDriver" << "srv" << "";
    }
    void failureIsReturnedWithoutPassword() {
        QFETCH(QString, odbcDriver);
        QFETCH(QString, server);
        QFETCH(QString, reasonStart);
        SaveSetting("Tarnwick2011", "DBConfig", "OdbcDriver", odbcDriver);
        SetDb("Svr", server);
        SetDb("UID", "sa");
        SetDb("PWD", "S3cret;pw");
        QString error;
        QVERIFY(!ConnectDatabase(QString(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.startsWith(reasonStart), qPrintable(error));
        QVERIFY2(!error.contains("S3cret"), qPrintable(error));
        QVERIFY(DialogHooks::Messages().isEmpty());
        QVERIFY(!DbConnection().isOpen());
    }

    void handOverStringIsUsedUnchanged() {
        TestDb db(false);
        SetDb("Svr", "/nonexistent.db");  // must not be read
        QVERIFY(ConnectDatabase(db.connectionString()));
        QCOMPARE(ConnectionString, db.connectionString());
        QVERIFY(DbConnection().isOpen());
        QVERIFY(DialogHooks::Messages().isEmpty());
        QVERIFY(ReopenConnection());
        QCOMPARE(Sql::Scalar("SELECT COUNT(*) FROM [Group]").toInt(), 0);
    }

    void odbcPathOpensForReal() {
        TestDb db(false);
        SaveSetting("Tarnwick2011", "DBConfig", "OdbcDriver", "SQLite3");
        SetDb("Svr", "localhost");
        SetDb("DBname", db.path());
        SetDb("UID", "sa");
        SetDb("PWD", "pw;x");
        QString error;
        QVERIFY2(ConnectDatabase(QString(), &error), qPrintable(error));
        QCOMPARE(DbConnection().driverName(), QString("QODBC"));
        const QString tricky = "x' or '1'='1";
        Sql::Execute("INSERT INTO [Group] (GroupID, GroupName) VALUES (?, ?)", {"07", tricky});
        QCOMPARE(Sql::Scalar("SELECT GroupName FROM [Group] WHERE GroupID = ?", {"07"}).toString(), tricky);
        QCOMPARE(Sql::Scalar("SELECT COUNT(*) FROM [Group] WHERE GroupName = ?", {"x"}).toInt(), 0);
    }
};

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
