/*
 * Holds the English wording of the shop's tools in one constant table and finds a text by its key.
 * A lookup walks the table from the top and hands back the stored literal as it stands, with its
 * %1, %2 markers still unfilled, so putting in numbers and names is left to whoever asked. Nothing
 * here changes at run time and there is no state to set up, so lookups need no order of calls.
 */
#include "core/lang/shoptexts.h"
#include <cstring>

namespace lang {

namespace {
// Both members are plain pointers to string literals, so a row owns nothing and needs no clean-up.
// The rows below are filled by position, key first. Since the two have the same type, a row with
// them swapped would still compile, and its key would simply never be found.
struct ShopRow {
    // Compared byte for byte, so case and underscores count. It must not be null, because strcmp
    // reads through it. A key should stand in the table once: with a duplicate the upper row wins
    // and the lower one is never reached.
    const char *key;
    // Long texts are written as adjacent literals, which the language joins with nothing between
    // them. The space at the end of a piece is therefore part of the sentence: without it "nothing
    // " and "is written" would run together as "nothingis written".
    const char *english;
};
// Markers are numbered per text, and a singular is not its plural with the same arguments. In
// ui_preset_applied %1 is the count and %2 the preset, while ui_preset_applied_one has the 1
// written out and the preset as %1. In ui_history_compared the count is %3, so its singular keeps
// %1 and %2 unchanged. A marker may also occur twice, as %3 does in ui_guard_level. Renumbering a
// text means changing the arguments given to it as well.
constexpr ShopRow ShopRows[] = {
    // File > "Apply preset..."
    {"ui_preset_menu", "Apply preset..."},
    {"ui_preset_title", "Apply preset"},
    {"ui_preset_none", "No presets were found. The program's own are in %1, yours go into %2."},
    {"ui_preset_refused", "These files are no usable presets and are not offered:"},
    {"ui_preset_misfit", "The preset \"%1\" does not fit the connected controller:"},
    {"ui_preset_heading", "The preset \"%1\" would change these values in the pages. Tick the values to take; nothing "
                          "is written to the controller until you write."},
    {"ui_preset_take", "Apply"},
    {"ui_preset_unchanged", "The pages already hold every value of the preset \"%1\"."},
    {"ui_preset_applied", "%1 values of the preset \"%2\" are in the pages. Nothing has been written to the controller "
                          "yet: check them, then write."},
    {"ui_preset_applied_one", "1 value of the preset \"%1\" is in the pages. Nothing has been written to the "
                              "controller yet: check it, then write."},
    {"ui_col_preset", "In the preset"},
    {"ui_preset_by", "by %1"},
    // File > "Backups..." and the choice per value.
    {"ui_history_menu", "Backups..."},
    {"ui_history_title", "Backups of every controller"},
    {"ui_history_intro", "Each controller's backups, newest first. Choose one to compare it with the pages, two to "
                         "compare them; restore takes the values you tick into the pages."},
    {"ui_history_col_backup", "Backup"},
    {"ui_history_col_note", "Note"},
    {"ui_history_col_changes", "Since the one before"},
    {"ui_history_count", "%1 backups"},
    {"ui_history_count_one", "1 backup"},
    {"ui_history_first", "the first: its values as they came"},
    {"ui_history_changed", "%1 values changed"},
    {"ui_history_changed_one", "1 value changed"},
    {"ui_history_note", "Note (bike, customer):"},
    {"ui_history_save_note", "Save note"},
    {"ui_history_restore", "Restore..."},
    {"ui_history_close", "Close"},
    {"ui_history_choose", "Choose one backup to compare it with the pages, or two to compare them."},
    {"ui_history_compared", "%1 against %2: %3 values differ."},
    {"ui_history_compared_one", "%1 against %2: 1 value differs."},
    {"ui_history_same", "The pages already hold every value of this backup."},
    {"ui_history_restored", "%1 values of %2 are in the pages. Nothing has been written to the controller yet."},
    {"ui_history_restored_one", "1 value of %1 is in the pages. Nothing has been written to the controller yet."},
    {"ui_history_restore_title", "Restore values"},
    {"ui_history_restore_heading", "%1 would change these values in the pages. Tick the values to take:"},
    {"ui_history_restore_take", "Restore"},
    // A key whose button cannot act now (%1: the key, %2: the port).
    {"ui_key_not_connected", "%1 does nothing now: no controller is connected. Press Connect first."},
    {"ui_key_waiting", "%1 does nothing now: the controller on %2 has not answered yet."},
    {"ui_key_busy", "%1 does nothing now: a transfer is under way. Press it again when it has ended."},
    {"ui_key_off", "%1 does nothing now: its button is off or hidden."},
    // What a choice per value counts, each in its singular or plural: "3 will change, 1 unchanged, ...".
    {"ui_choice_change", "%1 will change"},
    {"ui_choice_change_one", "1 will change"},
    {"ui_choice_unchanged", "%1 unchanged"},
    {"ui_choice_unchanged_one", "1 unchanged"},
    {"ui_choice_missing", "%1 missing from the file"},
    {"ui_choice_missing_one", "1 missing from the file"},
    {"ui_choice_other_controller", "This was saved from another controller (%1) than the one connected (%2)."},
    // Help > "Save support bundle...".
    {"ui_bundle_menu", "Save support bundle..."},
    {"ui_bundle_saved",
     "The support bundle is saved in %1. Look inside before you send it: it holds %2 and nothing else."},
    {"ui_bundle_allnotes_menu", "Include all notes in the bundle"},
    {"ui_bundle_failed", "The support bundle could not be saved as %1: %2. No part of it was left on the disk."},
    // The job sheet.
    {"ui_sheet_written", "Written since Connect"},
    {"ui_sheet_nothing_written", "Nothing has been written since Connect."},
    {"ui_col_before", "Before"},
    {"ui_col_after", "After"},
    {"ui_sheet_notes", "Notes of the shop:"},
    // The guards: the legal limits of the rider's region and what is plausible for the controller.
    {"ui_guard_heading", "Please check (these do not stop the write):"},
    {"ui_guard_above_assist", "%1 is %2 km/h: the %3 allows pedal assist only up to %4 km/h."},
    {"ui_marks_startvalues", "Start values, not this controller's"},
    {"ui_marks_startvalues_tip", "The program's start set (system.el): placeholders until a read from the controller "
                                 "or a loaded file gives this page other values."},
    {"ui_review_startvalues", "These are start values (system.el), not values read from this controller."},
    {"ui_guard_sensing_change", "%1 from %2 to %3"},
    {"ui_guard_sensing_both", "%1 and %2"},
    {"ui_guard_sensing_limit", "The speed sensing changes (%1): on the wheel and speed sensor of the previous setting, "
                               "%2 at %3 km/h then rides at about %4 km/h."},
    {"ui_guard_sensing_display", "The speed sensing changes (%1): on the wheel and speed sensor of the previous "
                                 "setting, a limit of %2 km/h set on the display then rides at about %3 km/h."},
    {"ui_guard_sensing_source", "The speed sensor changes (%1): the program cannot tell what a speed limit then means. "
                                "Check the speed on a test ride against a GPS device or a bike computer."},
    {"ui_guard_above_throttle", "%1 is %2 km/h: the %3 allows a throttle only up to %4 km/h."},
    {"ui_guard_display_assist",
     "%1 is left to the display: the program cannot tell whether pedal assist keeps to the %2 (up to %3 km/h)."},
    {"ui_guard_display_throttle",
     "%1 is left to the display: the program cannot tell whether the throttle keeps to the %2 (up to %3 km/h)."},
    {"ui_guard_cutoff", "%1 is %2 V: a %3 controller expects %4 to %5 V."},
    {"ui_guard_throttle_volts", "%1 is %2 V, at or above %3 (%4 V): it is expected below it."},
    {"ui_guard_level", "%1 is %2 %, below the level under it (%3 %): it is expected from %3 to 100 %."},
    {"ui_region_eu", "EU pedelec rule"},
    {"ui_region_uk", "UK pedelec rule"},
    {"ui_region_us_20", "US rule for class 1 and 2 e-bikes (20 mph)"},
    {"ui_region_us_28", "US rule for class 3 e-bikes (28 mph)"},
    {"ui_region_au", "Australian pedelec rule"},
    {"ui_region_ca", "Canadian rule for power-assisted bicycles"},
};
} // namespace

// The key must be a terminated string, not null. The result points into the table's literals: it
// stays valid for the whole run and must not be freed. "ui_preset_take" gives "Apply", for
// example, and a key without a row gives null, which has to be tested before the text is used.
const char *shopEnglish(const char *key)
{
    // The contents are compared, not the pointers, since equal literals from different source
    // files need not share an address. The match covers the whole key, so "ui_history_restored"
    // does not stop at "ui_history_restored_one" or the other way round, and the order of such
    // rows is free.
    for (const ShopRow &row : ShopRows)
        if (std::strcmp(row.key, key) == 0)
            return row.english;
    // Null rather than an empty string tells an unknown key from a found one, as no row has an
    // empty text.
    return nullptr;
}

} // namespace lang
