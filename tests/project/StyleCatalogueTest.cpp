// The template catalogue: archives built by the tests, their descriptors,
// the version rule and its warnings, rescans, look-ups and deletion.
#include "ProjectFixture.h"

#include "foundation/MoneyHelpers.h"
#include "model/LanguageManager.h"
#include "project/StyleManager.h"

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <clocale>
#include <cstring>
#include <utility>

using namespace vostrell;
using namespace vostrell::test;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string Png(int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 120, 200);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

bool WriteArchive(const wxString& path, const Entries& entries) {
    wxFFileOutputStream file(path);
    if (!file.IsOk()) return false;
    wxZipOutputStream zip(file);
    for (const auto& entry : entries) {
        zip.PutNextEntry(wxString::FromUTF8(entry.first.c_str()));
        zip.Write(entry.second.data(), entry.second.size());
    }
    return zip.Close() && file.Close();
}

std::string App(const std::string& version) {
    return "<application><name>Vostrell</name><version>" + version + "</version></application>";
}

std::string Base(const std::string& name, const std::string& baseName, const std::string& more = "") {
    return "<basestyle><name>" + name + "</name><basename>" + baseName + "</basename>" + more +
           "</basestyle>";
}

std::string Descriptor(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>" + body + "</root>";
}

class StyleCatalogueTest : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        themes = data.File(wxT("themes"));
        ASSERT_TRUE(wxMkdir(themes));
        m_dataEnv.reset(new ScopedEnv(wxT("VOSTRELL_DATA_DIR"), data.Path()));
        CCore::GetInstance()->SetOwnerQuestions(&questions);
        sm = StyleManager::GetInstance();
    }
    void TearDown() override {
        delete StyleManager::GetInstance();
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        m_dataEnv.reset();
        ProjectFixture::TearDown();
    }
    // One archive in the templates folder holding a descriptor and more.
    void Archive(const wxString& fileName, const std::string& body, Entries more = {}) {
        more.insert(more.begin(), std::make_pair(std::string("descriptor.xml"), Descriptor(body)));
        ASSERT_TRUE(WriteArchive(themes + wxT("/") + fileName, more));
    }
    void OneStyle(const wxString& fileName, const std::string& name, const std::string& version) {
        Archive(fileName, App(version) + Base(name, name + "Base"));
    }
    // Every style's name in list order, valid or not.
    std::vector<wxString> Names() {
        std::vector<wxString> names;
        for (int i = 0; i < sm->GetStylesCount(); ++i) {
            StyleInfo style;
            names.push_back(sm->GetStyle(i, style) == 0 ? style.name : wxString(wxT("(invalid)")));
        }
        return names;
    }
    StyleInfo At(int n) {
        StyleInfo style;
        EXPECT_EQ(0L, sm->GetStyle(n, style));
        return style;
    }
    void EmptyThemes() {
        for (const wchar_t* name : {L"a.vlt", L"b.vlt", L"c.vlt"}) wxRemoveFile(themes + wxT("/") + name);
    }

    TempDir data;
    wxString themes;
    std::unique_ptr<ScopedEnv> m_dataEnv;
    RecordingQuestions questions;
    StyleManager* sm = nullptr;
};

