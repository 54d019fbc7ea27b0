#pragma once
// Opening the position-category screen from another subsystem (the contract-handler
// screen's "岗位类别设置" button): shown modally, nothing passed, and it returns when
// the administrator closes it. The caller reloads nothing afterwards.
void EditPostCategories();
