/*
 * Shows one folder as a flat list, with its path from the root first and its subfolders after, and
 * turns list positions back into full paths. Opening an item goes through Dispatch to
 * SetDirectory, which moves the process's current folder, rebuilds the list and then notifies. The
 * count of path items divides the two parts of the list, so it must be updated together with the
 * items. The drive picker is independent of the list here: its owner links them through OnChange.
 */
#include "platform/controls/filectrl.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/controls/forms.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace fs = std::filesystem;

namespace {

// "/home/ann//" becomes "/home/ann", and an empty argument means the current folder. The length
// test in the loop spares the root's own slash.
std::string Normalise(const std::string& dir) {
    std::string d = dir.empty() ? GetCurrentDir() : dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d.empty() ? std::string(1, '/') : d;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    TabStop = true;
    SetBoundsQuiet(0, 0, 145, 97);
    FDirectory = Normalise(GetCurrentDir());
    Refresh();
}

void TDirectoryListBox::Refresh() {
    std::vector<std::string> items{"/"};
    // Drops the leading '/', so FDirectory has to be an absolute path.
    std::string rest = FDirectory.substr(1);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t slash = rest.find('/', start);
        std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Doubled slashes inside the path yield empty parts, which would show as blank items.
        if (!part.empty()) items.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Counted before the subfolders are added: "/home/ann" gives 3, and item 2, "ann", is
    // highlighted.
    FAncestors = static_cast<int>(items.size());
    std::vector<std::string> subs;
    std::error_code ec;
    // The error_code overloads keep an unreadable folder from throwing; the list then shows what
    // was read so far, at least the path.
    for (fs::directory_iterator it(OsPath(FDirectory), fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one entry that cannot be examined is skipped without
        // ending the loop.
        std::error_code e2;
        if (it->is_directory(e2)) subs.push_back(Utf8ToCp1250(it->path().filename().string()));
    }
    std::sort(subs.begin(), subs.end());
    items.insert(items.end(), subs.begin(), subs.end());
    FItems.Assign(items);
    FItemIndex = FAncestors - 1;
    Changed(TChange::Items);
}

// An index out of range gives the shown folder. In "/home/ann", item 1 gives "/home", and a
// subfolder "docs" gives "/home/ann/docs".
std::string TDirectoryListBox::ItemPath(int i) const {
    if (i < 0 || i >= FItems.Count()) return FDirectory;
    if (i == 0) return "/";
    if (i < FAncestors) {
        std::string p;
        for (int k = 1; k <= i; ++k) {
            p += '/';
            p += FItems[k];
        }
        return p;
    }
    // The root already is a slash; using it as a prefix would give "//tmp".
    std::string p = FDirectory == "/" ? std::string() : FDirectory;
    p += '/';
    p += FItems[i];
    return p;
}

void TDirectoryListBox::SetDirectory(const std::string& dir) {
    std::string d = Normalise(dir);
    if (d == FDirectory) return;
    FDirectory = d;
    SetCurrentDir(FDirectory);
    Refresh();
    // Fires last, so the handler already sees the new folder, list and current directory.
    if (OnChange) OnChange(this);
}

void TDirectoryListBox::SetDrive(const std::string& drive) {
    // A prefix test: with drive "/", any absolute folder is kept.
    if (FDirectory.rfind(drive, 0) != 0) SetDirectory(drive);
}

void TDirectoryListBox::UserSelect(int i) {
    // Selecting only moves the highlight; neither the folder nor OnChange is touched until
    // UserOpen.
    if (i < 0 || i >= FItems.Count() || i == FItemIndex) return;
    FItemIndex = i;
    Changed(TChange::ItemIndex);
}

void TDirectoryListBox::UserOpen(int i) {
    Application->Dispatch([&] {
        if (i >= 0 && i < FItems.Count()) SetDirectory(ItemPath(i));
    });
}

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    TabStop = true;
    SetBoundsQuiet(0, 0, 145, 19);
    FItems.Add("/");
}

void TDriveComboBox::SetDrive(const std::string& d) {
    if (d == FDrive) return;
    FDrive = d;
    Changed(TChange::ItemIndex);
    if (OnChange) OnChange(this);
}

void TDriveComboBox::UserPick(int i) {
    Application->Dispatch([&] {
        // Picking the drive already set does nothing, because SetDrive returns early.
        if (i >= 0 && i < FItems.Count()) SetDrive(FItems[i]);
    });
}
