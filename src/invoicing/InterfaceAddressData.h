#pragma once
// The interface addresses of the invoicing interfaces, kept as name/value rows of
// 系统设置表 ("电子发票接口URL", "扫码支付接口URL"). A screen works with the first row
// (lowest ID) of its name. Every function runs on the shared connection and throws
// DbError on failure.
#include <QString>
#include <optional>

namespace InterfaceAddressData {

struct Address {
    qint64 id = 0;
    QString value;  // "" when null
};
// The first row of the name, or none.
std::optional<Address> Load(const QString& name);
// Inserts a row of the name holding the value as typed and returns its ID; nothing (and
// nothing written) when a row of the name is stored already, another's meanwhile.
std::optional<qint64> Insert(const QString& name, const QString& value);
enum class UpdateResult {
    Saved,             // the value changed was written (or it was not changed)
    ChangedMeanwhile,  // another administrator changed the stored value meanwhile: nothing written
    Gone,              // the row is no longer stored: nothing written
};
// Sets the value of the row to `now` when it differs from `read` (the value as the screen
// read it), compared whatever its line breaks; a value left as read keeps what is stored,
// CR LF included, and a changed one is written with CR LF.
UpdateResult Update(qint64 id, const QString& read, const QString& now);
// Deletes the row while it holds the name and the value the screen read (`read`, compared
// whatever its line breaks): Saved when deleted, Gone when it was already gone, ChangedMeanwhile
// (nothing deleted) when another changed the address meanwhile.
UpdateResult Remove(qint64 id, const QString& name, const QString& read);

}
