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
//
// Each write acts on what it names as stored, held until it commits: the history
// operations on the rows of an employee the archive still holds (one it no longer holds
// is refused with a box). A caller that read what it changes passes it as `read` (the
// values in the order of the write's own parameters; for a photo its bytes, empty when
// there was none): the write is then made only while every row still holds it, so that
// another's change meanwhile is not overwritten unseen (false, and the box says so).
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
    using AsRead = std::optional<QStringList>;
    // Work history (工作经历new) of the archive employee: set or blank every row.
    // `read`: 工作时间, 公司名称, 职位描述, 离职原因, 证明人 as read.
    bool InsertGZJL(const QString& strTime, const QString& strName, const QString& strGZW, const QString& strGLZ,
                    const QString& strZMR, const AsRead& read = std::nullopt);
    bool DeleteGZJL(const AsRead& read = std::nullopt);
    // Education (教育经历new). `read`: 学习时间, 毕业学校, 专业, 学历 as read.
    bool InsertJYJL(const QString& strTime, const QString& strShoocl, const QString& strYZY, const QString& strYXL,
                    const AsRead& read = std::nullopt);
    bool DeleteJYJL(const AsRead& read = std::nullopt);
    // Family and social relations (社会关系new). `read`: 姓名, 关系, 职业, 联系电话, 工作单位,
    // 家庭地址 as read.
    bool InsertSHGX(const QString& strName, const QString& strGX, const QString& strZY, const QString& strPhone,
                    const QString& strWork, const QString& strAddress, const AsRead& read = std::nullopt);
    bool DeleteSHGX(const AsRead& read = std::nullopt);

    // Texts of the editable lists (编辑列表信息). `read`: NewAdd_Text, Index_Text as read.
    bool InsertBJLBXX(const QString& strText, const QString& strIndexText);
    bool UpdateBJLBXX(qint64 intID, const QString& strText, const QString& strIndexText, const AsRead& read = std::nullopt);
    bool DeleteBJLBXX(qint64 intID, const AsRead& read = std::nullopt);

    // One employee (intID > 0) or every employee, ordered by the length of the
    // number and then the number, each with every column of 员工档案 as the table
    // has them, except the account password. std::nullopt when the read failed.
    std::optional<QList<QSqlRecord>> GetGYDAInfo(qint64 intID);

    // Replaces the employee's photo with the bytes that rm yields from its current
    // position to its end. Delete and insert are one transaction: on failure the
    // old photo stays. Refused (with a box) when the archive no longer holds the employee,
    // or holds them as left (离职日期).
    bool InsertYGZP(const QString& strGH, QIODevice& rm, const std::optional<QByteArray>& read = std::nullopt);
    bool DeleteYGZP(const QString& strGH, const std::optional<QByteArray>& read = std::nullopt);
    // The photos of one employee, or every photo when strGH is empty.
    std::optional<QList<EmployeePhoto>> GetGYZPInfo(const QString& strGH);

    // Reason of the last failure (empty after a success).
    QString LastError() const { return lastError_; }

private:
    bool Run(bool showMessage, const std::function<void()>& work);
    bool WriteHistory(const QString& table, const QStringList& columns, const AsRead& read, const std::function<void()>& write);
    bool ArchiveEmployeeSet();
    bool Fail(bool showMessage, const QString& reason);
    QString lastError_;
};
