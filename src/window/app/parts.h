// The objects the main window forwards to, one per concern, each a child of the window and
// made once in its constructor (the search window at its first use). A new concern gets a
// new object here, not new members of the window.
#pragma once

class Appearance;
class Connection;
class ControlIndex;
class FilesController;
class KeyboardReach;
class LanguageController;
class PageHistory;
class PageMarks;
class ParameterSearch;
class PresetApplier;
class BundleSaver;
class HistoryWindow;
class SecondaryWindows;
class SessionBackup;
class StatusView;
class TrafficRecord;
class Transfers;
class WriteReview;

class WindowParts
{
public:
    ControlIndex &controls() const { return *controls_; }       // designed controls by name
    Appearance &appearance() const { return *appearance_; }     // fonts, colours, pictures, labels, scrolling
    SecondaryWindows &windows() const { return *windows_; }     // About, summary, Save, Load
    LanguageController &language() const { return *language_; } // captions, help, FAQ, edit mode
    StatusView &status() const { return *status_; }             // the status bar and progress
    Connection &connection() const { return *connection_; }     // ports, rights, Connect, Close, identity
    Transfers &transfers() const { return *transfers_; }        // reads, writes, their checks and verdicts
    TrafficRecord &traffic() const { return *traffic_; }        // the traffic log and its window
    SessionBackup &backup() const { return *backup_; }          // the session's backup file
    PageMarks &marks() const { return *marks_; }                // tints, unsaved edits
    PageHistory &history() const { return *history_; }          // undo and redo
    WriteReview &review() const { return *review_; }            // the changes before a write, verify
    FilesController &files() const { return *files_; }          // ".el", restore, text, screenshots
    KeyboardReach &keyboard() const { return *keyboard_; }      // shortcuts, focus return
    ParameterSearch *search() const { return search_; }         // null until first opened
    PresetApplier *presets() const { return presets_; }         // File > "Apply preset...", null until first used
    HistoryWindow *backups() const { return backups_; }         // File > "Backups...", null until first opened
    BundleSaver *bundle() const { return bundle_; }             // Help > "Save support bundle...", null until first used

private:
    friend class TForm1;
    ControlIndex *controls_ = nullptr;
    Appearance *appearance_ = nullptr;
    SecondaryWindows *windows_ = nullptr;
    LanguageController *language_ = nullptr;
    StatusView *status_ = nullptr;
    Connection *connection_ = nullptr;
    Transfers *transfers_ = nullptr;
    TrafficRecord *traffic_ = nullptr;
    SessionBackup *backup_ = nullptr;
    PageMarks *marks_ = nullptr;
    PageHistory *history_ = nullptr;
    WriteReview *review_ = nullptr;
    FilesController *files_ = nullptr;
    KeyboardReach *keyboard_ = nullptr;
    ParameterSearch *search_ = nullptr;
    PresetApplier *presets_ = nullptr;
    HistoryWindow *backups_ = nullptr;
    BundleSaver *bundle_ = nullptr;
};

// What the user starts from a control or a menu notes where the focus was, for its return
// after a message box.
void noteActionOrigin(const WindowParts &parts);
