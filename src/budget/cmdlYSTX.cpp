/*
 * Implements the budget-system operations of the screen as thin wrappers over BudgetSystemData.
 * Each runs one data call through Run, so an exception or database failure is shown in the shared
 * box and becomes nullopt, false or 0 instead of a result. Save and delete results that are
 * refusals are turned into a message by Refuse or SaidRefusal, and the result is still returned.
 * The combo-box fillers empty their boxes before reading. StopYSTX reloads the system and passes
 * the stored row to SetEndDate.
 */
#include "budget/cmdlYSTX.h"

#include "budget/BudgetHelpers.h"
#include "common/Errors.h"

#include <QComboBox>

namespace {
// Shared by Run and Refuse, and its title is reused by SayChangedMeanwhile, so every message of
// this class appears under the same caption.
const ErrorBox kBox{ErrorStyle::Text, QStringLiteral("系统提示"), vbInformation};

// Runs one operation under the class's box; true when it ran through.
bool Run(const std::function<void()>& body) { return Guarded(kBox, body); }

void Refuse(const QString& text) { MsgBox(text, vbInformation, kBox.title); }

// The braced list fills SystemInput in this order, so these parameters must stay aligned with its
// fields; swapping two arguments would store, say, the name as the code.
BudgetSystemData::SystemInput Input(const QString& num, const QString& name, const QString& depType,
                                    const QString& ysType, const QString& yskz, const QString& date,
                                    const QString& remark, const QString& ysjhz) {
    return {num, name, depType, ysType, yskz, date, remark, ysjhz};
}
}

QString cmdlYSTX::GoneText() { return QStringLiteral("该预算体系已不存在，请重新刷新列表！"); }
QString cmdlYSTX::HasRoutesText() { return QStringLiteral("该预算体系已设置预算调整审批路径，不能删除！"); }

std::optional<QList<cmdlYSTX::BudgetSystem>> cmdlYSTX::GetYSTXInfo(qint64 intID) {
    QList<BudgetSystem> rows;
    // qMax turns any negative key into 0, so -5 loads the same full list as 0.
    if (!Run([&] { rows = BudgetSystemData::LoadSystems(qMax<qint64>(intID, 0)); })) return std::nullopt;
    return rows;
}

std::optional<BudgetSystemData::DeleteResult> cmdlYSTX::DeleteYSTX(const BudgetSystem& read) {
    // This placeholder is never returned as a real outcome: if Run fails, the method returns
    // nullopt before the value is read.
    auto result = BudgetSystemData::DeleteResult::NotFound;
    if (!Run([&] { result = BudgetSystemData::DeleteSystem(read); })) return std::nullopt;
    // Only Deleted passes silently; every other outcome shows its own message before being
    // returned.
    switch (result) {
    case BudgetSystemData::DeleteResult::Deleted: break;
    case BudgetSystemData::DeleteResult::HasRoutes: Refuse(HasRoutesText()); break;
    case BudgetSystemData::DeleteResult::NotFound: Refuse(GoneText()); break;
    case BudgetSystemData::DeleteResult::ChangedMeanwhile: Refuse(DeleteRefusedText()); break;
    }
    return result;
}

bool cmdlYSTX::FillComboBoxFromSQL(QComboBox* ctl, const QString& strTableName, const QString& strField,
                                   const QString& strFilter, const QString& strIndexText) {
    // Clearing before the read means a failed read leaves the box empty rather than showing stale
    // entries from an earlier fill.
    FillEntries(ctl, {});
    QStringList values;
    if (!Run([&] { values = BudgetSystemData::ColumnValues(strTableName, strField, strFilter, strIndexText); }))
        return false;
    FillEntries(ctl, values);
    return true;
}

bool cmdlYSTX::FillComboBoxesFromSQL(const QList<QComboBox*>& ctls, const QString& strTableName,
                                     const QStringList& strFields, const QString& strFilter) {
    for (QComboBox* ctl : ctls) FillEntries(ctl, {});
    QList<QStringList> values;
    if (!Run([&] { values = BudgetSystemData::ColumnsValues(strTableName, strFields, strFilter); })) return false;
    // Bounded by both sizes: with three boxes but only two column lists, the third box stays
    // empty.
    for (int i = 0; i < ctls.size() && i < values.size(); ++i) FillEntries(ctls[i], values[i]);
    return true;
}