TEST_F(StyleCatalogueTest, VersionRuleDecidesStartUpAndWarnings) {
    struct Case {
        const char* name;
        std::vector<std::string> versions;  // one archive each: a.vlt, b.vlt, c.vlt
        long result;
        int warnings;
        bool newer;
        std::vector<wxString> fetchable;
    };
    const Case cases[] = {
        {"only 1.5", {"1.5"}, 0, 0, false, {wxT("S0")}},
        {"only 1.4 stops", {"1.4"}, RESULT_FAILED, 0, false, {wxT("(invalid)")}},
        {"1.5 and 1.4 warn older", {"1.5", "1.4"}, 0, 1, false, {wxT("S0"), wxT("(invalid)")}},
        {"newer wins", {"2.0", "1.0", "1.5"}, 0, 1, true, {wxT("(invalid)"), wxT("(invalid)"), wxT("S2")}},
        {"no valid style, no dialog", {"2.0", "1.0"}, RESULT_FAILED, 0, false, {wxT("(invalid)"), wxT("(invalid)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyThemes();
        for (size_t i = 0; i < c.versions.size(); ++i)
            OneStyle(wxString::Format(wxT("%c.vlt"), char('a' + i)), "S" + std::to_string(i), c.versions[i]);
        questions.warnings.clear();
        ClearLog();
        EXPECT_EQ(c.result, sm->Init());
        EXPECT_EQ(c.fetchable, Names());
        ASSERT_EQ(size_t(c.warnings), questions.warnings.size());
        if (c.result < 0) {
            EXPECT_TRUE(Logged(wxT("None of the templates has a valid version")));
        }
        if (c.warnings) {
            const WarningRequest& w = questions.warnings[0];
            EXPECT_EQ(c.newer, w.message.Contains(wxT("newer version")));
            EXPECT_EQ(wxT("Warning"), w.caption);
            EXPECT_EQ(wxT("OK"), w.yesLabel);
            EXPECT_FALSE(w.showNo);
            EXPECT_EQ(wxString(kTemplateDownloadUrl), w.hyperlinkUrl);
            EXPECT_EQ(wxPoint(30, 90), w.hyperlinkPosition);
        }
        wxString name = wxT("untouched");
        EXPECT_EQ(0L, sm->GetDefaultStyleName(name));
        if (c.result == 0) {
            EXPECT_EQ(c.fetchable[c.versions.size() == 3 ? 2 : 0], name);
        } else {
            EXPECT_EQ(wxT("untouched"), name);
        }
    }
}

TEST_F(StyleCatalogueTest, VersionTexts) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {{"1.5", true},   {"1.50", true},  {" 1.5 ", true}, {"1.5a", false},
                          {"", false},     {"1,5", true},   {"1,50", true},  {"1,5.0", false}, {"1.5,0", false},  {"1.4", false},  {"0x1.8p0", false},
                          {"inf", false},  {"2.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EmptyThemes();
        OneStyle(wxT("a.vlt"), "Only", c.text);
        sm->Init();
        ASSERT_EQ(1, sm->GetStylesCount());
        StyleInfo style;
        EXPECT_EQ(c.valid ? 0L : long(RESULT_BAD_PARAMS), sm->GetStyle(0, style));
    }
}

// The program reads its themes before the language manager takes the decimal
// character from the regional settings: a theme's version must mean the same
// on either side of that moment, and on every machine.
TEST_F(StyleCatalogueTest, VersionReadsTheSameUnderEveryRegionalSetting) {
    const std::string numericBefore = setlocale(LC_NUMERIC, nullptr);
    OneStyle(wxT("a.vlt"), "Point", "1.5");
    Archive(wxT("b.vlt"), App(" 1,5 ") + Base("Comma", "CommaBase"));
    const wchar_t* const regions[] = {L"C.UTF-8", L"en_US.UTF-8", L"de_DE.UTF-8", L"es_ES.UTF-8",
                                      L"fr_FR.UTF-8"};
    for (const wchar_t* region : regions) {
        SCOPED_TRACE(wxString(region).utf8_str().data());
        ScopedEnv regional(wxT("LC_ALL"), region);
        delete CLanguageManager::GetInstance();
        // Loaded before the regional settings are known, as at start...
        ASSERT_EQ(0L, sm->Init());
        ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(data.File(wxT("Languages")), wxString(), nullptr));
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "loaded before" : "loaded after");
            StyleInfo style;
            EXPECT_EQ(0L, sm->GetStyle(wxT("Point"), style));
            EXPECT_EQ(wxT("1.5"), style.appVersion);
            EXPECT_EQ(0L, sm->GetStyle(wxT("Comma"), style));
            EXPECT_EQ(wxT("1.5"), style.appVersion);
            wxString name;
            EXPECT_EQ(0L, sm->GetDefaultStyleName(name));
            EXPECT_EQ(wxT("Point"), name);
            int state = 7;
            EXPECT_EQ(0L, sm->CheckTemplatesVersion(state));
            EXPECT_EQ(0, state);
            // ... and again once they are.
            ASSERT_EQ(0L, sm->Init());
        }
        EXPECT_TRUE(questions.warnings.empty());
        EXPECT_EQ(numericBefore, std::string(setlocale(LC_NUMERIC, nullptr)));
    }
    delete CLanguageManager::GetInstance();
}

