#pragma once
// Reading the chart of accounts for the subject tree.
#include <QList>

#include "common/SubjectTree.h"

namespace SubjectTreeData {
// Every subject (or the active ones), ordered by the code's length and then the code.
QList<SubjectTree::Subject> ReadSubjects(SubjectTree::Filter filter);
}
