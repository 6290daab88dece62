// How the generator writes values into its documents.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace vostrell {

// An amount of hundredths (money, discount, weight) as the documents store
// it: a '-' for a negative amount, then its magnitude in decimal digits,
// padded with zeros to at least three ("005", "-005", "1999"). The whole
// 64-bit value is written.
wxString FormatAmount(int64_t amount);

// A plain text of the owner's: character references for the characters that
// could break a page or a script, then only characters XML allows, trimmed.
wxString EscapedText(const wxString& text);

// A text written as it is stored (addresses, file paths, names from lists),
// less the characters that XML does not allow: one stray control character
// would make the whole document unreadable for the stylesheets. Nothing is
// trimmed.
wxString StoredText(const wxString& text);

// HTML of the owner's (long descriptions, page contents), not escaped: the
// editor's "[[[" and "]]]" markers removed and only characters XML allows.
// For a PHP site the text ends inside a single-quoted PHP string, so every
// backslash is doubled and every apostrophe gets a backslash: no text can
// end the string early or escape its closing quote.
wxString HtmlForDocument(const wxString& html, bool php);

}  // namespace vostrell