TEST_F(StyleCatalogueTest, ArchiveNamesAndTheirRealFiles) {
    OneStyle(wxT("Blue.vlt"), "Blue", "1.5");
    OneStyle(wxT("Red.VLT"), "Red", "1.5");
    ASSERT_EQ(0L, sm->Init());
    ASSERT_EQ(1, sm->GetStylesCount());
    const StyleInfo blue = At(0);
    EXPECT_EQ(wxT("blue.vlt"), blue.archiveName);
    EXPECT_EQ(wxT("Blue.vlt"), blue.archiveFile);

    EXPECT_EQ(long(RESULT_FAILED), sm->DeleteStyle(wxT("Nobody")));
    ASSERT_EQ(0L, sm->DeleteStyle(wxT("Blue")));
    EXPECT_FALSE(wxFileExists(themes + wxT("/Blue.vlt")));
    EXPECT_EQ(1, sm->GetStylesCount());  // until the rescan
    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ(0, sm->GetStylesCount());
    EXPECT_EQ(long(RESULT_REMOVE_FAILED), [&] {
        OneStyle(wxT("Green.vlt"), "Green", "1.5");
        sm->RefreshStyles();
        wxRemoveFile(themes + wxT("/Green.vlt"));
        return sm->DeleteStyle(wxT("Green"));
    }());
    EXPECT_TRUE(Logged(wxT("Couldn't remove") + themes + wxT("/Green.vlt")));
}

TEST_F(StyleCatalogueTest, VariationsPrecedeTheirBaseAndInheritFromIt) {
    const std::string base =
        "<imagepreview>p.png</imagepreview><detailimagepreview>d.png</detailimagepreview>"
        "<cartimagepreview>c.png</cartimagepreview>"
        "<group>g.xsl</group><detail>det.xsl</detail><home>h.xsl</home><categorypage>cp.xsl</categorypage>"
        "<cart>cart.xsl</cart><staticpage>s.xsl</staticpage><ppfinal>ppf.xsl</ppfinal>"
        "<ppdetail>ppd.xsl</ppdetail><relatedzip>files</relatedzip><previewzip>prev</previewzip>"
        "<logoimage>logo.png</logoimage><thumbsize><x>90</x><y>70</y></thumbsize>"
        "<logosize><x>200</x><y>50</y></logosize>"
        "<variations>"
        "<style><name>A</name></style>"
        "<style><name>B</name><home>bh.xsl</home><group/><cartimagepreview>c2.png</cartimagepreview>"
        "<thumbsize><x>80</x></thumbsize></style>"
        "</variations>"
        "<home>late.xsl</home>";
    Archive(wxT("a.vlt"), App("1.5") + Base("Base", "Sea", base),
            {{"p.png", Png(40, 30)}, {"d.png", Png(40, 30)}, {"c.png", Png(40, 30)}, {"c2.png", Png(10, 10)}});
    ASSERT_EQ(0L, sm->Init());
    ASSERT_EQ((std::vector<wxString>{wxT("A"), wxT("B"), wxT("Base")}), Names());

    const StyleInfo a = At(0), b = At(1), root = At(2);
    EXPECT_EQ(wxT("h.xsl"), a.homeFile);  // the base as read before its variations
    EXPECT_EQ(wxT("late.xsl"), root.homeFile);
    EXPECT_EQ(wxT("Sea"), a.baseName);
    EXPECT_EQ(wxT("cp.xsl"), a.categoryPageFile);
    EXPECT_EQ(wxT("ppd.xsl"), a.ppDetailFile);
    EXPECT_EQ(wxT("files"), a.relatedZip);
    EXPECT_EQ(wxT("prev"), a.previewZip);
    EXPECT_EQ(90, a.thumbWidth);
    EXPECT_EQ(70, a.thumbHeight);
    EXPECT_EQ(200, a.logoWidth);
    EXPECT_EQ(50, a.logoHeight);
    EXPECT_TRUE(a.logoImage.empty());  // never inherited
    EXPECT_EQ(wxT("logo.png"), root.logoImage);
    // The pictures are inherited, their entry names are not.
    EXPECT_TRUE(a.imagePreview.IsOk());
    EXPECT_EQ(wxSize(320, 200), a.imagePreview.GetSize());
    EXPECT_TRUE(a.detailImagePreview.IsOk());
    EXPECT_TRUE(a.imagePreviewFile.empty());
    EXPECT_EQ(wxT("Vostrell"), a.appName);

    EXPECT_EQ(wxT("bh.xsl"), b.homeFile);
    EXPECT_EQ(wxT("cp.xsl"), b.categoryPageFile);
    EXPECT_EQ(wxT("g.xsl"), b.groupFile);  // an empty element lets the base's value through
    EXPECT_EQ(80, b.thumbWidth);
    EXPECT_EQ(-1, b.thumbHeight);
    EXPECT_TRUE(b.cartImagePreview.IsOk());
    EXPECT_FALSE(b.imagePreview.IsOk());  // only its own cart picture
    EXPECT_FALSE(b.detailImagePreview.IsOk());
}

