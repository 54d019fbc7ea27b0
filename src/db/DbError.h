#pragma once
// The one error type of the database layer. It carries what a box shows; the layer
// itself never shows anything (see common/Errors.h for the boxes).
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    DbError(const QString& number, const QString& description);
    QString number;       // native error code, or "-1"
    QString description;
};
