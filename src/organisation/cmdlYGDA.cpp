#include "organisation/cmdlYGDA.h"

#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/Session.h"
#include "db/Connection.h"
#include "db/Saving.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QSqlDatabase>
#include <QStringList>

namespace {
// The archive stamps its history rows with the current date and time as text, in
// the client's own short date form followed by the time.
QString ArchiveNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + now.time().toString("HH:mm:ss");
}

const QString kNoEmployee = QStringLiteral("工号为空");
const QString kNoHistory = QStringLiteral("该员工没有这项记录，没有修改");
const QString kListTextGone = QStringLiteral("该列表信息已不存在");
const QString kNoPhoto = QStringLiteral("该员工没有照片");
QString EmployeeGone(const QString& no) { return QStringLiteral("工号为") + no + QStringLiteral("的员工已不存在"); }
const QString kEmployeeTable = QStringLiteral("员工档案");
const QString kPasswordColumn = QStringLiteral("帐号密码");
}

bool cmdlYGDA::Fail(bool showMessage, const QString& reason) {
    lastError_ = reason;
    if (showMessage) MsgBox(reason, vbInformation);
    return false;
}

// Runs the work; a database failure keeps its description as the reason and, when
// asked, shows it in the archive's box (the description alone).
bool cmdlYGDA::Run(bool showMessage, const std::function<void()>& work) {
    lastError_.clear();
    try {
        work();
        return true;
    } catch (const DbError& e) {
        lastError_ = e.description;
        if (showMessage) ShowDbError(e, ErrorStyle::Text);
        return false;
    }
}

// The history operations refuse to run without an archive employee: with an empty
// number they would change the rows of every employee whose number is empty.
bool cmdlYGDA::ArchiveEmployeeSet() {
    if (!ArchiveEmployeeNo.trimmed().isEmpty()) return true;
    return Fail(false, kNoEmployee);
}

namespace {
// The fields of a row as the caller read them (`read`, in the order of `columns`), compared
// as shown; none when the caller read nothing.
QList<Sql::Field> AsReadFields(const QStringList& columns, const cmdlYGDA::AsRead& read) {
    QList<Sql::Field> fields;
    if (read)
        for (int i = 0; i < columns.size(); ++i) fields.append({columns[i], Sql::As::Text, read->value(i), read->value(i)});
    return fields;
}
}

// A write of the archive employee's history rows in `table`: made only while the archive
// holds the employee and, where the caller read them, while every row of the employee
// still holds what it read; all held until the write commits.
bool cmdlYGDA::WriteHistory(const QString& table, const QStringList& columns, const AsRead& read, const std::function<void()>& write) {
    if (!ArchiveEmployeeSet()) return false;
    const QString no = ArchiveEmployeeNo;
    bool stored = true;
    Sql::Update held = Sql::Update::Saved;
    const bool ran = Run(true, [&] {
        Sql::Transaction tx;
        stored = Sql::Exists("SELECT 1 FROM " + Sql::Locked("员工档案") + " WHERE 工号 = ?", {no});
        if (!stored) return;
        held = Sql::HeldAsRead(table, QStringLiteral("工号 = ?"), {no}, AsReadFields(columns, read));
        if (held != Sql::Update::Saved) return;
        write();
        tx.Commit();
    });
    if (!ran) return false;
    if (!stored) return Fail(true, EmployeeGone(no));
    if (held == Sql::Update::Gone) return Fail(false, kNoHistory);
    if (held != Sql::Update::Saved) return Fail(true, ChangedMeanwhileText());
    return true;
}

namespace {
const QStringList kWorkColumns = {QStringLiteral("工作时间"), QStringLiteral("公司名称"), QStringLiteral("职位描述"), QStringLiteral("离职原因"),
                                  QStringLiteral("证明人")};
const QStringList kStudyColumns = {QStringLiteral("学习时间"), QStringLiteral("毕业学校"), QStringLiteral("专业"), QStringLiteral("学历")};
const QStringList kRelationColumns = {QStringLiteral("姓名"), QStringLiteral("关系"), QStringLiteral("职业"), QStringLiteral("联系电话"),
                                      QStringLiteral("工作单位"), QStringLiteral("家庭地址")};
const QStringList kListColumns = {QStringLiteral("NewAdd_Text"), QStringLiteral("Index_Text")};
}

bool cmdlYGDA::InsertGZJL(const QString& strTime, const QString& strName, const QString& strGZW, const QString& strGLZ,
                          const QString& strZMR, const AsRead& read) {
    return WriteHistory(QStringLiteral("工作经历new"), kWorkColumns, read, [&] {
        Sql::Execute("UPDATE 工作经历new SET 工作时间 = ?, 职位描述 = ?, 公司名称 = ?, 离职原因 = ?, 证明人 = ?, Updatedate = ?"
                     " WHERE 工号 = ?",
                     {strTime, strGZW, strName, strGLZ, strZMR, ArchiveNow(), ArchiveEmployeeNo});
    });
}