TEST_F(StyleCatalogueTest, SizesAndPreviewPictures) {
    Archive(wxT("a.vlt"),
            App("1.5") + Base("Empty", "X", "<thumbsize/><logosize><y>abc</y></logosize>") +
                Base("Plain", "X") +
                Base("Pictures", "X", "<imagepreview>img/PREVIEW.PNG</imagepreview><detailimagepreview>anim.gif</detailimagepreview>"),
            {{"img/PREVIEW.PNG", Png(64, 48)}, {"anim.gif", "GIF89a"}});
    ASSERT_EQ(0L, sm->Init());
    const StyleInfo empty = At(0), plain = At(1), pictures = At(2);
    EXPECT_EQ(-1, empty.thumbWidth);
    EXPECT_EQ(-1, empty.thumbHeight);
    EXPECT_EQ(-1, empty.logoWidth);
    EXPECT_EQ(0, empty.logoHeight);
    EXPECT_EQ(100, plain.thumbWidth);
    EXPECT_EQ(100, plain.thumbHeight);
    EXPECT_EQ(128, plain.logoWidth);
    EXPECT_EQ(wxSize(320, 200), pictures.imagePreview.GetSize());
    EXPECT_EQ(wxT("anim.gif"), pictures.detailImagePreviewFile);
    EXPECT_FALSE(pictures.detailImagePreview.IsOk());
    EXPECT_TRUE(Logged(wxT("Couldn't load the theme preview: anim.gif")));
}

