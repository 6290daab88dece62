// The dictionaries the spell checker knows: a language code, which is also
// the base name of the dictionary's ".aff" and ".dic" files, and an English
// display name. The rows are in ascending order of the code.
#pragma once

#include <cstddef>

namespace vostrell {

struct SpellingLanguage {
    const wchar_t* code;
    const char* name;  // English, untranslated; the service shows it translated
};

extern const SpellingLanguage kSpellingLanguages[];
extern const size_t kSpellingLanguageCount;

}  // namespace vostrell