bool cmdlYSTX::SetComboValue(QComboBox* ctl, const QString& strValue) {
    // The selection and any typed text are cleared first, so an unmatched or empty value leaves
    // the box blank rather than still showing the old choice.
    ctl->setCurrentIndex(-1);
    if (ctl->isEditable()) ctl->setEditText(QString());
    if (strValue.isEmpty()) return false;
    // The match is exact and case-sensitive: "abc" does not select "ABC", and "abc " does not
    // select "abc".
    const int i = ctl->findText(strValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    ctl->setCurrentIndex(i);
    return true;
}

std::optional<bool> cmdlYSTX::IsExistByTYBH(const QString& strNum, qint64 intID) {
    bool taken = false;
    if (!Run([&] { taken = BudgetSystemData::CodeTaken(strNum, intID); })) return std::nullopt;
    return taken;
}

std::optional<bool> cmdlYSTX::IsExistByTYMC(const QString& strName, qint64 intID) {
    bool taken = false;
    if (!Run([&] { taken = BudgetSystemData::NameTaken(strName, intID); })) return std::nullopt;
    return taken;
}

namespace {
// Says why a system's write was refused; true when it was not.
bool SaidRefusal(BudgetSystemData::SaveResult result) {
    // Returns true only for Saved; every other result shows its message and yields false.
    switch (result) {
    case BudgetSystemData::SaveResult::Saved: return true;
    case BudgetSystemData::SaveResult::NotFound: Refuse(cmdlYSTX::GoneText()); break;
    case BudgetSystemData::SaveResult::ChangedMeanwhile: SayChangedMeanwhile(kBox.title); break;
    case BudgetSystemData::SaveResult::CodeTaken: Refuse(QStringLiteral("体系编号已存在，请重新输入！")); break;
    case BudgetSystemData::SaveResult::NameTaken: Refuse(QStringLiteral("体系名称已存在，请重新输入！")); break;
    case BudgetSystemData::SaveResult::CategoryGone: Refuse(QStringLiteral("所选部门类别已不存在，请重新选择！")); break;
    }
    return false;
}
}

qint64 cmdlYSTX::InsertYSTXInfo(const QString& strNum, const QString& strName, const QString& strDepType,
                                const QString& strYSType, const QString& strYSKZ, const QString& strDate,
                                const QString& strRemark, const QString& strYSJHZ) {
    // The placeholder is not used on failure, because the method returns 0 before reading it; 0
    // also stands for a refused insert.
    BudgetSystemData::Inserted added{BudgetSystemData::SaveResult::NotFound, 0};
    if (!Run([&] {
            added = BudgetSystemData::InsertSystem(
                Input(strNum, strName, strDepType, strYSType, strYSKZ, strDate, strRemark, strYSJHZ));
        }))
        return 0;
    // A code or name another system took since the screen's check: said, nothing added.
    return SaidRefusal(added.result) ? added.id : 0;
}

std::optional<BudgetSystemData::SaveResult> cmdlYSTX::UpdateYSTXInfo(
    qint64 intID, const BudgetSystemData::SystemInput& read, const QString& strNum, const QString& strName,
    const QString& strDepType, const QString& strYSType, const QString& strYSKZ, const QString& strDate,
    const QString& strRemark, const QString& strYSJHZ) {
    auto result = BudgetSystemData::SaveResult::NotFound;
    if (!Run([&] {
            result = BudgetSystemData::UpdateSystem(
                intID, read, Input(strNum, strName, strDepType, strYSType, strYSKZ, strDate, strRemark, strYSJHZ));
        }))
        return std::nullopt;
    // The message is shown here, but the result is returned whatever it is, so the caller can
    // react to the specific refusal.
    SaidRefusal(result);
    return result;
}

bool cmdlYSTX::StopYSTX(qint64 intID) {
    // The end date is written over the system as currently stored, not as a window read it; a
    // failed load has already shown its box.
    std::optional<QList<BudgetSystem>> stored = GetYSTXInfo(intID);
    if (!stored) return false;
    if (stored->isEmpty()) {
        Refuse(GoneText());
        return false;
    }
    // A nullopt from SetEndDate does not equal Saved, so a failed write also returns false.
    return SetEndDate(stored->first(), QDate::currentDate()) == BudgetSystemData::SaveResult::Saved;
}

std::optional<BudgetSystemData::SaveResult> cmdlYSTX::SetEndDate(const BudgetSystem& read, const QDate& end) {
    auto result = BudgetSystemData::SaveResult::NotFound;
    if (!Run([&] { result = BudgetSystemData::SetSystemEnd(read, end); })) return std::nullopt;
    SaidRefusal(result);
    return result;
}

std::optional<QString> cmdlYSTX::GetNumByName(const QString& strTable, const QString& strField, const QString& strName,
                                              const QString& strReturnField) {
    QString value;
    if (!Run([&] { value = BudgetSystemData::FindValue(strTable, strField, strName, strReturnField); }))
        return std::nullopt;
    return value;
}

std::optional<QString> cmdlYSTX::GetNameByNum(const QString& strTable, const QString& strField, const QString& strNum,
                                              const QString& strReturnField) {
    // Same lookup as GetNumByName: it returns strReturnField from the first row whose strField
    // equals the given text.
    return GetNumByName(strTable, strField, strNum, strReturnField);
}

std::optional<QList<QSqlRecord>> cmdlYSTX::GetPreviousOrNextInfo(const QString& strTableName, qint64 intID,
                                                                 bool blnNext) {
    QList<QSqlRecord> rows;
    // Returns the row next to intID in key order. blnNext picks the larger neighbouring key, and
    // false picks the smaller one.
    if (!Run([&] { rows = BudgetSystemData::Neighbour(strTableName, intID, blnNext); })) return std::nullopt;
    return rows;
}
