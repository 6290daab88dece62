// The XSLT engine module: Xalan-C over Xerces-C behind IXsltEngine
// (generator/XsltEngine.h). The program opens this module with its first
// transformation, so the libraries are mapped only by runs that preview or
// publish. Only the toolkit's base library and the standard library are
// shared with the program: no trace log, no singletons of the project here.
#include "generator/XsltEngine.h"

#include <xalanc/Include/XalanMemoryManagement.hpp>
#include <xalanc/PlatformSupport/PrefixResolver.hpp>
#include <xalanc/PlatformSupport/XalanOutputStreamPrintWriter.hpp>
#include <xalanc/PlatformSupport/XalanStdOutputStream.hpp>
#include <xalanc/XMLSupport/FormatterToHTML.hpp>
#include <xalanc/XPath/XObject.hpp>
#include <xalanc/XPath/XPath.hpp>
#include <xalanc/XPath/XPathExecutionContext.hpp>
#include <xalanc/XSLT/FunctionDocument.hpp>
#include <xalanc/XSLT/StylesheetRoot.hpp>
#include <xalanc/XalanTransformer/XalanCompiledStylesheet.hpp>
#include <xalanc/XalanTransformer/XalanParsedSource.hpp>
#include <xalanc/XalanTransformer/XalanTransformer.hpp>
#include <xalanc/XSLT/XSLTInputSource.hpp>
#include <xalanc/XSLT/XSLTResultTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace vostrell {