// The pictures only the themes page shows are not decoded while the program
// starts, nor for the generator and the project files; the first copy with
// pictures decodes them, once.
TEST_F(StyleCatalogueTest, PreviewPicturesAreDecodedOnlyWhenAskedFor) {
    Archive(wxT("a.vlt"),
            App("1.5") + Base("Pictures", "X",
                              "<imagepreview>p.png</imagepreview><cartimagepreview>broken.png</cartimagepreview>"),
            {{"p.png", Png(64, 48)}, {"broken.png", "not a picture"}});
    const wxString failure = wxT("Couldn't load the theme preview: broken.png");
    ClearLog();
    ASSERT_EQ(0L, sm->Init());
    EXPECT_FALSE(Logged(failure)) << "decoded at start";

    StyleInfo plain;
    ASSERT_EQ(0L, sm->GetStyle(wxString(wxT("Pictures")), plain, false));
    EXPECT_FALSE(plain.imagePreview.IsOk());
    EXPECT_EQ(wxT("p.png"), plain.imagePreviewFile);
    EXPECT_EQ(wxT("broken.png"), plain.cartImagePreviewFile);
    EXPECT_FALSE(Logged(failure)) << "decoded for a caller that needs no pictures";

    const StyleInfo shown = At(0);
    EXPECT_EQ(wxSize(320, 200), shown.imagePreview.GetSize());
    EXPECT_FALSE(shown.cartImagePreview.IsOk());
    EXPECT_FALSE(shown.detailImagePreview.IsOk());
    EXPECT_TRUE(Logged(failure));

    ClearLog();
    const StyleInfo again = At(0);
    EXPECT_TRUE(again.imagePreview.IsOk());
    EXPECT_FALSE(Logged(failure)) << "decoded a second time";
}

TEST_F(StyleCatalogueTest, ApplicationAfterTheBaseStyleLeavesItWithoutVersion) {
    Archive(wxT("a.vlt"), Base("Early", "X") + App("1.5") + Base("Late", "Y"));
    ASSERT_EQ(0L, sm->Init());
    EXPECT_EQ((std::vector<wxString>{wxT("(invalid)"), wxT("Late")}), Names());
    EXPECT_TRUE(Logged(wxT("The style has not a valid version: Early")));
}

TEST_F(StyleCatalogueTest, BrokenArchivesAreSkippedAndTriedAgain) {
    OneStyle(wxT("good.vlt"), "Good", "1.5");
    ASSERT_TRUE(WriteArchive(themes + wxT("/nodesc.vlt"), {{"other.xml", "<root/>"}}));
    ASSERT_TRUE(WriteArchive(themes + wxT("/wrongroot.vlt"), {{"descriptor.xml", "<styles/>"}}));
    ASSERT_TRUE(WriteArchive(themes + wxT("/bad.vlt"), {{"descriptor.xml", "<root><basestyle>"}}));
    ASSERT_TRUE(WriteFile(themes + wxT("/nozip.vlt"), "not a zip file"));
    ASSERT_EQ(0L, sm->Init());
    EXPECT_EQ((std::vector<wxString>{wxT("Good")}), Names());
    EXPECT_TRUE(Logged(wxT("Failed getting length of the descriptor file")));
    EXPECT_TRUE(Logged(wxT("This xml is not properly formated (node is not named root):") + themes + wxT("/wrongroot.vlt")));
    EXPECT_TRUE(Logged(wxT("StyleManager::LoadStyleFile -> Cannot load the xml:") + themes + wxT("/bad.vlt")));

    // Repaired, it is picked up by the next rescan.
    Archive(wxT("bad.vlt"), App("1.5") + Base("Fixed", "F"));
    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ((std::vector<wxString>{wxT("Good"), wxT("Fixed")}), Names());
}

// An archive replaced by a broken one loses its styles at the next rescan;
// rescans after that change nothing while it stays broken, and say so.
TEST_F(StyleCatalogueTest, AnArchiveThatBreaksIsDroppedOnceAndTriedAgain) {
    OneStyle(wxT("a.vlt"), "Kept", "1.5");
    OneStyle(wxT("b.vlt"), "Breaks", "1.5");
    ASSERT_EQ(0L, sm->Init());
    ASSERT_TRUE(WriteFile(themes + wxT("/b.vlt"), "no longer a zip file"));
    wxFileName broken(themes + wxT("/b.vlt"));
    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(1);
    ASSERT_TRUE(broken.SetTimes(&later, &later, nullptr));

    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ((std::vector<wxString>{wxT("Kept")}), Names());
    ClearLog();
    EXPECT_FALSE(sm->RefreshStyles());
    EXPECT_TRUE(Logged(wxT("Failed getting length of the descriptor file")));  // tried again
    EXPECT_EQ((std::vector<wxString>{wxT("Kept")}), Names());

    // Repaired, it comes back.
    OneStyle(wxT("b.vlt"), "Breaks", "1.5");
    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ((std::vector<wxString>{wxT("Kept"), wxT("Breaks")}), Names());
}

