#pragma once
// A second console on the test database: this test program started again in a process of
// its own, running one chosen test function as another administrator's console, with its
// own connection to the same database file. The two consoles speak in lines: the second
// one says on its standard output where it stands ("ready", "waiting" while a statement
// of it waits for the database this one holds, what its boxes said), and takes the first
// one's word on its standard input.
//
// In the test (the first console):
//     SecondConsole other(fx.db, "secondConsole", "Text3=6");
//     QVERIFY(other.WaitFor("ready"));        // it opened the screen and typed
//     … this console types and saves …
//     other.Tell("go");                       // now it saves
//     QVERIFY(other.Finish());
//     QCOMPARE(other.Said("said"), QStringList{…});
// Both at once: this console's save held at its check (SecondConsole::AtOnce) until the
// other console's save waits for this one's transaction.
//
// The test function the second console runs (in an ordinary run of the program it skips):
//     void secondConsole() {
//         SecondConsole::Child child;
//         if (!child.Running()) QSKIP("the second console of another test");
//         … open the screen as child.Role() says, type …
//         child.Say("ready");
//         if (child.Hear() != "go") return;
//         … save …
//         child.Say("said " + Drive::Messages().join('|'));
//     }
#include "Driver.h"
#include "TestSupport.h"

#include "db/Connection.h"
#include "db/Sql.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <sqlite3.h>

class SecondConsole {
public:
    // Generous for a sanitizer build on a busy machine: a wait that long means something
    // went wrong, never that the machine was slow.
    static constexpr int kWaitMs = 120000;

