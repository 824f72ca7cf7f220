/*
 * Copies the dialog's properties into a request for the platform and writes the answer back only
 * when the user confirms, so a cancelled run changes nothing. A confirmed name first gains the
 * default extension if it has none, and then its folder may become the current one. Splitting a
 * filter string into pairs is a separate helper that works on text alone.
 */
#include "platform/controls/dialogs.h"

#include "platform/runtime/paths.h"

std::string PlainExtension(const std::string& defaultExt) {
    std::string e = defaultExt;
    // "*." must be tested as a unit: "*.kvf" gives "kvf", and "*.*" gives "*", which Execute
    // refuses to append.
    if (e.rfind("*.", 0) == 0) e.erase(0, 2);
    else if (e.rfind('.', 0) == 0) e.erase(0, 1);
    return e;
}

std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!filter.empty()) parts.push_back(cur);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
    // A lone "*.txt" serves as its own name, while the empty part left by a trailing '|' is
    // dropped.
    if (parts.size() % 2 == 1 && !parts.back().empty()) out.emplace_back(parts.back(), parts.back());
    return out;
}

bool TFileDialog::Execute() {
    TFileDialogRequest request;
    request.Save = IsSave();
    request.Title = Title;
    request.Filter = Filter;
    request.FilterIndex = FilterIndex;
    request.InitialDir = InitialDir;
    request.FileName = FileName;
    if (!Application->Platform().RunFileDialog(request)) return false;
    std::string name = request.FileName;
    const std::string ext = PlainExtension(DefaultExt);
    if (!ext.empty() && ext.find_first_of("*?") == std::string::npos) {
        std::string base = ExtractFileName(name);
        // Only the base name is searched for a dot: "/a.b/report" gains ".kvf", "report.v2" stays
        // as it is.
        if (!base.empty() && base.find('.') == std::string::npos) name += "." + ext;
    }
    FileName = name;
    FilterIndex = request.FilterIndex;
    if (!(Options & ofNoChangeDir)) {
        std::string dir = ExtractFilePath(name);
        if (!dir.empty()) SetCurrentDir(dir);
    }
    return true;
}