TEST_F(StyleCatalogueTest, TwoArchivesWithTheSameStyleName) {
    Archive(wxT("a.vlt"), App("1.5") + Base("Blue", "Sea"));
    Archive(wxT("b.vlt"), App("1.5") + Base("Blue", "Sky"));
    ASSERT_EQ(0L, sm->Init());
    EXPECT_EQ((std::vector<wxString>{wxT("Blue (Sea)"), wxT("Blue")}), Names());
    StyleInfo style;
    ASSERT_EQ(0L, sm->GetStyle(wxString(wxT("Blue")), style));
    EXPECT_EQ(wxT("Sky"), style.baseName);
    EXPECT_EQ(long(RESULT_FAILED), sm->GetStyle(wxString(wxT("Purple")), style));
    EXPECT_TRUE(Logged(wxT("Couldn't find the style name defined for the project: Purple")));
}

TEST_F(StyleCatalogueTest, LookUpByNamePassesOverAnInvalidHolder) {
    OneStyle(wxT("z.vlt"), "Other", "1.5");
    ASSERT_EQ(0L, sm->Init());
    // A rescan leaves equal names as they are.
    OneStyle(wxT("a.vlt"), "Green", "1.4");
    OneStyle(wxT("b.vlt"), "Green", "1.5");
    ASSERT_TRUE(sm->RefreshStyles());
    StyleInfo style;
    ASSERT_EQ(0L, sm->GetStyle(wxString(wxT("Green")), style));
    EXPECT_EQ(wxT("b.vlt"), style.archiveName);
}

TEST_F(StyleCatalogueTest, RescanFollowsChangedNewAndVanishedArchives) {
    OneStyle(wxT("a.vlt"), "First", "1.5");
    OneStyle(wxT("b.vlt"), "Second", "1.5");
    ASSERT_EQ(0L, sm->Init());
    EXPECT_FALSE(sm->RefreshStyles());

    // Touched: its styles move to the end, with one progress step.
    wxFileName first(themes + wxT("/a.vlt"));
    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(1);
    ASSERT_TRUE(first.SetTimes(&later, &later, nullptr));
    frame.calls.clear();
    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ((std::vector<wxString>{wxT("Second"), wxT("First")}), Names());
    EXPECT_EQ((std::vector<wxString>{wxT("RefreshPulse Loading a")}), frame.calls);

    OneStyle(wxT("c.vlt"), "Third", "1.5");
    ASSERT_TRUE(wxRemoveFile(themes + wxT("/b.vlt")));
    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ((std::vector<wxString>{wxT("First"), wxT("Third")}), Names());
    EXPECT_FALSE(sm->RefreshStyles());
}

TEST_F(StyleCatalogueTest, LanguageChoosesItsOwnTemplatesFolderWhenItExists) {
    OneStyle(wxT("a.vlt"), "Theme", "1.5");
    ASSERT_TRUE(wxMkdir(data.File(wxT("styles_de"))));
    ASSERT_TRUE(WriteArchive(data.File(wxT("styles_de/a.vlt")),
                             {{"descriptor.xml", Descriptor(App("1.5") + Base("Deutsch", "D"))}}));
    struct Case {
        const wchar_t* language;
        const wchar_t* style;
    };
    // No "styles_es": Spanish falls back to "themes".
    const Case cases[] = {{L"German", L"Deutsch"}, {L"Spanish", L"Theme"}, {L"English", L"Theme"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.language).utf8_str().data());
        ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(data.File(wxT("Languages")), c.language, nullptr));
        ASSERT_EQ(0L, sm->Init());
        EXPECT_EQ((std::vector<wxString>{c.style}), Names());
    }
    // A rescan after a language change reads the new folder.
    ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(data.File(wxT("Languages")), wxT("German"), nullptr));
    EXPECT_TRUE(sm->RefreshStyles());
    EXPECT_EQ((std::vector<wxString>{wxT("Deutsch")}), Names());
}

