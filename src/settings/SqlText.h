// The one place where values become SQL text. Every value that the settings
// store writes into a statement goes through QuoteSqlText (texts) or is a
// number checked by IsSqlInteger / IsSqlReal, so a quote, tab or line break
// in a password, path or comment is stored exactly and never ends the
// literal.
#pragma once

#include <wx/string.h>

namespace vostrell {

// SQLite's row callback form: (data, column count, values as UTF-8 or null
// for NULL, column names) -> non-zero stops the statement.
using SqlRowCallback = int (*)(void* data, int columns, char** values, char** names);

// 'text' with every single quote doubled.
wxString QuoteSqlText(const wxString& text);
// "name" with every double quote doubled: an identifier read from the file.
wxString QuoteSqlIdentifier(const wxString& name);

// Tabs, carriage returns and line feeds outside quoted literals become
// blanks (the statement texts pad their tokens with them); inside a quoted
// literal or identifier every character is kept.
wxString NormalizeStatementBlanks(const wxString& statement);

// A base-10 integer with an optional sign and nothing else.
bool IsSqlInteger(const wxString& text);
// A decimal number as "%f" writes it (optional sign, digits, one '.').
bool IsSqlReal(const wxString& text);

// Base-10 integer parsing of the settings store: the whole text must be a
// number; no locale is involved.
bool ParseSqlLong(const wxString& text, long& value);
// Decimal parsing with '.' whatever the locale.
bool ParseSqlDouble(const wxString& text, double& value);

}  // namespace vostrell
