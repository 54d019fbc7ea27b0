#pragma once
// Queries of the sign-in: the employee check, the employee's current positions and
// the check of a launcher's hand-over. All values go in as bound parameters.
#include <QList>
#include <optional>
#include <QString>
#include <QStringList>

// One offered position: the ten session values in session order.
struct PostChoice {
    QString userNo, userName, deptNo, deptName, postCode, postName, deptClassCode, deptClassName, postClassNo,
        postClassName;
    bool mainPost = false;
    QStringList Values() const {
        return {userNo, userName, deptNo, deptName, postCode, postName, deptClassCode, deptClassName, postClassNo,
                postClassName};
    }
    // "部门 岗位(主要)" or "部门 岗位(兼职)".
    QString Line() const;
};

namespace LoginData {
// True when an employee with this number and password (compared as text) exists.
bool PasswordMatches(const QString& employeeNo, const QString& password);
// The employee's current positions (assignment not ended, employee not left), in the
// order the database returns them; a null column reads as an empty text.
QList<PostChoice> CurrentPositions(const QString& employeeNo);
// The position as the employee would be offered it at sign-in (all ten session values
// read from the database), or nothing when the employee does not hold it now.
std::optional<PostChoice> CurrentPosition(const QString& employeeNo, const QString& postCode);
}

namespace HandOver {
// A launcher's command line: the ten session values and the connection text.
struct Parsed {
    QStringList values;     // exactly ten, as they stand
    QString connection;     // empty: use the settings store
};
// Parts separated by "【】", the first holding the values separated by "{}". A line
// with fewer than two parts or fewer than ten values gives false.
bool Parse(const QString& commandLine, Parsed* out);
// The program's command line (arguments after the program name, joined by blanks),
// handed out once per run: later sign-in windows (log-off) get an empty text.
QString TakePending();
// Sets the command line the next sign-in window takes (tests).
void SetPending(const QString& commandLine);
}
