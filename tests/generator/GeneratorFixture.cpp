#include "GeneratorFixture.h"

#include <wx/palette.h>
#include <wx/utils.h>

#include "foundation/Platform.h"
#include "foundation/Trace.h"
#include "foundation/UndoRedoManager.h"
#include "model/CategoriesManager.h"
#include "model/Core.h"
#include "model/PagesManager.h"
#include "model/ProductManager.h"
#include "project/ProjectManager.h"
#include "project/QuietServices.h"
#include "settings/ConfigVLO.h"
#include "settings/DataBaseManager.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vostrell {
namespace test {

// ---- Frame and stages -------------------------------------------------------

GeneratorFrame::GeneratorFrame() {
    wxImage placeholder(40, 30);
    placeholder.SetRGB(wxRect(0, 0, 40, 30), 200, 200, 200);
    skin[wxT("NoImageLarge.png")] = placeholder;
}

bool GeneratorFrame::RefreshPulse(const wxString& message) { return RefreshPulse(1, message); }

bool GeneratorFrame::RefreshPulse(int steps, const wxString& message) {
    pulses.push_back(message);
    pulseSteps.push_back(steps);
    return true;
}

bool GeneratorFrame::FindSkinImage(const wxString& name, const wxImage*& picture) const {
    const auto found = skin.find(name);
    if (found == skin.end()) return false;
    picture = &found->second;
    return true;
}

bool GeneratorFrame::GetSkinImage(const wxString& name, wxImage& picture) const {
    const wxImage* found = nullptr;
    if (!FindSkinImage(name, found)) return false;
    picture = *found;
    return true;
}

long RecordingStages::Record(const wxString& name, const GenerationPaths& paths) {
    calls.push_back(name);
    lastPaths = paths;
    const auto found = results.find(name);
    return found == results.end() ? 0 : found->second;
}

long RecordingStages::SaveStyles(const GenerationPaths& paths) { return Record(wxT("SaveStyles"), paths); }
long RecordingStages::GenerateHTMLFullShopFiles(const GenerationPaths& paths) {
    return Record(wxT("GenerateHTMLFullShopFiles"), paths);
}
long RecordingStages::GenerateHTMLProductFile(const GenerationPaths& paths, int32_t categoryId,
                                              int32_t productId) {
    return Record(wxString::Format(wxT("GenerateHTMLProductFile(%d,%d)"), int(categoryId), int(productId)), paths);
}
long RecordingStages::GenerateServerFiles(const GenerationPaths& paths) {
    return Record(wxT("GenerateServerFiles"), paths);
}

// ---- Fixture ------------------------------------------------------------------

void GeneratorFixture::SetUpTestSuite() {
    platform::SetKeyStateProvider([] { return platform::KeyState{}; });
    TraceSystem::GetInstance()->Start(wxT("Tambrel Vostrell"), wxString());
}

void GeneratorFixture::TearDownTestSuite() {
    TraceSystem::GetInstance()->Stop();
    platform::SetKeyStateProvider({});
}

void GeneratorFixture::SetUp() {
    m_log.reset(new ScopedRecordingLog);
    m_configEnv.reset(new ScopedEnv(wxT("XDG_CONFIG_HOME"), settingsDir.Path()));
    m_cacheEnv.reset(new ScopedEnv(wxT("XDG_CACHE_HOME"), cacheDir.Path()));
    ASSERT_TRUE(ConfigVLO::GetInstance()->Init());
    CCore* core = CCore::GetInstance();
    CoreServiceProviders providers = QuietProviders(true);
    providers.webManager = [] { return WebManager::GetInstance(); };
    ChooseServices(providers);
    core->SetServiceProviders(providers);
    ASSERT_EQ(0L, core->Init());
    ASSERT_EQ(0L, core->SetInterfacePointer(&frame));
    CUndoRedoManager::GetInstance()->Init(nullptr, [](void*) {});
    web = WebManager::GetInstance();
    ASSERT_TRUE(web->IsInitialized());
    web->SetGenerationStages(&stages);
    web->SetClock([] { return wxDateTime(1, wxDateTime::Jun, 2026, 12, 0, 0); });
    pictures = work.File(wxT("pictures"));
    wxFileName::Mkdir(pictures, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

void GeneratorFixture::TearDown() {
    if (WebManager* existing = WebManager::GetInstance()) {
        existing->SetGenerationStages(nullptr);
        existing->SetClock({});
    }
    delete CUndoRedoManager::GetInstance();
    delete CCore::GetInstance();  // deletes the generator and the project manager
    ConfigVLO::DestroyInstance();
    CDataBaseManager::DestroyInstance();
    m_cacheEnv.reset();
    m_configEnv.reset();
    m_log.reset();
}

bool GeneratorFixture::Logged(const wxString& text) {
    wxLog::FlushActive();
    return m_log->Log().Contains(text);
}

wxString GeneratorFixture::LogText() {
    wxLog::FlushActive();
    wxString text;
    for (const wxString& line : m_log->Log().Texts()) text += line + wxT("\n");
    return text;
}

void GeneratorFixture::ClearLog() {
    wxLog::FlushActive();
    m_log->Log().Clear();
}

wxString GeneratorFixture::DrawPicture(const wxString& name, int width, int height, wxBitmapType type,
                                       unsigned char red, unsigned char green, unsigned char blue) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    // A stripe, so a scaled or shifted copy differs from the original.
    image.SetRGB(wxRect(0, 0, width, std::max(1, height / 4)), 250, 220, 30);
    const wxString path = pictures + wxT("/") + name;
    if (type == wxBITMAP_TYPE_GIF) {
        // GIF holds a palette: the picture's two colours.
        unsigned char reds[] = {red, 250}, greens[] = {green, 220}, blues[] = {blue, 30};
        image.SetPalette(wxPalette(2, reds, greens, blues));
    }
    EXPECT_TRUE(image.SaveFile(path, type)) << path;
    return path;
}

void GeneratorFixture::SetShopStyle(const wxString& style) {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    store.style = style;
    ProjectManager::GetInstance()->SetProject(store);
}

void GeneratorFixture::HandOverShop(bool html) {
    StoreData store;
    ProjectManager::GetInstance()->GetProject(store);
    ASSERT_EQ(0L, web->SetProject(store));
    web->GetShop().outputMode = html ? wxT("html") : wxT("php");
}

ProductData CompleteProduct(const wxString& title, int64_t price) {
    ProductData p;
    p.mainHeader = title;
    p.mainHeaderIsSet = true;
    p.secondaryHeader = wxT("Short");
    p.secondaryHeaderIsSet = true;
    p.price = price;
    p.yourPrice = price;
    p.priceIsSet = true;
    p.status = PRODUCT_STATUS_POPULATED;
    p.previousStatus = PRODUCT_STATUS_SEMIPOPULATED;
    p.flags = PRODUCT_FLAG_UPLOAD;
    p.weightUnits = wxT("lbs");
    p.tax = wxT("Merchandise");
    return p;
}

namespace {

CategoryData Group(const wxString& label, bool labelSet, bool upload) {
    CategoryData c;
    c.label = label;
    c.labelIsSet = labelSet;
    c.upload = upload;
    return c;
}

DecimalValue Rate(int64_t value, int32_t digits) {
    DecimalValue rate;
    rate.value = value;
    rate.digits = digits;
    return rate;
}

}  // namespace

void GeneratorFixture::FillSmallShop() {
    StoreData store;
    store.name = wxT("Tom's Garden & Tools");
    store.currency = 0;
    store.keywords = wxT("garden; tools");
    store.description = wxT("Plants <and> tools");
    store.headerText = wxT("Fresh \"every\" day");
    store.footer = wxT("<p>Footer ]]> with a section end</p>");
    store.homePageOption = 2;
    store.website = wxT("http://shop.example/?a=1&b=2");
    store.shopPageOption = 0;
    store.shopPageListItems = 0;
    store.categoryPageOption = 1;
    store.navigateStayOnPage = true;
    store.hostingProvider = wxT("Other");
    store.locations = {wxT("Europe"), wxT("Atlantis"), wxT("International")};
    store.taxes.clear();
    store.taxes[wxT("Europe")][wxT("Merchandise")] = Rate(190000, 4);
    store.taxes[wxT("Europe")][wxT("\"Plants\"")] = Rate(70000, 4);
    store.taxes[wxT("International")][wxT("Merchandise")] = Rate(0, 4);
    store.shippingTaxes.clear();
    store.shippingTaxes[wxT("Europe")] = Rate(1900, 2);
    store.defaultShippingName = wxT("Normal Shipping");
    store.defaultShipAmount = 5;
    store.extraShippings = {{wxT("Express & fast"), 1500, 0}, {wxEmptyString, 700, 1}, {wxT("Refund"), -5, 1}};
    store.creditCards[1].accepted = true;  // MasterCard
    store.creditCards[0].accepted = true;  // Visa
    ASSERT_EQ(0L, ProjectManager::GetInstance()->SetProject(store));

    ConfigVLO* config = ConfigVLO::GetInstance();
    config->SavePayPalSettings(wxT(" owner@example.com "), wxT("secret"), wxEmptyString, true, 0, -1,
                               wxEmptyString, false);
    config->SetPayPalWPSSettings(wxT("  shop@example.com "), true);
    config->SetAuthorizeNetSettings(wxEmptyString, wxEmptyString, true, true);

    CCategoriesManager* groups = CCategoriesManager::GetInstance();
    CProductManager* products = CProductManager::GetInstance();
    ASSERT_EQ(0L, groups->OnLoadCategory(10, Group(wxT("Seeds & Bulbs"), true, true)));
    ASSERT_EQ(0L, groups->OnLoadCategory(5, Group(wxT("Pots"), true, true)));
    ASSERT_EQ(0L, groups->OnLoadCategory(30, Group(wxEmptyString, false, true)));

    ProductData tulips = CompleteProduct(wxT("Tom's \"Best\" Tulips"), 1999);
    tulips.secondaryHeader = wxT("Red & yellow <mix>");
    tulips.fullDescription = wxT("<p>It's a [[[bulb]]] mix \\' with a backslash</p>");
    tulips.discount = 5;
    tulips.yourPrice = 1994;
    tulips.weight = 150;
    tulips.option1 = wxT("Colour");
    tulips.option1List.Add(wxT("Red"));
    tulips.option1List.Add(wxT("Yellow & white"));
    tulips.option2 = wxT("Gift wrap");
    tulips.typeQuantity = QUANTITY_RANGE;
    tulips.tax = wxT("\"Plants\"");
    tulips.shipping = 5;
    tulips.handling = -5;
    tulips.refCode = wxT("T/1");
    tulips.metaKeywords = wxT("tulips");
    tulips.flags = PRODUCT_FLAG_UPLOAD | PRODUCT_FLAG_STAR;
    tulips.images[0].isSet = true;
    tulips.images[0].originalImagePath = DrawPicture(wxT("tulips.JPG"), 800, 600, wxBITMAP_TYPE_JPEG);
    tulips.images[1].isSet = true;
    tulips.images[1].originalImagePath = DrawPicture(wxT("back.png"), 300, 200, wxBITMAP_TYPE_PNG);
    ASSERT_EQ(0L, products->AddProduct(10, 1, tulips));

    ProductData unfinished = CompleteProduct(wxT("Unfinished"), 100);
    unfinished.status = PRODUCT_STATUS_SEMIPOPULATED;
    ASSERT_EQ(0L, products->AddProduct(10, 2, unfinished));

    ProductData pot = CompleteProduct(wxT("Clay pot"), 450);
    pot.weight = 5;
    pot.images[0].isSet = true;
    pot.images[0].originalImagePath = DrawPicture(wxT("pot.png"), 640, 480, wxBITMAP_TYPE_PNG);
    ASSERT_EQ(0L, products->AddProduct(5, 3, pot));

    ProductData rake = CompleteProduct(wxT("Rake"), 2500);
    rake.status = PRODUCT_STATUS_ACTIVE;
    rake.previousStatus = PRODUCT_STATUS_POPULATED;
    ASSERT_EQ(0L, products->AddProduct(30, 4, rake));

    CPagesManager* pages = CPagesManager::GetInstance();
    const PageData list[] = {
        PageData(PAGE_TYPE_SHOPHOME, wxT("Shop"), wxT("index"), wxT("Our shop"), wxT("shop"), wxEmptyString),
        PageData(PAGE_TYPE_CATEGORY, wxT("Categories"), wxT("categories"), wxEmptyString, wxEmptyString, wxEmptyString),
        PageData(PAGE_TYPE_CART, wxT("Cart"), wxT("cart"), wxEmptyString, wxEmptyString, wxEmptyString),
        PageData(PAGE_TYPE_STATICPAGE, wxT("About us"), wxT("about_us"), wxT("Who we are"), wxT("about"),
                 wxT("<p>We're \"green\" \\ friendly [[[really]]]</p>")),
        PageData(PAGE_TYPE_STATICPAGE, wxT("Empty"), wxT("empty"), wxEmptyString, wxEmptyString, wxT("  \x01 ")),
    };
    int32_t id = 1;
    for (const PageData& page : list) ASSERT_EQ(0L, pages->OnLoadPage(id++, page));
}

bool GeneratorFixture::LoadGardenShop() {
    const wxString from = SourceDir() + wxT("/examples");
    const wxString to = work.File(wxT("garden"));
    wxFileName::Mkdir(to + wxT("/Garden Shop_files/images"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!wxCopyFile(from + wxT("/Garden Shop.vlo"), to + wxT("/Garden Shop.vlo"))) return false;
    for (const wxChar* file : {wxT("categories.xml"), wxT("products.xml"), wxT("pages.xml")}) {
        if (!wxCopyFile(from + wxT("/Garden Shop_files/") + file, to + wxT("/Garden Shop_files/") + file))
            return false;
    }
    wxDir images(from + wxT("/Garden Shop_files/images"));
    wxString name;
    for (bool more = images.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = images.GetNext(&name)) {
        if (!wxCopyFile(from + wxT("/Garden Shop_files/images/") + name, to + wxT("/Garden Shop_files/images/") + name))
            return false;
    }
    return ProjectManager::GetInstance()->LoadProject(to + wxT("/Garden Shop.vlo")) == 0;
}

const wxChar* const kLongCardTitles[2] = {
    wxT("Hand-picked Dutch tulip bulbs in twelve spring colours, a mixed bag of fifty for borders, beds and pots"),
    wxT("Riesensonnenblumenkernmischungspackung Gartenbewaesserungssystem")};

const char* const kMixedDirectionTexts[4] = {
    "Taza \xC2\xAB\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xC2\xBB 350 ml",                 // Hebrew in guillemets
    "Pot \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 2 \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D 30 cm",  // two words, a number between
    "Cup \xD9\x83\xD9\x88\xD8\xA8 350 \xD9\x85\xD9\x84",                             // Arabic with digits
    "Bulbs \xD7\x92\xD7\x9F 12 pcs"};

bool GeneratorFixture::GiveTextsRightToLeftWords(int32_t& group, int32_t& product) {
    CProductManager* products = CProductManager::GetInstance();
    ProductStore all;
    products->GetAllProducts(all);
    group = product = -1;
    bool sunflower = false;
    for (const auto& g : all) {
        for (const auto& p : g.second) {
            const wxString& title = p.second.mainHeader;
            if (title == wxT("Tulip Bulbs")) {
                if (products->SetMainHeader(g.first, p.first, wxString::FromUTF8(kMixedDirectionTexts[0]),
                                            EDIT_FROM_LIST) != 0 ||
                    products->SetSecondaryHeader(g.first, p.first, wxString::FromUTF8(kMixedDirectionTexts[1]),
                                                 EDIT_FROM_LIST) != 0)
                    return false;
                group = g.first;
                product = p.first;
            } else if (title == wxT("Sunflower Seeds")) {
                if (products->SetMainHeader(g.first, p.first, wxString::FromUTF8(kMixedDirectionTexts[2]),
                                            EDIT_FROM_LIST) != 0)
                    return false;
                sunflower = true;
            }
        }
    }
    if (group < 0 || !sunflower) return false;
    return CCategoriesManager::GetInstance()->SetCategoryLabel(group, wxString::FromUTF8(kMixedDirectionTexts[3])) >= 0;
}

const wxChar* const kLongOptionName =
    wxT("Riesengartenpflanzgefaessuntersetzerfarbauswahlmoeglichkeitenbeschreibungstextabschnitt");

std::vector<wxString> LongOptionTexts() {
    const wxString sentence = wxT("Large, grown for three years in the open field, cut back before shipping and sent upright "
                                  "in a cardboard sleeve with a care card, a bag of compost and a printed planting plan");
    const wxString word = wxString(kLongOptionName) + kLongOptionName;
    std::vector<wxString> texts;
    for (size_t length : {30, 40, 50, 60, 171}) texts.push_back(sentence.Left(length));
    texts.push_back(kLongOptionName);
    texts.push_back(word.Left(171));
    texts.push_back(wxT("WWWWW MMMMM WWWW MMM"));
    return texts;
}

bool GeneratorFixture::GiveProductsLongOptions(std::vector<int32_t>& ids) {
    CProductManager* products = CProductManager::GetInstance();
    ProductData seed;
    if (products->GetProduct(0, 1, seed) != 0) return false;
    const std::vector<wxString> texts = LongOptionTexts();
    ids.clear();
    for (size_t n = 0; n < texts.size(); ++n) {
        int32_t id = -1;
        if (products->GetNextFreeId(id) != 0) return false;
        ProductData product = seed;
        product.id = id;
        product.mainHeader = wxString::Format(wxT("Long option %d"), int(n + 1));
        product.option1 = wxT("Size");
        product.option1List.Clear();
        product.option1List.Add(wxT("Small"));
        product.option1List.Add(texts[n]);
        if (n + 1 == texts.size()) {
            product.option2 = kLongOptionName;
            product.option2List.Clear();
            product.option2List.Add(wxT("Plain"));
            product.option2List.Add(wxT("Gift wrapped"));
        }
        if (products->AddProduct(0, id, product) != 0 || products->SetNextFreeId(id + 1) != 0) return false;
        ids.push_back(id);
    }
    return true;
}

bool GeneratorFixture::EmptyThePotsGroup() {
    CProductManager* products = CProductManager::GetInstance();
    for (int32_t id : {10, 11}) {
        int32_t position = 0;
        std::vector<int32_t> following;
        if (products->DelProduct(3, id, position, following) != 0) return false;
    }
    return true;
}

bool GeneratorFixture::GiveCardsLongTitles(int32_t& group, int32_t& longWord) {
    CProductManager* products = CProductManager::GetInstance();
    ProductStore all;
    products->GetAllProducts(all);
    int renamed = 0;
    group = -1;
    for (const auto& g : all) {
        for (const auto& product : g.second) {
            const wxString& title = product.second.mainHeader;
            const int which = title == wxT("Tulip Bulbs") ? 0 : title == wxT("Sunflower Seeds") ? 1 : -1;
            if (which < 0) continue;
            if (products->SetMainHeader(g.first, product.first, kLongCardTitles[which], EDIT_FROM_LIST) != 0)
                return false;
            ++renamed;
            group = g.first;
            if (which == 1) longWord = product.first;
        }
    }
    return renamed == 2;
}

long RunCollecting(const wxString& command, wxString& text) {
    wxArrayString output, errors;
    const long code = wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
    text.clear();
    for (const wxString& line : output) text += line + wxT("\n");
    for (const wxString& line : errors) text += line + wxT("\n");
    return code;
}

namespace {

// The Nu HTML checker as a web service on 127.0.0.1, started by the first
// check of a test program and stopped at its end: one Java start for every
// site the program checks (a start takes seconds, on a busy machine more
// than the checks themselves). It goes with the test program if that dies.
class NuCheckerService {
public:
    static NuCheckerService& Get() {
        static NuCheckerService service;
        return service;
    }

    // The service's address; empty, with why, when it cannot be started.
    wxString Address(wxString& why) {
        if (m_address.empty() && m_failure.empty()) Start();
        why = m_failure;
        return m_address;
    }

    ~NuCheckerService() {
        // A forked death test's child ends with these destructors too: only
        // the program that started the service stops it.
        if (m_pid <= 0 || getpid() != m_owner) return;
        kill(m_pid, SIGTERM);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!m_log.empty()) unlink(m_log.c_str());
    }

private:
    void Start() {
        wxString jar;
        if (!wxGetEnv(wxT("VOSTRELL_VNU_JAR"), &jar))
            jar = wxT("/var/lib/vostrell-test-tools/node_modules/vnu-jar/build/dist/vnu.jar");
        if (!wxFileExists(jar)) {
            m_failure = wxT("the Nu HTML checker is not installed (scripts/install-deps.sh): ") + jar;
            return;
        }
        const int port = FreePort();
        if (port <= 0) {
            m_failure = wxT("no free port for the Nu HTML checker");
            return;
        }
        m_log = std::string((wxFileName::GetTempDir() + wxT("/vnu-service-XXXXXX")).fn_str());
        const int log = mkstemp(&m_log[0]);
        if (log < 0) m_log.clear();
        // Everything the child needs is made before the fork.
        const std::string jarPath(jar.fn_str());
        std::vector<std::string> arguments = {"java", "-Dnu.validator.servlet.bind-address=127.0.0.1", "-cp", jarPath,
                                              "nu.validator.servlet.Main", std::to_string(port)};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        m_owner = parent;
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            const int null = open("/dev/null", O_RDONLY);
            if (null >= 0) dup2(null, 0);
            if (log >= 0) {
                dup2(log, 1);
                dup2(log, 2);
            }
            execvp("java", argv.data());
            _exit(127);
        }
        if (log >= 0) close(log);
        if (pid < 0) {
            m_failure = wxT("the Nu HTML checker could not be started");
            return;
        }
        m_pid = pid;
        // Java and the checker's schemas take seconds to load; a busy
        // machine takes many times that.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180) * WaitScale();
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                m_pid = 0;
                m_failure = wxT("the Nu HTML checker ended at its start: ") + Log();
                return;
            }
            if (Answers(port)) {
                m_address = wxString::Format(wxT("http://127.0.0.1:%d/"), port);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        m_failure = wxT("the Nu HTML checker did not come up in time: ") + Log();
    }

    static int FreePort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        if (probe < 0) return -1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = -1;
        if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        close(probe);
        return port;
    }

    static bool Answers(int port) {
        const int connection = socket(AF_INET, SOCK_STREAM, 0);
        if (connection < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool open = connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(connection);
        return open;
    }

    wxString Log() const {
        wxString text;
        if (!m_log.empty()) wxFFile(wxString(m_log.c_str(), wxConvFile), wxT("rb")).ReadAll(&text, wxConvUTF8);
        return text.Right(2000);
    }

    pid_t m_pid = 0;
    pid_t m_owner = 0;
    std::string m_log;
    wxString m_address;
    wxString m_failure;
};

}  // namespace

wxString CheckPages(const wxString& site, const wxArrayString& pages, bool withChecker) {
    wxString command = wxT("/usr/bin/python3 ") + SourceDir() + wxT("/tests/generator/check_pages.py ");
    if (withChecker) {
        wxString why;
        const wxString service = NuCheckerService::Get().Address(why);
        if (service.empty()) return why;
        command += wxT("--vnu-service ") + service + wxT(" ");
    }
    command += wxT("'") + site + wxT("'");
    for (const wxString& page : pages) command += wxT(" '") + page + wxT("'");
    wxString report;
    const long code = RunCollecting(command, report);
    if (code != 0 && report.empty()) report = wxString::Format(wxT("check_pages.py ended with %ld"), code);
    return report;
}

// ---- Trees --------------------------------------------------------------------

namespace {

void Walk(const wxString& root, const wxString& relative, std::map<wxString, std::string>* files,
          std::vector<wxString>* folders) {
    wxDir dir(relative.empty() ? root : root + wxT("/") + relative);
    if (!dir.IsOpened()) return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const wxString rel = relative.empty() ? name : relative + wxT("/") + name;
        const wxString full = root + wxT("/") + rel;
        if (wxDirExists(full)) {
            if (folders) folders->push_back(rel);
            Walk(root, rel, files, folders);
        } else if (files) {
            (*files)[rel] = ReadFile(full);
        }
    }
}

}  // namespace

std::map<wxString, std::string> ReadTree(const wxString& folder) {
    std::map<wxString, std::string> files;
    Walk(folder, wxEmptyString, &files, nullptr);
    return files;
}

std::vector<wxString> FolderList(const wxString& folder) {
    std::vector<wxString> folders;
    Walk(folder, wxEmptyString, nullptr, &folders);
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace test
}  // namespace vostrell
