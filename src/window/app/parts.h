// The objects the main window forwards to, one per concern, made once in its constructor
// (the search, preset and backups windows at their first use). A new concern gets a new
// object here, not new members of the window.
//
// Each is owned here and declared after what it uses: the members go in the reverse order,
// so a part never outlives what it was handed (the session and the controls outlive them all).
#pragma once
#include <memory>

class Appearance;
class Connection;
class ControlIndex;
class FilesController;
class HelpArea;
class KeyboardReach;
class LanguageController;
class Notebook;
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
    WindowParts();
    ~WindowParts();

    ControlIndex &controls() const { return *controls_; }       // designed controls by name
    Notebook &notebook() const { return *notebook_; }           // the page on show, page captions
    HelpArea &helpArea() const { return *helpArea_; }           // the help area, its texts
    Appearance &appearance() const { return *appearance_; }     // fonts, colours, pictures, labels, scrolling
    StatusView &status() const { return *status_; }             // the status bar and progress
    KeyboardReach &keyboard() const { return *keyboard_; }      // shortcuts, focus return
    LanguageController &language() const { return *language_; } // captions, help, FAQ, edit mode
    SecondaryWindows &windows() const { return *windows_; }     // About, summary, Save, Load
    TrafficRecord &traffic() const { return *traffic_; }        // the traffic log and its window
    WriteReview &review() const { return *review_; }            // the changes before a write, verify
    PageHistory &history() const { return *history_; }          // undo and redo
    PageMarks &marks() const { return *marks_; }                // tints, unsaved edits
    SessionBackup &backup() const { return *backup_; }          // the session's backup file
    Connection &connection() const { return *connection_; }     // ports, rights, Connect, Close, identity
    Transfers &transfers() const { return *transfers_; }        // reads, writes, their checks and verdicts
    FilesController &files() const { return *files_; }          // ".el", restore, text, screenshots
    ParameterSearch *search() const { return search_.get(); }   // null until first opened
    PresetApplier *presets() const { return presets_.get(); }   // File > "Apply preset...", null until first used
    HistoryWindow *backups() const { return backups_.get(); }   // File > "Backups...", null until first opened
    BundleSaver *bundle() const { return bundle_.get(); } // Help > "Save support bundle...", null until first used

private:
    friend class TForm1;
    std::unique_ptr<ControlIndex> controls_;
    std::unique_ptr<Notebook> notebook_;
    std::unique_ptr<HelpArea> helpArea_;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<StatusView> status_;
    std::unique_ptr<KeyboardReach> keyboard_;
    std::unique_ptr<LanguageController> language_;
    std::unique_ptr<TrafficRecord> traffic_;
    std::unique_ptr<WriteReview> review_;
    std::unique_ptr<PageHistory> history_;
    std::unique_ptr<PageMarks> marks_;
    std::unique_ptr<SessionBackup> backup_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Transfers> transfers_;
    std::unique_ptr<FilesController> files_;
    std::unique_ptr<SecondaryWindows> windows_;
    std::unique_ptr<ParameterSearch> search_;
    std::unique_ptr<PresetApplier> presets_;
    std::unique_ptr<HistoryWindow> backups_;
    std::unique_ptr<BundleSaver> bundle_;
};

// What the user starts from a control or a menu notes where the focus was, for its return
// after a message box.
void noteActionOrigin(const WindowParts &parts);