TEST_F(StyleCatalogueTest, MissingTemplatesFolderStopsStartUp) {
    ASSERT_TRUE(wxRmdir(themes));
    EXPECT_EQ(long(RESULT_FAILED), sm->Init());
    EXPECT_TRUE(Logged(wxT("StyleManager::LoadStyles -> The directory styles doesn't exist: ") + themes));
    EXPECT_TRUE(questions.warnings.empty());
}

TEST_F(StyleCatalogueTest, OperationsRefuseBeforeInit) {
    StyleInfo style;
    wxString name;
    int state = 0;
    EXPECT_FALSE(sm->RefreshStyles());
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), sm->GetStyle(0, style));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), sm->GetDefaultStyleName(name));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), sm->CheckTemplatesVersion(state));
    EXPECT_EQ(long(RESULT_NOT_INITIALIZED), sm->LoadStyleFile(themes + wxT("/a.vlt")));
}

}  // namespace

namespace {

// The shipped themes as the build packed them for each language.
class ShippedThemePreviewsTest : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        CCore::GetInstance()->SetOwnerQuestions(&questions);
    }
    void TearDown() override {
        delete StyleManager::GetInstance();
        CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), wxT("English"), nullptr);
        CCore::GetInstance()->SetOwnerQuestions(nullptr);
        ProjectFixture::TearDown();
    }
    RecordingQuestions questions;
};

// A German or Spanish interface shows the themes' previews made in its
// language (German or Spanish texts, euros), each the picture of the theme's
// sources for that language.
TEST_F(ShippedThemePreviewsTest, EachLanguageCatalogueCarriesThePreviewsOfItsLanguage) {
    const struct {
        const wchar_t* language;
        const wchar_t* folder;  // of the pictures in a theme's sources
    } languages[] = {{L"English", L"previews"}, {L"German", L"lang/previews-de"}, {L"Spanish", L"lang/previews-es"}};
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
    };
    StyleManager* sm = StyleManager::GetInstance();
    for (const auto& l : languages) {
        SCOPED_TRACE(wxString(l.language).utf8_string());
        ASSERT_EQ(0L, CLanguageManager::GetInstance()->Init(DataDir() + wxT("/Languages"), l.language, nullptr));
        ASSERT_EQ(0L, sm->Init());
        for (const wxChar* theme : {wxT("Meadow"), wxT("Harbour")}) {
            SCOPED_TRACE(wxString(theme).utf8_string());
            StyleInfo style;
            ASSERT_EQ(0L, sm->GetStyle(theme, style, true));
            const wxString sources = SourceDir() + wxT("/data/theme-sources/") + theme + wxT("/");
            const struct {
                const wxImage& shown;
                const wxChar* file;
            } pictures[] = {{style.imagePreview, wxT("home.png")},
                            {style.detailImagePreview, wxT("product.png")},
                            {style.cartImagePreview, wxT("cart.png")}};
            for (const auto& p : pictures) {
                const wxImage made = wxImage(sources + l.folder + wxT("/") + p.file, wxBITMAP_TYPE_PNG);
                ASSERT_TRUE(made.IsOk()) << p.file;
                EXPECT_EQ(wxSize(640, 400), made.GetSize()) << p.file;
                EXPECT_TRUE(same(made.Scale(320, 200), p.shown)) << p.file;
                // Not the English picture in another language's catalogue.
                if (wxString(l.language) != wxT("English")) {
                    const wxImage english(sources + wxT("previews/") + p.file, wxBITMAP_TYPE_PNG);
                    EXPECT_FALSE(same(english.Scale(320, 200), p.shown)) << p.file;
                }
            }
        }
        sm->Done();
    }
}

}  // namespace