bool cmdlYGDA::DeleteGZJL(const AsRead& read) {
    return WriteHistory(QStringLiteral("工作经历new"), kWorkColumns, read, [&] {
        Sql::Execute("UPDATE 工作经历new SET 工作时间 = '', 职位描述 = '', 公司名称 = '', 离职原因 = '', 证明人 = '', Updatedate = ?"
                     " WHERE 工号 = ?",
                     {ArchiveNow(), ArchiveEmployeeNo});
    });
}

bool cmdlYGDA::InsertJYJL(const QString& strTime, const QString& strShoocl, const QString& strYZY, const QString& strYXL,
                          const AsRead& read) {
    return WriteHistory(QStringLiteral("教育经历new"), kStudyColumns, read, [&] {
        Sql::Execute("UPDATE 教育经历new SET 学习时间 = ?, 毕业学校 = ?, 专业 = ?, 学历 = ?, Updatedate = ? WHERE 工号 = ?",
                     {strTime, strShoocl, strYZY, strYXL, ArchiveNow(), ArchiveEmployeeNo});
    });
}

bool cmdlYGDA::DeleteJYJL(const AsRead& read) {
    return WriteHistory(QStringLiteral("教育经历new"), kStudyColumns, read, [&] {
        Sql::Execute("UPDATE 教育经历new SET 学习时间 = '', 毕业学校 = '', 专业 = '', 学历 = '', Updatedate = ? WHERE 工号 = ?",
                     {ArchiveNow(), ArchiveEmployeeNo});
    });
}

bool cmdlYGDA::InsertSHGX(const QString& strName, const QString& strGX, const QString& strZY, const QString& strPhone,
                          const QString& strWork, const QString& strAddress, const AsRead& read) {
    return WriteHistory(QStringLiteral("社会关系new"), kRelationColumns, read, [&] {
        Sql::Execute("UPDATE 社会关系new SET 姓名 = ?, 关系 = ?, 职业 = ?, 工作单位 = ?, 家庭地址 = ?, 联系电话 = ?, Updatedate = ?"
                     " WHERE 工号 = ?",
                     {strName, strGX, strZY, strWork, strAddress, strPhone, ArchiveNow(), ArchiveEmployeeNo});
    });
}

bool cmdlYGDA::DeleteSHGX(const AsRead& read) {
    return WriteHistory(QStringLiteral("社会关系new"), kRelationColumns, read, [&] {
        Sql::Execute("UPDATE 社会关系new SET 姓名 = '', 关系 = '', 职业 = '', 工作单位 = '', 家庭地址 = '', 联系电话 = '',"
                     " Updatedate = ? WHERE 工号 = ?",
                     {ArchiveNow(), ArchiveEmployeeNo});
    });
}

bool cmdlYGDA::InsertBJLBXX(const QString& strText, const QString& strIndexText) {
    return Run(false, [&] {
        Sql::Execute("INSERT INTO 编辑列表信息 (NewAdd_Text, Index_Text) VALUES (?, ?)", {strText, strIndexText});
    });
}

// A list text is found by its ID (an identity, never given again); where the caller read
// its texts, they must still be stored.
bool cmdlYGDA::UpdateBJLBXX(qint64 intID, const QString& strText, const QString& strIndexText, const AsRead& read) {
    Sql::Update held = Sql::Update::Saved;
    const bool ran = Run(true, [&] {
        Sql::Transaction tx;
        held = Sql::HeldAsRead(QStringLiteral("编辑列表信息"), QStringLiteral("ID = ?"), {intID}, AsReadFields(kListColumns, read));
        if (held != Sql::Update::Saved) return;
        Sql::Execute("UPDATE 编辑列表信息 SET NewAdd_Text = ?, Index_Text = ? WHERE ID = ?", {strText, strIndexText, intID});
        tx.Commit();
    });
    if (!ran) return false;
    if (held == Sql::Update::Gone) return Fail(false, kListTextGone);
    if (held != Sql::Update::Saved) return Fail(true, ChangedMeanwhileText());
    return true;
}

bool cmdlYGDA::DeleteBJLBXX(qint64 intID, const AsRead& read) {
    Sql::Update deleted = Sql::Update::Saved;
    if (!Run(false, [&] {
            deleted = Sql::DeleteAsRead(QStringLiteral("编辑列表信息"), QStringLiteral("ID = ?"), {intID}, AsReadFields(kListColumns, read));
        }))
        return false;
    if (deleted == Sql::Update::Gone) return Fail(false, kListTextGone);
    if (deleted != Sql::Update::Saved) return Fail(false, ChangedMeanwhileText());
    return true;
}

