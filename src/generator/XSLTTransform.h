// The program's one XSLT processor: a singleton over Xalan-C (with Xerces-C
// underneath, both in the module that XsltEngine.h describes) that applies
// a stylesheet file to an XML file with a set of stylesheet parameters and
// writes the result to a file, and keeps the text of the last failure for
// the windows that report it. The core facade
// creates and initialises it at start-up and deletes it at exit; the
// module is opened and the libraries are started by the first
// transformation, and the libraries are terminated by the destructor (the
// module stays open for the rest of the run, and a new instance starts the
// libraries from it again).
//
// A generation applies a handful of stylesheets to the same few documents
// once per page, so parsed inputs, the documents that stylesheets read with
// document(), and compiled stylesheets are kept and used again for as long
// as their files are unchanged (same file, size, and
// modification and change times); a file that a transformation writes is
// dropped from both caches, and so is every file that no longer exists
// whenever something new is kept.
//
// Called from the GUI thread. TransformPages runs independent pages on
// worker threads of its own, each with a transformer of its own; they share
// the compiled stylesheets and the kept documents, which the library allows
// to be read by several threads at once.
#pragma once

#include "generator/XsltEngine.h"
#include "model/CoreServices.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vostrell {

// The XPath expression whose value is exactly text: the text in apostrophes,
// or in quotation marks when it holds an apostrophe, or a concat() of such
// pieces when it holds both.
wxString XPathStringLiteral(const wxString& text);

// The folder in which the first transformation looks for the engine module:
// $VOSTRELL_XSLT_ENGINE_DIR when set, else ChooseXsltEngineDir for the
// running program, the build's output folder and the installation's
// lib/vostrell.
wxString XsltEngineDir();

// Where the module of the program at programPath is: its own installation's
// lib/vostrell (beside the program's bin folder) when the module is there,
// so that an installed program never loads a module of another build; else
// installDir for a program of that installation; else buildDir when the
// module is there (the program and the tests run from the build tree); else
// installDir.
wxString ChooseXsltEngineDir(const wxString& programPath, const wxString& buildDir, const wxString& installDir);

class CXSLTTransform : public IXsltTransform {
public:
    static CXSLTTransform* GetInstance();
    // Frees the cached documents and the transformer, terminates the
    // libraries, then clears the instance pointer.
    ~CXSLTTransform() override;

    // Makes the processor ready; false (with the last error set) when called
    // a second time. The engine module is opened, Xerces-C and Xalan-C are
    // started with the engine's memory manager, and the transformer created,
    // by the first transformation; when the module cannot be opened (the
    // last error names its file and the loader's reason) or a library
    // refuses to start, that transformation fails, and the next one tries
    // again.
    bool Initialize() override;
    bool IsInitialized() const { return m_initialised; }

    // Applies the stylesheet to the XML file and writes outputPath. The
    // parameters of an earlier transformation never reach this one. 0 on
    // success; the library's non-zero result on failure (the last error then
    // names both files and the library's message); -1 when not initialised.
    // An input read Once is not kept (a document kept from before is still
    // used).
    int Transform(const XsltParameters& parameters, const wxString& xmlPath,
                  const wxString& xslPath, const wxString& outputPath,
                  XsltInput input = XsltInput::Keep);

    // Makes pages that do not depend on one another on up to workers
    // threads (0: one a processor), as Transform would make them one after
    // the other: each page's file comes out the same. pageDone runs on the
    // calling thread for every page written, in the pages' order. The run
    // stops at the first page (in that order) that fails: its error becomes
    // the last error, and a later page that another thread made meanwhile
    // (whole, or in part when it failed as well) is removed again, so that
    // the pages written are exactly those before it. The number of pages written: pages.size() when none failed.
    size_t TransformPages(const std::vector<XsltPage>& pages, unsigned workers,
                          const std::function<void(size_t)>& pageDone);

    // The last error; " CXSLTTransform not initialized " before Initialize.
    wxString GetLastError() const;

    // How many parsed inputs and compiled stylesheets are kept (for tests
    // and the benchmark).
    size_t CachedSources() const;
    size_t CachedStylesheets() const;
    // How many times a transformation read a kept document with document()
    // (each document counted once a transformation).
    size_t KeptDocumentReads() const;

private:
    CXSLTTransform();
    CXSLTTransform(const CXSLTTransform&) = delete;
    CXSLTTransform& operator=(const CXSLTTransform&) = delete;

    // Opens the module and starts the libraries once; false with the last
    // error set when either fails.
    bool StartLibraries();

    std::unique_ptr<IXsltEngine> m_engine;  // set once the libraries run
    bool m_initialised = false;
    std::mutex m_startLock;
    wxString m_lastError;
};

}  // namespace vostrell
