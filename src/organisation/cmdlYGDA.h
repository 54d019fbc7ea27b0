#pragma once
// Data access of the employee archive: the work-history, education and relations
// columns of one employee, the texts of the editable lists, the employee table and
// the employee photos.
//
// The six history operations act on the employee named by ArchiveEmployeeNo
// (common/Session.h), which the caller sets first. Every operation reports whether it
// succeeded; LastError() holds the reason of the last failure. Operations that
// write the archive or the photos also show the database's error text in a
// message box, as the archive screens always did; the list-text insert and delete
// and the two readers stay quiet and leave the reporting to the caller. A change or
// delete that finds no row to act on (an employee without such history, a list text
// or photo another removed) is not done: false, with the reason, and no box.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// One row of 员工照片.
struct EmployeePhoto {
    qint64 id = 0;
    QString employeeNo;   // 工号
    QByteArray picture;   // 照片
};

class cmdlYGDA {
public:
    // Work history (工作经历new) of the archive employee: set or blank every row.
    bool InsertGZJL(const QString& strTime, const QString& strName, const QString& strGZW, const QString& strGLZ,
                    const QString& strZMR);
    bool DeleteGZJL();
    // Education (教育经历new).
    bool InsertJYJL(const QString& strTime, const QString& strShoocl, const QString& strYZY, const QString& strYXL);
    bool DeleteJYJL();
    // Family and social relations (社会关系new).
    bool InsertSHGX(const QString& strName, const QString& strGX, const QString& strZY, const QString& strPhone,
                    const QString& strWork, const QString& strAddress);
    bool DeleteSHGX();

    // Texts of the editable lists (编辑列表信息).
    bool InsertBJLBXX(const QString& strText, const QString& strIndexText);
    bool UpdateBJLBXX(qint64 intID, const QString& strText, const QString& strIndexText);
    bool DeleteBJLBXX(qint64 intID);

    // One employee (intID > 0) or every employee, ordered by the length of the
    // number and then the number, each with every column of 员工档案 as the table
    // has them, except the account password. std::nullopt when the read failed.
    std::optional<QList<QSqlRecord>> GetGYDAInfo(qint64 intID);

    // Replaces the employee's photo with the bytes that rm yields from its current
    // position to its end. Delete and insert are one transaction: on failure the
    // old photo stays. Refused (with a box) when the archive no longer holds the employee.
    bool InsertYGZP(const QString& strGH, QIODevice& rm);
    bool DeleteYGZP(const QString& strGH);
    // The photos of one employee, or every photo when strGH is empty.
    std::optional<QList<EmployeePhoto>> GetGYZPInfo(const QString& strGH);

    // Reason of the last failure (empty after a success).
    QString LastError() const { return lastError_; }

private:
    bool Run(bool showMessage, const std::function<void()>& work);
    bool Hit(bool showMessage, const QString& missing, const std::function<int()>& write);
    bool ArchiveEmployeeSet();
    bool Fail(bool showMessage, const QString& reason);
    QString lastError_;
};
