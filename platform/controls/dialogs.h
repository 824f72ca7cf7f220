// The open and save file dialogs.
#pragma once

#include <string>

#include "platform/controls/forms.h"

using TOpenOptions = unsigned;
constexpr TOpenOptions ofReadOnly = 1, ofOverwritePrompt = 2, ofHideReadOnly = 4, ofNoChangeDir = 8,
                       ofPathMustExist = 16, ofFileMustExist = 32, ofEnableSizing = 64;

class TFileDialog : public TComponent {
public:
    using TComponent::TComponent;
    std::string Filter;      // "Kalvero Files (*.kvf)|*.kvf"
    int FilterIndex = 1;
    std::string DefaultExt;  // "kvf", ".kvf" or "*.kvf": added to a chosen name without extension
    std::string FileName;    // kept from one use to the next
    std::string InitialDir;
    std::string Title;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    // Runs the dialog. On OK FileName is the chosen path and, unless ofNoChangeDir, the process's
    // current folder becomes the chosen file's folder.
    bool Execute();

protected:
    virtual bool IsSave() const = 0;
};

class TOpenDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;

protected:
    bool IsSave() const override { return false; }
};

class TSaveDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;

protected:
    bool IsSave() const override { return true; }
};

// The extension of DefaultExt without "*." or ".".
std::string PlainExtension(const std::string& defaultExt);
// Splits a filter into (name, patterns) pairs.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);