std::optional<QList<QSqlRecord>> cmdlYGDA::GetGYDAInfo(qint64 intID) {
    QList<QSqlRecord> out;
    const bool ok = Run(false, [&] {
        // The columns are the table's own, as the database describes it; the account
        // password is never read.
        const QSqlRecord table = DbConnection().record(kEmployeeTable);
        QStringList columns;
        for (int i = 0; i < table.count(); ++i) {
            const QString name = table.fieldName(i);
            if (name != kPasswordColumn) columns << QLatin1Char('[') + QString(name).replace(']', "]]") + QLatin1Char(']');
        }
        if (columns.isEmpty()) throw DbError(QStringLiteral("-1"), QStringLiteral("读取员工档案失败：找不到表 员工档案"));
        const QString select = "SELECT " + columns.join(QStringLiteral(", ")) + " FROM 员工档案";
        const QString order = QStringLiteral(" ORDER BY LEN(工号), 工号");
        out = intID > 0 ? Sql::Rows(select + " WHERE ID = ?" + order, {intID}) : Sql::Rows(select + order);
    });
    if (!ok) return std::nullopt;
    return out;
}

namespace {
// The employee's photo held until the write commits, while it is the one the caller read
// (`read`: its bytes, empty when there was none); any photo when the caller read none.
Sql::Update PhotoAsRead(const QString& no, const std::optional<QByteArray>& read) {
    if (read && read->isEmpty())
        return Sql::HeldAsRead(QStringLiteral("员工照片"), QStringLiteral("工号 = ?"), {no}, {}) == Sql::Update::Gone ? Sql::Update::Saved
                                                                                                           : Sql::Update::ChangedMeanwhile;
    QList<Sql::Field> fields;
    if (read) fields.append({QStringLiteral("照片"), Sql::As::Value, *read, *read});
    return Sql::HeldAsRead(QStringLiteral("员工照片"), QStringLiteral("工号 = ?"), {no}, fields);
}
}

bool cmdlYGDA::InsertYGZP(const QString& strGH, QIODevice& rm, const std::optional<QByteArray>& read) {
    if (strGH.trimmed().isEmpty()) return Fail(false, kNoEmployee);
    if (!rm.isReadable()) return Fail(true, QStringLiteral("照片数据无法读取"));
    const QByteArray picture = rm.readAll();
    // The photo is stored only for an employee the archive holds and who has not left:
    // never an orphan. The employee stays held until the photo is written, so that a
    // second console storing a photo at the same moment waits and then replaces this one:
    // one photo each. A photo another stored meanwhile is not replaced unseen.
    bool employed = false;
    Sql::Update photo = Sql::Update::Saved;
    const bool ran = Run(true, [&] {
        Sql::Transaction tx;
        employed = Sql::Exists("SELECT 1 FROM " + Sql::Locked("员工档案") + " WHERE 工号 = ? AND 离职日期 IS NULL", {strGH});
        if (!employed) return;
        photo = PhotoAsRead(strGH, read);
        if (photo == Sql::Update::ChangedMeanwhile) return;
        Sql::Execute("DELETE FROM 员工照片 WHERE 工号 = ?", {strGH});
        Sql::Execute("INSERT INTO 员工照片 (工号, 照片) VALUES (?, ?)", {strGH, picture});
        tx.Commit();
    });
    if (!ran) return false;
    if (!employed) return Fail(true, EmployeeGone(strGH));
    if (photo == Sql::Update::ChangedMeanwhile) return Fail(true, ChangedMeanwhileText());
    return true;
}

bool cmdlYGDA::DeleteYGZP(const QString& strGH, const std::optional<QByteArray>& read) {
    if (strGH.trimmed().isEmpty()) return Fail(false, kNoEmployee);
    Sql::Update photo = Sql::Update::Saved;
    const bool ran = Run(true, [&] {
        Sql::Transaction tx;
        photo = PhotoAsRead(strGH, read && read->isEmpty() ? std::nullopt : read);
        if (photo != Sql::Update::Saved) return;
        Sql::Execute("DELETE FROM 员工照片 WHERE 工号 = ?", {strGH});
        tx.Commit();
    });
    if (!ran) return false;
    if (photo == Sql::Update::Gone) return Fail(false, kNoPhoto);
    if (photo != Sql::Update::Saved) return Fail(true, ChangedMeanwhileText());
    return true;
}

std::optional<QList<EmployeePhoto>> cmdlYGDA::GetGYZPInfo(const QString& strGH) {
    QList<EmployeePhoto> out;
    const bool ok = Run(false, [&] {
        const QString columns = QStringLiteral("SELECT ID, 工号, 照片 FROM 员工照片");
        const auto map = [](const Sql::Row& r) { return EmployeePhoto{r.Long(0), r.Text(1), r.Value(2).toByteArray()}; };
        out = strGH.isEmpty() ? Sql::List(columns + " ORDER BY ID", {}, map)
                              : Sql::List(columns + " WHERE 工号 = ? ORDER BY ID", {strGH}, map);
    });
    if (!ok) return std::nullopt;
    return out;
}
