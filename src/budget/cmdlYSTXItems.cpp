// The detail-item, formula and plan-step operations of the budget data object.
#include "budget/cmdlYSTX.h"

#include "budget/BudgetHelpers.h"
#include "common/Errors.h"

namespace {
const ErrorBox kBox{ErrorStyle::Text, QStringLiteral("系统提示"), vbInformation};

// Every method below runs its data call through Run. When Run returns false, the method gives its
// failure value (nullopt, false or 0) and shows no message of its own.
bool Run(const std::function<void()>& body) { return Guarded(kBox, body); }
// Refuse only informs the user. The caller still returns the data layer's result, so the outcome
// stays readable after the message.
void Refuse(const QString& text) { MsgBox(text, vbInformation, kBox.title); }
}

QString cmdlYSTX::ItemGoneText() { return QStringLiteral("该预算项目已不存在，请重新选择预算体系！"); }
QString cmdlYSTX::SubjectGoneText(const QString& code) {
    return QStringLiteral("科目代码为") + code + QStringLiteral("的会计科目已不存在，科目列表已重新读取！");
}

// deleting chooses the verb in the message (delete or end), and the referring formulas follow it
// one per line.
QString cmdlYSTX::ReferencedText(bool deleting, const QStringList& referrers) {
    return QStringLiteral("以下公式引用了该项目，不能%1：\n%2")
        .arg(deleting ? QStringLiteral("删除") : QStringLiteral("终止"), referrers.join(QLatin1Char('\n')));
}

std::optional<QList<cmdlYSTX::Item>> cmdlYSTX::GetYSJHTXInfo(qint64 intID, qint64 intJHID) {
    QList<Item> items;
    // A negative plan id is clamped before loading; e.g. intJHID -1 loads as 0.
    if (!Run([&] { items = BudgetItemData::LoadItems(intID, qMax<qint64>(intJHID, 0)); })) return std::nullopt;
    return items;
}

std::optional<BudgetItemData::Inserted> cmdlYSTX::InsertYSJHTXInfo(qint64 intID, const ItemInput& in,
                                                                   const QList<qint64>& read, const QList<qint64>& order) {
    BudgetItemData::Inserted out;
    if (!Run([&] { out = BudgetItemData::InsertItem(intID, in, read, order); })) return std::nullopt;
    // A vanished subject is announced, but out is still returned, so the caller sees subjectGone
    // as well.
    if (out.subjectGone) Refuse(SubjectGoneText(in.code));
    return out;
}

std::optional<BudgetItemData::SaveResult> cmdlYSTX::UpdateYSJHTXInfo(qint64 intID, const ItemInput& read,
                                                                     const ItemInput& in) {
    auto result = BudgetItemData::SaveResult::NotFound;
    if (!Run([&] { result = BudgetItemData::UpdateItem(intID, read, in); })) return std::nullopt;
    // Each refusal shows its own message. Saved and any other result pass silently, and the result
    // is returned in every case.
    if (result == BudgetItemData::SaveResult::NotFound) Refuse(ItemGoneText());
    else if (result == BudgetItemData::SaveResult::ChangedMeanwhile) SayChangedMeanwhile(kBox.title);
    else if (result == BudgetItemData::SaveResult::SubjectGone) Refuse(SubjectGoneText(in.code));
    return result;
}

namespace {
// Turns a removal outcome into the places to refresh. Only Done and AlreadyEnded yield places;
// every other case shows its message and gives nullopt.
std::optional<BudgetItemData::Places> Removed(const BudgetItemData::Removal& r, bool deleting) {
    switch (r.result) {
    case BudgetItemData::RemoveResult::Done: return r.places;
    case BudgetItemData::RemoveResult::NotFound: Refuse(cmdlYSTX::ItemGoneText()); break;
    case BudgetItemData::RemoveResult::Referenced: Refuse(cmdlYSTX::ReferencedText(deleting, r.referrers)); break;
    case BudgetItemData::RemoveResult::ChangedMeanwhile:
        // Only a delete uses the refused-delete text for a concurrent change; a stop uses the
        // shared changed-meanwhile message.
        if (deleting) Refuse(DeleteRefusedText());
        else SayChangedMeanwhile(kBox.title);
        break;
    case BudgetItemData::RemoveResult::AlreadyEnded:
        // Another ended it meanwhile: its end stays; the item leaves the list as stored.
        Refuse(QStringLiteral("该预算项目已经终止，本次操作没有执行。"));
        return r.places;
    }
    return std::nullopt;
}
}

