// The names of the keys in the shortcuts menus show ("Ctrl+S", "Strg+S",
// "Mayús+Supr"). GTK draws them itself, from its own translations: the names
// of Shift, Ctrl and Alt it reads once, in the language the process had when
// its first menu item was made, the names of the other keys (Delete, Up) each
// time it lays a shortcut out. The interface language changes while the
// program runs, so left alone a menu would mix the two ("Shift+Supr" in
// Spanish after a start in English). Here the program tells GTK the names in
// the current language and has the menus lay their shortcuts out again.
#pragma once

class wxMenu;

namespace vostrell {

// Gives GTK the modifier names of the current message language (which the
// language manager sets). Call it before the menus are relabelled.
void FollowLanguageInShortcutNames();
// Lays out the shortcut of every item of the menu (and of its sub-menus) again,
// in the names GTK now has.
void ShowShortcutNamesAnew(wxMenu* menu);

}  // namespace vostrell
