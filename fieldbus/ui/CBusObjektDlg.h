#pragma once
// Dialog 19116: the object picker of one block. It lists the block's
// entries, offers the objects of one bus section with their options, value
// and axis fields, and adds, updates or removes one entry per run on the
// lists it was given (the caller's working copies).

#include <string>

#include "fieldbus/core/BusEntryEditor.h"
#include "platform/ui/ResourceDialog.h"

class QListWidget;

namespace fieldbus::ui {

class CBusObjektDlg : public platform::ui::ResourceDialog {
 public:
  CBusObjektDlg(BlockLists& lists, const BusDefinition& definition, QWidget* parent = nullptr);

  // Reads the section of the definition file and runs the picker on the
  // lists: QDialog::Accepted after a change, Rejected when the file was
  // refused (after its message), the section has no objects or an entry
  // matches none (after 20116), or the user cancelled.
  static int EditBlock(BlockLists& lists, const std::string& definitionPath, const std::string& section,
                       QWidget* parent);

  void accept() override;
  void OnSelectObject();
  void OnSelectEntry();
  void OnRemove();

 private:
  bool FillEntries();
  void ShowField(std::uint32_t label, std::uint32_t field, bool shown);

  BlockLists& x_lists;
  const BusDefinition& x_definition;
  BusEntryEditor x_editor;
};

// Fills a list box with a block's objects: each display name with its axis.
void FillObjectListBox(QListWidget* list, const BusParamDescList& descs);
// The picker on a block: on OK the block's lists take the picker's and the
// list box shows them. True when they changed.
bool PickGroupObjects(QWidget* parent, QListWidget* list, BlockLists& lists,
                      const std::string& definitionPath, const std::string& section);

}  // namespace fieldbus::ui