std::optional<BudgetItemData::Places> cmdlYSTX::DeleteYSJHTX(qint64 intID, const ItemInput* read) {
    BudgetItemData::Removal r;
    if (!Run([&] { r = BudgetItemData::DeleteItem(intID, read); })) return std::nullopt;
    // true selects the delete wording and the delete handling of ChangedMeanwhile in Removed.
    return Removed(r, true);
}

std::optional<BudgetItemData::Places> cmdlYSTX::StopYSJHTX(qint64 intID, const ItemInput* read) {
    BudgetItemData::Removal r;
    if (!Run([&] { r = BudgetItemData::StopItem(intID, read); })) return std::nullopt;
    // false selects the stop wording and the shared changed-meanwhile message.
    return Removed(r, false);
}

std::optional<BudgetItemData::FormulaSave> cmdlYSTX::InsertFormula(qint64 intJHID, const QString& strRead,
                                                                  const QString& strFormula, const QList<qint64>& order) {
    BudgetItemData::FormulaSave saved;
    if (!Run([&] { saved = BudgetItemData::SaveFormula(intJHID, strRead, strFormula, order); })) return std::nullopt;
    // Only NotFound and ChangedMeanwhile are announced here. saved is returned whatever its
    // result, so the caller must read saved.result.
    if (saved.result == BudgetItemData::SaveResult::NotFound) Refuse(ItemGoneText());
    else if (saved.result == BudgetItemData::SaveResult::ChangedMeanwhile) SayChangedMeanwhile(kBox.title);
    return saved;
}

std::optional<QStringList> cmdlYSTX::GetFormulaByID(qint64 intID) {
    QStringList texts;
    if (!Run([&] { texts = BudgetItemData::Formulas(intID); })) return std::nullopt;
    return texts;
}

std::optional<QList<cmdlYSTX::Step>> cmdlYSTX::GetYSSH(qint64 intID, qint64 intYSID) {
    QList<Step> steps;
    // A negative budget id is clamped to 0 before loading, as for items.
    if (!Run([&] { steps = BudgetStepData::LoadSteps(intID, qMax<qint64>(intYSID, 0)); })) return std::nullopt;
    return steps;
}

bool cmdlYSTX::DeleteYSSH(const Step& read) {
    // An id below 1 is a step never stored, so false is returned without touching the database.
    if (read.id < 1) return false;
    auto result = BudgetStepData::SaveResult::NotFound;
    if (!Run([&] { result = BudgetStepData::DeleteStep(read); })) return false;
    // Any result other than Saved, NotFound included, reports false, as does a failed Run.
    return result == BudgetStepData::SaveResult::Saved;
}

std::optional<bool> cmdlYSTX::IsExistSHXH(int intNum, qint64 intYSID) {
    bool taken = false;
    // nullopt tells a failed check apart from a number that is free (false).
    if (!Run([&] { taken = BudgetStepData::NumberTaken(intNum, intYSID); })) return std::nullopt;
    return taken;
}

qint64 cmdlYSTX::InsertYSSH(qint64 intID, int intNum, const QString& strDepName, const QString& strWorkName,
                            const QString& strRemark) {
    qint64 id = 0;
    // Returns 0 when Run fails, so callers treat 0 as no step inserted.
    if (!Run([&] { id = BudgetStepData::InsertStep(intID, {intNum, strDepName, strWorkName, strRemark}); })) return 0;
    return id;
}

bool cmdlYSTX::UpdateYSSH(const Step& read, int intNum, const QString& strDepName, const QString& strWorkName,
                          const QString& strRemark) {
    auto result = BudgetStepData::SaveResult::NotFound;
    if (!Run([&] { result = BudgetStepData::UpdateStep(read, {intNum, strDepName, strWorkName, strRemark}); }))
        return false;
    return result == BudgetStepData::SaveResult::Saved;
}

bool cmdlYSTX::UpdateHJXH(int intXH, qint64 intID, qint64 intNextID, bool blnUp) {
    // Run's own result is returned, so true only means the swap ran without failure.
    return Run([&] { BudgetStepData::SwapSteps(intXH, intID, intNextID, blnUp); });
}
