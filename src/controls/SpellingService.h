// What the text fields ask of the spell checker. The spell checker lives in
// a subsystem above the controls; it implements this interface and installs
// itself with SetSpellingService. Until one is installed every word counts
// as correct and no suggestions are offered.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace vostrell {

class ISpellingService {
public:
    virtual ~ISpellingService() = default;

    // True when the word is on the ignore list of this run or in a dictionary.
    virtual bool IsWordCorrect(const wxString& word) = 0;
    // True with the suggestions for a misspelt word; false, with none, for a
    // correct word or one too long to check.
    virtual bool GetSuggestions(const wxString& word, wxArrayString& suggestions) = 0;
    // Adds the word to the ignore list of this run.
    virtual void IgnoreWord(const wxString& word) = 0;
    // Adds the word to the personal dictionary.
    virtual void AddWord(const wxString& word) = 0;

    // The same for the word of `text` that contains the character position.
    virtual bool IsWordCorrectAt(const wxString& text, long position) = 0;
    virtual bool GetSuggestionsAt(const wxString& text, long position,
                                  wxArrayString& suggestions) = 0;
    virtual void IgnoreWordAt(const wxString& text, long position) = 0;
    virtual void AddWordAt(const wxString& text, long position) = 0;
};

// The process-wide spell checker of the text fields; not owned. Null
// uninstalls it (the spell checker does so before it goes away).
void SetSpellingService(ISpellingService* service);
ISpellingService* GetSpellingService();

}  // namespace vostrell
