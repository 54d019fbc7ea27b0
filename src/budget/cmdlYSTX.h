#pragma once
// The data-access object of the budget plan screen: one instance while the screen is
// open, shared by its tabs. Each operation does its work in the database and, when it
// fails, shows one box titled "系统提示" holding the reason; its result then says so
// (false, 0 or nothing), so the caller can leave its lists as they were.
#include "budget/BudgetSystemData.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

class QComboBox;

class cmdlYSTX {
public:
    using BudgetSystem = BudgetSystemData::BudgetSystem;

    // Every system (intID 0 or less) or the one with that key; nothing on failure.
    std::optional<QList<BudgetSystem>> GetYSTXInfo(qint64 intID);
    // Deletes a system; refused (with its reason) while adjustment routes carry its code.
    bool DeleteYSTX(qint64 intID);
    // Fills ctl with one column of a table, in the order of strFilter; only the
    // lookup tables and columns of BudgetSystemData may be named. On failure ctl is
    // left empty.
    bool FillComboBoxFromSQL(QComboBox* ctl, const QString& strTableName, const QString& strField,
                             const QString& strFilter, const QString& strIndexText = QString());
    // Clears the selection, then selects the first entry equal to strValue (exact:
    // letter case and blanks count). Returns whether an entry was selected.
    static bool SetComboValue(QComboBox* ctl, const QString& strValue);
    // Whether another system (any but intID) has this code / name; nothing on failure.
    std::optional<bool> IsExistByTYBH(const QString& strNum, qint64 intID);
    std::optional<bool> IsExistByTYMC(const QString& strName, qint64 intID);
    // Adds a system; its key, or 0 on failure.
    qint64 InsertYSTXInfo(const QString& strNum, const QString& strName, const QString& strDepType,
                          const QString& strYSType, const QString& strYSKZ, const QString& strDate,
                          const QString& strRemark, const QString& strYSJHZ);
    // Rewrites a system (its routes follow a changed code); false when it failed or the
    // system no longer exists.
    bool UpdateYSTXInfo(qint64 intID, const QString& strNum, const QString& strName, const QString& strDepType,
                        const QString& strYSType, const QString& strYSKZ, const QString& strDate,
                        const QString& strRemark, const QString& strYSJHZ);
    // Ends a system today.
    bool StopYSTX(qint64 intID);
    // Sets or (invalid date) clears a system's end date.
    bool SetEndDate(qint64 intID, const QDate& end);
    // Value of strReturnField in the first row whose strField equals the text; "" when
    // no row matches; nothing on failure.
    std::optional<QString> GetNumByName(const QString& strTable, const QString& strField, const QString& strName,
                                        const QString& strReturnField);
    std::optional<QString> GetNameByNum(const QString& strTable, const QString& strField, const QString& strNum,
                                        const QString& strReturnField);
    // The row with the next larger (blnNext) or smaller key; nothing on failure.
    std::optional<QList<QSqlRecord>> GetPreviousOrNextInfo(const QString& strTableName, qint64 intID, bool blnNext);

    // Texts of the refusals.
    static QString GoneText();
    static QString HasRoutesText();
};
