// A started program as the generator sees it: trace log into a recording
// log, private settings and cache folders, the configuration open, the core
// facade initialised with the real project manager and generator over quiet
// services, and a main frame that records the progress lines and serves the
// placeholder picture. The catalogue model starts empty; FillSmallShop puts
// the documents' fixture shop into it.
#pragma once

#include "FakeViews.h"
#include "generator/GenerationStages.h"
#include "generator/GeneratorWindow.h"
#include "generator/WebManager.h"
#include "project/QuietProjectWindow.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vostrell {
namespace test {

// The main frame: the model's and the project's sides do nothing; the
// progress lines are kept; the skin holds the placeholder picture unless it
// is taken away.
class GeneratorFrame : public RecordingMainWindow,
                       public QuietProjectWindow,
                       public IGeneratorWindow,
                       public ISkinImageSource {
public:
    GeneratorFrame();
    bool RefreshPulse(const wxString& message) override;
    bool RefreshPulse(int steps, const wxString& message) override;
    void SetGaugeMainMessage(const wxString& message) override { mainMessage = message; }
    void SetGaugeRange(int range) override { this->range = range; }
    void EnableGaugeOkButton(bool enable) override { okEnabled = enable; }
    ISkinImageSource* GetSkinClient() override { return this; }
    bool FindSkinImage(const wxString& name, const wxImage*& picture) const override;
    bool GetSkinImage(const wxString& name, wxImage& picture) const override;

    std::vector<wxString> pulses;
    // How far each pulse moved the bar (1 for a plain pulse).
    std::vector<int> pulseSteps;
    wxString mainMessage;
    int range = -1;
    bool okEnabled = false;
    std::map<wxString, wxImage> skin;
};

// The steps around the documents: records each call and answers with the
// result the test chooses.
class RecordingStages : public IGenerationStages {
public:
    long SaveStyles(const GenerationPaths& paths) override;
    long GenerateHTMLFullShopFiles(const GenerationPaths& paths) override;
    long GenerateHTMLProductFile(const GenerationPaths& paths, int32_t categoryId,
                                 int32_t productId) override;
    long GenerateServerFiles(const GenerationPaths& paths) override;

    std::vector<wxString> calls;
    std::map<wxString, long> results;  // by step name; 0 when absent
    GenerationPaths lastPaths;

private:
    long Record(const wxString& name, const GenerationPaths& paths);
};

class GeneratorFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // The services the core facade starts with; a fixture that needs real
    // ones (the template catalogue, the XSLT transformer) puts them in.
    virtual void ChooseServices(CoreServiceProviders&) {}

    bool Logged(const wxString& text);
    wxString LogText();
    void ClearLog();

    // The small shop of the golden documents: three groups, four products
    // (two with pictures drawn here), four pages, taxes, shipping rows and
    // cards with the characters that need escaping.
    void FillSmallShop();
    // The sample shop of examples/, loaded by the project manager from a
    // copy; false when it cannot be loaded.
    bool LoadGardenShop();
    // The loaded sample shop's tulip bulbs and sunflower seeds renamed with
    // the titles of kLongCardTitles (a sentence, and a word wider than a
    // card); their group in group, the sunflower seeds' id in longWord.
    // False when they cannot be renamed.
    bool GiveCardsLongTitles(int32_t& group, int32_t& longWord);
    // The loaded sample shop's tulip bulbs, their group and the sunflower
    // seeds given the texts of kMixedDirectionTexts: the tulips' title and
    // short description, the sunflower's title, the group's name. Their
    // group in group, the tulips' id in product; false when they cannot be
    // changed.
    bool GiveTextsRightToLeftWords(int32_t& group, int32_t& product);
    // Products added to the loaded sample shop's first group, one for each
    // text of LongOptionTexts() as the second choice of its first option
    // ("Size", after "Small"); the last one's second option is named with a
    // word wider than a phone. Their ids in ids, in that order; false when
    // they cannot be added.
    bool GiveProductsLongOptions(std::vector<int32_t>& ids);
    // The loaded sample shop's "Pots & Planters" (group 3) without its two
    // products: the group stays in the shop, holding nothing. False when
    // they cannot be taken out.
    bool EmptyThePotsGroup();
    // The shop's theme set in the project manager's shop record, as the
    // shop's settings set it.
    void SetShopStyle(const wxString& style);
    // The project manager's shop record handed to the generator, with the
    // output mode of the generation.
    void HandOverShop(bool html);

    // A picture file of that size, one colour, in the fixture's picture folder.
    wxString DrawPicture(const wxString& name, int width, int height, wxBitmapType type,
                         unsigned char red = 40, unsigned char green = 120, unsigned char blue = 200);

    WebManager* web = nullptr;
    GeneratorFrame frame;
    RecordingStages stages;
    TempDir settingsDir, cacheDir, work;
    wxString pictures;  // folder of the drawn pictures

private:
    std::unique_ptr<ScopedEnv> m_configEnv, m_cacheEnv;
    std::unique_ptr<ScopedRecordingLog> m_log;
};

// A product filled in and published, with the title and price (hundredths)
// given.
ProductData CompleteProduct(const wxString& title, int64_t price);

// Product titles too long for a product card: a sentence of more than three
// of its lines, and one with a word wider than the card (the sunflower's).
extern const wxChar* const kLongCardTitles[2];

// Texts of an option's choices that a phone's screen cannot show on one
// line: sentences of 30, 40, 50, 60 and 171 characters, words without a
// break of 87 and 171, and 20 wide capitals.
std::vector<wxString> LongOptionTexts();
// The name of an option that is one word wider than a phone.
extern const wxChar* const kLongOptionName;

// Texts that read left to right with Hebrew or Arabic words in them, a number
// after or between them (UTF-8).
extern const char* const kMixedDirectionTexts[4];

// The shop pages checked by check_pages.py against the files of site: pages
// are file names in the site or paths of their own. With the Nu HTML checker
// too when withChecker (its jar from install-deps.sh, or $VOSTRELL_VNU_JAR;
// a missing jar fails the check), one web service of it for the whole test
// program. The report, empty when all is well.
wxString CheckPages(const wxString& site, const wxArrayString& pages, bool withChecker);

// Runs a command to its end: its exit code, and what it printed (standard
// output, then standard error) in text.
long RunCollecting(const wxString& command, wxString& text);

// Every file below folder (relative path with '/') with its bytes.
std::map<wxString, std::string> ReadTree(const wxString& folder);
// Every folder below folder, relative.
std::vector<wxString> FolderList(const wxString& folder);

}  // namespace test
}  // namespace vostrell
