#pragma once
// House natures: the list of every nature with its code and name, the two boxes of the
// nature chosen, and the buttons to add, save and delete.
#include "charges/HouseNatureData.h"
#include "common/AddMode.h"
#include "common/Screens.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

// No Q_OBJECT: moc cannot read a class name outside ASCII; handlers are lambdas.
class frm房屋性质设置 : public Form {
public:
    frm房屋性质设置();
    void Form_Load() override;
    // Refills the list from the table and shows its first nature.
    void FWXZCL();
    // Reads the list again after a save that was refused, keeping what is typed: the
    // nature shown stays chosen when it is still stored.
    void ReadListAgain();

private:
    // Reads the nature of an item and shows it; one that cannot be read (gone meanwhile,
    // or the database failing) leaves the boxes as they are and the list on the nature
    // they show.
    void ShowItem(QListWidgetItem* item);
    // Shows a nature read before; the save and the delete then act on it.
    void ShowNature(QListWidgetItem* item, const HouseNatureData::HouseNature& nature);
    void Command3D16_Click();
    void SSCommand2_Click();
    void Command3D18_Click();
    // The item chosen in the list, or nullptr.
    QListWidgetItem* SelectedItem() const;
    // The item of the nature the boxes show, or nullptr: the save and the delete act on it.
    QListWidgetItem* ShownItem() const;

    QListWidget* List9 = nullptr;
    QLineEdit* Text7[2] = {};
    AddMode addMode_;
    HouseNatureData::HouseNature read_;  // the nature shown, as read (or as last saved)
};
