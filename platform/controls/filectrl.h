// The folder list and the drive picker. This system has one drive, the root "/".
#pragma once

#include <string>

#include "platform/controls/controls.h"

// The folders from the root down to Directory, then Directory's subfolders.
class TDirectoryListBox : public TControl {
public:
    explicit TDirectoryListBox(TComponent* AOwner);
    // The shown folder (code page 1250, no trailing '/' except the root). Setting another one
    // makes it the process's current folder and fires OnChange.
    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(const std::string& dir);
    std::string Drive() const { return "/"; }
    void SetDrive(const std::string& drive);  // keeps a folder of that drive
    const TStrings& Items() const { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    std::string ItemPath(int i) const;  // full path of item i
    int AncestorCount() const { return FAncestors; }  // items 0..AncestorCount()-1 lead to Directory
    int BorderInset() const override { return 2; }
    TNotifyEvent OnChange;

    void UserSelect(int i);  // highlights an item
    void UserOpen(int i);    // a double click: opens the item's folder
    void Refresh();          // reads the folder again

private:
    std::string FDirectory;
    TStrings FItems;
    int FAncestors = 0;  // items 0..FAncestors-1 are the path, the last of them Directory
    int FItemIndex = -1;
};

class TDriveComboBox : public TControl {
public:
    explicit TDriveComboBox(TComponent* AOwner);
    std::string Drive() const { return FDrive; }
    void SetDrive(const std::string& d);  // a different drive fires OnChange
    const TStrings& Items() const { return FItems; }
    TNotifyEvent OnChange;
    void UserPick(int i);

private:
    std::string FDrive = "/";
    TStrings FItems;
};
