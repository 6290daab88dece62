// Text and enumeration helpers: the exact words that project files and
// generator documents store for the catalogue's enumerations, escaping for
// XML and identifiers, and small number conversions. None of them fails:
// every input gives a text or a number.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace vostrell {

// Currency index of the shop record: ISO code and symbol; an unknown index
// is the US dollar.
wxString GetCurrencyCode(int currency);
wxString GetCurrencySymbol(int currency);

// The translated name of a search field of the main window's search bar;
// an unknown index is "All Fields".
wxString GetSearchFieldName(int field);

// Product status: "Active", "Populated", "SemiPopulated", "Empty",
// "LastStatus". Unknown values become "Active", unknown words 0.
wxString ProductStatusToString(int status);
int StringToProductStatus(const wxString& text);

// Page type: "home", "shophome", "category", "cart", "staticpage". Every
// other value is a static page, both ways.
wxString PageTypeToString(int pageType);
int StringToPageType(const wxString& text);

// Group expand state: 1 is "cch_expand", everything else "cch_collapse".
wxString ExpandStateToString(int expandState);

// Quantity mode: "default_quantity", "range_quantity", "choose_quantity";
// empty for any other value.
wxString QuantityTypeToString(int quantityType);

// Replaces, in this order, ; & ' " \ : / * ? < > by their character
// references. The order is part of the stored form: a ';' of the input
// ends as "&amp;#59;".
wxString EscapeXmlEntities(const wxString& text);

// Blanks become '_', then only 0-9, A-Z, a-z and '_' remain.
wxString MakeIdentifier(const wxString& text);
// Whether the text (without blanks at either end) reads as one e-mail
// address: a name, one '@', and a domain of at least two labels, with no
// blanks or control characters anywhere.
bool IsEmailAddress(const wxString& text);

// Whether XML 1.0 can carry the character: tab, line feed, carriage return,
// U+0020-U+D7FF, U+E000-U+FFFD and U+10000-U+10FFFF (emoji and the other
// characters beyond the first plane are whole characters here, as a wide
// character holds 32 bits; only a stray surrogate half is not one).
bool IsXmlChar(wxUint32 code);

// Keeps the characters XML 1.0 allows (IsXmlChar), then trims white space.
wxString FilterXmlChars(const wxString& text);

// 'a.b.c' as a*100000 + b*10000 + c ("3.5.2" is 350002); each part is read
// as StringToLong reads it.
int ParseVersionNumber(const wxString& text);

// Leading white space, an optional sign, then the decimal digits that
// follow; 0 without digits; values beyond 32 bits give the nearest limit.
int StringToLong(const wxString& text);
// The same for 64 bits: values beyond them give the nearest limit.
int64_t StringToInt64(const wxString& text);
wxString IntToString(int value);

// Decimal with at least three digits for 0 to 99: 5 is "005", 42 is "042".
wxString ZeroPad3(int value);

wxString BoolToString(bool value);

// The dynamic loader's message (dlerror) without the file name that it
// starts with, for a text that names the file itself: UTF-8, or else in
// the locale's encoding (a folder name in it may be either).
wxString LoaderText(const char* text, const char* file);

// The C library's text for an error number (errno) in the language of the
// messages. The library hands its translations over in UTF-8 (the language
// manager asks it to): the process keeps the "C" character type, in which
// it would spell "sólo" as "s?lo".
wxString SystemErrorText(int error);

// Breaks a line of text into lines no wider than `width` at its blanks;
// extents holds, for every character, the width of the text up to and
// including it (as a device context measures it). The blank at a break
// belongs to neither line. A word wider than a line stays whole on a line
// of its own.
std::vector<wxString> WrapAtBlanks(const wxString& line, const std::vector<int>& extents, int width);
// The same by characters, for each line of the text: lines of at most
// `width` characters where the words allow, joined by line feeds.
wxString WrapAtBlanks(const wxString& text, int width);

// An owner's text as it is shown beside other text. In a text that reads left
// to right (its first letter is not Hebrew, Arabic or of another right-to-left
// script), each right-to-left run (from its first right-to-left letter to its
// last, with the blanks, digits and signs between) is set between the isolates
// U+2068 and U+2069, so that a number or sign after it stays where it was typed
// instead of joining the run ("Taza \u00ab<Hebrew>\u00bb 350 ml"). A text that
// starts right to left, or has no right-to-left letter, comes back as it is.
// The shop's pages do the same in their stylesheets (layout.xsl, "shown").
// Only for showing: stored texts and texts sent to others stay as typed.
wxString IsolateRightToLeftRuns(const wxString& text);

}  // namespace vostrell