    // Starts the program again on `db` running the test function `function`, with `role`
    // telling it what to do.
    SecondConsole(const TestDb& db, const char* function, const QString& role) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SECOND_CONSOLE_DB"), db.path());
        env.insert(QStringLiteral("SECOND_CONSOLE_ROLE"), role);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(dir_.filePath(QStringLiteral("stderr.txt")));
        process_.start(QCoreApplication::applicationFilePath(),
                       {QString::fromUtf8(function), QStringLiteral("-o"), LogPath() + QStringLiteral(",txt")});
        if (!process_.waitForStarted(kWaitMs)) problem_ = QStringLiteral("the second console did not start");
    }
    ~SecondConsole() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitMs);
        }
    }
    SecondConsole(const SecondConsole&) = delete;
    SecondConsole& operator=(const SecondConsole&) = delete;

    // Waits until the second console says `line`; false when it ended or stayed silent.
    bool WaitFor(const QString& line, int ms = kWaitMs) {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            while (process_.canReadLine()) {
                const QString heard = QString::fromUtf8(process_.readLine()).trimmed();
                lines_ << heard;
                if (heard == line) return true;
            }
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) break;
            process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        if (problem_.isEmpty()) problem_ = QStringLiteral("the second console never said \"%1\"").arg(line);
        return false;
    }
    // Gives the second console a line to go on with.
    void Tell(const QString& line) {
        process_.write((line + QLatin1Char('\n')).toUtf8());
        process_.waitForBytesWritten(kWaitMs);
    }
    // Waits for the second console to end; true when its test function passed.
    bool Finish(int ms = kWaitMs) {
        process_.closeWriteChannel();
        const bool ended = process_.waitForFinished(ms);
        while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
        if (const QByteArray rest = process_.readAll().trimmed(); !rest.isEmpty()) lines_ << QString::fromUtf8(rest);
        if (!ended) problem_ = QStringLiteral("the second console did not end");
        else if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
            problem_ = QStringLiteral("the second console failed");
        return problem_.isEmpty();
    }
    // What it said after `word` and a blank, in order ("said …" lines: Said("said")).
    QStringList Said(const QString& word) const {
        QStringList out;
        const QString head = word + QLatin1Char(' ');
        for (const QString& l : lines_)
            if (l == word) out << QString();
            else if (l.startsWith(head)) out << l.mid(head.size());
        return out;
    }
    // Why it went wrong, with its test log, for a failed check.
    QString Report() const {
        QFile log(LogPath()), err(dir_.filePath(QStringLiteral("stderr.txt")));
        log.open(QIODevice::ReadOnly);
        err.open(QIODevice::ReadOnly);
        return problem_ + QStringLiteral("\nit said: ") + lines_.join(QStringLiteral(" / ")) +
               QStringLiteral("\nits log:\n") + QString::fromUtf8(log.readAll()) + QString::fromUtf8(err.readAll());
    }

    // This console's save held at its check: when the shared connection, inside a
    // transaction, starts a statement whose text begins with `when`, the second console
    // is told "go", and the statement runs on only once the second console's save waits
    // for this console's transaction (it said "waiting"). Its save then goes on when this
    // one has committed, and finds what this one wrote.
    class AtOnce {
    public:
        AtOnce(SecondConsole& other, const QString& when) : other_(other), when_(when.toUtf8()) {
            handle_ = SharedSqlite();
            if (handle_) sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &AtOnce::OnStatement, this);
        }
        ~AtOnce() {
            if (handle_) sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
        }
        AtOnce(const AtOnce&) = delete;
        AtOnce& operator=(const AtOnce&) = delete;
        // The moment came inside this console's transaction, and the other console's save
        // was waiting for it when this one went on.
        bool Held() const { return held_; }
        QString Problem() const {
            return came_ ? problem_ : QStringLiteral("this console's save never ran \"%1\"").arg(QString::fromUtf8(when_));
        }

    private:
        static int OnStatement(unsigned, void* self, void* stmt, void*) {
            auto* a = static_cast<AtOnce*>(self);
            const char* text = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
            if (a->came_ || !text || qstrncmp(text, a->when_.constData(), a->when_.size()) != 0) return 0;
            a->came_ = true;
            if (sqlite3_get_autocommit(a->handle_)) {
                a->problem_ = QStringLiteral("the check ran outside a transaction");
                return 0;
            }
            a->other_.Tell(QStringLiteral("go"));
            a->held_ = a->other_.WaitFor(QStringLiteral("waiting"));
            if (!a->held_) a->problem_ = a->other_.Report();
            return 0;
        }
        SecondConsole& other_;
        QByteArray when_;
        sqlite3* handle_ = nullptr;
        bool came_ = false;
        bool held_ = false;
        QString problem_;
    };

    // The second console's side, in the test function it runs: the screens' fixture on
    // the first console's database, and its lines.
    class Child {
    public:
        Child() {
            const QString path = qEnvironmentVariable("SECOND_CONSOLE_DB");
            if (path.isEmpty()) return;
            role_ = qEnvironmentVariable("SECOND_CONSOLE_ROLE");
            fixture_.emplace();
            ConnectionString = QStringLiteral("Provider=SQLite;Data Source='%1'").arg(path);
            QString error;
            if (!OpenConnection(&error)) qFatal("the second console cannot open the database: %s", qPrintable(error));
            // Its save may wait for the first console's transaction: for long enough, and
            // saying so, once per wait.
            SetBusyWait(kWaitMs);
            before_ = Sql::SetWaitHook([this](bool waiting) {
                if (before_) before_(waiting);
                if (waiting) Say(QStringLiteral("waiting"));
            });
        }
        ~Child() {
            if (!fixture_) return;
            Sql::SetWaitHook(before_);
            SetBusyWait(5000);
        }
        Child(const Child&) = delete;
        Child& operator=(const Child&) = delete;

        // Run as a second console (otherwise the function skips).
        bool Running() const { return fixture_.has_value(); }
        QString Role() const { return role_; }
        static void Say(const QString& line) {
            std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
            std::fflush(stdout);
        }
        // The first console's next line; empty when it said nothing more.
        static QString Hear() {
            std::string line;
            if (!std::getline(std::cin, line)) return {};
            return QString::fromStdString(line).trimmed();
        }

    private:
        QString role_;
        std::optional<ScreenFixture> fixture_;
        Sql::WaitHook before_;
    };

private:
    QString LogPath() const { return dir_.filePath(QStringLiteral("log.txt")); }

    QTemporaryDir dir_;
    QProcess process_;
    QStringList lines_;
    QString problem_;
};
