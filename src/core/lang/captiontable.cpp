/*
 * Holds two constant tables of built-in English and looks texts up in them. A parameter's index
 * leads through parameterCaption to a row of the caption table, which gives the label file's
 * number and the English caption. A window text is found by its key in uiEnglish, which searches
 * the table here and then asks three other sources, the checklist's last. uiText in langfiles.cpp
 * calls uiEnglish before it looks at a language file, so a key needs English in one of these
 * places before its translation can appear. The texts of both tables are string literals: callers
 * must not free them.
 */
#include "core/lang/captiontable.h"
#include "core/lang/checklist.h"
#include "core/lang/shoptexts.h"
#include "core/params/changeeffects.h"
#include "core/params/paramtable.h"
#include <cstring>

namespace lang {

namespace {
// Values for the block field of the rows below. A key alone does not identify a parameter: DA, SL
// and SC occur under P with the labels 19, 20 and 21, and again under T with 32, 33 and 34. A
// lookup that ignored the block would give a throttle parameter the pedal's label.
constexpr std::uint8_t B = 0x52, P = 0x53, T = 0x54;

// The third field is the number that ReadLabelText puts into a file name: LC has 2 and so
// label_2.txt. It is written out because it does not follow from the position: ALC0 is the third
// row but has 5, as 3 and 4 have no row here. A new row needs no count elsewhere, since the array
// takes its length from its rows. The captions go out as they stand, some with a space after the
// colon and some without, so a change of spacing changes what englishCaption returns.
const ParameterCaption Rows[] = {
    {B, "LBP", 1, "Low Battery Protect(V):"},
    {B, "LC", 2, "Limited Current(A):"},
    {B, "ALC0", 5, "Assit0:"},
    {B, "ALC1", 6, "Assit1:"},
    {B, "ALC2", 7, "Assit2:"},
    {B, "ALC3", 8, "Assit3:"},
    {B, "ALC4", 9, "Assit4:"},
    {B, "ALC5", 10, "Assit5:"},
    {B, "ALC6", 11, "Assit6:"},
    {B, "ALC7", 12, "Assit7:"},
    {B, "ALC8", 13, "Assit8:"},
    {B, "ALC9", 14, "Assit9:"},
    {B, "WD", 15, "Wheel Diameler(Inch):"},
    {B, "SMM", 16, "Speed Meter Model:"},
    {B, "SMS", 17, "SpdMeter Signal:"},
    {P, "PT", 18, "Pedal Type: "},
    {P, "DA", 19, "Disignated Assist: "},
    {P, "SL", 20, "Speed Limited: "},
    {P, "SC", 21, "Start Current(%):"},
    {P, "SSM", 22, "Slow-Start Mode(1-8):"},
    {P, "SDN", 23, "Startup Dgree(Signal No.):"},
    {P, "WM", 24, "Work Mode(Angular Speed of pedal/wheel*10): "},
    {P, "TS", 25, "Time of stop(x10ms): "},
    {P, "CD", 26, "Current Decay(1-8):"},
    {P, "SD", 27, "Stop Decay(x10ms):"},
    {P, "KC", 28, "Keep Current(%)"},
    {T, "SV", 29, "Start Voltage(x100mv): "},
    {T, "EV", 30, "End Voltage(x100mV): "},
    {T, "MODE", 31, "Mode: "},
    {T, "DA", 32, "Designated Assist: "},
    {T, "SL", 33, "Speed Limited: "},
    {T, "SC", 34, "Start Current(%): "},
};
} // namespace

// The extern declaration in captiontable.h lets other files link to this object. A const at
// namespace scope is otherwise visible in its own file alone, so that include must stay. The span
// refers to Rows and copies nothing, which works because Rows lives as long as the program. Its
// value is a constant expression, set before any code runs at start-up, so the initialisers of
// other files can already use it.
const std::span<const ParameterCaption> ParameterCaptions(Rows);

// The number counts in the parameter table, not in Rows; params::rowFor makes the step from one to
// the other. A parameter without a row gives nullptr, so a caller must test the result before it
// reads the label from it.
const ParameterCaption *parameterCaption(int parameter) { return params::rowFor(ParameterCaptions, parameter); }

// Goes through parameterCaption, so both functions agree on which parameters have a caption.
const char *englishCaption(int parameter)
{
    const ParameterCaption *row = parameterCaption(parameter);
    // An empty string instead of nullptr lets a caller use the result as text without a test.
    // uiEnglish differs: there nullptr is the sign of an unknown key. Whoever must know whether a
    // row exists has to ask parameterCaption.
    return row ? row->english : "";
}

namespace {
// A plain pair of pointers to literals, so the table below can be constexpr and needs no set-up at
// start-up. Rows are found by key, so their order matters only if a key stood twice: the first row
// would win. Apart from ui_diag_ok, every ui_diag_ key has a partner ending in _fix that tells the
// remedy. The two texts number their markers separately: in ui_diag_no_driver %1 is the adapter,
// in ui_diag_no_driver_fix it is the command to run.
struct UiRow {
    // Also a file name: uiText reads ui_timeout from ui_timeout.txt in the language's folder.
    // Renaming a key here but not those files loses the translations without an error, since a
    // file that does not exist reads as empty and uiText then takes the English. Code that still
    // asks for the old key gets the key itself as its text, and a warning in the log.
    const char *key;
    // Markers such as %1 are returned unfilled, here and by uiText, so whoever asks for the text
    // puts in the values. A translation has to keep the numbers but may change their order or
    // repeat one, as ui_port_denied does with %2 for the group. The second % in ui_value_percent
    // has no digit after it and is an ordinary character. A change here does not show in language
    // 0 while the eng folder has a non-empty file for the key, because uiText prefers the file.
    const char *english;
};
// The texts of the window's additions (status bar, questions, new entries), by their file in
// the language folders, with the English the program falls back on.
constexpr UiRow UiTexts[] = {
    {"ui_status_notread", "Not read from the controller yet"},
    {"ui_status_startset", "Start values from system.el"},
    {"ui_status_startset_tip", "Not read from the controller yet: these values come from system.el, not from this "
                               "controller. \"%1\" reads the controller's own."},
    {"ui_file_too_large", "%1 is larger than %2 MiB. It is not loaded, so that saving can never cut it short."},
    {"ui_recovery_offer", "The program was ended with changes that were neither saved nor written (%1). Put them back "
                          "into the pages? Nothing is sent until you write."},
    {"ui_controller_value", "Controller: %1"},
    {"ui_status_waiting", "Waiting for the controller on %1..."},
    {"ui_status_connected", "Connected to %1 on %2"},
    {"ui_status_reading", "Reading %1 (%2 of %3)..."},
    {"ui_status_writing", "Writing %1 (%2 of %3)..."},
    {"ui_status_closed", "Not connected"},
    {"ui_timeout", "The controller did not answer. Check the cable and the port."},
    {"ui_lost", "The connection to the controller was lost (%1). Check the cable and the port."},
    // Why the line was lost, as the window says it (the serial line's own words are English).
    {"ui_reason_read", "read error on the line"},
    {"ui_reason_gone", "the device went away"},
    {"ui_reason_hungup", "the line was hung up"},
    {"ui_reason_eof", "end of file on the line"},
    {"ui_reason_write", "write error on the line"},
    {"ui_unread_question", "The controller's current values have not been read. Read and back them up first?"},
    {"ui_unread_readwrite", "Read, back up and write"},
    {"ui_unread_nobackup", "Write without backup"},
    {"ui_ok", "OK"},
    {"ui_cancel", "Cancel"},
    {"ui_yes", "Yes"},
    {"ui_no", "No"},
    {"ui_discard", "Discard changes?"},
    {"ui_restore_menu", "Restore backup..."},
    {"ui_restore_title", "Choose a backup of the controller's values"},
    {"ui_restore_none", "There are no backups yet. One is saved each time the values of a controller are first read."},
    {"ui_restore_loaded",
     "The backup %1 has been loaded into the pages. Nothing has been sent: press Write or Write Flash to send it."},
    {"ui_backup_failed", "The backup of the controller's values could not be saved: %1"},
    {"ui_traffic_menu", "Show traffic"},
    {"ui_traffic_title", "Traffic with the controller"},
    {"ui_traffic_save", "Save"},
    {"ui_port_missing", "The port %1 does not exist. Plug in the adapter and choose its port from the list."},
    {"ui_port_denied", "You may not open %1: it belongs to the group \"%2\". Add yourself to that group with the "
                       "command: sudo usermod -aG %2 $USER - then log out and log in again."},
    {"ui_port_busy", "The port %1 is busy: another program holds it. Close that program."},
    {"ui_port_busy_services", "On some systems ModemManager or brltty take USB-serial adapters; remove or stop them."},
    {"ui_port_failed", "The port %1 could not be opened: %2"},
    {"ui_rights", "You may not use serial ports: your user is not in the group \"%1\". Add yourself with the command: "
                  "sudo usermod -aG %1 $USER - then log out and log in again."},
    {"ui_answer_damaged", "The answers for %1 were damaged twice: nothing was taken. Check the cable and try again."},
    {"ui_identity_again",
     "The controller identified itself again while %1 was transferred: no result. Press the button again."},
    {"ui_answer_unframed", "The controller's answers for %1 follow none of the known framings, so nothing was taken "
                           "from them. The line may be damaging them: check the cable and the adapter, and try again."},
    {"ui_ack_unsettled", "The controller's answer to the write of the block \"%1\" could not be read, and the block "
                         "read back holds other values than were sent:"},
    {"ui_recheck_differs", "Nothing was written: the block \"%1\", read once more right before writing, holds other "
                           "values than the review compared against. Another controller may be on the cable. Its "
                           "values are backed up; check the pages and write again."},
    {"ui_other_controller",
     "Another controller answered: %1 instead of %2. What was under way has ended. Read its values before you write."},
    {"ui_refused_unknown", "The controller refused the block \"%1\" with the unknown status %2."},
    {"ui_chain_stopped", "Write Flash stopped before it finished:"},
    {"ui_chain_written", "%1: written"},
    {"ui_chain_refused", "%1: refused"},
    {"ui_chain_unknown", "%1: no valid answer, may or may not be written"},
    {"ui_chain_notsent", "%1: not sent"},
    {"ui_file_problems",
     "%1 is not complete. These values were not in the file or could not be read, and were set as shown:"},
    {"ui_file_missing", "%1: missing; set to %2"},
    {"ui_file_unreadable", "%1: \"%2\" is not a valid value; set to %3"},
    {"ui_file_outofrange", "%1: %2 is outside what the controller takes; correct it before writing"},
    {"ui_not_parameter_file", "%1 is not a parameter file: it has none of the sections [Basic], [Pedal Assist], "
                              "[Throttle Handle]. Nothing was loaded."},
    {"ui_help_for", "Help: %1"},
    {"ui_assist_levels", "Assist levels (current and speed, %)"},
    {"ui_screenshot", "Screenshot"},
    {"ui_help_picture", "Overview of the parameters (click to enlarge)"},
    {"ui_review_title", "Check the changes before writing"},
    {"ui_review_none", "No value changes. Write all the same?"},
    {"ui_review_one", "1 value will change:"},
    {"ui_review_many", "%1 values will change:"},
    {"ui_review_write", "Write"},
    {"ui_col_parameter", "Parameter"},
    {"ui_col_page", "Page"},
    {"ui_col_controller", "In the controller"},
    {"ui_col_new", "New value"},
    {"ui_col_pages", "In the pages"},
    {"ui_col_file", "In the file"},
    {"ui_load_title", "Load values"},
    {"ui_load_heading", "%1 would change these values. Choose the pages to load:"},
    {"ui_load_take", "Load"},
    {"ui_verify_mismatch", "The controller acknowledged the block \"%1\" but holds values other than those sent:"},
    {"ui_verify_line", "%1: sent %2, the controller holds %3"},
    {"ui_chain_notkept", "%1: acknowledged, but not kept as sent"},
    {"ui_undo", "Undo"},
    {"ui_redo", "Redo"},
    {"ui_revert", "Revert page to controller values"},
    // The connection check (Help > "Check connection...") and its findings, by their codes.
    {"ui_doctor_menu", "Check connection..."},
    {"ui_doctor_title", "Connection check"},
    {"ui_doctor_running", "Checking the connection..."},
    {"ui_doctor_todo", "What to do:"},
    {"ui_doctor_copy", "Copy"},
    {"ui_doctor_hint", "Help > Check connection... finds out why and says what to do."},
    {"ui_status_noanswer", "No answer from the controller on %1. Help > Check connection... looks for the cause."},
    // Keyboard, search and the printed sheet.
    {"ui_print_menu", "Print..."},
    {"ui_pdf_menu", "Export PDF..."},
    {"ui_search_menu", "Search..."},
    {"ui_keys_menu", "Keyboard shortcuts"},
    {"ui_key_page_read", "Read this page"},
    {"ui_key_page_write", "Write this page"},
    {"ui_key_field_help", "Help for the field in focus"},
    {"ui_key_next_page", "Next page"},
    {"ui_key_previous_page", "Previous page"},
    {"ui_search_title", "Search parameters"},
    {"ui_search_hint", "Part of a caption, a key such as LC, or a word of the help"},
    {"ui_search_none", "No parameter matches."},
    {"ui_sheet_title", "Controller parameters"},
    {"ui_sheet_date", "Printed on %1"},
    {"ui_sheet_pages_only", "Not connected: the values are those in the pages."},
    {"ui_col_value", "Value"},
    {"ui_pdf_saved", "The sheet has been saved as %1."},
    {"ui_pdf_failed", "%1 could not be written: %2"},
    {"ui_print_failed", "The sheet could not be printed."},
    // Values, the history's comparison with the pages, the sheet's identity.
    {"ui_value_percent", "%1 %"},
    {"ui_value_ms", "%1 ms"},
    {"ui_value_volts", "%1 V"},
    {"ui_decimal_sign", "."},
    {"ui_history_compared_pages", "%1 against the pages: %2 values differ."},
    {"ui_history_compared_pages_one", "%1 against the pages: 1 value differs."},
    {"ui_history_same", "%1 and %2 hold the same values."},
    {"ui_history_same_pages", "%1 holds the same values as the pages."},
    {"ui_pdf_name", "parameters-%1.pdf"},
    {"ui_sheet_maker", "Manufacturer: %1"},
    {"ui_sheet_model", "Model: %1"},
    {"ui_sheet_hardware", "Hardware version: V%1"},
    {"ui_sheet_firmware", "Firmware version: V%1"},
    {"ui_sheet_voltage", "Nominal voltage: %1"},
    {"ui_sheet_current", "Maximum current: %1 A"},
    {"ui_doctor_facts", "Technical details (in English, for support):"},
    {"ui_diag_ok", "The port %1 can be used."},
    {"ui_diag_no_adapter", "No USB serial adapter is plugged in."},
    {"ui_diag_no_adapter_fix", "Plug in the adapter. If it is plugged in, try another USB socket or another cable."},
    {"ui_diag_no_port", "The port %1 does not exist."},
    {"ui_diag_no_port_fix", "Plug in the adapter and choose the port it gets, usually ttyUSB0 or ttyACM0."},
    {"ui_diag_not_serial", "%1 is not a serial port."},
    {"ui_diag_not_serial_fix", "Choose the adapter's port, usually ttyUSB0 or ttyACM0."},
    {"ui_diag_no_driver", "The adapter %1 (%2) is plugged in, but no driver has taken it: it gets no port."},
    {"ui_diag_no_driver_fix", "Load its driver with the command: %1 - then unplug the adapter and plug it in again."},
    {"ui_diag_no_tty", "The adapter %1 (%2) is plugged in, but it has no port (driver: %3)."},
    {"ui_diag_no_tty_fix",
     "Unplug the adapter and plug it in again. If it still gets no port, the kernel's messages say why: %1"},
    {"ui_diag_brltty_claims", "brltty, the service for Braille displays, takes the adapter %1 (%2) for itself."},
    {"ui_diag_brltty_claims_fix", "If you use no Braille display, remove brltty with the command: %1 - then unplug the "
                                  "adapter and plug it in again."},
    {"ui_diag_not_in_group", "You may not open %1: it belongs to the group \"%2\", and you are not in it."},
    {"ui_diag_not_in_group_fix", "Add yourself to the group with the command: %1 - then log out and log in again."},
    {"ui_diag_group_not_in_session",
     "You may not open %1 yet: you are in the group \"%2\", but this login began before you were added."},
    {"ui_diag_group_not_in_session_fix", "Log out and log in again, or restart the computer."},
    {"ui_diag_denied", "You may not open %1 (owner %2, group %3, %4)."},
    {"ui_diag_denied_fix", "Give yourself access with the command: %1 - it lasts until the adapter is plugged in "
                           "again; the program's udev rule (60-qrdcontroller.rules) gives it for good."},
    {"ui_diag_held_by", "%1 is in use by %2 (PID %3)."},
    {"ui_diag_held_by_fix", "Close that program, or end it with the command: %1"},
    {"ui_diag_modemmanager", "ModemManager has %1 open: it tries every new serial adapter as a modem."},
    {"ui_diag_modemmanager_fix", "Stop it with the command: %1 - the program's udev rule (60-qrdcontroller.rules) "
                                 "keeps it away from the adapter for good."},
    {"ui_diag_stale_lock", "The lock file %1 is left over from a program that has ended (PID %2)."},
    {"ui_diag_stale_lock_fix", "Remove it with the command: %1"},
    // Names for assistive technology, and the About window's own lines.
    {"ui_help_text", "Help text"},
    {"ui_next_help", "Next help text"},
    {"ui_about_version", "Version of this program: %1"},
    {"ui_about_licence", "Licence: free software under the GNU General Public License, version 3 or later"},
    // What listening on a port that opens found.
    {"ui_diag_no_answer", "The port %1 opens, but nothing answers on it: %2 connect requests got no reply."},
    {"ui_diag_no_answer_fix", "Check that the controller is powered and its key switch is on, that the cable is "
                              "plugged in firmly at both ends, that %1 is the adapter's port, and that the line is "
                              "neither crossed nor loose (the adapter's TX to the controller's RX)."},
    {"ui_diag_no_identity",
     "The port %1 opens and %2 bytes came back to %3 connect requests, but not the controller's answer."},
    {"ui_diag_no_identity_fix", "Check that %1 is the port of the controller's cable and not another device's, and "
                                "that the line is neither crossed nor loose; a damaged cable garbles the answer."},
    {"ui_diag_line_lost", "The port %1 went away while the check listened: %2."},
    {"ui_diag_line_lost_fix", "Plug the adapter in firmly (another USB socket, no hub), then check again."},
    // The connection check on Windows.
    {"ui_diag_win_no_port", "The port %1 does not exist."},
    {"ui_diag_win_no_port_fix", "Plug in the adapter and choose the port it gets (COM3, COM4, ...): Device Manager "
                                "lists it under \"Ports (COM & LPT)\"."},
    {"ui_diag_win_held", "%1 is in use by another program."},
    {"ui_diag_win_held_fix", "Close the other program that uses the port (a terminal program, another configuration "
                             "tool, a second copy of this program), then connect again."},
    {"ui_diag_win_no_driver", "The adapter %1 (%2) is plugged in, but no driver is installed for it: it gets no port."},
    {"ui_diag_win_no_driver_fix",
     "Install the driver of the adapter's maker for %1, then unplug the adapter and plug it in again."},
    {"ui_diag_win_pl2303_refused", "The adapter %1 (%2) is refused by its Prolific driver %3 (problem code %4): "
                                   "current drivers turn away older PL2303 chips and copies of them."},
    {"ui_diag_win_pl2303_refused_fix",
     "Use an adapter with an FTDI, CP210x or genuine recent Prolific chip, or install an older Prolific driver (3.3.x) "
     "and keep Windows Update from replacing it."},
    {"ui_diag_win_ch340_driver", "The adapter %1 (%2) does not work with its driver %3 (problem code %4): some driver "
                                 "versions fail with copies of the CH340 chip."},
    {"ui_diag_win_ch340_driver_fix", "Install the current CH341SER driver from WCH (the chip's maker), or another "
                                     "version than %1; then unplug the adapter and plug it in again."},
    {"ui_diag_win_device_problem", "The adapter %1 (%2) has a problem in Windows (problem code %3): %4"},
    {"ui_diag_win_device_problem_fix", "Open Device Manager, look at the adapter under \"Ports (COM & LPT)\", and "
                                       "reinstall or update its driver; unplug it and plug it in again."},
};
} // namespace

// Tries four sources in turn and returns the first text found, so a key held by two of them gets
// the text of the earlier. The key must not be nullptr, because strcmp reads it at once. uiText
// calls this at each use, even for a text it has already kept, and takes nullptr as an unknown
// key: it logs a warning, returns the key and looks for no translation.
const char *uiEnglish(const char *key)
{
    // Compares the characters, not the addresses, because equal literals in different files need
    // not share an address. The whole key has to match, including case: ui_review does not find
    // ui_review_one. A key of another source passes every row here first.
    for (const UiRow &row : UiTexts)
        if (std::strcmp(row.key, key) == 0)
            return row.english;
    // The test is on the pointer, not on the text, so a source that returned an empty string would
    // still end the search.
    if (const char *shop = shopEnglish(key))
        return shop;
    // Reached only when neither the table above nor shopEnglish knows the key. A key newly added
    // to either of those therefore hides one of the same name here.
    if (const char *effect = changeeffects::english(key))
        return effect;
    // The last source, so its result is passed on untested, nullptr included. If the sources
    // before it lack the key, ui_checklist_go gives "Continue" here, while a key that no source
    // knows gives nullptr. A further source has to be asked before this return.
    return checklistEnglish(key);
}

} // namespace lang
