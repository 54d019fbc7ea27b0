/*
 * Opens the position-category screen modally and returns once it closes.
 */
#include "organisation/EditPostCategories.h"

#include "common/Screens.h"

void EditPostCategories() { Screens::ShowModal(QStringLiteral("frm岗位设置")); }