namespace {

// The libraries allocate all their memory through this object: plain heap
// blocks, with the standard out-of-memory exception when none is left.
class XalanMemoryManagerImpl : public xalanc::XalanMemoryManager {
public:
    void* allocate(size_type size) override { return ::operator new(size); }
    void deallocate(void* pointer) override { ::operator delete(pointer); }
    xercesc::MemoryManager* getExceptionMemoryManager() override { return this; }
};

// The library's UTF-16 text of a wide text (characters beyond the BMP as
// surrogate pairs).
xalanc::XalanDOMString ToDom(const wxString& text, xercesc::MemoryManager& memory) {
    std::u16string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar::value_type c = (*it).GetValue();
        if (c >= 0x10000) {
            const auto v = c - 0x10000;
            out.push_back(char16_t(0xD800 + (v >> 10)));
            out.push_back(char16_t(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return xalanc::XalanDOMString(reinterpret_cast<const XMLCh*>(out.c_str()), memory,
                                  xalanc::XalanDOMString::size_type(out.size()));
}

// The wide text of the library's UTF-16 text.
wxString FromDom(const xalanc::XalanDOMString& text) {
    std::u16string units(reinterpret_cast<const char16_t*>(text.c_str()), text.length());
    wxString out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            out += wxUniChar(0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += wxUniChar(c);
        }
    }
    return out;
}

// The library's messages are narrow; they are UTF-8 or, failing that, Latin-1.
wxString FromNarrow(const char* text) {
    if (!text) return wxString();
    wxString out = wxString::FromUTF8(text);
    if (out.empty() && *text) out = wxString(text, wxConvISO8859_1);
    return out;
}

// What tells a file's state apart: a rewrite changes its times or size, a
// replacement its inode.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};
    struct timespec changed = {};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool StampOf(const wxString& path, FileStamp& stamp) {
    struct stat st;
    if (stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return true;
}

// The key under which a file is cached: its absolute, normalised path.
wxString CacheKey(const wxString& path) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetFullPath();
}

// The URL by which the libraries read a file: given a plain path, they make
// a URL of it themselves without escaping, and a "#", "%" or "?" in the
// owner's folder names then cuts or changes the path.
wxString FileUrl(const wxString& path) {
    wxString url = wxT("file://");
    const wxString absolute = CacheKey(path);
    for (wxString::const_iterator it = absolute.begin(); it != absolute.end(); ++it) {
        switch ((*it).GetValue()) {
            case '%': url += wxT("%25"); break;
            case '#': url += wxT("%23"); break;
            case '?': url += wxT("%3F"); break;
            default: url += *it;
        }
    }
    return url;
}

// What the document() function asks of the transformer that runs it: the
// kept document of a file, or null when the library is to read the file
// itself.
class KeptDocuments {
public:
    virtual xalanc::XalanDocument* Document(const wxString& url) = 0;
    // Counts a transformation's first document() call for a document that
    // the library answered with the kept one.
    virtual void Served() = 0;

protected:
    ~KeptDocuments() = default;
};

// The kept documents while a transformation runs on this thread.
thread_local KeptDocuments* g_keptDocuments = nullptr;

// The URL under which the library's document() looks up the document that
// a text argument names: the text itself when it starts with a scheme, else
// the text after the stylesheet's URL up to its last "/".
wxString LookupUrl(const wxString& uri, const wxString& base) {
    const size_t colon = uri.find(wxT(':'));
    if (colon != wxString::npos && colon > 0) {
        bool scheme = wxIsalpha(uri[0]);
        for (size_t i = 1; scheme && i < colon; ++i)
            scheme = wxIsalnum(uri[i]) || uri[i] == wxT('+') || uri[i] == wxT('-') || uri[i] == wxT('.');
        if (scheme) return uri;
    }
    const size_t slash = base.rfind(wxT('/'));
    return slash == wxString::npos ? uri : base.Left(slash + 1) + uri;
}

// document() as the library has it, fed from the documents the transformer
// keeps: the page generators read the shop's other documents (shop, groups,
// pages) with document(), and each would otherwise be parsed again for every
// page. Before the library's own function runs, the document that a text
// argument names is handed to the transformation from what is kept (parsed
// now if need be, kept while its file is unchanged), under the URL by which
// the library looks it up; anything else, or a URL that names no file, the
// library reads as before.
class KeptDocumentFunction : public xalanc::FunctionDocument {
public:
    using xalanc::FunctionDocument::execute;

    xalanc::XObjectPtr execute(xalanc::XPathExecutionContext& context, xalanc::XalanNode* node,
                               const xalanc::XObjectPtr argument, const xalanc::Locator* locator) const override {
        xalanc::XalanDocument* offered = nullptr;
        if (g_keptDocuments && node && !argument.null() &&
            argument->getType() != xalanc::XObject::eTypeNodeSet)
            offered = Offer(context, argument->str(context));
        xalanc::XObjectPtr result = xalanc::FunctionDocument::execute(context, node, argument, locator);
        if (offered && g_keptDocuments && !result.null() && result->getType() == xalanc::XObject::eTypeNodeSet) {
            const xalanc::NodeRefListBase& nodes = result->nodeset();
            if (nodes.getLength() == 1 && nodes.item(0) == offered) g_keptDocuments->Served();
        }
        return result;
    }

    KeptDocumentFunction* clone(xalanc::MemoryManager& memory) const override {
        return xalanc::XalanCopyConstruct(memory, *this);
    }

private:
    // The kept document of the file that uri names from the stylesheet, now
    // known to the transformation; null when there is none.
    static xalanc::XalanDocument* Offer(xalanc::XPathExecutionContext& context, const xalanc::XalanDOMString& uri) {
        const xalanc::PrefixResolver* resolver = context.getPrefixResolver();
        if (!resolver) return nullptr;
        if (uri.empty()) return nullptr;  // the stylesheet itself
        const wxString url = LookupUrl(FromDom(uri), FromDom(resolver->getURI()));
        xalanc::XalanDOMString key = ToDom(url, context.getMemoryManager());
        if (context.getSourceDocument(key)) return nullptr;  // read before in this transformation
        if (!url.Lower().StartsWith(wxT("file:"))) return nullptr;
        xalanc::XalanDocument* document = g_keptDocuments->Document(url);
        if (document) context.setSourceDocument(key, document);
        return document;
    }
};

// The composed text of a failed transformation.
wxString FailureText(const wxString& xmlPath, const wxString& xslPath, const wxString& message) {
    return wxString(wxT("Error while parsing:\n")) + wxT(" \nXML: \n\t") + xmlPath + wxT("\n XSLT: \n\t") + xslPath +
           wxT("\nWith this error: \n") + message;
}

// The kept documents and compiled stylesheets, and the transformer that
// made them. The lock guards both caches and every use of that transformer
// while pages are made on several threads; what is let go of during such a
// run is destroyed at its end, as another thread may still be reading it.
struct EngineState {
    XalanMemoryManagerImpl memory;
    xalanc::XalanTransformer* transformer = nullptr;
    std::mutex lock;
    int runs = 0;  // runs of TransformPages under way
    std::vector<const xalanc::XalanParsedSource*> retiredSources;
    std::vector<const xalanc::XalanCompiledStylesheet*> retiredSheets;
    std::atomic<size_t> served{0};
    // The documents looked up by URL while pages are made on several threads.
    std::map<wxString, xalanc::XalanDocument*> runDocuments;

    void DestroySource(const xalanc::XalanParsedSource* parsed) {
        if (runs > 0) retiredSources.push_back(parsed);
        else transformer->destroyParsedSource(parsed);
    }
    void DestroySheet(const xalanc::XalanCompiledStylesheet* compiled) {
        if (runs > 0) retiredSheets.push_back(compiled);
        else transformer->destroyStylesheet(compiled);
    }
    void DestroyRetired() {
        for (const auto* parsed : retiredSources) transformer->destroyParsedSource(parsed);
        for (const auto* compiled : retiredSheets) transformer->destroyStylesheet(compiled);
        retiredSources.clear();
        retiredSheets.clear();
    }

    // The kept document of the file that a file: URL names, for
    // document(); current is the stylesheet of the transformation that asks.
    // While pages are made on several threads each document is looked up
    // once: what the pages read does not change under them, and thousands
    // of pages would otherwise check the same few files again and again.
    xalanc::XalanDocument* Document(const wxString& url, const xalanc::XalanCompiledStylesheet* current) {
        if (runs > 0) {
            std::lock_guard<std::mutex> hold(lock);
            const auto found = runDocuments.find(url);
            if (found != runDocuments.end()) return found->second;
        }
        xalanc::XalanDocument* document = nullptr;
        const wxString path = wxFileSystem::URLToFileName(url).GetFullPath();
        // A missing file (or a folder) is the library's to report.
        FileStamp stamp;
        const bool stamped = !path.empty() && StampOf(path, stamp);
        std::lock_guard<std::mutex> hold(lock);
        const xalanc::XalanParsedSource* parsed = nullptr;
        bool owned = false;
        if (stamped && Parse(path, XsltInput::Keep, current, parsed, owned) == 0 && parsed) {
            if (owned) {
                // Not kept (the file cannot be told apart from a later one):
                // the library reads it, and reports what is wrong with it.
                transformer->destroyParsedSource(parsed);
            } else {
                document = parsed->getDocument();
            }
        }
        if (runs > 0) runDocuments[url] = document;
        return document;
    }

    struct Source {
        FileStamp stamp;
        const xalanc::XalanParsedSource* parsed = nullptr;
    };
    struct Stylesheet {
        FileStamp stamp;
        const xalanc::XalanCompiledStylesheet* compiled = nullptr;
    };
    std::map<wxString, Source> sources;
    std::map<wxString, Stylesheet> stylesheets;

    void Forget(const wxString& key) {
        auto source = sources.find(key);
        if (source != sources.end()) {
            DestroySource(source->second.parsed);
            sources.erase(source);
        }
        auto sheet = stylesheets.find(key);
        if (sheet != stylesheets.end()) {
            DestroySheet(sheet->second.compiled);
            stylesheets.erase(sheet);
        }
    }

    // Lets go of what was kept of files that no longer exist: a generation
    // removes its documents and generators at its end, and an export writes
    // them into a folder of its own, so they would otherwise pile up for
    // the rest of the run. Run before something new is kept; keep is the
    // stylesheet of the transformation under way, which stays.
    void ForgetRemoved(const xalanc::XalanCompiledStylesheet* keep) {
        FileStamp stamp;
        for (auto it = sources.begin(); it != sources.end();) {
            if (StampOf(it->first, stamp)) {
                ++it;
                continue;
            }
            DestroySource(it->second.parsed);
            it = sources.erase(it);
        }
        for (auto it = stylesheets.begin(); it != stylesheets.end();) {
            if (it->second.compiled == keep || StampOf(it->first, stamp)) {
                ++it;
                continue;
            }
            DestroySheet(it->second.compiled);
            it = stylesheets.erase(it);
        }
    }

    void ForgetAll() {
        DestroyRetired();
        for (auto& source : sources) transformer->destroyParsedSource(source.second.parsed);
        for (auto& sheet : stylesheets) transformer->destroyStylesheet(sheet.second.compiled);
        sources.clear();
        stylesheets.clear();
    }

    // The parsed document of path, parsed again when the file changed. The
    // library's result; parsed is set on success only. A file that cannot
    // be stamped, or that is read once, is parsed for this use alone (owned
    // is then set). inUse is the stylesheet that the document is for. With
    // the lock held, like Compile and the Forget family.
    int Parse(const wxString& path, XsltInput use, const xalanc::XalanCompiledStylesheet* inUse,
              const xalanc::XalanParsedSource*& parsed, bool& owned) {
        const wxString key = CacheKey(path);
        FileStamp stamp;
        const bool stamped = StampOf(path, stamp);
        auto found = sources.find(key);
        if (found != sources.end()) {
            if (stamped && found->second.stamp == stamp) {
                parsed = found->second.parsed;
                owned = false;
                return 0;
            }
            DestroySource(found->second.parsed);
            sources.erase(found);
        }
        const xalanc::XalanDOMString systemId = ToDom(FileUrl(path), memory);
        const xalanc::XSLTInputSource input(systemId, memory);
        const xalanc::XalanParsedSource* result = nullptr;
        const int code = transformer->parseSource(input, result);
        if (code != 0 || !result) return code != 0 ? code : -1;
        parsed = result;
        owned = !stamped || use == XsltInput::Once;
        if (!owned) {
            ForgetRemoved(inUse);
            sources[key] = Source{stamp, result};
        }
        return 0;
    }

    int Compile(const wxString& path, const xalanc::XalanCompiledStylesheet*& compiled, bool& owned) {
        const wxString key = CacheKey(path);
        FileStamp stamp;
        const bool stamped = StampOf(path, stamp);
        auto found = stylesheets.find(key);
        if (found != stylesheets.end()) {
            if (stamped && found->second.stamp == stamp) {
                compiled = found->second.compiled;
                owned = false;
                return 0;
            }
            DestroySheet(found->second.compiled);
            stylesheets.erase(found);
        }
        const xalanc::XalanDOMString systemId = ToDom(FileUrl(path), memory);
        const xalanc::XSLTInputSource input(systemId, memory);
        const xalanc::XalanCompiledStylesheet* result = nullptr;
        const int code = transformer->compileStylesheet(input, result);
        if (code != 0 || !result) return code != 0 ? code : -1;
        compiled = result;
        owned = !stamped;
        if (stamped) {
            ForgetRemoved(result);
            stylesheets[key] = Stylesheet{stamp, result};
        }
        return 0;
    }
};

// The kept documents serve document() for one transformation on this
// thread, for as long as this object lives.
class Serving : public KeptDocuments {
public:
    Serving(std::function<xalanc::XalanDocument*(const wxString&)> document, std::atomic<size_t>& served)
        : m_document(std::move(document)), m_served(served) {
        g_keptDocuments = this;
    }
    ~Serving() { g_keptDocuments = nullptr; }
    xalanc::XalanDocument* Document(const wxString& url) override { return m_document(url); }
    void Served() override { ++m_served; }

private:
    std::function<xalanc::XalanDocument*(const wxString&)> m_document;
    std::atomic<size_t>& m_served;
};

// The library's HTML writer, except for characters beyond the BMP in an
// attribute: the library writes a surrogate pair there as the reference of a
// wrong character (its low 16 bits), so an emoji in a title became another
// character in the page's description, keywords and picture texts. Such a
// pair is written as the reference of its own character; every other run of
// the value goes through the library's writer.
class HtmlFormatter : public xalanc::FormatterToHTML {
public:
    using xalanc::FormatterToHTML::FormatterToHTML;

protected:
    void writeAttrString(const xalanc::XalanDOMChar* text, size_type length) override {
        size_type start = 0;
        for (size_type i = 0; i + 1 < length; ++i) {
            const xalanc::XalanDOMChar high = text[i], low = text[i + 1];
            if (high < 0xD800 || high >= 0xDC00 || low < 0xDC00 || low >= 0xE000) continue;
            if (i > start) xalanc::FormatterToHTML::writeAttrString(text + start, i - start);
            writeNumberedEntityReference(0x10000 + ((xalanc::XalanUnicodeChar(high) - 0xD800) << 10) +
                                         (low - 0xDC00));
            start = ++i + 1;
        }
        if (start < length) xalanc::FormatterToHTML::writeAttrString(text + start, length - start);
    }
};

// Runs one transformation into the output file. The library, given a file
// name, hands the file a few hundred bytes at a time, each a system call of
// its own; a stream with a buffer of its own writes a page in one or two.
// The file is created where the library would create it (once the input and
// stylesheet are ready), and a failing transformation leaves what it wrote.
// Non-zero (the text in error) when the file cannot be written.
int TransformToFile(xalanc::XalanTransformer& transformer, const xalanc::XalanParsedSource& parsed,
                    const xalanc::XalanCompiledStylesheet* compiled, const wxString& outputPath,
                    xercesc::MemoryManager& memory, wxString& error) {
    std::vector<char> buffer(64 * 1024);
    std::ofstream file;
    file.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    file.open(static_cast<const char*>(outputPath.fn_str()), std::ios::binary | std::ios::trunc);
    if (!file) {
        error = wxT("The result could not be written to ") + outputPath;
        return -1;
    }
    int code = 0;
    const xalanc::StylesheetRoot* root = compiled ? compiled->getStylesheetRoot() : nullptr;
    if (root && root->getOutputMethod() == xalanc::FormatterListener::OUTPUT_METHOD_HTML) {
        // The HTML writer the library would make from the stylesheet's
        // output settings, with the mended attributes.
        xalanc::XalanDOMString encoding(memory), mediaType(memory), doctypeSystem(memory), doctypePublic(memory);
        root->getOutputEncoding(encoding);
        root->getOutputMediaType(mediaType);
        root->getOutputDoctypeSystem(doctypeSystem);
        root->getOutputDoctypePublic(doctypePublic);
        xalanc::XalanStdOutputStream stream(file, memory);
        xalanc::XalanOutputStreamPrintWriter writer(stream);
        HtmlFormatter formatter(writer, encoding, mediaType, doctypeSystem, doctypePublic,
                                root->getHTMLOutputIndent(), xalanc::FormatterToHTML::eDefaultIndentAmount, true,
                                false, memory);
        xalanc::XSLTResultTarget target(formatter, memory);
        code = transformer.transform(parsed, compiled, target);
    } else {
        xalanc::XSLTResultTarget target(file, memory);
        code = transformer.transform(parsed, compiled, target);
    }
    file.close();
    if (code == 0 && file.fail()) {
        error = wxT("The result could not be written to ") + outputPath;
        code = -1;
    }
    return code;
}

// Parameters stay set on a transformer until cleared: a value of the
// previous page must not reach this one.
void SetParameters(xalanc::XalanTransformer& transformer, const XsltParameters& parameters,
                   xercesc::MemoryManager& memory) {
    transformer.clearStylesheetParams();
    for (const auto& parameter : parameters)
        transformer.setStylesheetParam(ToDom(parameter.first, memory), ToDom(parameter.second, memory));
}


// The libraries started with this object's memory manager, and what they
// keep. Made by the module's factory, one for each CXSLTTransform.
class XalanEngine : public IXsltEngine {
public:
    // Throws what the libraries throw when they refuse to start.
    XalanEngine() {
        xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr,
                                              &m_state.memory);
        xalanc::XalanTransformer::initialize(m_state.memory);
        // Replaces the library's document() for as long as it runs (its
        // termination removes the function table).
        xalanc::XPath::installFunction(xalanc::XalanDOMString("document", m_state.memory), KeptDocumentFunction());
        m_state.transformer = new xalanc::XalanTransformer(m_state.memory);
    }

    ~XalanEngine() override {
        m_state.ForgetAll();
        delete m_state.transformer;
        m_state.transformer = nullptr;
        xalanc::XalanTransformer::terminate();
        xercesc::XMLPlatformUtils::Terminate();
        xalanc::XalanTransformer::ICUCleanUp();
    }

    int Transform(const XsltParameters& parameters, const wxString& xmlPath, const wxString& xslPath,
                  const wxString& outputPath, XsltInput input, wxString& error) override;
    size_t TransformPages(const std::vector<XsltPage>& pages, unsigned workers,
                          const std::function<void(size_t)>& pageDone, wxString& error) override;

    size_t CachedSources() const override { return m_state.sources.size(); }
    size_t CachedStylesheets() const override { return m_state.stylesheets.size(); }
    size_t KeptDocumentReads() const override { return m_state.served; }

private:
    EngineState m_state;
};

int XalanEngine::Transform(const XsltParameters& parameters, const wxString& xmlPath, const wxString& xslPath,
                           const wxString& outputPath, XsltInput input, wxString& error) {
    EngineState& impl = m_state;
    xalanc::XalanTransformer& transformer = *impl.transformer;
    SetParameters(transformer, parameters, impl.memory);

    const xalanc::XalanCompiledStylesheet* compiled = nullptr;
    const xalanc::XalanParsedSource* parsed = nullptr;
    bool ownSheet = false, ownSource = false;
    int code = 0;
    {
        std::lock_guard<std::mutex> hold(impl.lock);
        code = impl.Compile(xslPath, compiled, ownSheet);
        if (code == 0) code = impl.Parse(xmlPath, input, compiled, parsed, ownSource);
    }
    wxString writeError;
    if (code == 0) {
        Serving serving([&impl, compiled](const wxString& path) { return impl.Document(path, compiled); },
                        impl.served);
        code = TransformToFile(transformer, *parsed, compiled, outputPath, impl.memory, writeError);
    }
    std::lock_guard<std::mutex> hold(impl.lock);
    if (ownSource && parsed) transformer.destroyParsedSource(parsed);
    if (ownSheet && compiled) transformer.destroyStylesheet(compiled);
    // The output may be a stylesheet or a document kept from before.
    impl.Forget(CacheKey(outputPath));
    if (code != 0)
        error = FailureText(xmlPath, xslPath, writeError.empty() ? FromNarrow(transformer.getLastError()) : writeError);
    transformer.clearStylesheetParams();
    return code;
}

size_t XalanEngine::TransformPages(const std::vector<XsltPage>& pages, unsigned workers,
                                   const std::function<void(size_t)>& pageDone, wxString& lastError) {
    EngineState& impl = m_state;
    const size_t count = pages.size();
    if (count == 0) return 0;

    // What every page needs from the caches is looked up here, before any
    // thread starts, in the pages' order: a stylesheet or an input that
    // cannot be read fails the pages that use it when their turn comes,
    // with the text Transform would have given.
    struct Loaded {
        int code = 0;
        wxString message;  // the library's, when code is not 0
        const void* made = nullptr;
        bool owned = false;
    };
    struct Prepared {
        const Loaded* sheet = nullptr;
        const Loaded* source = nullptr;
    };
    std::map<wxString, Loaded> sheets, sources;
    std::vector<Prepared> prepared(count);
    {
        std::lock_guard<std::mutex> hold(impl.lock);
        ++impl.runs;
        for (size_t i = 0; i < count; ++i) {
            const XsltPage& page = pages[i];
            auto sheet = sheets.find(page.xsl);
            if (sheet == sheets.end()) {
                Loaded loaded;
                const xalanc::XalanCompiledStylesheet* compiled = nullptr;
                loaded.code = impl.Compile(page.xsl, compiled, loaded.owned);
                if (loaded.code != 0) loaded.message = FromNarrow(impl.transformer->getLastError());
                loaded.made = compiled;
                sheet = sheets.emplace(page.xsl, loaded).first;
            }
            prepared[i].sheet = &sheet->second;
            if (sheet->second.code != 0) continue;
            auto source = sources.find(page.xml);
            if (source == sources.end()) {
                Loaded loaded;
                const xalanc::XalanParsedSource* parsed = nullptr;
                loaded.code = impl.Parse(page.xml, XsltInput::Keep,
                                         static_cast<const xalanc::XalanCompiledStylesheet*>(sheet->second.made),
                                         parsed, loaded.owned);
                if (loaded.code != 0) loaded.message = FromNarrow(impl.transformer->getLastError());
                loaded.made = parsed;
                source = sources.emplace(page.xml, loaded).first;
            }
            prepared[i].source = &source->second;
        }
    }

    // Each page's outcome, reported to the calling thread.
    struct Outcome {
        bool finished = false;
        int code = 0;
        wxString error;
    };
    std::vector<Outcome> outcomes(count);
    std::mutex outcomeLock;
    std::condition_variable outcomeReady;
    std::atomic<size_t> next{0};
    // The first failing page known so far: no page after it is started.
    std::atomic<size_t> firstFailure{count};

    auto makePage = [&](xalanc::XalanTransformer& transformer, size_t i, wxString& error) {
        const XsltPage& page = pages[i];
        wxString xml = page.xml;
        bool once = false;
        if (page.makeInput) {
            const wxString own = page.makeInput();
            if (!own.empty()) {
                xml = own;
                once = true;
            }
        }
        const Loaded& sheet = *prepared[i].sheet;
        if (sheet.code != 0) {
            error = FailureText(xml, page.xsl, sheet.message);
            return sheet.code;
        }
        const auto* compiled = static_cast<const xalanc::XalanCompiledStylesheet*>(sheet.made);
        const xalanc::XalanParsedSource* parsed = nullptr;
        int code = 0;
        if (once) {
            const xalanc::XSLTInputSource input(ToDom(FileUrl(xml), impl.memory), impl.memory);
            code = transformer.parseSource(input, parsed);
            if (code == 0 && !parsed) code = -1;
        } else {
            const Loaded& source = *prepared[i].source;
            if (source.code != 0) {
                error = FailureText(xml, page.xsl, source.message);
                return source.code;
            }
            parsed = static_cast<const xalanc::XalanParsedSource*>(source.made);
        }
        if (code == 0) {
            SetParameters(transformer, page.parameters, impl.memory);
            Serving serving([&impl, compiled](const wxString& path) { return impl.Document(path, compiled); },
                            impl.served);
            code = TransformToFile(transformer, *parsed, compiled, page.output, impl.memory, error);
            transformer.clearStylesheetParams();
        }
        if (code != 0)
            error = FailureText(xml, page.xsl, error.empty() ? FromNarrow(transformer.getLastError()) : error);
        if (once && parsed) transformer.destroyParsedSource(parsed);
        // The output may be a stylesheet or a document kept from before.
        const wxString written = CacheKey(page.output);
        std::lock_guard<std::mutex> hold(impl.lock);
        impl.Forget(written);
        return code;
    };

    // One transformer a thread: a transformer is not to be shared, what it
    // reads is. They are made and destroyed here, on the calling thread.
    const unsigned wanted = workers ? workers : std::max(1u, std::thread::hardware_concurrency());
    const size_t threadCount = std::min<size_t>(wanted, count);
    std::vector<std::unique_ptr<xalanc::XalanTransformer>> transformers;
    // Fewer transformers and threads than wanted when the system has no
    // more to give; the pages are made all the same.
    try {
        for (size_t t = 0; t < threadCount; ++t)
            transformers.emplace_back(new xalanc::XalanTransformer(impl.memory));
    } catch (const std::exception&) {
    }
    const auto drain = [&](size_t t) {
        xalanc::XalanTransformer& transformer = *transformers[t];
        for (;;) {
            const size_t i = next++;
            if (i >= count || i > firstFailure.load()) break;
            wxString error;
            int code = -1;
            try {
                code = makePage(transformer, i, error);
            } catch (...) {
                error = FailureText(pages[i].xml, pages[i].xsl, wxT("unexpected failure"));
            }
            if (code != 0) {
                size_t known = firstFailure.load();
                while (i < known && !firstFailure.compare_exchange_weak(known, i)) {
                }
            }
            std::lock_guard<std::mutex> hold(outcomeLock);
            outcomes[i].finished = true;
            outcomes[i].code = code;
            outcomes[i].error = error;
            outcomeReady.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 0; t < transformers.size(); ++t) {
        try {
            threads.emplace_back(drain, t);
        } catch (const std::exception&) {
            break;
        }
    }
    if (transformers.empty()) {
        // Not even one transformer: every page fails with the reason.
        for (size_t i = 0; i < count; ++i) {
            outcomes[i].finished = true;
            outcomes[i].code = -1;
            outcomes[i].error = FailureText(pages[i].xml, pages[i].xsl, wxT("not enough memory for a transformer"));
        }
    } else if (threads.empty()) {
        // No thread could be started: this one makes the pages.
        drain(0);
    }

    // The pages are reported in their order as they are finished.
    size_t written = 0;
    for (; written < count; ++written) {
        Outcome outcome;
        {
            std::unique_lock<std::mutex> hold(outcomeLock);
            outcomeReady.wait(hold, [&] { return outcomes[written].finished; });
            outcome = outcomes[written];
        }
        if (outcome.code != 0) {
            lastError = outcome.error;
            firstFailure = written;
            break;
        }
        if (pageDone) pageDone(written);
    }
    for (std::thread& thread : threads) thread.join();
    transformers.clear();

    // Pages after a failing one that were made meanwhile go again, those
    // that failed themselves too (their file was begun): the folder holds
    // what making them one after the other would have left.
    for (size_t i = written + 1; i < count; ++i)
        if (outcomes[i].finished && wxFileExists(pages[i].output)) wxRemoveFile(pages[i].output);

    std::lock_guard<std::mutex> hold(impl.lock);
    for (auto& sheet : sheets)
        if (sheet.second.owned && sheet.second.made)
            impl.DestroySheet(static_cast<const xalanc::XalanCompiledStylesheet*>(sheet.second.made));
    for (auto& source : sources)
        if (source.second.owned && source.second.made)
            impl.DestroySource(static_cast<const xalanc::XalanParsedSource*>(source.second.made));
    if (--impl.runs == 0) {
        impl.runDocuments.clear();
        impl.DestroyRetired();
    }
    return written;
}

}  // namespace

}  // namespace vostrell

// Starts the libraries; null, with their reason, when they refuse.
extern "C" __attribute__((visibility("default"))) vostrell::IXsltEngine* vostrell_create_xslt_engine(wxString* error) {
    try {
        return new vostrell::XalanEngine();
    } catch (const std::exception& e) {
        if (error) *error = wxT("The XSLT libraries could not be started: ") + vostrell::FromNarrow(e.what());
    } catch (...) {
        if (error) *error = wxT("The XSLT libraries could not be started");
    }
    return nullptr;
}
