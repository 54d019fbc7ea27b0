#pragma once
// The data-access object of the budget plan screen: one instance while the screen is
// open, shared by its tabs. Each operation does its work in the database and, when it
// fails, shows one box titled "系统提示" holding the reason; its result then says so
// (false, 0 or nothing), so the caller can leave its lists as they were.
#include "budget/BudgetItemData.h"
#include "budget/BudgetStepData.h"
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
    // Deletes the system the window shows, as it read it; refused (with its reason) while
    // adjustment routes carry its code, or when another changed or deleted it meanwhile.
    // Nothing on failure.
    std::optional<BudgetSystemData::DeleteResult> DeleteYSTX(const BudgetSystem& read);
    // Fills ctl with one column of a table, in the order of strFilter; only the
    // lookup tables and columns of BudgetSystemData may be named. The box is left
    // without a selection, and its own signals stay quiet while it is filled. On
    // failure ctl is left empty.
    bool FillComboBoxFromSQL(QComboBox* ctl, const QString& strTableName, const QString& strField,
                             const QString& strFilter, const QString& strIndexText = QString());
    // Fills each box with its column (strFields[i] for ctls[i]) of the same table, read
    // in one pass, so that the boxes of a code and name pair hold the same rows in the
    // same order. On failure every box is left empty.
    bool FillComboBoxesFromSQL(const QList<QComboBox*>& ctls, const QString& strTableName,
                               const QStringList& strFields, const QString& strFilter);
    // Clears the selection, then selects the first entry equal to strValue (exact:
    // letter case and blanks count). Returns whether an entry was selected.
    static bool SetComboValue(QComboBox* ctl, const QString& strValue);
    // Whether another system (any but intID) has this code / name; nothing on failure.
    std::optional<bool> IsExistByTYBH(const QString& strNum, qint64 intID);
    std::optional<bool> IsExistByTYMC(const QString& strName, qint64 intID);
    // Adds a system; its key, or 0 on failure or when another system has taken its code or
    // name by then (said in a box).
    qint64 InsertYSTXInfo(const QString& strNum, const QString& strName, const QString& strDepType,
                          const QString& strYSType, const QString& strYSKZ, const QString& strDate,
                          const QString& strRemark, const QString& strYSJHZ);
    // Writes what the user changed of a system, from what the window read (read) to the
    // texts given (its routes follow a changed code). A refusal is said in a box (the
    // system gone, a field another changed meanwhile, a code or name taken by then) and
    // returned; nothing on failure.
    std::optional<BudgetSystemData::SaveResult> UpdateYSTXInfo(qint64 intID, const BudgetSystemData::SystemInput& read,
                                                               const QString& strNum, const QString& strName,
                                                               const QString& strDepType, const QString& strYSType,
                                                               const QString& strYSKZ, const QString& strDate,
                                                               const QString& strRemark, const QString& strYSJHZ);
    // Ends a system today, over its end date as stored; false when it failed or was refused.
    bool StopYSTX(qint64 intID);
    // Sets or (invalid date) clears a system's end date, over the system as the window read
    // it; refusals are said and returned as for UpdateYSTXInfo.
    std::optional<BudgetSystemData::SaveResult> SetEndDate(const BudgetSystem& read, const QDate& end);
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

    // ---- detail items and their formulas ----
    using Item = BudgetItemData::Item;
    using ItemInput = BudgetItemData::ItemInput;
    // Every item of a system (intJHID 0 or less), ended ones included, or that one item.
    std::optional<QList<Item>> GetYSJHTXInfo(qint64 intID, qint64 intJHID);
    // Adds an item to system intID where the 0 of order stands and stores the order
    // over the order read (see BudgetItemData::InsertItem); nothing on failure (its
    // systemGone, changedMeanwhile and subjectGone say when nothing was written; a subject
    // gone is said here).
    std::optional<BudgetItemData::Inserted> InsertYSJHTXInfo(qint64 intID, const ItemInput& in,
                                                             const QList<qint64>& read, const QList<qint64>& order);
    // Writes what the user changed of an item, from what the window read (read); a refusal
    // (the item gone, a field another changed meanwhile, its subject gone) is said and
    // returned; nothing on failure.
    std::optional<BudgetItemData::SaveResult> UpdateYSJHTXInfo(qint64 intID, const ItemInput& read, const ItemInput& in);
    // Deletes / ends an item and returns the places that moved; nothing when it failed,
    // the item no longer exists or a formula refers to it (the box names the referrers).
    // An item another ended meanwhile is not ended again: said, and no place moved. With
    // `read` (the item as listed), one another changed meanwhile is refused: said, nothing.
    std::optional<BudgetItemData::Places> DeleteYSJHTX(qint64 intID, const ItemInput* read = nullptr);
    std::optional<BudgetItemData::Places> StopYSJHTX(qint64 intID, const ItemInput* read = nullptr);
    // Replaces an item's formula over the one the window read and the list its references
    // were picked from (see BudgetItemData::SaveFormula); a refusal (the item gone, changed
    // meanwhile) is said and returned; nothing on failure.
    std::optional<BudgetItemData::FormulaSave> InsertFormula(qint64 intJHID, const QString& strRead,
                                                             const QString& strFormula, const QList<qint64>& order);
    // The formula texts of an item; nothing on failure.
    std::optional<QStringList> GetFormulaByID(qint64 intID);

    // ---- plan approval steps ----
    using Step = BudgetStepData::Step;
    // The steps of a system (intYSID 0 or less) or that one step, by number.
    std::optional<QList<Step>> GetYSSH(qint64 intID, qint64 intYSID);
    // Deletes the step as read (see BudgetStepData::DeleteStep); true when deleted.
    bool DeleteYSSH(const Step& read);
    // Whether a step of any system but intYSID carries the number; nothing on failure.
    std::optional<bool> IsExistSHXH(int intNum, qint64 intYSID);
    // Adds a step; its key, or 0 on failure or when its system, department or position is
    // no longer stored.
    qint64 InsertYSSH(qint64 intID, int intNum, const QString& strDepName, const QString& strWorkName,
                      const QString& strRemark);
    // Writes what changed from the step as read (see BudgetStepData::UpdateStep); true when
    // saved.
    bool UpdateYSSH(const Step& read, int intNum, const QString& strDepName, const QString& strWorkName,
                    const QString& strRemark);
    // Swaps the numbers of step intID (number intXH) and its neighbour intNextID.
    bool UpdateHJXH(int intXH, qint64 intID, qint64 intNextID, bool blnUp);

    static QString ItemGoneText();
    // The refusal of an item whose subject another removed or ended.
    static QString SubjectGoneText(const QString& code);
    // The refusal of a delete (deleting) or stop of an item that formulas refer to.
    static QString ReferencedText(bool deleting, const QStringList& referrers);
};
